// PDF pages: the runs of text of a page, and the document that the PDF
// writer of the layer's module "pdf" writes (see pdf_pages.h, pdf_writer.h).
#include "gdi/pdf_pages.h"

#include <algorithm>
#include <utility>

#include "gdi/pdf_writer.h"
#include "kernel/lazy_libraries.h"

namespace platform {

namespace {

constexpr int TILE = 128; // device pixels a side

bool is_same_run(const PdfText& a, const PdfText& b)
{
    return a.x == b.x && a.baseline == b.baseline && a.utf8 == b.utf8 && a.advances == b.advances &&
           a.font_file == b.font_file && a.face_index == b.face_index && a.em == b.em && a.bold == b.bold &&
           a.italic == b.italic && a.color == b.color;
}

} // namespace

PageTexts::PageTexts(int width, int height)
    : m_columns((std::max(width, 1) + TILE - 1) / TILE),
      m_rows((std::max(height, 1) + TILE - 1) / TILE),
      m_tiles(static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows))
{
}

PageTexts::TileRange PageTexts::tiles_of(const IntRect& r) const
{
    if (r.is_empty() || r.right <= 0 || r.bottom <= 0 || r.left >= m_columns * TILE || r.top >= m_rows * TILE)
        return {0, 0, 0, 0};
    return {std::max(r.left, 0) / TILE, std::min((r.right - 1) / TILE + 1, m_columns), std::max(r.top, 0) / TILE,
            std::min((r.bottom - 1) / TILE + 1, m_rows)};
}

void PageTexts::add(PdfText text)
{
    settle();
    TileRange tiles = tiles_of(text.cells);
    if (tiles.first_column < tiles.end_column) {
        // A run drawn again has the same cells, so it is kept in the first
        // of their tiles.
        for (uint32_t index : m_tiles[static_cast<size_t>(tiles.first_row * m_columns + tiles.first_column)]) {
            PdfText& kept = m_runs[index];
            if (is_same_run(kept, text)) {
                kept.shown = combine(kept.shown, text.shown, RegionOp::Or);
                kept.is_inside_clip = kept.is_inside_clip || text.is_inside_clip;
                return;
            }
        }
    }
    auto index = static_cast<uint32_t>(m_runs.size());
    m_runs.push_back(std::move(text));
    for (int row = tiles.first_row; row < tiles.end_row; ++row)
        for (int column = tiles.first_column; column < tiles.end_column; ++column)
            m_tiles[static_cast<size_t>(row * m_columns + column)].push_back(index);
}

namespace {

// Whether b continues a along a row or a column, so that the two are one
// rectangle.
bool continues(const IntRect& a, const IntRect& b)
{
    if (a.left == b.left && a.right == b.right)
        return b.top == a.bottom || b.bottom == a.top;
    if (a.top == b.top && a.bottom == b.bottom)
        return b.left == a.right || b.right == a.left;
    return false;
}

// Whether the area holds all of the run's cells that show.
bool covers_what_shows(const PdfText& run, const IntRect& area)
{
    Region showing = combine(Region::from_rect(run.cells), run.shown, RegionOp::And);
    return std::all_of(showing.rects.begin(), showing.rects.end(),
                       [&](const IntRect& r) { return intersect(r, area) == r; });
}

} // namespace

void PageTexts::cover(const IntRect& painted, std::optional<uint32_t> color)
{
    if (m_runs.empty() || painted.is_empty())
        return;
    if (!m_pending.is_empty() && color == m_pending_color && (m_pending == painted || continues(m_pending, painted))) {
        m_pending = bounding_box(m_pending, painted);
        return;
    }
    settle();
    m_pending = painted;
    m_pending_color = color;
}

void PageTexts::settle()
{
    if (!m_pending.is_empty())
        hide_under(m_pending, m_pending_color);
    m_pending = {};
}

const std::vector<PdfText>& PageTexts::runs()
{
    settle();
    return m_runs;
}

void PageTexts::hide_under(const IntRect& painted, std::optional<uint32_t> color)
{
    TileRange tiles = tiles_of(painted);
    for (int row = tiles.first_row; row < tiles.end_row; ++row)
        for (int column = tiles.first_column; column < tiles.end_column; ++column)
            for (uint32_t index : m_tiles[static_cast<size_t>(row * m_columns + column)]) {
                PdfText& run = m_runs[index];
                IntRect over = intersect(run.cells, painted);
                if (over.is_empty() || !run.shown.intersects(painted))
                    continue;
                // Paint of the run's colour over a part of it looks the
                // same as the run over it (a rule through a text), but
                // over all of it that shows the run is gone, also for a
                // reader.
                if (run.color == color && !covers_what_shows(run, painted))
                    continue;
                run.shown = combine(run.shown, Region::from_rect(painted), RegionOp::Diff);
                run.is_inside_clip = false;
                // A run whose cells show nowhere is left out of the page,
                // where a clip would still carry its text.
                if (!run.shown.intersects(run.cells))
                    run.shown = {};
            }
}

void PageTexts::clear()
{
    m_pending = {};
    m_runs.clear();
    for (std::vector<uint32_t>& tile : m_tiles)
        tile.clear();
}

namespace {

constexpr uint32_t PAPER = 0xFFFFFFu;

bool is_paper(uint32_t pixel) { return (pixel & 0xFFFFFFu) == PAPER; }

// Any other colour clears a bit of white in it. Summed over the whole row,
// without stopping early, so that the loop runs on vectors.
bool row_is_paper(const Surface& page, int y)
{
    const uint32_t* row = page.row(y);
    uint32_t common = PAPER;
    for (int x = 0; x < page.width; ++x)
        common &= row[x];
    return common == PAPER;
}

} // namespace

IntRect painted_area(const Surface& page)
{
    int top = 0;
    while (top < page.height && row_is_paper(page, top))
        ++top;
    if (top == page.height)
        return {};
    int bottom = page.height;
    while (row_is_paper(page, bottom - 1))
        --bottom;
    // Each row is searched only outside the columns already known painted.
    int left = page.width, right = 0;
    for (int y = top; y < bottom; ++y) {
        const uint32_t* row = page.row(y);
        left = static_cast<int>(std::find_if_not(row, row + left, is_paper) - row);
        for (int x = page.width; x > right; --x)
            if (!is_paper(row[x - 1])) {
                right = x;
                break;
            }
    }
    return {left, top, right, bottom};
}

PdfDocument::PdfDocument(const std::string& path, int width, int height, int dpi)
{
    using OpenWriter = PdfWriter* (*)(const char*, int, int, int);
    auto open = reinterpret_cast<OpenWriter>(library_symbol(layer_module(pdf_writer_module), pdf_writer_entry));
    if (open)
        m_writer.reset(open(path.c_str(), width, height, dpi));
}

PdfDocument::~PdfDocument() = default;

bool PdfDocument::is_open() const { return m_writer && m_writer->is_open(); }

void PdfDocument::add_page(const Surface& page, const IntRect& painted, PageTexts& texts)
{
    if (m_writer)
        m_writer->add_page(page, painted.is_empty(), texts.runs());
}

bool PdfDocument::close() { return m_writer && m_writer->close(); }

} // namespace platform

// PDF pages: the runs of text of a page, and the document that the PDF
// writer of the layer's module "pdf" writes (see pdf_pages.h, pdf_writer.h).
#include "gdi/pdf_pages.h"

#include <algorithm>
#include <utility>

#include "gdi/pdf_writer.h"
#include "kernel/lazy_libraries.h"

namespace platform {

void add_page_text(std::vector<PdfText>& texts, PdfText text)
{
    // Every run is held against every run of the page: its place first, so
    // that the runs of other places, nearly all of them, cost two numbers
    // and not a comparison of texts (a page of 5,000 cells took seconds).
    for (PdfText& kept : texts) {
        bool is_same_run = kept.x == text.x && kept.baseline == text.baseline && kept.utf8 == text.utf8 &&
                           kept.advances == text.advances && kept.font_file == text.font_file &&
                           kept.face_index == text.face_index && kept.em == text.em && kept.bold == text.bold &&
                           kept.italic == text.italic && kept.color == text.color;
        if (is_same_run) {
            kept.clip.insert(kept.clip.end(), text.clip.begin(), text.clip.end());
            kept.is_inside_clip = kept.is_inside_clip || text.is_inside_clip;
            return;
        }
    }
    texts.push_back(std::move(text));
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

void PdfDocument::add_page(const Surface& page, const IntRect& painted, const std::vector<PdfText>& texts)
{
    if (m_writer)
        m_writer->add_page(page, painted.is_empty(), texts);
}

bool PdfDocument::close() { return m_writer && m_writer->close(); }

} // namespace platform

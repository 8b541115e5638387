// The grid's data block (ordinals 3301 and 3303), which form files keep.
// Little-endian, read through the one bounded reader; a block is taken only
// when every field is sound and it ends exactly where its last cell ends.
//
// The block opens with the cells' texts as the text import takes them, so
// that the object file of SAVE, which holds the block, gives the grid its
// cells back when LOAD reads it as text (up to its NUL): every row 1 to the
// row count, its cells up to the last one with a text separated by TAB
// (a TAB, CR or LF inside a text written as a blank), ended by CR-LF; then
// one NUL and the grid's own fields, which alone are read back:
//
//   OFFSET  SIZE  DESCRIPTION
//      0     4    signature "ZGRD"
//      4     2    version, 2 (1: a block of older forms, which has no
//                 text before the signature; read alike)
//      6     2    column count, 1 to 500
//      8     2    row count, 1 to 32,767
//     10     4    default background colour (0xFFFFFFFF: the system colour)
//     14     4    default text colour
//     18     2    default cell font: 0 none, else 1 to the font count
//     20     2    font count F, then F LOGFONT records of 50 bytes
//   then     2    size count S, then S sizes:
//                   1 axis (0 columns, 1 rows), 2 number (0 the header,
//                   else 1 to the count), 8 size (double, grid units, >= 0)
//   then     4    title count T, then T titles:
//                   1 axis, 2 number (1 to the count), 4 length, the text
//   then     4    cell count C, then C cells in order of row, then column,
//                 each (column, row) once:
//                   2 column, 2 row (1 to the counts), 1 flags (CELL_ bits,
//                   at least one), then as the flags say: 4 background,
//                   4 text colour, 2 font (1 to the font count), 4 length
//                   and the text
#include "grid_state.h"

#include "byte_reader.h"

#include "win/kernel_memory.h"

#include <algorithm>
#include <span>
#include <cmath>
#include <cstring>
#include <vector>

namespace znldll {

namespace {

constexpr char SIGNATURE[4] = {'Z', 'G', 'R', 'D'};
constexpr uint16_t VERSION = 2;
constexpr uint16_t VERSION_WITHOUT_TEXT = 1;

constexpr uint8_t CELL_TEXT = 1;
constexpr uint8_t CELL_BACKGROUND = 2;
constexpr uint8_t CELL_FOREGROUND = 4;
constexpr uint8_t CELL_FONT = 8;
constexpr uint8_t CELL_FLAGS = CELL_TEXT | CELL_BACKGROUND | CELL_FOREGROUND | CELL_FONT;

constexpr uint8_t AXIS_COLUMNS = 0;
constexpr uint8_t AXIS_ROWS = 1;

static_assert(sizeof(LOGFONT) == 50);

// The block is written in one pass straight into a global block of a
// likely size, which grows by doubling when the content needs more and is
// cut to what was written at the end; `take` gives it away, 0 when memory
// ran short on the way.
class BlockOut {
public:
    explicit BlockOut(size_t capacity)
        : m_block(GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(capacity))),
          m_bytes(m_block ? static_cast<uint8_t*>(GlobalLock(m_block)) : nullptr), m_capacity(m_bytes ? capacity : 0)
    {
    }
    ~BlockOut() { release(); }
    BlockOut(const BlockOut&) = delete;
    BlockOut& operator=(const BlockOut&) = delete;

    size_t size() const { return m_size; }
    void append(const void* data, size_t length)
    {
        if (uint8_t* at = space(length)) {
            std::memcpy(at, data, length);
            m_size += length;
        }
    }
    // Room for `length` bytes at the end, for a caller that writes them and
    // then calls `advance` with what it wrote; null when memory is short.
    uint8_t* space(size_t length)
    {
        if (length > m_capacity - m_size && !grow(length))
            return nullptr;
        return m_bytes + m_size;
    }
    void advance(size_t length) { m_size += length; }
    void u8(uint8_t value) { append(&value, 1); }
    void u16(uint16_t value) { append(&value, 2); }
    void u32(uint32_t value) { append(&value, 4); }
    template <typename T>
    void record(const T& value)
    {
        append(&value, sizeof value);
    }
    // A field written before the entries that it counts.
    void patch(size_t offset, const void* data, size_t length)
    {
        if (m_bytes && offset <= m_size && length <= m_size - offset)
            std::memcpy(m_bytes + offset, data, length);
    }

    HGLOBAL take()
    {
        if (!m_bytes) {
            release();
            return 0;
        }
        GlobalUnlock(m_block);
        m_bytes = nullptr;
        HGLOBAL block = GlobalReAlloc(m_block, static_cast<DWORD>(m_size), GMEM_MOVEABLE);
        if (!block)
            GlobalFree(m_block);
        m_block = 0;
        return block;
    }

private:
    bool grow(size_t length)
    {
        size_t capacity = std::max(m_capacity * 2, m_size + length);
        if (!m_bytes || capacity > UINT32_MAX) {
            release();
            return false;
        }
        GlobalUnlock(m_block);
        HGLOBAL grown = GlobalReAlloc(m_block, static_cast<DWORD>(capacity), GMEM_MOVEABLE);
        m_bytes = nullptr;
        if (!grown) {
            release();
            return false;
        }
        m_block = grown;
        m_bytes = static_cast<uint8_t*>(GlobalLock(m_block));
        m_capacity = m_bytes ? capacity : 0;
        return m_bytes != nullptr;
    }
    void release()
    {
        if (m_bytes)
            GlobalUnlock(m_block);
        if (m_block)
            GlobalFree(m_block);
        m_block = 0;
        m_bytes = nullptr;
        m_capacity = 0;
    }

    HGLOBAL m_block;
    uint8_t* m_bytes;
    size_t m_capacity;
    size_t m_size = 0;
};

// The fixed head of a cell in the block.
#pragma pack(push, 1)
struct CellHead {
    uint16_t column;
    uint16_t row;
    uint8_t flags;
};
#pragma pack(pop)
static_assert(sizeof(CellHead) == 5);

void write_text(BlockOut& out, const std::string& text)
{
    out.u32(static_cast<uint32_t>(text.size()));
    out.append(text.data(), text.size());
}

void write_lines(BlockOut& out, const GridContent& g, bool is_sizes)
{
    size_t count_at = out.size();
    uint32_t count = 0;
    if (is_sizes)
        out.u16(0);
    else
        out.u32(0);
    for (uint8_t axis : {AXIS_COLUMNS, AXIS_ROWS}) {
        Axis which = axis == AXIS_ROWS ? Axis::Rows : Axis::Columns;
        for (int n = is_sizes ? HEADER : 1; n <= count_of(g, which); ++n) {
            const GridLine* line = find_line(g, which, n);
            if (!line)
                break;
            if (is_sizes ? line->size < 0 : line->title.empty())
                continue;
            out.u8(axis);
            out.u16(static_cast<uint16_t>(n));
            if (is_sizes)
                out.append(&line->size, sizeof line->size);
            else
                write_text(out, line->title);
            ++count;
        }
    }
    if (is_sizes) {
        uint16_t sizes = static_cast<uint16_t>(count);
        out.patch(count_at, &sizes, sizeof sizes);
    } else {
        out.patch(count_at, &count, sizeof count);
    }
}

uint8_t cell_flags(const GridCell& cell)
{
    return (cell.text.empty() ? 0 : CELL_TEXT) | (cell.background != GRID_DEFAULT_COLOR ? CELL_BACKGROUND : 0) |
           (cell.foreground != GRID_DEFAULT_COLOR ? CELL_FOREGROUND : 0) | (cell.font ? CELL_FONT : 0);
}

// What a block of the content will take, about: enough for cells of short
// texts, so that most blocks are written without the buffer growing.
size_t likely_size(const GridContent& g)
{
    constexpr size_t FIXED = 0x1000, PER_CELL = 16;
    size_t cells = 0;
    for (const GridRow& row : g.rows)
        cells += row.cells.size();
    constexpr size_t LINE_END = 2;
    return FIXED + g.fonts.size() * sizeof(LOGFONT) + cells * PER_CELL + static_cast<size_t>(g.row_count) * LINE_END;
}

// One cell: its head, then the fields its flags name.
size_t write_cell(uint8_t* at, const GridCell& cell, int row)
{
    uint8_t flags = cell_flags(cell);
    CellHead head{cell.column, static_cast<uint16_t>(row), flags};
    uint8_t* start = at;
    std::memcpy(at, &head, sizeof head);
    at += sizeof head;
    auto put = [&](const void* field, size_t length) {
        std::memcpy(at, field, length);
        at += length;
    };
    if (flags & CELL_BACKGROUND)
        put(&cell.background, 4);
    if (flags & CELL_FOREGROUND)
        put(&cell.foreground, 4);
    if (flags & CELL_FONT)
        put(&cell.font, 2);
    if (flags & CELL_TEXT) {
        uint32_t length = static_cast<uint32_t>(cell.text.size());
        put(&length, 4);
        put(cell.text.data(), length);
    }
    return static_cast<size_t>(at - start);
}

void write_cells(BlockOut& out, const GridContent& g)
{
    constexpr size_t MOST_FIELDS = sizeof(CellHead) + 4 + 4 + 2 + 4;
    constexpr size_t CELLS_AHEAD = 8;
    size_t count_at = out.size();
    uint32_t count = 0;
    out.u32(0);
    int rows = std::min(g.row_count, static_cast<int>(g.rows.size()));
    for (int row = 1; row <= rows; ++row) {
        // Each row's cells lie in a block of their own, and waiting for them
        // to come from memory was most of the time a save took: the next
        // row's first cells are asked for while this row is written.
        if (row < rows)
            for (const GridCell& ahead : std::span(g.rows[static_cast<size_t>(row)].cells).first(
                     std::min<size_t>(g.rows[static_cast<size_t>(row)].cells.size(), CELLS_AHEAD)))
                __builtin_prefetch(&ahead);
        for (const GridCell& cell : g.rows[static_cast<size_t>(row - 1)].cells) {
            if (cell.column > g.column_count)
                break;
            uint8_t* at = out.space(MOST_FIELDS + cell.text.size());
            if (!at)
                return;
            out.advance(write_cell(at, cell, row));
            ++count;
        }
    }
    out.patch(count_at, &count, sizeof count);
}

// The texts of the cells within the counts, in the text import's form.
void write_cell_texts(BlockOut& out, const GridContent& g)
{
    for (int row = 1; row <= g.row_count; ++row) {
        int column = 1;
        if (row <= static_cast<int>(g.rows.size()))
            for (const GridCell& cell : g.rows[static_cast<size_t>(row - 1)].cells) {
                if (cell.column > g.column_count)
                    break;
                if (cell.text.empty())
                    continue;
                for (; column < cell.column; ++column)
                    out.u8('\t');
                uint8_t* at = out.space(cell.text.size());
                if (!at)
                    return;
                for (char c : cell.text)
                    *at++ = c == '\t' || c == '\r' || c == '\n' ? ' ' : static_cast<uint8_t>(c);
                out.advance(cell.text.size());
            }
        out.append("\r\n", 2);
    }
}

void write_content(BlockOut& out, const GridContent& g)
{
    write_cell_texts(out, g);
    out.u8(0);
    out.append(SIGNATURE, sizeof SIGNATURE);
    out.u16(VERSION);
    out.u16(static_cast<uint16_t>(g.column_count));
    out.u16(static_cast<uint16_t>(g.row_count));
    out.u32(g.background);
    out.u32(g.foreground);
    out.u16(g.font);
    out.u16(static_cast<uint16_t>(g.fonts.size()));
    for (const LOGFONT& description : g.fonts)
        out.record(description);
    write_lines(out, g, true);
    write_lines(out, g, false);
    write_cells(out, g);
}

bool read_text(ByteReader& in, std::string* text)
{
    uint32_t length = 0;
    std::span<const uint8_t> bytes;
    if (!in.u32(&length) || !in.slice(in.position(), length, &bytes))
        return false;
    text->assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return in.seek(in.position() + length);
}

bool read_number(ByteReader& in, Axis axis, int low, const GridContent& g, int* number)
{
    uint16_t value = 0;
    if (!in.u16(&value) || value < low || value > count_of(g, axis))
        return false;
    *number = value;
    return true;
}

bool read_axis(ByteReader& in, Axis* axis)
{
    uint8_t value = 0;
    if (!in.u8(&value) || value > AXIS_ROWS)
        return false;
    *axis = value == AXIS_ROWS ? Axis::Rows : Axis::Columns;
    return true;
}

bool read_head(ByteReader& in, uint16_t expected_version, GridContent* g)
{
    char signature[4];
    uint16_t version = 0, columns = 0, rows = 0, font = 0, font_count = 0;
    if (!in.read(signature, sizeof signature) || std::memcmp(signature, SIGNATURE, sizeof signature) != 0)
        return false;
    if (!in.u16(&version) || version != expected_version || !in.u16(&columns) || !in.u16(&rows))
        return false;
    if (!set_count(*g, Axis::Columns, columns) || !set_count(*g, Axis::Rows, rows))
        return false;
    if (!in.u32(&g->background) || !in.u32(&g->foreground) || !in.u16(&font) || !in.u16(&font_count))
        return false;
    if (font_count > in.remaining() / sizeof(LOGFONT) || font > font_count)
        return false;
    g->font = font;
    g->fonts.resize(font_count);
    for (LOGFONT& description : g->fonts) {
        if (!in.record(&description))
            return false;
        description = normal_font(description);
    }
    return true;
}

bool read_sizes(ByteReader& in, GridContent* g)
{
    uint16_t count = 0;
    if (!in.u16(&count))
        return false;
    for (uint16_t i = 0; i < count; ++i) {
        Axis axis;
        int number = 0;
        double size = 0;
        if (!read_axis(in, &axis) || !read_number(in, axis, HEADER, *g, &number) || !in.read(&size, sizeof size))
            return false;
        if (!std::isfinite(size) || size < 0)
            return false;
        line_for_change(*g, axis, number).size = size;
    }
    return true;
}

bool read_titles(ByteReader& in, GridContent* g)
{
    uint32_t count = 0;
    if (!in.u32(&count) || count > in.remaining() / 7) // axis, number and length at the least
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        Axis axis;
        int number = 0;
        if (!read_axis(in, &axis) || !read_number(in, axis, 1, *g, &number))
            return false;
        if (!read_text(in, &line_for_change(*g, axis, number).title))
            return false;
    }
    return true;
}

// The rest of a cell after its head.
bool read_cell(ByteReader& in, const GridContent& g, const CellHead& head, GridCell* cell)
{
    if (head.column < 1 || head.column > g.column_count || head.flags == 0 || (head.flags & ~CELL_FLAGS))
        return false;
    cell->column = head.column;
    if ((head.flags & CELL_BACKGROUND) && !in.u32(&cell->background))
        return false;
    if ((head.flags & CELL_FOREGROUND) && !in.u32(&cell->foreground))
        return false;
    if ((head.flags & CELL_FONT) && (!in.u16(&cell->font) || cell->font == 0 || cell->font > g.fonts.size()))
        return false;
    return !(head.flags & CELL_TEXT) || read_text(in, &cell->text);
}

// Cells are read in place at the end of their row, and taken back when
// they are out of order or empty.
bool read_cells(ByteReader& in, GridContent* g)
{
    uint32_t count = 0;
    if (!in.u32(&count) || count > in.remaining() / sizeof(CellHead))
        return false;
    g->rows.reserve(std::min<size_t>(static_cast<size_t>(g->row_count), count));
    int last_row = 0, last_column = 0;
    size_t last_row_cells = 0;
    std::vector<GridCell>* cells = nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        CellHead head;
        if (!in.record(&head) || head.row < last_row || head.row < 1 || head.row > g->row_count)
            return false;
        if (head.row != last_row) {
            if (head.row > static_cast<int>(g->rows.size()))
                g->rows.resize(head.row);
            cells = &g->rows[head.row - 1u].cells;
            // Rows of one grid tend to hold alike numbers of cells.
            cells->reserve(last_row_cells);
            last_row = head.row;
            last_column = 0;
        }
        if (head.column <= last_column)
            return false;
        last_column = head.column;
        GridCell& cell = cells->emplace_back();
        if (!read_cell(in, *g, head, &cell))
            return false;
        if (cell.is_empty())
            cells->pop_back();
        last_row_cells = cells->size();
    }
    return true;
}

// The grid's own fields, from the signature to the end of the bytes.
bool read_fields(std::span<const uint8_t> bytes, uint16_t version, GridContent* g)
{
    ByteReader in(bytes);
    GridContent read;
    if (!read_head(in, version, &read) || !read_sizes(in, &read) || !read_titles(in, &read) ||
        !read_cells(in, &read))
        return false;
    if (in.remaining() != 0)
        return false;
    *g = std::move(read);
    return true;
}

} // namespace

HGLOBAL write_grid_data(const GridContent& g, DWORD* size)
{
    BlockOut out(likely_size(g));
    write_content(out, g);
    *size = static_cast<DWORD>(out.size());
    HGLOBAL block = out.take();
    if (!block)
        *size = 0;
    return block;
}

// A block of older forms starts at its signature. Any other has its fields
// behind the first NUL; the texts before it are only there for LOAD. Should
// a text itself begin like an older block, that block's strict fields do
// not read and the later form is tried.
bool read_grid_data(const void* data, size_t size, GridContent* g)
{
    std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), size);
    if (bytes.empty())
        return false;
    if (read_fields(bytes, VERSION_WITHOUT_TEXT, g))
        return true;
    const void* nul = std::memchr(bytes.data(), 0, bytes.size());
    if (!nul)
        return false;
    size_t fields = static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes.data()) + 1;
    return read_fields(bytes.subspan(fields), VERSION, g);
}

} // namespace znldll

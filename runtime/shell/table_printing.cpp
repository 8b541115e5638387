// The printed face of a Table (see form_printing.h): its frame, caption,
// grid and header lines in bands that take graphics; its caption text, row
// numbers, column titles and cells in every band, each only when it lies
// wholly inside the band; and, once a cell named a picture file, the
// cells' pictures in bands that take graphics.
//
// Widths of the style record are screen pixels and become twips; the row
// height is in points, 20 twips each. Heading rows (first byte 0x03)
// print in the table's font made bold, or bold italic when it is bold
// already.
#include "shell/form_printing.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "shell/print_face_tools.h"
#include "shell/script_palette.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr int TWIPS_PER_POINT = 20;
// The header font is this much lower than a row.
constexpr int HEADER_FONT_GAP_TWIPS = 40;
constexpr WORD DIALOG_FRAME_CAPTION = 2;
constexpr COLORREF GRID_GRAY = RGB(0x80, 0x80, 0x80);
constexpr BYTE HEADING_ROW = 0x03;
constexpr LONG BOLD = 700;
constexpr int CELL_TEXT_SIZE = 256;
// Cells of characters no higher than this stand right (digits, blanks,
// signs and most punctuation).
constexpr BYTE HIGHEST_RIGHT_ALIGNED_CHAR = 64;

// What each walk over the cells prints of them.
enum class CellPass { Texts, Pictures };

// The rows of the content, the row last looked up kept with its number.
class PrintedRows {
public:
    explicit PrintedRows(const FormObject& table)
        : m_text(table.data), m_index(table.auxiliary), m_separator(table_cell_separator(table))
    {
        DWORD length = 0;
        m_intact = m_text && table_content_length(table.data, &length);
    }
    const char* row(int number)
    {
        if (!m_intact)
            return "";
        if (number != m_number) {
            m_number = number;
            m_row = find_text_line(number, m_text.get(), m_index);
        }
        return m_row;
    }
    // What ends a cell besides TAB.
    char separator() const { return m_separator; }

private:
    LockedBlock<const char> m_text;
    HGLOBAL m_index;
    char m_separator;
    bool m_intact = false;
    int m_number = -1;
    const char* m_row = "";
};

// Where a Table's parts lie, in twips.
struct TableFace {
    const TableStyle& style;
    const TableColumn* columns;
    RECT rect;      // the whole object
    RECT content;   // below the caption bar
    bool has_caption;
    int x0, y0;     // the top-left corner of the first cell
    int row_height;

    int column_width(int column) const { return print_twips_x(columns[column].width); }
    int last_row() const { return static_cast<int16_t>(style.row_count); }
    int last_column() const { return static_cast<int16_t>(style.column_count); }
};

TableFace face_of(const TableStyle& style, const RECT& rect)
{
    TableFace face{style, reinterpret_cast<const TableColumn*>(&style + 1), rect, rect, false, 0, 0, 0};
    face.has_caption = (style.frame_options & DIALOG_FRAME_CAPTION) != 0;
    if (face.has_caption)
        face.content.top = static_cast<int16_t>(face.content.top + caption_bar_height());
    face.row_height = static_cast<int16_t>(style.row_height) * TWIPS_PER_POINT;
    face.x0 = face.content.left + (style.row_number_column_shown ? face.column_width(0) : 0);
    face.y0 = face.content.top + (style.title_row_shown ? face.row_height : 0);
    return face;
}

bool style_holds_columns(const LockedBlock<TableStyle>& style)
{
    if (!style || style.size() < sizeof(TableStyle))
        return false;
    int columns = std::max<int>(0, static_cast<int16_t>(style->column_count));
    return style.size() >= sizeof(TableStyle) + sizeof(TableColumn) * (columns + 1);
}

RECT make_rect(int left, int top, int right, int bottom)
{
    RECT r;
    SetRect(&r, left, top, right, bottom);
    return r;
}

bool inside_band(const RECT& r)
{
    return r.left >= band_rect.left && r.top >= band_rect.top && r.right <= band_rect.right &&
           r.bottom <= band_rect.bottom;
}

// Calls visit(row, top) for each row shown from the first visible one.
template <typename Visit>
void for_each_row(const TableFace& face, Visit visit)
{
    int top = face.y0;
    for (int r = face.style.first_visible_row; r <= face.last_row() && top < face.rect.bottom; ++r) {
        visit(r, top);
        top += face.row_height;
    }
}

// Calls visit(column, left, width) for each column shown from the first
// visible one.
template <typename Visit>
void for_each_column(const TableFace& face, Visit visit)
{
    int left = face.x0;
    for (int c = face.style.first_visible_column; c <= face.last_column() && left < face.rect.right; ++c) {
        visit(c, left, face.column_width(c));
        left += face.column_width(c);
    }
}

void print_grid(HDC hdc, const TableFace& face)
{
    SelectedPen gray(hdc, PS_INSIDEFRAME, GRID_GRAY);
    print_line(hdc, face.x0, face.content.top, face.x0, face.rect.bottom);
    for_each_column(face, [&](int, int left, int width) {
        if (left + width < face.rect.right)
            print_line(hdc, left + width, face.content.top, left + width, face.rect.bottom);
    });
    print_line(hdc, face.content.left, face.y0, face.rect.right, face.y0);
    for_each_row(face, [&](int, int top) {
        if (top + face.row_height < face.rect.bottom)
            print_line(hdc, face.content.left, top + face.row_height, face.rect.right, top + face.row_height);
    });
}

void print_frame_lines(HDC hdc, const TableFace& face)
{
    print_white_box(hdc, face.rect);
    if (face.has_caption) {
        SelectedPen black(hdc, PS_INSIDEFRAME, RGB(0, 0, 0));
        print_line(hdc, face.rect.left, face.content.top, face.rect.right, face.content.top);
    }
    if (face.style.grid_lines)
        print_grid(hdc, face);
    SelectedPen black(hdc, PS_INSIDEFRAME, RGB(0, 0, 0));
    if (face.style.row_number_column_shown)
        print_line(hdc, face.x0, face.content.top, face.x0, face.rect.bottom);
    if (face.style.title_row_shown)
        print_line(hdc, face.content.left, face.y0, face.rect.right, face.y0);
}

void print_centred(HDC hdc, const char* text, RECT r)
{
    DrawText(hdc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void print_headers(HDC hdc, const TableFace& face)
{
    if (face.style.row_number_column_shown) {
        for_each_row(face, [&](int r, int top) {
            RECT cell = make_rect(face.content.left, top, face.x0, top + face.row_height);
            char number[16];
            std::snprintf(number, sizeof number, "%d", r);
            if (inside_band(cell))
                print_centred(hdc, number, cell);
        });
    }
    if (face.style.title_row_shown) {
        for_each_column(face, [&](int c, int left, int width) {
            RECT cell = make_rect(left, face.content.top, left + width, face.y0);
            char title[sizeof(TableColumn::title) + 1] = {};
            std::memcpy(title, face.columns[c].title, sizeof face.columns[c].title);
            if (inside_band(cell))
                print_centred(hdc, title, cell);
        });
    }
}

bool is_right_aligned(const char* text, int length)
{
    for (int i = 0; i < length; ++i)
        if (static_cast<BYTE>(text[i]) > HIGHEST_RIGHT_ALIGNED_CHAR)
            return false;
    return true;
}

bool names_file(const char* text, int length) { return length >= 2 && text[0] == '{' && text[length - 1] == '}'; }

// One cell: its text, or the picture or text file it names in braces. The
// picture pass prints only the files named, and nothing of heading rows.
void print_table_cell(HDC hdc, PrintedRows& rows, int row, int column, RECT rect, COLORREF colour,
                      const LOGFONT& cell_font, CellPass pass)
{
    const char* row_text = rows.row(row);
    bool is_heading = static_cast<BYTE>(row_text[0]) == HEADING_ROW;
    if (is_heading && pass == CellPass::Pictures)
        return;
    char cell[CELL_TEXT_SIZE];
    int length = get_tab_field(column - 1, row_text, cell, sizeof cell, rows.separator());
    const char* text = cell;
    if (is_heading && length > 0 && static_cast<BYTE>(text[0]) == HEADING_ROW) {
        ++text;
        --length;
    }
    if (length <= 0)
        return;
    rect.right -= 1;
    if (names_file(text, length)) {
        std::string name(text + 1, static_cast<size_t>(length - 2));
        print_picture_file(hdc, name.c_str(), rect, colour);
        return;
    }
    if (pass == CellPass::Pictures)
        return;
    LOGFONT heading = cell_font;
    if (heading.lfWeight >= BOLD)
        heading.lfItalic = 1;
    else
        heading.lfWeight = BOLD;
    std::optional<SelectedFont> heading_font;
    if (is_heading)
        heading_font.emplace(hdc, heading);
    SetTextColor(hdc, colour == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOWTEXT) : colour);
    UINT align = is_right_aligned(text, length) ? DT_RIGHT : DT_LEFT;
    DrawText(hdc, text, length, &rect, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void print_cells(HDC hdc, const TableFace& face, PrintedRows& rows, CellPass pass)
{
    SelectedFont font(hdc, face.style.control.head.font);
    int margin_x = print_twips_x(FACE_MARGIN_PIXELS), margin_y = print_twips_y(FACE_MARGIN_PIXELS);
    for_each_row(face, [&](int r, int top) {
        for_each_column(face, [&](int c, int left, int width) {
            RECT cell = make_rect(left, top, left + width, top + face.row_height);
            if (!inside_band(cell))
                return;
            InflateRect(&cell, -margin_x, -margin_y);
            print_table_cell(hdc, rows, r, c, cell, color_index_to_rgb(face.columns[c].color),
                             face.style.control.head.font, pass);
        });
    });
}

} // namespace

void print_table(HDC hdc, const RECT& rect, const FormObject& object)
{
    LockedBlock<TableStyle> style(object.style);
    if (!style_holds_columns(style))
        return;
    TableFace face = face_of(*style, rect);
    if (band_takes_graphics)
        print_frame_lines(hdc, face);
    if (face.has_caption)
        print_caption(hdc, make_rect(rect.left, rect.top, rect.right, face.content.top), object);

    // The last row shown may run past the frame: what it prints there is
    // cut at the frame, as the screen cuts it at the control's edge.
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, rect.left, rect.top, rect.right, rect.bottom);
    SetBkMode(hdc, OPAQUE);
    SetTextColor(hdc, color_index_to_rgb(static_cast<int16_t>(style->default_text_color)));
    {
        SelectedFont header(hdc, stock_face_font(face.row_height - HEADER_FONT_GAP_TWIPS));
        print_headers(hdc, face);
    }
    PrintedRows rows(object);
    print_cells(hdc, face, rows, CellPass::Texts);
    if (band_takes_graphics && pictures_seen)
        print_cells(hdc, face, rows, CellPass::Pictures);
    RestoreDC(hdc, saved);
}

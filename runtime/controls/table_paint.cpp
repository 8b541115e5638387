// Painting a table window: grid lines, the row-number column and the title
// row in button face, row numbers and titles in the bold header font, and
// the cells of the content in the cell font, each in its column's colour.
// Heading rows (first byte 0x03) are filled with button face and drawn
// bold; an ESC and two colour characters give a cell its own colours; a
// name in braces draws that picture or text file into the cell.
//
// Everything is drawn only where it meets the update rectangle enlarged by
// one pixel, but the loops walk the whole client area, so that the last
// row and column reached are those the window shows.
#include "controls/table_window.h"

#include "forms/forms.h"
#include "shell/shell.h"

#include "win/gdi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr BYTE HEADING_ROW = 0x03;
constexpr char COLOUR_CODE = '\x1b';
// Cells are read for drawing up to this many characters.
constexpr int DRAWN_CELL_CHARS = 258;
constexpr int TEXT_MARGIN = 2;
constexpr LONG BOLD = 700;

// The drawing tools of one painting.
struct PaintTools {
    HDC dc;
    RECT area;
    HBRUSH face;
    HFONT cell_font;
    HFONT heading_font = 0;
    COLORREF text_color;
};

bool meets(const RECT& r, const RECT& area)
{
    RECT common;
    return IntersectRect(&common, &r, &area) != 0;
}

void fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush)
{
    RECT r;
    SetRect(&r, left, top, right, bottom);
    FillRect(dc, &r, brush);
}

HBRUSH stock_brush(int index) { return static_cast<HBRUSH>(GetStockObject(index)); }

// The stock ANSI variable font changed by `change`.
template <typename Change>
HFONT stock_font_with(Change change)
{
    LOGFONT font{};
    GetObject(GetStockObject(ANSI_VAR_FONT), sizeof font, &font);
    change(font);
    return CreateFontIndirect(&font);
}

HFONT header_font(int row_height)
{
    return stock_font_with([&](LOGFONT& f) {
        f.lfHeight = static_cast<int16_t>(row_height - 2);
        f.lfWidth = 0;
        f.lfWeight = BOLD;
    });
}

// Heading rows: the stock font made bold, or underlined when it is bold.
HFONT heading_font()
{
    return stock_font_with([](LOGFONT& f) {
        if (f.lfWeight >= BOLD)
            f.lfUnderline = 1;
        else
            f.lfWeight = BOLD;
    });
}

// The style's cell font, its height in twips turned into pixels.
HFONT cell_font(const TableStyle& style)
{
    LOGFONT font = style.control.head.font;
    font.lfHeight = static_cast<int16_t>(twips_to_pixels(font.lfHeight, screen_dpi_y));
    font.lfWidth = 0;
    return CreateFontIndirect(&font);
}

// A colour character: a digit, or a letter for 10 upward.
int colour_index(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    return 0;
}

// Numbers and the like stand right: the first character is no letter (code
// 64 or below) and no later one is a letter of codes 65 to 127.
bool is_right_aligned(const char* text, int length)
{
    if (static_cast<BYTE>(text[0]) > 64)
        return false;
    for (int i = 1; i < length; ++i) {
        BYTE c = static_cast<BYTE>(text[i]);
        if (c >= 65 && c <= 127)
            return false;
    }
    return true;
}

void draw_centred(HDC dc, const char* text, RECT r)
{
    DrawText(dc, text, -1, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// The cell of the row's text; `separator` ends it besides TAB (TableText).
void draw_cell(const PaintTools& tools, RECT cell, const char* row_text, char separator, int column, bool is_heading,
               COLORREF color)
{
    HDC dc = tools.dc;
    HGDIOBJ old_font = 0;
    if (is_heading) {
        fill(dc, cell.left, cell.top, cell.right - 1, cell.bottom - 1, tools.face);
        old_font = SelectObject(dc, tools.heading_font);
    }
    const char* start = nullptr;
    DWORD length = 0;
    if (table_store::find_cell(row_text, column - 1, false, separator, &start, &length)) {
        if (is_heading && column == 1 && length > 0 && static_cast<BYTE>(start[0]) == HEADING_ROW) {
            ++start;
            --length;
        }
        length = table_store::trim_trailing_blanks(start, std::min<DWORD>(length, DRAWN_CELL_CHARS));
    }
    char text[DRAWN_CELL_CHARS + 1];
    std::memcpy(text, start ? start : "", length);
    text[length] = '\0';
    const char* shown = text;
    if (text[0] == COLOUR_CODE && length > 3) {
        color = color_index_to_rgb(colour_index(text[1]));
        HBRUSH background = CreateSolidBrush(color_index_to_rgb(colour_index(text[2])));
        fill(dc, cell.left, cell.top, cell.right - 1, cell.bottom - 1, background);
        DeleteObject(background);
        shown = text + 3;
    }
    int shown_length = static_cast<int>(std::strlen(shown));
    RECT inner = cell;
    inner.left += TEXT_MARGIN;
    inner.right -= TEXT_MARGIN;
    if (shown_length >= 2 && shown[0] == '{' && shown[shown_length - 1] == '}') {
        std::string name(shown + 1, static_cast<size_t>(shown_length - 2));
        draw_picture_file(dc, name.c_str(), inner, color);
    } else if (shown_length > 0) {
        SetTextColor(dc, color);
        UINT align = is_right_aligned(shown, shown_length) ? DT_RIGHT : DT_LEFT;
        DrawText(dc, shown, shown_length, &inner, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (old_font)
        SelectObject(dc, old_font);
}

void draw_grid(const PaintTools& tools, const TableStyle& style, const TableColumn* columns, const TableLayout& layout)
{
    HDC dc = tools.dc;
    const RECT& client = layout.client;
    HBRUSH gray = stock_brush(GRAY_BRUSH);
    int x = layout.number_width;
    for (int c = style.first_visible_column; c <= style.column_count && x < client.right; ++c) {
        x += columns[c].width;
        fill(dc, x - 1, client.top, x, client.bottom, gray);
    }
    for (int y = layout.title_height + layout.row_height; y - layout.row_height < client.bottom; y += layout.row_height)
        fill(dc, client.left, y - 1, client.right, y, gray);
}

void draw_frames(const PaintTools& tools, const TableLayout& layout)
{
    HDC dc = tools.dc;
    const RECT& client = layout.client;
    HBRUSH white = stock_brush(WHITE_BRUSH);
    HBRUSH black = stock_brush(BLACK_BRUSH);
    if (layout.number_width > 0) {
        fill(dc, 0, client.top, layout.number_width, client.bottom, tools.face);
        fill(dc, 0, client.top, 1, client.bottom, white);
        fill(dc, layout.number_width - 1, client.top, layout.number_width, client.bottom, black);
    }
    if (layout.title_height > 0) {
        fill(dc, layout.number_width, 0, client.right, layout.title_height, tools.face);
        fill(dc, layout.number_width, 0, client.right, 1, white);
        fill(dc, layout.number_width, layout.title_height - 1, client.right, layout.title_height, black);
    }
}

void draw_row_numbers(const PaintTools& tools, const TableStyle& style, const TableColumn* columns,
                      const TableLayout& layout)
{
    HDC dc = tools.dc;
    RECT cell;
    for (int r = style.first_visible_row; table_cell_rect(style, columns, layout, r, 0, &cell); ++r) {
        if (!meets(cell, tools.area))
            continue;
        char number[16];
        std::snprintf(number, sizeof number, "%d", r);
        draw_centred(dc, number, cell);
        fill(dc, cell.left, cell.bottom - 1, cell.right, cell.bottom, stock_brush(BLACK_BRUSH));
        fill(dc, cell.left, cell.top, cell.right, cell.top + 1, stock_brush(WHITE_BRUSH));
        if (r == static_cast<int16_t>(style.selected_row))
            invert_table_mark(dc, cell);
    }
}

void draw_titles(const PaintTools& tools, const TableStyle& style, const TableColumn* columns,
                 const TableLayout& layout, bool marks_shown)
{
    HDC dc = tools.dc;
    RECT cell;
    for (int c = style.first_visible_column; table_cell_rect(style, columns, layout, 0, c, &cell); ++c) {
        if (!meets(cell, tools.area))
            continue;
        char title[sizeof(TableColumn::title)] = {};
        std::memcpy(title, columns[c].title, sizeof title - 1);
        draw_centred(dc, title, cell);
        fill(dc, cell.right - 1, cell.top, cell.right, cell.bottom, stock_brush(BLACK_BRUSH));
        fill(dc, cell.left, cell.top, cell.left + 1, cell.bottom, stock_brush(WHITE_BRUSH));
        if (marks_shown && style.selected_row == 0 && static_cast<int16_t>(style.selected_column) == c)
            invert_table_mark(dc, cell);
    }
}

// The cells of every visible row; stores the last row and column reached.
void draw_cells(PaintTools& tools, TableStyle& style, const TableColumn* columns, const TableLayout& layout,
                const TableWindow& table, bool marks_shown)
{
    table_store::TableText content(table.object);
    RECT cell;
    int last_column = style.first_visible_column - 1;
    while (table_cell_rect(style, columns, layout, 0, last_column + 1, &cell))
        ++last_column;
    int last_row = style.first_visible_row - 1;
    for (int r = style.first_visible_row; table_cell_rect(style, columns, layout, r, 0, &cell); ++r) {
        last_row = r;
        const char* row_text = content ? content.row(r) : "";
        bool is_heading = static_cast<BYTE>(row_text[0]) == HEADING_ROW;
        RECT row_rect = cell;
        cell.right = layout.number_width;
        for (int c = style.first_visible_column; c <= last_column; ++c) {
            SetRect(&cell, cell.right, row_rect.top, cell.right + columns[c].width, row_rect.bottom);
            if (!meets(cell, tools.area))
                continue;
            if (*row_text != '\0') {
                if (is_heading && !tools.heading_font)
                    tools.heading_font = heading_font();
                draw_cell(tools, cell, row_text, content.separator(), c, is_heading,
                          color_index_to_rgb(columns[c].color));
            }
            bool is_selected = r == static_cast<int16_t>(style.selected_row) &&
                               c == static_cast<int16_t>(style.selected_column);
            if (is_selected && marks_shown)
                invert_table_mark(tools.dc, cell);
        }
    }
    style.last_painted_row = static_cast<WORD>(std::max(0, last_row));
    style.last_painted_column = static_cast<WORD>(std::max(0, last_column));
}

} // namespace

void paint_table(const TableWindow& table)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(table.window, &ps);
    TableProperties style(table);
    if (!dc || !style) {
        EndPaint(table.window, &ps);
        return;
    }
    TableLayout layout = table_layout(table.window, *style);
    PaintTools tools{dc, ps.rcPaint, CreateSolidBrush(GetSysColor(COLOR_BTNFACE)), cell_font(*style), 0,
                     color_index_to_rgb(style->default_text_color)};
    InflateRect(&tools.area, 1, 1);
    IntersectClipRect(dc, tools.area.left, tools.area.top, tools.area.right, tools.area.bottom);
    bool marks_shown = table_marks_shown(table);
    if (style->grid_lines)
        draw_grid(tools, *style, style.columns(), layout);
    draw_frames(tools, layout);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, tools.text_color);
    HFONT header = header_font(layout.row_height);
    HGDIOBJ old_font = SelectObject(dc, header);
    if (style->row_number_column_shown)
        draw_row_numbers(tools, *style, style.columns(), layout);
    if (style->title_row_shown)
        draw_titles(tools, *style, style.columns(), layout, marks_shown);
    SelectObject(dc, tools.cell_font);
    draw_cells(tools, *style, style.columns(), layout, table, marks_shown);
    SelectObject(dc, old_font);
    DeleteObject(header);
    DeleteObject(tools.cell_font);
    if (tools.heading_font)
        DeleteObject(tools.heading_font);
    DeleteObject(tools.face);
    EndPaint(table.window, &ps);
}

// Painting the grid: the header row and column in button face, the cells in
// their colours and fonts, the grid lines, the selected block inverted and
// a frame on the current cell; the client area past the last row and column
// in the outside colour.
//
// Each cell's rectangle holds its grid line as its last pixel column and
// row, so the cells and the lines tile the area without overlap. Only the
// rows and columns that meet the update rectangle are drawn.
#include "grid_state.h"

#include "win/gdi.h"
#include "win/user.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace znldll {

namespace {

constexpr int TEXT_MARGIN = 2;  // pixels between a cell's left edge and its text
constexpr int FRAME_WIDTH = 2;  // pixels of the current cell's frame
constexpr COLORREF GRID_LINE_GRAY = RGB(0x80, 0x80, 0x80);

// Solid brushes made while one paint lasts.
class Brushes {
public:
    ~Brushes()
    {
        for (auto& [color, brush] : m_brushes)
            DeleteObject(brush);
    }
    HBRUSH of(COLORREF color)
    {
        for (auto& [kept, brush] : m_brushes)
            if (kept == color)
                return brush;
        HBRUSH brush = CreateSolidBrush(color);
        m_brushes.emplace_back(color, brush);
        return brush;
    }

private:
    std::vector<std::pair<COLORREF, HBRUSH>> m_brushes;
};

// The edges of the rows or columns shown: edges[0] is where the first one
// shown begins, edges[i + 1] where the i-th one ends; the last edge lies at
// or past the client edge, or after the last row or column.
std::vector<int> shown_edges(GridState& s, bool is_rows, int client_end)
{
    std::vector<int> edges{is_rows ? row_pixels(s, HEADER) : column_pixels(s, HEADER)};
    int count = is_rows ? s.content.row_count : s.content.column_count;
    for (int n = is_rows ? s.first_row : s.first_column; n <= count && edges.back() < client_end; ++n)
        edges.push_back(edges.back() + (is_rows ? row_pixels(s, n) : column_pixels(s, n)));
    return edges;
}

std::string column_letters(int column)
{
    std::string letters;
    for (; column > 0; column = (column - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (column - 1) % 26));
    return letters;
}

std::string title_of(GridState& s, Axis axis, int number)
{
    const GridLine* line = find_line(s.content, axis, number);
    if (line && !line->title.empty())
        return line->title;
    return axis == Axis::Columns ? column_letters(number) : std::to_string(number);
}

void line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveTo(dc, x1, y1);
    LineTo(dc, x2, y2);
}

// The pens of the header cells' lines, made while one paint lasts.
struct HeaderPens {
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
    ~HeaderPens()
    {
        DeleteObject(light);
        DeleteObject(shadow);
        DeleteObject(dark);
    }
};

// A header cell: button face, white at its top and left, shadow and a dark
// line at its right and bottom, the title centred.
void paint_header(HDC dc, const RECT& r, const std::string& title, HBRUSH face, const HeaderPens& pens)
{
    FillRect(dc, &r, face);
    HGDIOBJ old = SelectObject(dc, pens.light);
    line(dc, r.left, r.bottom - 2, r.left, r.top);
    line(dc, r.left, r.top, r.right - 1, r.top);
    SelectObject(dc, pens.shadow);
    line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom - 2);
    line(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 2);
    SelectObject(dc, pens.dark);
    line(dc, r.right - 1, r.top, r.right - 1, r.bottom);
    line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1);
    SelectObject(dc, old);
    RECT text = r;
    DrawText(dc, title.c_str(), static_cast<int>(title.size()), &text,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

struct PaintArea {
    std::vector<int> xs; // column edges
    std::vector<int> ys; // row edges
    RECT update;
};

bool meets(int from, int to, int low, int high) { return from < high && to > low; }

void paint_headers(GridState& s, HDC dc, const PaintArea& a, Brushes& brushes)
{
    SelectObject(dc, standard_font(s));
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    HBRUSH face = brushes.of(GetSysColor(COLOR_BTNFACE));
    HeaderPens pens;
    RECT corner{0, 0, static_cast<int16_t>(a.xs[0]), static_cast<int16_t>(a.ys[0])};
    paint_header(dc, corner, "", face, pens);
    for (size_t i = 0; i + 1 < a.xs.size(); ++i) {
        if (!meets(a.xs[i], a.xs[i + 1], a.update.left, a.update.right) || a.update.top >= a.ys[0])
            continue;
        RECT r{static_cast<int16_t>(a.xs[i]), 0, static_cast<int16_t>(a.xs[i + 1]), static_cast<int16_t>(a.ys[0])};
        paint_header(dc, r, title_of(s, Axis::Columns, s.first_column + static_cast<int>(i)), face, pens);
    }
    for (size_t i = 0; i + 1 < a.ys.size(); ++i) {
        if (!meets(a.ys[i], a.ys[i + 1], a.update.top, a.update.bottom) || a.update.left >= a.xs[0])
            continue;
        RECT r{0, static_cast<int16_t>(a.ys[i]), static_cast<int16_t>(a.xs[0]), static_cast<int16_t>(a.ys[i + 1])};
        paint_header(dc, r, title_of(s, Axis::Rows, s.first_row + static_cast<int>(i)), face, pens);
    }
}

// The cells of one row: the row's background was filled with the default
// colour; cells of their own colour fill their part, then texts are drawn.
void paint_row(GridState& s, HDC dc, const PaintArea& a, int row, int top, int bottom, Brushes& brushes)
{
    COLORREF default_text = shown_color(s.content.foreground, COLOR_WINDOWTEXT);
    const std::vector<GridCell>* cells =
        row <= static_cast<int>(s.content.rows.size()) ? &s.content.rows[static_cast<size_t>(row - 1)].cells : nullptr;
    if (!cells)
        return;
    auto cell = std::lower_bound(cells->begin(), cells->end(), s.first_column,
                                 [](const GridCell& c, int wanted) { return c.column < wanted; });
    int last_column = s.first_column + static_cast<int>(a.xs.size()) - 2;
    for (; cell != cells->end() && cell->column <= last_column; ++cell) {
        size_t i = static_cast<size_t>(cell->column - s.first_column);
        if (!meets(a.xs[i], a.xs[i + 1], a.update.left, a.update.right))
            continue;
        RECT r{static_cast<int16_t>(a.xs[i]), static_cast<int16_t>(top), static_cast<int16_t>(a.xs[i + 1] - 1),
               static_cast<int16_t>(bottom - 1)};
        if (cell->background != GRID_DEFAULT_COLOR)
            FillRect(dc, &r, brushes.of(cell->background));
        if (cell->text.empty())
            continue;
        SelectObject(dc, cell_font(s, &*cell));
        SetTextColor(dc, cell->foreground != GRID_DEFAULT_COLOR ? cell->foreground : default_text);
        RECT text = r;
        text.left = static_cast<int16_t>(text.left + TEXT_MARGIN);
        DrawText(dc, cell->text.c_str(), static_cast<int>(cell->text.size()), &text,
                 DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void paint_cells(GridState& s, HDC dc, const PaintArea& a, Brushes& brushes)
{
    RECT area{static_cast<int16_t>(a.xs.front()), static_cast<int16_t>(a.ys.front()),
              static_cast<int16_t>(a.xs.back()), static_cast<int16_t>(a.ys.back())};
    FillRect(dc, &area, brushes.of(shown_color(s.content.background, COLOR_WINDOW)));
    for (size_t i = 0; i + 1 < a.ys.size(); ++i)
        if (meets(a.ys[i], a.ys[i + 1], a.update.top, a.update.bottom))
            paint_row(s, dc, a, s.first_row + static_cast<int>(i), a.ys[i], a.ys[i + 1], brushes);
    HPEN pen = CreatePen(PS_SOLID, 1, s.lines == GRID_DEFAULT_COLOR ? GRID_LINE_GRAY : s.lines);
    HGDIOBJ old = SelectObject(dc, pen);
    for (size_t i = 1; i < a.ys.size(); ++i)
        line(dc, a.xs.front(), a.ys[i] - 1, a.xs.back(), a.ys[i] - 1);
    for (size_t i = 1; i < a.xs.size(); ++i)
        line(dc, a.xs[i] - 1, a.ys.front(), a.xs[i] - 1, a.ys.back());
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The client position of the edge before row or column `n` (clamped to the
// part shown).
int edge_before(const std::vector<int>& edges, int first, int n)
{
    int i = std::clamp(n - first, 0, static_cast<int>(edges.size()) - 1);
    return edges[static_cast<size_t>(i)];
}

void paint_block(GridState& s, HDC dc, const PaintArea& a)
{
    if (!s.has_block)
        return;
    int column2 = s.block_column2 == GRID_WHOLE ? s.content.column_count : s.block_column2;
    int row2 = s.block_row2 == GRID_WHOLE ? s.content.row_count : s.block_row2;
    RECT r{static_cast<int16_t>(edge_before(a.xs, s.first_column, s.block_column1)),
           static_cast<int16_t>(edge_before(a.ys, s.first_row, s.block_row1)),
           static_cast<int16_t>(edge_before(a.xs, s.first_column, column2 + 1) - 1),
           static_cast<int16_t>(edge_before(a.ys, s.first_row, row2 + 1) - 1)};
    if (r.right > r.left && r.bottom > r.top)
        InvertRect(dc, &r);
}

void paint_current(GridState& s, HDC dc)
{
    RECT r;
    if (s.current_column < 1 || !cell_rect(s, s.current_column, s.current_row, &r))
        return;
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
    for (int i = 0; i < FRAME_WIDTH; ++i) {
        FrameRect(dc, &r, frame);
        InflateRect(&r, -1, -1);
    }
    DeleteObject(frame);
}

} // namespace

COLORREF shown_color(COLORREF color, int system_color)
{
    return color == GRID_DEFAULT_COLOR ? GetSysColor(system_color) : color;
}

void paint_grid(GridState& s, HDC dc, const RECT& update)
{
    RECT client;
    GetClientRect(s.hwnd, &client);
    PaintArea a{shown_edges(s, false, client.right), shown_edges(s, true, client.bottom), update};
    Brushes brushes;
    HGDIOBJ old_font = SelectObject(dc, standard_font(s));
    SetBkMode(dc, TRANSPARENT);
    HBRUSH outside = brushes.of(shown_color(s.outside, COLOR_WINDOW));
    RECT right{static_cast<int16_t>(a.xs.back()), 0, client.right, client.bottom};
    RECT below{0, static_cast<int16_t>(a.ys.back()), static_cast<int16_t>(a.xs.back()), client.bottom};
    FillRect(dc, &right, outside);
    FillRect(dc, &below, outside);
    paint_cells(s, dc, a, brushes);
    paint_headers(s, dc, a, brushes);
    paint_block(s, dc, a);
    paint_current(s, dc);
    SelectObject(dc, old_font);
}

} // namespace znldll

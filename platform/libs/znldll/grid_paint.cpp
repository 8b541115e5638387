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
    std::vector<int> edges{std::min(is_rows ? row_pixels(s, HEADER) : column_pixels(s, HEADER), MAX_PIXELS)};
    int count = is_rows ? s.content.row_count : s.content.column_count;
    for (int n = is_rows ? s.first_row : s.first_column; n <= count && edges.back() < client_end; ++n)
        edges.push_back(std::min(edges.back() + (is_rows ? row_pixels(s, n) : column_pixels(s, n)), MAX_PIXELS));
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

// Lines are one pixel wide or high: filled as rectangles, which the raster
// engine fills by rows where a pen would step pixel by pixel.
void fill_strip(HDC dc, int left, int top, int right, int bottom, HBRUSH brush)
{
    RECT r{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
           static_cast<int16_t>(bottom)};
    FillRect(dc, &r, brush);
}

// The brushes of a header cell.
struct HeaderBrushes {
    HBRUSH face, light, shadow, dark;
};

// A header cell: button face, white at its top and left, shadow and a dark
// line at its right and bottom, the title centred.
void paint_header(HDC dc, const RECT& r, const std::string& title, const HeaderBrushes& b)
{
    FillRect(dc, &r, b.face);
    fill_strip(dc, r.left, r.top, r.left + 1, r.bottom - 1, b.light);
    fill_strip(dc, r.left, r.top, r.right - 1, r.top + 1, b.light);
    fill_strip(dc, r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, b.shadow);
    fill_strip(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, b.shadow);
    fill_strip(dc, r.right - 1, r.top, r.right, r.bottom, b.dark);
    fill_strip(dc, r.left, r.bottom - 1, r.right, r.bottom, b.dark);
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
    HeaderBrushes b{brushes.of(GetSysColor(COLOR_BTNFACE)), brushes.of(GetSysColor(COLOR_BTNHIGHLIGHT)),
                    brushes.of(GetSysColor(COLOR_BTNSHADOW)), brushes.of(GetSysColor(COLOR_WINDOWFRAME))};
    RECT corner{0, 0, static_cast<int16_t>(a.xs[0]), static_cast<int16_t>(a.ys[0])};
    paint_header(dc, corner, "", b);
    for (size_t i = 0; i + 1 < a.xs.size(); ++i) {
        if (!meets(a.xs[i], a.xs[i + 1], a.update.left, a.update.right) || a.update.top >= a.ys[0])
            continue;
        RECT r{static_cast<int16_t>(a.xs[i]), 0, static_cast<int16_t>(a.xs[i + 1]), static_cast<int16_t>(a.ys[0])};
        paint_header(dc, r, title_of(s, Axis::Columns, s.first_column + static_cast<int>(i)), b);
    }
    for (size_t i = 0; i + 1 < a.ys.size(); ++i) {
        if (!meets(a.ys[i], a.ys[i + 1], a.update.top, a.update.bottom) || a.update.left >= a.xs[0])
            continue;
        RECT r{0, static_cast<int16_t>(a.ys[i]), static_cast<int16_t>(a.xs[0]), static_cast<int16_t>(a.ys[i + 1])};
        paint_header(dc, r, title_of(s, Axis::Rows, s.first_row + static_cast<int>(i)), b);
    }
}

// The font selected into the DC while cells are drawn, and its height.
struct SelectedFont {
    HFONT font = 0;
    int height = 0;
};

void select_font(HDC dc, HFONT font, SelectedFont* selected)
{
    if (font == selected->font)
        return;
    SelectObject(dc, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    *selected = {font, metrics.tmHeight};
}

// The cells of one row: the row's background was filled with the default
// colour; cells of their own colour fill their part, then texts are drawn,
// centred in the height and clipped to the cell.
void paint_row(GridState& s, HDC dc, const PaintArea& a, int row, int top, int bottom, Brushes& brushes,
               SelectedFont* selected)
{
    if (row > static_cast<int>(s.content.rows.size()))
        return;
    const std::vector<GridCell>& cells = s.content.rows[static_cast<size_t>(row - 1)].cells;
    COLORREF default_text = shown_color(s.content.foreground, COLOR_WINDOWTEXT);
    auto cell = std::lower_bound(cells.begin(), cells.end(), s.first_column,
                                 [](const GridCell& c, int wanted) { return c.column < wanted; });
    int last_column = s.first_column + static_cast<int>(a.xs.size()) - 2;
    for (; cell != cells.end() && cell->column <= last_column; ++cell) {
        size_t i = static_cast<size_t>(cell->column - s.first_column);
        if (!meets(a.xs[i], a.xs[i + 1], a.update.left, a.update.right))
            continue;
        RECT r{static_cast<int16_t>(a.xs[i]), static_cast<int16_t>(top), static_cast<int16_t>(a.xs[i + 1] - 1),
               static_cast<int16_t>(bottom - 1)};
        if (cell->background != GRID_DEFAULT_COLOR)
            FillRect(dc, &r, brushes.of(cell->background));
        if (cell->text.empty())
            continue;
        select_font(dc, cell_font(s, &*cell), selected);
        SetTextColor(dc, cell->foreground != GRID_DEFAULT_COLOR ? cell->foreground : default_text);
        int y = r.top + (r.bottom - r.top - selected->height) / 2;
        ExtTextOut(dc, r.left + TEXT_MARGIN, y, ETO_CLIPPED, &r, cell->text.c_str(),
                   static_cast<UINT>(std::min<size_t>(cell->text.size(), UINT16_MAX)), nullptr);
    }
}

void paint_cells(GridState& s, HDC dc, const PaintArea& a, Brushes& brushes)
{
    RECT area{static_cast<int16_t>(a.xs.front()), static_cast<int16_t>(a.ys.front()),
              static_cast<int16_t>(a.xs.back()), static_cast<int16_t>(a.ys.back())};
    FillRect(dc, &area, brushes.of(shown_color(s.content.background, COLOR_WINDOW)));
    SelectedFont selected;
    for (size_t i = 0; i + 1 < a.ys.size(); ++i)
        if (meets(a.ys[i], a.ys[i + 1], a.update.top, a.update.bottom))
            paint_row(s, dc, a, s.first_row + static_cast<int>(i), a.ys[i], a.ys[i + 1], brushes, &selected);
    HBRUSH lines = brushes.of(s.lines == GRID_DEFAULT_COLOR ? GRID_LINE_GRAY : s.lines);
    for (size_t i = 1; i < a.ys.size(); ++i)
        fill_strip(dc, a.xs.front(), a.ys[i] - 1, a.xs.back(), a.ys[i], lines);
    for (size_t i = 1; i < a.xs.size(); ++i)
        fill_strip(dc, a.xs[i] - 1, a.ys.front(), a.xs[i], a.ys.back(), lines);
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

// The grid's exported functions (see znldll_grid.h). Each finds the grid's
// state, turns the caller's addresses into the library's own (GRID_HEADER
// becomes HEADER, anything that is no row or column becomes NOT_AN_ADDRESS),
// changes the content and repaints what changed.
#include "grid_state.h"
#include "znldll.h"

#include "win/gdi.h"
#include "win/user.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <utility>

namespace znldll {

namespace {

// Tests such as `number < 1` or `number < HEADER` refuse this value along with other bad numbers,
// so most callers need no test of their own for it. It must stay distinct from GRID_WHOLE, which
// is a valid argument in many calls.
constexpr int NOT_AN_ADDRESS = -2;

// A row or column as the caller gives it, 16 bits wide: 32769 and -32767
// both name the header. 0 is no address (callers pass the header as
// GRID_HEADER).
int address(int value)
{
    // The test must come before the cast: 65537 would otherwise wrap to 1 and address the first
    // row or column.
    if (value < INT16_MIN || value > UINT16_MAX)
        return NOT_AN_ADDRESS;
    // Folds the unsigned and signed forms of a 16-bit value together: 32769 becomes -32767, the
    // header, while 40000 becomes -25536 and is refused below.
    int16_t number = static_cast<int16_t>(value);
    if (number == GRID_HEADER)
        return HEADER;
    // GRID_WHOLE passes through unchanged, so whoever receives the result must still decide
    // whether a whole row or column makes sense there.
    return number == 0 || number < GRID_WHOLE ? NOT_AN_ADDRESS : number;
}

// The way back from address() for numbers handed to the caller. The header has to be translated
// because address() would not accept 0 as one.
int caller_address(int number) { return number == HEADER ? GRID_HEADER : number; }

// Runs `change` on every cell of the range; with `only_kept` on the cells
// that exist only (a change that cannot make an empty cell into another).
// Cells left empty are dropped.
void change_cells(GridContent& g, const CellRange& range, bool only_kept, const std::function<void(GridCell&)>& change)
{
    // The two ways differ in cost: with `only_kept` the work follows the cells stored, without it
    // every position in the range is visited, stored or not.
    for (int row = range.row1; row <= range.row2; ++row) {
        if (only_kept) {
            // `rows` may be shorter than the grid, and rows past its end hold no cells. This is
            // what lets callers pass a range up to GRID_MAX_ROWS cheaply.
            if (row > static_cast<int>(g.rows.size()))
                break;
            // Rows count from 1 and the vector from 0, so row 3 is at index 2.
            std::vector<GridCell>& cells = g.rows[static_cast<size_t>(row - 1)].cells;
            for (GridCell& cell : cells)
                if (cell.column >= range.column1 && cell.column <= range.column2)
                    change(cell);
            // Erasing waits until the loop over the row is done, since erasing inside it would
            // invalidate the loop's iterators.
            std::erase_if(cells, [](const GridCell& cell) { return cell.is_empty(); });
            continue;
        }
        for (int column = range.column1; column <= range.column2; ++column) {
            // The cell is looked up afresh for each position and its reference is used only for
            // this one call, because making or dropping cells may move the others.
            change(cell_for_change(g, column, row));
            drop_if_empty(g, column, row);
        }
    }
}

// The pair's rule (znldll_grid.h, Colours) on one colour pair.
void apply_colors(COLORREF* background, COLORREF* foreground, COLORREF new_background, COLORREF new_foreground)
{
    // GRID_DEFAULT_COLOR has two meanings: alone it says "leave this colour", in both places it
    // says "reset both". So (red, default) changes only the background, and (default, default)
    // puts both back to the default.
    bool resets = new_background == GRID_DEFAULT_COLOR && new_foreground == GRID_DEFAULT_COLOR;
    if (resets || new_background != GRID_DEFAULT_COLOR)
        *background = new_background;
    if (resets || new_foreground != GRID_DEFAULT_COLOR)
        *foreground = new_foreground;
}

// Colours one range. For the whole grid the colour goes into the grid's defaults instead of into
// each cell, so no cells are created and get_cell_colors finds the colour through its fallback.
BOOL color_range(GridState& s, const CellRange& range, COLORREF background, COLORREF foreground)
{
    GridContent& g = s.content;
    bool resets = background == GRID_DEFAULT_COLOR && foreground == GRID_DEFAULT_COLOR;
    if (is_whole_grid(g, range)) {
        // The grid's defaults change; single cells give up what they had of
        // the colours set.
        apply_colors(&g.background, &g.foreground, background, foreground);
        // Reaches to the largest possible grid rather than the present counts, so stored cells
        // outside the counts also give up their colours.
        CellRange kept{1, 1, GRID_MAX_COLUMNS, GRID_MAX_ROWS};
        // A cell's own colour takes precedence over the grid's, so it must be cleared or the new
        // default would not show there. Only the colours being set are cleared: a new background
        // leaves a cell's own text colour alone.
        change_cells(g, kept, true, [&](GridCell& cell) {
            if (resets || background != GRID_DEFAULT_COLOR)
                cell.background = GRID_DEFAULT_COLOR;
            if (resets || foreground != GRID_DEFAULT_COLOR)
                cell.foreground = GRID_DEFAULT_COLOR;
        });
    } else {
        // Every position is visited, since a colour turns an empty cell into one worth keeping. On
        // a reset, cells made here only to be changed are dropped again if they end up empty.
        change_cells(g, range, false, [&](GridCell& cell) {
            apply_colors(&cell.background, &cell.foreground, background, foreground);
        });
    }
    repaint_range(s, range);
    return TRUE;
}

// Gives a range the font that `font` describes. The font is read into a LOGFONT and cells hold
// only a number for it, not the caller's handle.
BOOL font_range(GridState& s, const CellRange& range, HFONT font)
{
    LOGFONT description{};
    // A handle to another kind of object yields a different size, or 0, and is refused before
    // anything changes.
    if (!font || GetObject(font, sizeof description, &description) != sizeof description)
        return FALSE;
    GridContent& g = s.content;
    uint16_t number = font_number(g, normal_font(description));
    if (is_whole_grid(g, range)) {
        g.font = number;
        CellRange kept{1, 1, GRID_MAX_COLUMNS, GRID_MAX_ROWS};
        // 0 means the cell has no font of its own and follows the grid's.
        change_cells(g, kept, true, [](GridCell& cell) { cell.font = 0; });
        // The digit width and text height were measured with the previous grid font. Column widths
        // and default row heights derive from them, so they must be dropped before anything is
        // laid out again.
        forget_measures(s);
        update_scroll_bars(s);
        repaint(s);
        return TRUE;
    }
    change_cells(g, range, false, [&](GridCell& cell) { cell.font = number; });
    repaint_range(s, range);
    return TRUE;
}

// Translates one caller address and lets target_range() decide which cells it means. The range may
// be read only when this returns true.
bool cell_range(GridState& s, int column, int row, CellRange* range)
{
    return target_range(s.content, address(column), address(row), range);
}

// As cell_range(), for a block given by two corners. A last corner that is no address is refused
// here; the first corner is left for block_range() to judge.
bool block_of(GridState& s, int column1, int row1, int column2, int row2, CellRange* range)
{
    int last_column = address(column2), last_row = address(row2);
    if (last_column == NOT_AN_ADDRESS || last_row == NOT_AN_ADDRESS)
        return false;
    return block_range(s.content, address(column1), address(row1), last_column, last_row, range);
}

// The text of a cell or a title; empty outside the grid.
std::string_view text_at(GridState& s, int column, int row)
{
    const GridContent& g = s.content;
    // The result is a view into the stored content, so it is good only until that content changes.
    // The corner where both headers meet matches neither title case and ends up as empty text.
    if (column == HEADER && row >= 1 && row <= g.row_count) {
        const GridLine* line = find_line(g, Axis::Rows, row);
        return line ? std::string_view(line->title) : std::string_view();
    }
    if (row == HEADER && column >= 1 && column <= g.column_count) {
        const GridLine* line = find_line(g, Axis::Columns, column);
        return line ? std::string_view(line->title) : std::string_view();
    }
    if (column < 1 || row < 1 || column > g.column_count || row > g.row_count)
        return {};
    const GridCell* cell = find_cell(g, column, row);
    return cell ? std::string_view(cell->text) : std::string_view();
}

// Refuses NaN, infinities and negative numbers. A negative size must not be stored, because the
// layout takes it to mean that the line has no size of its own.
bool is_size(double size) { return std::isfinite(size) && size >= 0; }

// Sets the size of a row or column, the header included. The limit is the largest count, not the
// present one, so lines can be sized before the grid grows to include them. 0 is allowed and gives
// the line no pixels.
BOOL set_line_size(GridState& s, Axis axis, int number, double size)
{
    number = address(number);
    if (!is_size(size) || number < HEADER || number > max_count(axis))
        return FALSE;
    line_for_change(s.content, axis, number).size = size;
    repaint(s);
    return TRUE;
}

BOOL insert_or_remove(GridState& s, Axis axis, int number, bool is_insert)
{
    number = address(number);
    int last = count_of(s.content, axis) + (is_insert ? 0 : 1);
    if (number < 1 || number > std::min(last, max_count(axis)))
        return FALSE;
    if (is_insert)
        insert_line(s.content, axis, number);
    else
        remove_line(s.content, axis, number);
    repaint(s);
    return TRUE;
}

BOOL set_count_of(GridState& s, Axis axis, int count)
{
    if (!set_count(s.content, axis, count))
        return FALSE;
    // Must follow the change of count: it pulls the current cell, the selected block and the first
    // line shown back inside. With 5 columns left, a current column of 8 becomes 5.
    keep_within_counts(s);
    repaint(s);
    return TRUE;
}

// Cuts the text to fit and always terminates it: 8 characters into a size of 5 copy 4 and a
// terminator. `size` must be at least 1, since size - 1 would otherwise turn into a huge unsigned
// limit.
void copy_text(std::string_view text, LPSTR buffer, int size, int* copied)
{
    *copied = static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(size - 1)));
    if (*copied > 0)
        std::memcpy(buffer, text.data(), static_cast<size_t>(*copied));
    buffer[*copied] = '\0';
}

} // namespace

// Stores a cell's text or a header's title. It takes the library's own addresses, so exported
// functions translate theirs with address() first.
bool store_cell_text(GridState& s, int column, int row, std::string_view text)
{
    GridContent& g = s.content;
    if (column == HEADER && row == HEADER)
        return false;
    if (column == HEADER || row == HEADER) {
        Axis axis = column == HEADER ? Axis::Rows : Axis::Columns;
        int number = column == HEADER ? row : column;
        // Unlike sizes, titles are accepted only for lines within the present count.
        if (number < 1 || number > count_of(g, axis))
            return false;
        line_for_change(g, axis, number).title = text;
        repaint(s);
        return true;
    }
    if (column < 1 || row < 1 || column > g.column_count || row > g.row_count)
        return false;
    cell_for_change(g, column, row).text = text;
    // Storing empty text may leave a cell with nothing in it, and such a cell is not kept.
    drop_if_empty(g, column, row);
    repaint_cell(s, column, row);
    return true;
}

BOOL set_cell_font(HWND grid, int column, int row, HFONT font, int)
{
    GridState* s = find_grid(grid);
    CellRange range;
    // The order of the chain matters: the state is tested before it is dereferenced, and the range
    // is used only once it has been filled. The other setters follow the same pattern.
    return s && cell_range(*s, column, row, &range) && font_range(*s, range, font);
}

BOOL set_block_font(HWND grid, int column1, int row1, int column2, int row2, HFONT font, int)
{
    GridState* s = find_grid(grid);
    CellRange range;
    return s && block_of(*s, column1, row1, column2, row2, &range) && font_range(*s, range, font);
}

BOOL set_cell_colors(HWND grid, int column, int row, COLORREF background, COLORREF text)
{
    GridState* s = find_grid(grid);
    CellRange range;
    return s && cell_range(*s, column, row, &range) && color_range(*s, range, background, text);
}

BOOL set_block_colors(HWND grid, int column1, int row1, int column2, int row2, COLORREF background,
                      COLORREF text)
{
    GridState* s = find_grid(grid);
    CellRange range;
    return s && block_of(*s, column1, row1, column2, row2, &range) && color_range(*s, range, background, text);
}

// Both pointers are written before any check, so neither may be null. Only real cells have colours
// to report; headers and whole rows or columns fail.
BOOL get_cell_colors(HWND grid, int column, int row, COLORREF* background, COLORREF* text)
{
    *background = *text = GRID_DEFAULT_COLOR;
    GridState* s = find_grid(grid);
    column = address(column);
    row = address(row);
    if (!s || column < 1 || row < 1 || column > s->content.column_count || row > s->content.row_count)
        return FALSE;
    // Each colour falls back to the grid's on its own, and the result can still be
    // GRID_DEFAULT_COLOR when the grid has none set either.
    const GridCell* cell = find_cell(s->content, column, row);
    *background = cell && cell->background != GRID_DEFAULT_COLOR ? cell->background : s->content.background;
    *text = cell && cell->foreground != GRID_DEFAULT_COLOR ? cell->foreground : s->content.foreground;
    return TRUE;
}

BOOL set_grid_colors(HWND grid, COLORREF outside, COLORREF lines)
{
    GridState* s = find_grid(grid);
    if (!s)
        return FALSE;
    // These two belong to the grid's state and not to its content, so load_grid_data() and
    // clear_cells() leave them as they are.
    s->outside = outside;
    s->lines = lines;
    repaint(*s);
    return TRUE;
}

BOOL set_row_height(HWND grid, int row, double height)
{
    GridState* s = find_grid(grid);
    return s && set_line_size(*s, Axis::Rows, row, height);
}

BOOL set_column_width(HWND grid, int column, double width)
{
    GridState* s = find_grid(grid);
    return s && set_line_size(*s, Axis::Columns, column, width);
}

double get_row_height(HWND grid, int row)
{
    GridState* s = find_grid(grid);
    row = address(row);
    if (!s || row < HEADER || row > GRID_MAX_ROWS)
        return 0.0;
    const GridLine* line = find_line(s->content, Axis::Rows, row);
    // A height that was set is returned as stored, without rounding through pixels. Otherwise the
    // default is converted: 20 pixels at 96 dpi give 20 * 72 / 96 = 15.
    return line && line->size >= 0 ? line->size : pixels_to_row_units(row_pixels(*s, row));
}

double get_column_width(HWND grid, int column)
{
    GridState* s = find_grid(grid);
    column = address(column);
    if (!s || column < HEADER || column > GRID_MAX_COLUMNS)
        return 0.0;
    const GridLine* line = find_line(s->content, Axis::Columns, column);
    // Widths count digit widths. With a 7-pixel digit the default header column is 5 * 7 + 8 = 43
    // pixels, so about 6.14 is returned.
    return line && line->size >= 0 ? line->size : pixels_to_column_units(*s, column_pixels(*s, column));
}

BOOL insert_row(HWND grid, int row)
{
    GridState* s = find_grid(grid);
    return s && insert_or_remove(*s, Axis::Rows, row, true);
}

BOOL insert_column(HWND grid, int column)
{
    GridState* s = find_grid(grid);
    return s && insert_or_remove(*s, Axis::Columns, column, true);
}

BOOL delete_row(HWND grid, int row)
{
    GridState* s = find_grid(grid);
    return s && insert_or_remove(*s, Axis::Rows, row, false);
}

BOOL delete_column(HWND grid, int column)
{
    GridState* s = find_grid(grid);
    return s && insert_or_remove(*s, Axis::Columns, column, false);
}

BOOL set_column_count(HWND grid, int count)
{
    GridState* s = find_grid(grid);
    return s && set_count_of(*s, Axis::Columns, count);
}

BOOL set_row_count(HWND grid, int count)
{
    GridState* s = find_grid(grid);
    return s && set_count_of(*s, Axis::Rows, count);
}

int get_column_count(HWND grid)
{
    GridState* s = find_grid(grid);
    return s ? s->content.column_count : 0;
}

int get_row_count(HWND grid)
{
    GridState* s = find_grid(grid);
    return s ? s->content.row_count : 0;
}

BOOL set_cell_text(HWND grid, int column, int row, LPCSTR text)
{
    GridState* s = find_grid(grid);
    return s && store_cell_text(*s, address(column), address(row), text ? text : "");
}

BOOL set_block_text(HWND grid, int column1, int row1, int column2, int row2, LPCSTR text)
{
    GridState* s = find_grid(grid);
    CellRange range;
    if (!s || !block_of(*s, column1, row1, column2, row2, &range))
        return FALSE;
    std::string_view new_text = text ? text : "";
    // Empty text cannot turn an empty cell into a kept one, so only existing cells are visited
    // then. Any other text creates a cell at every position of the block.
    change_cells(s->content, range, new_text.empty(), [&](GridCell& cell) { cell.text = new_text; });
    repaint_range(*s, range);
    return TRUE;
}

int get_cell_text(HWND grid, int column, int row, LPSTR buffer, int size)
{
    // Also upholds what copy_text() requires of `size`.
    if (!buffer || size <= 0)
        return 0;
    // Set before the grid is looked up, so a usable buffer holds a valid string even when the call
    // fails.
    buffer[0] = '\0';
    GridState* s = find_grid(grid);
    if (!s)
        return 0;
    int copied = 0;
    copy_text(text_at(*s, address(column), address(row)), buffer, size, &copied);
    return copied;
}

// The length leaves out the terminator, so get_cell_text() needs a buffer one larger to return the
// whole text.
LONG get_cell_text_length(HWND grid, int column, int row)
{
    GridState* s = find_grid(grid);
    return s ? static_cast<LONG>(text_at(*s, address(column), address(row)).size()) : 0;
}

BOOL get_cell_number(HWND grid, int column, int row, double* value)
{
    *value = 0.0;
    GridState* s = find_grid(grid);
    if (!s)
        return FALSE;
    // Copied because a string_view does not promise a terminator, which the conversion from
    // c_str() relies on.
    std::string text(text_at(*s, address(column), address(row)));
    return text_to_real(text.c_str(), value);
}

BOOL clear_cells(HWND grid, int column, int row)
{
    GridState* s = find_grid(grid);
    CellRange range;
    if (!s || !cell_range(*s, column, row, &range))
        return FALSE;
    GridContent& g = s->content;
    if (is_whole_grid(g, range)) {
        g.rows.clear();
        // Clearing the whole grid also resets its default colours and font, whereas clearing a
        // smaller range touches only the cells in it.
        g.background = g.foreground = GRID_DEFAULT_COLOR;
        g.font = 0;
        forget_measures(*s);
    } else {
        change_cells(g, range, true, [](GridCell& cell) {
            // The column number says where the cell stands in its row and is not part of what is
            // cleared, so it has to survive the reset.
            uint16_t column = cell.column;
            cell = GridCell{};
            cell.column = column;
        });
    }
    repaint(*s);
    return TRUE;
}

BOOL get_current_cell(HWND grid, int* column, int* row)
{
    *column = *row = 0;
    GridState* s = find_grid(grid);
    // A current column below 1 means that there is no current cell; set_current_cell() brings this
    // about with 0, 0.
    if (!s || s->current_column < 1)
        return FALSE;
    *column = s->current_column;
    *row = s->current_row;
    return TRUE;
}

BOOL set_current_cell(HWND grid, int column, int row)
{
    GridState* s = find_grid(grid);
    if (!s)
        return FALSE;
    column = address(column);
    row = address(row);
    // GRID_WHOLE for both removes the current cell. For only one of them it fails the range test
    // below, as the header does.
    if (column == GRID_WHOLE && row == GRID_WHOLE) {
        make_current(*s, 0, 0);
        return TRUE;
    }
    if (column < 1 || row < 1 || column > s->content.column_count || row > s->content.row_count)
        return FALSE;
    make_current(*s, column, row);
    return TRUE;
}

// Without a block both points hold GRID_WHOLE, and passing them back to select_block() clears the
// selection again. For whole rows or columns the second point holds GRID_WHOLE in that direction.
BOOL get_selected_block(HWND grid, POINT* top_left, POINT* bottom_right)
{
    *top_left = *bottom_right = POINT{GRID_WHOLE, GRID_WHOLE};
    GridState* s = find_grid(grid);
    if (!s || !s->has_block)
        return FALSE;
    *top_left = POINT{static_cast<int16_t>(s->block_column1), static_cast<int16_t>(s->block_row1)};
    *bottom_right = POINT{static_cast<int16_t>(s->block_column2), static_cast<int16_t>(s->block_row2)};
    return TRUE;
}

BOOL select_block(HWND grid, const POINT* top_left, const POINT* bottom_right)
{
    GridState* s = find_grid(grid);
    if (!s || !top_left || !bottom_right)
        return FALSE;
    // Because this pair means "no selection", a block covering the entire grid has to be given by
    // its actual last column and row.
    if (bottom_right->x == GRID_WHOLE && bottom_right->y == GRID_WHOLE) {
        s->has_block = false;
        repaint(*s);
        return TRUE;
    }
    CellRange range;
    // A GRID_WHOLE in x selects whole rows, and the x of the first point is then ignored: (7, 3)
    // to (GRID_WHOLE, 5) selects rows 3 to 5 from column 1.
    bool is_whole_rows = bottom_right->x == GRID_WHOLE;
    bool is_whole_columns = bottom_right->y == GRID_WHOLE;
    int column1 = is_whole_rows ? 1 : top_left->x;
    int row1 = is_whole_columns ? 1 : top_left->y;
    if (!block_of(*s, column1, row1, bottom_right->x, bottom_right->y, &range))
        return FALSE;
    s->has_block = true;
    s->block_column1 = range.column1;
    s->block_row1 = range.row1;
    // GRID_WHOLE is kept instead of the last number, so the block still spans the full width or
    // height after the counts change; keep_within_counts() preserves it too.
    s->block_column2 = is_whole_rows ? GRID_WHOLE : range.column2;
    s->block_row2 = is_whole_columns ? GRID_WHOLE : range.row2;
    repaint(*s);
    return TRUE;
}

// `size` may be null and is 0 when there is no grid. The block is handed over to the caller; no
// reference to it is kept here.
HGLOBAL save_grid_data(HWND grid, DWORD* size, int)
{
    if (size)
        *size = 0;
    GridState* s = find_grid(grid);
    if (!s)
        return 0;
    DWORD written = 0;
    HGLOBAL block = write_grid_data(s->content, &written);
    if (size)
        *size = written;
    return block;
}

// Replaces the whole content. Data that is null or cannot be read still empties the grid, keeping
// its counts, and the call returns FALSE.
BOOL load_grid_data(HWND grid, const void* data, DWORD size)
{
    GridState* s = find_grid(grid);
    if (!s)
        return FALSE;
    // The editor belongs to a cell of the old content, so it has to end before that content goes.
    if (s->editor)
        end_edit(*s, false);
    // Read into a separate object so that a failed read cannot leave the grid half filled;
    // whatever it did fill in is discarded below.
    GridContent loaded;
    bool is_read = data && read_grid_data(data, size, &loaded);
    if (!is_read) {
        loaded = GridContent{};
        loaded.column_count = s->content.column_count;
        loaded.row_count = s->content.row_count;
    }
    // Font numbers refer to the content they came with, so anything kept for the old numbers must
    // go before the new content is used.
    forget_fonts(*s);
    s->content = std::move(loaded);
    // The loaded counts may be smaller than the old ones, which would leave the current cell, the
    // block or the scroll position outside the grid.
    keep_within_counts(*s);
    repaint(*s);
    return is_read;
}

// Returns the option's previous value as 0 or 1, which a caller can pass back later to restore it.
// -1 means no grid or an unknown option.
int set_grid_option(HWND grid, int option, int value)
{
    GridState* s = find_grid(grid);
    if (!s)
        return -1;
    bool is_on = value != 0;
    switch (option) {
    case GRID_OPTION_REDRAW: {
        bool was_on = std::exchange(s->is_redrawing, is_on);
        // Only the step from off to on refreshes the window, and the flag is already on by then.
        // Turning it on twice does nothing more.
        if (is_on && !was_on) {
            update_scroll_bars(*s);
            repaint(*s);
        }
        return was_on;
    }
    case GRID_OPTION_EDITING: {
        bool was_on = std::exchange(s->is_editing_allowed, is_on);
        // An editor already open would otherwise outlast the permission to edit.
        if (!is_on && s->editor)
            end_edit(*s, true);
        return was_on;
    }
    }
    return -1;
}

int get_grid_option(HWND grid, int option)
{
    GridState* s = find_grid(grid);
    if (!s)
        return -1;
    switch (option) {
    case GRID_OPTION_REDRAW: return s->is_redrawing;
    case GRID_OPTION_EDITING: return s->is_editing_allowed;
    }
    return -1;
}

double pixels_to_width(HWND grid, int pixels)
{
    GridState* s = find_grid(grid);
    return s ? pixels_to_column_units(*s, pixels) : 0.0;
}

// Rounds to the nearest pixel: 8.43 with a 7-pixel digit is 59.01, so 59. Negative widths and NaN
// give 0, and large ones stop at MAX_PIXELS.
int width_to_pixels(HWND grid, double width)
{
    GridState* s = find_grid(grid);
    return s ? column_units_to_pixels(*s, width) : 0;
}

// Heights depend only on the screen's dpi, unlike widths, which need the grid's font. The grid is
// looked up only so that a bad handle gives 0.
double pixels_to_height(HWND grid, int, int pixels) { return find_grid(grid) ? pixels_to_row_units(pixels) : 0.0; }

// At 96 dpi a height of 12.75 gives 12.75 * 96 / 72 = 17 pixels.
int height_to_pixels(HWND grid, int, double height) { return find_grid(grid) ? row_units_to_pixels(height) : 0; }

// A hit on a header comes back as GRID_HEADER, which keeps it apart from the 0, 0 left by a miss.
BOOL cell_at_point(HWND grid, int* column, int* row, int x, int y)
{
    *column = *row = 0;
    GridState* s = find_grid(grid);
    int found_column = 0, found_row = 0;
    if (!s || !cell_at(*s, x, y, &found_column, &found_row))
        return FALSE;
    *column = caller_address(found_column);
    *row = caller_address(found_row);
    return TRUE;
}

BOOL redraw_block(HWND grid, int column1, int row1, int column2, int row2)
{
    GridState* s = find_grid(grid);
    CellRange range;
    if (!s || !block_of(*s, column1, row1, column2, row2, &range))
        return FALSE;
    repaint_range(*s, range);
    return TRUE;
}

} // namespace znldll

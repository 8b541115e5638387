// The grid's mouse and keys: making a cell current, selecting blocks, whole
// rows and whole columns, sizing columns and rows on the header borders,
// and moving the current cell by keys.
#include "grid_state.h"

#include "win/user.h"

#include <algorithm>

namespace znldll {

namespace {

// Puts the corners in order, so a drag from column 5 back to 2 gives 2 to 5. GRID_WHOLE is -1 and
// would sort below any column or row, so it stays second.
void set_block(GridState& s, int column1, int row1, int column2, int row2)
{
    if (column2 != GRID_WHOLE && column1 > column2)
        std::swap(column1, column2);
    if (row2 != GRID_WHOLE && row1 > row2)
        std::swap(row1, row2);
    // Compared after ordering, so mouse moves that stay within one cell cause no repaint.
    bool is_same = s.has_block && s.block_column1 == column1 && s.block_row1 == row1 &&
                   s.block_column2 == column2 && s.block_row2 == row2;
    if (is_same)
        return;
    s.has_block = true;
    s.block_column1 = column1;
    s.block_row1 = row1;
    s.block_column2 = column2;
    s.block_row2 = row2;
    repaint(s);
}

void end_block(GridState& s)
{
    if (!s.has_block)
        return;
    s.has_block = false;
    repaint(s);
}

// The cell a drag reaches: held within the cells shown.
void cell_near(GridState& s, int x, int y, int* column, int* row)
{
    *column = line_near(s, Axis::Columns, x);
    *row = line_near(s, Axis::Rows, y);
}

// The capture keeps moves and the button's release coming to the grid when the mouse leaves its
// window; `mouse_up` gives it back.
void start_tracking(GridState& s, Tracking tracking)
{
    s.tracking = tracking;
    SetCapture(s.hwnd);
}

// The size is the distance from `sizing_start`. A column 80 pixels wide grabbed at x 205 starts at
// 125, so dragging to 225 makes it 100. Left of the start it is held at 0, since a negative size
// would stand for the default.
void size_line(GridState& s, int edge)
{
    int pixels = std::max(0, edge - s.sizing_start);
    if (s.tracking == Tracking::ColumnBorder)
        line_for_change(s.content, Axis::Columns, s.sizing_number).size = pixels_to_column_units(s, pixels);
    else
        line_for_change(s.content, Axis::Rows, s.sizing_number).size = pixels_to_row_units(pixels);
    repaint(s);
}

} // namespace

// A column of 0 or less leaves the grid without a current cell, and nothing is scrolled to. The
// old cell is repainted before its numbers are overwritten.
void make_current(GridState& s, int column, int row)
{
    repaint_cell(s, s.current_column, s.current_row);
    s.current_column = column;
    s.current_row = row;
    if (column > 0) {
        scroll_to(s, column, row);
        repaint_cell(s, column, row);
    }
}

// Callers may pass a cell beyond the edges, as it is clamped here: row 0 becomes 1. Both counts
// must be at least 1 for the clamp to be valid.
void move_to_cell(GridState& s, int column, int row)
{
    end_block(s);
    make_current(s, std::clamp(column, 1, s.content.column_count), std::clamp(row, 1, s.content.row_count));
}

// Wraps between rows: with 5 columns, forward from column 5 of row 2 goes to column 1 of row 3,
// and backward from there returns. At the very first or last cell there is no row to wrap to, and
// the clamp in `move_to_cell` keeps the cell where it is.
void step_sideways(GridState& s, bool is_backward)
{
    int column = s.current_column + (is_backward ? -1 : 1);
    int row = s.current_row;
    if (column > s.content.column_count && row < s.content.row_count) {
        column = 1;
        ++row;
    } else if (column < 1 && row > 1) {
        column = s.content.column_count;
        --row;
    }
    move_to_cell(s, column, row);
}

void mouse_down(GridState& s, int x, int y, bool is_double)
{
    // The open edit is stored before the press can move the current cell or start sizing a line.
    if (s.editor)
        end_edit(s, true);
    if (GetFocus() != s.hwnd)
        SetFocus(s.hwnd);
    // The border follows the mouse from where it grabbed it.
    if (int column = column_border_at(s, x, y)) {
        s.sizing_number = column;
        s.sizing_start = x - column_pixels(s, column);
        start_tracking(s, Tracking::ColumnBorder);
        return;
    }
    if (int row = row_border_at(s, x, y)) {
        s.sizing_number = row;
        s.sizing_start = y - row_pixels(s, row);
        start_tracking(s, Tracking::RowBorder);
        return;
    }
    int column = 0, row = 0;
    if (!cell_at(s, x, y, &column, &row) || (column == HEADER && row == HEADER))
        return;
    if (row == HEADER) {
        // The move comes before `set_block` because it ends any block, including one just set.
        move_to_cell(s, column, s.first_row);
        set_block(s, column, 1, column, GRID_WHOLE);
        s.anchor_column = column;
        start_tracking(s, Tracking::Columns);
    } else if (column == HEADER) {
        move_to_cell(s, s.first_column, row);
        set_block(s, 1, row, GRID_WHOLE, row);
        s.anchor_row = row;
        start_tracking(s, Tracking::Rows);
    } else if (is_double) {
        move_to_cell(s, column, row);
        if (s.is_editing_allowed)
            begin_edit(s, 0);
    } else {
        move_to_cell(s, column, row);
        // No block is set yet: the anchor is only a corner, and `mouse_move` makes the block once
        // the drag reaches another cell.
        s.anchor_column = column;
        s.anchor_row = row;
        start_tracking(s, Tracking::Cells);
    }
}

// Each move builds the block anew from the anchor, so a drag may cross over it: from column 3,
// reaching 1 gives 1 to 3, and then reaching 5 gives 3 to 5.
void mouse_move(GridState& s, int x, int y)
{
    int column = 0, row = 0;
    switch (s.tracking) {
    case Tracking::None: return;
    case Tracking::ColumnBorder: size_line(s, x); return;
    case Tracking::RowBorder: size_line(s, y); return;
    case Tracking::Cells:
        cell_near(s, x, y, &column, &row);
        if (column == s.anchor_column && row == s.anchor_row)
            end_block(s);
        else
            set_block(s, s.anchor_column, s.anchor_row, column, row);
        return;
    case Tracking::Columns:
        cell_near(s, x, y, &column, &row);
        set_block(s, s.anchor_column, 1, column, GRID_WHOLE);
        return;
    case Tracking::Rows:
        cell_near(s, x, y, &column, &row);
        set_block(s, 1, s.anchor_row, GRID_WHOLE, row);
        return;
    }
}

void mouse_up(GridState& s)
{
    if (s.tracking == Tracking::None)
        return;
    // Reset first, so that a message caused by releasing the capture finds no drag under way.
    s.tracking = Tracking::None;
    if (GetCapture() == s.hwnd)
        ReleaseCapture();
}

bool key_down(GridState& s, WPARAM key)
{
    // Without a current cell the keys count from the first column and row of the view.
    int column = s.current_column > 0 ? s.current_column : s.first_column;
    int row = s.current_row > 0 ? s.current_row : s.first_row;
    switch (key) {
    case VK_LEFT: move_to_cell(s, column - 1, row); return true;
    case VK_RIGHT: move_to_cell(s, column + 1, row); return true;
    case VK_UP: move_to_cell(s, column, row - 1); return true;
    case VK_DOWN:
    case VK_RETURN: move_to_cell(s, column, row + 1); return true;
    case VK_HOME: move_to_cell(s, 1, row); return true;
    case VK_END: move_to_cell(s, s.content.column_count, row); return true;
    // May go far below 1, as from row 5 with 20 rows in view to -15, which the clamp turns into
    // row 1.
    case VK_PRIOR: move_to_cell(s, column, row - rows_in_view(s)); return true;
    case VK_NEXT: move_to_cell(s, column, row + rows_in_view(s)); return true;
    case VK_TAB:
        // `step_sideways` reads the current cell from the state, so the fallback must be stored
        // there first. With no current cell and `first_column` 4, Tab then reaches column 5 and
        // not 1.
        s.current_column = column;
        s.current_row = row;
        step_sideways(s, GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    return false;
}

} // namespace znldll

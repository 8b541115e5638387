// The state of a "TBSpreadSheet" window and the pieces its files share:
// grid_window.cpp (class, window procedure, focus), grid_layout.cpp
// (pixels, hit tests, scrolling), grid_paint.cpp, grid_input.cpp (mouse and
// keys), grid_editor.cpp (editing in place), grid_ordinals.cpp (the
// exported functions) and grid_data_block.cpp.
//
// Invariants:
//  1. The current cell is (0, 0) for none, else within the counts; a block
//     (`has_block`) lies within the counts, -1 in its second point meaning
//     whole rows or columns as in znldll_grid.h.
//  2. 1 <= first_column <= column_count and 1 <= first_row <= row_count.
//  3. `font_handles[i]` is 0 or the font made from `content.fonts[i]`; the
//     window owns it.
#pragma once

#include "grid_content.h"

#include <windows.h>

#include <string_view>
#include <vector>

namespace znldll {

// A size or position shown in pixels never exceeds a 16-bit coordinate.
inline constexpr int MAX_PIXELS = 0x7FFF;

enum class Tracking { None, Cells, Columns, Rows, ColumnBorder, RowBorder };

struct GridState {
    HWND hwnd = 0;
    GridContent content;
    std::vector<HFONT> font_handles;
    HFONT window_font = 0; // WM_SETFONT's; the caller's
    COLORREF outside = GRID_DEFAULT_COLOR;
    COLORREF lines = GRID_DEFAULT_COLOR;
    bool is_redrawing = true;
    bool is_editing_allowed = false;
    int current_column = 1;
    int current_row = 1;
    bool has_block = false;
    int block_column1 = 0, block_row1 = 0, block_column2 = 0, block_row2 = 0;
    int first_column = 1;
    int first_row = 1;
    // Measures of the standard font, 0 until measured.
    int digit_width = 0;
    int text_height = 0;
    // The mouse.
    Tracking tracking = Tracking::None;
    int anchor_column = 0, anchor_row = 0;
    int sizing_number = 0; // the column or row being sized
    int sizing_start = 0;  // where its left or top edge would be for the mouse, in client pixels
    // The editor (grid_editor.cpp): an EDIT child over the cell.
    HWND editor = 0;
    int edit_column = 0, edit_row = 0;
};

// The state of the window, null for a window that is no grid.
GridState* find_grid(HWND hwnd);

// ---- grid_ordinals.cpp
// Sets a cell's text or a title (HEADER as the row or column) and repaints
// it; false for a cell outside the counts or the corner.
bool store_cell_text(GridState& s, int column, int row, std::string_view text);

// ---- grid_window.cpp
void repaint(GridState& s);            // the whole client area (when redrawing)
void repaint_cell(GridState& s, int column, int row);
void repaint_range(GridState& s, const CellRange& range);
void notify_parent(GridState& s, int code);
// The standard font (znldll_grid.h, Fonts), and the font a cell draws with.
HFONT standard_font(GridState& s);
HFONT cell_font(GridState& s, const GridCell* cell);
// Forgets the measures and fonts made from the content (after it changed).
void forget_fonts(GridState& s);
void forget_measures(GridState& s);

// ---- grid_data_block.cpp
// A new movable block with the content, its size in *size; 0 when memory
// is short.
HGLOBAL write_grid_data(const GridContent& g, DWORD* size);
// The content that the bytes hold; false, *g untouched, for a damaged block.
bool read_grid_data(const void* data, size_t size, GridContent* g);

// ---- grid_layout.cpp
int dpi_y();
int digit_width(GridState& s);
int column_pixels(GridState& s, int column); // HEADER: the header column
int row_pixels(GridState& s, int row);       // HEADER: the header row
double pixels_to_column_units(GridState& s, int pixels);
int column_units_to_pixels(GridState& s, double units);
double pixels_to_row_units(int pixels);
int row_units_to_pixels(double units);
// The cell's rectangle in client pixels; false when it is not in view.
bool cell_rect(GridState& s, int column, int row, RECT* rect);
// The cell under a client point, HEADER for the headers; false outside.
bool cell_at(GridState& s, int x, int y, int* column, int* row);
// The border that a header cell under the point ends at (within 2 pixels):
// the column or row before it, 0 for none.
int column_border_at(GridState& s, int x, int y);
int row_border_at(GridState& s, int x, int y);
// The row or column shown nearest to a client position along the axis: the
// first one shown over the header and before it, the last one shown past
// the end; what a drag reaches.
int line_near(GridState& s, Axis axis, int at);
// Whole rows or columns that fit below or beside the headers (at least 1).
int rows_in_view(GridState& s);
int columns_in_view(GridState& s);
// Scrolls so the cell is in view.
void scroll_to(GridState& s, int column, int row);
void scroll_by(GridState& s, bool is_vertical, int code, int position);
void update_scroll_bars(GridState& s);
// Brings the current cell, the block and the scroll position within the counts.
void keep_within_counts(GridState& s);

// ---- grid_paint.cpp
void paint_grid(GridState& s, HDC dc, const RECT& update);
COLORREF shown_color(COLORREF color, int system_color);

// ---- grid_input.cpp
void mouse_down(GridState& s, int x, int y, bool is_double);
void mouse_move(GridState& s, int x, int y);
void mouse_up(GridState& s);
bool key_down(GridState& s, WPARAM key);
// Makes the cell current ((0, 0): none) and shows it; the block stays.
void make_current(GridState& s, int column, int row);
// Moves the current cell (ending any block) and shows it.
void move_to_cell(GridState& s, int column, int row);
// The cell after or before the current one along the row (Tab, Shift+Tab),
// going on to the next or previous row.
void step_sideways(GridState& s, bool is_backward);

// ---- grid_editor.cpp
// Opens the editor on the current cell with its text, or with the typed
// character in place of it (ch 0: keep the text).
void begin_edit(GridState& s, char ch);
// Stores the editor's text into its cell (when `keeps`) and closes it.
void end_edit(GridState& s, bool keeps);
BOOL register_grid_editor(HINSTANCE instance);

} // namespace znldll

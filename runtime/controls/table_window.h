// The table window of Table objects ("ZnlTable", TABLEWNDPROC): what its
// pieces share. The window keeps no state of its own: first visible row and
// column, selection, counts and widths live in the object's TableStyle, and
// the window finds its object by its window id, which is the object's id.
//
// Layout of the client area: the title row (when shown) is the top row, one
// row high; the row-number column (when shown) is at the left, as wide as
// column entry 0. Data cells start below and right of them at the first
// visible row and column; each column has its own width, every row the
// same height.
#pragma once

#include "controls/controls.h"
#include "controls/table_store_text.h"

#include "form_record.h"
#include "object_styles.h"

#include "win/user.h"

// The Table object behind a table window: its form window, the record, the
// object's index and a copy of its entry.
struct TableWindow {
    HWND window;
    HWND form_window;
    HGLOBAL record;
    int index;
    FormObject object;
};
// False when the parent shows no record or no Table there has the window's
// id.
bool find_table_window(HWND window, TableWindow* table);

// The locked TableStyle of a table window's object (lock_table_properties);
// false when the object has no style record or the record is shorter than
// its column count says. Unlocked at the end of its scope
// (unlock_table_properties).
class TableProperties {
public:
    explicit TableProperties(const TableWindow& table);
    explicit operator bool() const { return m_fits; }
    TableStyle* operator->() const { return m_style.get(); }
    TableStyle& operator*() const { return *m_style.get(); }
    // Entry 0 is the row-number column.
    TableColumn* columns() const { return table_store::style_columns(m_style.get()); }

private:
    LockedBlock<TableStyle> m_style;
    bool m_fits;
};

// The geometry of the client area, worked out anew from the style whenever
// it is needed.
struct TableLayout {
    RECT client;
    int row_height;   // pixels
    int title_height; // 0 when the title row is hidden
    int number_width; // 0 when the row-number column is hidden
};
TableLayout table_layout(HWND window, const TableStyle& style);

// The rectangle of a cell in the client area: row 0 is the title cell,
// column 0 the row-number cell. False when the cell lies before the first
// visible row or column, beyond the counts or past the client area.
bool table_cell_rect(const TableStyle& style, const TableColumn* columns, const TableLayout& layout, int row,
                     int column, RECT* rect);

// Whether the selected cell's and column's marks show: while the table has
// the focus, and always when it cannot take the focus.
bool table_marks_shown(const TableWindow& table);
// Inverts one mark: the rectangle less its rightmost pixel column.
void invert_table_mark(HDC dc, RECT r);
// Inverts the marks of the style's selection on the window: the selected
// row's number cell when `number_mark`, the selected cell or column title
// when `cell_mark`; each rectangle less its rightmost pixel column. Marks
// are removed by inverting them again.
void invert_table_marks(HWND window, const TableStyle& style, const TableColumn* columns, bool number_mark,
                        bool cell_mark);
// Removes the old marks, selects (row, column) (0, 0 for none; row 0 a
// whole column) and shows the new ones.
void select_table_cell(const TableWindow& table, int row, int column);

// The object events a table raises.
inline constexpr WORD TABLE_EVENT_CLICK = 1;
inline constexpr WORD TABLE_EVENT_DOUBLE_CLICK = 2;
inline constexpr WORD TABLE_EVENT_CELL_CHANGED = 16;
inline constexpr WORD TABLE_EVENT_BEFORE_EDIT = 17;
inline constexpr WORD TABLE_EVENT_DROP = 32;

// Runs the object's action for the event with the selected cell's text
// (a picture cell's without its braces); 1 when it ran. Event 17 runs only
// when the mask has bit value 16.
int run_table_cell_action(HWND window, WORD event);

// Sets both scroll bars from the counts and first visible row and column;
// a direction that is off, or has no rows or columns, hides its bar.
void update_table_scrollbars(HWND window, BOOL redraw);
// WM_VSCROLL (bar SB_VERT) and WM_HSCROLL (SB_HORZ): moves the first
// visible row or column by the scroll code.
void scroll_table(const TableWindow& table, int bar, WORD code, int thumb);

// WM_PAINT.
void paint_table(const TableWindow& table);

// The mouse messages from WM_MOUSEMOVE to WM_MBUTTONDBLCLK: selection,
// column resizing, clicks, double clicks and drags; the rest is posted to
// the form window.
LRESULT table_mouse(const TableWindow& table, UINT message, WPARAM wparam, LPARAM lparam);

// WM_KEYDOWN, WM_KEYUP and WM_CHAR: keys move the selected cell, Insert,
// Delete, Backspace and printable characters open the cell editor, Space
// clicks, Ctrl+letter clicks the form's accelerator object. 0 when the table
// had nothing to work on or the focus left it, else 1.
LRESULT table_keyboard(const TableWindow& table, UINT message, WPARAM key);

// The cell editor over the selected cell of an editable table, after event
// 17 (which may make the table not editable): with a printable first
// character holding just it, with Backspace empty, with
// OPEN_WITH_CELL_TEXT the cell's text; a cell of more than 255 characters
// beeps and gets no editor that would cut it. Another table's open editor
// is closed first. Nothing when the editor cannot be made.
inline constexpr WORD OPEN_WITH_CELL_TEXT = 0;
void create_cell_editor(HWND table, WORD first_character);
// Closes the open editor of the table: with store its text goes into the
// selected cell; the cell is repainted; unless leave_focus the focus returns
// to the table; with store event 16 runs. Returns the action's result when
// storing, else 0.
int close_cell_editor(HWND table, BOOL store, BOOL leave_focus);
// The open editor, 0 when none is.
HWND cell_editor_window();
// A table window going away takes its open editor along, storing its text
// (no action runs while the form goes).
void table_window_destroyed(HWND table);

// The creator of kind 56: the window over the object, with a caption when
// the frame options ask for one, indexed (TABLE_REINDEX) and, when `show`,
// shown at the top of its siblings. 0 when it cannot be made.
HWND create_table_window(LPCSTR text, int x, int y, int width, int height, HWND form_window, BOOL show, WORD id,
                         const FormObject& object);

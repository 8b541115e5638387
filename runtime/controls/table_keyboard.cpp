// The keyboard of a table window: keys move the selected cell by the
// table's scroll mode (one table of keys against the modes), the cell is
// scrolled into view and selected again; Insert, Delete, Backspace and
// printable characters open the cell editor; Space clicks; Ctrl+letter
// clicks the form's accelerator object.
//
// The scroll mode: horizontal scrolling is on when the head's horizontal
// word or the word forcing both directions is set, vertical likewise. The
// last column a key reaches (maxC) is the column count with horizontal
// scrolling on, else the last column painted; the last row (maxR) alike.
#include "controls/table_window.h"

#include "controls/control_input.h"
#include "controls/table_store.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int PAGE = 8;
constexpr WORD BACKSPACE = 0x08;
constexpr WORD TAB_CHARACTER = 0x09;
constexpr WORD SPACE = 0x20;

enum class Mode { HV, H, V, N };

// What a key does to the current cell (r, c).
enum class Move {
    None,
    Right,          // dc = +1
    Left,           // dc = -1
    NextColumn,     // c + 1, else column 1 of the next row, else nothing
    PreviousColumn, // c - 1, else column maxC of the previous row, else nothing
    FocusNext,      // the focus leaves for the next focusable object
    FocusPrevious,
    EnterAtEnd,     // the last cell: a new row when editable; else dc = +1
    EnterDown,      // dc = +1 before maxC, else column 1 of the next row
    Down,           // dr = +1
    DownInside,     // dr = +1 while r < maxR
    UpInside,       // dr = -1 while r > 1
    PageUp,         // one page up, scrolling
    PageDown,
    PageUpInside,   // dr = -8, or back to row 1
    PageDownInside, // dr = +8, or to maxR
    Home,           // to column 1 (and with Ctrl row 1), scrolling
    End,            // to maxC (and with Ctrl maxR), scrolling
};

enum class Held { No, Yes, Either };

struct KeyRule {
    WORD key;
    Held control;
    Held shift;
    Move in_hv;
    Move in_h_and_n;
    Move in_v;
};

// The first rule that matches the key and the held keys applies.
constexpr KeyRule key_rules[] = {
    {VK_TAB, Held::Yes, Held::No, Move::FocusNext, Move::FocusNext, Move::FocusNext},
    {VK_TAB, Held::Yes, Held::Yes, Move::FocusPrevious, Move::FocusPrevious, Move::FocusPrevious},
    {VK_TAB, Held::No, Held::Yes, Move::Left, Move::PreviousColumn, Move::PreviousColumn},
    {VK_TAB, Held::No, Held::No, Move::Right, Move::NextColumn, Move::NextColumn},
    {VK_RETURN, Held::Yes, Held::Either, Move::Down, Move::DownInside, Move::Down},
    {VK_RETURN, Held::No, Held::Either, Move::EnterAtEnd, Move::NextColumn, Move::EnterDown},
    {VK_PRIOR, Held::Either, Held::Either, Move::PageUp, Move::PageUpInside, Move::PageUp},
    {VK_NEXT, Held::Either, Held::Either, Move::PageDown, Move::PageDownInside, Move::PageDown},
    {VK_HOME, Held::Either, Held::Either, Move::Home, Move::Home, Move::Home},
    {VK_END, Held::Either, Held::Either, Move::End, Move::End, Move::End},
    {VK_LEFT, Held::Either, Held::Either, Move::Left, Move::PreviousColumn, Move::PreviousColumn},
    {VK_RIGHT, Held::Either, Held::Either, Move::Right, Move::NextColumn, Move::NextColumn},
    {VK_UP, Held::Either, Held::Either, Move::UpInside, Move::UpInside, Move::UpInside},
    {VK_DOWN, Held::Either, Held::Either, Move::DownInside, Move::DownInside, Move::DownInside},
};

bool matches(Held wanted, bool is_held) { return wanted == Held::Either || (wanted == Held::Yes) == is_held; }

bool is_held(int virtual_key) { return GetKeyState(virtual_key) < 0; }

Move move_of(WORD key, Mode mode)
{
    bool control = is_held(VK_CONTROL);
    bool shift = is_held(VK_SHIFT);
    for (const KeyRule& rule : key_rules) {
        if (rule.key != key || !matches(rule.control, control) || !matches(rule.shift, shift))
            continue;
        switch (mode) {
        case Mode::HV: return rule.in_hv;
        case Mode::H:
        case Mode::N: return rule.in_h_and_n;
        case Mode::V: return rule.in_v;
        }
    }
    return Move::None;
}

// The keyboard's view of the table: the current cell, the range and the
// scroll mode.
struct Cursor {
    int r;
    int c;
    int max_r;
    int max_c;
    bool horizontal;
    bool vertical;
    bool is_editable;
    bool moved_to_previous_row = false;
    bool wants_new_row = false;

    Mode mode() const
    {
        if (horizontal)
            return vertical ? Mode::HV : Mode::H;
        return vertical ? Mode::V : Mode::N;
    }
};

void next_column(Cursor& k)
{
    if (k.c < k.max_c) {
        ++k.c;
    } else if (k.r < k.max_r) {
        k.c = 1;
        ++k.r;
    }
}

void previous_column(Cursor& k)
{
    if (k.c > 1) {
        --k.c;
    } else if (k.r > 1) {
        k.c = k.max_c;
        --k.r;
        k.moved_to_previous_row = true;
    }
}

void scroll(const TableWindow& table, int bar, WORD code) { scroll_table(table, bar, code, 0); }

// Applies the key's move to the cursor; false when the focus left the
// table.
bool apply(const TableWindow& table, Move move, Cursor& k)
{
    bool control = is_held(VK_CONTROL);
    switch (move) {
    case Move::None: break;
    case Move::Right: ++k.c; break;
    case Move::Left: --k.c; break;
    case Move::NextColumn: next_column(k); break;
    case Move::PreviousColumn: previous_column(k); break;
    case Move::FocusNext:
    case Move::FocusPrevious: {
        int next = find_tab_object(table.form_window, table.index, move == Move::FocusNext);
        if (next >= 0)
            set_focus_to_object(table.form_window, NameOrId::object_id(static_cast<WORD>(next)));
        return false;
    }
    case Move::EnterAtEnd:
        if (k.r == k.max_r && k.c == k.max_c) {
            if (k.is_editable) {
                ++k.r;
                k.c = 1;
                k.wants_new_row = true;
                scroll(table, SB_HORZ, SB_TOP);
            }
        } else {
            ++k.c;
        }
        break;
    case Move::EnterDown:
        if (k.c < k.max_c) {
            ++k.c;
        } else if (k.r < k.max_r || k.is_editable) {
            k.c = 1;
            ++k.r;
            k.wants_new_row = k.r > k.max_r;
        }
        break;
    case Move::Down:
        ++k.r;
        k.wants_new_row = k.r > k.max_r;
        break;
    case Move::DownInside:
        if (k.r < k.max_r)
            ++k.r;
        break;
    case Move::UpInside:
        if (k.r > 1)
            --k.r;
        break;
    case Move::PageUp:
        scroll(table, SB_VERT, SB_PAGEUP);
        k.r -= PAGE;
        break;
    case Move::PageDown:
        scroll(table, SB_VERT, SB_PAGEDOWN);
        k.r += PAGE;
        break;
    case Move::PageUpInside: k.r = k.r <= PAGE ? 1 : k.r - PAGE; break;
    case Move::PageDownInside: k.r = k.r + PAGE > k.max_r ? k.max_r : k.r + PAGE; break;
    case Move::Home:
        scroll(table, SB_HORZ, SB_TOP);
        k.c = 1;
        if (control) {
            scroll(table, SB_VERT, SB_TOP);
            k.r = 1;
        }
        break;
    case Move::End:
        if (k.horizontal)
            scroll(table, SB_HORZ, SB_BOTTOM);
        k.c = k.max_c;
        if (control) {
            k.r = k.max_r;
            if (k.vertical)
                scroll(table, SB_VERT, SB_BOTTOM);
        }
        break;
    }
    return true;
}

// An editable table grows by an empty row where Enter went below maxR;
// the new row is repainted and maxR follows the row count.
void append_row(const TableWindow& table, Cursor& k)
{
    if (!k.is_editable) {
        k.r = k.max_r;
        return;
    }
    if (table_set_cell(table.form_window, table.index, k.r, std::max(1, k.c), "") < 0) {
        k.r = k.max_r;
        return;
    }
    RECT row;
    if (get_table_row_rect(table.window, static_cast<DWORD>(k.r), &row, TRUE))
        InvalidateRect(table.window, &row, TRUE);
    TableProperties style(table);
    if (style)
        k.max_r = static_cast<int16_t>(style->row_count);
}

// The wrap rules of the modes after the move.
void wrap(const TableWindow& table, Cursor& k)
{
    switch (k.mode()) {
    case Mode::HV:
        if (k.c > k.max_c && k.r < k.max_r) {
            scroll(table, SB_HORZ, SB_TOP);
            k.c = 1;
            ++k.r;
        } else if (k.c < 1 && k.r > 1) {
            scroll(table, SB_HORZ, SB_BOTTOM);
            k.c = k.max_c;
            --k.r;
        }
        break;
    case Mode::H:
        if (k.c == 1)
            scroll(table, SB_HORZ, SB_TOP);
        else if (k.c == k.max_c && k.moved_to_previous_row)
            scroll(table, SB_HORZ, SB_BOTTOM);
        break;
    case Mode::V:
    case Mode::N: break;
    }
}

// The first visible and the last painted row and column.
struct Shown {
    int first_row, last_row, first_column, last_column;
};
Shown shown_of(const TableWindow& table)
{
    TableProperties style(table);
    if (!style)
        return {};
    return {style->first_visible_row, style->last_painted_row, style->first_visible_column,
            style->last_painted_column};
}

// Scrolls one step toward the cell; false when the table did not move.
bool scroll_step(const TableWindow& table, int bar, WORD code)
{
    Shown before = shown_of(table);
    scroll(table, bar, code);
    Shown after = shown_of(table);
    return before.first_row != after.first_row || before.first_column != after.first_column;
}

// Scrolls by single columns and rows until the cell lies between the first
// visible and the last painted ones. The steps a far scroll would take
// (the thumb moved far from the cell) are taken as one, to where they would
// end: a cell before the first visible becomes the first; a row after the
// last painted is brought up as far as keeps the rows painted as many as
// now (all rows are one height), and single steps finish the walk.
void bring_into_view(const TableWindow& table, const Cursor& k)
{
    Shown shown = shown_of(table);
    if (k.c < shown.first_column)
        scroll_table(table, SB_HORZ, SB_THUMBPOSITION, k.c);
    for (Shown s = shown_of(table); k.c < s.first_column || k.c > s.last_column; s = shown_of(table))
        if (!scroll_step(table, SB_HORZ, k.c < s.first_column ? SB_LINEUP : SB_LINEDOWN))
            break;
    shown = shown_of(table);
    int painted_beyond_first = std::max(0, shown.last_row - shown.first_row);
    if (k.r < shown.first_row)
        scroll_table(table, SB_VERT, SB_THUMBPOSITION, k.r);
    else if (k.r > shown.last_row && k.r - painted_beyond_first > shown.first_row + 1)
        scroll_table(table, SB_VERT, SB_THUMBPOSITION, k.r - painted_beyond_first - 1);
    for (Shown s = shown_of(table); k.r < s.first_row || k.r > s.last_row; s = shown_of(table))
        if (!scroll_step(table, SB_VERT, k.r < s.first_row ? SB_LINEUP : SB_LINEDOWN))
            break;
}

// Selects the cell, then scrolls on while it is not wholly inside the
// client area and a scroll can still help.
void select_in_view(const TableWindow& table, const Cursor& k)
{
    for (;;) {
        bool scrolled = false;
        {
            TableProperties style(table);
            if (!style)
                return;
            if (style->selected_row != k.r || style->selected_column != k.c)
                select_table_cell(table, k.r, k.c);
            TableLayout layout = table_layout(table.window, *style);
            RECT cell;
            if (!table_cell_rect(*style, style.columns(), layout, k.r, k.c, &cell))
                return;
            bool past_right = k.horizontal && cell.right > layout.client.right && k.c > style->first_visible_column;
            bool past_bottom = k.vertical && cell.bottom > layout.client.bottom && k.r > style->first_visible_row;
            if (past_right)
                scrolled = scroll_step(table, SB_HORZ, SB_LINEDOWN) || scrolled;
            if (past_bottom)
                scrolled = scroll_step(table, SB_VERT, SB_LINEDOWN) || scrolled;
        }
        if (!scrolled)
            return;
    }
}

LRESULT on_key_down(const TableWindow& table, WORD key)
{
    Cursor k{};
    {
        TableProperties style(table);
        if (!style)
            return 0;
        int rows = static_cast<int16_t>(style->row_count);
        int columns = static_cast<int16_t>(style->column_count);
        bool is_full_cell = style->selected_row != 0 && style->selected_column != 0;
        if (!is_full_cell && (rows <= 0 || columns <= 0))
            return 0;
        k.r = style->selected_row ? static_cast<int16_t>(style->selected_row) : style->first_visible_row;
        k.c = style->selected_column ? static_cast<int16_t>(style->selected_column) : style->first_visible_column;
        k.horizontal = style->control.option_95 || style->scroll_forced;
        k.vertical = style->control.option_93 || style->scroll_forced;
        k.max_c = k.horizontal ? columns : style->last_painted_column;
        k.max_r = k.vertical ? rows : style->last_painted_row;
        k.is_editable = object_is_editable(table.object);
    }
    if (!apply(table, move_of(key, k.mode()), k))
        return 0;
    wrap(table, k);
    bool is_vertical_mode = k.mode() == Mode::HV || k.mode() == Mode::V;
    if (k.wants_new_row && is_vertical_mode && k.r > k.max_r)
        append_row(table, k);
    k.r = std::clamp(k.r, 1, std::max(1, k.max_r));
    k.c = std::clamp(k.c, 1, std::max(1, k.max_c));
    bring_into_view(table, k);
    select_in_view(table, k);
    if (key == VK_INSERT)
        create_cell_editor(table.window, OPEN_WITH_CELL_TEXT);
    else if (key == VK_DELETE)
        create_cell_editor(table.window, BACKSPACE);
    return 1;
}

// The style is not held while the action runs: it may change the table.
void invert_selection(const TableWindow& table)
{
    TableProperties style(table);
    if (style)
        invert_table_marks(table.window, *style, style.columns(), true, true);
}

LRESULT on_char(const TableWindow& table, WORD character)
{
    if (character < SPACE && character != BACKSPACE && character != TAB_CHARACTER) {
        post_accelerator_click(table.form_window, character);
        return 1;
    }
    int row = 0;
    int column = 0;
    get_table_selection(table.form_window, table.index, &row, &column);
    if (row == 0 || column == 0)
        return 0;
    if (character == SPACE) {
        invert_selection(table);
        run_table_cell_action(table.window, TABLE_EVENT_CLICK);
        invert_selection(table);
        return 1;
    }
    if (character == BACKSPACE || character > SPACE)
        create_cell_editor(table.window, character);
    return 1;
}

} // namespace

LRESULT table_keyboard(const TableWindow& table, UINT message, WPARAM key)
{
    switch (message) {
    case WM_KEYDOWN: return on_key_down(table, static_cast<WORD>(key));
    case WM_CHAR: return on_char(table, static_cast<WORD>(key));
    }
    return 0;
}

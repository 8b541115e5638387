// The LISTBOX class's state and the pieces its files share.
//
// Invariants:
//  1. `items` is in display order; with LBS_SORT every add keeps it sorted
//     (LB_INSERTSTRING places where it is told).
//  2. A single-selection list has at most one selected item, `current`
//     (-1 for none); the other kinds keep the flag in each item.
//  3. 0 <= top <= max_top(); 0 <= caret < count, or caret 0 when empty.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <type_traits>
#include <vector>

#include "windows.h"

namespace platform {

// An item is a few words that copy as they are: inserting into a long list
// moves the items after it as one block of memory. Its text lives in a slot
// of the list's text store, which no insert or delete moves.
struct ListItem {
    uint32_t text = 0; // the slot in ListBoxState::texts; 0: the empty text
    DWORD data = 0;
    int height = 0; // LBS_OWNERDRAWVARIABLE only
    bool is_selected = false;
};
static_assert(std::is_trivially_copyable_v<ListItem>);

enum class SelectionKind { Single, Multiple, Extended };

struct ListBoxState {
    HWND hwnd = 0;
    DWORD style = 0;
    std::vector<ListItem> items;
    // The items' texts by slot; slot 0 is the empty text, and the slots of
    // deleted items are given again. A deque: a pointer to a text stays
    // valid while slots are added (an owner's WM_MEASUREITEM may add items).
    std::deque<std::string> texts{std::string()};
    std::vector<uint32_t> free_texts;
    int current = -1;
    int caret = 0;
    int anchor = 0;
    int top = 0;
    int item_height = 16;
    int column_width = 0;
    int horizontal_extent = 0;
    int horizontal_pos = 0; // pixels scrolled to the left
    std::vector<int> tab_stops; // pixels; empty: every 32 dialog units
    HFONT font = 0;
    bool has_focus = false;
    bool is_tracking = false;

    int count() const { return static_cast<int>(items.size()); }
    const std::string& text_of(const ListItem& item) const { return texts[item.text]; }
    const std::string& text_of(int index) const { return text_of(items[static_cast<size_t>(index)]); }
    bool has_strings() const
    {
        return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
    }
    bool is_owner_draw() const { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool is_multicolumn() const { return (style & LBS_MULTICOLUMN) != 0; }
    SelectionKind selection_kind() const
    {
        if (style & LBS_EXTENDEDSEL)
            return SelectionKind::Extended;
        return (style & LBS_MULTIPLESEL) ? SelectionKind::Multiple : SelectionKind::Single;
    }
};

// Layout (list_box_layout.cpp).
int visible_rows(const ListBoxState& s);    // whole rows that fit (at least 1)
int visible_columns(const ListBoxState& s); // multi-column lists: whole columns (at least 1)
int max_top(const ListBoxState& s);
RECT item_rect(const ListBoxState& s, int index); // client coordinates, also for items out of view
// The item under a client point, -1 below the last item or outside.
int item_at(const ListBoxState& s, POINT at);
// Scrolls so that index is in view.
void scroll_into_view(ListBoxState& s, int index);
void set_top(ListBoxState& s, int top);
// Brings the scroll bars in line with the items and the top.
void update_scroll_bars(ListBoxState& s);
// The height of the font's characters: the height of text items.
int text_item_height(HFONT font);

// Painting (list_box_paint.cpp).
void paint_list_box(ListBoxState& s, HDC hdc);
void redraw_list_box(ListBoxState& s);

// Selection (list_box.cpp), as the mouse and keys change it: notifies
// LBN_SELCHANGE when the list has LBS_NOTIFY and something changed.
void select_single(ListBoxState& s, int index);
void set_caret(ListBoxState& s, int index);
void select_range(ListBoxState& s, int from, int to, bool is_select, bool is_only);
void toggle_item(ListBoxState& s, int index);
void notify_selection_change(ListBoxState& s);

// Input (list_box_input.cpp).
LRESULT list_box_button_down(ListBoxState& s, POINT at, WPARAM keys, bool is_double);
LRESULT list_box_mouse_move(ListBoxState& s, POINT at);
LRESULT list_box_button_up(ListBoxState& s);
LRESULT list_box_key_down(ListBoxState& s, WPARAM key);
LRESULT list_box_char(ListBoxState& s, WPARAM ch);
LRESULT list_box_scroll(ListBoxState& s, bool is_vertical, int code, int pos);

// LB_DIR (list_box_dir.cpp): adds the files matching file_pattern and the
// directories and drives that attributes ask for; the index of the last
// item added, LB_ERR when nothing could be listed.
LRESULT list_box_dir(HWND hwnd, WPARAM attributes, LPCSTR file_pattern);

} // namespace platform

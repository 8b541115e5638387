// The COMBOBOX class's state and the pieces its files share.
//
// A combo box is made of a field and a list. The field is an edit (class
// "Edit", id 1001) for CBS_SIMPLE and CBS_DROPDOWN, or drawn by the combo
// box itself for CBS_DROPDOWNLIST; the list is a LISTBOX (id 1000), a
// child below the field for CBS_SIMPLE, else a popup shown under the field
// while the combo box is dropped down. The list holds the items and the
// selection: the CB_ item messages are its LB_ messages.
//
// While dropped down the combo box has the mouse captured: a press or a
// drag over the list marks the item under the pointer, a release there
// takes it and closes the list; a press anywhere else closes it. The
// dropped list takes no activation, and a press that reaches it, when a
// procedure over the combo box has let go of the mouse (a form's control
// procedure does after each release), is the combo box's press there.
#pragma once

#include "windows.h"

namespace platform {

struct ComboBoxState {
    HWND hwnd = 0;
    HWND edit = 0;
    HWND list = 0;
    WNDPROC edit_proc = nullptr; // the inner edit's own procedure
    HFONT font = 0;
    DWORD list_scroll_bars = 0; // WS_VSCROLL, WS_HSCROLL: the list's, not the combo box's own
    int field_height = 0;
    int dropped_height = 0; // the list's height while dropped down
    bool is_dropped = false;
    bool is_pressed = false;     // the left button is down since a press on the combo box or the list
    bool has_focus = false;      // the focus is on the combo box or inside it
    bool is_setting_text = false; // the combo box itself changes the edit's text
    int selection_when_dropped = -1;

    UINT kind() const { return static_cast<UINT>(GetWindowLong(hwnd, GWL_STYLE) & 0x0F); }
    bool has_edit() const { return kind() != CBS_DROPDOWNLIST; }
    bool is_simple() const { return kind() == CBS_SIMPLE; }
};

// combo_box.cpp
ComboBoxState* find_combo_box(HWND hwnd);
int combo_selection(const ComboBoxState& s);
// Shows the selected item in the field (the edit's text or the drawn field).
void show_selection_in_field(ComboBoxState& s);
// A selection made by the user: the field follows, CBN_SELCHANGE is sent.
void user_selected(ComboBoxState& s, int index);
RECT button_rect(const ComboBoxState& s);
RECT field_rect(const ComboBoxState& s);
void paint_combo_box(ComboBoxState& s, HDC hdc);

// combo_box_dropdown.cpp
void show_dropdown(ComboBoxState& s, bool is_shown);
// Closes the dropped list; with `takes_mark` the item marked in it becomes
// the selection (as the user's pick), else the selection stays as it was.
void close_dropdown(ComboBoxState& s, bool takes_mark);
LRESULT combo_button_down(ComboBoxState& s, POINT at);
LRESULT combo_mouse_move(ComboBoxState& s, POINT at);
LRESULT combo_button_up(ComboBoxState& s, POINT at);
// Keys for the combo box, from itself or its edit; true when handled.
bool combo_key(ComboBoxState& s, UINT message, WPARAM key);
// What a dialog leaves to the combo box besides its code: Enter and Escape
// while the list is dropped, which close the list (DLGC_WANTALLKEYS).
LRESULT dropped_list_keys(const ComboBoxState& s, WPARAM key);
LRESULT CALLBACK ComboEditProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
// The dropped list's procedure over the LISTBOX class's, which it is given.
void subclass_dropped_list(HWND list);

} // namespace platform

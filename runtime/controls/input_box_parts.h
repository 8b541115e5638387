// How the parts of the input box's window procedure meet: drawing and the
// caret (input_box_view.cpp), editing by keys and typing
// (input_box_editing.cpp), the mouse (input_box_mouse.cpp) and the clipboard
// exchange (input_box_clipboard.cpp). Every function takes the box and its
// state, locked by the window procedure for the length of the message.
#pragma once

#include "controls/input_box_state.h"

// A display context of the box in the twips mapping (an anisotropic mapping
// of 1440 by 1440 onto the device's pixels per inch) with the box's font
// selected; a font not in the cache is made here and deleted with the DC.
class BoxDc {
public:
    BoxDc(HWND box, const InputBoxState& state, HDC paint_dc = 0);
    ~BoxDc();
    BoxDc(const BoxDc&) = delete;
    BoxDc& operator=(const BoxDc&) = delete;

    HDC get() const { return m_dc; }
    explicit operator bool() const { return m_dc != 0; }
    // The width of `count` characters from `from`, in twips.
    int width(const char* text, int count) const;
    int to_pixels(int twips) const;
    int to_twips(int pixels) const;
    const TEXTMETRIC& metrics() const { return m_metrics; }

private:
    HWND m_box;
    HDC m_dc;
    bool m_own_dc;
    HFONT m_made_font = 0;
    HGDIOBJ m_old_font = 0;
    TEXTMETRIC m_metrics{};
};

// The characters painting shows: the text, or the echo of a password box.
const char* shown_text(const InputBoxState& state);
// The inner margin of the box, in twips (0 with INPUT_OPTION_NO_MARGIN).
int box_margin(const InputBoxState& state);

void erase_box(HWND box, HDC hdc, const InputBoxState& state);
void paint_box(HWND box, HDC hdc, InputBoxState& state);
// Invalidates the box from pixel x to the right.
void repaint_from(HWND box, int x);
// Scrolls the text when the caret left the visible range and, in the box
// with the focus, makes the caret anew at its place.
void place_caret(HWND box, InputBoxState& state, bool moving_right = false);
void destroy_box_caret();
// The character boundary nearest the pixel x of the client area.
int index_at_x(HWND box, const InputBoxState& state, int x);

// Caret moves over fixed positions; each returns false, leaving the caret,
// when the move cannot be made.
bool step_caret(const InputBoxState& state, int direction, int* to);
bool move_caret_to(const InputBoxState& state, int index, int* to);
// Moves the caret forward to the next input position when it stands on a
// fixed one.
void skip_fixed_position(InputBoxState& state);

// Ends an active selection with the caret at `caret`; its highlight goes.
void end_selection(HWND box, InputBoxState& state, int caret);
// Moves the caret to `caret` and the selection's moving end with it.
void extend_selection(HWND box, InputBoxState& state, int caret);
// Deletes the selection or one character at the caret (the deletion rules).
void delete_characters(HWND box, InputBoxState& state, bool replacing_by_typing);

// Leave processing: kill focus, Enter and Tab.
void leave_box(HWND box, InputBoxState& state);
void on_key(HWND box, InputBoxState& state, UINT virtual_key);
void on_typed_character(HWND box, InputBoxState& state, char ch);
// Sends EM_SETMODIFY 1 to the box and EN_CHANGE to its owner.
void report_change(HWND box, const InputBoxState& state);
// True when the texts differ, ignoring letter case.
bool differs_ignoring_case(const char* a, const char* b);

void on_button_down(HWND box, InputBoxState& state, int x);
void on_mouse_move(HWND box, InputBoxState& state, int x);
void on_button_up(HWND box, InputBoxState& state);
void on_double_click(HWND box, InputBoxState& state);

// The clipboard exchange through a temporary hidden "EDIT" control.
void copy_selection(HWND box, InputBoxState& state, bool cut);
// WM_PASTE (replacement 0) or EM_REPLACESEL with the caller's text.
void paste_text(HWND box, InputBoxState& state, LPARAM replacement, bool is_replace);
void clear_selection(HWND box, InputBoxState& state);

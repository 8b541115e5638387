// The picture-template edit "tbpic" (see znldll.h): its state and the pieces
// its two files share. picture_edit.cpp holds the class and its window
// procedure; picture_edit_changes.cpp the changes that typing, deleting and
// the clipboard make to the value.
//
// The window is an EDIT (its class procedure does the drawing, the font, the
// caret, the focus and the notifications) whose text is the display text of
// the value under the template. The value, and the selection counted in the
// value's characters, live in the state; every change of the value goes to
// the EDIT as the replacement of the display characters that changed, which
// sets the EDIT's modified flag and sends EN_UPDATE and EN_CHANGE.
//
// Invariants, while a template is set: the value has at most one character
// per input position and each is accepted by its position; anchor and caret
// lie in 0 .. the value's length; the EDIT's text is the value's display
// and its selection runs from the anchor's display position to the caret's.
#pragma once

#include "template_layout.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace znldll {

struct PictureEditState {
    char pairs[edit_templates::TEMPLATE_PAIRS_SIZE]; // none: a plain edit
    char value[TEMPLATE_TEXT_SIZE];
    WORD anchor;
    WORD caret;
    WORD limit; // EM_LIMITTEXT, in characters of the value
};

inline bool has_template(const PictureEditState& s) { return s.pairs[0] != '\0'; }
inline int value_length(const PictureEditState& s) { return static_cast<int>(std::strlen(s.value)); }

// The EDIT class procedure on the window.
LRESULT call_edit(HWND edit, UINT message, WPARAM wparam, LPARAM lparam);

// Puts the EDIT's selection where the state's is.
void show_selection(HWND edit, const PictureEditState& s);
// Makes `value` the value with the caret and anchor given (the EDIT shows
// only the display characters that changed).
void apply_value(HWND edit, PictureEditState& s, const std::string& value, int anchor, int caret);

// Typing one character of 32 or more, Backspace, Delete.
void type_character(HWND edit, PictureEditState& s, char ch);
void erase_backward(HWND edit, PictureEditState& s);
void erase_forward(HWND edit, PictureEditState& s);
// The clipboard, and EM_REPLACESEL with the caller's text.
void copy_selection(HWND edit, const PictureEditState& s);
void cut_selection(HWND edit, PictureEditState& s);
void paste_clipboard(HWND edit, PictureEditState& s);
void replace_selection(HWND edit, PictureEditState& s, const char* text);
void clear_selection(HWND edit, PictureEditState& s);

} // namespace znldll

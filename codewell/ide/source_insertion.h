// Text that the editor puts into the source (a replacement, a template, a
// snippet, a generated declaration, the Syntax box's syntax, the clipboard's
// text pasted by the Paste command) goes in whole or not at all: the source control keeps 64 KB and would
// cut what passes them. A text that does not fit is told as a change typed
// beyond the control's room is: a beep and "insufficient memory to
// continue.".
#pragma once

#include "windows.h"

#include <cstddef>

// Whether the source still holds all its text when `count` characters take
// the place of its selection.
bool source_has_room_for(size_t count);
// The beep and the message, in a box owned by `owner`.
void tell_source_full(HWND owner);
// Replaces the selection by the text; false, after telling it in a box
// owned by `owner`, when the text does not fit whole (nothing is changed).
bool insert_into_source(const char* text, HWND owner);
// The clipboard's text in place of the selection, as insert_into_source
// puts a text in; nothing without text on the clipboard.
void paste_into_source(HWND owner);

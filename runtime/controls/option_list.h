// Option-list objects: controls of ZNLDLL's class "ZNLOptionList", a list
// box that takes its items from a block handed over with
// OPTION_LIST_TAKE_ITEMS (runtime_messages.h) and reports as a list box does
// (selection change, double click, focus gained and lost).
#pragma once

#include "form_record.h"
#include "runtime_messages.h"

#include "win/user.h"

// Creates the object's option list hidden at the rectangle, subclasses it,
// hands it the object's data block (the object keeps no data block after
// that) and shows it when asked. 0 when CreateWindow failed.
HWND create_option_list(FormObject& object, HWND form_window, int left, int top, int right, int bottom, BOOL show);

// The window style of the object's record, or the kind's default.
DWORD get_option_list_style(const FormObject& object);

// Forms opened as popups at an object of a calling form, for the C API of
// native handlers and for the built-ins that do the same.
#pragma once

#include "shell/shell.h"
#include "win/types.h"

// Opens the form file (".ZNL" added when it has no extension) as a popup
// zoomed from the object at the index (an empty rectangle for a negative
// index). The new window; 0 when the name does not fit in 80 characters
// with its extension, or the form cannot be opened.
HWND open_form_at_object_index(HWND form_window, int object_index, const char* file_name);

// Opens the form file as a popup covering the named object; when no object
// has that name, zoomed from a one-pixel rectangle at the form's origin.
// The new window, 0 on failure as above.
HWND open_form_at_named_object(HWND form_window, NameOrId name, const char* file_name);

// What the files of the native handlers' C API share.
#pragma once

#include "shell/object_actions.h"
#include "shell/shell.h"
#include "win/types.h"

#include <cstdint>

// Reports that the C API function's operation is not available in this
// build ("The function <name> is not available.") and answers 0.
int32_t api_not_available(HWND form, const char* function);

// The object that a caller names. A pointer whose value lies below 0x10000
// is the native form of a far pointer with selector 0 (API_OBJECT_ID): its
// low word is the object's id. No text of a Linux process lies that low, so
// a real text is never taken for an id. Any other pointer is a name; null
// is the empty name.
NameOrId api_object_name(const char* name);

// The name as a selector of fields, which takes names only as text: the
// name of the object an id names (into buffer, ACTION_TEXT_SIZE bytes), a
// text as it is, null as the empty text (every field). nullptr for an id
// that names no object, which must not be taken for every field.
const char* api_field_selector(HWND form, const char* name, char* buffer);

// For the commands whose second argument takes names only as text: the
// name of the object a caller names by id (into buffer, ACTION_TEXT_SIZE
// bytes; empty when no object has the id); a text as it is; null as the
// empty text.
const char* api_name_text(HWND form, const char* name, char* buffer);

// Runs the system command through the executor with object index 0 and
// event 0; a null second argument is an empty one. The executor's result:
// 0 when it was busy and dropped the command.
int16_t api_run_command(HWND form, ActionCode code, NameOrId first = "", const char* second = "");

// Sets a program-wide switch to 1 for a nonzero `on`, else 0; the previous
// setting.
int16_t api_set_switch(WORD* word, int16_t on);

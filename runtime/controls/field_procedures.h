// What the run-time files of field procedures share: which fields have a
// procedure, and how a field selector names an object.
#pragma once

#include "form_record.h"

#include "win/types.h"

// Whether a selector names the object: its name without regard to case, or
// a decimal number equal to its id. An empty or null selector names none.
bool selector_names_object(const char* selector, const FormObject& object);
// The index of the first object of the form window the selector names; -1
// when none.
int field_object_index(HWND form_window, const char* selector);

// Whether the object is an Input Box or a Data Field whose procedure is of
// `kind` (a Data Field whose word carries the input-control-off bit has
// none).
bool has_field_procedure(const FormObject& object, WORD kind);

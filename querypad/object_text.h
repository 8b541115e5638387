// The whole text of an edit box or a text object, every line of it: the
// value calls that take a row and a column reach one line (or, writing, a
// position in it).
#pragma once

#include "win/types.h"

#include <string>

std::string object_text(HWND window, const char* object);
// The object's text becomes `text`; 0 when the object is missing.
int set_object_text(HWND window, const char* object, const char* text);

// A number as decimal text, and the number the object's text begins with
// (0 when it begins with none), as window handles, slots, rows and columns
// are kept in hidden objects.
int set_object_number(HWND window, const char* object, long number);
long object_number(HWND window, const char* object);

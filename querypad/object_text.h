// The whole text of an edit box or a text object, every line of it: the
// value calls that take a row and a column reach one line (or, writing, a
// position in it).
#pragma once

#include "win/types.h"

#include <cstdint>
#include <string>

std::string object_text(HWND window, const char* object);
// The text of a table's cell or a list's item (row and column from 1), at
// most 255 characters; empty when the object yields nothing.
std::string cell_text(HWND window, const char* object, int16_t row, int16_t column);
// The object's text becomes `text`; 0 when the object is missing.
int set_object_text(HWND window, const char* object, const char* text);
// The user may type at most `limit` characters into the edit box.
void limit_object_text(HWND window, const char* object, int limit);

// A number as decimal text, and the number the object's text begins with
// (0 when it begins with none), as window handles, slots, rows and columns
// are kept in hidden objects.
int set_object_number(HWND window, const char* object, long number);
long object_number(HWND window, const char* object);

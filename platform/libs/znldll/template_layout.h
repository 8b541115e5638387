// How a value text and a display text meet under an edit template: the
// pieces that the template conversions and the picture-template edit share.
//
// Display positions run over the template's pairs; value positions count
// the input positions among them. The display of a value is exactly as long
// as the template: value characters at the first input positions, blanks at
// the input positions after them, literals elsewhere.
#pragma once

#include "edit_templates.h"

namespace znldll {

// A value or display text under a template: at most one character per pair.
inline constexpr int TEMPLATE_TEXT_SIZE = edit_templates::TEMPLATE_PAIR_LIMIT + 1;

// The pairs of a 31-byte template entry (at most 30 characters of it).
void pairs_of_template_entry(const char* entry, char* pairs);

// The value as the template can hold it: at most one character per input
// position, and each character that its position does not accept a blank.
// Returns true when that is the whole value unchanged.
bool fit_value(const char* pairs, const char* value, char* fitted);

// The display text of a value that fits (fit_value's result).
void display_of_value(const char* pairs, const char* fitted, char* display);

// The display position of value position `index` (0 .. input positions),
// and the value position of display position `index`: the number of input
// positions before it.
int display_position(const char* pairs, int index);
int value_position(const char* pairs, int index);

} // namespace znldll

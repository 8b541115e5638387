// Form sources: a readable text that describes a form, and its compiler
// and printer. Coordinates are pixels, converted with the screen resolution
// like every form in memory.
//
//   caption "Orders"              header fields, one a line:
//   position 32 48                  caption, position, size, extent, options,
//   size 640 480                    window-style, color, option-word, capacity,
//   window-style 0x80CC0000         last-id, view (8 run-time values),
//   menu "&File\r\n"                reserved-133/146/150/176, and the blocks
//                                   menu, block-a, templates, procedures
//   object Button 3 "Ok"          an object: kind (name or code), id, name;
//   rect 10 20 110 40               then its fields: rect, sub-kind, events,
//   flags 2                         flags, field-options, accelerator, companion,
//   accelerator 0x11 "O"            binding, reserved-2, reserved-16,
//   style 105                       style <size> and style.<field> <value>,
//   style.window_style 0x40010000   style.tail (the bytes no field names),
//                                   column <n> <width> <title> <colour> (Tables),
//   action "CHAIN" "orders" ""      action [size] keyword target argument,
//   data "OK"                       data <text or bytes>
//
// A block or field given as x"..." takes exactly those bytes; a text given
// for a block stands for the text and its NUL. The data of a picture
// (sub-kind 2 or 3 of a Picture/Text Box or Button) is the bytes of its
// form-file block: a bitmap's BMP image, a metafile picture's 8-byte header
// and metafile bits.
#pragma once

#include "win/types.h"

#include <string>
#include <string_view>

struct FormSourceResult {
    HGLOBAL record = 0; // 0 when the source was refused
    std::string error;  // "line N: ..." then
};

// Builds a FormRecord from a source with the runtime's record functions.
[[nodiscard]] FormSourceResult compile_form_source(std::string_view source);

// The source of a record; compiling it gives a record that saves to the same
// form file.
std::string print_form_source(HGLOBAL record);

// Form files (".ZNL"): the byte image of a FormRecord (header and the whole
// object array, coordinates in twips) followed by the blocks its entries
// point to. The reader takes versions 0 to 7 and brings older layouts up to
// date; the writer writes version 7.
//
// Every offset and length in a file is checked against the bytes that are
// there: a damaged or truncated file is refused whole with a message naming
// the form, the object and the field at fault.
#pragma once

#include "byte_reader.h"
#include "form_record.h"

#include <span>
#include <string>
#include <string_view>

inline constexpr WORD FORM_FILE_VERSION = 7;

struct FormReadResult {
    HGLOBAL record = 0; // 0 when the image was refused
    std::string error;  // why, when it was refused
};

// Builds a new FormRecord from the image of a form (offsets count from its
// first byte). form_name names the form in error messages.
[[nodiscard]] FormReadResult read_form_image(std::span<const BYTE> image, std::string_view form_name);

// Writes the record as a version 7 image. The record is left in pixels; its
// version, check word and block positions then describe the image. Returns
// false with a message when the record cannot be written.
[[nodiscard]] bool write_form_image(HGLOBAL record, ByteWriter& out, std::string* error);

// Appends the object's data block to the image and, when record_position is
// set, stores its offset and length in the object. Returns false with a
// message when the value cannot be written.
[[nodiscard]] bool write_object_data_block(ByteWriter& out, FormObject& object, bool record_position,
                                           std::string* error);

// Loads a form file by name; 0 after telling the user why it could not.
HGLOBAL load_form_file(const char* name);

// Saves the record under the name through a temporary file in the same
// directory, so that a failed save leaves the old file whole. On success
// returns 1 and puts the full path (Windows characters) into the buffer of
// 128 bytes; returns 0 when the handle is 0 or the file cannot be written.
int save_form_file(HGLOBAL record, char* file_name);

// save_form_file on the record of a form window; 0 without one.
int save_window_form(HWND form_window, char* file_name);

// What the form model needs from pieces that are not built yet: form
// windows and their words, the screen, painting, controls and pictures. Each
// function here does nothing, or answers 0, until its piece lands; then its
// body calls that piece, and callers stay as they are.
#pragma once

#include "byte_reader.h"
#include "form_record.h"

#include <span>
#include <string>

// Window word 0 of a form window: its FormRecord handle (0 for none).
HGLOBAL form_window_record(HWND form_window);

// Inverts the selection marks of the object in window word 2 (drawn by
// selection_marks.cpp).
void draw_selection(HWND form_window);

// Deletes a metafile.
void delete_metafile_value(HMETAFILE metafile);
// Destroys a form's icon.
void destroy_form_icon(HICON icon);

// Pictures in form files: a bitmap block (sub-kind 2) or a metafile picture
// (sub-kind 3). Reading gives the data handle and, for a bitmap, its
// palette (a block that holds no picture gives 0 handles); writing appends
// the block: in a form file a metafile picture keeps its 8-byte header, in an
// object file (SAVE) only the metafile's bits are written. Both answer FALSE
// with the reason when the picture is damaged or cannot be written.
BOOL read_picture_block(std::span<const BYTE> block, WORD picture_kind, HGLOBAL* data, HGLOBAL* palette,
                        std::string* error);
BOOL write_picture_block(ByteWriter& out, const FormObject& object, bool in_form_file, std::string* error);

// A Table's row index, built from its content text into the auxiliary handle.
void build_table_row_index(FormObject& table);

// The open-file dialog (open_file_dialog.cpp) with the filter as its
// patterns: the chosen name into the buffer; a result of 0 or less when it
// was cancelled, could not be shown or the file did not open.
int run_open_file_dialog(HWND owner, const char* filter, DWORD options, char* name, size_t name_size);

// A metafile picture (an 8-byte block: mapping mode, extents, metafile) or a
// bitmap (the bitmap in the low word, its palette in the high word) read
// from an open file at its position; 0 when it holds no picture.
HGLOBAL read_metafile_picture(HFILE file, LONG length);
DWORD read_bitmap_file(HFILE file, LONG length);


// Files that scripts open by number. The table belongs to the program run:
// a file opened by one form's script serves the scripts of every form, and
// all of them are closed when the last form window is destroyed.
//
// The table is a movable block of DOS file handles; slot i holds file number
// i + 1 and 0 marks a free slot. It is made with room for 5 handles at the
// first open and grows by 5. A number is valid when it lies between 1 and the
// number of slots in use and its slot is not free; an invalid number never
// touches a file. Unless said otherwise an operation gives -1 when there is
// no table or the number is not valid.
#pragma once

#include "script/script.h"

#include "win/types.h"

inline constexpr int script_files_growth = 5;
inline constexpr int script_line_chunk = 255;
// A text buffer of the read operations: 255 characters and the NUL.
inline constexpr int script_text_size = 256;


// Opens `name` with the OpenFile style `mode`; the file's number, reusing
// the first free slot. -1 when the file cannot be opened, or when the table
// cannot be made or grown ("Not enough memory" is shown then, and the file
// is not left open). A style that opens no file (OF_PARSE, OF_EXIST,
// OF_DELETE) gets no number: 0 when OpenFile succeeded.
int open_script_file(HWND window, const char* name, UINT mode);
// 1 when the file was open and is now closed, -1 when the slot was already
// free, 0 for a number outside the table or without a table.
int close_script_file(int number);
// 1 at the end of the file, 0 before it, -1 when the position is unknown.
int script_file_at_end(int number);
// Origin 0 from the start, 1 from the current position, 2 from the end; the
// new position.
LONG seek_script_file(int number, LONG offset, int origin);

// Reads one byte as a text; 1, or 0 at the end of the file.
int read_script_char(int number, char* text);
// Reads a line ending at LF (a CR before it is dropped) and leaves the
// position after the LF; a NUL or Ctrl-Z ends the line and the data. Lines
// are read in chunks of 255 bytes and a longer line gives its first 255
// characters. The line's length (0 also at the end of the file).
int read_script_line(int number, char* text);
// Reads or writes `count` bytes at `offset` of the block at the current
// position; the count moved. -1, touching nothing, when the range does not
// lie inside the block.
LONG read_script_bytes(HGLOBAL block, int number, LONG offset, LONG count);
LONG write_script_bytes(HGLOBAL block, int number, LONG offset, LONG count);

// Append the text's first character, or the text and CR LF, to the end of
// the file and put the position back. The count written (for a line whose
// bytes were all written, the text's length).
int write_script_char(int number, const char* text);
int write_script_line(int number, const char* text);

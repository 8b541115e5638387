// Printing of text files: plain lines in the printer's default font, a new
// page when a page is full or a line starts with a form feed, with a
// modeless dialog that names the file and lets the user cancel. It stands
// apart from form printing: it does not band and reads WIN.INI itself.
//
// The state of the one job that runs at a time is process-wide. The file is
// read in chunks, each read reopening it through its OFSTRUCT at the total
// read so far, so that it is never held open while the job spools.
#pragma once

#include "win/kernel_files.h"
#include "win/types.h"

// A chunk of the file; the buffer holds one and the NUL behind it.
inline constexpr UINT TEXT_PRINT_CHUNK = 5120;
// A line keeps at most this many characters; the rest of it is skipped.
inline constexpr int TEXT_PRINT_LINE_LENGTH = 255;
inline constexpr size_t TEXT_PRINT_NAME_SIZE = 128;

extern char text_print_file[TEXT_PRINT_NAME_SIZE];
extern OFSTRUCT text_print_ofstruct;
// The current chunk, NUL-terminated (TEXT_PRINT_CHUNK + 1 bytes).
extern HGLOBAL text_print_buffer;
// The reader: the chunk's length, the position in it, the bytes read from
// the file so far; whether the text has ended, and whether it ended because
// the file could no longer be opened.
extern DWORD text_print_chunk_length;
extern DWORD text_print_position;
extern DWORD text_print_total_read;
extern WORD text_print_ended;
extern WORD text_print_read_failed;
// Set by the dialog's Cancel.
extern WORD text_print_cancelled;
extern HWND text_print_dialog;

// The printer DC of WIN.INI [windows] "Device" ("name,driver,port", blanks
// after the commas skipped), or 0.
HDC create_text_printer_dc();

// Clears the reader's state for a new job.
void reset_text_print_reader();

// The next line of the file into the buffer (TEXT_PRINT_LINE_LENGTH + 1
// bytes), NUL-terminated: up to a LF, without CRs, cut to
// TEXT_PRINT_LINE_LENGTH characters. Returns its length, or -1 when the text
// has ended (the end of the file, a NUL or a Ctrl-Z) before the line's first
// character. A file that can no longer be opened shows "Can't open file"
// (the string of the window's program) and ends the text.
int read_print_line(HWND window, char* buffer);

// The dialog procedure of "ABORTDLG1" and the abort procedure of the job.
BOOL CALLBACK ABORTDLG1(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
BOOL CALLBACK ABORTPROC1(HDC hdc, int code) noexcept;

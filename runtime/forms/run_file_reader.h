// The loaded run file: its directory, read once and kept for the run, and
// the lookups that find a named file in it before they fall back to disk.
// Names are looked up by their file-name part (after the last '\' or ':'),
// without regard to case; forms and compiled modules by their base name.
#pragma once

#include "run_file.h"

#include "win/kernel_files.h"

#include <string>

// The directory block of the loaded run file (header and slots as they lie
// in the file), 0 when none is loaded; and the OFSTRUCT through which every
// lookup reopens the file.
extern HGLOBAL current_run_file;
extern OFSTRUCT run_file_ofstruct;

// Opens the run file, checks it and reads its directory. The name buffer
// (of name_size bytes) receives the full path. Returns the directory's
// handle, or 0: silently for a file that is no run file, with *error set
// for a run file whose directory or members do not lie inside it.
HGLOBAL read_run_file_directory(char* name, size_t name_size, std::string* error);

// read_run_file_directory, and the result becomes current_run_file (the
// directory loaded before is freed). A damaged run file is reported.
HGLOBAL load_run_file(char* name, size_t name_size);
// Why a run file did not load.
enum class RunFileRefusal { None, CannotOpen, NotARunFile, Damaged };
// load_run_file without a message: on failure 0, why it failed, and for a
// damaged run file the damage in *why.
HGLOBAL load_run_file_quietly(char* name, size_t name_size, RunFileRefusal* refusal, std::string* why);
void free_run_file_directory();

// The offset of a form (want_form) or compiled module of the base name, -1
// when the directory has none; *length gets its length, -1 when the format
// does not record it.
LONG find_run_file_form(HGLOBAL directory, const char* base_name, bool want_form, LONG* length);
// Format "2.1": the offset and length of the member of that file name; -1
// and 0 when absent, and always for format "1.10".
LONG find_run_file_member(HGLOBAL directory, const char* member_name, LONG* length);

// Opens a form (open_form_source) or a compiled module (open_script_source)
// for reading: from the run file when it holds it, else from disk. Returns
// the file handle, 0 on failure; *offset is the member's offset in the run
// file (0 for a disk file) and *length its length (-1 when unknown: read to
// the end). open_form_source replaces the name (of name_size bytes) by the
// full path of a disk file.
HFILE open_form_source(char* name, size_t name_size, LONG* offset, LONG* length);
HFILE open_script_source(const char* name, LONG* offset, LONG* length);
// Any member, the file positioned at its start; 0 on failure.
HFILE open_member_file(const char* name, LONG* offset, LONG* length);
// 1 when the run file holds the member (the buffer becomes its name) or the
// disk has the file (the buffer becomes the full path); else 0.
int resolve_member_name(char* name, size_t name_size);
int run_file_has_member(const char* name);

// A whole member or disk file in a new movable block one byte longer than
// the file, NUL-terminated; 0 (length 0) when the file is empty, cannot be
// opened, runs past the end of the run file, or memory is short.
HGLOBAL read_file_to_handle(const char* name, DWORD* length);
// Creates the file and writes `count` bytes of the handle; 1, or 0 when the
// file cannot be created or written whole.
int write_handle_to_file(const char* name, HGLOBAL handle, DWORD count);

// The compile driver: one source into one module per call. The editor's
// Compile command and the command-line modes call these.
#pragma once

// Compiles a source file; the number of errors recorded. On success the
// module file is written beside the source; on failure the error records go
// into `error_file`. A source that cannot be opened, tables that cannot be
// made, a missing system library or a module that cannot be written count
// as one error and are shown in a message.
int compile_source_file(const char* source_path, const char* error_file);
// compile_source_file for a source that an open just found, given by the
// full path (OEM) that the open gave: it is not looked for again.
int compile_found_source_file(const char* full_path, const char* error_file);
// The quiet mode: no error file and no message but fatal boxes; the module
// is written only when there was no error; the source is deleted. The
// number of errors, counted as compile_source_file counts them: 0 only when
// the module was written.
int compile_source_quietly(const char* source_path);
// Compiles a text held in memory as if it were the file `source_path`,
// without writing anything; the error count. The tables stay until the next
// compilation or free_compile_state, so callers can inspect the result.
int compile_text(const char* source_path, const char* text);

bool init_compile_state();
void free_compile_state();
int run_compile(const char* error_file, const char* module_path);
// Debug builds write a line table and the debug section.
void set_debug_build(bool on);

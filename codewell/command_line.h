// CODEWELL's start: the command line decides the mode; without an option
// the editor opens, otherwise the system library is bound and the batch
// modes compile one source and end: with 0 when its module was written,
// else 1.
#pragma once

#include "windows.h"

#include <cstddef>

enum CommandLineMode {
    mode_editor = 0,
    mode_compile = 1,
    mode_silent = 2,
    mode_debug_compile = 4,
};

// The bytes of the file name a command line names.
constexpr int command_line_name_size = 128;

// The mode of a command line, whose text is cut to the file name in place.
int parse_command_line(char* text);
// The mode of a program's command line; `pending` (of `size` bytes) gets
// the file name it names, without enclosing quotes.
int command_line_mode(const char* command_line, char* pending, size_t size);
// Modes 1 and 4: compiles the named source into its module; after errors
// the trace file "Codewell.trc" holds them. True when the module was written.
bool compile_from_command_line(char* name);
// Mode 2: compiles quietly and deletes the source; true when the module was
// written.
bool compile_silently(char* name);

// The compiler's messages as message boxes, owned by the active window (the
// editor's), or, in the batch modes, as lines on standard error
// ("caption: text").
void show_compiler_message_box(const char* text, const char* caption, bool beep);
void write_compiler_message(const char* text, const char* caption, bool beep);

// Binds the system library and runs batch mode `mode` on source `name`:
// 0 when the module was written, else 1 (also for the editor's mode).
int run_batch_mode(HINSTANCE instance, int mode, char* name);

// CODEWELL's WinMain: the editor, or a batch mode.
int WINAPI CodewellMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
// The batch compiler's WinMain: the batch modes alone.
int WINAPI CodewellBatchMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

// CODEWELL's start: the command line decides the mode; without an option
// the editor opens, otherwise the system library is bound and the batch
// modes compile one source and end: with 0 when its module was written,
// else 1.
#pragma once

#include "windows.h"

enum CommandLineMode {
    mode_editor = 0,
    mode_compile = 1,
    mode_silent = 2,
    mode_debug_compile = 4,
};

// The mode of a command line, whose text is cut to the file name in place.
int parse_command_line(char* text);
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

int WINAPI CodewellMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

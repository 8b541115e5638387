// The source reader: delivers the characters of the current source file
// through a window of 5,120 characters that is refilled by reopening the file
// at the next unread position, so that an include file can take over the
// reading and the including file resume exactly where it stopped.
#pragma once

#include "compile_state.h"

#include <cstddef>

// The next character of the window, or 26, which ends the file's input where
// it stands: it is not consumed, so every later read (after a token that
// looked ahead at it) meets it again and nothing behind it is read.
inline int take_window_char(SourceReader& r)
{
    char c = r.window[r.window_position];
    if (c == 26)
        return 26;
    ++r.window_position;
    return static_cast<signed char>(c);
}
// read_source_char at the end of the window: refills it, 26 at the end of
// the input.
int read_source_char_past_window();
// The next character (sign-extended), 26 at the end of the input. Inline,
// since the lexer asks for every character: only a refill leaves the loop.
inline int read_source_char()
{
    auto& r = g_compile.reader;
    if (g_compile.abort)
        return 26;
    if (r.window_position >= r.window_count)
        return read_source_char_past_window();
    return take_window_char(r);
}
// Steps back by one character, not before the start of the window.
void unread_source_char();
// Starts reading a file, or a text held in memory, from its beginning.
void reset_reader();
void set_memory_source(const char* text);
// The deepest nesting of include files: the main source and this many.
inline constexpr size_t max_include_depth = 16;
// The include item "$ INCLUDE : name"; errors are recorded: a name without
// ".INC", a file that cannot be opened, one already being read (a loop) and
// one nested deeper than max_include_depth are refused.
void open_include_file(const char* name);
// Returns to the file that included the one just ended.
void resume_after_include();
// True when the path's extension (from the last "." after the last "\" or
// ":") equals the given one, with its dot, ignoring case.
bool has_extension(const char* path, const char* extension);
// Percentage of the current file read so far.
int source_progress();

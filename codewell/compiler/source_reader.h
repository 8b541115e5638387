// The source reader: delivers the characters of the current source file
// through a window of 5,120 characters that is refilled by reopening the file
// at the next unread position, so that an include file can take over the
// reading and the including file resume exactly where it stopped.
#pragma once

#include <cstddef>

// The next character (sign-extended), 26 at the end of the input.
int read_source_char();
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

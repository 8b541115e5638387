// Reading the syntax help's texts line by line, the way a reader of lines
// of at most a given length does: a longer line comes in pieces, each piece
// counts as a line. Texts read from files have their CR-LF line ends made LF.
#pragma once

#include "windows.h"

#include <cstddef>
#include <string>
#include <string_view>

class TextLines {
public:
    explicit TextLines(std::string_view text) : m_text(text) {}
    // The next line with its LF, or its first `limit` characters; false at
    // the end of the text.
    bool next(size_t limit, std::string_view* line);
    // What is left after the lines read.
    std::string_view rest() const { return m_text.substr(m_at); }

private:
    std::string_view m_text;
    size_t m_at = 0;
};

// The file's bytes; false when it cannot be read whole.
bool read_file_bytes(const char* path, std::string* bytes);
// The file's text with CR-LF made LF; false when it cannot be read.
bool read_text_file(const char* path, std::string* text);
// The line without its line end (LF, and a CR before it).
std::string_view without_line_end(std::string_view line);
// Where `sought` first occurs in `text` compared in upper case, or npos.
size_t find_ignoring_case(std::string_view text, std::string_view sought);
// Line `line` of an edit control, read with at most `limit` characters.
std::string edit_line(HWND edit, int line, int limit);

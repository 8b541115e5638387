#pragma once
// A command file names one file per session kind: the k-th '$' of its text
// opens the entry of kind k, whose word follows after blanks and TABs and
// ends at a blank, a TAB or the line's end (CR or a lone LF).

#include <string_view>

// The word of kind k's entry: empty when the text has fewer than k '$' marks
// (or k < 1) or nothing follows the mark.
inline std::string_view command_file_entry(std::string_view text, int kind)
{
    if (kind < 1)
        return {};
    size_t at = std::string_view::npos;
    for (int n = 0; n < kind; ++n) {
        at = text.find('$', at == std::string_view::npos ? 0 : at + 1);
        if (at == std::string_view::npos)
            return {};
    }
    size_t start = text.find_first_not_of(" \t", at + 1);
    if (start == std::string_view::npos)
        return {};
    size_t end = text.find_first_of(" \t\r\n", start);
    std::string_view word = text.substr(start, end == std::string_view::npos ? end : end - start);
    // The word ends at a NUL too, as the file was once read into a C string.
    return word.substr(0, word.find('\0'));
}

// The word at the caret (see caret_word.h).
#include "caret_word.h"

#include "compiler_text.h"
#include "editor_state.h"

#include <cstring>

namespace {

// The longest line EM_GETLINE hands over here.
constexpr int max_line = caret_word_size - 1;

} // namespace

bool is_name_delimiter(char c)
{
    // strchr also finds the terminator of its string, so without the test of `c` a zero byte would
    // count as a name character.
    bool is_name_character = is_ansi_letter(c) || (c >= '0' && c <= '9') || (c && std::strchr("!#$%.@_", c));
    return !is_name_character;
}

std::string word_in_line(const std::string& line, int start, int end)
{
    int length = static_cast<int>(line.size());
    start = start < 0 ? 0 : start > length ? length : start;
    // `start` is clamped first and `end` then against it, which gives 0 <= start <= end <= length.
    // A selection that runs into later lines is cut at the end of this one.
    end = end < start ? start : end > length ? length : end;
    if (end > start)
        return line.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    int first = start;
    // Looking at the character before `first` also catches a caret just after a name. In "x =
    // count + 1", positions 6 and 9 both lead back to 4 and yield "count"; between two delimiters
    // the result is empty.
    while (first > 0 && !is_name_delimiter(line[first - 1]))
        --first;
    int last = first;
    while (last < length && !is_name_delimiter(line[last]))
        ++last;
    return line.substr(static_cast<size_t>(first), static_cast<size_t>(last - first));
}

void word_at_caret(char* buffer)
{
    buffer[0] = 0;
    HWND source = g_editor.source;
    if (!source)
        return;
    auto selection = static_cast<DWORD>(SendMessage(source, EM_GETSEL, 0, 0));
    int start = LOWORD(selection), end = HIWORD(selection);
    auto line = static_cast<int>(SendMessage(source, EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0));
    auto line_start = static_cast<int>(SendMessage(source, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    char text[max_line + 1] = "";
    // EM_GETLINE takes the buffer's size in its first word.
    WORD size = max_line;
    std::memcpy(text, &size, sizeof size);
    auto copied =
        static_cast<int>(SendMessage(source, EM_GETLINE, static_cast<WPARAM>(line), pointer_to_lparam(text)));
    // EM_GETLINE adds no terminator, so its count bounds the text. For an empty line it is 0,
    // which also keeps the size word out of the result.
    copied = copied < 0 ? 0 : copied > max_line ? max_line : copied;
    std::string word = word_in_line(std::string(text, static_cast<size_t>(copied)), start - line_start, end - line_start);
    copy_text(buffer, caret_word_size, word.c_str());
}

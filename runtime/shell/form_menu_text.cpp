// Reading the lines of a form's menu text (see form_menu_text.h).
#include "shell/form_menu_text.h"

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// The end of the line that starts at `start`, and the start of the next.
size_t line_end(std::string_view text, size_t start, size_t* next)
{
    size_t end = text.find_first_of("\r\n", start);
    // An unterminated last line sets *next to the text's size, which ends the loops that walk the
    // lines.
    if (end == std::string_view::npos) {
        *next = text.size();
        return text.size();
    }
    *next = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    return end;
}

// Removes spaces only, unlike trim_leading, so a TAB at the end stays.
std::string_view trim_trailing(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string_view trim_leading(std::string_view s)
{
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    return s;
}

} // namespace

size_t find_text_line(int line, std::string_view text)
{
    size_t start = 0;
    // The offset goes in by value, so start can also receive the next line's offset.
    for (int i = 0; i < line && start < text.size(); ++i)
        line_end(text, start, &start);
    return start < text.size() ? start : text.size();
}

MenuLine read_menu_line(std::string_view text, size_t start, size_t* next)
{
    size_t end = line_end(text, start, next);
    // The cut leaves *next alone, so the dropped tail is not read as another line.
    std::string_view line = text.substr(start, end - start).substr(0, max_menu_line);
    MenuLine result{};
    // Tested before trimming, which removes the blank that marks an item.
    result.is_item = !line.empty() && is_blank(line.front());
    if (result.is_item)
        line = trim_leading(line);
    line = trim_trailing(line);
    size_t comma = line.rfind(',');
    // "Save, as,X" gives the text "Save, as" and the name "X"; ",X" stays whole as text without a
    // name.
    if (comma != std::string_view::npos && comma > 0) {
        result.name = std::string(trim_trailing(trim_leading(line.substr(comma + 1))));
        line = trim_trailing(line.substr(0, comma));
    }
    result.text = std::string(line);
    return result;
}

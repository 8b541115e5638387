// SQL text scanning; see sql_text.h.
#include "sql_text.h"

// An empty text gives true. The first character outside blanks and comments settles the answer.
bool holds_only_blanks_and_comments(std::string_view text)
{
    size_t at = 0;
    while (at < text.size()) {
        char c = text[at];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++at;
        } else if (text.substr(at, 2) == "--") {
            size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else if (text.substr(at, 2) == "/*") {
            size_t end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            return false;
        }
    }
    return true;
}

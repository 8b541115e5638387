// Lines of the request editor (see select_generator.h). A line break is
// white space to SQL wherever a blank is, except inside a quoted text or
// identifier and after "--", where it would end the comment: a long line is
// continued only at a blank outside those, after the line's indentation.
#include "select_generator.h"

#include "builder_utilities.h"

#include "native_api.h"

namespace {

// Where the line may continue on a further line: the blanks outside quoted
// texts and identifiers, before any "--", after the leading blanks. The
// last such blank at or before `limit` when there is one, else the first
// after it; npos when there is none.
size_t continuation_point(const std::string& line, size_t limit)
{
    size_t start = line.find_first_not_of(' ');
    char quote = '\0';
    size_t last_before = std::string::npos;
    for (size_t i = start; i < line.size(); ++i) {
        char c = line[i];
        if (quote) {
            if (c == quote)
                quote = '\0';
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '-' && i + 1 < line.size() && line[i + 1] == '-') {
            break;
        } else if (c == ' ') {
            if (i > limit)
                return last_before != std::string::npos ? last_before : i;
            last_before = i;
        }
    }
    return last_before;
}

} // namespace

void add_request_line(HWND window, const std::string& line)
{
    const char* request = builder_object_name(BuilderObject::Request);
    std::string rest = line;
    while (rest.size() > MAX_REQUEST_LINE) {
        size_t point = continuation_point(rest, MAX_REQUEST_LINE);
        if (point == std::string::npos)
            break;
        api_add_item(window, request, rest.substr(0, point).c_str());
        rest.erase(0, point + 1);
    }
    api_add_item(window, request, rest.c_str());
}

void show_request_from_start(HWND window)
{
    api_set_position(window, builder_object_name(BuilderObject::Request), 1, 1);
}

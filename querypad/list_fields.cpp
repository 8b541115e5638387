// Fields of list entries (see list_fields.h).
#include "list_fields.h"

#include "form_record.h"
#include "native_api.h"
#include "shell/shell.h"

#include <cstring>

namespace {

// The C API's object property number that reads an object's kind.
constexpr int32_t KIND_PROPERTY = 3;
constexpr size_t FIELD_BUFFER_SIZE = 256;
constexpr char TAB = '\t';

bool gives_fields(int32_t kind)
{
    return kind == static_cast<int32_t>(ObjectKind::Table) || kind == static_cast<int32_t>(ObjectKind::ExtendedTable) ||
           kind == static_cast<int32_t>(ObjectKind::OptionList);
}

// The '\0' test matters while no data separator is set: without it the terminating NUL would count
// as a separator, and only TAB should then split fields.
bool is_separator(char c) { return c == TAB || (data_separator != '\0' && c == data_separator); }

} // namespace

int16_t pick_list_field(const char* text, int16_t field, char* buffer)
{
    const char* start = text;
    // Each pass skips one field and its separator. For field 2 of "a", TAB, "b" the single pass
    // leaves start at "b"; for field 3 the second pass meets the NUL and stops there, so a field
    // past the last comes out empty with length 0.
    for (int16_t n = 1; n < field && *start; ++n) {
        while (*start && !is_separator(*start))
            ++start;
        if (*start)
            ++start;
        else
            break;
    }
    size_t length = 0;
    // Stopping at 255 characters leaves the last of the buffer's 256 bytes for the NUL; a longer
    // field is cut.
    while (start[length] && !is_separator(start[length]) && length < FIELD_BUFFER_SIZE - 1)
        ++length;
    // memmove keeps the copy right even when buffer and text overlap, as when a field is picked in
    // place.
    std::memmove(buffer, start, length);
    buffer[length] = '\0';
    return static_cast<int16_t>(length);
}

bool fits_one_cell(const char* text)
{
    size_t length = 0;
    for (; text[length]; ++length) {
        if (is_separator(text[length]))
            return false;
    }
    return length < FIELD_BUFFER_SIZE;
}

int16_t read_list_entry(HWND window, const char* object, int16_t row, char* buffer)
{
    buffer[0] = '\0';
    return api_get_value(window, object, buffer, row, 1);
}

int16_t read_list_field(HWND window, const char* object, int16_t row, int16_t field, char* buffer)
{
    buffer[0] = '\0';
    if (field < 1)
        field = 1;
    if (gives_fields(api_get_property(window, object, KIND_PROPERTY)))
        return api_get_value(window, object, buffer, row, field);
    char entry[FIELD_BUFFER_SIZE];
    // The local entry is read only after a nonzero result; on 0 the caller's buffer stays empty
    // from the first line.
    if (!api_get_value(window, object, entry, row, 1))
        return 0;
    return pick_list_field(entry, field, buffer);
}

// String, number and date functions of the built-ins.
#include "script/text_builtins.h"

#include "shell/shell.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Works on NUL-terminated single-byte texts and writes each text result into a buffer the caller
// supplies. The substring, trim and padding functions measure their input with text_length, which
// stops at 255, and write through copy_span, so a result and its NUL fit in 256 bytes. Numbers are
// read by cutting out a decimal prefix first and converting only that. The date and time functions
// take their order, separators and suffixes from shared settings.
constexpr int32_t text_capacity = 255;

void copy_span(const char* from, int32_t count, char* out)
{
    // memmove allows out to overlap the source; count must not be negative, and out needs count +
    // 1 bytes.
    std::memmove(out, from, static_cast<size_t>(count));
    out[count] = '\0';
}

bool is_digit(char c)
{
    // A plain range test does not depend on the locale and accepts negative char values, which
    // isdigit does not.
    return c >= '0' && c <= '9';
}

// The length of the longest decimal number at the start of the text.
size_t decimal_prefix(const char* text)
{
    size_t at = 0;
    if (text[at] == '+' || text[at] == '-')
        ++at;
    size_t digits = 0;
    while (is_digit(text[at])) {
        ++at;
        ++digits;
    }
    if (text[at] == '.') {
        ++at;
        while (is_digit(text[at])) {
            ++at;
            ++digits;
        }
    }
    // Digits may stand on either side of the point, so ".5" and "5." count, but a lone sign or
    // point is no number.
    if (digits == 0)
        return 0;
    if (text[at] == 'e' || text[at] == 'E') {
        size_t exponent = at + 1;
        if (text[exponent] == '+' || text[exponent] == '-')
            ++exponent;
        // The exponent belongs to the number only when a digit follows: "12e+3" gives 5, while
        // "12e+" gives 2 and leaves the rest unread.
        if (is_digit(text[exponent])) {
            while (is_digit(text[exponent]))
                ++exponent;
            at = exponent;
        }
    }
    return at;
}

} // namespace

int32_t first_char_code(const char* text)
{
    // The cast makes the result independent of whether char is signed: byte 0xE9 gives -23.
    return static_cast<signed char>(text[0]);
}

void char_from_code(int32_t code, char* out)
{
    // The divisor is 255, not 256: code 300 becomes 45, and 510 becomes 0, which yields an empty
    // text.
    if (code >= 256)
        code %= 255;
    out[0] = static_cast<char>(code & 0xFF);
    out[1] = '\0';
}

void left_text(const char* text, int32_t count, char* out)
{
    int32_t length = text_length(text);
    copy_span(text, count <= 0 ? 0 : count > length ? length : count, out);
}

void right_text(const char* text, int32_t count, char* out)
{
    int32_t length = text_length(text);
    int32_t kept = count <= 0 ? 0 : count > length ? length : count;
    // The copy starts kept characters before the end: "abcdef" with count 2 starts at index 4 and
    // gives "ef".
    copy_span(text + length - kept, kept, out);
}

void mid_text(const char* text, int32_t start, int32_t length, char* out)
{
    int32_t total = text_length(text);
    if (start <= 0 || length == 0 || start > total) {
        out[0] = '\0';
        return;
    }
    // Counts the characters from start to the end, both included: "abcdef" from 3 leaves 4. A
    // negative length asks for all of them.
    int32_t rest = total - start + 1;
    copy_span(text + start - 1, length < 0 || length > rest ? rest : length, out);
}

void format_real(double value, char* out)
{
    // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 prints as 0.3.
    std::snprintf(out, text_capacity + 1, "%.15lg", value);
}

void format_integer(int32_t value, char* out)
{
    std::snprintf(out, text_capacity + 1, "%ld", static_cast<long>(value));
}

double text_to_real(const char* text)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    // strtod on the whole text would also accept forms such as "inf" or "0x1F"; with the prefix
    // cut out first, these read as 0.
    size_t length = decimal_prefix(text);
    if (length == 0)
        return 0.0;
    char number[text_capacity + 1];
    copy_span(text, static_cast<int32_t>(length), number);
    return std::strtod(number, nullptr);
}

int32_t text_length(const char* text)
{
    return static_cast<int32_t>(strnlen(text, text_capacity));
}

int32_t fill_text(int32_t count, char character, char* out)
{
    if (count <= 0)
        count = 0;
    if (count > text_capacity)
        count = text_capacity;
    std::memset(out, character, static_cast<size_t>(count));
    out[count] = '\0';
    return count;
}

int32_t blank_text(int32_t count, char* out)
{
    return fill_text(count, ' ', out);
}

int32_t find_text(const char* text, const char* sought, int32_t start)
{
    // Measuring one character past the limit tells an overlong text from one of exactly 255; an
    // overlong text is reported as not found, not searched in part.
    size_t length = strnlen(text, text_capacity + 1);
    size_t sought_length = strnlen(sought, text_capacity + 1);
    if (length > text_capacity || sought_length > text_capacity)
        return 0;
    if (start <= 0 || static_cast<size_t>(start) > length)
        return 0;
    if (sought_length == 0)
        return start;
    // The search is 0-based and the script's positions 1-based: "bc" in "abcabc" from 3 is
    // searched from index 2, found at 4 and returned as 5.
    size_t found = std::string_view(text, length).find(std::string_view(sought, sought_length),
                                                        static_cast<size_t>(start - 1));
    return found == std::string_view::npos ? 0 : static_cast<int32_t>(found) + 1;
}

void trim_leading(const char* text, char* out)
{
    while (*text == ' ')
        ++text;
    copy_span(text, text_length(text), out);
}

void trim_trailing(const char* text, char* out)
{
    int32_t length = text_length(text);
    while (length > 0 && text[length - 1] == ' ')
        --length;
    copy_span(text, length, out);
}

int32_t trim_both(const char* text, char* out)
{
    while (*text == ' ')
        ++text;
    // Returns the code of the last character kept, 0 when only blanks were given. Only spaces are
    // trimmed, not tabs.
    trim_trailing(text, out);
    int32_t length = text_length(out);
    return length > 0 ? static_cast<unsigned char>(out[length - 1]) : 0;
}

void pad_text(const char* text, int32_t count, const char* pad, char* out)
{
    int32_t length = text_length(text);
    copy_span(text, length, out);
    if (count > text_capacity)
        count = text_capacity;
    // A text already long enough stays whole; padding never shortens it.
    if (pad[0] == '\0' || count <= length)
        return;
    // fill_text also writes the new NUL: "ab" padded to 5 with "*" gets three stars after index 1.
    fill_text(count - length, pad[0], out + length);
}

void overlay_text(const char* text, int32_t start, const char* replacement, int32_t count, char* out)
{
    int32_t length = text_length(text);
    copy_span(text, length, out);
    int32_t replacement_length = text_length(replacement);
    if (start < 1 || start > length || count == 0 || replacement_length == 0)
        return;
    // A negative count means the whole replacement.
    if (count < 0 || count > replacement_length)
        count = replacement_length;
    // Cutting at the room left keeps the NUL copied earlier in place: "abcdef" overlaid from 5
    // with "XYZ" has room for 2 and becomes "abcdXY".
    int32_t room = length - start + 1;
    std::memcpy(out + start - 1, replacement, static_cast<size_t>(count < room ? count : room));
}

void format_fixed(double value, int32_t width, int32_t decimals, char* out)
{
    // The width is only a minimum, so a huge value can still exceed it; the size given to snprintf
    // bounds the output.
    width = width < 0 ? 0 : width > 25 ? 25 : width;
    decimals = decimals < 0 ? 0 : decimals > 15 ? 15 : decimals;
    if (decimals > 0)
        std::snprintf(out, text_capacity + 1, "%#*.*lf", static_cast<int>(width), static_cast<int>(decimals), value);
    else
        std::snprintf(out, text_capacity + 1, "%*lf", static_cast<int>(width), value);
}

void date_text(const DosTimestamp& now, char* out)
{
    unsigned year = now.year - 1900u;
    unsigned first = now.month, second = now.day, third = year;
    // Any other order is month, day, year: 5 March 1995 has the fields 03, 05, 95; order 1 gives
    // 05, 03, 95 and order 2 gives 95, 03, 05.
    if (date_order == 1) {
        first = now.day;
        second = now.month;
    } else if (date_order == 2) {
        first = year;
        second = now.month;
        third = now.day;
    }
    std::snprintf(out, text_capacity + 1, "%02u%c%02u%c%02u", first, date_separator, second, date_separator, third);
}

void time_text(const DosTimestamp& now, char* out)
{
    // Format 1 is the 24-hour clock and carries no suffix.
    if (time_format == 1) {
        std::snprintf(out, text_capacity + 1, "%02u%c%02u", static_cast<unsigned>(now.hour), time_separator,
                      static_cast<unsigned>(now.minute));
        return;
    }
    // Hour 15 becomes 3 and gets pm_text; 12 stays 12 and gets pm_text too.
    unsigned hour = now.hour > 12 ? now.hour - 12u : now.hour;
    std::snprintf(out, text_capacity + 1, "%02u%c%02u%s", hour, time_separator, static_cast<unsigned>(now.minute),
                  now.hour > 11 ? pm_text : am_text);
}

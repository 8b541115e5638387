// The compiler's string table and its formatter.
#include "compiler_strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Builds one constant table of ids and texts from three X-macro lists, and serves it in two ways:
// finding a string by its number, and filling a message format with arguments. Each lookup ends in
// string_of_id, a binary search that relies on the table being in ascending id order, which is
// checked when the program is built. An id without an entry gives an empty view, not an error. The
// formatter knows nothing of the table; format_string_resource fetches the text and hands it over.
// The table is never changed at run time, and output goes only to the caller's buffer.
struct StringEntry {
    int id;
    std::string_view text;
};

// The messages, then the token names, whose ids are above every message's,
// then the event names above the tokens.
constexpr StringEntry s_strings[] = {
#define X(name, id, text) {id, text},
    FOR_EACH_COMPILER_STRING(X)
#undef X
#define X(name, code, text) {code, text},
    FOR_EACH_TOKEN(X)
#undef X
#define X(name, id, text) {id, text},
    FOR_EACH_EVENT_NAME_STRING(X)
#undef X
};

// Compares neighbours and demands a strict rise, so a repeated id is refused as well as a
// misplaced one. With a row of id 4 placed after the row of id 5, the test 5 >= 4 is true and the
// build stops at the static_assert.
constexpr bool is_sorted_by_id()
{
    for (size_t i = 1; i < std::size(s_strings); ++i)
        if (s_strings[i - 1].id >= s_strings[i].id)
            return false;
    return true;
}
static_assert(is_sorted_by_id(), "string ids are searched by halves");

std::string_view string_of_id(int id)
{
    const auto* end = std::end(s_strings);
    // Finds the first entry whose id is not below the wanted one, which in a numbering with gaps
    // may be a different string. Id 3 has no row, so the search stops at the entry of id 5.
    const auto* it = std::lower_bound(std::begin(s_strings), end, id,
                                      [](const StringEntry& s, int value) { return s.id < value; });
    // Both tests are needed: an id above the last entry gives `end`, which must not be read, and
    // an id in a gap gives its higher neighbour, whose text would be the wrong one.
    return it != end && it->id == id ? it->text : std::string_view{};
}

}  // namespace

std::string_view compiler_string(CompilerString id)
{
    return string_of_id(static_cast<int>(id));
}

std::string_view token_text(int token)
{
    // The range test comes first because tokens share the table with the messages. Without it,
    // token 40 would come back as "parameter identifier already defined : %s" instead of an empty
    // view.
    return token >= FIRST_KEYWORD_TOKEN && token <= LAST_KEYWORD_TOKEN ? string_of_id(token) : std::string_view{};
}

// Copies the text as it stands: directives such as %s are not replaced, so the result can still
// serve as a format.
int load_string_resource(char* buffer, CompilerString id)
{
    auto text = compiler_string(id);
    // One byte of the 256 is kept for the NUL, so a text of 300 characters would be cut to 255 and
    // the NUL would land on index 255, the last one.
    size_t n = std::min<size_t>(text.size(), 255);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

// Supplies exactly one argument, so only the first directive is filled from it and later ones
// vanish. A format that begins with %d takes the argument's number, which is 0: "Error %d opening
// %s." with any text gives "Error 0 opening .". Formats with several directives need
// format_message itself. A null text counts as empty.
int format_string_resource(char* buffer, CompilerString id, const char* text)
{
    MessageArgument argument{true, text ? text : "", 0};
    return format_message(buffer, 256, compiler_string(id), &argument, 1);
}

int format_message(char* out, int size, std::string_view format, const MessageArgument* arguments, int count)
{
    // Counts the characters stored, not those the full message would have needed, so a cut result
    // returns size - 1, just as an exact fit does.
    int length = 0;
    int next = 0;
    // All output passes through here, so the limit is kept in one place. Once the buffer is full,
    // the scan goes on but stores nothing more. Argument text is copied without being scanned
    // again, so a "%d" inside a file name stays as it is.
    auto put = [&](std::string_view piece) {
        for (char c : piece)
            if (length < size - 1)
                out[length++] = c;
    };
    for (size_t i = 0; i < format.size(); ++i) {
        std::string_view rest = format.substr(i);
        std::string_view directive;
        // No directive is the beginning of another one, so the order of this list does not affect
        // which one matches.
        for (std::string_view d : {"%s", "%ld", "%lg", "%d", "%c"})
            if (rest.starts_with(d)) {
                directive = d;
                break;
            }
        // A "%" that starts no directive is copied alone and the scan goes on at the next
        // character. "%, #" therefore comes out unchanged, and "%%" stays two characters, since it
        // is not an escape here.
        if (directive.empty()) {
            put(format.substr(i, 1));
            continue;
        }
        // Moves to the directive's last character; the loop's own step then passes it. For "%ld",
        // i rises by 2 here and by 1 in the loop.
        i += directive.size() - 1;
        // A directive without an argument left is dropped from the output, and the array is not
        // read beyond `count`.
        if (next >= count)
            continue;
        const MessageArgument& a = arguments[next++];
        char number[40];
        if (directive == "%s") {
            // A number given to %s prints nothing; it is not converted to digits. It still uses up
            // its argument, so the following directives keep their places.
            put(a.is_text && a.text ? a.text : "");
        } else if (directive == "%c") {
            char c = static_cast<char>(static_cast<long>(a.number));
            // The length is given explicitly because `c` has no NUL after it. A number of 0 is
            // stored as a real NUL, which is counted in the returned length though a C string
            // reader stops there.
            put(std::string_view(&c, 1));
        } else if (directive == "%lg") {
            // For a double, printf treats %lg and %g alike. Six significant digits are kept, so
            // 3.14159265 prints as 3.14159 and 1234567 as 1.23457e+06.
            std::snprintf(number, sizeof number, "%g", a.number);
            put(number);
        } else {
            // Serves both %d and %ld, as the argument holds a double whatever the directive says.
            // The cast drops the fraction toward zero, so 2.7 prints as 2 and -2.7 as -2; the
            // value must lie within the range of long.
            std::snprintf(number, sizeof number, "%ld", static_cast<long>(a.number));
            put(number);
        }
    }
    // `length` never exceeds size - 1, so the NUL fits whenever size is at least 1, even after a
    // cut.
    out[length] = 0;
    return length;
}

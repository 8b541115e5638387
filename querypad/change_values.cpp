// The SQL text of a value typed for a column (see change_forms.h).
#include "change_forms.h"

#include "select_generator.h"

#include "native_api.h"

#include "win/kernel_text.h"

namespace {

constexpr char RAW_MARK = '~';
constexpr char NULL_WORD[] = "null";
constexpr char REFUSAL_CAPTION[] = "!?!";

std::string trimmed(const char* text)
{
    std::string value = text ? text : "";
    size_t first = value.find_first_not_of(" \t");
    // Text of nothing but blanks and TABs ends here, since substr from npos would throw.
    if (first == std::string::npos)
        return "";
    size_t last = value.find_last_not_of(" \t");
    return value.substr(first, last - first + 1);
}

} // namespace

std::string column_value_text(const char* typed, bool needs_quotes)
{
    std::string value = trimmed(typed);
    // Tested before the quoting, so an expression stays bare even in a column that needs quotes.
    // What follows the mark is not trimmed again.
    if (!value.empty() && value.front() == RAW_MARK)
        return value.substr(1);
    // The whole trimmed value is compared: " NULL " stays bare, "null x" gets quoted.
    if (!needs_quotes || lstrcmpi(value.c_str(), NULL_WORD) == 0)
        return value;
    return quoted_value(value);
}

bool is_writable_value(const char* typed)
{
    std::string value = trimmed(typed);
    // The search skips index 0: "~a" passes, "a~b" and "~~a" do not. An empty value passes too.
    return value.find(RAW_MARK, 1) == std::string::npos;
}

void refuse_unwritable_value(HWND window, const char* column)
{
    std::string text = std::string("The value of ") + column +
                       " holds a \"~\", which a statement cannot carry: nothing is written.";
    api_message(window, REFUSAL_CAPTION, text.c_str());
}

// Field values in a record buffer: texts stored left-justified, numbers
// right-justified with their decimals, fields read as texts.
#include "number_text.h"
#include "xblink.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace xblink {
namespace {

// Converts between C strings and the fixed-width, blank-padded fields of a record buffer. Storing
// a number first validates it with parse_number, then formats it from its digits with
// decimal_text, and falls back to the parsed double for forms such as exponents. The result is
// copied into the field only once it is known to fit. Blanks around a number are trimmed here, and
// a text of blanks alone becomes empty, which counts as no number.
std::string_view trimmed(std::string_view text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// True for an empty text too, so callers check for emptiness themselves.
bool is_digits(std::string_view text) { return text.find_first_not_of("0123456789") == std::string_view::npos; }

// A number written in plain decimals (a sign, digits, a point and
// decimals), rounded half away from zero to `decimals` places as fixed-point
// text; false for any other form (an exponent). It keeps every digit, where
// a double keeps about 17.
bool decimal_text(std::string_view text, WORD decimals, std::string* out)
{
    text = trimmed(text);
    bool is_negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // One side of the point may be empty, so ".5" and "5." pass, but a lone point or sign does
    // not.
    if ((whole.empty() && fraction.empty()) || !is_digits(whole) || !is_digits(fraction))
        return false;
    // Every digit of the rounded number, its decimals padded with zeros.
    std::string digits = std::string(whole) + std::string(fraction.substr(0, decimals));
    // "12.5" with 2 decimals gives "125" so far and needs one zero, making "1250".
    digits.append(whole.size() + decimals - digits.size(), '0');
    if (fraction.size() > decimals && fraction[decimals] >= '5') {
        size_t at = digits.size();
        // A carry turns trailing nines into zeros. "9.996" with 2 decimals has the digits "999",
        // which become "000" and then "1000" by the inserted 1, giving "10.00".
        while (at > 0 && digits[at - 1] == '9')
            digits[--at] = '0';
        if (at == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[at - 1];
    }
    std::string integer = digits.substr(0, digits.size() - decimals);
    // Leading zeros are dropped, but one stays before the point: "007" becomes "7" and ".5" gets
    // "0".
    size_t first = integer.find_first_not_of('0');
    integer = first == std::string::npos ? "0" : integer.substr(first);
    std::string number = integer + (decimals ? "." + digits.substr(digits.size() - decimals) : "");
    // -0.00 is 0.00.
    bool is_zero = number.find_first_not_of("0.") == std::string::npos;
    *out = (is_negative && !is_zero ? "-" : "") + number;
    return true;
}

} // namespace

bool parse_number(std::string_view text, double* value)
{
    text = trimmed(text);
    // std::from_chars takes a minus sign but no plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // The whole text must be consumed, which refuses "12abc"; the finite test refuses "inf" and
    // "nan", which from_chars accepts.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(*value);
}

} // namespace xblink

using xblink::parse_number;

int WINAPI xb_store_text(LPSTR field, char justification, WORD width, LPCSTR text) noexcept
{
    if (!field || !text || justification != 'L')
        return XB_BAD_ARGUMENT;
    // The search for the NUL stops at width, so a longer text is cut and the padding length below
    // cannot go negative.
    size_t length = strnlen(text, width);
    std::memcpy(field, text, length);
    std::memset(field + length, ' ', width - length);
    return XB_OK;
}

int WINAPI xb_store_number(LPCSTR text, WORD width, WORD decimals, LPSTR field) noexcept
{
    double value;
    if (!text || !field || width == 0 || decimals > 15 || !parse_number(text, &value))
        return XB_BAD_ARGUMENT;
    std::string number;
    if (!xblink::decimal_text(text, decimals, &number)) {
        // Room for the longest result: 309 digits, a sign, a point and 15 decimals.
        char digits[400];
        auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
        if (error != std::errc())
            return XB_BAD_ARGUMENT;
        number.assign(digits, end);
        // -0.00 is 0.00.
        if (number.front() == '-' && number.find_first_not_of("-0.") == std::string::npos)
            number.erase(0, 1);
    }
    // A number too wide is refused rather than cut, before the field is touched.
    if (number.size() > width)
        return XB_BAD_ARGUMENT;
    std::memset(field, ' ', width - number.size());
    std::memcpy(field + width - number.size(), number.data(), number.size());
    return XB_OK;
}

int WINAPI xb_read_field(LPCSTR field, WORD width, LPSTR text) noexcept
{
    if (!field || !text)
        return XB_BAD_ARGUMENT;
    std::memcpy(text, field, width);
    text[width] = 0;
    return XB_OK;
}

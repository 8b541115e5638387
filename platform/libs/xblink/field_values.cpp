// Field values in a record buffer: texts stored left-justified, numbers
// right-justified with their decimals, fields read as texts.
#include "number_text.h"
#include "xblink.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace xblink {
namespace {

std::string_view trimmed(std::string_view text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

bool parse_number(std::string_view text, double* value)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(*value);
}

} // namespace xblink

using xblink::parse_number;

int WINAPI xb_store_text(LPSTR field, char justification, WORD width, LPCSTR text) noexcept
{
    if (!field || !text || justification != 'L')
        return XB_BAD_ARGUMENT;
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
    char digits[400];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return XB_BAD_ARGUMENT;
    std::string_view number(digits, static_cast<size_t>(end - digits));
    // -0.00 is 0.00.
    if (number.front() == '-' && number.find_first_not_of("-0.") == std::string_view::npos)
        number.remove_prefix(1);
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

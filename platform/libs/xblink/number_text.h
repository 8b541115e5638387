// Numbers as the texts of fields and keys: the C form whatever the locale.
#pragma once

#include <string_view>

namespace xblink {

// The number a text holds (blanks around it allowed): an optional sign,
// digits, a point and decimals or an exponent. False for anything else and
// for infinities.
bool parse_number(std::string_view text, double* value);

} // namespace xblink

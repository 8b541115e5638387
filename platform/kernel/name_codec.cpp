// Names across the character sets, over the layer's one set of code-page
// tables (kernel/codepage.h).
#include "kernel/name_codec.h"

#include "kernel/codepage.h"

namespace platform {

namespace {

// Converts names between character sets and compares them without regard to case. ANSI, OEM and
// upper-case conversions go through map_bytes, which replaces each byte by one other and so keeps
// the length; the UTF-8 pair uses whole-string conversions, because a character there can take
// several bytes.
std::string map_bytes(std::string_view text, uint8_t (*map)(uint8_t))
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(map(static_cast<uint8_t>(c)));
    return out;
}

} // namespace

std::string utf8_from_ansi(std::string_view ansi) { return ansi_to_utf8(ansi); }
std::string ansi_from_utf8(std::string_view utf8) { return utf8_to_ansi(utf8); }
std::string oem_from_ansi(std::string_view ansi) { return map_bytes(ansi, ansi_to_oem_char); }
std::string ansi_from_oem(std::string_view oem) { return map_bytes(oem, oem_to_ansi_char); }

std::string ansi_upper_copy(std::string text) { return map_bytes(text, ansi_to_upper); }

// Upper-casing maps one byte to one byte, so names of different lengths can be refused before any
// byte is compared.
bool ansi_equal_nocase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ansi_to_upper(static_cast<uint8_t>(a[i])) != ansi_to_upper(static_cast<uint8_t>(b[i])))
            return false;
    return true;
}

} // namespace platform

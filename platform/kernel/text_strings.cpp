// The lstr functions, the Ansi case and step functions, IsChar* and the
// OEM conversions, over the tables of codepage.h. A null string counts as
// empty; a null destination makes lstrcpy and lstrcat return nullptr.
#include <cstring>

#include "kernel/codepage.h"

using platform::ansi_to_lower;
using platform::ansi_to_upper;

namespace {

std::string_view view(LPCSTR text) { return text ? std::string_view(text) : std::string_view(); }

uint8_t byte_of(char c) { return static_cast<uint8_t>(c); }

void map_bytes(LPSTR text, size_t length, uint8_t (*map)(uint8_t))
{
    for (size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(map(byte_of(text[i])));
}

// AnsiUpper and AnsiLower: a character in the low byte of a small pointer
// value, else a string.
LPSTR map_string_or_char(LPSTR text, uint8_t (*map)(uint8_t))
{
    if (IS_INTRESOURCE(text))
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(map(static_cast<uint8_t>(RESOURCE_ID(text)))));
    map_bytes(text, std::strlen(text), map);
    return text;
}

// Source and destination may be the same buffer: each byte is read before
// it is written.
void convert(LPCSTR source, LPSTR destination, size_t length, uint8_t (*map)(uint8_t))
{
    if (!source || !destination)
        return;
    for (size_t i = 0; i < length; ++i)
        destination[i] = static_cast<char>(map(byte_of(source[i])));
}

} // namespace

int WINAPI lstrlen(LPCSTR text) { return static_cast<int>(view(text).size()); }

LPSTR WINAPI lstrcpy(LPSTR destination, LPCSTR source)
{
    if (!destination)
        return nullptr;
    std::string_view s = view(source);
    if (!s.empty())
        std::memmove(destination, s.data(), s.size());
    destination[s.size()] = '\0';
    return destination;
}

LPSTR WINAPI lstrcpyn(LPSTR destination, LPCSTR source, int size)
{
    if (!destination || size <= 0)
        return destination;
    // Reads no further than it copies: the source need not end in the size.
    std::string_view s = source ? std::string_view(source, strnlen(source, static_cast<size_t>(size - 1))) : "";
    if (!s.empty())
        std::memmove(destination, s.data(), s.size());
    destination[s.size()] = '\0';
    return destination;
}

LPSTR WINAPI lstrcat(LPSTR destination, LPCSTR source)
{
    if (!destination)
        return nullptr;
    lstrcpy(destination + std::strlen(destination), source);
    return destination;
}

int WINAPI lstrcmp(LPCSTR a, LPCSTR b) { return platform::ansi_collate(view(a), view(b), platform::CaseRule::Sensitive); }
int WINAPI lstrcmpi(LPCSTR a, LPCSTR b) { return platform::ansi_collate(view(a), view(b), platform::CaseRule::Ignored); }

LPSTR WINAPI AnsiUpper(LPSTR text) { return map_string_or_char(text, ansi_to_upper); }
LPSTR WINAPI AnsiLower(LPSTR text) { return map_string_or_char(text, ansi_to_lower); }

UINT WINAPI AnsiUpperBuff(LPSTR text, UINT length)
{
    if (!text)
        return 0;
    map_bytes(text, length, ansi_to_upper);
    return length;
}

UINT WINAPI AnsiLowerBuff(LPSTR text, UINT length)
{
    if (!text)
        return 0;
    map_bytes(text, length, ansi_to_lower);
    return length;
}

LPSTR WINAPI AnsiNext(LPCSTR current)
{
    if (!current)
        return nullptr;
    return const_cast<LPSTR>(*current ? current + 1 : current);
}

LPSTR WINAPI AnsiPrev(LPCSTR start, LPCSTR current)
{
    if (!current || current <= start)
        return const_cast<LPSTR>(start);
    return const_cast<LPSTR>(current - 1);
}

BOOL WINAPI IsCharAlpha(char c) { return platform::ansi_is_alpha(byte_of(c)); }
BOOL WINAPI IsCharAlphaNumeric(char c) { return platform::ansi_is_alpha(byte_of(c)) || platform::ansi_is_digit(byte_of(c)); }
BOOL WINAPI IsCharUpper(char c) { return platform::ansi_is_upper(byte_of(c)); }
BOOL WINAPI IsCharLower(char c) { return platform::ansi_is_lower(byte_of(c)); }

void WINAPI AnsiToOem(LPCSTR source, LPSTR destination)
{
    convert(source, destination, view(source).size() + 1, platform::ansi_to_oem_char);
}
void WINAPI OemToAnsi(LPCSTR source, LPSTR destination)
{
    convert(source, destination, view(source).size() + 1, platform::oem_to_ansi_char);
}
void WINAPI AnsiToOemBuff(LPCSTR source, LPSTR destination, UINT length)
{
    convert(source, destination, length, platform::ansi_to_oem_char);
}
void WINAPI OemToAnsiBuff(LPCSTR source, LPSTR destination, UINT length)
{
    convert(source, destination, length, platform::oem_to_ansi_char);
}

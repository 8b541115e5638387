// The code page of a dBASE table's texts and of its index keys, named by
// the language driver byte of the table's header, and the turning of those
// texts into the Windows set and back.
//
// The layer knows the OEM set (850) and the Windows set (1252); code page
// 437, which most dBASE tables of the United States and many of Western
// Europe name, has its own table here. A table of any other code page (852,
// 866, 1250, 1251, ...) shows each of its letters beyond ASCII as '?',
// rather than as the letter of another code page, and refuses a text
// holding such a letter, which it could store only as the wrong one. A
// letter of 437 that the Windows set lacks (lines, Greek, mathematics)
// shows as '?' too.
#include "data/dbf_slots.h"

#include "win/kernel_text.h"

#include <algorithm>

namespace {

struct LanguageDriver {
    BYTE driver;
    DbfCodePage code_page;
};

// The drivers of the code pages known here; 0 (none named, as
// dBASE III writes it) is the OEM set.
constexpr LanguageDriver language_drivers[] = {
    {0x00, DbfCodePage::Oem},  {0x02, DbfCodePage::Oem},  {0x0A, DbfCodePage::Oem},  {0x0E, DbfCodePage::Oem},
    {0x10, DbfCodePage::Oem},  {0x12, DbfCodePage::Oem},  {0x14, DbfCodePage::Oem},  {0x16, DbfCodePage::Oem},
    {0x1A, DbfCodePage::Oem},  {0x1D, DbfCodePage::Oem},  {0x25, DbfCodePage::Oem},  {0x37, DbfCodePage::Oem},
    {0x03, DbfCodePage::Ansi}, {0x57, DbfCodePage::Ansi}, {0x58, DbfCodePage::Ansi}, {0x59, DbfCodePage::Ansi},
    {0x01, DbfCodePage::Oem437}, {0x09, DbfCodePage::Oem437}, {0x0B, DbfCodePage::Oem437}, {0x0D, DbfCodePage::Oem437},
    {0x0F, DbfCodePage::Oem437}, {0x11, DbfCodePage::Oem437}, {0x15, DbfCodePage::Oem437}, {0x18, DbfCodePage::Oem437},
    {0x19, DbfCodePage::Oem437}, {0x1B, DbfCodePage::Oem437},
};

// The Windows letter of each byte of code page 437 from 0x80 on; 0 where
// the Windows set has none.
constexpr BYTE windows_of_437[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5, // 0x80
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0,    0x83, // 0x90
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0,    0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB, // 0xA0
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    // 0xB0
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    // 0xC0
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    // 0xD0
    0,    0xDF, 0,    0,    0,    0,    0xB5, 0,    0,    0,    0,    0,    0,    0,    0,    0,    // 0xE0
    0,    0xB1, 0,    0,    0,    0,    0xF7, 0,    0xB0, 0,    0xB7, 0,    0,    0xB2, 0,    0xA0, // 0xF0
};

std::string text_from_437(const std::string& text)
{
    std::string shown = text;
    for (char& c : shown) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80)
            c = windows_of_437[byte - 0x80] ? static_cast<char>(windows_of_437[byte - 0x80]) : '?';
    }
    return shown;
}

// False when the text holds a letter that code page 437 lacks.
bool text_to_437(const std::string& text, std::string* stored)
{
    std::string bytes = text;
    for (char& c : bytes) {
        auto letter = static_cast<unsigned char>(c);
        if (letter < 0x80)
            continue;
        const BYTE* found = std::find(std::begin(windows_of_437), std::end(windows_of_437), letter);
        if (found == std::end(windows_of_437))
            return false;
        c = static_cast<char>(0x80 + (found - std::begin(windows_of_437)));
    }
    *stored = bytes;
    return true;
}

bool is_ascii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

DbfCodePage dbf_code_page(BYTE language_driver)
{
    for (LanguageDriver known : language_drivers)
        if (known.driver == language_driver)
            return known.code_page;
    return DbfCodePage::Unavailable;
}

std::string dbf_text_to_ansi(DbfCodePage code_page, const std::string& text)
{
    switch (code_page) {
    case DbfCodePage::Oem: return oem_to_ansi_text(text);
    case DbfCodePage::Ansi: return text;
    case DbfCodePage::Oem437: return text_from_437(text);
    case DbfCodePage::Unavailable: break;
    }
    std::string shown = text;
    std::replace_if(shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }, '?');
    return shown;
}

bool ansi_to_dbf_text(DbfCodePage code_page, const std::string& text, std::string* stored)
{
    switch (code_page) {
    case DbfCodePage::Oem: *stored = ansi_to_oem_text(text.c_str()); return true;
    case DbfCodePage::Ansi: *stored = text; return true;
    case DbfCodePage::Oem437: return text_to_437(text, stored);
    case DbfCodePage::Unavailable: break;
    }
    if (!is_ascii(text))
        return false;
    *stored = text;
    return true;
}

// The code page of a dBASE table's texts and of its index keys, named by
// the language driver byte of the table's header, and the turning of those
// texts into the Windows set and back.
//
// The layer knows two code pages: the OEM set (850) and the Windows set
// (1252). A table of any other code page (437, 852, 866, 1250, 1251, ...)
// shows each of its letters beyond ASCII as '?', rather than as the letter
// of another code page, and refuses a text holding such a letter, which it
// could store only as the wrong one.
#include "data/dbf_slots.h"

#include "win/kernel_text.h"

#include <algorithm>

namespace {

struct LanguageDriver {
    BYTE driver;
    DbfCodePage code_page;
};

// The drivers of the two code pages the layer has; 0 (none named, as
// dBASE III writes it) is the OEM set.
constexpr LanguageDriver language_drivers[] = {
    {0x00, DbfCodePage::Oem},  {0x02, DbfCodePage::Oem},  {0x0A, DbfCodePage::Oem},  {0x0E, DbfCodePage::Oem},
    {0x10, DbfCodePage::Oem},  {0x12, DbfCodePage::Oem},  {0x14, DbfCodePage::Oem},  {0x16, DbfCodePage::Oem},
    {0x1A, DbfCodePage::Oem},  {0x1D, DbfCodePage::Oem},  {0x25, DbfCodePage::Oem},  {0x37, DbfCodePage::Oem},
    {0x03, DbfCodePage::Ansi}, {0x57, DbfCodePage::Ansi}, {0x58, DbfCodePage::Ansi}, {0x59, DbfCodePage::Ansi},
};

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
    case DbfCodePage::Unavailable: break;
    }
    if (!is_ascii(text))
        return false;
    *stored = text;
    return true;
}

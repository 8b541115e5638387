// The four report font slots, which a description names in its FONTS
// section, and the column widths in characters that their character widths
// give.
//
// A slot's character width is measured on the printer's font list; until
// that list is there every width is 0, so a column is written as 12
// characters and read back as 50 pixels.
#include "report_layout.h"

#include "forms/forms.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/user.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int REPORT_FONT_SLOTS = REPORT_FONT_MAX;
constexpr int16_t CHARACTERS_WITHOUT_WIDTH = 12;
constexpr int16_t PIXELS_WITHOUT_WIDTH = 50;

// Normal, bold, italic and bold italic, all "Helv" 10.
ReportFontEntry s_slots[REPORT_FONT_SLOTS] = {
    {"Helv", 10, 0},
    {"Helv", 10, REPORT_FONT_Bold},
    {"Helv", 10, REPORT_FONT_Italic},
    {"Helv", 10, REPORT_FONT_Bold | REPORT_FONT_Italic},
};

int slot_index(int slot) { return slot >= 1 && slot <= REPORT_FONT_SLOTS ? slot - 1 : 0; }

// The printer's average character width of the slot's face and size, in
// twips; 0 while the printer's font list is not built.
int printer_char_width_twips(const ReportFontEntry&) { return 0; }

} // namespace

const ReportFontEntry& report_font_slot(int slot) { return s_slots[slot_index(slot)]; }

int load_report_fonts(HGLOBAL report)
{
    LockedBlock<ParsedReport> record(report);
    if (!record || record.size() < sizeof(ParsedReport))
        return 0;
    LockedBlock<ReportFontEntry> fonts(record->fonts);
    int count = std::min<int>({record->font_count, REPORT_FONT_SLOTS,
                               static_cast<int>(fonts.size() / sizeof(ReportFontEntry))});
    for (int i = 0; i < count; ++i) {
        s_slots[i] = fonts.get()[i];
        s_slots[i].face[sizeof s_slots[i].face - 1] = '\0';
    }
    return count > 0 ? 1 : 0;
}

int16_t font_slot_char_width(int slot)
{
    int twips = printer_char_width_twips(report_font_slot(slot));
    if (twips == 0)
        return 0;
    HDC screen = GetDC(0);
    int pixels_per_inch = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(0, screen);
    return static_cast<int16_t>(twips * pixels_per_inch / TWIPS_PER_INCH);
}

int16_t pixels_to_report_chars(int pixels, int slot)
{
    int16_t width = font_slot_char_width(slot);
    return width == 0 ? CHARACTERS_WITHOUT_WIDTH : static_cast<int16_t>(pixels / width);
}

int16_t report_chars_to_pixels(double characters, int slot)
{
    int16_t width = font_slot_char_width(slot);
    if (width == 0)
        return PIXELS_WITHOUT_WIDTH;
    double whole = std::trunc(std::clamp(characters, 0.0, 32767.0));
    return static_cast<int16_t>(std::min(whole * width, 32767.0));
}

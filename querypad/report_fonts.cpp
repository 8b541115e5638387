// The four report font slots, which a description names in its FONTS
// section, and the column widths in characters that their character widths
// give.
//
// A slot's character width is measured on the printer's font list
// (printer_fonts.h); while that list is not built every width is 0, so a
// column is written as 12 characters and read back as 50 pixels.
#include "printer_fonts.h"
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
constexpr const char* DEFAULT_FACE = "Helv";
constexpr int16_t DEFAULT_POINTS = 10;
// Normal, bold, italic and bold italic.
constexpr uint8_t default_styles[REPORT_FONT_SLOTS] = {0, REPORT_FONT_Bold, REPORT_FONT_Italic,
                                                       REPORT_FONT_Bold | REPORT_FONT_Italic};

ReportFontEntry s_slots[REPORT_FONT_SLOTS] = {
    {"Helv", DEFAULT_POINTS, default_styles[0]},
    {"Helv", DEFAULT_POINTS, default_styles[1]},
    {"Helv", DEFAULT_POINTS, default_styles[2]},
    {"Helv", DEFAULT_POINTS, default_styles[3]},
};

// A slot outside 1 to 4 counts as slot 1, so both accessors stay inside the array: slot 0, which
// the font dialog passes when no button is checked, reads the first slot.
int slot_index(int slot) { return slot >= 1 && slot <= REPORT_FONT_SLOTS ? slot - 1 : 0; }

void set_slots(const char* face, int16_t points)
{
    for (int i = 0; i < REPORT_FONT_SLOTS; ++i) {
        lstrcpyn(s_slots[i].face, face, sizeof s_slots[i].face);
        s_slots[i].size = points;
        s_slots[i].style = default_styles[i];
    }
}

} // namespace

const ReportFontEntry& report_font_slot(int slot) { return s_slots[slot_index(slot)]; }

void set_report_font_slot(int slot, const ReportFontEntry& font)
{
    ReportFontEntry& kept = s_slots[slot_index(slot)];
    kept = font;
    // The entry may come straight from a description's memory block, so its face is terminated
    // here before other code reads it as a string.
    kept.face[sizeof kept.face - 1] = '\0';
}

void reset_font_slots_to_defaults() { set_slots(DEFAULT_FACE, DEFAULT_POINTS); }

// Gives 0 and leaves the slots as they were when the current range has no face. A face without
// sizes gets 10 points.
int reset_font_slots_to_first_face()
{
    FontListEntry first{};
    if (!get_font_range_face(0, first))
        return 0;
    int16_t points = DEFAULT_POINTS;
    if (first.size_count > 0)
        points = first.sizes[0].points;
    set_slots(first.face, points);
    return 1;
}

int refresh_font_slots()
{
    if (!font_list_exists())
        return 0;
    // The printer's range stays selected afterwards, for later readers of the font list too.
    select_font_range(true);
    return reset_font_slots_to_first_face();
}

int load_report_fonts(HGLOBAL report)
{
    LockedBlock<ParsedReport> record(report);
    if (!record || record.size() < sizeof(ParsedReport))
        return 0;
    // Slots beyond the description's count then hold the first face instead of the previous
    // report's fonts.
    reset_font_slots_to_first_face();
    LockedBlock<ReportFontEntry> fonts(record->fonts);
    // The stored count is held to the four slots and to the whole entries in the block; zero or
    // less loads nothing and gives 0.
    int count = std::min<int>({record->font_count, REPORT_FONT_SLOTS,
                               static_cast<int>(fonts.size() / sizeof(ReportFontEntry))});
    for (int i = 0; i < count; ++i)
        set_report_font_slot(i + 1, fonts.get()[i]);
    return count > 0 ? 1 : 0;
}

// The style is not part of the measurement, so bold and normal text of one face and size share a
// width. A width of 120 twips at 96 pixels per inch gives 120 * 96 / 1440 = 8 pixels.
int16_t font_slot_char_width(int slot)
{
    const ReportFontEntry& font = report_font_slot(slot);
    int twips = font_char_width(1, font.face, font.size);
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
    // The division drops the remainder: 100 pixels at width 8 are 12 characters, which convert
    // back to 96 pixels.
    return width == 0 ? CHARACTERS_WITHOUT_WIDTH : static_cast<int16_t>(pixels / width);
}

int16_t report_chars_to_pixels(double characters, int slot)
{
    int16_t width = font_slot_char_width(slot);
    if (width == 0)
        return PIXELS_WITHOUT_WIDTH;
    // Fractions of a character are dropped, so 12.7 at width 8 gives 96 pixels. Both limits keep
    // the result within int16_t.
    double whole = std::trunc(std::clamp(characters, 0.0, 32767.0));
    return static_cast<int16_t>(std::min(whole * width, 32767.0));
}

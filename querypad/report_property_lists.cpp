// The font and alignment lists of the report property forms (see
// report_property_lists.h).
#include "report_property_lists.h"

#include "report_layout.h"

#include "native_api.h"

#include <cstdio>
#include <iterator>

namespace {

// The alignment codes of the list's items 1 to 3.
constexpr int16_t item_alignments[] = {REPORT_ALIGN_LEFT, REPORT_ALIGN_CENTER, REPORT_ALIGN_RIGHT};

// Pairs one style bit with its suffix; the order of the rows in style_marks is the order of the
// suffixes in an item.
struct StyleMark {
    uint8_t flag;
    const char* mark;
};
constexpr StyleMark style_marks[] = {
    {REPORT_FONT_Bold, ",B"},
    {REPORT_FONT_Underline, ",U"},
    {REPORT_FONT_Italic, ",I"},
    {REPORT_FONT_Strikeout, ",S"},
};

// Bounds only the slot, face and size: snprintf cuts them at 63 characters and a terminator. The
// style marks are added to a std::string afterwards, so they are not cut.
constexpr size_t ITEM_SIZE = 64;

} // namespace

void fill_report_font_list(HWND form, const char* list)
{
    api_clear(form, list);
    for (int slot = 1; slot <= REPORT_FONT_MAX; ++slot) {
        const ReportFontEntry& font = report_font_slot(slot);
        char item[ITEM_SIZE];
        std::snprintf(item, sizeof item, "%d- %s %d ", slot, font.face, font.size);
        std::string text = item;
        for (const StyleMark& style : style_marks) {
            // Each bit is tested by itself, so styles combine: slot 1 with Helv, size 10, bold and
            // italic gives "1- Helv 10 ,B,I".
            if (font.style & style.flag)
                text += style.mark;
        }
        api_add_item(form, list, text.c_str());
    }
}

// Searches item_alignments and returns the index plus one: REPORT_ALIGN_RIGHT stands at index 2,
// so it gives item 3.
int16_t alignment_list_item(int code)
{
    for (size_t i = 0; i < std::size(item_alignments); ++i) {
        if (item_alignments[i] == code)
            return static_cast<int16_t>(i + 1);
    }
    return 1;
}

int16_t alignment_of_list_item(int16_t item)
{
    // Must come before the subtraction below, since item 0 would read index -1.
    if (item < 1 || item > static_cast<int16_t>(std::size(item_alignments)))
        return REPORT_ALIGN_LEFT;
    return item_alignments[item - 1];
}

void show_style(HWND form, const char* fonts, const char* alignments, int font, int alignment)
{
    // A font outside 1 to REPORT_FONT_MAX selects item 1, the same fallback chosen_font uses when
    // reading back.
    api_set_position(form, fonts, static_cast<int16_t>(font >= 1 && font <= REPORT_FONT_MAX ? font : 1), 1);
    api_set_position(form, alignments, alignment_list_item(alignment), 1);
}

int16_t chosen_font(HWND form, const char* fonts)
{
    int16_t item = api_get_current_row(form, fonts);
    return item >= 1 && item <= REPORT_FONT_MAX ? item : 1;
}

int16_t chosen_alignment(HWND form, const char* alignments)
{
    return alignment_of_list_item(api_get_current_row(form, alignments));
}

std::string chosen_style(HWND form, const char* fonts, const char* alignments)
{
    // The font comes first, then the alignment code, not its item number: font 2 with item 3 gives
    // "2 1".
    return style_text(chosen_font(form, fonts), chosen_alignment(form, alignments));
}

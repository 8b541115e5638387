// The font list of the report fonts, built from the PDF printer of WIN.INI
// and the screen; its size pass fed directly; the widths it gives the
// report font slots.
#include "querypad/report/report_form_fixture.h"

#include "shell/shell.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/profile.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* PDF_PRINTER = "PDF Printer,PDF,PDF:";
const std::vector<int> usual_sizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

FontListEntry entry_at(int index)
{
    FontListEntry entry{};
    EXPECT_TRUE(get_font_list_entry(index, entry)) << index;
    return entry;
}

std::vector<int> points_of(const FontListEntry& entry)
{
    std::vector<int> points;
    for (int i = 0; i < entry.size_count; ++i)
        points.push_back(entry.sizes[i].points);
    return points;
}

// The index of the face in the current range; fails the test without it.
FontListEntry range_face(const char* face)
{
    FontListEntry entry{};
    EXPECT_TRUE(get_font_range_face(find_font_range_face(face), entry)) << face;
    return entry;
}

// Appends a face to the list as the face enumeration does: its index.
int append_face(const char* face)
{
    LOGFONT font{};
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    EXPECT_EQ(ENUMFONTPROC(&font, nullptr, TRUETYPE_FONTTYPE, 0), 1);
    return font_list_entry_count() - 1;
}

// Feeds the size pass of the face one size: a font of that many points
// (with an internal leading of 30 twips) and the character width.
void feed_size(int entry, int points, int width, int type = RASTER_FONTTYPE)
{
    LOGFONT font{};
    font.lfHeight = static_cast<int16_t>(points * 20 + 30);
    TEXTMETRIC metrics{};
    metrics.tmHeight = static_cast<int16_t>(points * 20 + 30);
    metrics.tmInternalLeading = 30;
    metrics.tmAveCharWidth = static_cast<int16_t>(width);
    EXPECT_EQ(ENUMSIZEPROC(&font, &metrics, type, entry), 1);
}

class PrinterFonts : public testing_support::ReportFormRun {
protected:
    void build(const char* device)
    {
        WriteProfileString("windows", "device", device);
        ASSERT_EQ(build_font_list(report), 1);
    }
};

TEST_F(PrinterFonts, ListsThePrinterFacesFirstThenTheScreenFacesAndResetsTheSlots)
{
    set_report_font_slot(2, {"Courier", 14, REPORT_FONT_Strikeout});
    build(PDF_PRINTER);
    ASSERT_TRUE(printer_faces_listed());
    ASSERT_TRUE(screen_faces_listed());
    const uint8_t styles[] = {0, REPORT_FONT_Bold, REPORT_FONT_Italic, REPORT_FONT_Bold | REPORT_FONT_Italic};
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_STREQ(report_font_slot(slot).face, "Helv");
        EXPECT_EQ(+report_font_slot(slot).size, 10);
        EXPECT_EQ(+report_font_slot(slot).style, styles[slot - 1]);
    }

    // The printer lists the outline faces it prints as text, the screen
    // its bitmap faces too, each at its own resolution; a scalable face has
    // the usual sizes with widths that grow with them, in twips on either
    // device.
    select_font_range(true);
    int printer_faces = font_range_face_count();
    ASSERT_GT(printer_faces, 0);
    EXPECT_STREQ(entry_at(0).face, "Arial");
    EXPECT_GT(font_list_entry_count(), 2 * printer_faces);
    FontListEntry printer_arial = range_face("arial");
    EXPECT_EQ(points_of(printer_arial), usual_sizes);
    for (int i = 1; i < printer_arial.size_count; ++i)
        EXPECT_GT(+printer_arial.sizes[i].ave_char_width, +printer_arial.sizes[i - 1].ave_char_width);
    select_font_range(false);
    EXPECT_GT(font_range_face_count(), printer_faces);
    FontListEntry screen_arial = range_face("Arial");
    EXPECT_NEAR(+screen_arial.sizes[4].ave_char_width, +printer_arial.sizes[4].ave_char_width, 20) << "12 points";

    // Refreshing takes the printer's first face at its first size.
    ASSERT_EQ(refresh_font_slots(), 1);
    FontListEntry first = entry_at(0);
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_STREQ(report_font_slot(slot).face, first.face);
        EXPECT_EQ(+report_font_slot(slot).size, +first.sizes[0].points);
        EXPECT_EQ(+report_font_slot(slot).style, styles[slot - 1]);
    }

    // A slot's width in screen pixels, and the widths of columns with it.
    set_report_font_slot(1, {"Arial", 12, 0});
    int twips = font_char_width(1, "Arial", 12);
    EXPECT_EQ(twips, +printer_arial.sizes[4].ave_char_width);
    int16_t pixels = font_slot_char_width(1);
    EXPECT_EQ(pixels, twips * 96 / 1440);
    ASSERT_GT(pixels, 0);
    EXPECT_EQ(report_chars_to_pixels(20.7, 1), 20 * pixels);
    EXPECT_EQ(pixels_to_report_chars(20 * pixels + pixels - 1, 1), 20);

    release_font_list();
    EXPECT_EQ(font_char_width(1, "Arial", 12), 0);
    EXPECT_EQ(font_slot_char_width(1), 0);
    EXPECT_EQ(refresh_font_slots(), 0);
    EXPECT_EQ(run_report_font_dialog(report, 1, 0), 0);
}

TEST_F(PrinterFonts, WithoutAPrinterListsOnlyTheScreenFaces)
{
    for (const char* device : {"", "PDF Printer", "PDF Printer,PDF", "PDF Printer,,PDF:", ",PDF,PDF:"}) {
        SCOPED_TRACE(device);
        build(device);
        EXPECT_FALSE(printer_faces_listed());
        EXPECT_TRUE(screen_faces_listed());
        EXPECT_EQ(font_char_width(1, "Arial", 10), 0) << "no printer faces";
        EXPECT_GT(font_char_width(0, "Arial", 10), 0);
        select_font_range(true);
        EXPECT_EQ(font_range_face_count(), 0);
        release_font_list();
    }
}

TEST_F(PrinterFonts, KeepsTheFirst32SizesAndGivesTheNearestSizesWidth)
{
    build(PDF_PRINTER);
    int many = append_face("Many Sizes");
    for (int points = 1; points <= 40; ++points)
        feed_size(many, points, points * 7);
    feed_size(many, 5, 999); // a size the face has already
    FontListEntry entry = entry_at(many);
    ASSERT_EQ(+entry.size_count, 32);
    EXPECT_EQ(+entry.sizes[31].points, 32);
    EXPECT_EQ(+entry.sizes[4].ave_char_width, 35);

    int gaps = append_face("Gaps");
    feed_size(gaps, 12, 120);
    feed_size(gaps, 10, 100);
    feed_size(gaps, 20, 200);
    select_font_range(false);
    FontListEntry first{};
    ASSERT_TRUE(get_font_range_face(0, first));
    const struct {
        const char* face;
        int points;
        int width;
    } lookups[] = {
        {"many sizes", 40, 32 * 7},  // above every size kept
        {"Gaps", 12, 120},           // exact
        {"Gaps", 11, 120},           // a tie: the first enumerated
        {"Gaps", 16, 120},           // a tie again: 12 comes before 20
        {"Gaps", 18, 200},
        {"Gaps", 1, 100},
        {"No Such Face", 10, first.sizes[0].ave_char_width},
    };
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(std::string(lookup.face) + " " + std::to_string(lookup.points));
        EXPECT_EQ(font_char_width(0, lookup.face, lookup.points), lookup.width);
    }
}

TEST_F(PrinterFonts, MeasuresAScalableFaceEnumeratedWithoutDistinctSizes)
{
    build(PDF_PRINTER);
    HDC screen = GetDC(report);
    SaveDC(screen);
    set_twips_mapping(screen);

    int scalable = append_face("Arial");
    feed_size(scalable, 10, 100, TRUETYPE_FONTTYPE);
    feed_size(scalable, 10, 100, TRUETYPE_FONTTYPE);
    measure_scalable_sizes(screen, scalable);
    FontListEntry entry = entry_at(scalable);
    std::vector<int> points = points_of(entry);
    std::sort(points.begin(), points.end());
    EXPECT_EQ(points, usual_sizes);
    // Sizes fed: 10; measured: 8, 9, 11, 12, 14 ... 72.
    ASSERT_EQ(+entry.sizes[4].points, 12);
    for (int i = 5; i < entry.size_count; ++i) {
        EXPECT_GT(+entry.sizes[i].ave_char_width, +entry.sizes[4].ave_char_width) << +entry.sizes[i].points;
    }

    // A bitmap face keeps the one size it has.
    int bitmap = append_face("Courier");
    feed_size(bitmap, 10, 100, RASTER_FONTTYPE);
    measure_scalable_sizes(screen, bitmap);
    EXPECT_EQ(+entry_at(bitmap).size_count, 1);

    RestoreDC(screen, -1);
    ReleaseDC(report, screen);
}

TEST_F(PrinterFonts, ADescriptionOfTwoFontsLeavesTheOtherSlotsAtTheFirstPrinterFace)
{
    build(PDF_PRINTER);
    const char description[] = "       REPORT   LAYOUT\r\nFONTS\r\n"
                               "\t1 \"Arial\" 12 BOLD UNDERLINE \r\n"
                               "\t2 \"Courier New\" 9 \r\n";
    testing_support::load_fonts(description);

    FontListEntry first = entry_at(0);
    const ReportFontEntry expected[] = {
        {"Arial", 12, REPORT_FONT_Bold | REPORT_FONT_Underline},
        {"Courier New", 9, 0},
        {"", first.sizes[0].points, REPORT_FONT_Italic},
        {"", first.sizes[0].points, REPORT_FONT_Bold | REPORT_FONT_Italic},
    };
    for (int slot = 1; slot <= 4; ++slot) {
        SCOPED_TRACE(slot);
        const ReportFontEntry& font = report_font_slot(slot);
        EXPECT_STREQ(font.face, slot <= 2 ? expected[slot - 1].face : first.face);
        EXPECT_EQ(+font.size, +expected[slot - 1].size);
        EXPECT_EQ(+font.style, +expected[slot - 1].style);
    }
}

} // namespace

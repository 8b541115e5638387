// The PDF printer's banding settings: the bands of a page and what each
// takes, checked on the finished PDF with poppler-utils.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pdf_tools.h"
#include "support/temp_dir.h"
#include "win/gdi.h"
#include "win/user.h"
#include "win/printer.h"
#include "win/profile.h"

namespace {

constexpr const char* s_device = "Banding Printer";

struct Settings {
    const char* bands;
    const char* text_band;
    const char* pattern_rects = "1";
    const char* dibs = "1";
};

// A printer DC of the device with the settings, its jobs going to `dir`.
HDC banding_printer(const std::string& dir, const Settings& s)
{
    WriteProfileString(s_device, "Directory", dir.c_str());
    WriteProfileString(s_device, "Bands", s.bands);
    WriteProfileString(s_device, "TextBand", s.text_band);
    WriteProfileString(s_device, "DrawPatternRect", s.pattern_rects);
    WriteProfileString(s_device, "DibToDevice", s.dibs);
    return CreateDC("PDF", s_device, "PDF:", nullptr);
}

int s_abort_calls = 0;
BOOL CALLBACK count_abort(HDC, int) noexcept
{
    ++s_abort_calls;
    return TRUE;
}

int occurrences(const std::string& text, const std::string& word)
{
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

std::string band_record(const RECT& band, const BANDINFOSTRUCT& info)
{
    return std::to_string(band.top) + "-" + std::to_string(band.bottom) + (info.fText ? " text" : "") +
           (info.fGraphics ? " graphics" : "") + "; ";
}

constexpr const char* s_every_band_text = "Drawn in every band";

} // namespace

TEST(PrinterBands, PagesAreBandedAsTheDeviceIsSetAndPrintEverythingOnce)
{
    const struct {
        Settings settings;
        std::string bands; // NEXTBAND's bands with their BANDINFO flags, for one page
    } cases[] = {
        {{"3", "1"}, "0-3300 text; 0-1100 graphics; 1100-2200 graphics; 2200-3300 graphics; "},
        {{"3", "0"}, "0-1100 text graphics; 1100-2200 text graphics; 2200-3300 text graphics; "},
        {{"1", "0"}, "0-3300 text graphics; "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bands);
        testing_support::TempDir out;
        HDC printer = banding_printer(out.path(), c.settings);
        ASSERT_NE(printer, 0);
        s_abort_calls = 0;
        SetAbortProc(printer, count_abort);
        ASSERT_GT(Escape(printer, STARTDOC, 5, "Bands", nullptr), 0);
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        int band_count = 0;
        for (int page = 0; page < 2; ++page) {
            std::string bands;
            for (;;) {
                RECT band{};
                ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
                if (IsRectEmpty(&band))
                    break;
                ++band_count;
                BANDINFOSTRUCT info{};
                ASSERT_GT(Escape(printer, BANDINFO, sizeof(info), nullptr, &info), 0);
                bands += band_record(band, info);
                // Every band is drawn whole, as a program that ignores the
                // band's rectangle draws it: the band cuts it. The text
                // lies on the rectangle, without a background of its own.
                RECT across{300, 900, 900, 1300}; // over the edge at 1100
                FillRect(printer, &across, black);
                SetBkMode(printer, TRANSPARENT);
                TextOut(printer, 300, 1080, s_every_band_text, static_cast<int>(strlen(s_every_band_text)));
            }
            EXPECT_EQ(bands, c.bands) << "page " << page + 1;
        }
        ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
        EXPECT_EQ(s_abort_calls, band_count + 2) << "before each band, and as each page ends";
        DeleteDC(printer);

        std::vector<std::string> files = pdf_files(out.path());
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(pdf_page_count(files[0]), 2);
        // -raw keeps the runs as the content stream has them, twice when
        // they are there twice.
        std::string text = output_of("pdftotext -raw '" + files[0] + "' -");
        EXPECT_EQ(occurrences(text, s_every_band_text), 2) << "once a page:\n" << text;
        testing_support::TempDir scratch;
        PageImage page = render_pdf_page(files[0], 1, 300, scratch.path());
        ASSERT_EQ(page.width, 2550);
        for (int y : {905, 1095, 1099, 1100, 1105, 1295})
            EXPECT_EQ(page.pixel(600, y), 0x000000) << "the rectangle at y " << y;
        EXPECT_EQ(page.pixel(600, 1310), 0xFFFFFF);
    }
}

TEST(PrinterBands, BandsClipAndDropWhatTheyDoNotTake)
{
    testing_support::TempDir out;
    HDC printer = banding_printer(out.path(), {"2", "1"});
    ASSERT_NE(printer, 0);
    ASSERT_GT(Escape(printer, STARTDOC, 4, "Kept", nullptr), 0);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT band{};

    // The text band: text and DRAWPATTERNRECT only.
    ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
    RECT square{100, 100, 200, 200};
    FillRect(printer, &square, black);
    EXPECT_EQ(GetPixel(printer, 150, 150), RGB(255, 255, 255)) << "graphics dropped in the text band";
    MoveTo(printer, 10, 10);
    EXPECT_TRUE(LineTo(printer, 40, 50));
    EXPECT_EQ(GetCurrentPosition(printer), MAKELONG(40, 50)) << "a dropped line still moves the position";
    DRAWPATRECT side{{300, 300}, {50, 50}, 0, 0};
    EXPECT_GT(Escape(printer, DRAWPATTERNRECT, sizeof(side), reinterpret_cast<LPCSTR>(&side), nullptr), 0);
    EXPECT_EQ(GetPixel(printer, 320, 320), RGB(0, 0, 0));
    SetBkMode(printer, OPAQUE);
    SetBkColor(printer, RGB(255, 0, 0));
    TextOut(printer, 100, 1700, "Kept text", 9);
    EXPECT_EQ(GetPixel(printer, 101, 1701), RGB(255, 0, 0)) << "text with its background";

    // The first graphics band (0 to 1650): graphics only, clipped to it.
    ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
    EXPECT_EQ(band.bottom, 1650);
    RECT across{100, 1600, 200, 1700};
    FillRect(printer, &across, black);
    EXPECT_EQ(GetPixel(printer, 150, 1640), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(printer, 150, 1660), CLR_INVALID) << "outside the band";
    SetBkColor(printer, RGB(0, 0, 255));
    TextOut(printer, 500, 500, "Dropped", 7);
    EXPECT_EQ(GetPixel(printer, 501, 501), RGB(255, 255, 255)) << "text dropped in a graphics band";

    // The second graphics band: what the first drew stopped at its edge.
    ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
    EXPECT_EQ(GetPixel(printer, 150, 1660), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(printer, 101, 1701), RGB(255, 0, 0)) << "the text band's text stays on the page";
    ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
    ASSERT_TRUE(IsRectEmpty(&band));
    ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(printer);
    std::string text = output_of("pdftotext '" + pdf_files(out.path()).at(0) + "' -");
    EXPECT_NE(text.find("Kept text"), std::string::npos) << text;
    EXPECT_EQ(text.find("Dropped"), std::string::npos) << text;
}

TEST(PrinterBands, PatternRectanglesAndDibsCanBeSwitchedOff)
{
    testing_support::TempDir out;
    int16_t pattern_rect = DRAWPATTERNRECT;
    HDC standard = banding_printer(out.path(), {"1", "0"});
    EXPECT_EQ(Escape(standard, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&pattern_rect), nullptr), 1);
    EXPECT_TRUE(GetDeviceCaps(standard, RASTERCAPS) & RC_DIBTODEV);
    DeleteDC(standard);

    HDC plain = banding_printer(out.path(), {"1", "0", "0", "0"});
    EXPECT_EQ(Escape(plain, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&pattern_rect), nullptr), 0);
    EXPECT_FALSE(GetDeviceCaps(plain, RASTERCAPS) & RC_DIBTODEV);
    EXPECT_TRUE(GetDeviceCaps(plain, RASTERCAPS) & RC_BANDING);
    ASSERT_GT(Escape(plain, STARTDOC, 5, "Plain", nullptr), 0);
    DRAWPATRECT side{{300, 300}, {50, 50}, 0, 0};
    EXPECT_EQ(Escape(plain, DRAWPATTERNRECT, sizeof(side), reinterpret_cast<LPCSTR>(&side), nullptr), 0);
    EXPECT_EQ(GetPixel(plain, 320, 320), RGB(255, 255, 255)) << "the escape draws nothing";
    Escape(plain, ABORTDOC, 0, nullptr, nullptr);
    DeleteDC(plain);
}

// The page shows what was drawn in the order of the calls, as the screen
// does: a box painted over a text covers it, a text drawn on a box shows on
// it, also where it reaches into the next band after the box was painted
// there. A device with a text band prints its text over its graphics.
TEST(PrinterBands, ADrawingCoversTheTextsDrawnBeforeIt)
{
    const struct {
        Settings settings;
        bool covers;
    } cases[] = {{{"1", "0"}, true}, {{"3", "0"}, true}, {{"3", "1"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings.bands) + " bands, text band " + c.settings.text_band);
        testing_support::TempDir out;
        HDC printer = banding_printer(out.path(), c.settings);
        ASSERT_NE(printer, 0);
        HFONT font = CreateFont(-200, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        HGDIOBJ old_font = SelectObject(printer, font);
        SetBkMode(printer, TRANSPARENT);
        ASSERT_GT(Escape(printer, STARTDOC, 5, "Order", nullptr), 0);
        for (RECT band{}; Escape(printer, NEXTBAND, 0, nullptr, &band) > 0 && !IsRectEmpty(&band);) {
            SetTextColor(printer, RGB(0, 0, 0));
            TextOut(printer, 300, 300, "Hidden", 6);
            PatBlt(printer, 250, 250, 2000, 350, WHITENESS);
            TextOut(printer, 300, 2000, "Blacked", 7); // out by a box of its own colour
            PatBlt(printer, 250, 1950, 2000, 350, BLACKNESS);
            PatBlt(printer, 250, 1000, 2000, 300, BLACKNESS); // the second band starts at 1100
            SetTextColor(printer, RGB(255, 255, 255));
            TextOut(printer, 300, 1050, "Above", 5);
        }
        ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
        SelectObject(printer, old_font);
        DeleteObject(font);
        DeleteDC(printer);

        std::string file = pdf_files(out.path()).at(0);
        std::string text = output_of("pdftotext '" + file + "' -");
        EXPECT_EQ(text.find("Hidden") == std::string::npos, c.covers) << text;
        EXPECT_EQ(text.find("Blacked") == std::string::npos, c.covers) << text;
        EXPECT_NE(text.find("Above"), std::string::npos) << text;
        // At 100 dpi, a third of the device's pixels.
        PageImage page = render_pdf_page(file, 1, 100, out.path());
        int dark = 0;
        for (int y = 100; y < 183; ++y)
            for (int x = 100; x < 750; ++x)
                dark += page.is_paper(x, y) ? 0 : 1;
        EXPECT_EQ(dark == 0, c.covers) << dark << " pixels of the hidden text show";
        int light_above = 0, light_below = 0;
        for (int x = 100; x < 750; ++x) {
            for (int y = 340; y < 366; ++y)
                light_above += page.pixel(x, y) > 0x808080 ? 1 : 0;
            for (int y = 367; y < 430; ++y)
                light_below += page.pixel(x, y) > 0x808080 ? 1 : 0;
        }
        EXPECT_GT(light_above, 0) << "the text on the box, in its first band";
        EXPECT_GT(light_below, 0) << "the text on the box, in the next band";
    }
}

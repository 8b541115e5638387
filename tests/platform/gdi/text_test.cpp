// The standard faces' metrics and text output. The bitmap faces' figures are
// those of the fonts-wine strikes (System 16 pixels bold; MS Sans Serif 8, 10
// and 12 points; Courier 10 points), fixed here so layouts built on them stay
// put.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "canvas.h"

namespace {

HFONT make_font(int height, const char* face, int weight = FW_NORMAL)
{
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

} // namespace

TEST(Text, StandardFaceMetrics)
{
    const struct {
        const char* face;
        int height;
        const char* reported;
        int tm_height, ascent, internal, ave, max, weight, pitch_family;
    } faces[] = {
        {"System", 0, "System", 16, 13, 3, 7, 15, 700, 0x21},
        {"MS Sans Serif", 0, "MS Sans Serif", 13, 11, 2, 5, 11, 400, 0x21},
        {"Helv", -13, "MS Sans Serif", 16, 13, 3, 7, 14, 400, 0x21},
        {"MS Sans Serif", 20, "MS Sans Serif", 20, 16, 4, 8, 16, 400, 0x21},
        {"Courier", 13, "Courier", 13, 11, 0, 8, 8, 400, 0x30},
    };
    for (const auto& f : faces) {
        SCOPED_TRACE(f.face);
        Canvas c(4, 4);
        HFONT font = make_font(f.height, f.face);
        HGDIOBJ old = SelectObject(c.dc, font);
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
        EXPECT_EQ(+tm.tmHeight, f.tm_height);
        EXPECT_EQ(+tm.tmAscent, f.ascent);
        EXPECT_EQ(+tm.tmDescent, f.tm_height - f.ascent);
        EXPECT_EQ(+tm.tmInternalLeading, f.internal);
        EXPECT_EQ(+tm.tmAveCharWidth, f.ave);
        EXPECT_EQ(+tm.tmMaxCharWidth, f.max);
        EXPECT_EQ(+tm.tmWeight, f.weight);
        EXPECT_EQ(+tm.tmPitchAndFamily, f.pitch_family);
        char face[LF_FACESIZE];
        EXPECT_EQ(GetTextFace(c.dc, sizeof face, face), static_cast<int>(std::strlen(f.reported)));
        EXPECT_STREQ(face, f.reported);
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

// TrueType faces are drawn with the Liberation faces, whose tables give
// these figures: the cell is the requested height (lfHeight > 0) or the em
// scaled by (usWinAscent + usWinDescent) / unitsPerEm; the descent rounds and
// the ascent takes the rest; the average width is the lower-case letters and
// blank weighted by English frequency, so it equals the matched face's.
TEST(Text, TrueTypeFaceMetrics)
{
    const struct {
        const char* face;
        int height, weight;
        int tm_height, ascent, internal, external, ave, weight_out;
        BYTE pitch_family;
    } faces[] = {
        {"Arial", -16, FW_NORMAL, 18, 15, 2, 1, 7, 400, FF_SWISS | TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH},
        {"Arial", -16, FW_BOLD, 18, 15, 2, 1, 8, 700, FF_SWISS | TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH},
        {"Times New Roman", 20, FW_NORMAL, 20, 16, 2, 1, 7, 400,
         FF_ROMAN | TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH},
        {"Courier New", -13, FW_NORMAL, 15, 11, 2, 0, 8, 400, FF_MODERN | TMPF_TRUETYPE | TMPF_VECTOR},
    };
    Canvas c(4, 4);
    for (const auto& f : faces) {
        SCOPED_TRACE(testing::Message() << f.face << " " << f.height << " " << f.weight);
        HFONT font = make_font(f.height, f.face, f.weight);
        HGDIOBJ old = SelectObject(c.dc, font);
        TEXTMETRIC tm{};
        GetTextMetrics(c.dc, &tm);
        EXPECT_EQ(+tm.tmHeight, f.tm_height);
        EXPECT_EQ(+tm.tmAscent, f.ascent);
        EXPECT_EQ(+tm.tmDescent, f.tm_height - f.ascent);
        EXPECT_EQ(+tm.tmInternalLeading, f.internal);
        EXPECT_EQ(+tm.tmExternalLeading, f.external);
        EXPECT_EQ(+tm.tmAveCharWidth, f.ave);
        EXPECT_EQ(+tm.tmWeight, f.weight_out);
        EXPECT_EQ(+tm.tmPitchAndFamily, f.pitch_family);
        char face[LF_FACESIZE];
        GetTextFace(c.dc, sizeof face, face);
        EXPECT_STREQ(face, f.face);
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
    // Older names and unknown faces map by name, then by family.
    const struct {
        const char* asked;
        BYTE family;
        const char* got;
    } names[] = {{"Tms Rmn", 0, "Times New Roman"}, {"Helvetica", 0, "Arial"}, {"Nonesuch", FF_ROMAN, "Times New Roman"},
                 {"Nonesuch", FF_MODERN, "Courier New"}, {"", 0, "System"}};
    for (const auto& n : names) {
        HFONT font = CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, n.family, n.asked);
        HGDIOBJ old = SelectObject(c.dc, font);
        char face[LF_FACESIZE];
        GetTextFace(c.dc, sizeof face, face);
        EXPECT_STREQ(face, n.got) << n.asked;
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

namespace {

// The ink of one character drawn at 30 pixels in a face, as a pixel grid.
std::string ink_of(const char* face, char character, BYTE charset = ANSI_CHARSET)
{
    Canvas c(40, 40);
    HFONT font = CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, 0, 0, 0, 0, face);
    HGDIOBJ old = SelectObject(c.dc, font);
    TextOut(c.dc, 4, 2, &character, 1);
    SelectObject(c.dc, old);
    DeleteObject(font);
    return c.grid();
}

} // namespace

// The symbol faces draw their own characters: 'a' in Symbol is alpha, not
// the Latin letter of another face, and a request for the symbol character
// set under a face the system lacks gets Symbol.
TEST(Text, SymbolFacesDrawTheCharactersOfTheirOwnEncoding)
{
    const struct {
        const char* asked;
        BYTE charset;
        const char* got;
        BYTE got_charset;
    } faces[] = {{"Symbol", ANSI_CHARSET, "Symbol", SYMBOL_CHARSET},
                 {"Nonesuch", SYMBOL_CHARSET, "Symbol", SYMBOL_CHARSET},
                 {"Wingdings", ANSI_CHARSET, "Wingdings", SYMBOL_CHARSET},
                 {"Script", ANSI_CHARSET, "Script", ANSI_CHARSET}};
    Canvas c(4, 4);
    std::string blank = Canvas(40, 40).grid();
    std::string latin_a = ink_of("Arial", 'a');
    for (const auto& f : faces) {
        SCOPED_TRACE(f.asked);
        HFONT font = CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, f.charset, 0, 0, 0, 0, f.asked);
        HGDIOBJ old = SelectObject(c.dc, font);
        char face[LF_FACESIZE];
        GetTextFace(c.dc, sizeof face, face);
        EXPECT_STREQ(face, f.got);
        TEXTMETRIC tm{};
        GetTextMetrics(c.dc, &tm);
        EXPECT_EQ(tm.tmCharSet, f.got_charset);
        EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
        SelectObject(c.dc, old);
        DeleteObject(font);
        std::string a = ink_of(f.asked, 'a', f.charset);
        EXPECT_NE(a, blank);
        EXPECT_NE(a, latin_a);
    }
    // Alpha and beta are glyphs of their own, not the font's missing glyph,
    // which a code outside the encoding (0x80) draws.
    std::string missing = ink_of("Symbol", '\x80');
    EXPECT_NE(ink_of("Symbol", 'a'), missing);
    EXPECT_NE(ink_of("Symbol", 'b'), missing);
    EXPECT_NE(ink_of("Symbol", 'a'), ink_of("Symbol", 'b'));
}

// A bitmap face asked at a height none of its strikes has is met by the
// strike that comes nearest, the smaller one before the larger, or a strike
// scaled up by a whole factor; only far beyond what scaling reaches does its
// outline counterpart draw it, under its name. MS Sans Serif's strikes have
// cells of 13, 16 and 20 pixels (characters of 11, 13 and 16), System's one
// of 16.
TEST(Text, BitmapFacesKeepTheirStrikesUnlessFarFromTheHeight)
{
    const struct {
        const char* face;
        int height;
        int tm_height;
        bool is_outline;
    } requests[] = {
        {"MS Sans Serif", 19, 16, false},    // a table's title row: 3 short beats 1 over
        {"MS Sans Serif", 17, 16, false},
        {"MS Sans Serif", -32, 40, false},   // the 16-pixel characters doubled
        {"MS Sans Serif", 26, 26, false},    // the 13-pixel cell doubled
        {"System", 40, 32, false},           // doubled: 8 short beats 8 over
        {"Fixedsys", -12, 15, false},
        {"MS Sans Serif", 400, 400, true},   // far beyond eight times the largest strike
        {"System", -300, 0, true},
    };
    Canvas c(4, 4);
    for (const auto& r : requests) {
        SCOPED_TRACE(testing::Message() << r.face << " " << r.height);
        HFONT font = make_font(r.height, r.face, FW_BOLD);
        HGDIOBJ old = SelectObject(c.dc, font);
        TEXTMETRIC tm{};
        GetTextMetrics(c.dc, &tm);
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0, r.is_outline);
        if (r.is_outline && r.height < 0)
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -r.height);
        else
            EXPECT_EQ(+tm.tmHeight, r.tm_height);
        EXPECT_EQ(+tm.tmWeight, FW_BOLD);
        char face[LF_FACESIZE];
        GetTextFace(c.dc, sizeof face, face);
        EXPECT_STREQ(face, r.face);
        SelectObject(c.dc, old);
        DeleteObject(font);
    }
}

// A strike scaled up draws each of its pixels as a square: twice the
// advances, and ink rows that come in pairs.
TEST(Text, AScaledStrikeDrawsEachPixelAsASquare)
{
    Canvas c(80, 80);
    HFONT single = make_font(-13, "MS Sans Serif");
    HFONT doubled = make_font(-26, "MS Sans Serif");
    HGDIOBJ old = SelectObject(c.dc, single);
    DWORD small = GetTextExtent(c.dc, "Hg", 2);
    SelectObject(c.dc, doubled);
    DWORD large = GetTextExtent(c.dc, "Hg", 2);
    EXPECT_EQ(LOWORD(large), 2 * LOWORD(small));
    EXPECT_EQ(HIWORD(large), 2 * HIWORD(small));
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 0, 0, "H", 1);
    int inked_rows = 0;
    for (int y = 0; y < 80; y += 2) {
        std::string even, odd;
        for (int x = 0; x < 80; ++x) {
            even += GetPixel(c.dc, x, y) == RGB(0, 0, 0) ? '#' : '.';
            odd += GetPixel(c.dc, x, y + 1) == RGB(0, 0, 0) ? '#' : '.';
        }
        EXPECT_EQ(even, odd) << "rows " << y << " and " << y + 1;
        inked_rows += even.find('#') != std::string::npos ? 2 : 0;
        for (size_t x = 0; x + 1 < even.size(); x += 2)
            EXPECT_EQ(even[x], even[x + 1]) << "columns " << x << " and " << x + 1 << " of row " << y;
    }
    EXPECT_GT(inked_rows, 0);
    SelectObject(c.dc, old);
    DeleteObject(single);
    DeleteObject(doubled);
}

TEST(Text, ExtentIsTheSumOfAdvancesPlusCharacterExtra)
{
    Canvas c(4, 4);
    // System: "A" 8 pixels wide, "i" 4, cell 16 high.
    EXPECT_EQ(GetTextExtent(c.dc, "A", 1), static_cast<DWORD>(MAKELONG(8, 16)));
    DWORD one = GetTextExtent(c.dc, "Ai", 2);
    SetTextCharacterExtra(c.dc, 2);
    EXPECT_EQ(LOWORD(GetTextExtent(c.dc, "Ai", 2)), LOWORD(one) + 4);
    EXPECT_EQ(LOWORD(GetTextExtent(c.dc, "", 0)), 0);
}

// A run wider than the 16 bits of an extent (System's "A" is 8 pixels)
// answers the widest width they hold, not one wrapped around to a narrow
// or negative width; SIZE's signed field stops at 32767.
TEST(Text, AnExtentTooWideForSixteenBitsAnswersTheWidestTheyHold)
{
    Canvas c(4, 4);
    const struct { int count; WORD packed; int16_t point; } runs[] = {
        {4000, 32000, 32000},
        {5000, 40000, 32767},
        {9000, 65535, 32767},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.count);
        std::string text(static_cast<size_t>(run.count), 'A');
        EXPECT_EQ(GetTextExtent(c.dc, text.c_str(), run.count), static_cast<DWORD>(MAKELONG(run.packed, 16)));
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint(c.dc, text.c_str(), run.count, &size));
        EXPECT_EQ(size.cx, run.point);
        EXPECT_EQ(size.cy, 16);
        EXPECT_EQ(LOWORD(GetTabbedTextExtent(c.dc, text.c_str(), run.count, 0, nullptr)), run.packed);
    }
}

TEST(Text, TextOutPaintsInkInsideTheCellAndTheBackgroundWhenOpaque)
{
    Canvas c(30, 20, RGB(192, 192, 192));
    SetBkColor(c.dc, RGB(255, 255, 255));
    SetTextColor(c.dc, RGB(0, 0, 0));
    SetBkMode(c.dc, OPAQUE);
    TextOut(c.dc, 2, 1, "A", 1);
    int ink = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            COLORREF p = GetPixel(c.dc, x, y);
            bool in_cell = x >= 2 && x < 10 && y >= 1 && y < 17;
            if (!in_cell)
                ASSERT_EQ(p, RGB(192, 192, 192)) << x << "," << y;
            else
                ASSERT_TRUE(p == RGB(0, 0, 0) || p == RGB(255, 255, 255)) << x << "," << y;
            ink += p == RGB(0, 0, 0);
        }
    EXPECT_GT(ink, 10);

    // With TA_UPDATECP the run starts at the current position and moves it.
    Canvas cp(30, 20);
    SetTextAlign(cp.dc, TA_UPDATECP);
    MoveTo(cp.dc, 5, 2);
    TextOut(cp.dc, 100, 100, "AA", 2);
    EXPECT_EQ(GetCurrentPosition(cp.dc), static_cast<DWORD>(MAKELONG(5 + 16, 2)));
    EXPECT_TRUE(TextOut(cp.dc, 0, 0, "", 0));

    Canvas t(30, 20, RGB(192, 192, 192));
    SetBkMode(t.dc, TRANSPARENT);
    SetTextAlign(t.dc, TA_BASELINE | TA_RIGHT);
    TextOut(t.dc, 20, 14, "A", 1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) {
            COLORREF p = GetPixel(t.dc, x, y);
            bool in_cell = x >= 12 && x < 20 && y >= 1 && y < 17;
            ASSERT_TRUE(p == RGB(192, 192, 192) || (in_cell && p == RGB(0, 0, 0))) << x << "," << y;
        }
}

namespace {

// LPARAM is 32 bits: the callbacks fill file statics instead of a pointer.
std::vector<std::pair<std::string, int>> s_faces;
std::vector<int> s_heights;
int s_calls = 0;

int CALLBACK collect_face(const LOGFONT* lf, const TEXTMETRIC*, int type, LPARAM data)
{
    EXPECT_EQ(data, 42);
    s_faces.push_back({lf->lfFaceName, type});
    return 1;
}

int CALLBACK collect_height(const LOGFONT*, const TEXTMETRIC* tm, int, LPARAM points)
{
    // With `points` set, the size in points of metrics given in twips.
    s_heights.push_back(points ? (tm->tmHeight - tm->tmInternalLeading + 10) / 20 : tm->tmHeight);
    return 1;
}

int CALLBACK stop_at_first(const LOGFONT*, const TEXTMETRIC*, int, LPARAM)
{
    ++s_calls;
    return 0;
}

} // namespace

TEST(Text, EnumFontsListsFacesAndTheirSizes)
{
    Canvas c(2, 2);
    EXPECT_EQ(EnumFonts(c.dc, nullptr, collect_face, 42), 1);
    const std::vector<std::pair<std::string, int>> expected{
        {"System", RASTER_FONTTYPE},          {"MS Sans Serif", RASTER_FONTTYPE}, {"Courier", RASTER_FONTTYPE},
        {"Fixedsys", RASTER_FONTTYPE},        {"Arial", TRUETYPE_FONTTYPE},
        {"Times New Roman", TRUETYPE_FONTTYPE}, {"Courier New", TRUETYPE_FONTTYPE},
        {"Symbol", TRUETYPE_FONTTYPE},          {"Wingdings", TRUETYPE_FONTTYPE},
        {"Script", TRUETYPE_FONTTYPE}};
    EXPECT_EQ(s_faces, expected);
    EnumFonts(c.dc, "ms sans serif", collect_height, 0);
    EXPECT_EQ(s_heights, (std::vector<int>{13, 16, 20}));
    // In twips, the sizes read as points: (height - internal leading + 10) / 20.
    SetMapMode(c.dc, MM_TWIPS);
    s_heights.clear();
    EnumFonts(c.dc, "Arial", collect_height, 1);
    EXPECT_EQ(s_heights, (std::vector<int>{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}));
    EXPECT_EQ(EnumFonts(c.dc, nullptr, stop_at_first, 0), 0);
    EXPECT_EQ(s_calls, 1);
}

TEST(Text, SyntheticBoldAndUnderlineWidenAndMarkTheRun)
{
    Canvas c(40, 20);
    HFONT bold = make_font(0, "MS Sans Serif", FW_BOLD);
    HGDIOBJ old = SelectObject(c.dc, bold);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    EXPECT_EQ(+tm.tmWeight, FW_BOLD);
    EXPECT_EQ(+tm.tmOverhang, 1);
    HFONT italic = CreateFont(0, 0, 0, 0, FW_NORMAL, 1, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    SelectObject(c.dc, italic);
    GetTextMetrics(c.dc, &tm);
    EXPECT_EQ(+tm.tmItalic, 1);
    EXPECT_EQ(+tm.tmOverhang, 4); // a third of the 13-pixel cell, less one
    EXPECT_EQ(LOWORD(GetTextExtent(c.dc, "l", 1)), LOWORD(GetTextExtent(c.dc, "ll", 2)) - LOWORD(GetTextExtent(c.dc, "l", 1)) + 4);
    SelectObject(c.dc, old);
    DeleteObject(italic);
    HFONT underlined = CreateFont(0, 0, 0, 0, FW_NORMAL, 0, 1, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    SelectObject(c.dc, underlined);
    SetBkMode(c.dc, TRANSPARENT);
    TextOut(c.dc, 0, 0, "ab", 2);
    int width = LOWORD(GetTextExtent(c.dc, "ab", 2));
    for (int x = 0; x < width; ++x)
        EXPECT_EQ(GetPixel(c.dc, x, 12), RGB(0, 0, 0)) << x; // one row below the baseline
    SelectObject(c.dc, old);
    DeleteObject(bold);
    DeleteObject(underlined);
}

TEST(Text, ExtTextOutOpaqueRectangleClippingAndWidths)
{
    Canvas c(40, 20, RGB(192, 192, 192));
    SetBkColor(c.dc, RGB(0, 0, 255));
    RECT r{2, 2, 12, 10};
    ExtTextOut(c.dc, 0, 0, ETO_OPAQUE | ETO_CLIPPED, &r, "MMMM", 4, nullptr);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
            if (!PtInRect(&r, p)) {
                ASSERT_EQ(GetPixel(c.dc, x, y), RGB(192, 192, 192)) << x << "," << y;
            }
        }
    // Given widths place each character; TabbedTextOut and its extent agree.
    Canvas t(200, 20);
    int dx[] = {20, 20};
    ExtTextOut(t.dc, 0, 0, 0, nullptr, "ii", 2, dx);
    int tabs[] = {50};
    DWORD extent = GetTabbedTextExtent(t.dc, "a\tb", 3, 1, tabs);
    EXPECT_EQ(LOWORD(extent), 50 + LOWORD(GetTextExtent(t.dc, "b", 1)));
    EXPECT_EQ(TabbedTextOut(t.dc, 0, 0, "a\tb", 3, 1, tabs, 0), static_cast<LONG>(extent));
}

// A glyph too large to keep is rendered only where it is seen: drawn half
// off a small bitmap it gives exactly the pixels it gives that part of a
// bitmap large enough to hold all of it.
TEST(Text, GlyphsLargerThanTheBitmapDrawTheirVisiblePart)
{
    HFONT font = make_font(-500, "Arial");
    Canvas whole(600, 600), part(64, 48);
    for (Canvas* c : {&whole, &part})
        SelectObject(c->dc, font);
    TextOut(whole.dc, 50, 0, "W", 1);
    TextOut(part.dc, 50 - 200, -250, "W", 1);
    int ink = 0;
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) {
            ASSERT_EQ(GetPixel(part.dc, x, y), GetPixel(whole.dc, x + 200, y + 250)) << x << ", " << y;
            ink += GetPixel(part.dc, x, y) == RGB(0, 0, 0);
        }
    EXPECT_GT(ink, 0) << "the part holds some of the W";
    EXPECT_LT(ink, part.width * part.height) << "and some of the space around it";
    for (Canvas* c : {&whole, &part})
        SelectObject(c->dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);

    // A run of letters as high as a font can be: the stem of the first one
    // fills the bitmap, the others lie beyond it and cost nothing.
    HFONT giant = make_font(-32767, "Arial");
    Canvas small(64, 48);
    SelectObject(small.dc, giant);
    SIZE stem{};
    GetTextExtentPoint(small.dc, "l", 1, &stem);
    SetTextAlign(small.dc, TA_BASELINE);
    const char letters[] = "lABCDEFGHIJKLMNOPQRSTUVWXYZ";
    EXPECT_TRUE(TextOut(small.dc, 32 - stem.cx / 2, 10000, letters, 27));
    std::string black;
    for (int y = 0; y < small.height; ++y)
        black += std::string(static_cast<size_t>(small.width), '#') + "\n";
    EXPECT_EQ(small.grid(), black);
    SelectObject(small.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(giant);
}

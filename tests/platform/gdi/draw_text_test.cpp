// DrawText's line breaking, alignment, prefixes, tabs and clipping, in the
// System font (16-pixel cells) measured through GetTextExtent.
#include <gtest/gtest.h>

#include "canvas.h"
#include "win/metafile.h"

#include <string>

namespace {

int extent(HDC dc, const char* text) { return LOWORD(GetTextExtent(dc, text, static_cast<int>(strlen(text)))); }

// Columns [first, last] holding ink (black) in rows [top, bottom); -1 when none.
std::pair<int, int> ink_columns(const Canvas& c, int top, int bottom)
{
    int first = -1, last = -1;
    for (int x = 0; x < c.width; ++x)
        for (int y = top; y < bottom; ++y)
            if (GetPixel(c.dc, x, y) == RGB(0, 0, 0)) {
                if (first < 0)
                    first = x;
                last = x;
            }
    return {first, last};
}

std::pair<int, int> ink_rows(const Canvas& c)
{
    int first = -1, last = -1;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (GetPixel(c.dc, x, y) == RGB(0, 0, 0)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

} // namespace

TEST(DrawText, WordBreakWrapsBetweenWordsAndCalcRectMeasures)
{
    Canvas c(200, 100);
    int two_words = extent(c.dc, "aaa bbb");
    RECT r{0, 0, static_cast<int16_t>(two_words + 2), 0};
    EXPECT_EQ(DrawText(c.dc, "aaa bbb ccc", -1, &r, DT_WORDBREAK | DT_CALCRECT), 32);
    EXPECT_EQ(r.bottom, 32);
    EXPECT_EQ(r.right, two_words + 2); // the width stays with DT_WORDBREAK

    // A word wider than the rectangle stands on its own line.
    RECT narrow{0, 0, 10, 0};
    EXPECT_EQ(DrawText(c.dc, "wide words", -1, &narrow, DT_WORDBREAK | DT_CALCRECT), 32);
    EXPECT_EQ(narrow.right, extent(c.dc, "words"));

    // Line breaks: CR LF, LF and CR each end a line; a single line ignores them.
    RECT lines{0, 0, 200, 0};
    EXPECT_EQ(DrawText(c.dc, "a\r\nb\nc\rd", -1, &lines, DT_CALCRECT), 64);
    RECT single{0, 0, 200, 0};
    EXPECT_EQ(DrawText(c.dc, "a\r\nb", -1, &single, DT_SINGLELINE | DT_CALCRECT), 16);
    EXPECT_EQ(single.right, extent(c.dc, "ab"));
}

TEST(DrawText, AlignsHorizontallyAndSingleLinesVertically)
{
    const struct {
        UINT format;
        int expected_left; // left edge of the text cell
    } cases[] = {{DT_LEFT, 10}, {DT_RIGHT, 110}, {DT_CENTER, 60}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.format);
        Canvas c(140, 40);
        int w = extent(c.dc, "MMMM");
        RECT r{10, 0, static_cast<int16_t>(110 + w), 40};
        int expected = t.format == DT_RIGHT ? 110 : t.format == DT_CENTER ? 10 + (100 + w - w) / 2 : 10;
        DrawText(c.dc, "MMMM", 4, &r, t.format | DT_SINGLELINE);
        auto [first, last] = ink_columns(c, 0, 40);
        EXPECT_GE(first, expected);
        EXPECT_LT(last, expected + w);
        EXPECT_LE(first, expected + 2);
    }
    Canvas v(40, 60);
    RECT r{0, 0, 40, 60};
    DrawText(v.dc, "H", 1, &r, DT_SINGLELINE | DT_VCENTER);
    auto [top, bottom] = ink_rows(v);
    EXPECT_GE(top, 22);
    EXPECT_LT(bottom, 38);
    Canvas b(40, 60);
    DrawText(b.dc, "H", 1, &r, DT_SINGLELINE | DT_BOTTOM);
    EXPECT_GE(ink_rows(b).first, 44);
}

TEST(DrawText, AmpersandUnderlinesTheNextCharacter)
{
    Canvas c(100, 30);
    RECT calc{0, 0, 100, 0};
    DrawText(c.dc, "a&&b", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(calc.right, extent(c.dc, "a&b"));
    RECT as_is{0, 0, 100, 0};
    DrawText(c.dc, "a&&b", -1, &as_is, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(as_is.right, extent(c.dc, "a&&b"));

    RECT r{0, 0, 100, 30};
    DrawText(c.dc, "W&ide", -1, &r, DT_SINGLELINE);
    // The underline sits just below the baseline (ascent 13) under "i" only.
    int i_left = extent(c.dc, "W"), i_right = extent(c.dc, "Wi");
    auto [first, last] = ink_columns(c, 14, 15);
    EXPECT_EQ(first, i_left);
    EXPECT_EQ(last, i_right - 1);
}

TEST(DrawText, ExpandsTabsAndClipsToTheRectangle)
{
    Canvas c(200, 40);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    RECT calc{0, 0, 200, 0};
    DrawText(c.dc, "a\tb", -1, &calc, DT_CALCRECT | DT_EXPANDTABS);
    EXPECT_EQ(calc.right, 8 * tm.tmAveCharWidth + extent(c.dc, "b"));
    // DT_TABSTOP takes the high byte as characters per tab (and so cannot
    // be combined with the flags that live there, DT_CALCRECT among them).
    RECT stops{0, 0, 200, 40};
    DrawText(c.dc, "\tM", -1, &stops, DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    auto [first, last] = ink_columns(c, 0, 40);
    EXPECT_GE(first, 4 * tm.tmAveCharWidth);
    EXPECT_LT(last, 4 * tm.tmAveCharWidth + extent(c.dc, "M"));

    Canvas clipped(100, 40), unclipped(100, 40);
    RECT box{0, 0, 12, 16};
    DrawText(clipped.dc, "MMMMMM", -1, &box, DT_SINGLELINE);
    DrawText(unclipped.dc, "MMMMMM", -1, &box, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_LT(ink_columns(clipped, 0, 40).second, 12);
    EXPECT_GT(ink_columns(unclipped, 0, 40).second, 12);
}

namespace {

int s_text_records = 0;

int CALLBACK count_text(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM) noexcept
{
    s_text_records += record->rdFunction == META_EXTTEXTOUT;
    return 1;
}

// The text runs DrawText gives a metafile for 1,000 lines into a rectangle
// two lines high.
int text_runs_recorded(UINT format)
{
    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    HDC recorder = CreateMetaFile(nullptr);
    RECT box{0, 0, 100, 32};
    DrawText(recorder, lines.c_str(), -1, &box, format);
    HMETAFILE metafile = CloseMetaFile(recorder);
    Canvas c(100, 40);
    s_text_records = 0;
    EnumMetaFile(c.dc, metafile, count_text, 0);
    DeleteMetaFile(metafile);
    return s_text_records;
}

} // namespace

TEST(DrawText, DrawsOnlyTheLinesNearTheRectangleItClipsTo)
{
    // A picture cell that names a long text file drew every line of it,
    // glyph by glyph, at each paint.
    EXPECT_LE(text_runs_recorded(DT_NOPREFIX), 4);
    EXPECT_EQ(text_runs_recorded(DT_NOPREFIX | DT_NOCLIP), 1000);

    Canvas c(100, 40);
    RECT box{0, 0, 100, 32};
    DrawText(c.dc, "one\r\ntwo\r\nthree", -1, &box, DT_NOPREFIX);
    auto [first, last] = ink_rows(c);
    EXPECT_GE(first, 0);
    EXPECT_GE(last, 16) << "the second line is drawn";
    EXPECT_LT(last, 32);
}

// Date texts in the four formats, and dates read back from typed text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/date_formats.h"

namespace {

// Checks format_date_value and parse_date against tables of inputs and expected results. The
// descriptor helper builds the format for both directions, so a case states just the code, the
// year width and, when formatting, the separator. Formatting and parsing are first tested apart;
// the last test feeds the text of one into the other with a single descriptor. No state passes
// between the cases.
constexpr WORD two_digits = 0;
constexpr WORD four_digits = 1;

DateFormatDescriptor descriptor(char code, WORD year_digits, char separator)
{
    return DateFormatDescriptor{year_digits, separator, static_cast<WORD>(code), 0x1234};
}

TEST(DateFormats, FormatsEachOrder)
{
    const struct {
        // The fields are in the order day, month, year, so {7, 1, 1993} gives 07-JAN-93 under 'd'
        // and 01/07/1993 under 'f'.
        DateRecord date;
        char code;
        // With two_digits the century is dropped and the rest padded: 2005 shows as 05 and 2000 as
        // 00. Under four_digits the year 5 is still padded to two places, giving 10/31/05.
        WORD year_digits;
        char separator;
        const char* expected;
    } cases[] = {
        {{7, 1, 1993}, 'd', two_digits, '-', "07-JAN-93"},
        {{25, 12, 2024}, 'd', four_digits, ' ', "25 DEC 2024"},
        {{7, 1, 1993}, 'e', two_digits, '.', "07.01.93"},
        {{7, 1, 1993}, 'f', four_digits, '/', "01/07/1993"},
        {{7, 1, 1993}, 'g', four_digits, '/', "1993/01/07"},
        {{7, 1, 2005}, 'e', two_digits, '/', "07/01/05"},
        {{7, 1, 2000}, 'g', two_digits, '-', "00-01-07"},
        {{31, 10, 5}, 'f', four_digits, '/', "10/31/05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        char out[32];
        EXPECT_EQ(format_date_value(c.date, out, sizeof out, descriptor(c.code, c.year_digits, c.separator)), 1);
        EXPECT_STREQ(out, c.expected);
    }
}

TEST(DateFormats, UnknownCodeOrMonthGivesEmptyText)
{
    // The buffer starts non-empty, so a call that leaves it untouched cannot pass for one that
    // writes an empty text.
    char out[32] = "x";
    // An unknown code still returns 1, whereas a month outside 1 to 12 under 'd' returns 0;
    // callers cannot take 1 to mean that there is text.
    EXPECT_EQ(format_date_value({7, 1, 1993}, out, sizeof out, descriptor('h', two_digits, '/')), 1);
    EXPECT_STREQ(out, "");
    std::strcpy(out, "x");
    EXPECT_EQ(format_date_value({7, 13, 1993}, out, sizeof out, descriptor('d', two_digits, '/')), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(format_date_value({7, 0, 1993}, out, sizeof out, descriptor('d', two_digits, '/')), 0);
}

TEST(DateFormats, ParsesTypedDates)
{
    const struct {
        const char* text;
        char code;
        WORD year_digits;
        int result;
        // A failed parse keeps the fields read before the failure and zeroes the others: "7/1"
        // leaves {7, 1, 0}. A skipped middle field is no failure: "7//93" returns 1 with month 0.
        DateRecord expected;
    } cases[] = {
        {"7/1/93", 'e', two_digits, 1, {7, 1, 1993}},
        {"070193", 'e', two_digits, 1, {7, 1, 1993}},
        {"1/7/93", 'f', two_digits, 1, {7, 1, 1993}},
        {"93/1/7", 'g', two_digits, 1, {7, 1, 1993}},
        {"930107", 'g', two_digits, 1, {7, 1, 1993}},
        {"7//93", 'e', two_digits, 1, {7, 0, 1993}},
        {"7", 'e', two_digits, 0, {7, 0, 0}},
        {"7/", 'e', two_digits, 0, {7, 0, 0}},
        {"7/1", 'e', two_digits, 0, {7, 1, 0}},
        {"", 'e', two_digits, 0, {0, 0, 0}},
        {"7/1/93", 'd', two_digits, 0, {0, 0, 0}},
        {"7/1/93", 'x', two_digits, 0, {0, 0, 0}},
        // A last field longer than it takes names no date.
        {"01/01/10000", 'e', two_digits, 0, {1, 1, 0}},
        {"01/01/10000", 'f', four_digits, 0, {1, 1, 0}},
        {"93/01/071", 'g', two_digits, 0, {0, 1, 1993}},
        {"7/1/2024 12:00", 'e', two_digits, 1, {7, 1, 2024}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" code " << c.code);
        // The nines show that parse_date writes the fields even when it fails, as the expected
        // zeros could not appear otherwise.
        DateRecord date{9, 9, 9};
        EXPECT_EQ(parse_date(c.text, &date, descriptor(c.code, c.year_digits, '/')), c.result);
        EXPECT_EQ(date.day, c.expected.day);
        EXPECT_EQ(date.month, c.expected.month);
        EXPECT_EQ(date.year, c.expected.year);
    }
}

// Two typed digits name a year from 1950 to 2049; four digits are the year.
TEST(DateFormats, YearWindowAndFourDigitYears)
{
    const struct {
        const char* text;
        char code;
        // The typed length decides the year, not this setting: "7/1/2024" is read whole under
        // two_digits, and "7/1/93" gives 1993 under four_digits.
        WORD year_digits;
        WORD year;
    } cases[] = {
        {"7/1/05", 'e', two_digits, 2005},     {"7/1/00", 'e', two_digits, 2000},
        {"7/1/49", 'e', two_digits, 2049},     {"7/1/50", 'e', two_digits, 1950},
        {"7/1/99", 'e', two_digits, 1999},     {"7/1/2024", 'e', two_digits, 2024},
        {"07012024", 'e', two_digits, 2024},   {"1/7/1899", 'f', two_digits, 1899},
        {"2005-01-07", 'g', two_digits, 2005}, {"20050107", 'g', two_digits, 2005},
        {"050107", 'g', two_digits, 2005},     {"7/1/93", 'e', four_digits, 1993},
        {"7/1/1993", 'e', four_digits, 1993},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DateRecord date{};
        // The descriptor names '/', yet "2005-01-07" and the unseparated "20050107" must parse
        // too.
        EXPECT_EQ(parse_date(c.text, &date, descriptor(c.code, c.year_digits, '/')), 1);
        EXPECT_EQ(date.year, c.year);
        EXPECT_EQ(date.month, 1);
        EXPECT_EQ(date.day, 7);
    }
}

// What the short form shows reads back as the same date across the century.
TEST(DateFormats, ShortFormReadsBackAsTheSameDate)
{
    // 1950 and 2049 are the ends of the two-digit window, and 1999 and 2000 the turn of the
    // century. For example, 1950 goes out as 28/02/50 and must come back as 1950, not 2050.
    for (WORD year : {1950, 1993, 1999, 2000, 2026, 2049}) {
        SCOPED_TRACE(year);
        DateFormatDescriptor format = descriptor('e', two_digits, '/');
        char text[16];
        format_date_value({28, 2, year}, text, sizeof text, format);
        DateRecord date{};
        ASSERT_EQ(parse_date(text, &date, format), 1);
        EXPECT_EQ(date.year, year);
    }
}

} // namespace

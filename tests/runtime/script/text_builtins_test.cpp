// The string, number, date and mathematics functions of the built-ins: their
// limits and edge cases, case mapping over the whole character set, and the
// random numbers after a reseed.
#include "script/text_builtins.h"

#include "shell/shell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Lets functions that write into a caller's buffer be compared as strings. The buffer holds 255
// characters and the closing zero, and only functions with a single count fit this signature, so
// mid_text is called directly.
std::string out_of(void (*f)(const char*, int32_t, char*), const char* text, int32_t count)
{
    char out[256];
    f(text, count, out);
    return out;
}

} // namespace

// The code of a character is signed: byte 0xE9 is 233 and comes back as 233 - 256 = -23. Empty
// text gives 0.
TEST(TextBuiltins, CharacterCodes)
{
    EXPECT_EQ(first_char_code("A"), 65);
    EXPECT_EQ(first_char_code("\xE9"), -23);
    EXPECT_EQ(first_char_code(""), 0);
    struct Case {
        int32_t code;
        // Codes above 255 wrap by 255, not 256: 256 gives 1 and 510 gives 0, while 255 itself
        // stays and -1 ends up as byte 255.
        unsigned char expected;
    } cases[] = {{256, 1}, {255, 255}, {-1, 255}, {510, 0}, {65, 'A'}, {0, 0}};
    for (const Case& c : cases) {
        char out[256];
        char_from_code(c.code, out);
        EXPECT_EQ(static_cast<unsigned char>(out[0]), c.expected) << c.code;
        EXPECT_EQ(out[1], '\0');
    }
}

// Positions count from 1. A length of -1 takes the rest of the text, and a start of 0 or past the
// end gives an empty result.
TEST(TextBuiltins, LeftRightAndMidKeepToTheText)
{
    EXPECT_EQ(out_of(left_text, "abc", 2), "ab");
    EXPECT_EQ(out_of(left_text, "abc", 9), "abc");
    EXPECT_EQ(out_of(left_text, "abc", -1), "");
    EXPECT_EQ(out_of(right_text, "abc", 2), "bc");
    EXPECT_EQ(out_of(right_text, "abc", 9), "abc");
    EXPECT_EQ(out_of(right_text, "abc", 0), "");
    struct Case {
        int32_t start, length;
        const char* expected;
    } cases[] = {{3, 5, "c"}, {4, 1, ""}, {2, -1, "bc"}, {0, 2, ""}, {1, 0, ""}, {2, 1, "b"}};
    for (const Case& c : cases) {
        char out[256];
        mid_text("abc", c.start, c.length, out);
        EXPECT_STREQ(out, c.expected) << c.start << "," << c.length;
    }
}

// Reals are written with up to 15 significant digits and no trailing zeros. Reading takes the
// longest beginning that forms a number, so an exponent without digits is dropped and "1e+" is 1.
TEST(TextBuiltins, NumbersAsTextAndBack)
{
    char out[256];
    format_integer(-42, out);
    EXPECT_STREQ(out, "-42");
    format_real(0.1, out);
    EXPECT_STREQ(out, "0.1");
    format_real(1.0 / 3, out);
    EXPECT_STREQ(out, "0.333333333333333");
    struct Case {
        const char* text;
        double expected;
    } cases[] = {{"  12.5abc", 12.5}, {"-3e2x", -300.0}, {"7e", 7.0}, {"+.5", 0.5},
                 {"abc", 0.0},        {".", 0.0},        {"1e+", 1.0}, {"\t-0.25E-1", -0.025}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(text_to_real(c.text), c.expected) << c.text;
}

// The return value is the count really written, held between 0 and 255.
TEST(TextBuiltins, FillsAreLimitedTo255)
{
    char out[256];
    EXPECT_EQ(blank_text(300, out), 255);
    EXPECT_EQ(std::string(out), std::string(255, ' '));
    EXPECT_EQ(fill_text(-4, 'x', out), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(fill_text(3, 'x', out), 3);
    EXPECT_STREQ(out, "xxx");
}

// Results are positions from 1 in the whole text, not from the start: "a" sought from 2 in
// "abcabc" is at 4. Empty text is found at the start, except in an empty string, and a start
// outside the text gives 0.
TEST(TextBuiltins, FindFromAStart)
{
    struct Case {
        const char* text;
        const char* sought;
        int32_t start, expected;
    } cases[] = {{"abcabc", "a", 2, 4}, {"abcabc", "", 1, 1}, {"abcabc", "c", 1, 3}, {"abcabc", "x", 1, 0},
                 {"abc", "a", 0, 0},    {"abc", "a", 4, 0},   {"", "", 1, 0},        {"abc", "bcd", 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(find_text(c.text, c.sought, c.start), c.expected) << c.text << "/" << c.sought << "@" << c.start;
}

// Tabs stay and stop the trimming. trim_both also returns the last character left, or 0 if nothing
// is left.
TEST(TextBuiltins, TrimsRemoveOnlyBlanks)
{
    char out[256];
    trim_leading("  \ta ", out);
    EXPECT_STREQ(out, "\ta ");
    trim_trailing(" a \t  ", out);
    EXPECT_STREQ(out, " a \t");
    EXPECT_EQ(trim_both("  ab  ", out), 'b');
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(trim_both("    ", out), 0);
    EXPECT_STREQ(out, "");
}

// Only the first character of the padding text is used. Text already longer than the width is not
// cut, and the total stops at 255.
TEST(TextBuiltins, PaddingAndOverwriting)
{
    char out[256];
    pad_text("ab", 5, "*-", out);
    EXPECT_STREQ(out, "ab***");
    pad_text("ab", 5, "", out);
    EXPECT_STREQ(out, "ab");
    pad_text("abc", 2, "*", out);
    EXPECT_STREQ(out, "abc");
    pad_text("", 400, ".", out);
    EXPECT_EQ(std::string(out), std::string(255, '.'));

    // Overwriting keeps the length of the text: "XYZ" at 4 in "abcde" fits only as "XY". A count
    // of -1 means the whole replacement.
    struct Case {
        int32_t start;
        const char* replacement;
        int32_t count;
        const char* expected;
    } cases[] = {{2, "XYZ", -1, "aXYZe"}, {4, "XYZ", -1, "abcXY"}, {2, "XYZ", 1, "aXcde"}, {5, "XYZ", 9, "abcdX"},
                 {0, "XYZ", 2, "abcde"},  {6, "XYZ", 2, "abcde"},  {2, "", 2, "abcde"},   {2, "XYZ", 0, "abcde"}};
    for (const Case& c : cases) {
        overlay_text("abcde", c.start, c.replacement, c.count, out);
        EXPECT_STREQ(out, c.expected) << c.start << c.replacement << c.count;
    }
}

// Zero decimals stand for six, as 3.141590 shows. At the largest width, 2 with 15 decimals takes
// 17 characters, so 25 - 17 = 8 blanks come first.
TEST(TextBuiltins, FixedFormats)
{
    char out[256];
    format_fixed(3.14159, 8, 2, out);
    EXPECT_STREQ(out, "    3.14");
    format_fixed(3.14159, 8, 0, out);
    EXPECT_STREQ(out, "3.141590");
    format_fixed(2.0, 99, 99, out);
    EXPECT_EQ(std::string(out), std::string(8, ' ') + "2.000000000000000");  // width 25, 15 decimals
    // Written out, the number needs 301 digits, a point and 15 decimals, 317 characters in all, so
    // it is cut.
    format_fixed(1e300, 25, 15, out);
    EXPECT_EQ(std::strlen(out), 255u);  // the slot holds 255 characters
}

// The settings are globals that each group of checks sets before its calls. Orders 0, 1 and 2 put
// the month, the day and the year first. The year is counted from 1900 with at least two digits,
// so 2026 prints as 126.
TEST(TextBuiltins, DatesAndTimesByTheIntlSettings)
{
    char out[256];
    date_order = 1;
    date_separator = '.';
    date_text({0, 0, 0, 5, 1, 2, 1998}, out);
    EXPECT_STREQ(out, "02.01.98");
    date_text({0, 0, 0, 1, 1, 2, 2001}, out);
    EXPECT_STREQ(out, "02.01.101");
    date_order = 0;
    date_separator = '/';
    date_text({0, 0, 0, 1, 12, 31, 1999}, out);
    EXPECT_STREQ(out, "12/31/99");
    date_order = 2;
    date_text({0, 0, 0, 1, 3, 4, 2026}, out);
    EXPECT_STREQ(out, "126/03/04");

    time_separator = ':';
    std::strcpy(am_text, "am");
    std::strcpy(pm_text, "pm");
    // In the 12-hour form midnight stays 00 while noon is 12, and only hours from 13 on are
    // reduced by 12.
    time_format = 0;
    time_text({0, 5, 59, 0, 1, 1, 2000}, out);
    EXPECT_STREQ(out, "00:05am");
    time_text({12, 1, 0, 0, 1, 1, 2000}, out);
    EXPECT_STREQ(out, "12:01pm");
    time_text({13, 30, 0, 0, 1, 1, 2000}, out);
    EXPECT_STREQ(out, "01:30pm");
    time_format = 1;
    time_text({13, 30, 0, 0, 1, 1, 2000}, out);
    EXPECT_STREQ(out, "13:30");
}

TEST(TextBuiltins, Mathematics)
{
    EXPECT_EQ(math_builtin(BuiltinCode::Abs, -2.5), 2.5);
    EXPECT_EQ(math_builtin(BuiltinCode::Sgn, 3.0), 1.0);
    EXPECT_EQ(math_builtin(BuiltinCode::Sgn, -3.0), -1.0);
    // Negative zero equals zero in a comparison, so only the sign bit shows that it is kept.
    EXPECT_TRUE(std::signbit(math_builtin(BuiltinCode::Sgn, -0.0)));
    EXPECT_EQ(math_builtin(BuiltinCode::Sqr, 9.0), 3.0);
    // Arguments outside the domain give 0 instead of a NaN or an infinity.
    EXPECT_EQ(math_builtin(BuiltinCode::Sqr, -9.0), 0.0);
    EXPECT_EQ(math_builtin(BuiltinCode::Log, 0.0), 0.0);
    EXPECT_DOUBLE_EQ(math_builtin(BuiltinCode::Log, std::exp(2.0)), 2.0);
    // Fix cuts towards zero, whereas Int rounds down, so -2.2 becomes -3.
    EXPECT_EQ(math_builtin(BuiltinCode::Fix, -2.7), -2.0);
    EXPECT_EQ(math_builtin(BuiltinCode::Int, -2.2), -3.0);
    EXPECT_DOUBLE_EQ(math_builtin(BuiltinCode::Atn, 1.0), std::atan(1.0));
}

TEST(TextBuiltins, RandomNumbersFollowTheirSeed)
{
    EXPECT_EQ(math_builtin(BuiltinCode::Randomize, 65536.0 + 7), 1.0);  // only the low 16 bits seed
    // Mirrors the generator step by step in 32-bit arithmetic that wraps. From 7 the first state
    // is 4029102, whose bits 16 to 30 give 61, a whole number and not a fraction.
    uint32_t state = 7;
    for (int i = 0; i < 5; ++i) {
        state = state * 214013u + 2531011u;
        EXPECT_EQ(math_builtin(BuiltinCode::Rnd, 0.0), static_cast<double>((state >> 16) & 0x7FFF));
    }
    // Seeding again must restart the sequence, whatever was drawn before.
    math_builtin(BuiltinCode::Randomize, 7.0);
    state = 7 * 214013u + 2531011u;
    EXPECT_EQ(math_builtin(BuiltinCode::Rnd, 0.0), static_cast<double>((state >> 16) & 0x7FFF));
}

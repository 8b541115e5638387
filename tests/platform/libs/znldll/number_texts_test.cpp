// Integers and reals to and from text, and the ordinals that reach them.
#include <znldll.h>

#include "win/modules.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstring>

using namespace znldll;

namespace {

TEST(IntegerTexts, ReadTheWholeTextOrTellItIsUnreadable)
{
    // The rows sit on both sides of the 32-bit limits: 2147483647 reads, while 2147483648 gives 0
    // and FALSE, neither wrapped nor held at the limit. Blanks may surround the number but not
    // stand between the sign and its digits.
    const struct {
        const char* text;
        LONG value;
        BOOL is_whole;
    } cases[] = {
        {"0", 0, TRUE},
        {"2147483647", INT_MAX, TRUE},
        {"-2147483648", INT_MIN, TRUE},
        {"2147483648", 0, FALSE},
        {"-2147483649", 0, FALSE},
        {"99999999999999999999999", 0, FALSE},
        {"  42  ", 42, TRUE},
        {"+7", 7, TRUE},
        {"-0", 0, TRUE},
        {"", 0, FALSE},
        {"   ", 0, FALSE},
        {"-", 0, FALSE},
        {"--1", 0, FALSE},
        {"+-1", 0, FALSE},
        {"- 1", 0, FALSE},
        {"12a", 0, FALSE},
        {"1 2", 0, FALSE},
        {"1.5", 0, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at 2, which is neither TRUE nor FALSE, so a call that leaves the flag unwritten
        // fails the check on good and bad texts alike.
        BOOL is_whole = 2;
        EXPECT_EQ(text_to_integer(c.text, &is_whole), c.value);
        EXPECT_EQ(is_whole, c.is_whole);
    }
    EXPECT_EQ(text_to_integer(nullptr, nullptr), 0) << "a null text, and no flag wanted";
}

TEST(IntegerTexts, WrittenIntegersReadBack)
{
    for (LONG value : {INT_MIN, -1000, -1, 0, 1, 12345, INT_MAX}) {
        SCOPED_TRACE(value);
        char text[30];
        int length = integer_to_text(value, text, sizeof text);
        EXPECT_EQ(length, static_cast<int>(std::strlen(text)));
        BOOL is_whole = FALSE;
        EXPECT_EQ(text_to_integer(text, &is_whole), value);
        EXPECT_TRUE(is_whole);
    }
    char text[30];
    integer_to_text(INT_MIN, text, sizeof text);
    EXPECT_STREQ(text, "-2147483648");
    // Room for three characters and the terminator. The result counts what was stored, 3, not the
    // 6 characters that -12345 needs.
    char small[4];
    EXPECT_EQ(integer_to_text(-12345, small, sizeof small), 3);
    EXPECT_STREQ(small, "-12") << "cut to the buffer";
}

TEST(RealTexts, ReadWhatTheRuntimeWritesForReals)
{
    // The runtime writes reals with "%.15lg"; a C library of the other kind
    // writes three exponent digits.
    for (double value : {0.0, -0.5, 3.14159265358979, 1e20, -2.5e-7, 123456789012345.0, 4.94065645841247e-324,
                         DBL_MAX, -DBL_MAX}) {
        char text[64];
        // With fifteen digits DBL_MAX becomes 1.79769313486232e+308, slightly above the largest
        // double, and must still be accepted, although 1e999 is refused below.
        std::snprintf(text, sizeof text, "%.15lg", value);
        SCOPED_TRACE(text);
        double read = 1.0;
        EXPECT_TRUE(text_to_real(text, &read));
        EXPECT_DOUBLE_EQ(read, value);
    }
    // Underflow is not an error: 1e-400 reads as 0.0 and gives TRUE.
    const struct {
        const char* text;
        double value;
    } readable[] = {
        {"1e+020", 1e20}, {"-1.5E-005", -1.5e-5}, {" +2.5 ", 2.5}, {".5", 0.5}, {"7.", 7.0}, {"1e-400", 0.0},
    };
    for (const auto& c : readable) {
        SCOPED_TRACE(c.text);
        double read = 1.0;
        EXPECT_TRUE(text_to_real(c.text, &read));
        EXPECT_DOUBLE_EQ(read, c.value);
    }
}

TEST(RealTexts, UnreadableTextsGiveZero)
{
    // strtod by itself takes "inf", "nan" and "0x10", and stops after the 1 of "1e", so a reader
    // built on it needs checks of its own to refuse these.
    for (const char* text : {"", "  ", "abc", "1.5x", "1 5", "--1", "+-1", "inf", "-inf", "nan", "1e", "1e+", ".", "-",
                             "1e999", "1,5", "0x10"}) {
        SCOPED_TRACE(text);
        double read = 1.0;
        EXPECT_FALSE(text_to_real(text, &read));
        EXPECT_EQ(read, 0.0);
    }
}

TEST(ZnldllModule, ItsOrdinalsReachTheConversions)
{
    HMODULE module = GetModuleHandle("ZNLDLL");
    ASSERT_NE(module, 0);
    // MAKEINTRESOURCE puts the number where a name would go, so the lookup is by ordinal. An
    // ordinal with no function, 807, gives null.
    auto to_integer = proc_cast<LONG (*)(LPCSTR, BOOL*)>(GetProcAddress(module, MAKEINTRESOURCE(806)));
    ASSERT_NE(to_integer, nullptr);
    EXPECT_EQ(to_integer("-12", nullptr), -12);
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(807)), nullptr);
}

} // namespace

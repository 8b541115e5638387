/*
 * Checks the string calls: copying and joining, bounded copies, case conversion, character classes
 * and stepping through text. Characters above 0x7F are written as Windows-1252 escapes, so the
 * results do not depend on the encoding of the source. Several checks reuse the buffer left by the
 * one before, so their order matters.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Puts a character code where a string pointer is expected. AnsiUpper and AnsiLower take such a
// small value as one character and return the converted one in the same form.
LPSTR char_arg(unsigned char c) { return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(c)); }

} // namespace

TEST(TextStrings, LengthCopyConcatenate)
{
    char buffer[32] = "junk";
    EXPECT_EQ(lstrcpy(buffer, "Form"), buffer);
    EXPECT_EQ(lstrcat(buffer, "Link"), buffer);
    EXPECT_STREQ(buffer, "FormLink");
    EXPECT_EQ(lstrlen(buffer), 8);
    EXPECT_EQ(lstrlen(""), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_STREQ(lstrcpy(buffer, nullptr), "") << "a null source counts as empty";
    EXPECT_EQ(lstrcpy(nullptr, "x"), nullptr);
    EXPECT_EQ(lstrcat(nullptr, "x"), nullptr);
}

TEST(TextStrings, CopyWithinASize)
{
    char buffer[8] = "junk";
    EXPECT_STREQ(lstrcpyn(buffer, "FormLink", 5), "Form") << "size - 1 characters and the NUL";
    EXPECT_STREQ(lstrcpyn(buffer, "ab", 5), "ab");
    // With no NUL in the array, a copy that looked for one would run past its end. A size of 3
    // must take "xy" and add the NUL itself.
    const char unterminated[3] = {'x', 'y', 'z'};
    EXPECT_STREQ(lstrcpyn(buffer, unterminated, 3), "xy") << "reads no further than the size";
    // Still "xy" from the call above, which shows that the buffer was left alone.
    EXPECT_STREQ(lstrcpyn(buffer, "q", 0), "xy") << "a size of 0 writes nothing";
}

TEST(TextStrings, CaseConversionFollowsWindows1252)
{
    // a é ÿ ß æ š × x  <->  A É Ÿ ß Æ Š × X
    const std::string lower = "a\xE9\xFF\xDF\xE6\x9A\xD7x";
    // The sharp s has no capital in this code page and stays as it is. The multiplication sign
    // sits among the capital letters but is no letter, so it must not change either.
    const std::string upper = "A\xC9\x9F\xDF\xC6\x8A\xD7X";
    std::string text = lower;
    EXPECT_EQ(AnsiUpper(text.data()), text.data());
    EXPECT_EQ(text, upper);
    EXPECT_EQ(AnsiLower(text.data()), text.data());
    EXPECT_EQ(text, "a\xE9\xFF\xDF\xE6\x9A\xD7x");

    // The same pairs again, one character at a time, through the form without a buffer.
    for (size_t i = 0; i < lower.size(); ++i) {
        SCOPED_TRACE(i);
        auto l = static_cast<unsigned char>(lower[i]), u = static_cast<unsigned char>(upper[i]);
        EXPECT_EQ(AnsiUpper(char_arg(l)), char_arg(u)) << "a character in the low word";
        EXPECT_EQ(AnsiLower(char_arg(u)), char_arg(l));
    }

    // There is no NUL at the end, only one in the middle, so the count alone bounds the conversion
    // and the comparisons give their length.
    char buffer[] = {'a', 'b', '\0', '\xE8', 'z'};
    EXPECT_EQ(AnsiUpperBuff(buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), std::string("AB\0\xC8Z", 5)) << "the Buff forms go past NULs";
    // A count of 2 lowers only "AB"; the letters past the NUL stay capital.
    EXPECT_EQ(AnsiLowerBuff(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 5), std::string("ab\0\xC8Z", 5));
}

TEST(TextStrings, CharacterClasses)
{
    // No call tests for digits alone, so the digit column only feeds the alphanumeric check.
    // Superscript two counts as neither digit nor letter.
    const struct {
        char c;
        bool alpha, digit, upper, lower;
    } cases[] = {
        {'a', true, false, false, true},     {'Z', true, false, true, false},
        {'5', false, true, false, false},    {'_', false, false, false, false},
        {'\xE9', true, false, false, true},  {'\xC9', true, false, true, false}, // é É
        {'\xDF', true, false, false, true},  {'\x8A', true, false, true, false}, // ß Š
        {'\xFF', true, false, false, true},  {'\xD7', false, false, false, false}, // ÿ ×
        {'\xB2', false, false, false, false}, {'\x81', false, false, false, false}, // ² undefined
    };
    for (const auto& c : cases) {
        // The cast through unsigned char makes the trace show 0xE9 as 233 rather than as a
        // negative number.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.c)));
        EXPECT_EQ(IsCharAlpha(c.c) != 0, c.alpha);
        EXPECT_EQ(IsCharAlphaNumeric(c.c) != 0, c.alpha || c.digit);
        EXPECT_EQ(IsCharUpper(c.c) != 0, c.upper);
        EXPECT_EQ(IsCharLower(c.c) != 0, c.lower);
    }
}

TEST(TextStrings, NextAndPrevious)
{
    const char text[] = "ab";
    EXPECT_EQ(AnsiNext(text), text + 1);
    EXPECT_EQ(AnsiNext(text + 2), text + 2) << "stays on the NUL";
    // AnsiPrev is given the start of the text as well, which is what lets it stop there.
    EXPECT_EQ(AnsiPrev(text, text + 2), text + 1);
    EXPECT_EQ(AnsiPrev(text, text), text) << "stays at the start";
}

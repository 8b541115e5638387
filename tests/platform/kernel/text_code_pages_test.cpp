/*
 * Checks the conversions between the Windows ANSI code page, the OEM code page and UTF-8. The OEM
 * checks go mostly through to_oem and to_ansi, which wrap the calls that take a length. Characters
 * found on both sides must survive a round trip, and the others become look-alikes or a question
 * mark.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// One byte always becomes one byte, so the output is sized like the input, and the explicit length
// lets NULs inside the text through.
std::string to_oem(const std::string& ansi)
{
    std::string out(ansi.size(), '\0');
    AnsiToOemBuff(ansi.data(), out.data(), static_cast<UINT>(ansi.size()));
    return out;
}

std::string to_ansi(const std::string& oem)
{
    std::string out(oem.size(), '\0');
    OemToAnsiBuff(oem.data(), out.data(), static_cast<UINT>(oem.size()));
    return out;
}

} // namespace

TEST(TextCodePages, AnsiToOemAndBack)
{
    const struct {
        const char* ansi;
        const char* oem;
    } exact[] = {
        {"Caf\xE9", "Caf\x82"},         // é
        {"\xC0\xFF\xD8\xDF", "\xB7\x98\x9D\xE1"}, // À ÿ Ø ß
        {"\xA0\xAD\xB5", "\xFF\xF0\xE6"}, // no-break space, soft hyphen, µ
        {"\x83", "\x9F"},               // ƒ
    };
    for (const auto& c : exact) {
        SCOPED_TRACE(c.ansi);
        EXPECT_EQ(to_oem(c.ansi), c.oem);
        EXPECT_EQ(to_ansi(c.oem), c.ansi);
    }
    // Every ASCII and Latin-1 character survives the round trip.
    for (unsigned c = 1; c < 256; ++c) {
        // Bytes 0x80 to 0x9F are left out because many have no OEM form of their own: 0x80, the
        // euro sign, becomes a plain E and cannot come back.
        if (c >= 0x80 && c < 0xA0)
            continue;
        std::string one(1, static_cast<char>(c));
        ASSERT_EQ(to_ansi(to_oem(one)), one) << c;
    }
}

TEST(TextCodePages, LookAlikesForWhatTheOtherSideLacks)
{
    EXPECT_EQ(to_oem("\x93quoted\x94 \x96 \x80 \x8A"), "\"quoted\" - E S"); // “ ” – € Š
    EXPECT_EQ(to_oem("\x81"), "?") << "an undefined byte";
    EXPECT_EQ(to_ansi("\xDA\xC4\xBF\xB3\xDB\xD5"), "+-+|#i"); // ┌ ─ ┐ │ █ ı
}

TEST(TextCodePages, WholeStringsInPlaceAndBuffersPastNuls)
{
    char text[] = "\xC9t\xE9";
    // Source and destination may be the same buffer, as the length does not change.
    AnsiToOem(text, text);
    EXPECT_STREQ(text, "\x90t\x82");
    OemToAnsi(text, text);
    EXPECT_STREQ(text, "\xC9t\xE9");
    // The length of 3 is needed, since a string built from the literal alone would end at the
    // first NUL.
    EXPECT_EQ(to_oem(std::string("\xE9\0\xE9", 3)), std::string("\x82\0\x82", 3));
}

TEST(TextCodePages, Utf8AtTheHostBoundary)
{
    EXPECT_EQ(ansi_to_utf8("Caf\xE9 \x80 \x9F"), "Caf\xC3\xA9 \xE2\x82\xAC \xC5\xB8"); // é € Ÿ
    EXPECT_EQ(utf8_to_ansi("Caf\xC3\xA9 \xE2\x82\xAC \xC5\xB8"), "Caf\xE9 \x80 \x9F");
    std::string every_byte;
    for (unsigned c = 1; c < 256; ++c)
        every_byte += static_cast<char>(c);
    EXPECT_EQ(utf8_to_ansi(ansi_to_utf8(every_byte)), every_byte) << "undefined bytes travel as C1 controls";

    // A well-formed character with no ANSI form gives one question mark, whatever its length. In
    // malformed input each rejected byte gives its own, so the three bytes of a surrogate give
    // three.
    const struct {
        const char* name;
        const char* utf8;
        const char* ansi;
    } odd[] = {
        {"no Windows-1252 form", "\xE2\x94\x80", "?"}, // ─
        {"outside the BMP", "\xF0\x9F\x98\x80", "?"},
        {"cut sequence", "a\xC3", "a?"},
        {"stray continuation", "\x80z", "?z"},
        {"overlong", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
    };
    for (const auto& c : odd) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8_to_ansi(c.utf8), c.ansi);
    }
}

/*
 * Checks wsprintf and wvsprintf: first the text made by each conversion, then the cut at
 * WSPRINTF_LIMIT. The format helper also compares each returned count with the length of the text,
 * so the table only has to list the text.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The 16 spare bytes lie past the most that wsprintf may write. The count is checked with EXPECT,
// so a mismatch is reported and the text is still returned for comparison.
template <typename... Args>
std::string format(const char* f, Args... args)
{
    char buffer[WSPRINTF_LIMIT + 16];
    int written = wsprintf(buffer, f, args...);
    EXPECT_EQ(written, static_cast<int>(std::strlen(buffer))) << f;
    return buffer;
}

// Passes its arguments on as a va_list, the only route to wvsprintf here. The output must fit in
// 64 bytes.
std::string forward(LPCSTR f, ...)
{
    char buffer[64];
    va_list arguments;
    va_start(arguments, f);
    wvsprintf(buffer, f, arguments);
    va_end(arguments);
    return buffer;
}

} // namespace

TEST(TextFormat, WindowsFormatSet)
{
    // Plain integers are cut to 16 bits: 40000 - 65536 is -25536, and 70000 - 65536 is 4464. Left
    // alignment overrides zero padding, an unknown conversion prints its letter without the
    // percent sign, and an unfinished one prints nothing.
    const struct {
        std::string got;
        const char* expected;
    } cases[] = {
        {format("%d|%i", 42, -7), "42|-7"},
        {format("%d", 40000), "-25536"}, // %d takes a 16-bit int
        {format("%hd", 70000), "4464"},
        {format("%u", -1), "65535"},
        {format("%x %X", 0xBEEF, 0xbeef), "beef BEEF"},
        {format("%#x %#X %#x", 255, 255, 0), "0xff 0XFF 0"},
        {format("%ld", LONG(-100000)), "-100000"},
        {format("%li", LONG(0x7FFFFFFF)), "2147483647"},
        {format("%lu %lx", DWORD(0xFFFFFFFF), DWORD(0x12345678)), "4294967295 12345678"},
        {format("%ld", LONG(-2147483647 - 1)), "-2147483648"},
        {format("[%5d][%-5d][%05d][%-05d]", 42, 42, -42, 42), "[   42][42   ][-0042][42   ]"},
        {format("[%.3d][%6.3d][%.0d]", 7, -7, 0), "[007][  -007][]"},
        {format("[%08lX]", DWORD(0xABC)), "[00000ABC]"},
        {format("[%#06x]", 0x1F), "[0x001f]"},
        {format("%s|%.2s|%5s|%-5s|", "abc", "abc", "ab", "ab"), "abc|ab|   ab|ab   |"},
        {format("%s", static_cast<const char*>(nullptr)), "(null)"},
        {format("%c%3c%-3c|", 'x', 'y', 'z'), "x  yz  |"},
        {format("100%% %q"), "100% q"},
        {format("trailing %"), "trailing "},
        {format("%5"), ""},
        {forward("%s=%d", "n", 3), "n=3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(TextFormat, OutputStopsAtTheBufferLimit)
{
    std::string long_text(3000, 'x');
    char buffer[WSPRINTF_LIMIT + 8];
    // The filler makes a write past the limit visible.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(wsprintf(buffer, "%s", long_text.c_str()), WSPRINTF_LIMIT - 1);
    EXPECT_EQ(buffer[WSPRINTF_LIMIT - 1], '\0');
    EXPECT_EQ(buffer[WSPRINTF_LIMIT], '#') << "nothing written past the limit";
    // Padding must obey the limit just as copied text does.
    EXPECT_EQ(wsprintf(buffer, "%5000d", 1), WSPRINTF_LIMIT - 1);
    EXPECT_EQ(buffer[WSPRINTF_LIMIT], '#');
}

/*
 * Checks system services: scaled integer division, the tick count, the version number and the DOS
 * environment block. The tests are independent of each other, though the tick test depends on how
 * long the program has been running.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

TEST(System, MulDivRoundsAndReportsOverflow)
{
    // Halves round away from zero: 10 * 3 / 4 is 7.5 and gives 8. Results outside 16 bits and zero
    // divisors give -1, which is also a genuine result for -1 * 1 / 2. In the last two rows the
    // quotient is about 32767.75 in size; rounded to 32768 it fits only when negative.
    const struct {
        int number, numerator, denominator, expected;
    } cases[] = {
        {10, 3, 4, 8},       {-10, 3, 4, -8},       {10, -3, 4, -8},     {10, 3, -4, -8},
        {-10, -3, 4, 8},     {5, 1, 3, 2},          {4, 1, 3, 1},        {1, 1, 2, 1},
        {-1, 1, 2, -1},      {0, 5, 3, 0},          {100, 1440, 96, 1500},
        {32767, 32767, 32767, 32767},                {-32768, 1, 1, -32768},
        {30000, 2, 1, -1},   {16384, 2, 1, -1},     {-16384, 2, 1, -32768},
        {-16385, 2, 1, -1},  {1, 1, 0, -1},         {0, 0, 0, -1},
        // Rounded products just under and just past 32 bits.
        {-65535, 65535, 131070, -32768},            {-65535, 65537, 131073, -32768},
        {65535, 65537, 131073, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(System, TickCountRunsFromTheProgramStart)
{
    DWORD first = GetTickCount();
    EXPECT_LT(first, 60u * 1000) << "counted from the start of this program";
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_GE(GetTickCount() - first, 30u);
}

TEST(System, VersionIsWindows310)
{
    // The low word has the major version in its low byte, while the high word has the DOS major
    // version in its high byte.
    DWORD version = GetVersion();
    EXPECT_EQ(LOBYTE(LOWORD(version)), 3);
    EXPECT_EQ(HIBYTE(LOWORD(version)), 10);
    EXPECT_EQ(HIBYTE(HIWORD(version)), 5) << "MS-DOS 5.0";
}

TEST(System, DosEnvironmentIsABlockOfAnsiStrings)
{
    setenv("ZENDREL_SAMPLE", "caf\xC3\xA9", 1); // UTF-8 on the host
    LPSTR block = GetDOSEnvironment();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GetDOSEnvironment(), block) << "one block for the program";
    std::vector<std::string> entries;
    // Strings follow one another, each with its NUL, and an empty string ends the block.
    for (LPSTR p = block; *p; p += lstrlen(p) + 1)
        entries.push_back(p);
    EXPECT_NE(std::find(entries.begin(), entries.end(), "ZENDREL_SAMPLE=caf\xE9"), entries.end());

    // Starts at 1 for the closing NUL; an entry such as "A=1" then adds 4.
    size_t bytes = 1;
    for (const auto& e : entries)
        bytes += e.size() + 1;
    FarPtr far = native_to_far(block);
    ASSERT_NE(far, 0u) << "the block is a global block";
    EXPECT_EQ(GlobalSize(SELECTOROF(far)), bytes) << "strings and the closing NUL, nothing more";
}

// IsBadStringPtr on texts that can be read, that cannot, and that end right
// before memory that cannot be read.
#include <windows.h>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

TEST(ReadableMemory, TextsAreTestedUpToTheirEndWithoutAFault)
{
    EXPECT_FALSE(IsBadStringPtr("text", 256));
    EXPECT_FALSE(IsBadStringPtr(nullptr, 0));
    EXPECT_TRUE(IsBadStringPtr(nullptr, 1));
    EXPECT_TRUE(IsBadStringPtr(reinterpret_cast<LPCSTR>(uintptr_t{0xFFFFFFFF}), 256)) << "a number, not an address";

    auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    auto* pages = static_cast<char*>(mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    // One mapping of two pages makes them adjacent, so taking all access from the second turns any
    // read past the first into a fault.
    ASSERT_EQ(mprotect(pages + page, page, PROT_NONE), 0);
    // The last three bytes of the readable page: "ab" and its NUL fill them exactly.
    char* last = pages + page - 3;
    std::memcpy(last, "ab", 3);
    EXPECT_FALSE(IsBadStringPtr(last, 256)) << "the text ends before the page that cannot be read";
    // These three letters carry no NUL, so a scan for one would enter the closed page; a limit of
    // 3 stops just before it.
    std::memcpy(last, "abc", 3);
    EXPECT_TRUE(IsBadStringPtr(last, 256)) << "no NUL before that page";
    EXPECT_FALSE(IsBadStringPtr(last, 3)) << "three characters can be read";
    munmap(pages, 2 * page);
}

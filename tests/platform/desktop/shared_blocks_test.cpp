// Shareable blocks through the Global* functions within one program: the
// rules they share with the program's own blocks.
#include <gtest/gtest.h>

#include <cstring>

#include "desktop/shared_blocks.h"
#include "win/kernel_memory.h"

// Takes shareable blocks through allocation, locking, resizing, discarding and freeing, and checks
// the handle, flags, size and contents after each step. The first test carries one handle through
// all its states, so every step relies on the one before it. The second makes two blocks in one
// call and checks that each has its own contents, size and lifetime.
TEST(SharedBlocks, ResizeDiscardAndFlagsFollowTheGlobalRules)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 100);
    ASSERT_TRUE(platform::desktop::is_shared_selector(h));
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xAB, 100);
    // The low byte of the flags is the lock count, here 1 from the GlobalLock above.
    EXPECT_EQ(GlobalFlags(h), GMEM_DDESHARE | 1u);
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), 0) << "a locked block is not discarded";
    EXPECT_EQ(GlobalDiscard(h), 0);

    // Shrunk and grown again, the block is zero past the shrunk size, in place.
    ASSERT_EQ(GlobalReAlloc(h, 10, 0), h);
    ASSERT_EQ(GlobalReAlloc(h, 5000, 0), h);
    // p is read without a new GlobalLock because the block is still locked and must not have
    // moved. Byte 9 is the last one kept by the shrink to 10, byte 10 the first one cleared.
    EXPECT_EQ(p[9], 0xAB);
    EXPECT_EQ(p[10], 0);
    EXPECT_EQ(p[4999], 0);
    // FALSE here means that the lock count has dropped to 0, which the discard below needs.
    EXPECT_FALSE(GlobalUnlock(h));

    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_DISCARDABLE), h);
    EXPECT_EQ(GlobalSize(h), 5000u) << "GMEM_MODIFY keeps the size";
    // The same call failed above while the block was locked. Now it drops the contents but keeps
    // the handle, which is why the handle can be given memory again.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalFlags(h), GMEM_DDESHARE | GMEM_DISCARDABLE | GMEM_DISCARDED);
    EXPECT_EQ(GlobalLock(h), nullptr);
    ASSERT_EQ(GlobalReAlloc(h, 20, GMEM_MOVEABLE), h);
    p = static_cast<uint8_t*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0) << "a discarded block comes back zeroed";
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(GlobalSize(h), 0u);
    // GlobalFree returns 0 on success and the handle itself on failure, as for this block already
    // freed.
    EXPECT_EQ(GlobalFree(h), h);

    EXPECT_EQ(GlobalAlloc(GMEM_DDESHARE, GLOBAL_MAX_BLOCK + 1), 0);
    HGLOBAL own = GlobalAlloc(GMEM_MOVEABLE, 10);
    EXPECT_FALSE(platform::desktop::is_shared_selector(own));
    GlobalFree(own);
}

// Shareable copies made at once are shareable blocks, each on its own.
TEST(SharedBlocks, CopiesMadeAtOnceAreShareableBlocks)
{
    const BYTE first[] = {1, 2, 3};
    const BYTE second[] = {9};
    const BYTE* sources[] = {first, second};
    const DWORD sizes[] = {sizeof first, sizeof second};
    HGLOBAL handles[2] = {};
    global_alloc_copies(GMEM_MOVEABLE | GMEM_DDESHARE, 2, sources, sizes, handles);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(platform::desktop::is_shared_selector(handles[i]));
        auto* p = static_cast<const BYTE*>(GlobalLock(handles[i]));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::memcmp(p, sources[i], sizes[i]), 0);
        // The sizes are exact, 3 and 1 bytes, not rounded up.
        EXPECT_EQ(GlobalSize(handles[i]), sizes[i]);
        GlobalUnlock(handles[i]);
    }
    EXPECT_EQ(GlobalFree(handles[0]), 0);
    EXPECT_EQ(GlobalSize(handles[1]), 1u);
    EXPECT_EQ(GlobalFree(handles[1]), 0);
}

/*
 * Exercises the Global and Local memory calls and the conversion between native addresses and far
 * pointers. A block's handle is also the selector of its first bytes, so the far-pointer tests
 * compare selectors directly with handles. Each test makes its own blocks and frees them at the
 * end. That matters for the exhaustion test, which counts how many handles can still be had.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(GlobalMemory, AllocLockUnlockFree)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 100);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GlobalSize(h), 100u);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(p[i], 0) << "blocks start zero-filled";
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
    // The second lock raises the count to 2, so the unlocks below leave 1 (TRUE), then 0 (FALSE).
    // FALSE therefore also marks a successful final unlock.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h)) << "unlocking an unlocked block";
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemory, BadAndFreedHandlesGiveTheFailureResults)
{
    HGLOBAL h = GlobalAlloc(GHND, 16);
    ASSERT_EQ(GlobalFree(h), 0);
    // Nothing is allocated after the free, so h cannot have been reused and still stands for a
    // dead handle.
    for (HGLOBAL bad : {HGLOBAL(0), h, HGLOBAL(0xFFFE)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalReAlloc(bad, 10, GMEM_MOVEABLE), 0);
        // Failure returns the handle passed in. For handle 0 that equals the success result 0, so
        // the two cannot be told apart there.
        EXPECT_EQ(GlobalFree(bad), bad);
        EXPECT_EQ(GlobalHandle(bad), 0u);
    }
}

TEST(GlobalMemory, LockedBlocksAreNotFreedOrMoved)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 40);
    auto* p = static_cast<char*>(GlobalLock(h));
    std::strcpy(p, "kept");
    EXPECT_EQ(GlobalFree(h), h);
    // Growth within the slack stays in place; beyond it a locked block refuses.
    EXPECT_EQ(GlobalReAlloc(h, 48, GMEM_MOVEABLE), h);
    // This extra lock reads the address and is undone at once. The count returns to 1, which keeps
    // the block locked for the refused growth.
    EXPECT_EQ(GlobalLock(h), p);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 100000, GMEM_MOVEABLE), 0);
    EXPECT_EQ(GlobalSize(h), 48u);
    EXPECT_STREQ(p, "kept");
    // With the count at 0 the block may move, so p is dead after the next call and the contents
    // are read through a fresh lock.
    GlobalUnlock(h);
    EXPECT_EQ(GlobalReAlloc(h, 100000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    auto* q = static_cast<char*>(GlobalLock(h));
    EXPECT_STREQ(q, "kept");
    EXPECT_EQ(q[99999], 0);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(GlobalMemory, ShrinkThenGrowZeroFillsTheRegrownBytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 64);
    // A nonzero fill makes stale bytes visible: after shrinking to 8 and growing back to 64, bytes
    // 0 to 7 must still be 0xAB and 8 to 63 must be zero.
    std::memset(GlobalLock(h), 0xAB, 64);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE), h);
    ASSERT_EQ(GlobalReAlloc(h, 64, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    EXPECT_EQ(p[7], 0xAB);
    EXPECT_EQ(p[8], 0);
    EXPECT_EQ(p[63], 0);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(GlobalMemory, ModifyDiscardAndRevive)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 10);
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MODIFY | GMEM_DISCARDABLE), h);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDABLE);
    EXPECT_EQ(GlobalSize(h), 10u) << "GMEM_MODIFY keeps the size";
    // The same size 0 without GMEM_MODIFY discards the contents. The handle stays valid but has
    // nothing to lock until a reallocation with a nonzero size revives it.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalReAlloc(h, 20, GMEM_MOVEABLE), h);
    EXPECT_FALSE(GlobalFlags(h) & GMEM_DISCARDED);
    EXPECT_NE(GlobalLock(h), nullptr);
    GlobalUnlock(h);
    GlobalFree(h);
}

TEST(GlobalMemory, SizeLimitAndExhaustion)
{
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, GLOBAL_MAX_BLOCK + 1), 0);
    std::vector<HGLOBAL> all;
    for (;;) {
        HGLOBAL h = GlobalAlloc(GMEM_FIXED, 1);
        if (!h)
            break;
        ASSERT_LT(h, 0xF000) << "the program's handles stay below the desktop's shareable blocks";
        all.push_back(h);
    }
    // Nonzero handles below 0xF000 number at most 61439, so this bound tolerates up to 1438 of
    // them being held elsewhere.
    EXPECT_GT(all.size(), 60000u);
    // The fixed blocks used up the supply, and a moveable request fails too, so both kinds draw on
    // the same handles.
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1), 0);
    for (HGLOBAL h : all)
        EXPECT_EQ(GlobalFree(h), 0);
    HGLOBAL again = GlobalAlloc(GMEM_MOVEABLE, 1);
    EXPECT_NE(again, 0) << "handles come back after freeing";
    GlobalFree(again);
}

// Blocks made at once hold their copies, and each lives on its own: far
// pointers into any of them, growth that moves one out, and freeing in any
// order. A block too large to share, or empty, is made on its own beside
// the others.
TEST(GlobalMemory, CopiesMadeAtOnceAreOrdinaryBlocks)
{
    const std::vector<std::vector<BYTE>> contents = {
        {1, 2, 3}, std::vector<BYTE>(16, 7), std::vector<BYTE>(100, 9), {}, std::vector<BYTE>(70000, 5), {4}};
    std::vector<const BYTE*> sources;
    std::vector<DWORD> sizes;
    for (const auto& c : contents) {
        sources.push_back(c.data());
        sizes.push_back(static_cast<DWORD>(c.size()));
    }
    for (bool with_large : {false, true}) {
        SCOPED_TRACE(with_large ? "with an empty and a large block" : "small blocks only");
        // Both lists begin with 0, 1, 2, so the checks on handles[0] to handles[2] further down
        // mean the same blocks in either round.
        std::vector<size_t> picked = with_large ? std::vector<size_t>{0, 1, 2, 3, 4, 5} : std::vector<size_t>{0, 1, 2, 5};
        std::vector<const BYTE*> s;
        std::vector<DWORD> n;
        for (size_t i : picked) {
            s.push_back(sources[i]);
            n.push_back(sizes[i]);
        }
        std::vector<HGLOBAL> handles(picked.size());
        global_alloc_copies(GHND, static_cast<UINT>(picked.size()), s.data(), n.data(), handles.data());
        for (size_t k = 0; k < picked.size(); ++k) {
            const auto& expected = contents[picked[k]];
            ASSERT_NE(handles[k], 0);
            EXPECT_EQ(GlobalSize(handles[k]), expected.size());
            if (expected.empty()) {
                EXPECT_TRUE(GlobalFlags(handles[k]) & GMEM_DISCARDED);
                continue;
            }
            auto* p = static_cast<BYTE*>(GlobalLock(handles[k]));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(std::vector<BYTE>(p, p + expected.size()), expected);
            FarPtr end = native_to_far(p + expected.size());
            EXPECT_EQ(GlobalUnlock(handles[k]), FALSE);
            // The 16-byte block leaves no gap before its neighbour, so its end address converts to
            // offset 0 of handles[2]. The 3-byte block's end stays at offset 3 of its own handle.
            // The 70000-byte block is left out because its end does not fit a 16-bit offset.
            if (k == 1) {
                EXPECT_EQ(end, MAKEFARPTR(handles[2], 0)) << "the next block begins where this one ends";
            } else if (expected.size() < 0x10000) {
                EXPECT_EQ(SELECTOROF(end), handles[k]) << "the end of a block is its own";
                EXPECT_EQ(OFFSETOF(end), expected.size());
            }
        }
        // The 16-byte block ends where the next begins: its end is its own
        // once the next is gone.
        auto* second = static_cast<BYTE*>(GlobalLock(handles[1]));
        GlobalFree(handles[2]);
        EXPECT_EQ(SELECTOROF(native_to_far(second + 16)), handles[1]);
        GlobalUnlock(handles[1]);
        ASSERT_EQ(GlobalReAlloc(handles[0], 5000, GHND), handles[0]);
        auto* grown = static_cast<BYTE*>(GlobalLock(handles[0]));
        EXPECT_EQ(grown[2], 3);
        EXPECT_EQ(grown[3], 0) << "growth is zero-filled";
        EXPECT_EQ(grown[4999], 0);
        GlobalUnlock(handles[0]);
        // The test comes before the decrement, so k runs from the last index down to 0 without
        // wrapping. Index 2 was freed above.
        for (size_t k = picked.size(); k-- > 0;) {
            if (k != 2) {
                EXPECT_EQ(GlobalFree(handles[k]), 0);
            }
        }
        EXPECT_EQ(far_to_native(MAKEFARPTR(handles[1], 0), 1), nullptr) << "freed block";
    }
}

TEST(FarPointers, RoundTripAndBounds)
{
    HGLOBAL h = GlobalAlloc(GHND, 300);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    FarPtr f = native_to_far(p + 10);
    EXPECT_EQ(SELECTOROF(f), h);
    EXPECT_EQ(OFFSETOF(f), 10);
    // From offset 10 of 300 bytes, 290 remain: a range of 290 ends exactly at the block's end, and
    // 291 is refused.
    EXPECT_EQ(far_to_native(f, 290), p + 10);
    EXPECT_EQ(far_to_native(f, 291), nullptr) << "range runs past the end";
    EXPECT_EQ(far_to_native(MAKEFARPTR(0, 1234), 1), nullptr) << "selector 0 carries a number";
    int on_stack = 0;
    EXPECT_EQ(native_to_far(&on_stack), 0u);
    EXPECT_EQ(LOWORD(GlobalHandle(SELECTOROF(f))), h);
    GlobalUnlock(h);
    GlobalFree(h);
    EXPECT_EQ(far_to_native(f, 1), nullptr) << "freed block";
}

TEST(FarPointers, HugeBlocksHaveOneSelectorPerTile)
{
    HGLOBAL h = GlobalAlloc(GHND, 3 * 0x10000 + 5);
    ASSERT_NE(h, 0);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    p[0x20004] = 0x5A;
    FarPtr start = native_to_far(p);
    // 0x20004 is two whole 64 KB tiles plus 4, which gives the third tile's selector with offset
    // 4.
    FarPtr far = far_ptr_add(start, 0x20004);
    EXPECT_NE(SELECTOROF(far), h);
    EXPECT_EQ(OFFSETOF(far), 4);
    EXPECT_EQ(*static_cast<uint8_t*>(far_to_native(far, 1)), 0x5A);
    EXPECT_EQ(LOWORD(GlobalHandle(SELECTOROF(far))), h) << "a tile selector leads to its block";
    EXPECT_EQ(native_to_far(p + 0x20004), far);
    EXPECT_EQ(far_ptr_add(far, -0x20004), start);
    EXPECT_EQ(far_ptr_add(start, -1), 0u);
    // The block has three full tiles and a fourth of 5 bytes, so an advance of four tiles lands
    // past its end and gives 0.
    EXPECT_EQ(far_ptr_add(start, 4 * 0x10000), 0u);
    EXPECT_EQ(GlobalFree(SELECTOROF(far)), SELECTOROF(far)) << "a tile is no block";
    GlobalUnlock(h);
    // Shrinking gives tiles back.
    ASSERT_EQ(GlobalReAlloc(h, 100, GMEM_MOVEABLE), h);
    // The remaining 100 bytes fit in the first tile, so the third tile's selector no longer leads
    // to a block.
    EXPECT_EQ(GlobalHandle(SELECTOROF(far)), 0u);
    EXPECT_EQ(GlobalFree(h), 0);
}

TEST(LocalMemory, WorksLikeGlobal)
{
    HLOCAL h = LocalAlloc(LHND, 10);
    ASSERT_NE(h, 0);
    EXPECT_NE(LocalLock(h), nullptr);
    // FALSE here means the single lock was released.
    EXPECT_FALSE(LocalUnlock(h));
    EXPECT_EQ(LocalReAlloc(h, 40000, LMEM_MOVEABLE), h);
    EXPECT_EQ(LocalSize(h), 40000);
    EXPECT_EQ(LocalFree(h), 0);
}

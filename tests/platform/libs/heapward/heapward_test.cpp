/*
 * Exercises a segmented heap through its far pointers: blocks are allocated, resized and freed,
 * and their bytes are read back natively to check contents and zero fill. The fixture starts the
 * task and makes one heap before each test, and ending the task afterwards clears up whatever a
 * test left behind. Some tests add a second heap for comparison or isolation, and some use up the
 * global handles to force failures. The last one runs random steps against a model of the
 * contents.
 */
#include <heapward.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

using namespace heapward;

namespace {

// The task has to be started before a heap can be created; create_heap gives 0 otherwise. Tests
// may leave blocks and heaps behind, because end_task destroys them, and TearDown runs even when
// SetUp fails an assertion.
class Heapward : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start_task());
        heap = create_heap(0);
        ASSERT_NE(heap, 0);
    }
    void TearDown() override { end_task(); }

    HHEAP heap = 0;
};

// The tests also use this to ask whether a block still exists: a pointer into a destroyed heap
// gives nullptr. Passing the size makes the lookup cover the whole block and not just its first
// byte.
uint8_t* bytes_of(FarPtr p, DWORD size) { return static_cast<uint8_t*>(far_to_native(p, size)); }

// Checks the half-open range from "from" up to but not including "to", so an empty range counts as
// zero.
bool is_zero(const uint8_t* p, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

void fill(FarPtr p, WORD size, uint8_t value) { std::memset(bytes_of(p, size), value, size); }

} // namespace

TEST_F(Heapward, BlocksAreZeroFilledAndDisjoint)
{
    // The sizes sit on both sides of the 16-byte granule and of 4096, with 0 and the largest WORD
    // at the ends.
    const WORD sizes[] = {0, 1, 15, 16, 17, 100, 4095, 4096, 4097, 20000, 65535};
    std::vector<FarPtr> blocks;
    for (WORD size : sizes) {
        SCOPED_TRACE(size);
        FarPtr p = allocate_block(heap, size, flag_zero_fill);
        ASSERT_NE(p, 0u);
        uint8_t* native = bytes_of(p, size);
        ASSERT_NE(native, nullptr) << "the block's bytes lie inside its segment";
        EXPECT_TRUE(is_zero(native, 0, size));
        // Each block gets its own nonzero value, 1 to 11, so a stray write from one block into
        // another, or a late zero fill, changes a byte that is checked below.
        fill(p, size, static_cast<uint8_t>(blocks.size() + 1));
        blocks.push_back(p);
    }
    // The check waits until all blocks are filled. Checked one at a time, a block overwritten by a
    // later one would go unnoticed.
    for (size_t i = 0; i < blocks.size(); ++i) {
        const uint8_t* native = bytes_of(blocks[i], sizes[i]);
        for (WORD b = 0; b < sizes[i]; ++b)
            ASSERT_EQ(native[b], i + 1) << "block " << i << " overwritten at " << b;
    }
}

TEST_F(Heapward, ReusedBlocksAreZeroFilledAgain)
{
    FarPtr p = allocate_block(heap, 48, flag_zero_fill);
    // Leaves nonzero bytes behind, so the zeros found below can only come from clearing at reuse.
    // 40 bytes round up to three 16-byte granules, 48 bytes, and all 48 are checked, including the
    // 8 beyond the request.
    fill(p, 48, 0xAA);
    ASSERT_TRUE(free_block(p));
    FarPtr q = allocate_block(heap, 40, flag_zero_fill);
    EXPECT_EQ(q, p) << "a freed block of the same size class is reused";
    EXPECT_TRUE(is_zero(bytes_of(q, 48), 0, 48));
}

TEST_F(Heapward, BlocksMadeTogetherAreOrdinaryBlocks)
{
    // A reused small block, fresh ones, an empty one and one of its own.
    FarPtr freed = allocate_block(heap, 40, flag_zero_fill);
    fill(freed, 40, 0xAA);
    ASSERT_TRUE(free_block(freed));
    std::vector<uint8_t> big(5000, 0x5B);
    // The sizes are 3, 33, 0 and 5000. 33 rounds up to 48 bytes, the same class as the freed 40,
    // so the second copy is the one to land in the freed block.
    const std::vector<uint8_t> contents[] = {{1, 2, 3}, std::vector<uint8_t>(33, 0x44), {}, big};
    const BYTE* sources[4];
    WORD sizes[4];
    for (int i = 0; i < 4; ++i) {
        sources[i] = contents[i].data();
        sizes[i] = static_cast<WORD>(contents[i].size());
    }
    FarPtr blocks[4];
    allocate_copies(heap, 4, sources, sizes, blocks);
    EXPECT_EQ(blocks[1], freed) << "a freed block of the class is reused";
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(blocks[i], 0u);
        // Asks for at least one byte, so that the empty block too must have a real place in its
        // segment.
        const uint8_t* native = bytes_of(blocks[i], sizes[i] ? sizes[i] : 1);
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(native, native + sizes[i]), contents[i]);
    }
    EXPECT_TRUE(is_zero(bytes_of(blocks[1], 48), 33, 48)) << "the rest of the granule is zero, as for any block";
    EXPECT_EQ(live_block_count(heap), 4u);
    // A block made by the joint call must grow like any other: the bytes 1, 2, 3 survive and bytes
    // 3 to 99 are zero.
    FarPtr grown = resize_block(blocks[0], 100, flag_zero_fill);
    ASSERT_NE(grown, 0u);
    EXPECT_EQ(bytes_of(grown, 100)[2], 3);
    EXPECT_TRUE(is_zero(bytes_of(grown, 100), 3, 100));
    for (FarPtr p : {grown, blocks[1], blocks[2], blocks[3]})
        EXPECT_TRUE(free_block(p));
    EXPECT_EQ(live_block_count(heap), 0u);

    // Starts as 1 so that the 0 checked below must have been written by the call.
    FarPtr none = 1;
    allocate_copies(HHEAP(0x7777), 1, sources, sizes, &none);
    EXPECT_EQ(none, 0u) << "a bad heap gives no block";
}

// Two heaps run the same steps, one freeing a list of blocks in one call and
// the other block by block; pointers compare by their selector's place in
// each heap and their offset, since the heaps' segments differ.
TEST_F(Heapward, FreeingManyAtOnceIsFreeingEachInTurn)
{
    HHEAP other = create_heap(0);
    ASSERT_NE(other, 0);
    // Several sizes repeat so that more than one freed block ends up in the same class, where the
    // order of reuse can differ. 5000 gets a global block of its own, and 0 is the empty case.
    const WORD sizes[] = {7, 7, 20, 7, 5000, 33, 0, 7, 100, 20};
    auto make = [&](HHEAP h) {
        std::vector<FarPtr> blocks;
        for (WORD size : sizes)
            blocks.push_back(allocate_block(h, size, flag_zero_fill));
        return blocks;
    };
    std::vector<FarPtr> one = make(heap), at_once = make(other);
    // Free 2, 0, 4 (its own global block), 0 again, 7, 1, a null pointer,
    // a pointer inside a block, then 8 and 9.
    auto picks = [](const std::vector<FarPtr>& b) {
        return std::vector<FarPtr>{b[2], b[0], b[4], b[0], b[7], b[1], 0, b[3] + 1, b[8], b[9]};
    };
    // The results are ignored because three picks cannot be freed: the second 0, the null and the
    // inner pointer. The other seven go, which leaves blocks 3, 5 and 6 live.
    for (FarPtr p : picks(one))
        free_block(p);
    std::vector<FarPtr> listed = picks(at_once);
    free_blocks(static_cast<UINT>(listed.size()), listed.data());
    EXPECT_EQ(live_block_count(other), live_block_count(heap));
    std::vector<WORD> selectors_one, selectors_at_once;
    // Numbers the selectors in order of first appearance, so pointers from different heaps become
    // comparable. Selectors met as A, A, B become 0, 0, 1, and the offset is kept as it is.
    auto place = [](std::vector<WORD>& selectors, FarPtr p) {
        auto at = std::find(selectors.begin(), selectors.end(), SELECTOROF(p));
        if (at == selectors.end())
            at = selectors.insert(at, SELECTOROF(p));
        return std::make_pair(at - selectors.begin(), OFFSETOF(p));
    };
    // Freed pointers are compared too, as plain numbers. This also enters both heaps' selectors in
    // the same order, which the comparison of the later allocations relies on.
    for (size_t i = 0; i < one.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(place(selectors_at_once, at_once[i]), place(selectors_one, one[i]));
    }
    // Allocating again from the freed classes reveals the order of their free blocks. If the joint
    // call had linked them differently, the offsets would part here.
    for (WORD size : {7, 20, 7, 100, 7, 20, 33}) {
        SCOPED_TRACE(size);
        FarPtr again_one = allocate_block(heap, size, flag_zero_fill);
        FarPtr again_at_once = allocate_block(other, size, flag_zero_fill);
        EXPECT_EQ(place(selectors_at_once, again_at_once), place(selectors_one, again_one))
            << "freed blocks come back in the same order";
    }
}

TEST_F(Heapward, ResizeKeepsContentsAndZeroFillsGrowth)
{
    const struct {
        const char* name;
        std::vector<WORD> sizes; // allocated at the first, resized through the others
        bool same_pointer;       // whether the far pointer survives every step
    } cases[] = {
        {"within a size class", {10, 12, 16}, true},
        {"shrink then grow in place", {100, 10, 100}, true},
        {"to a larger class", {10, 100}, false},
        {"small to own block", {100, 5000}, false},
        {"own block grows and shrinks", {5000, 9000, 300, 6000}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WORD size = c.sizes[0];
        FarPtr p = allocate_block(heap, size, flag_zero_fill);
        // The pattern is the low byte of i + 1, so it repeats every 256 bytes and neighbouring
        // bytes differ. A copy shifted by a few bytes would be caught.
        for (WORD i = 0; i < size; ++i)
            bytes_of(p, size)[i] = static_cast<uint8_t>(i + 1);
        // The smallest size so far, since bytes cut off by a shrink are lost for good. For 5000,
        // 9000, 300, 6000 it goes 5000, 5000, 300, 300, so in the last step bytes 300 to 5999 must
        // be zero although they once held the pattern.
        WORD kept = size;
        for (size_t step = 1; step < c.sizes.size(); ++step) {
            WORD next = c.sizes[step];
            FarPtr q = resize_block(p, next, flag_zero_fill);
            ASSERT_NE(q, 0u);
            EXPECT_EQ(q == p, c.same_pointer) << "step " << step;
            kept = std::min(kept, next);
            const uint8_t* native = bytes_of(q, next);
            ASSERT_NE(native, nullptr);
            for (WORD i = 0; i < kept; ++i)
                ASSERT_EQ(native[i], static_cast<uint8_t>(i + 1)) << "step " << step << " byte " << i;
            EXPECT_TRUE(is_zero(native, kept, next)) << "step " << step;
            if (q != p) {
                EXPECT_FALSE(free_block(p)) << "a moved block's old pointer is gone";
            }
            // The next step must resize the new pointer, since the old one is dead once the block
            // has moved.
            p = q;
        }
        EXPECT_TRUE(free_block(p));
    }
}

TEST_F(Heapward, FailedGrowthKeepsTheOldBlock)
{
    FarPtr small = allocate_block(heap, 200, flag_zero_fill);
    FarPtr own = allocate_block(heap, 5000, flag_zero_fill);
    fill(small, 200, 0x5A);
    fill(own, 5000, 0x6B);
    std::vector<HGLOBAL> hoard; // every global handle left, so no new block can be had
    // Blocks of size 0 use up handles and hardly any memory, so what runs out is the handles. The
    // loop ends at the first null.
    while (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0))
        hoard.push_back(h);

    // 8000 bytes need a global block of their own, and so a handle that is not there. The null
    // result must leave the 200 bytes untouched and still freeable.
    EXPECT_EQ(resize_block(small, 8000, flag_zero_fill), 0u);
    EXPECT_EQ(allocate_block(heap, 8000, flag_zero_fill), 0u);
    EXPECT_EQ(resize_block(own, 60000, flag_zero_fill), own) << "own blocks grow without a new handle";
    const uint8_t* s = bytes_of(small, 200);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(s[i], 0x5A);
    // Byte 4999 is the last of the old contents; from 5000 on the growth must read as zero.
    EXPECT_EQ(bytes_of(own, 60000)[4999], 0x6B);
    EXPECT_TRUE(is_zero(bytes_of(own, 60000), 5000, 60000));

    for (HGLOBAL h : hoard)
        GlobalFree(h);
    EXPECT_TRUE(free_block(small));
    EXPECT_TRUE(free_block(own));
}

TEST_F(Heapward, SegmentsRunningOutGiveNull)
{
    std::vector<HGLOBAL> hoard;
    while (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0))
        hoard.push_back(h);
    EXPECT_EQ(allocate_block(heap, 16, flag_zero_fill), 0u) << "the first block needs a segment";
    // Gives back exactly one handle, enough for one segment and no second.
    GlobalFree(hoard.back());
    hoard.pop_back();
    FarPtr p = allocate_block(heap, 16, flag_zero_fill);
    EXPECT_NE(p, 0u);
    // The segment is full after 4096 granules; the next block needs another.
    for (int i = 1; i < 4096; ++i)
        ASSERT_NE(allocate_block(heap, 16, flag_zero_fill), 0u) << i;
    // p and the 4095 blocks of the loop fill 4096 granules of 16 bytes, the whole 65536-byte
    // segment, and no handle is left for another.
    EXPECT_EQ(allocate_block(heap, 16, flag_zero_fill), 0u);
    // With one granule free in a full segment, the next block can only be the same pointer.
    EXPECT_TRUE(free_block(p));
    EXPECT_EQ(allocate_block(heap, 16, flag_zero_fill), p);
    for (HGLOBAL h : hoard)
        GlobalFree(h);
}

TEST_F(Heapward, DestroyingAHeapFreesAllItsBlocks)
{
    HHEAP other = create_heap(0);
    FarPtr mine = allocate_block(heap, 30, flag_zero_fill);
    FarPtr mine_big = allocate_block(heap, 30000, flag_zero_fill);
    FarPtr theirs = allocate_block(other, 30, flag_zero_fill);
    fill(theirs, 30, 0x77);
    EXPECT_NE(SELECTOROF(mine), SELECTOROF(theirs)) << "heaps do not share segments";

    ASSERT_TRUE(destroy_heap(heap));
    // A segment's selector serves as its global handle, and GlobalSize gives 0 for a handle that
    // no longer exists.
    EXPECT_EQ(GlobalSize(SELECTOROF(mine)), 0u) << "the segment went back to global memory";
    EXPECT_EQ(GlobalSize(SELECTOROF(mine_big)), 0u);
    EXPECT_EQ(bytes_of(mine, 30), nullptr);
    // Pointers and the heap handle from before the destruction must be refused by each call that
    // takes them.
    EXPECT_FALSE(free_block(mine));
    EXPECT_EQ(resize_block(mine, 40, flag_zero_fill), 0u);
    EXPECT_EQ(allocate_block(heap, 10, flag_zero_fill), 0u);
    EXPECT_FALSE(destroy_heap(heap));

    const uint8_t* t = bytes_of(theirs, 30);
    ASSERT_NE(t, nullptr);
    // The last of the 30 bytes filled earlier, so destroying one heap has not touched the other's
    // contents.
    EXPECT_EQ(t[29], 0x77);
    EXPECT_TRUE(free_block(theirs));
}

TEST_F(Heapward, BadArgumentsFailCleanly)
{
    FarPtr p = allocate_block(heap, 64, flag_zero_fill);
    FarPtr own = allocate_block(heap, 5000, flag_zero_fill);
    HGLOBAL foreign = GlobalAlloc(GHND, 64);
    // The inner pointers are the hard cases. p + 16 lies on a granule boundary inside the 64-byte
    // block, so alignment alone cannot rule it out, while p + 3 fails on alignment. The caller's
    // own global block has a real selector that belongs to no heap.
    const struct {
        const char* name;
        FarPtr block;
    } bad_blocks[] = {
        {"null", 0},
        {"a number (selector 0)", MAKEFARPTR(0, 16)},
        {"inside a block", p + 16},
        {"not on a granule", p + 3},
        {"inside an own block", own + 16},
        {"a global block of the caller", MAKEFARPTR(foreign, 0)},
        {"an unknown selector", MAKEFARPTR(0xFFF0, 0)},
    };
    for (const auto& c : bad_blocks) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(free_block(c.block));
        EXPECT_EQ(resize_block(c.block, 100, flag_zero_fill), 0u);
    }
    EXPECT_EQ(GlobalSize(foreign), 64u) << "the caller's block is left alone";
    GlobalFree(foreign);

    EXPECT_TRUE(free_block(p));
    EXPECT_FALSE(free_block(p)) << "double free";
    EXPECT_EQ(resize_block(p, 10, flag_zero_fill), 0u);
    EXPECT_TRUE(free_block(own));
    EXPECT_FALSE(free_block(own));

    for (HHEAP bad : {HHEAP(0), HHEAP(0x7777)}) {
        EXPECT_EQ(allocate_block(bad, 10, flag_zero_fill), 0u);
        EXPECT_FALSE(destroy_heap(bad));
    }
}

TEST_F(Heapward, EndTaskDestroysEveryHeap)
{
    FarPtr p = allocate_block(heap, 10, flag_zero_fill);
    // Ending the task takes the fixture's heap with it. The task is started again below, so
    // TearDown has a running one to end, and that clears the new heap as well.
    end_task();
    EXPECT_EQ(bytes_of(p, 10), nullptr);
    EXPECT_EQ(allocate_block(heap, 10, flag_zero_fill), 0u);
    EXPECT_EQ(create_heap(0), 0) << "not started";
    ASSERT_TRUE(start_task());
    EXPECT_NE(create_heap(0), 0);
}

// Random allocations, resizes and frees against a model of every block's
// contents: catches overlapping blocks, lost contents and bad reuse.
TEST_F(Heapward, RandomWorkloadKeepsEveryBlockIntact)
{
    // The seed is fixed and mt19937 gives the same sequence everywhere, so a failing step can be
    // repeated.
    std::mt19937 random(12345);
    std::map<FarPtr, std::vector<uint8_t>> model;
    auto random_size = [&] {
        unsigned r = random() % 100;
        // Of 100 draws about 80 ask for under 200 bytes, 17 for under 4200 and 3 for under 20000,
        // so small classes get the most traffic and blocks of their own still occur.
        return static_cast<WORD>(r < 80 ? random() % 200 : r < 97 ? random() % 4200 : random() % 20000);
    };
    // An ASSERT in a lambda leaves only the lambda. A mismatch is recorded as a failure, but the
    // workload goes on.
    auto check = [&](FarPtr p, const std::vector<uint8_t>& want) {
        const uint8_t* native = bytes_of(p, static_cast<DWORD>(want.size()));
        ASSERT_NE(native, nullptr);
        ASSERT_TRUE(std::equal(want.begin(), want.end(), native));
    };
    for (int step = 0; step < 4000; ++step) {
        unsigned op = random() % 3;
        // 0 allocates, 1 frees and 2 resizes. An empty model has to allocate whatever was drawn,
        // as the pick below takes a remainder by the model's size.
        if (op == 0 || model.empty()) {
            WORD size = random_size();
            FarPtr p = allocate_block(heap, size, flag_zero_fill);
            ASSERT_NE(p, 0u);
            ASSERT_EQ(model.count(p), 0u) << "a live block handed out twice";
            std::vector<uint8_t> contents(size, 0);
            check(p, contents);
            // Random bytes replace the checked zeros, so the block's later owner gets zeros only
            // if reuse clears them.
            for (auto& b : contents)
                b = static_cast<uint8_t>(random());
            std::copy(contents.begin(), contents.end(), bytes_of(p, size));
            model[p] = contents;
            continue;
        }
        auto it = std::next(model.begin(), static_cast<long>(random() % model.size()));
        // Checked before the block is changed, so damage done by earlier steps is not blamed on
        // this one.
        check(it->first, it->second);
        if (op == 1) {
            ASSERT_TRUE(free_block(it->first));
            model.erase(it);
        } else {
            WORD size = random_size();
            FarPtr q = resize_block(it->first, size, flag_zero_fill);
            ASSERT_NE(q, 0u);
            std::vector<uint8_t> contents = it->second;
            // Cuts the model short or pads it with zeros, just as a zero-filling resize must treat
            // the block.
            contents.resize(size, 0);
            // The old entry goes before the new one is stored. When the block stays in place q is
            // the same key, and erasing afterwards would remove the fresh entry. The contents were
            // copied first because erasing ends the iterator.
            model.erase(it);
            check(q, contents);
            model[q] = contents;
        }
    }
    for (const auto& [p, contents] : model)
        check(p, contents);
}

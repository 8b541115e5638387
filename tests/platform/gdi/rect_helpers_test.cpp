// Rectangle arithmetic, including empty and reversed rectangles.
#include <gtest/gtest.h>

#include "win/gdi.h"

namespace {

RECT r(int l, int t, int rt, int b)
{
    // SetRect stores the edges as given, without sorting them, so the table can hold reversed
    // rectangles such as r(5, 5, 0, 0).
    RECT out;
    SetRect(&out, l, t, rt, b);
    return out;
}

} // namespace

TEST(RectHelpers, IntersectAndUnion)
{
    const struct {
        RECT a, b;
        BOOL meets;
        RECT intersection, union_rect;
    } cases[] = {
        {r(0, 0, 10, 10), r(5, 5, 15, 15), TRUE, r(5, 5, 10, 10), r(0, 0, 15, 15)},
        {r(0, 0, 10, 10), r(10, 0, 20, 10), FALSE, r(0, 0, 0, 0), r(0, 0, 20, 10)}, // touching edges do not meet
        {r(0, 0, 10, 10), r(3, 3, 3, 8), FALSE, r(0, 0, 0, 0), r(0, 0, 10, 10)},    // an empty one is left out
        {r(5, 5, 0, 0), r(0, 0, 10, 10), FALSE, r(0, 0, 0, 0), r(0, 0, 10, 10)},    // reversed is empty
    };
    for (const auto& c : cases) {
        RECT out;
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.meets);
        // This is checked for the rows that do not meet as well: IntersectRect must then set the
        // result to zeros and not leave it as it was.
        EXPECT_TRUE(EqualRect(&out, &c.intersection));
        // Each row has at least one rectangle that is not empty, so the union succeeds even where
        // the intersection fails.
        EXPECT_TRUE(UnionRect(&out, &c.a, &c.b));
        EXPECT_TRUE(EqualRect(&out, &c.union_rect));
    }
    RECT empty = r(0, 0, 0, 0), out;
    EXPECT_FALSE(UnionRect(&out, &empty, &empty));
}

TEST(RectHelpers, MovingGrowingAndTesting)
{
    RECT a = r(1, 2, 5, 6);
    OffsetRect(&a, 2, -2);
    RECT moved = r(3, 0, 7, 4);
    EXPECT_TRUE(EqualRect(&a, &moved));
    // Each edge moves outwards, so the width grows by 2 and the height by 4: (3, 0, 7, 4) becomes
    // (2, -2, 8, 6).
    InflateRect(&a, 1, 2);
    RECT grown = r(2, -2, 8, 6);
    EXPECT_TRUE(EqualRect(&a, &grown));
    EXPECT_TRUE(PtInRect(&a, POINT{2, -2}));
    EXPECT_FALSE(PtInRect(&a, POINT{8, 0})); // right and bottom edges are outside
    EXPECT_FALSE(PtInRect(&a, POINT{3, 6}));
    RECT copy;
    CopyRect(&copy, &a);
    EXPECT_TRUE(EqualRect(&copy, &a));
    EXPECT_FALSE(IsRectEmpty(&a));
    SetRectEmpty(&a);
    EXPECT_TRUE(IsRectEmpty(&a));
    // No height is enough to be empty, whatever the width.
    RECT line = r(0, 0, 5, 0);
    EXPECT_TRUE(IsRectEmpty(&line));
}

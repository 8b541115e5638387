// The fixed colour palette of scripts.
#include <gtest/gtest.h>

#include "shell/script_palette.h"

namespace {

// Checks sampled script colour indexes against COLORREF values, whose low byte is red: 1 gives
// red, 3 blue, and 0, 16 and -1 black.
TEST(ScriptPalette, IndexesToColours)
{
    const struct {
        int index;
        COLORREF color;
    } cases[] = {{1, 0x0000FF}, {3, 0xFF0000}, {5, 0xFFFF00}, {9, 0x000080},
                 {12, 0x008080}, {15, 0xC0C0C0}, {0, 0}, {16, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(color_index_to_rgb(c.index), c.color);
    }
}

} // namespace

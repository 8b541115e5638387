// The fixed palette of colour indexes that scripts and table cells use.
#include "shell/script_palette.h"

#include <iterator>

namespace {

struct PaletteEntry {
    int index;
    COLORREF color;
};

constexpr PaletteEntry palette[] = {
    {1, RGB(0xFF, 0x00, 0x00)},  // red
    {2, RGB(0x00, 0xFF, 0x00)},  // green
    {3, RGB(0x00, 0x00, 0xFF)},  // blue
    {4, RGB(0xFF, 0xFF, 0x00)},  // yellow
    {5, RGB(0x00, 0xFF, 0xFF)},  // cyan
    {6, RGB(0xFF, 0x00, 0xFF)},  // magenta
    {7, RGB(0xFF, 0xFF, 0xFF)},  // white
    {8, RGB(0x80, 0x80, 0x80)},  // gray
    {9, RGB(0x80, 0x00, 0x00)},  // dark red
    {10, RGB(0x00, 0x80, 0x00)}, // dark green
    {11, RGB(0x00, 0x00, 0x80)}, // dark blue
    {12, RGB(0x80, 0x80, 0x00)}, // dark yellow
    {13, RGB(0x00, 0x80, 0x80)}, // dark cyan
    {14, RGB(0x80, 0x00, 0x80)}, // purple
    {15, RGB(0xC0, 0xC0, 0xC0)}, // light gray
};

constexpr bool indexes_follow_positions()
{
    for (size_t i = 0; i < std::size(palette); ++i)
        if (palette[i].index != static_cast<int>(i) + 1)
            return false;
    return true;
}
static_assert(indexes_follow_positions());

} // namespace

COLORREF color_index_to_rgb(int index)
{
    if (index < 1 || index > static_cast<int>(std::size(palette)))
        return RGB(0, 0, 0);
    return palette[index - 1].color;
}

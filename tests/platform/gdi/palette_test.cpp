/*
 * Checks logical palettes on a bitmap canvas, then the messages windows get when a palette is
 * realised. Both tests build their palettes with make_palette, select them into a DC, realise
 * them, and select the previous palette back before deleting their own. In the window test, the
 * window procedure notes each palette change in s_changes, which the test clears before each step
 * it judges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "canvas.h"
#include "win/messages.h"
#include "win/user.h"

namespace {

// LOGPALETTE has a variable length, so it is laid out in a byte buffer: 4 bytes of header and 4
// for each entry, 16 for three entries. Version 0x200 is refused by CreatePalette, as the first
// check below shows.
HPALETTE make_palette(std::vector<PALETTEENTRY> entries, WORD version = 0x300)
{
    std::vector<uint8_t> bytes(4 + entries.size() * 4);
    auto* log = reinterpret_cast<LOGPALETTE*>(bytes.data());
    log->palVersion = version;
    log->palNumEntries = static_cast<WORD>(entries.size());
    std::memcpy(log->palPalEntry, entries.data(), entries.size() * 4);
    return CreatePalette(log);
}

} // namespace

TEST(Palette, EntriesNearestIndexAndPaletteColours)
{
    EXPECT_EQ(make_palette({{1, 2, 3, 0}}, 0x200), 0);
    HPALETTE palette = make_palette({{255, 0, 0, 0}, {0, 0, 250, 0}, {10, 10, 10, PC_RESERVED}});
    ASSERT_NE(palette, 0);
    WORD count = 0;
    // For a palette, GetObject gives just the entry count, as one 16-bit word.
    EXPECT_EQ(GetObject(palette, sizeof(count), &count), 2);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3);
    EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(0, 0, 200)), 1);
    EXPECT_EQ(GetNearestPaletteIndex(0, RGB(0, 0, 200)), 0xFFFF);

    PALETTEENTRY changed[2] = {{0, 255, 0, 0}, {9, 9, 9, 0}};
    EXPECT_EQ(SetPaletteEntries(palette, 2, 2, changed), 1); // cut to the palette's end
    PALETTEENTRY read[3] = {};
    // Five entries are asked for from index 1, but only 1 and 2 exist. So read[1] is entry 2, the
    // one just turned green.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 5, read), 2);
    EXPECT_EQ(read[1].peGreen, 255);
    // The stock palette is shared and cannot be changed.
    EXPECT_EQ(SetPaletteEntries(GetStockObject(DEFAULT_PALETTE), 0, 1, changed), 0);

    Canvas canvas(3, 1);
    HPALETTE previous = SelectPalette(canvas.dc, palette, FALSE);
    EXPECT_EQ(previous, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(canvas.dc), 3);
    SetPixel(canvas.dc, 0, 0, PALETTEINDEX(0));
    SetPixel(canvas.dc, 1, 0, PALETTEINDEX(1));
    SetPixel(canvas.dc, 2, 0, PALETTEINDEX(7)); // past the end: entry 0
    EXPECT_EQ(canvas.grid({{RGB(0, 0, 250), 'B'}}), rows({"rBr"}));
    EXPECT_EQ(SelectPalette(canvas.dc, previous, FALSE), palette);
    EXPECT_TRUE(DeleteObject(palette));
}

namespace {

// The window that got the message, paired with the window that realised its palette.
std::vector<std::pair<HWND, WPARAM>> s_changes;

LRESULT CALLBACK palette_watcher(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_PALETTECHANGED)
        s_changes.emplace_back(hwnd, wparam);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace

TEST(Palette, ForegroundRealisationTellsEveryTopLevelWindow)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = palette_watcher;
    wc.lpszClassName = "PaletteWatcher";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND first = CreateWindow("PaletteWatcher", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, 0, 0, 0, nullptr);
    HWND second = CreateWindow("PaletteWatcher", "", WS_POPUP | WS_VISIBLE, 30, 0, 20, 20, 0, 0, 0, nullptr);
    // The palette is realised in the foreground for the active window, so first is activated
    // beforehand.
    SetActiveWindow(first);
    HPALETTE palette = make_palette({{1, 2, 3, 0}, {4, 5, 6, 0}});
    HDC hdc = GetDC(first);
    HPALETTE previous = SelectPalette(hdc, palette, FALSE);
    s_changes.clear();
    RealizePalette(hdc);
    std::vector<std::pair<HWND, WPARAM>> expected{{first, first}, {second, first}};
    // Sorting makes the order of delivery irrelevant; the expected list must itself stand in
    // ascending handle order.
    std::sort(s_changes.begin(), s_changes.end());
    EXPECT_EQ(s_changes, expected);

    s_changes.clear();
    RealizePalette(hdc); // the system palette holds it already
    // TRUE forces the palette into the background. This also takes the test's palette out of the
    // DC, so that it can be deleted at the end.
    SelectPalette(hdc, previous, TRUE);
    RealizePalette(hdc); // a background palette leaves the system palette alone
    EXPECT_TRUE(s_changes.empty());

    ReleaseDC(first, hdc);
    DestroyWindow(first);
    DestroyWindow(second);
    DeleteObject(palette);
}

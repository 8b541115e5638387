// Cursors and icons: the system's standard ones, LoadCursor, LoadIcon,
// SetCursor, ShowCursor, DrawIcon, and the icons ExtractIcon makes, which
// DestroyIcon frees.
//
// An image is 32x32 ARGB pixels (alpha 0 transparent, 0xFF opaque) with a
// hot spot; the standard ones are drawn here from small pictures in the
// Windows 3.x style. A program's own cursors and icons come from its
// resources (resource_images.cpp); each is loaded once per instance and name
// and lives as long as the program. An icon made from a file belongs to the
// caller and goes with DestroyIcon.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "display/display.h"
#include "kernel/handle_table.h"
#include "user/cursors.h"
#include "win/gdi.h"

namespace platform {
namespace {

// Cursors and icons share one table of images, and an HCURSOR or HICON is a handle into it.
// Standard images are drawn on first request and a program's own are decoded from its resources;
// both are cached, so asking again gives the same handle. Icons from create_icon_object are also
// recorded in a set, which is how DestroyIcon tells them from the shared ones. SetCursor and
// ShowCursor change the current handle and the show count, and show_current_cursor passes the
// outcome to the display.
constexpr int image_size = cursor_image_size;
using Image = CursorImage;

HandleTable<Image>& images()
{
    // Built on first use, so the table exists whichever caller comes first.
    static HandleTable<Image> s_images(0x1000, 0x2000);
    return s_images;
}

constexpr uint32_t black = 0xFF000000, white = 0xFFFFFFFF;

// A picture row by row: 'X' black, 'o' white, other characters transparent.
Image from_picture(std::initializer_list<std::string_view> rows, int hot_x, int hot_y, int left = 0, int top = 0)
{
    Image image{hot_x, hot_y};
    int y = top;
    for (std::string_view row : rows) {
        // Columns beyond the right edge are cut, but rows are not checked: top plus the number of
        // rows must stay within 32. The hourglass, 18 rows from top 6, fills rows 6 to 23.
        for (size_t x = 0; x < row.size() && left + static_cast<int>(x) < image_size; ++x) {
            uint32_t& p = image.argb[static_cast<size_t>(y) * image_size + left + x];
            p = row[x] == 'X' ? black : row[x] == 'o' ? white : 0;
        }
        ++y;
    }
    return image;
}

Image arrow()
{
    return from_picture({"X", "XX", "XoX", "XooX", "XoooX", "XooooX", "XoooooX", "XooooooX", "XoooooooX",
                         "XooooooooX", "XoooooXXXXX", "XooXooX", "XoX XooX", "XX  XooX", "X    XooX",
                         "     XooX", "      XooX", "      XooX", "       XX"},
                        0, 0);
}

Image ibeam()
{
    return from_picture({"XXX XXX", "   X", "   X", "   X", "   X", "   X", "   X", "   X", "   X", "   X",
                         "   X", "   X", "   X", "   X", "   X", "XXX XXX"},
                        3, 8, 12, 8);
}

Image hourglass()
{
    return from_picture({"XXXXXXXXXXXXXXX", "XoooooooooooooX", " XXXXXXXXXXXXX", " XoooooooooooX", "  XoXoXoXoXoX",
                         "   XoXoXoXoX", "    XoXoXoX", "     XoXoX", "      XoX", "      XoX", "     XoooX",
                         "    XoooooX", "   XoooXoooX", "  XoooXoXoooX", " XoooXoXoXoooX", " XXXXXXXXXXXXX",
                         "XoooooooooooooX", "XXXXXXXXXXXXXXX"},
                        8, 9, 8, 6);
}

// A cursor of straight black lines with white edges from (x0,y0) to (x1,y1).
Image lines(std::initializer_list<std::array<int, 4>> segments, int hot_x, int hot_y)
{
    Image image{hot_x, hot_y};
    auto put = [&](int x, int y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < image_size && y < image_size)
            image.argb[static_cast<size_t>(y) * image_size + x] = c;
    };
    for (const auto& s : segments) {
        // The longer axis sets the number of steps, so neither coordinate moves more than one
        // pixel at a time and the line has no gaps. From (16,4) to (10,10) there are 6 steps,
        // through (15,5), (14,6) and so on.
        int steps = std::max(std::abs(s[2] - s[0]), std::abs(s[3] - s[1]));
        for (int i = 0; i <= steps; ++i) {
            // A segment whose ends coincide has 0 steps; the test avoids dividing by zero and
            // leaves a single point.
            int x = s[0] + (steps ? (s[2] - s[0]) * i / steps : 0);
            int y = s[1] + (steps ? (s[3] - s[1]) * i / steps : 0);
            put(x, y, black);
        }
    }
    return image;
}

// Holds a function instead of pixels, so the tables can be constexpr and a picture is drawn only
// when load_standard first needs it.
struct StandardImage {
    WORD id;
    Image (*make)();
};

// The numbers overlap with those of standard_icons (32512 is the arrow here and the application
// icon there), so the two tables need separate handle caches.
constexpr StandardImage standard_cursors[] = {
    {32512, arrow}, // IDC_ARROW
    {32513, ibeam}, // IDC_IBEAM
    {32514, hourglass}, // IDC_WAIT
    {32515, [] { return lines({{16, 6, 16, 26}, {6, 16, 26, 16}}, 16, 16); }}, // IDC_CROSS
    {32516, [] { return lines({{16, 4, 16, 28}, {16, 4, 10, 10}, {16, 4, 22, 10}}, 16, 4); }}, // IDC_UPARROW
    {32640, [] { return lines({{16, 6, 16, 26}, {6, 16, 26, 16}, {16, 6, 13, 9}, {16, 6, 19, 9}, {16, 26, 13, 23},
                               {16, 26, 19, 23}, {6, 16, 9, 13}, {6, 16, 9, 19}, {26, 16, 23, 13}, {26, 16, 23, 19}}, 16, 16); }}, // IDC_SIZE
    {32641, [] { return lines({{8, 8, 24, 8}, {24, 8, 24, 24}, {24, 24, 8, 24}, {8, 24, 8, 8}}, 16, 16); }}, // IDC_ICON
    {32642, [] { return lines({{8, 8, 24, 24}, {8, 8, 8, 13}, {8, 8, 13, 8}, {24, 24, 24, 19}, {24, 24, 19, 24}}, 16, 16); }}, // IDC_SIZENWSE
    {32643, [] { return lines({{24, 8, 8, 24}, {24, 8, 19, 8}, {24, 8, 24, 13}, {8, 24, 8, 19}, {8, 24, 13, 24}}, 16, 16); }}, // IDC_SIZENESW
    {32644, [] { return lines({{5, 16, 27, 16}, {5, 16, 9, 12}, {5, 16, 9, 20}, {27, 16, 23, 12}, {27, 16, 23, 20}}, 16, 16); }}, // IDC_SIZEWE
    {32645, [] { return lines({{16, 5, 16, 27}, {16, 5, 12, 9}, {16, 5, 20, 9}, {16, 27, 12, 23}, {16, 27, 20, 23}}, 16, 16); }}, // IDC_SIZENS
};

// Icons: a filled disc or a window picture, in the colours of the system's icons.
Image disc(uint32_t fill, std::string_view mark)
{
    Image image{16, 16};
    for (int y = 0; y < image_size; ++y)
        for (int x = 0; x < image_size; ++x) {
            // The disc is centred on (15,15) with radius 14, so it spans 1 to 29 on both axes.
            // Squared distances from 169 to 196 form the black rim: 13 pixels right of the centre
            // is rim, 12 pixels (144) is fill.
            int dx = x - 15, dy = y - 15;
            int d = dx * dx + dy * dy;
            if (d <= 14 * 14)
                image.argb[static_cast<size_t>(y) * image_size + x] = d >= 13 * 13 ? black : fill;
        }
    // The mark: a bold letter of vertical and horizontal bars, white.
    auto bar = [&](int x0, int y0, int x1, int y1) {
        // The end coordinates are exclusive: bar(14, 7, 18, 19) paints columns 14 to 17 and rows 7
        // to 18. Nothing is clipped, so bars must lie inside the image.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                image.argb[static_cast<size_t>(y) * image_size + x] = white;
    };
    if (mark == "!") { bar(14, 7, 18, 19); bar(14, 21, 18, 25); }
    if (mark == "i") { bar(14, 7, 18, 11); bar(14, 13, 18, 25); }
    if (mark == "?") { bar(11, 7, 21, 10); bar(18, 10, 21, 15); bar(14, 14, 21, 17); bar(14, 17, 17, 20); bar(14, 22, 17, 25); }
    // Two 2x2 blocks step diagonally 12 times, one down to the right from (10,10), the other down
    // to the left from (20,10), and cross to form the x.
    if (mark == "x") { for (int i = 0; i < 12; ++i) { bar(10 + i, 10 + i, 12 + i, 12 + i); bar(20 - i, 10 + i, 22 - i, 12 + i); } }
    return image;
}

Image application_icon()
{
    Image image{16, 16};
    for (int y = 2; y < 30; ++y)
        for (int x = 1; x < 31; ++x) {
            bool edge = y == 2 || y == 29 || x == 1 || x == 30;
            // Inside the black border, rows 3 to 7 are the dark blue caption and rows 8 to 28 the
            // white window area.
            uint32_t c = edge ? black : y < 8 ? 0xFF000080 : white;
            image.argb[static_cast<size_t>(y) * image_size + x] = c;
        }
    return image;
}

constexpr StandardImage standard_icons[] = {
    {32512, application_icon},                      // IDI_APPLICATION
    {32513, [] { return disc(0xFFFF0000, "x"); }},  // IDI_HAND
    {32514, [] { return disc(0xFF0000FF, "?"); }},  // IDI_QUESTION
    {32515, [] { return disc(0xFFFFC000, "!"); }},  // IDI_EXCLAMATION
    {32516, [] { return disc(0xFF0000FF, "i"); }},  // IDI_ASTERISK
};

// Slot i of loaded belongs to entry i of table, which is why both arrays must have the same length
// N. Names given as strings match no standard image and yield 0.
template <size_t N>
HANDLE load_standard(const StandardImage (&table)[N], HANDLE (&loaded)[N], LPCSTR name)
{
    if (!IS_INTRESOURCE(name))
        return 0;
    for (size_t i = 0; i < N; ++i)
        if (table[i].id == RESOURCE_ID(name)) {
            // A slot of 0 means not made yet, so an allocation that failed is tried again at the
            // next call.
            if (!loaded[i])
                loaded[i] = images().allocate(table[i].make());
            return loaded[i];
        }
    return 0;
}

// A program's own image, loaded once for each instance, kind and name.
HANDLE load_program_image(HINSTANCE instance, LPCSTR name, bool is_cursor)
{
    // The kind is part of the key because a cursor and an icon of one instance may have the same
    // name.
    static std::map<std::tuple<HINSTANCE, bool, std::string>, HANDLE> s_loaded;
    // A numeric name such as 7 is stored as "#7", and a string is copied, so the key does not
    // depend on the caller's buffer.
    std::string key = IS_INTRESOURCE(name) ? "#" + std::to_string(RESOURCE_ID(name)) : std::string(name ? name : "");
    auto found = s_loaded.find({instance, is_cursor, key});
    if (found != s_loaded.end())
        return found->second;
    // A failed load is not remembered; the next request looks in the resources again.
    std::optional<Image> image = load_image_resource(instance, name, is_cursor);
    if (!image)
        return 0;
    HANDLE handle = images().allocate(std::move(*image));
    if (handle)
        s_loaded[{instance, is_cursor, key}] = handle;
    return handle;
}

// The icons create_icon_object made and DestroyIcon has not freed.
std::set<HANDLE>& extracted_icons()
{
    static std::set<HANDLE> s_extracted;
    return s_extracted;
}

HCURSOR s_cursor = 0;
// The cursor is shown while this is 0 or more, so it starts out visible.
int s_show_count = 0;

void show_current_cursor()
{
    Image* image = images().get(s_cursor);
    // Without a valid image, or with the count below zero, the display is given no picture at all.
    // The current handle is kept while hidden, so the cursor can return later.
    if (!image || s_show_count < 0)
        display().set_cursor(nullptr, 0, 0);
    else
        display().set_cursor(image->argb.data(), image->hot_x, image->hot_y);
}

} // namespace

bool set_cursor_for_hit(Window& w, int hit)
{
    // The arrow, for any hit code that the switch does not name.
    WORD id = 32512;
    switch (hit) {
    case HTCLIENT:
        // A class without a cursor leaves the choice to the program: nothing is changed and the
        // caller learns that no cursor was set.
        if (!w.window_class->cursor)
            return false;
        SetCursor(w.window_class->cursor);
        return true;
    case HTLEFT:
    case HTRIGHT: id = 32644; break;
    case HTTOP:
    case HTBOTTOM: id = 32645; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: id = 32642; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: id = 32643; break;
    }
    // LoadCursor returns the same cached handle each time, so repeated mouse moves over one border
    // end early in SetCursor.
    SetCursor(LoadCursor(0, MAKEINTRESOURCE(id)));
    return true;
}

HICON create_icon_object(CursorImage image)
{
    HICON icon = images().allocate(std::move(image));
    // Only a real handle is recorded, which keeps extracted_icon_count in step with the icons
    // DestroyIcon can free.
    if (icon)
        extracted_icons().insert(icon);
    return icon;
}

int extracted_icon_count() { return static_cast<int>(extracted_icons().size()); }

void draw_window_icon(Window& w, HDC hdc)
{
    // Centres the icon: in a window 36 pixels wide it starts at x = 2.
    if (HICON icon = w.window_class->icon)
        DrawIcon(hdc, (w.rect.width() - image_size) / 2, (w.rect.height() - image_size) / 2, icon);
}

} // namespace platform

using namespace platform;

HCURSOR WINAPI LoadCursor(HINSTANCE instance, LPCSTR name)
{
    static HANDLE s_loaded[std::size(standard_cursors)] = {};
    return instance == 0 ? load_standard(standard_cursors, s_loaded, name) : load_program_image(instance, name, true);
}

HICON WINAPI LoadIcon(HINSTANCE instance, LPCSTR name)
{
    static HANDLE s_loaded[std::size(standard_icons)] = {};
    return instance == 0 ? load_standard(standard_icons, s_loaded, name) : load_program_image(instance, name, false);
}

BOOL WINAPI DestroyIcon(HICON icon)
{
    // Standard and resource icons are not in the set, so they are refused here and their cached
    // handles stay valid. Erasing the entry also makes a second call for the same icon return
    // FALSE.
    if (extracted_icons().erase(icon) == 0)
        return FALSE;
    images().release(icon);
    return TRUE;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    HCURSOR old = s_cursor;
    // Setting the current cursor again skips the display call.
    if (cursor != old) {
        // A handle with no image behind it counts as no cursor.
        s_cursor = images().get(cursor) ? cursor : 0;
        show_current_cursor();
    }
    return old;
}

HCURSOR WINAPI GetCursor() { return s_cursor; }

int WINAPI ShowCursor(BOOL show)
{
    // Calls add up: after two hides the count is -2, and it takes two shows to bring it back to 0
    // and the cursor into view.
    s_show_count += show ? 1 : -1;
    show_current_cursor();
    return s_show_count;
}

BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    Image* image = images().get(icon);
    if (!image)
        return FALSE;
    for (int row = 0; row < image_size; ++row)
        for (int col = 0; col < image_size; ++col) {
            uint32_t p = image->argb[static_cast<size_t>(row) * image_size + col];
            // Alpha is only tested, never blended: a pixel with any alpha replaces what is on the
            // DC, and one with alpha 0 leaves it alone. The channels are taken apart because RGB
            // keeps red in the low byte, while the image has blue there; 0xFFFFC000 becomes
            // RGB(255, 192, 0).
            if (p >> 24)
                SetPixel(hdc, x + col, y + row, RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
        }
    return TRUE;
}

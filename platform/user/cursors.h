// Cursors and icons: images behind HCURSOR and HICON.
#pragma once

#include <optional>
#include <vector>

#include "user/window.h"

namespace platform {

// A cursor or icon: 32x32 pixels 0xAARRGGBB (alpha 0 transparent, 0xFF
// opaque), rows top first, and the hot spot.
inline constexpr int cursor_image_size = 32;
struct CursorImage {
    int hot_x = 0;
    int hot_y = 0;
    std::vector<uint32_t> argb = std::vector<uint32_t>(cursor_image_size * cursor_image_size, 0);
};

// The cursor (RT_GROUP_CURSOR) or icon (RT_GROUP_ICON) `name` of a module's
// resources: the directory's 32x32 image, else its first, cut or padded to
// 32x32. nullopt when there is no such resource or its bytes are damaged.
std::optional<CursorImage> load_image_resource(HINSTANCE instance, LPCSTR name, bool is_cursor);

// WM_SETCURSOR by default for a window's own hit code: the class cursor in
// the client area, sizing arrows on a sizing frame, the arrow elsewhere.
// True when a cursor was set.
bool set_cursor_for_hit(Window& w, int hit);

// A minimized window draws its class icon (or nothing without one).
void draw_window_icon(Window& w, HDC hdc);

} // namespace platform

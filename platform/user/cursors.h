// Cursors and icons: images behind HCURSOR and HICON.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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
// The icon (RT_GROUP_ICON) at the index among a module's icons, in the order
// of its resource tables, chosen and decoded as load_image_resource does;
// nullopt when the module has fewer icons or the icon's bytes are damaged.
std::optional<CursorImage> load_indexed_icon_resource(HINSTANCE instance, UINT index);
// One image of a cursor or icon: for a cursor its hot spot (two words), then
// a DIB of twice the image's height holding the colour bits and the AND
// mask. The DIB may be of 1, 4, 8 or 24 bits per pixel; a larger image is
// cut to 32x32. nullopt for damaged bytes: a header, colour table, bits or
// mask that do not fit, an odd height or a top-down DIB.
std::optional<CursorImage> decode_image_bytes(std::span<const uint8_t> bytes, bool is_cursor);

// What an icon file (".ICO") holds at an index.
//   OFFSET  SIZE  DESCRIPTION
//      0     2    reserved, 0
//      2     2    type, 1 for icons
//      4     2    number of images
//      6    16n   entries; of each at 8 the size of its image in bytes and
//                 at 12 the image's offset from the start of the file
// Each image is an icon image as decode_image_bytes reads it.
enum class IconFileImage {
    Found,        // the image at the index, decoded
    None,         // no image there: an index past the last, or damaged bytes
    NotIconFile,  // the bytes are no icon file
};
IconFileImage read_icon_file_image(std::span<const uint8_t> file, UINT index, CursorImage* image);

// A new icon object (ExtractIcon's), which DestroyIcon frees; 0 when no
// handle is left.
HICON create_icon_object(CursorImage image);
// The icons create_icon_object made that DestroyIcon has not freed yet.
int extracted_icon_count();

// WM_SETCURSOR by default for a window's own hit code: the class cursor in
// the client area, sizing arrows on a sizing frame, the arrow elsewhere.
// True when a cursor was set.
bool set_cursor_for_hit(Window& w, int hit);

// A minimized window draws its class icon (or nothing without one).
void draw_window_icon(Window& w, HDC hdc);

} // namespace platform

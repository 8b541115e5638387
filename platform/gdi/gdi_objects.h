// The GDI object table: pens, brushes, fonts, bitmaps, regions and palettes
// behind one 16-bit handle space, so any call can tell an object's kind from
// its handle.
//
// Invariants: stock objects are created once, on first use, and are never
// deleted; `selected` counts the DCs an object is selected into, and an
// object with selected > 0 cannot be deleted.
#pragma once

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include "gdi/bitmap.h"
#include "gdi/region.h"
#include "win/gdi.h"

namespace platform {

struct Pen {
    LOGPEN log;
};

// A brush keeps its logical description and, for a pattern brush, the 8x8
// pixels taken from the bitmap when it was created.
struct Brush {
    LOGBRUSH log;
    std::array<uint32_t, 64> pattern{};
    bool pattern_is_monochrome = false;
};

struct Font {
    LOGFONT log;
};

struct Palette {
    std::vector<PALETTEENTRY> entries;
};

enum class GdiKind { Pen, Brush, Font, Bitmap, Region, Palette };

struct GdiObject {
    std::variant<Pen, Brush, Font, Bitmap, Region, Palette> value;
    bool is_stock = false;
    int selected = 0;

    GdiKind kind() const { return static_cast<GdiKind>(value.index()); }
};

HGDIOBJ add_gdi_object(GdiObject object);
GdiObject* gdi_object(HGDIOBJ handle);

// The object behind handle when it is of kind T, else nullptr.
template <typename T>
T* gdi_object_as(HGDIOBJ handle)
{
    GdiObject* object = gdi_object(handle);
    return object ? std::get_if<T>(&object->value) : nullptr;
}

// Whether pixel (x, y) of an 8x8 hatch pattern is a line pixel.
bool hatch_bit(int hatch, int x, int y);

// Host pixel (0x00RRGGBB) from a COLORREF (0x00BBGGRR); palette flags ignored.
constexpr uint32_t pixel_of(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF colorref_of(uint32_t pixel) { return pixel_of(pixel); }

} // namespace platform

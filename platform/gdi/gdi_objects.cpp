// The GDI object table, stock objects, pens and brushes, and the calls that
// work on any kind of object (GetObject, DeleteObject, UnrealizeObject).
#include "gdi/gdi_objects.h"

#include <cstring>

#include "gdi/fonts.h"
#include "gdi/palette.h"
#include "kernel/handle_table.h"

namespace platform {
namespace {

// GDI handles start above the values that stand for system colours where a
// brush is expected (COLOR_* + 1), so the two never meet.
constexpr uint16_t FIRST_GDI_HANDLE = 0x40;

// The table is built on first use, so calls made during static initialisation elsewhere still find
// it constructed.
HandleTable<GdiObject>& object_table()
{
    static HandleTable<GdiObject> table(0xFFFF, FIRST_GDI_HANDLE);
    return table;
}

constexpr int STOCK_OBJECT_COUNT = SYSTEM_FIXED_FONT + 1;

// Builds the object for one stock index, flagged as stock so that DeleteObject leaves it alone.
// Every index without a case of its own becomes a font, so the caller has to keep out the index
// that has no object.
GdiObject stock_object(int index)
{
    auto brush = [](UINT style, COLORREF color) { return GdiObject{Brush{LOGBRUSH{style, color, 0}}, true}; };
    auto pen = [](UINT style, COLORREF color) {
        return GdiObject{Pen{LOGPEN{style, POINT{1, 0}, color}}, true};
    };
    switch (index) {
    case WHITE_BRUSH: return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return brush(BS_NULL, 0);
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    case DEFAULT_PALETTE: return GdiObject{Palette{default_palette_entries()}, true};
    default: return GdiObject{Font{stock_font_description(index)}, true};
    }
}

// Allocates the stock objects once, on the first call, and keeps their handles by index. It
// allocates from the table directly: going through add_gdi_object would enter this function again
// while its static is still being initialised. Index 9 keeps the zero from h{}, so
// GetStockObject(9) returns 0.
const std::array<HGDIOBJ, STOCK_OBJECT_COUNT>& stock_handles()
{
    static const std::array<HGDIOBJ, STOCK_OBJECT_COUNT> handles = [] {
        std::array<HGDIOBJ, STOCK_OBJECT_COUNT> h{};
        for (int i = 0; i < STOCK_OBJECT_COUNT; ++i)
            if (i != 9) // no stock object has this index
                h[i] = object_table().allocate(stock_object(i));
        return h;
    }();
    return handles;
}

// 8x8 hatch patterns, one byte per row, top row first, bit 7 leftmost.
constexpr uint8_t hatch_rows[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}, // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xFF}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
};

// Gives GetObject its results: a null buffer asks for the full size, otherwise at most size bytes
// are copied and counted. A short buffer gets the leading bytes of the structure, and a size of
// zero or less copies nothing.
template <typename T>
int copy_description(const T& description, int size, void* buffer)
{
    if (!buffer)
        return sizeof(T);
    int n = size < static_cast<int>(sizeof(T)) ? size : static_cast<int>(sizeof(T));
    if (n <= 0)
        return 0;
    std::memcpy(buffer, &description, static_cast<size_t>(n));
    return n;
}

} // namespace

HGDIOBJ add_gdi_object(GdiObject object)
{
    // Makes sure the stock objects enter the table before the first object created by a program.
    stock_handles();
    return object_table().allocate(std::move(object));
}

GdiObject* gdi_object(HGDIOBJ handle) { return object_table().get(handle); }

bool hatch_bit(int hatch, int x, int y)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return false;
    // Masking with 7 repeats the pattern every 8 pixels, also for negative coordinates: -1 maps to
    // 7. Column 0 is bit 7, so for HS_FDIAGONAL at (1, 1) row 0x40 shifted right by 6 gives 1.
    return (hatch_rows[hatch][y & 7] >> (7 - (x & 7))) & 1;
}

} // namespace platform

using namespace platform;

HGDIOBJ GetStockObject(int index)
{
    if (index < 0 || index >= STOCK_OBJECT_COUNT)
        return 0;
    return stock_handles()[static_cast<size_t>(index)];
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    // A negative style turns into a large unsigned value here, which the upper bound check in
    // CreatePenIndirect then rejects.
    LOGPEN pen{static_cast<UINT>(style), POINT{static_cast<int16_t>(width), 0}, color};
    return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen)
{
    if (!pen || pen->lopnStyle > PS_INSIDEFRAME)
        return 0;
    LOGPEN log = *pen;
    // The width is kept as a magnitude, so -3 is stored as 3, and the unused y is cleared;
    // GetObject reports these adjusted values.
    if (log.lopnWidth.x < 0)
        log.lopnWidth.x = static_cast<int16_t>(-log.lopnWidth.x);
    log.lopnWidth.y = 0;
    return add_gdi_object(GdiObject{Pen{log}});
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    LOGBRUSH brush{BS_SOLID, color, 0};
    return CreateBrushIndirect(&brush);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    LOGBRUSH brush{BS_HATCHED, color, static_cast<int16_t>(hatch)};
    return CreateBrushIndirect(&brush);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    // The bitmap handle travels in lbHatch, and CreateBrushIndirect converts it back to look the
    // bitmap up.
    LOGBRUSH brush{BS_PATTERN, 0, static_cast<int16_t>(bitmap)};
    return CreateBrushIndirect(&brush);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* description)
{
    if (!description)
        return 0;
    Brush brush{*description};
    switch (description->lbStyle) {
    case BS_SOLID:
    case BS_NULL:
        break;
    case BS_HATCHED:
        if (description->lbHatch < HS_HORIZONTAL || description->lbHatch > HS_DIAGCROSS)
            return 0;
        break;
    case BS_PATTERN: {
        Bitmap* bitmap = gdi_object_as<Bitmap>(static_cast<HGDIOBJ>(description->lbHatch));
        // An empty bitmap must be refused here, because the copy below takes remainders by its
        // width and height.
        if (!bitmap || bitmap->width == 0 || bitmap->height == 0)
            return 0;
        // The brush takes its own 8x8 copy of the pixels, so it doesn't need the bitmap
        // afterwards. A smaller bitmap is repeated (with width 4, column 6 reads column 2), and of
        // a larger one only the top left 8x8 pixels are used.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                brush.pattern[static_cast<size_t>(y * 8 + x)] =
                    bitmap->pixels[static_cast<size_t>((y % bitmap->height) * bitmap->width + x % bitmap->width)];
        brush.pattern_is_monochrome = bitmap->is_monochrome();
        break;
    }
    default:
        return 0;
    }
    return add_gdi_object(GdiObject{brush});
}

BOOL DeleteObject(HGDIOBJ handle)
{
    GdiObject* object = gdi_object(handle);
    // An object still selected can't be deleted, as that would leave its user with a dead handle.
    // This test comes first, so a selected stock object fails too.
    if (!object || object->selected > 0)
        return FALSE;
    // Deleting an unselected stock object reports success but keeps it, since stock_handles hands
    // out the same handle for the life of the program.
    if (object->is_stock)
        return TRUE;
    return object_table().release(handle) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ handle, int size, void* buffer)
{
    GdiObject* object = gdi_object(handle);
    if (!object)
        return 0;
    switch (object->kind()) {
    case GdiKind::Pen: return copy_description(std::get<Pen>(object->value).log, size, buffer);
    case GdiKind::Brush: return copy_description(std::get<Brush>(object->value).log, size, buffer);
    case GdiKind::Font: return copy_description(std::get<Font>(object->value).log, size, buffer);
    case GdiKind::Bitmap: return copy_description(bitmap_description(std::get<Bitmap>(object->value)), size, buffer);
    case GdiKind::Region: return 0;
    case GdiKind::Palette:
        // A palette is described by its number of entries as a single WORD, not by the entries
        // themselves.
        return copy_description(static_cast<WORD>(std::get<Palette>(object->value).entries.size()), size, buffer);
    }
    return 0;
}

BOOL UnrealizeObject(HGDIOBJ handle)
{
    // Brushes are realised afresh at every use, aligned to the DC's current
    // brush origin, so there is nothing to undo.
    return gdi_object(handle) ? TRUE : FALSE;
}

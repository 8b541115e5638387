// Palettes. The screen shows every colour exactly, so realising a palette
// maps each entry to itself; what realisation still does is what programs
// watch: the palette realised in the foreground becomes the system palette,
// and a change of it is told to every top-level window with
// WM_PALETTECHANGED, as a palette device would.
#include "gdi/palette.h"

#include <algorithm>
#include <cstring>

#include "gdi/dc.h"
#include "gdi/gdi_objects.h"
#include "win/gdi.h"
#include "win/messages.h"
#include "win/user.h"

namespace platform {
namespace {

// The position in this table is the palette index, so the order matters. The list also seeds the
// system palette until a foreground window realises another one.
constexpr PALETTEENTRY DEFAULT_ENTRIES[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

constexpr WORD PALETTE_VERSION = 0x300;
// Limits both CreatePalette and ResizePalette; SetPaletteEntries and AnimatePalette never make a
// palette longer.
constexpr size_t MAX_PALETTE_ENTRIES = 4096;

// One list shared by all DCs, filled with the default colours at the first call. RealizePalette
// replaces it and GetSystemPaletteEntries reads it.
std::vector<PALETTEENTRY>& system_palette()
{
    static std::vector<PALETTEENTRY> entries = default_palette_entries();
    return entries;
}

// Compares raw bytes, so two palettes that differ only in peFlags count as different.
bool same_entries(std::span<const PALETTEENTRY> a, std::span<const PALETTEENTRY> b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

BOOL CALLBACK tell_palette_changed(HWND hwnd, LPARAM realizing) noexcept
{
    // wParam carries the window that realised the palette, so a receiver can recognise its own
    // change and not answer it by realising again.
    SendMessage(hwnd, WM_PALETTECHANGED, static_cast<WPARAM>(realizing), 0);
    return TRUE;
}

} // namespace

std::vector<PALETTEENTRY> default_palette_entries()
{
    return std::vector<PALETTEENTRY>(std::begin(DEFAULT_ENTRIES), std::end(DEFAULT_ENTRIES));
}

// The span points into the palette's own vector: ResizePalette on that palette may leave it
// dangling, so don't keep it across calls that could resize.
std::span<const PALETTEENTRY> dc_palette_entries(Dc& dc)
{
    Palette* palette = gdi_object_as<Palette>(dc.attributes.palette);
    if (!palette)
        palette = gdi_object_as<Palette>(GetStockObject(DEFAULT_PALETTE));
    return palette->entries;
}

COLORREF resolved_color(Dc& dc, COLORREF color)
{
    // Only a top byte of 1 marks a palette index. PALETTEINDEX(7), 0x01000007, gives RGB(192, 192,
    // 192) with the default entries, while any other top byte is just stripped.
    if ((color >> 24) != 1)
        return color & 0x00FFFFFF;
    std::span<const PALETTEENTRY> entries = dc_palette_entries(dc);
    size_t index = color & 0xFFFF;
    if (index >= entries.size())
        index = 0;
    if (entries.empty())
        return 0;
    return RGB(entries[index].peRed, entries[index].peGreen, entries[index].peBlue);
}

} // namespace platform

using namespace platform;

HPALETTE CreatePalette(const LOGPALETTE* log)
{
    if (!log || log->palVersion != PALETTE_VERSION || log->palNumEntries == 0 ||
        log->palNumEntries > MAX_PALETTE_ENTRIES)
        return 0;
    Palette palette;
    palette.entries.assign(log->palPalEntry, log->palPalEntry + log->palNumEntries);
    return add_gdi_object(GdiObject{std::move(palette)});
}

// With a null buffer the result is the size of the whole palette, whatever start and count say.
UINT GetPaletteEntries(HPALETTE handle, UINT start, UINT count, PALETTEENTRY* entries)
{
    Palette* palette = gdi_object_as<Palette>(handle);
    if (!palette)
        return 0;
    if (!entries)
        return static_cast<UINT>(palette->entries.size());
    if (start >= palette->entries.size())
        return 0;
    // Clips the request to the end: with 20 entries, start 16 and count 10 give n = 4.
    UINT n = std::min<UINT>(count, static_cast<UINT>(palette->entries.size() - start));
    std::copy_n(palette->entries.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY* entries)
{
    GdiObject* object = gdi_object(handle);
    Palette* palette = gdi_object_as<Palette>(handle);
    // The palette test comes first because object may be null, and is_stock is read only once the
    // handle is known to be a palette.
    if (!palette || object->is_stock || !entries || start >= palette->entries.size())
        return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(palette->entries.size() - start));
    std::copy_n(entries, n, palette->entries.begin() + start);
    return n;
}

void AnimatePalette(HPALETTE handle, UINT start, UINT count, const PALETTEENTRY* entries)
{
    Palette* palette = gdi_object_as<Palette>(handle);
    if (!palette || !entries || start >= palette->entries.size())
        return;
    // Only entries marked PC_RESERVED may change in place.
    UINT n = std::min<UINT>(count, static_cast<UINT>(palette->entries.size() - start));
    // A skipped entry still uses up its source entry, so entries[i] always belongs to start + i.
    // The flags are copied too: an entry replaced without PC_RESERVED can't be animated again.
    for (UINT i = 0; i < n; ++i)
        if (palette->entries[start + i].peFlags & PC_RESERVED)
            palette->entries[start + i] = entries[i];
}

BOOL ResizePalette(HPALETTE handle, UINT count)
{
    GdiObject* object = gdi_object(handle);
    Palette* palette = gdi_object_as<Palette>(handle);
    if (!palette || object->is_stock || count == 0 || count > MAX_PALETTE_ENTRIES)
        return FALSE;
    // Growing adds black entries with no flags; shrinking drops the tail.
    palette->entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
    return TRUE;
}

UINT GetNearestPaletteIndex(HPALETTE handle, COLORREF color)
{
    Palette* palette = gdi_object_as<Palette>(handle);
    if (!palette || palette->entries.empty())
        return 0xFFFF;
    int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    UINT best = 0;
    long best_distance = -1;
    for (size_t i = 0; i < palette->entries.size(); ++i) {
        const PALETTEENTRY& e = palette->entries[i];
        long dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
        long distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index on a tie. For RGB(200, 200, 200) in the
        // default entries, index 7 wins with 3 * 8 * 8 = 192.
        if (best_distance < 0 || distance < best_distance) {
            best = static_cast<UINT>(i);
            best_distance = distance;
        }
    }
    return best;
}

HPALETTE SelectPalette(HDC hdc, HPALETTE handle, BOOL force_background)
{
    Dc* dc = dc_from_handle(hdc);
    GdiObject* object = gdi_object(handle);
    if (!dc || !object || object->kind() != GdiKind::Palette)
        return 0;
    LONG result = 0;
    // When the DC's device takes the call, its result is returned and neither the DC's attributes
    // nor the selection counts change here.
    if (to_device(*dc, {DeviceCall::SelectPalette, {handle}}, result))
        return static_cast<HPALETTE>(result);
    HPALETTE previous = dc->attributes.palette;
    // Counting the new palette before releasing the old one keeps the count from dipping when the
    // same palette is selected again.
    ++object->selected;
    if (GdiObject* old = gdi_object(previous))
        --old->selected;
    dc->attributes.palette = handle;
    dc->palette_in_background = force_background != FALSE;
    return previous;
}

UINT RealizePalette(HDC hdc)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return 0;
    LONG result = 0;
    if (to_device(*dc, {DeviceCall::RealizePalette, {}}, result))
        return static_cast<UINT>(result);
    std::span<const PALETTEENTRY> entries = dc_palette_entries(*dc);
    // A DC without a window never counts as foreground, so realising there leaves the system
    // palette alone.
    bool foreground = !dc->palette_in_background && dc->hwnd &&
                      (GetActiveWindow() == dc->hwnd || IsChild(GetActiveWindow(), dc->hwnd));
    if (foreground && !same_entries(entries, system_palette())) {
        // Stored before the broadcast: a window that realises the same entries while handling the
        // message then finds no difference and starts no second broadcast.
        system_palette().assign(entries.begin(), entries.end());
        EnumWindows(tell_palette_changed, static_cast<LPARAM>(dc->hwnd));
    }
    return static_cast<UINT>(entries.size());
}

int UpdateColors(HDC hdc)
{
    // Every pixel already holds its exact colour, so there is nothing to
    // remap after the system palette changed.
    return dc_from_handle(hdc) ? TRUE : FALSE;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries)
{
    // Unlike GetPaletteEntries, a null buffer gives 0 here, not the size.
    if (!dc_from_handle(hdc) || !entries || start >= system_palette().size())
        return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(system_palette().size() - start));
    std::copy_n(system_palette().begin() + start, n, entries);
    return n;
}

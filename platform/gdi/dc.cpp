// The DC table: creating and deleting DCs, SaveDC/RestoreDC, SelectObject,
// and the clipping set every drawing call is cut to.
#include "gdi/dc.h"

#include <strings.h>

#include "gdi/gdi_objects.h"
#include "gdi/printer_device.h"
#include "kernel/handle_table.h"

namespace platform {
namespace {

// The table is built on first use, so it does not depend on the order in which static objects of
// other sources are set up.
HandleTable<Dc>& dc_table()
{
    static HandleTable<Dc> table;
    return table;
}

// Adjusts the count of selections that hold an object. A handle that names no object, such as an
// empty bitmap slot, is passed over.
void retain(HGDIOBJ handle, int delta)
{
    if (GdiObject* object = gdi_object(handle))
        object->selected += delta;
}

// Every attribute set, live or saved, holds one count on each of its five objects. The clipping
// region is not among them, since the DC keeps its own copy.
void retain_all(const DcAttributes& a, int delta)
{
    for (HGDIOBJ h : {a.pen, a.brush, a.font, a.bitmap, a.palette})
        retain(h, delta);
}

// Moves one count from the old object to the new one. Selecting the object already in the slot
// leaves its count unchanged.
HGDIOBJ swap_selected(HGDIOBJ& slot, HGDIOBJ handle)
{
    HGDIOBJ previous = slot;
    retain(handle, +1);
    retain(previous, -1);
    slot = handle;
    return previous;
}

// The surface points into the bitmap's own pixel buffer, so this must run whenever
// attributes.bitmap changes, or drawing would go to the earlier bitmap. A DC without a bitmap gets
// an empty surface. The visible set is the whole bitmap.
void fill_from_bitmap(Dc& dc)
{
    Bitmap* bitmap = gdi_object_as<Bitmap>(dc.attributes.bitmap);
    dc.bitmap_surface = bitmap ? bitmap->surface() : Surface{};
    dc.visible.assign(1, IntRect{0, 0, dc.bitmap_surface.width, dc.bitmap_surface.height});
    invalidate_clip(dc);
}

HGDIOBJ select_bitmap(Dc& dc, HBITMAP handle, GdiObject& object)
{
    // A bitmap is selected into one memory DC at a time; the stock 1x1
    // bitmap every memory DC starts with is shared.
    if (dc.kind != DcKind::Memory || (object.selected > 0 && !object.is_stock && dc.attributes.bitmap != handle))
        return 0;
    HGDIOBJ previous = swap_selected(dc.attributes.bitmap, handle);
    fill_from_bitmap(dc);
    return previous;
}

} // namespace

Dc* dc_from_handle(HDC hdc) { return dc_table().get(hdc); }

HDC add_dc(DcKind kind)
{
    Dc dc;
    dc.kind = kind;
    DcAttributes& a = dc.attributes;
    a.pen = GetStockObject(BLACK_PEN);
    a.brush = GetStockObject(WHITE_BRUSH);
    a.font = GetStockObject(SYSTEM_FONT);
    a.palette = GetStockObject(DEFAULT_PALETTE);
    if (kind == DcKind::Memory)
        a.bitmap = default_memory_bitmap();
    // Nothing is counted until the table has taken the DC, so a full table leaves no counts to
    // undo.
    HDC hdc = dc_table().allocate(std::move(dc));
    if (!hdc)
        return 0;
    // The local DC was moved from, so the work goes on with the entry in the table.
    Dc& added = *dc_from_handle(hdc);
    retain_all(added.attributes, +1);
    if (kind == DcKind::Memory)
        fill_from_bitmap(added);
    return hdc;
}

// Null means there are no pixels to draw on, and callers must test for it: always so for an
// information DC, and for a memory DC whose bitmap surface is empty.
Surface* target_surface(Dc& dc)
{
    switch (dc.kind) {
    case DcKind::Display:
    case DcKind::Printer: return dc.surface;
    case DcKind::Memory: return dc.bitmap_surface.pixels ? &dc.bitmap_surface : nullptr;
    case DcKind::Information: return nullptr;
    }
    return nullptr;
}

// Must follow every change to the surface, origin, visible set or clipping region, since
// clip_rects otherwise keeps giving its cached list.
void invalidate_clip(Dc& dc) { dc.clip_dirty = true; }

// Gives the drawable rectangles in surface coordinates, rebuilt only when marked stale. The
// reference is to the DC's own cache, whose contents the next rebuild replaces.
const std::vector<IntRect>& clip_rects(Dc& dc)
{
    if (!dc.clip_dirty)
        return dc.clip_cache;
    // Cleared before the surface test, so a DC without a surface caches an empty list until it is
    // invalidated again.
    dc.clip_dirty = false;
    dc.clip_cache.clear();
    Surface* surface = target_surface(dc);
    if (!surface)
        return dc.clip_cache;
    std::vector<IntRect> parts;
    parts.reserve(dc.visible.size());
    // Cutting to the surface keeps every rectangle inside the pixel buffer, so drawing loops can
    // index rows and columns from these rectangles directly.
    for (const IntRect& r : dc.visible)
        parts.push_back(intersect(r, {0, 0, surface->width, surface->height}));
    Region visible = Region::from_rects(std::move(parts));
    if (dc.attributes.clip) {
        Region clip = *dc.attributes.clip;
        // The clipping region is relative to the DC's origin. With the origin at (10, 20), a clip
        // of (0, 0, 5, 5) covers (10, 20, 15, 25) on the surface. A copy is moved, so the stored
        // region stays relative.
        clip.offset(dc.origin_x, dc.origin_y);
        visible = combine(visible, clip, RegionOp::And);
    }
    dc.clip_cache = std::move(visible.rects);
    return dc.clip_cache;
}

bool draws_monochrome(Dc& dc)
{
    if (dc.kind != DcKind::Memory)
        return false;
    Bitmap* bitmap = gdi_object_as<Bitmap>(dc.attributes.bitmap);
    return bitmap && bitmap->is_monochrome();
}

bool device_takes(const Dc& dc, DeviceCall call) { return dc.device && dc.device->takes(call); }

// Offers a call to the DC's device. False means the caller must do the work itself, and `result`
// is then untouched; true means the call is finished and `result` is its answer.
bool to_device(Dc& dc, const DeviceCallArgs& args, LONG& result)
{
    if (!device_takes(dc, args.call))
        return false;
    result = dc.device->take_call(dc, args);
    return true;
}

HDC create_surface_dc(Surface* surface, POINT origin, const std::vector<RECT>& visible, HWND hwnd)
{
    if (!surface)
        return 0;
    HDC hdc = add_dc(DcKind::Display);
    if (!hdc)
        return 0;
    Dc& dc = *dc_from_handle(hdc);
    // The DC keeps the pointer without owning the surface, so the surface must outlive it.
    dc.surface = surface;
    dc.origin_x = origin.x;
    dc.origin_y = origin.y;
    dc.hwnd = hwnd;
    set_surface_dc_visible(hdc, origin, visible);
    return hdc;
}

// Replaces the origin and visible set of a display DC, and does nothing for other kinds. The
// program's clipping region stays and moves with the origin. An empty list leaves nothing to draw
// on.
void set_surface_dc_visible(HDC hdc, POINT origin, const std::vector<RECT>& visible)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || dc->kind != DcKind::Display)
        return;
    dc->origin_x = origin.x;
    dc->origin_y = origin.y;
    dc->visible.clear();
    for (const RECT& r : visible)
        if (!int_rect(r).is_empty())
            dc->visible.push_back(int_rect(r));
    invalidate_clip(*dc);
}

void destroy_surface_dc(HDC hdc) { DeleteDC(hdc); }

HDC create_screen_dc(HWND hwnd)
{
    Surface* staging = screen_staging_surface();
    RECT all{};
    SetRect(&all, 0, 0, staging->width, staging->height);
    HDC hdc = create_surface_dc(staging, POINT{0, 0}, {all}, hwnd);
    if (hdc)
        dc_from_handle(hdc)->is_screen = true;
    return hdc;
}

namespace {

// The area cut to the staging surface, as the window manager takes it.
std::optional<RECT> staging_area(const Dc& dc, const IntRect& area)
{
    // Only screen DCs go through the staging surface. For others the result is empty, which makes
    // compose_for_drawing and scatter_after_drawing do nothing.
    if (!dc.is_screen || !dc.surface)
        return std::nullopt;
    IntRect inside = intersect(area, {0, 0, dc.surface->width, dc.surface->height});
    if (inside.is_empty())
        return std::nullopt;
    RECT r{};
    SetRect(&r, inside.left, inside.top, inside.right, inside.bottom);
    return r;
}

} // namespace

// Comes before the drawing that scatter_after_drawing follows, so pixels are read or blended over
// what the screen shows. The area is in surface coordinates.
void compose_for_drawing(const Dc& dc, const IntRect& area)
{
    if (std::optional<RECT> r = staging_area(dc, area))
        compose_screen_area(*r);
}

void scatter_after_drawing(const Dc& dc, const IntRect& area)
{
    if (std::optional<RECT> r = staging_area(dc, area))
        scatter_screen_area(*r);
}

HWND surface_dc_window(HDC hdc)
{
    Dc* dc = dc_from_handle(hdc);
    return dc ? dc->hwnd : 0;
}

} // namespace platform

using namespace platform;

HDC CreateCompatibleDC(HDC hdc)
{
    // The DC given is only checked, and 0 is accepted. Nothing is copied from it: the new DC
    // starts with the stock objects and the 1x1 monochrome bitmap.
    if (hdc && !dc_from_handle(hdc))
        return 0;
    return add_dc(DcKind::Memory);
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init_data)
{
    // "DISPLAY" gives a DC of the whole screen; any other driver names a
    // printer, which takes a DEVMODE as its init data.
    if (!driver || strcasecmp(driver, "DISPLAY") != 0)
        return create_printer_dc(driver, device, output, static_cast<const DEVMODE*>(init_data));
    return create_screen_dc(0);
}

BOOL DeleteDC(HDC hdc)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return FALSE;
    if (dc->is_screen)
        flush_screen_presents();
    // Saved levels hold counts of their own, so they are released along with the live set. This
    // must come before the table drops the entry, which ends the use of `dc`.
    retain_all(dc->attributes, -1);
    for (const DcAttributes& a : dc->saved)
        retain_all(a, -1);
    return dc_table().release(hdc) ? TRUE : FALSE;
}

int SaveDC(HDC hdc)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return 0;
    LONG result = 0;
    if (to_device(*dc, {DeviceCall::SaveDC, {}}, result))
        return static_cast<int>(result);
    dc->saved.push_back(dc->attributes);
    // The saved copy and the live set now both hold the same objects, so each gets one more count.
    // The level returned starts at 1.
    retain_all(dc->attributes, +1);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return FALSE;
    LONG result = 0;
    if (to_device(*dc, {DeviceCall::RestoreDC, {saved}}, result))
        return static_cast<BOOL>(result);
    int depth = static_cast<int>(dc->saved.size());
    // With three levels saved, -1 gives 3 + 1 - 1 = 3 and -3 gives 1. Zero and anything beyond the
    // depth are refused with the DC unchanged.
    int level = saved < 0 ? depth + 1 + saved : saved; // -1 is the last one saved
    if (level < 1 || level > depth)
        return FALSE;
    // Levels above the wanted one are thrown away with their counts; restoring level 2 of 3 leaves
    // only level 1 saved.
    while (static_cast<int>(dc->saved.size()) > level) {
        retain_all(dc->saved.back(), -1);
        dc->saved.pop_back();
    }
    retain_all(dc->attributes, -1);
    // The counts the saved level held pass to the live set with it, so nothing is retained again;
    // only the replaced set gave its counts up.
    dc->attributes = std::move(dc->saved.back());
    dc->saved.pop_back();
    // The restored set may name another bitmap, so the surface and visible set are taken from it
    // anew.
    if (dc->kind == DcKind::Memory)
        fill_from_bitmap(*dc);
    invalidate_clip(*dc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle)
{
    Dc* dc = dc_from_handle(hdc);
    GdiObject* object = gdi_object(handle);
    if (!dc || !object)
        return 0;
    LONG result = 0;
    if (to_device(*dc, {DeviceCall::SelectObject, {handle}}, result))
        return static_cast<HGDIOBJ>(result);
    DcAttributes& a = dc->attributes;
    switch (object->kind()) {
    case GdiKind::Pen: return swap_selected(a.pen, handle);
    case GdiKind::Brush: return swap_selected(a.brush, handle);
    case GdiKind::Font: return swap_selected(a.font, handle);
    case GdiKind::Bitmap: return select_bitmap(*dc, handle, *object);
    // A region is copied into the clipping rather than held, so its count stays as it is and the
    // result is the clipping's complexity, not a previous handle.
    case GdiKind::Region: return static_cast<HGDIOBJ>(SelectClipRgn(hdc, handle));
    case GdiKind::Palette: return 0; // palettes go through SelectPalette
    }
    return 0;
}

// The font and brush cache (see gdi_cache.h). Lookups are linear over the
// slots and compare through GetObject; equal styles share one object, so the
// tables stay small.
#include "shell/gdi_cache.h"

#include "object_styles.h"
#include "forms/forms.h"
#include "shell/runtime_state.h"

#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/messages.h"
#include "win/user.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

#pragma pack(push, 1)
struct CacheSlot {
    DWORD uses;
    HGDIOBJ object;
};
// The one-element array stands for slot_count slots that run on past the struct, so block sizes
// come from table_bytes and not from sizeof(CacheTable).
struct CacheTable {
    WORD slot_count;
    CacheSlot slots[1];
};
#pragma pack(pop)
static_assert(sizeof(CacheSlot) == 6);

constexpr WORD SLOT_GROWTH = 10;
// Two bytes for the slot count, then 6 for each slot: ten slots take 2 + 10 * 6 = 62 bytes.
constexpr DWORD table_bytes(WORD slots) { return 2 + DWORD{slots} * sizeof(CacheSlot); }
static_assert(table_bytes(SLOT_GROWTH) == 62);

HGLOBAL s_tables[2] = {};
// The brushes that the control colouring holds one use of each.
std::vector<HBRUSH> s_control_brushes;

// Returns a reference so that creating or growing a table puts the new handle straight into
// s_tables.
HGLOBAL& table_handle(GdiTable table) { return s_tables[static_cast<WORD>(table)]; }

HGLOBAL create_table()
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, table_bytes(SLOT_GROWTH));
    if (LockedBlock<CacheTable> table{handle})
        table->slot_count = SLOT_GROWTH;
    return handle;
}

// Grows the table by ten zeroed slots; the index of the first new slot, or
// -1 when the block cannot grow.
int grow_table(HGLOBAL& handle)
{
    WORD old_count;
    {
        // The lock is held only to read the count; the block must be unlocked again before
        // GlobalReAlloc may move it.
        LockedBlock<CacheTable> table{handle};
        old_count = table->slot_count;
    }
    // Keeps the 16-bit count from wrapping. Counts are multiples of ten, so 65520 may still grow
    // to 65530, but 65530 is refused.
    if (old_count > 0xFFFF - SLOT_GROWTH)
        return -1;
    HGLOBAL grown = GlobalReAlloc(handle, table_bytes(old_count + SLOT_GROWTH), GMEM_MOVEABLE | GMEM_ZEROINIT);
    // A failed reallocation leaves the old block and its handle valid, so the objects already
    // cached stay reachable.
    if (!grown)
        return -1;
    handle = grown;
    LockedBlock<CacheTable> table{handle};
    // A slot is free when its use count is 0, so the added slots are cleared before slot_count
    // makes them visible to the searches.
    std::memset(&table->slots[old_count], 0, SLOT_GROWTH * sizeof(CacheSlot));
    table->slot_count = static_cast<WORD>(old_count + SLOT_GROWTH);
    // Indexes start at 0, so the old count is the first new slot: growing from 10 to 20 returns
    // 10.
    return old_count;
}

// Fields outside this comparison, such as the width or the character set, do not keep two fonts
// apart: they share the first one created.
bool same_font(HGDIOBJ object, const LOGFONT& wanted)
{
    LOGFONT have{};
    // GetObject returns the number of bytes it stored, so any other size means the handle did not
    // yield a full LOGFONT.
    if (GetObject(object, sizeof have, &have) != sizeof have)
        return false;
    // One byte longer than the field, so that a face name filling all of LF_FACESIZE still ends in
    // a NUL for lstrcmpi.
    char have_face[LF_FACESIZE + 1] = {};
    char wanted_face[LF_FACESIZE + 1] = {};
    std::memcpy(have_face, have.lfFaceName, LF_FACESIZE);
    std::memcpy(wanted_face, wanted.lfFaceName, LF_FACESIZE);
    return have.lfHeight == wanted.lfHeight && have.lfWeight == wanted.lfWeight &&
           have.lfItalic == wanted.lfItalic && have.lfUnderline == wanted.lfUnderline &&
           have.lfStrikeOut == wanted.lfStrikeOut && have.lfPitchAndFamily == wanted.lfPitchAndFamily &&
           lstrcmpi(have_face, wanted_face) == 0;
}

bool same_brush(HGDIOBJ object, const LOGBRUSH& wanted)
{
    LOGBRUSH have{};
    if (GetObject(object, sizeof have, &have) != sizeof have)
        return false;
    return have.lbStyle == wanted.lbStyle && have.lbColor == wanted.lbColor && have.lbHatch == wanted.lbHatch;
}

// The table decides how the untyped description is read, so the two must belong together. A font
// height must already be in pixels here.
HGDIOBJ create_object(const void* description, GdiTable table)
{
    switch (table) {
    case GdiTable::Fonts:
        return CreateFontIndirect(static_cast<const LOGFONT*>(description));
    case GdiTable::Brushes:
        return CreateBrushIndirect(static_cast<const LOGBRUSH*>(description));
    }
    return 0;
}

// Slot 0's object handed out once more; 0 when slot 0 holds nothing, so
// that a free slot never gains a count.
HGDIOBJ fall_back_to_slot_zero(CacheTable* table)
{
    CacheSlot& first = table->slots[0];
    if (first.uses == 0)
        return 0;
    // The object may not match what was asked for, but the use is counted all the same, so the
    // caller's release stays in balance.
    ++first.uses;
    return first.object;
}

} // namespace

BOOL same_gdi_object(HGDIOBJ object, const void* description, GdiTable table)
{
    if (!object)
        return FALSE;
    switch (table) {
    case GdiTable::Fonts:
        return same_font(object, *static_cast<const LOGFONT*>(description));
    case GdiTable::Brushes:
        return same_brush(object, *static_cast<const LOGBRUSH*>(description));
    }
    return FALSE;
}

// Searches for an equal object, then takes a free slot, grows the table if there is none, and
// creates the object last. Every path that returns an object has raised its count by one, so each
// call needs one matching release.
HGDIOBJ get_cached_gdi_object(const void* description, GdiTable table)
{
    HGLOBAL& handle = table_handle(table);
    if (!handle && !(handle = create_table()))
        return 0;

    LOGFONT font{};
    if (table == GdiTable::Fonts) {
        // The conversion works on a copy; the caller's description stays in twips and can be
        // passed again.
        std::memcpy(&font, description, sizeof font);
        // A twip is 1/1440 inch, so 240 twips at 96 dots per inch come to 16 pixels. This must
        // precede the search, because cached fonts are compared in pixels.
        font.lfHeight = static_cast<int16_t>(twips_to_pixels(font.lfHeight, screen_dpi_y));
        // Width 0 lets the font mapper pick the width that suits the height.
        font.lfWidth = 0;
        description = &font;
    }

    int free_slot = -1;
    {
        LockedBlock<CacheTable> locked{handle};
        CacheTable* cache = locked.get();
        for (int i = 0; i < cache->slot_count; ++i) {
            CacheSlot& slot = cache->slots[i];
            if (slot.uses == 0) {
                // Remembers the first free slot but goes on searching, since an equal object may
                // sit behind a gap left by a release.
                if (free_slot < 0)
                    free_slot = i;
                continue;
            }
            if (same_gdi_object(slot.object, description, table)) {
                ++slot.uses;
                return slot.object;
            }
        }
    }
    // Growth runs after the search lock has ended, because it may move the block. If it fails,
    // slot 0 is shared instead.
    if (free_slot < 0 && (free_slot = grow_table(handle)) < 0) {
        LockedBlock<CacheTable> locked{handle};
        return fall_back_to_slot_zero(locked.get());
    }

    // Locked afresh, as growth may have changed both the handle and the address.
    LockedBlock<CacheTable> locked{handle};
    HGDIOBJ object = create_object(description, table);
    // The chosen slot is filled only after creation succeeds, so a failure leaves it free.
    if (!object)
        return fall_back_to_slot_zero(locked.get());
    CacheSlot& slot = locked->slots[free_slot];
    slot.object = object;
    slot.uses = 1;
    return object;
}

int release_cached_gdi_object(HGDIOBJ object, GdiTable table)
{
    LockedBlock<CacheTable> locked{table_handle(table)};
    if (!locked || !object)
        return 0;
    for (int i = 0; i < locked->slot_count; ++i) {
        CacheSlot& slot = locked->slots[i];
        if (slot.uses == 0 || slot.object != object)
            continue;
        // The last release deletes the object and leaves the slot free for the next new one; the
        // table itself does not shrink.
        if (--slot.uses == 0) {
            DeleteObject(slot.object);
            slot.object = 0;
        }
        return 1;
    }
    return 0;
}

DWORD cached_gdi_object_uses(HGDIOBJ object, GdiTable table)
{
    LockedBlock<CacheTable> locked{table_handle(table)};
    if (!locked || !object)
        return 0;
    for (int i = 0; i < locked->slot_count; ++i) {
        if (locked->slots[i].uses != 0 && locked->slots[i].object == object)
            return locked->slots[i].uses;
    }
    return 0;
}

void free_gdi_cache()
{
    // The listed brushes die with the table. If a new brush later got the same handle value, a
    // stale entry would make set_control_colors give back that brush's only use.
    s_control_brushes.clear();
    for (HGLOBAL& handle : s_tables) {
        if (!handle)
            continue;
        if (LockedBlock<CacheTable> locked{handle}) {
            for (int i = 0; i < locked->slot_count; ++i) {
                // Objects are deleted whatever their count, so handles still held by users are
                // dead after this call.
                if (locked->slots[i].uses != 0)
                    DeleteObject(locked->slots[i].object);
            }
        }
        GlobalFree(handle);
        // Zero makes the next request create a new table.
        handle = 0;
    }
}

namespace {

constexpr DWORD CBS_DROPDOWNLIST_BITS = 0x0003;

// SYSTEM_COLOR stands for the given system colour. Other colours become the nearest one the device
// can show, so colours that map to the same one also share a brush.
COLORREF device_color(HDC hdc, COLORREF color, int system_color)
{
    return color == SYSTEM_COLOR ? GetSysColor(system_color) : GetNearestColor(hdc, color);
}

} // namespace

HBRUSH set_control_colors(HWND control, HDC hdc, WORD control_type)
{
    HWND form_window = GetParent(control);
    LockedBlock<FormRecord> form{form_window_record(form_window)};
    if (!form)
        return 0;
    // The form record is searched by control ID, so the control must be a direct child of the form
    // window.
    int index = find_object_index(form.get(), static_cast<WORD>(GetDlgCtrlID(control)));
    if (index < 0)
        return 0;
    const FormObject& object = form_objects(form.get())[index];
    LockedBlock<ControlStyle> style{object.style};
    // The block may be shorter than a full ControlStyle; only the ObjectStyle head is required
    // here, and window_style has its own size check below.
    if (!style || style.size() < sizeof(ObjectStyle))
        return 0;
    const ObjectStyle& head = style->head;

    SetBkMode(hdc, control_type == CTLCOLOR_EDIT ? OPAQUE : head.text_bk_mode);
    SetTextColor(hdc, head.text_color == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOWTEXT) : head.text_color);

    // The drop-down list style has both low bits set, while simple and drop-down each have one, so
    // both bits must be compared. The list of those other two kinds takes the form's colour
    // instead of the object's fill colour.
    bool is_combo_list = object.kind == static_cast<WORD>(ObjectKind::ComboBox) &&
                         control_type == CTLCOLOR_LISTBOX && style.size() >= sizeof(ControlStyle) &&
                         (style->window_style & CBS_DROPDOWNLIST_BITS) != CBS_DROPDOWNLIST_BITS;
    COLORREF form_color = form->form_color;
    COLORREF fill_color = head.fill_color;
    COLORREF background = device_color(hdc, is_combo_list ? form_color : fill_color, COLOR_WINDOW);
    // The same colour goes to the DC and to the brush, so the ground behind the text matches the
    // rest of the control.
    SetBkColor(hdc, background);

    LOGBRUSH description{BS_SOLID, background, 0};
    HBRUSH brush = get_cached_gdi_object(&description, GdiTable::Brushes);
    if (!brush)
        return 0;
    // One use per brush stands for the controls; a repeated answer gives
    // back the use it just took, so the count does not climb per message.
    if (std::find(s_control_brushes.begin(), s_control_brushes.end(), brush) != s_control_brushes.end())
        release_cached_gdi_object(brush, GdiTable::Brushes);
    else
        s_control_brushes.push_back(brush);
    // The first message leaves the count at 1; the next raises it to 2 and drops it back to 1. The
    // listed use keeps the brush alive throughout.
    return brush;
}

// The font list of the report fonts (see printer_fonts.h): building it from
// the printer's and the screen's font enumerations, and the width lookups.
//
// Invariants: s_printer_faces <= s_entry_count <= s_capacity; the block
// holds s_capacity entries, zero beyond s_entry_count; the current range
// is [s_range_first, s_range_end) and is one of [0, P) and [P, count).
#include "printer_fonts.h"

#include "report_layout.h"

#include "forms/forms.h"
#include "shell/shell.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/user.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Scalable faces that the device enumerates without distinct sizes are
// measured at these.
constexpr int16_t scalable_point_sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// 1440 twips to the inch divided by 72 points.
constexpr int TWIPS_PER_POINT = 20;

HGLOBAL s_list = 0;
int s_capacity = 0;
int s_entry_count = 0;
int s_printer_faces = 0;
int s_range_first = 0;
int s_range_end = 0;
bool s_printer_flag = false;
bool s_screen_flag = false;
// The face whose size pass met a scalable font; -1 for none.
int s_scalable_entry = -1;

// The list locked for the scope of one operation.
struct LockedList {
    // Locks on construction, and the destructor unlocks only what was locked. The pointer holds
    // for this scope only: make_room may move the block, so it must not be called while entries is
    // in use.
    FontListEntry* entries = s_list ? static_cast<FontListEntry*>(GlobalLock(s_list)) : nullptr;
    ~LockedList()
    {
        if (entries)
            GlobalUnlock(s_list);
    }
    LockedList() = default;
    // A copy would unlock the block a second time.
    LockedList(const LockedList&) = delete;
    LockedList& operator=(const LockedList&) = delete;
};

// Room for one more entry: the block grown by 16 entries when full; false
// when it cannot grow.
bool make_room()
{
    if (s_entry_count < s_capacity)
        return true;
    DWORD bytes = static_cast<DWORD>((s_capacity + FONT_LIST_GROWTH) * sizeof(FontListEntry));
    // The size is that of the whole block: growing from 16 to 32 entries asks for 32 * 291 = 9312
    // bytes. The result goes into a local first because a failed call leaves the old block valid,
    // and s_list must keep naming it.
    HGLOBAL grown = GlobalReAlloc(s_list, bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown)
        return false;
    s_list = grown;
    s_capacity += FONT_LIST_GROWTH;
    return true;
}

void add_size(FontListEntry& entry, int16_t height, int16_t width, int16_t ave_char_width, int16_t points)
{
    // Point sizes are unique within a face: the first one added stays, and a later one with the
    // same points is dropped even if its height or width differs.
    for (int i = 0; i < entry.size_count; ++i) {
        if (entry.sizes[i].points == points)
            return;
    }
    if (entry.size_count >= FONT_SIZES_MAX)
        return;
    entry.sizes[entry.size_count++] = {height, width, ave_char_width, points};
}

// Appends the faces of the DC and their sizes from entry s_entry_count on:
// the faces first, then, with one logical unit a twip, each new face's
// sizes.
void list_device_faces(HDC hdc)
{
    // On the screen pass the list already holds the printer's faces, so the size loop starts at
    // the first entry this call adds.
    int first = s_entry_count;
    EnumFonts(hdc, nullptr, ENUMFONTPROC, 0);
    set_twips_mapping(hdc);
    for (int entry = first; entry < s_entry_count; ++entry) {
        char face[FONT_FACE_SIZE];
        {
            // The name is copied out so that the lock ends before EnumFonts runs; the callback
            // takes its own lock and gets the entry's index rather than a pointer.
            LockedList list;
            if (!list.entries)
                return;
            std::memcpy(face, list.entries[entry].face, sizeof face);
        }
        EnumFonts(hdc, face, ENUMSIZEPROC, entry);
        measure_scalable_sizes(hdc, entry);
    }
}

// The size of the entry nearest to the point size: the exact one, else
// the smallest difference, the first on ties; nullptr without sizes.
const FontSize* nearest_size(const FontListEntry& entry, int points)
{
    const FontSize* nearest = nullptr;
    int nearest_difference = 0;
    for (int i = 0; i < entry.size_count && i < FONT_SIZES_MAX; ++i) {
        int difference = std::abs(entry.sizes[i].points - points);
        // The strict comparison lets the earlier size win a tie: with sizes 10 and 12, a request
        // for 11 gives 10 if it was listed first.
        if (!nearest || difference < nearest_difference) {
            nearest = &entry.sizes[i];
            nearest_difference = difference;
        }
    }
    return nearest;
}

} // namespace

HDC create_printer_dc() { return create_default_printer_dc(); }

int CALLBACK ENUMFONTPROC(const LOGFONT* font, const TEXTMETRIC*, int, LPARAM) noexcept
{
    // make_room has to run before the lock below, since growing can move the block and leave a
    // locked pointer stale.
    if (!s_list || !font || !make_room())
        return 0;
    LockedList list;
    if (!list.entries)
        return 0;
    FontListEntry& entry = list.entries[s_entry_count++];
    std::memset(&entry, 0, sizeof entry);
    // At most 31 characters are copied into the zeroed entry, so the name is NUL-terminated even
    // when cut.
    std::strncpy(entry.face, font->lfFaceName, sizeof entry.face - 1);
    entry.charset = font->lfCharSet;
    return 1;
}

int CALLBACK ENUMSIZEPROC(const LOGFONT* font, const TEXTMETRIC* metrics, int type, LPARAM data) noexcept
{
    int entry = static_cast<int>(data);
    if (!font || !metrics || entry < 0 || entry >= s_entry_count)
        return 0;
    LockedList list;
    if (!list.entries)
        return 0;
    // Any font without the raster flag marks its face; measure_scalable_sizes reads the mark right
    // after this face's enumeration.
    if (!(type & RASTER_FONTTYPE))
        s_scalable_entry = entry;
    // Height without internal leading is the character height in twips, and adding 10 rounds to
    // the nearest point: 195 gives 205 / 20 = 10, while 189 gives 199 / 20 = 9.
    int points = (metrics->tmHeight - metrics->tmInternalLeading + 10) / TWIPS_PER_POINT;
    add_size(list.entries[entry], font->lfHeight, font->lfWidth, metrics->tmAveCharWidth,
             static_cast<int16_t>(points));
    return 1;
}

void measure_scalable_sizes(HDC hdc, int entry)
{
    bool is_scalable = s_scalable_entry == entry;
    // Cleared before any return, so a mark never carries over to the next face.
    s_scalable_entry = -1;
    if (!is_scalable || entry < 0 || entry >= s_entry_count)
        return;
    LOGFONT description{};
    {
        LockedList list;
        // Two or more sizes count as distinct ones and are kept as they are. A single enumerated
        // size stays, and the measured ones join it.
        if (!list.entries || list.entries[entry].size_count > 1)
            return;
        std::memcpy(description.lfFaceName, list.entries[entry].face, FONT_FACE_SIZE);
        description.lfCharSet = list.entries[entry].charset;
    }
    description.lfWeight = FW_NORMAL;
    for (int16_t points : scalable_point_sizes) {
        // A negative height asks for the character height without internal leading; 12 points
        // become -240 twips.
        description.lfHeight = static_cast<int16_t>(-points * TWIPS_PER_POINT);
        HFONT font = CreateFontIndirect(&description);
        HGDIOBJ previous = SelectObject(hdc, font);
        TEXTMETRIC metrics{};
        GetTextMetrics(hdc, &metrics);
        // The font must leave the DC before it is deleted, as a selected object may not be
        // deleted.
        SelectObject(hdc, previous);
        DeleteObject(font);
        LockedList list;
        if (!list.entries)
            return;
        // Both width fields take the measured average, since the description's own lfWidth stays
        // 0.
        add_size(list.entries[entry], description.lfHeight, metrics.tmAveCharWidth, metrics.tmAveCharWidth,
                 points);
    }
}

int build_font_list(HWND window)
{
    set_font_list_flags(true, true);
    if (s_list)
        return 1;
    s_list = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, FONT_LIST_GROWTH * sizeof(FontListEntry));
    if (!s_list)
        return 0;
    s_capacity = FONT_LIST_GROWTH;
    s_entry_count = 0;
    if (HDC printer = create_printer_dc()) {
        list_device_faces(printer);
        DeleteDC(printer);
    }
    // Taken between the two passes, this count is the border between printer and screen faces.
    // Without a printer it is 0 and the printer range is empty.
    s_printer_faces = s_entry_count;
    HDC screen = GetDC(window);
    if (screen) {
        // list_device_faces changes the DC's mapping, so the window's DC is saved and restored
        // around it; the printer DC is simply deleted.
        SaveDC(screen);
        list_device_faces(screen);
        RestoreDC(screen, -1);
        ReleaseDC(window, screen);
    }
    select_font_range(true);
    reset_font_slots_to_defaults();
    return 1;
}

void release_font_list()
{
    if (s_list)
        GlobalFree(s_list);
    s_list = 0;
    // Zero counts make the index checks fail and the range empty once the block is gone. The two
    // list flags keep their values.
    s_capacity = s_entry_count = s_printer_faces = s_range_first = s_range_end = 0;
}

bool font_list_exists() { return s_list != 0; }

void select_font_range(bool printer)
{
    if (!s_list)
        return;
    // With 5 printer faces among 12 entries, the printer range is [0, 5) and the screen range [5,
    // 12).
    s_range_first = printer ? 0 : s_printer_faces;
    s_range_end = printer ? s_printer_faces : s_entry_count;
}

int font_range_face_count() { return s_range_end - s_range_first; }

bool get_font_list_entry(int index, FontListEntry& entry)
{
    if (index < 0 || index >= s_entry_count)
        return false;
    LockedList list;
    if (!list.entries)
        return false;
    // Copying the whole entry lets the caller use it after the lock has ended.
    entry = list.entries[index];
    return true;
}

int font_list_entry_count() { return s_entry_count; }

bool get_font_range_face(int index, FontListEntry& entry)
{
    // The index counts from the start of the range. Checking it against the range first keeps a
    // printer index from running on into the screen faces that follow.
    return index >= 0 && index < font_range_face_count() && get_font_list_entry(s_range_first + index, entry);
}

int find_font_range_face(const char* face)
{
    LockedList list;
    if (!list.entries || !face)
        return -1;
    for (int i = s_range_first; i < s_range_end; ++i) {
        if (strcasecmp(list.entries[i].face, face) == 0)
            return i - s_range_first;
    }
    return -1;
}

bool printer_faces_listed() { return s_list && s_printer_faces > 0; }
bool screen_faces_listed() { return s_list && s_entry_count > s_printer_faces; }

void set_font_list_flags(bool printer, bool screen)
{
    s_printer_flag = printer;
    s_screen_flag = screen;
}
bool font_list_printer_flag() { return s_printer_flag; }
bool font_list_screen_flag() { return s_screen_flag; }

int font_char_width(int printer_flag, const char* face, int points)
{
    if (!s_list)
        return 0;
    // Must come before the lookups, which both count from the current range. Any flag other than 1
    // means the screen, and the selection remains in force after the return.
    select_font_range(printer_flag == 1);
    int index = find_font_range_face(face);
    FontListEntry entry{};
    if (index >= 0) {
        if (!get_font_range_face(index, entry))
            return 0;
        const FontSize* size = nearest_size(entry, points);
        return size ? size->ave_char_width : 0;
    }
    // Reached when the face is null or not in the range. The requested point size plays no part
    // here, and an empty range gives 0.
    if (!get_font_range_face(0, entry) || entry.size_count < 1)
        return 0;
    return entry.sizes[0].ave_char_width;
}

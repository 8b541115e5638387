// The font list of the report fonts: the faces of the default printer and
// of the screen, each with its point sizes and the average character width
// of each size in twips, measured on the device. The report font dialog
// offers its faces; column widths in characters are converted with its
// widths.
//
// The list is one movable, zero-filled global block of FontListEntry
// records, allocated for 16 entries and grown by 16; the printer's faces
// come first (entries 0 to P - 1), the screen's follow. A current range
// selects the printer's faces or the screen's for the dialog and for width
// lookups. Every operation checks that the list exists and answers 0
// otherwise.
#pragma once

#include "win/gdi.h"
#include "win/types.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int FONT_FACE_SIZE = 32;     // a face name and its NUL
inline constexpr int FONT_SIZES_MAX = 32;     // sizes kept for a face
inline constexpr int FONT_LIST_GROWTH = 16;   // entries the block is allocated and grown by

// One point size of a face:
//   OFFSET  SIZE  DESCRIPTION
//      0     2    LOGFONT height, in twips
//      2     2    LOGFONT width
//      4     2    average character width in twips (tmAveCharWidth at
//                 1440 logical units to the inch)
//      6     2    point size
#pragma pack(push, 1)
struct FontSize {
    int16_t height;
    int16_t width;
    int16_t ave_char_width;
    int16_t points;
};
// One face:
//   OFFSET  SIZE  DESCRIPTION
//      0    32    face name, NUL-terminated
//     32     1    character set of the enumerated LOGFONT
//     33     2    number of sizes
//     35   256    32 sizes
struct FontListEntry {
    char face[FONT_FACE_SIZE];
    uint8_t charset;
    int16_t size_count;
    FontSize sizes[FONT_SIZES_MAX];
};
#pragma pack(pop)
static_assert(sizeof(FontSize) == 8);
static_assert(sizeof(FontListEntry) == 291 && offsetof(FontListEntry, sizes) == 35);

// The printer of WIN.INI [windows] "device" ("name,driver,port"): its DC,
// or 0 when a part of the entry is missing or the device cannot be made.
HDC create_printer_dc();

// Sets both list flags and, when there is no list yet, builds it: the
// printer's faces from a printer DC, then the screen's from the window's DC
// (a missing printer lists no printer faces), and the report font slots
// become "Helv" 10, normal, bold, italic and bold italic. 0 when the block
// cannot be allocated.
int build_font_list(HWND window);
// Frees the list; the dialog and the width lookups then answer 0.
void release_font_list();
bool font_list_exists();

// The range: printer faces (true) or screen faces (false). Selecting it
// changes nothing when there is no list.
void select_font_range(bool printer);
// The faces of the current range, and a copy of one of them (from 0);
// false out of range.
int font_range_face_count();
bool get_font_range_face(int index, FontListEntry& entry);
// The index in the current range of the face (case ignored); -1 for none.
int find_font_range_face(const char* face);
// Whether the list holds printer faces, and screen faces.
bool printer_faces_listed();
bool screen_faces_listed();
// The two list flags: which kinds the dialog offers.
void set_font_list_flags(bool printer, bool screen);
bool font_list_printer_flag();
bool font_list_screen_flag();

// The average character width in twips of the face at the point size on
// the printer (flag 1) or the screen, which becomes the current range: the
// exact size, else the nearest (the first on ties); a face the range lacks
// gives the first size of the range's first face; 0 without a list or a
// face.
int font_char_width(int printer_flag, const char* face, int points);

// The enumeration callbacks. ENUMFONTPROC appends a face (data: unused)
// and answers 0, which stops the enumeration, when the list cannot grow.
// ENUMSIZEPROC adds a size to the face whose index is the data unless the
// face has it already or holds 32 sizes, and notes a scalable face.
int CALLBACK ENUMFONTPROC(const LOGFONT* font, const TEXTMETRIC* metrics, int type, LPARAM data) noexcept;
int CALLBACK ENUMSIZEPROC(const LOGFONT* font, const TEXTMETRIC* metrics, int type, LPARAM data) noexcept;
// After the size pass of a face: when the device enumerated it as
// scalable and without distinct sizes, measures it on the DC (in the twips
// mapping) at the usual point sizes, 8 to 72, so that its size list is
// never empty and every size has a width.
void measure_scalable_sizes(HDC hdc, int entry);
// The entries of the whole list, printer faces first, and a copy of one
// (from 0); false out of range.
int font_list_entry_count();
bool get_font_list_entry(int index, FontListEntry& entry);

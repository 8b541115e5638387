// Resources.
//
// Resources are written as resource scripts and compiled at build time
// (zendrel_resources(target script.rc) in CMake) into a table linked into
// the program or library; the table registers itself with the module whose
// image holds it, so FindResource(instance, ...) finds it by the module's
// instance handle. Each resource's bytes are its Win16 binary image:
//   RT_STRING        blocks of 16 strings, block n+1 holding ids 16n..16n+15;
//                    each string a length byte and that many ANSI bytes
//   RT_MENU          a Win16 menu template (version and header words, then
//                    items: flags word, id word unless MF_POPUP, NUL text)
//   RT_DIALOG        a Win16 DLGTEMPLATE (style dword, item count byte,
//                    x, y, cx, cy words, menu, class and caption strings,
//                    with DS_SETFONT a point-size word and face name; then
//                    each item: x, y, cx, cy, id words, style dword, class
//                    byte 0x80.. or string, text, extra-data count byte)
//   RT_ACCELERATOR   5-byte entries: flags byte, key word, command word;
//                    the last entry's flags carry 0x80
//   RT_BITMAP        the .BMP file without its 14-byte file header (a
//                    packed DIB)
//   RT_ICON/RT_CURSOR one image each, numbered, and RT_GROUP_ICON /
//                    RT_GROUP_CURSOR directories naming them by number
//   user types       the file's bytes or the inline data as written
// Names of resources and of types match without regard to case; numeric ids
// are passed as MAKEINTRESOURCE(id), and "#123" means id 123.
#pragma once

#include "win/types.h"

#include <cstddef>

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_FONTDIR MAKEINTRESOURCE(7)
#define RT_FONT MAKEINTRESOURCE(8)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)

// Memory flags of a resource, as scripts give them.
#define RES_MOVEABLE 0x0010
#define RES_PURE 0x0020
#define RES_PRELOAD 0x0040
#define RES_DISCARDABLE 0x1000

// One resource of a compiled table. A type or name is a number (its id
// field, the name field null) or an upper-case name.
struct ResourceEntry {
    WORD type_id;
    const char* type_name;
    WORD name_id;
    const char* name;
    WORD flags;
    const BYTE* data;
    DWORD size;
};
struct ResourceTable {
    const ResourceEntry* entries;
    size_t count;
};
// Called by the compiled table's initialiser; returns true.
bool zendrel_register_resources(const ResourceTable* table) noexcept;

// 0 when the module has no such resource.
HRSRC WINAPI FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type);
// A global block holding a copy of the resource's bytes; 0 on failure. A
// resource already loaded gives the same block again, and its count goes up.
HGLOBAL WINAPI LoadResource(HINSTANCE instance, HRSRC resource);
void FAR* WINAPI LockResource(HGLOBAL resource);
BOOL WINAPI UnlockResource(HGLOBAL resource);
// Drops one load; the block goes with the last. Returns FALSE on success,
// TRUE for a handle that is no block.
BOOL WINAPI FreeResource(HGLOBAL resource);
DWORD WINAPI SizeofResource(HINSTANCE instance, HRSRC resource);

// Copies string `id` of the module's string table into buffer, cut to
// size - 1 characters, NUL-terminated; returns the count copied, 0 when
// there is no such string.
int WINAPI LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
// Hands `take` each non-empty string of ids `first` to `last` of the
// module's string table, in the order of their ids, as LoadString would
// read them one by one, but a block of sixteen at a time: its id, its text
// (not NUL-terminated) and its length. Returns how many it handed.
using StringRangeProc = void (*)(void* context, UINT id, const char* text, int length) noexcept;
int load_string_range(HINSTANCE instance, UINT first, UINT last, StringRangeProc take, void* context);
// The accelerator table's resource, loaded: a global block of the 5-byte
// entries; 0 when there is none.
HACCEL WINAPI LoadAccelerators(HINSTANCE instance, LPCSTR name);

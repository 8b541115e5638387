// Dialog templates read from their Win16 binary image.
//
// Layout (little-endian): DWORD style, BYTE item count, WORD x, y, cx, cy
// (dialog units), the menu, the class and the caption (each a NUL-terminated
// string; a menu or class given by number is 0xFF and a WORD id), with
// DS_SETFONT a WORD point size and the face name; then each item: WORD x, y,
// cx, cy, id, DWORD style, the class (a byte 0x80..0x85 for BUTTON, EDIT,
// STATIC, LISTBOX, SCROLLBAR, COMBOBOX, else a string), the text (a string,
// or 0xFF and a WORD id) and a byte counting extra data, which follows.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "win/dialogs.h"
#include "win/types.h"

namespace platform {

struct DialogItemTemplate {
    int x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    DWORD style = 0;
    std::string class_name;
    std::string text;
};

struct DialogTemplate {
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string menu;       // "" none, "#n" by number
    std::string class_name; // "" for the dialog class
    std::string caption;
    int point_size = 0;     // with DS_SETFONT
    std::string face;
    std::vector<DialogItemTemplate> items;
};

// False when the bytes end before the template does.
bool read_dialog_template(std::span<const BYTE> bytes, DialogTemplate* out);

// Runs a modal dialog of template t until EndDialog, the owner disabled
// meanwhile; its result, or -1 when the dialog cannot be made.
int run_modal_dialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param);

} // namespace platform

// What every part of the runtime knows of a form window: its class, its
// window words and the state block that word 4 holds. The words hold 16-bit handles and indexes, read and written
// with GetWindowWord and SetWindowWord at these offsets.
//   OFFSET SIZE  WORD
//      0     2   the form's FormRecord
//      2     2   the index of the object pressed under the left button, -1
//                for none
//      4     2   the window's FormWindowState block
//      6    10   unused
#pragma once

#include "win/types.h"

#include <cstddef>

inline constexpr const char* FORM_WINDOW_CLASS = "ZneTst";

inline constexpr int FORM_WORD_RECORD = 0;
inline constexpr int FORM_WORD_PRESSED = 2;
inline constexpr int FORM_WORD_STATE = 4;
inline constexpr int FORM_WINDOW_EXTRA_BYTES = 16;

// The five blocks of a compiled module, in this order: code, constants area,
// variables area (kept locked while the window exists), event table,
// procedure table.
inline constexpr int MODULE_BLOCK_COUNT = 5;
inline constexpr int MODULE_VARIABLES_BLOCK = 2;

// The state of one form window: a movable, shareable, zero-filled global
// block in word 4.
//   OFFSET SIZE  FIELD
//      0     2   caller window (0 when unknown)
//      2    80   form file name shown in the window, NUL-terminated
//     82     2   data-base word of the form's own module
//     84     8   zoom rectangle in the caller's client pixels
//     92    10   own module blocks (the .ZNX named like the form file)
//    102    10   module blocks compiled into the form file
//    112     2   data panels belong to the form
//    114     2   512-byte block of the form's Edit Box texts, 0 for none
//    116     2   no closing zoom
//    118     2   the close event refused the close
//    120     2   window that had the focus at deactivation (no object's control)
//    122     2   id of the object whose control had the focus, 0 for none
//    124     2   in-place editor of Data Fields
//    126     2   style handle of the Data Field that editor serves
//    128     2   MDI client of a form that is an MDI frame
//    130     2   the palette changed since the window realized it
#pragma pack(push, 1)
struct FormWindowState {
    HWND caller_window;
    char window_file_name[80];
    WORD module_data_base;
    RECT zoom_rect;
    HGLOBAL own_module[MODULE_BLOCK_COUNT];
    HGLOBAL embedded_module[MODULE_BLOCK_COUNT];
    WORD panels_attached;
    HGLOBAL edit_text_segment;
    WORD no_zoom_back;
    WORD close_refused;
    HWND saved_focus_window;
    WORD saved_focus_object;
    HWND field_editor_window;
    HGLOBAL field_editor_style;
    HWND mdi_client;
    WORD palette_changed;
};
#pragma pack(pop)
static_assert(sizeof(FormWindowState) == 132);
static_assert(offsetof(FormWindowState, zoom_rect) == 84 && offsetof(FormWindowState, panels_attached) == 112);
static_assert(offsetof(FormWindowState, mdi_client) == 128);

// The masked input box: the runtime's own single-line edit control, window
// class "LINEDIT". It knows input types (fixed-point numbers, dates, logic
// values, passwords, templates whose literal positions the caret skips) and
// serves the Input Box objects of forms and the table's cell editor.
//
// A box keeps its InputBoxState in a movable global block held in window
// word 0; the insert mode, the password echo text, the inner margin and the
// font cache are shared by all boxes of the run.
#pragma once

#include "controls/controls.h"

#include "win/gdi.h"
#include "win/user.h"

// What a creator hands to create_input_box (the fields in this order).
#pragma pack(push, 1)
struct InputBoxDescription {
    WORD id;
    LOGFONT font; // height in twips
    int16_t left, top, right, bottom;
    WORD max_length;
    WORD decimals;
    WORD options; // bit 0 a border, 0x20 no inner margin
    DWORD input_type;
    DWORD reserved;
    char fill_character;
    COLORREF background_color; // SYSTEM_COLOR: the window colour
    COLORREF text_color;       // SYSTEM_COLOR: the window-text colour
    WORD visible;
    char template_text[31];
    WORD procedure_kind;
    char procedure_text[129];
    char help_text[129];
};
#pragma pack(pop)
static_assert(sizeof(InputBoxDescription) == 376);
static_assert(offsetof(InputBoxDescription, fill_character) == 74 && offsetof(InputBoxDescription, visible) == 83);

inline constexpr WORD INPUT_OPTION_BORDER = 0x0001;
inline constexpr WORD INPUT_OPTION_NO_MARGIN = 0x0020;

// The fill character of a box of that type: "." for numbers, the [intl]
// date separator for dates, "#" for passwords, else a blank.
char input_box_fill_character(DWORD input_type);

// Creates a box on the form window, hidden unless the description says
// visible. Returns the box, or 0 when the window, its state or a display
// context cannot be had.
HWND create_input_box(HWND form_window, const InputBoxDescription& description);

// The input-control flag of a box: while off the box takes any character,
// up to 255 of them. Both answer 0 for a window without a box's state;
// set_input_control returns the previous value.
BOOL is_input_control_on(HWND box);
BOOL set_input_control(HWND box, BOOL on);

// A form's list of edit templates (31-byte entries, the list ends at the
// first empty one). get_edit_template copies entry `index` into `buffer`
// (31 bytes) and returns 1; 0 with an empty buffer when there is none.
// add_edit_template returns the index of the text, adding it (and making the
// list with its four defaults) when needed; 0 when memory fails.
BOOL get_edit_template(HGLOBAL list, int index, LPSTR buffer);
int add_edit_template(HGLOBAL* list, LPCSTR text);

LRESULT CALLBACK MYEDITWNDPROC(HWND box, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// The form record: one per open form, a movable global block whose bytes are
// also the form file's image. A 184-byte header is followed by an array of
// `capacity` 82-byte object entries, of which the first `object_count` are
// live objects. In memory coordinates are pixels; in a file they are twips.
//
// Invariants of a record in memory:
//   1. GlobalSize(record) >= FORM_HEADER_SIZE + capacity * FORM_OBJECT_SIZE;
//   2. object_count <= capacity, and capacity is a multiple of FORM_OBJECT_GROWTH;
//   3. every entry below object_count is a live object with a unique id <= last_id;
//   4. block offsets and lengths are meaningful only in a file or right after a save.
#pragma once

#include "win/types.h"
#include "win/kernel_memory.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

// An (offset, length) pair naming a block of a form file. Offsets count from
// the start of the form (its member offset inside a run file, else 0); a
// length of 0 means there is no block.
#pragma pack(push, 1)
struct FileBlock {
    DWORD offset;
    DWORD length;
};
#pragma pack(pop)
static_assert(sizeof(FileBlock) == 8);

// Header of a form record and of a form file.
//   OFFSET SIZE  FIELD
//      0    41   caption, NUL-terminated (at most 40 characters)
//     41     2   version (7 when written)
//     43     2   old window option bits (versions 0 to 5), else carried unchanged
//     45     8   window position x, y and size cx, cy
//     53     4   form extent cx, cy (the scrollable area)
//     57     2   form option bits
//     59     6   capacity, last id, object count
//     65    16   scroll ranges, scroll positions, client size, resolution
//     81     6   array offset (184), array size (low 16 bits of block size - 184)
//     87    16   block A, menu block
//    103     4   handles of block A and of the menu block
//    107     4   form colour (0xFF000000: the system window colour)
//    111    10   field-template block and handle
//    121     2   check word (9999)
//    123    10   compiled field-procedure block and handle
//    133    25   reserved, carried unchanged (146 and 150 cleared on old files)
//    154     4   window style
//    158    16   name block, icon block
//    174     2   icon handle
//    176     8   reserved
#pragma pack(push, 1)
struct FormRecord {
    char caption[41];
    WORD version;
    WORD option_word;
    int16_t window_x;
    int16_t window_y;
    int16_t window_cx;
    int16_t window_cy;
    int16_t extent_cx;
    int16_t extent_cy;
    WORD form_options;
    WORD capacity;
    WORD last_id;
    WORD object_count;
    int16_t vscroll_range;
    int16_t hscroll_range;
    int16_t vscroll_pos;
    int16_t hscroll_pos;
    int16_t client_cx;
    int16_t client_cy;
    int16_t resolution_x;
    int16_t resolution_y;
    DWORD array_offset;
    WORD array_size;
    FileBlock block_a;
    FileBlock menu_block;
    HGLOBAL block_a_handle;
    HGLOBAL menu_handle;
    COLORREF form_color;
    FileBlock template_block;
    HGLOBAL template_handle;
    WORD check_word;
    FileBlock procedures_block;
    HGLOBAL procedures_handle;
    BYTE reserved_133[13];
    DWORD reserved_146;
    DWORD reserved_150;
    DWORD window_style;
    FileBlock name_block;
    FileBlock icon_block;
    HICON icon;
    BYTE reserved_176[8];
};
#pragma pack(pop)
static_assert(sizeof(FormRecord) == 184);
static_assert(offsetof(FormRecord, version) == 41 && offsetof(FormRecord, capacity) == 59);
static_assert(offsetof(FormRecord, array_offset) == 81 && offsetof(FormRecord, form_color) == 107);
static_assert(offsetof(FormRecord, check_word) == 121 && offsetof(FormRecord, reserved_133) == 133);
static_assert(offsetof(FormRecord, window_style) == 154 && offsetof(FormRecord, icon) == 174);

// One object of a form.
//   OFFSET SIZE  FIELD
//      0     2   id, unique within the form; the control id of its window
//      2     8   reserved (zero)
//     10     6   kind, sub-kind, event mask
//     16     2   reserved (zero)
//     18     4   flags, field options
//     22     8   rectangle left, top, right, bottom
//     30     6   accelerator flags (0x11 Alt + key) and key, companion (-1 none)
//     36     8   data binding, panel link
//     44     4   name (far pointer to a heap-1 string; meaningless in a file)
//     48    10   handles of style, action, data, control window, auxiliary data
//     58    24   file blocks of style, data and action
#pragma pack(push, 1)
struct FormObject {
    WORD id;
    BYTE reserved_2[8];
    WORD kind;
    WORD sub_kind;
    WORD event_mask;
    WORD reserved_16;
    WORD flags;
    WORD field_options;
    RECT rect;
    WORD accel_flags;
    WORD accel_key;
    int16_t companion;
    DWORD data_binding;
    DWORD panel_link;
    FarPtr name;
    HGLOBAL style;
    HGLOBAL action;
    HGLOBAL data;
    HWND control;
    HGLOBAL auxiliary;
    FileBlock style_block;
    FileBlock data_block;
    FileBlock action_block;
};
#pragma pack(pop)
static_assert(sizeof(FormObject) == 82);
static_assert(offsetof(FormObject, kind) == 10 && offsetof(FormObject, rect) == 22);
static_assert(offsetof(FormObject, companion) == 34 && offsetof(FormObject, name) == 44);
static_assert(offsetof(FormObject, style_block) == 58 && offsetof(FormObject, action_block) == 74);

inline constexpr DWORD FORM_HEADER_SIZE = sizeof(FormRecord);
inline constexpr DWORD FORM_OBJECT_SIZE = sizeof(FormObject);
inline constexpr WORD FORM_OBJECT_GROWTH = 20;
inline constexpr WORD FORM_VERSION = 7;
inline constexpr WORD FORM_CHECK_WORD = 9999;
inline constexpr COLORREF SYSTEM_COLOR = 0xFF000000;
inline constexpr DWORD NEW_FORM_WINDOW_STYLE = 0x80CC0000;

// The object array follows the header directly in memory.
inline FormObject* form_objects(FormRecord* form)
{
    return reinterpret_cast<FormObject*>(reinterpret_cast<BYTE*>(form) + FORM_HEADER_SIZE);
}

// Object flags.
inline constexpr WORD OBJECT_HIDDEN = 0x01;
inline constexpr WORD OBJECT_CLICKABLE = 0x02;
inline constexpr WORD OBJECT_DRAG_SOURCE = 0x04;
inline constexpr WORD OBJECT_EDITABLE = 0x08;
inline constexpr WORD OBJECT_SELECTABLE = 0x10;
inline constexpr WORD OBJECT_REFUSES_FOCUS = 0x20;

// Field options: bit 0 marks an object whose name a field's Control or
// Evaluation procedure names, so a change of its value runs the form's
// Evaluation procedures. Every save sets the marks anew.
inline constexpr WORD FIELD_OPTION_REFERENCED = 0x0001;

// Picture sub-kinds (the low 12 bits of the sub-kind of kinds 57 and 551).
inline constexpr WORD PICTURE_BITMAP = 2;
inline constexpr WORD PICTURE_METAFILE = 3;
inline constexpr WORD picture_kind(WORD sub_kind) { return sub_kind & 0x0FFF; }

inline constexpr WORD ACCEL_ALT_KEY = 0x11;

// What the control window of an object of a kind is, which says the
// messages it answers: an edit (Edit Box, Input Box), a button, a list box
// (List Box, option list), a combo box, a scroll bar, a table, the
// spreadsheet grid, or a custom control. None: the kind gets no child window.
enum class ControlWindow : BYTE { None, Edit, Button, ListBox, ComboBox, ScrollBar, Table, Grid, Custom };

// How an object of a kind keeps its value:
//   Text          a text in its data block;
//   WindowText    the text of its control while it has one, else a text in
//                 its data block;
//   Picture       a text, or a bitmap or metafile as the picture sub-kind
//                 says, in its data block;
//   Bytes         bytes of the kind's own layout in its data block (the
//                 member list of a group, the range of a scroll bar);
//   ControlBytes  bytes that its control keeps while it has one, else in
//                 its data block.
// Files carry Bytes and ControlBytes as they are and every other value
// that is no picture as a text.
enum class ValueClass : BYTE { Text, WindowText, Picture, Bytes, ControlBytes };

// The notifications (WM_COMMAND) through which an object of a kind tells its
// form window of input, grouped by the way the form turns them into events:
// those of a field (an Edit Box, an Input Box or a Data Field's editor), a
// button, a list box, a combo box, the spreadsheet grid or a custom control.
// None: nothing it sends becomes an event.
enum class Notifications : BYTE { None, Field, Button, List, Combo, Grid, Custom };

// The object kinds. The code is the string-table id of the kind's display
// name; kinds without a name have an empty one. QUERYPAD's string table lacks
// the names whose fourth column is false.
//   X(identifier, code, display name, QUERYPAD's string table has the name,
//     control window, value class, notifications)
#define FOR_EACH_OBJECT_KIND(X)                                                           \
    X(Selection, 50, "Selection", true, None, Text, None)                                 \
    X(Rectangle, 51, "Rectangle", true, None, Text, None)                                 \
    X(RoundRectangle, 52, "Round Rectangle", true, None, Text, None)                      \
    X(Ellipse, 53, "Ellipse", true, None, Text, None)                                     \
    X(Line, 54, "Line", true, None, Text, None)                                           \
    X(EditBox, 55, "Edit Box", true, Edit, WindowText, Field)                             \
    X(Table, 56, "Table", true, Table, Text, None)                                        \
    X(PictureTextBox, 57, "Picture/Text Box", true, None, Picture, None)                  \
    X(Group, 58, "Group", true, None, Bytes, None)                                        \
    X(MenuItem, 500, "Menu Item", true, None, Text, None)                                 \
    X(InputBox, 550, "Input Box", true, Edit, WindowText, Field)                          \
    X(Button, 551, "Button", true, Button, Picture, Button)                               \
    X(ListBox, 555, "List Box", true, ListBox, Text, List)                                \
    X(ComboBox, 556, "Combo Box", true, ComboBox, Text, Combo)                            \
    X(ScrollBar, 557, "Scroll Bar", true, ScrollBar, Bytes, None)                         \
    X(DataField, 558, "Data Field", false, None, Text, Field)                             \
    X(Panel, 559, "Panel", false, None, Text, None)                                       \
    X(ExtendedTable, 560, "Extended Table", false, Grid, ControlBytes, Grid)              \
    X(OptionList, 570, "", true, ListBox, ControlBytes, List)                             \
    X(LockedGroup, 580, "", true, None, Bytes, None)                                      \
    X(CustomControl, 599, "Custom Control", true, Custom, WindowText, Custom)

enum class ObjectKind : WORD {
#define X(name, code, display, in_querypad, control, value, notifies) name = code,
    FOR_EACH_OBJECT_KIND(X)
#undef X
};

struct ObjectKindInfo {
    ObjectKind kind;
    std::string_view identifier;
    std::string_view display_name;
    bool querypad_has_name;
    ControlWindow control;
    ValueClass value;
    Notifications notifies;
};

inline constexpr ObjectKindInfo object_kinds[] = {
#define X(name, code, display, in_querypad, control, value, notifies) \
    {ObjectKind::name, #name, display, in_querypad, ControlWindow::control, ValueClass::value, Notifications::notifies},
    FOR_EACH_OBJECT_KIND(X)
#undef X
};

namespace object_kind_index {
// The table entry of each code up to the highest, by code (0: no kind), so
// that the traits of a kind, asked for on every object of a form read or
// freed, cost one look-up in line.
inline constexpr WORD highest_code = [] {
    WORD highest = 0;
    for (const ObjectKindInfo& info : object_kinds)
        highest = static_cast<WORD>(info.kind) > highest ? static_cast<WORD>(info.kind) : highest;
    return highest;
}();
inline constexpr auto entries = [] {
    std::array<BYTE, highest_code + 1> by_code{};
    for (size_t i = 0; i < std::size(object_kinds); ++i)
        by_code[static_cast<WORD>(object_kinds[i].kind)] = static_cast<BYTE>(i + 1);
    return by_code;
}();
static_assert(std::size(object_kinds) < 0xFF);
// The value class of each code up to the highest (Text for a code that is no
// kind): whether an object keeps pictures is asked on every object of a form
// read or freed, and is then one look-up rather than two in a row.
inline constexpr auto value_classes = [] {
    std::array<ValueClass, highest_code + 1> by_code{};
    by_code.fill(ValueClass::Text);
    for (const ObjectKindInfo& info : object_kinds)
        by_code[static_cast<WORD>(info.kind)] = info.value;
    return by_code;
}();
} // namespace object_kind_index

// The table entry of a kind code, or nullptr for a code that is no kind.
inline const ObjectKindInfo* find_object_kind(WORD code)
{
    if (code > object_kind_index::highest_code || object_kind_index::entries[code] == 0)
        return nullptr;
    return &object_kinds[object_kind_index::entries[code] - 1];
}

// The traits of a kind code. A code that is no kind has no control window,
// a text value and no notifications.
ControlWindow control_window_of(WORD kind);
inline ValueClass value_class_of(WORD kind)
{
    return kind <= object_kind_index::highest_code ? object_kind_index::value_classes[kind] : ValueClass::Text;
}
Notifications notifications_of(WORD kind);

// Whether objects of the kind get a control window.
bool is_control_kind(WORD kind);
// Whether the kind keeps pictures as well as texts.
inline bool is_picture_kind(WORD kind) { return value_class_of(kind) == ValueClass::Picture; }
// Whether the object holds a bitmap or a metafile: its kind keeps pictures
// and its picture sub-kind names one.
inline bool holds_picture(const FormObject& object)
{
    WORD picture = picture_kind(object.sub_kind);
    return is_picture_kind(object.kind) && (picture == PICTURE_BITMAP || picture == PICTURE_METAFILE);
}
// Whether files carry the kind's data block as it is rather than as a text.
bool is_bytes_value_kind(WORD kind);
bool is_group_kind(WORD kind);

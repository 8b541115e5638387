// New object records made in code: an object appended to a form record with
// its kind's default properties, and its removal. Data access makes hidden
// tables, the "Main" object and the buttons of generated forms this way
// (add_object_record); pasting and copying between forms and the scripts'
// object creation take the same builder with their own settings
// (create_object_record), so the two cannot drift apart.
//
// Every new object gets the next id, a name of at most 70 characters, all
// words zero but the rectangle and the companion (-1), and then by kind:
//   500           event mask bit 0, placed before the trailing controls
//   58, 580, 559  nothing (the Panel placed before the trailing controls)
//   controls      event mask bit 0 (Input Box bits 0 and 1, Button also
//                 clickable), the kind's default record with the head below
//   558           event mask bits 0 and 1, a Data Field record whose value
//                 format comes from the type flags
//   any other     an 88-byte head, placed before the trailing controls
#include "data/data_access.h"
#include "data/field_forms.h"

#include "controls/controls.h"
#include "object_styles.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "win/gdi.h"
#include "win/kernel_system.h"
#include "win/kernel_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr COLORREF LABEL_COLOR = RGB(0, 0, 128);
constexpr COLORREF VALUE_COLOR = RGB(0, 0, 0);
constexpr COLORREF BORDER_COLOR = RGB(128, 128, 128);
constexpr COLORREF BACK_COLOR = RGB(192, 192, 192);
constexpr COLORREF WHITE = 0x00FFFFFF;
constexpr WORD FILL_HOLLOW = 41;
constexpr WORD FILL_SOLID = 42;
constexpr WORD TEXT_FORMAT_SINGLE_LINE = 0x20;
constexpr WORD BORDER_WIDTH = 1;
constexpr WORD PEN_STYLE_SOLID = 0;
constexpr DWORD LABEL_FRAME_WORD = 0x0F010004;
constexpr WORD EVENT_CLICK = 0x01;
constexpr WORD EVENT_DOUBLE_CLICK = 0x02;

// What a copied or pasted object gets where the code that makes it gives
// nothing: an Input Box and a Data Field of any text up to 255 characters.
constexpr WORD COPIED_FIELD_LENGTH = 255;

// The action block of a made object: keyword, target and argument.
constexpr size_t ACTION_BLOCK_SIZE = 255;


constexpr WORD FORMAT_FAMILY_CURRENCY = 1;

// The value kind of a new logical Data Field.
constexpr WORD FIELD_LOGICAL = 3;

// What sets a new object apart beyond its kind.
struct ObjectRequest {
    WORD kind;
    const char* name;    // cut to 70 characters; none: empty
    const char* picture; // an Input Box's template; none: empty
    POINT top_left;
    POINT bottom_right;
    DWORD type_flags;    // FIELD_LIST_ types for a Data Field, input types for an Input Box
    WORD width;
    WORD decimals;
    bool hidden;
    bool empties_value;  // a Data Field's value is set to its null value
};

bool is_kind(WORD kind, ObjectKind which) { return kind == static_cast<WORD>(which); }

void set_default_head(ObjectStyle& head, COLORREF text_color, WORD text_format, WORD fill)
{
    head.text_effects = 0;
    head.frame_style = 0;
    head.font = make_default_font();
    head.text_bk_mode = 1;
    head.text_bk_color = WHITE;
    head.text_color = text_color;
    head.draw_text_format = text_format;
    head.border_pen.lopnStyle = PEN_STYLE_SOLID;
    head.border_pen.lopnWidth.x = BORDER_WIDTH;
    head.border_pen.lopnWidth.y = 0;
    head.border_pen.lopnColor = BORDER_COLOR;
    head.pattern_bk_color = WHITE;
    head.fill_color = BACK_COLOR;
    head.fill_pattern = fill;
}

HGLOBAL new_shape_style()
{
    HGLOBAL block = GlobalAlloc(GHND, sizeof(ObjectStyle));
    if (LockedBlock<ObjectStyle> style{block})
        set_default_head(*style, LABEL_COLOR, 0, FILL_SOLID);
    return block;
}

// The value kind and format of a Data Field from the type flags of a field
// list entry; any flags but the four named ones make a text field.
void set_field_format(FieldValue& field, DWORD type_flags, WORD decimals)
{
    switch (type_flags) {
    case FIELD_LIST_NUMBER:
        if (decimals) {
            field.value_type = static_cast<WORD>(FieldValueType::Real);
            field.carried_180 = FORMAT_FLAGS_DECIMALS;
            field.format_parameter = decimals;
            field.format_variant = DISPLAY_DECIMALS;
        } else {
            field.value_type = static_cast<WORD>(FieldValueType::Integer);
        }
        return;
    case FIELD_LIST_DECIMAL:
        field.value_type = static_cast<WORD>(FieldValueType::Real);
        field.carried_180 = FORMAT_FLAGS_CURRENCY;
        field.format_family = FORMAT_FAMILY_CURRENCY;
        field.format_variant = DISPLAY_CURRENCY;
        return;
    case FIELD_LIST_DATE:
        field.value_type = static_cast<WORD>(FieldValueType::Date);
        field.carried_180 = FORMAT_FLAGS_DATE;
        field.format_variant = date_display_format(date_order);
        return;
    case FIELD_LIST_LOGICAL:
        field.value_type = FIELD_LOGICAL;
        return;
    }
    field.value_type = FIELD_TEXT;
    field.carried_180 = FORMAT_FLAGS_TEXT;
}

HGLOBAL new_field_record(const ObjectRequest& request)
{
    HGLOBAL block = GlobalAlloc(GHND, sizeof(FieldValue));
    {
        LockedBlock<FieldValue> field{block};
        if (!field)
            return block;
        set_default_head(field->label, LABEL_COLOR, TEXT_FORMAT_SINGLE_LINE, FILL_HOLLOW);
        set_default_head(field->value_style, VALUE_COLOR, TEXT_FORMAT_SINGLE_LINE, FILL_HOLLOW);
        std::memcpy(&field->label.text_effects, &LABEL_FRAME_WORD, sizeof LABEL_FRAME_WORD);
        field->layout = FIELD_LAYOUT_VALUE_BELOW;
        set_field_format(*field, request.type_flags, request.decimals);
        field->max_length = request.width;
    }
    if (request.empties_value)
        set_field_value_from_text(block, 0, FALSE);
    return block;
}

void set_input_box_settings(HGLOBAL style_block, const ObjectRequest& request)
{
    LockedBlock<InputBoxStyle> style{style_block};
    if (!style || style.size() < sizeof(InputBoxStyle))
        return;
    style->input_type = request.type_flags;
    style->max_length = request.width;
    style->decimals = request.decimals;
    if (request.picture)
        lstrcpyn(style->template_text, request.picture, static_cast<int>(sizeof style->template_text));
}

// Gives the new object at the index its kind's properties; false when
// memory is short for the record the kind needs.
bool give_default_properties(HGLOBAL record, int index, const ObjectRequest& request)
{
    WORD kind = request.kind;
    bool is_control = is_control_kind(kind);
    if (is_control)
        init_object_properties(record, kind, static_cast<int16_t>(index));
    LockedBlock<FormRecord> form{record};
    FormObject& object = form_objects(form.get())[index];
    if (is_control) {
        if (is_kind(kind, ObjectKind::Button))
            object.flags |= OBJECT_CLICKABLE;
        object.event_mask = is_kind(kind, ObjectKind::InputBox) ? EVENT_CLICK | EVENT_DOUBLE_CLICK : EVENT_CLICK;
        // A kind without a record of its own here (the spreadsheet grid)
        // stays without one.
        if (LockedBlock<ObjectStyle> style{object.style})
            set_default_head(*style, VALUE_COLOR, TEXT_FORMAT_SINGLE_LINE, FILL_SOLID);
        if (is_kind(kind, ObjectKind::InputBox))
            set_input_box_settings(object.style, request);
        return true;
    }
    if (is_group_kind(kind) || is_kind(kind, ObjectKind::Panel))
        return true;
    if (is_kind(kind, ObjectKind::MenuItem)) {
        object.event_mask = EVENT_CLICK;
        return true;
    }
    if (is_kind(kind, ObjectKind::DataField)) {
        object.event_mask = EVENT_CLICK | EVENT_DOUBLE_CLICK;
        object.style = new_field_record(request);
        return object.style != 0;
    }
    object.style = new_shape_style();
    return object.style != 0;
}

// The kinds that go before the trailing run of controls.
bool placed_before_controls(WORD kind)
{
    return !is_control_kind(kind) && !is_group_kind(kind) && !is_kind(kind, ObjectKind::DataField);
}

// Appends the object and gives it its properties. Its index goes to
// *index_out (may be null). The id, -1 when it could not be added whole
// (nothing is left of it then).
int build_object_record(HGLOBAL* record, const ObjectRequest& request, int* index_out)
{
    char name[MAX_OBJECT_NAME_LENGTH + 1] = {};
    if (request.name)
        lstrcpyn(name, request.name, static_cast<int>(sizeof name));
    int index = append_form_object(record, request.kind, name);
    if (index < 0)
        return -1;
    WORD id = 0;
    {
        LockedBlock<FormRecord> form{*record};
        FormObject& object = form_objects(form.get())[index];
        SetRect(&object.rect, request.top_left.x, request.top_left.y, request.bottom_right.x, request.bottom_right.y);
        if (request.hidden)
            object.flags |= OBJECT_HIDDEN;
        id = object.id;
    }
    if (!give_default_properties(*record, index, request)) {
        delete_object_in_record(0, *record, index);
        return -1;
    }
    if (placed_before_controls(request.kind))
        index = place_before_controls(*record, index);
    if (index_out)
        *index_out = index;
    return id;
}

// The kind a copied or pasted object gets: every kind keeps its code but the
// Selection, which becomes a Rectangle as every unknown code does.
WORD copied_kind(WORD kind)
{
    bool keeps = find_object_kind(kind) && !is_kind(kind, ObjectKind::Selection);
    return keeps ? kind : static_cast<WORD>(ObjectKind::Rectangle);
}

// A new movable block holding the text and its NUL.
HGLOBAL new_text_copy(const char* text, size_t size)
{
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(std::max(size, std::strlen(text) + 1)));
    if (LockedBlock<char> chars{block})
        std::memcpy(chars.get(), text, std::strlen(text));
    return block;
}

// The 255-byte action block: keyword, target and argument, each cut to its
// field.
HGLOBAL new_action_block(const char* keyword, const char* target, const char* argument)
{
    HGLOBAL block = GlobalAlloc(GHND, ACTION_BLOCK_SIZE);
    LockedBlock<char> action{block};
    if (!action)
        return block;
    auto put = [&](size_t offset, size_t size, const char* text) {
        if (text)
            std::memcpy(action.get() + offset, text, strnlen(text, size - 1));
    };
    put(offsetof(ActionRecord, keyword), sizeof(ActionRecord::keyword), keyword);
    put(offsetof(ActionRecord, target), sizeof(ActionRecord::target), target);
    put(ACTION_ARGUMENT_OFFSET, ACTION_BLOCK_SIZE - ACTION_ARGUMENT_OFFSET, argument);
    return block;
}

// Gives the object of the id a data block and an action block (either may
// be 0 for none); false, with the object removed, when a block it was to
// get could not be made.
bool attach_blocks(HGLOBAL record, int id, HGLOBAL data, HGLOBAL action, bool wants_data, bool wants_action)
{
    int index = find_object_index(record, static_cast<WORD>(id));
    if ((wants_data && !data) || (wants_action && !action) || index < 0) {
        if (data)
            GlobalFree(data);
        if (action)
            GlobalFree(action);
        if (index >= 0)
            delete_object_in_record(0, record, index);
        return false;
    }
    LockedBlock<FormRecord> form{record};
    FormObject& object = form_objects(form.get())[index];
    object.data = data;
    object.action = action;
    return true;
}

} // namespace

LOGFONT make_default_font()
{
    LOGFONT font{};
    GetObject(GetStockObject(ANSI_VAR_FONT), sizeof font, &font);
    font.lfHeight = static_cast<int16_t>(-(screen_dpi_y * 8 / 72));
    font.lfWidth = 0;
    DWORD version = GetVersion();
    bool windows_30 = LOBYTE(LOWORD(version)) == 3 && HIBYTE(LOWORD(version)) < 10;
    lstrcpy(font.lfFaceName, windows_30 ? "Helv" : "MS Sans Serif");
    font.lfHeight = static_cast<int16_t>(pixels_to_twips(font.lfHeight, screen_dpi_y));
    return font;
}

int add_object_record(HGLOBAL* record, WORD kind, const char* name, const char* text, POINT top_left,
                      POINT bottom_right, DWORD type_flags, WORD width, WORD decimals)
{
    ObjectRequest request{kind, name, text, top_left, bottom_right, type_flags, width, decimals, false, true};
    return build_object_record(record, request, nullptr);
}

int create_object_record(HGLOBAL* record, WORD kind, const char* name, POINT top_left, POINT bottom_right,
                         BOOL hidden, int* index_out)
{
    ObjectRequest request{copied_kind(kind), name, nullptr, top_left, bottom_right, 0, COPIED_FIELD_LENGTH, 0,
                          hidden != FALSE, false};
    return build_object_record(record, request, index_out);
}

void remove_object_record(HWND form_window, WORD id)
{
    int index = find_object_index(form_window_record(form_window), id);
    if (index >= 0)
        delete_object(form_window, index);
}

int add_action_button(HGLOBAL* record, const char* name, const char* caption, const char* keyword,
                      const char* target, const char* argument, POINT top_left, POINT bottom_right)
{
    int id = add_object_record(record, static_cast<WORD>(ObjectKind::Button), name, nullptr, top_left, bottom_right,
                               0, 0, 0);
    if (id < 0)
        return -1;
    HGLOBAL data = new_text_copy(caption ? caption : "", 0);
    HGLOBAL action = new_action_block(keyword, target, argument);
    return attach_blocks(*record, id, data, action, true, true) ? id : -1;
}

int add_connect_main_object(HGLOBAL* record, const char* targets)
{
    int id = add_object_record(record, static_cast<WORD>(ObjectKind::MenuItem), "Main", nullptr, POINT{-5, -5},
                               POINT{0, 0}, 0, 0, 0);
    if (id < 0)
        return -1;
    HGLOBAL action = new_action_block("SENDCLICK", targets, nullptr);
    return attach_blocks(*record, id, 0, action, false, true) ? id : -1;
}

int give_text_data(HGLOBAL record, int id, const char* text, size_t size)
{
    return attach_blocks(record, id, new_text_copy(text, size), 0, true, false) ? id : -1;
}

int add_hidden_description_table(HWND form_window)
{
    HGLOBAL record = form_window_record(form_window);
    int id = add_object_record(&record, static_cast<WORD>(ObjectKind::Table), HIDDEN_DESCRIPTION_TABLE, nullptr,
                               POINT{-800, -100}, POINT{-700, -10}, 0, 0, 0);
    SetWindowWord(form_window, FORM_WORD_RECORD, record);
    return id;
}

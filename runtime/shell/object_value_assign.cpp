// Assignment of a typed value to an object, by the object's kind.
//
// The handle given belongs to this code from the start: each branch either
// stores it in the object, hands it to the object's control or frees it
// ("drops" it by its data type). An object's record entry is locked only for
// reading or storing: handing text to a control can run the form's events,
// which may change the record.
#include "shell/object_values.h"

#include "controls/controls.h"
#include "shell/form_events.h"
#include "forms/forms.h"
#include "shell/form_view.h"

#include "object_styles.h"

#include "win/gdi.h"
#include "win/gdi_bitmaps.h"
#include "win/menus.h"
#include "win/user.h"

#include <cstring>
#include <string>

namespace {

constexpr size_t SCROLL_TEXT_LIMIT = 6;

struct Assignment {
    HWND form_window;
    HGLOBAL record;
    int index;
    HGLOBAL data;
    HGLOBAL palette;
    WORD type;
};

// The controls that show their value as their window text: an Input Box's
// value loses a trailing line end.
enum class WindowText { EditBox, InputBox, Custom };

void drop(const Assignment& value) { free_data_handle(value.data, value.palette, value.type); }

// The text of the handle, then the handle freed.
std::string take_text(HGLOBAL data)
{
    std::string text = text_of_handle(data);
    if (data)
        GlobalFree(data);
    return text;
}

// Frees the object's old data block, stores the new one and clears the
// auxiliary handle. With cut_line_end a trailing CR-LF of the new text is
// cut in place first.
void replace_data(const Assignment& value, bool cut_line_end)
{
    if (cut_line_end) {
        LockedBlock<char> text(value.data);
        if (text && std::memchr(text.get(), 0, text.size()))
            strip_line_end(text.get());
    }
    update_object(value.record, value.index, [&](FormObject& object) {
        if (object.data && object.data != value.data)
            GlobalFree(object.data);
        object.data = value.data;
        object.auxiliary = 0;
    });
}

// The control shows the text; the handle is freed and the object keeps no
// copy of its own. An Edit Box's control refuses a text beyond the 64 KB it
// holds (its WM_SETTEXT answers FALSE) and keeps what it had: it is emptied
// then, so that it never shows its old text as the new value.
void text_into_control(const Assignment& value, HWND control, WindowText kind)
{
    std::string text = take_text(value.data);
    if (kind == WindowText::InputBox) {
        strip_line_end(text.data());
        text.resize(std::strlen(text.c_str()));
    }
    LRESULT taken = SendMessage(control, WM_SETTEXT, 0, pointer_to_lparam(text.c_str()));
    if (kind == WindowText::EditBox && !taken)
        SetWindowText(control, "");
    update_object(value.record, value.index, [](FormObject& object) {
        if (object.data)
            GlobalFree(object.data);
        object.data = 0;
    });
}

// A picture kind takes any typed value: the old one is freed by its picture
// type, the new one stored with its palette, and the picture type becomes
// the data type (0 for an empty text).
void store_picture(const Assignment& value)
{
    update_object(value.record, value.index, [&](FormObject& object) {
        free_data_handle(object.data, object.auxiliary, picture_kind(object.sub_kind));
        object.data = value.data;
        object.auxiliary = value.palette;
        WORD type = value.type == VALUE_TEXT && !value.data ? 0 : value.type;
        object.sub_kind = static_cast<WORD>((object.sub_kind & ~0x0FFF) | type);
    });
}

bool is_menu_bar_item(HMENU menu, UINT id)
{
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(menu, i) == id)
            return true;
    return false;
}

void assign_menu_text(const Assignment& value, const FormObject& object)
{
    HMENU menu = GetMenu(value.form_window);
    if (value.data && object.id >= 1 && menu) {
        std::string text = text_of_handle(value.data);
        if (ModifyMenu(menu, object.id, MF_BYCOMMAND | MF_STRING, object.id, text.c_str()) &&
            is_menu_bar_item(menu, object.id))
            DrawMenuBar(value.form_window);
    }
    drop(value);
}

// The number at the start of the text as the C function atol reads it:
// blanks and tabs skipped, an optional sign, decimal digits.
long leading_number(std::string_view text)
{
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        return 0;
    bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    unsigned long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<unsigned long>(text[i] - '0');
    return negative ? -static_cast<long>(value) : static_cast<long>(value);
}

void assign_scroll_position(const Assignment& value, HWND control)
{
    if (!control || !value.data) {
        drop(value);
        return;
    }
    std::string text = take_text(value.data);
    long position = leading_number(std::string_view(text).substr(0, SCROLL_TEXT_LIMIT));
    SetScrollPos(control, SB_CTL, static_cast<int16_t>(position & 0xFFFF), TRUE);
}

void assign_option_list(const Assignment& value, HWND control)
{
    update_object(value.record, value.index, [](FormObject& object) {
        if (object.data)
            GlobalFree(object.data);
        object.data = 0;
    });
    if (!control) {
        drop(value);
        return;
    }
    replace_char_in_text(value.data, ';', '\t');
    SendMessage(control, OPTION_LIST_TAKE_ITEMS, 0, value.data);
}

// Owner commands of a table: TABLE_FREE clears and frees its content,
// TABLE_TAKE makes the handle its content. A table without a window takes them directly.
void assign_table(const Assignment& value, HWND control)
{
    if (!control) {
        table_set_content(value.record, value.index, 0, TABLE_FREE);
        if (value.data)
            table_set_content(value.record, value.index, value.data, TABLE_TAKE);
        return;
    }
    SendMessage(control, TABLE_COMMAND, 0, MAKELONG(0, TABLE_FREE));
    if (value.data)
        SendMessage(control, TABLE_COMMAND, 0, MAKELONG(value.data, TABLE_TAKE));
}

// An edit or custom control shows the text and the object keeps no copy;
// an object without a control keeps the text.
void assign_window_text(const Assignment& value, HWND control, WindowText kind)
{
    if (control)
        text_into_control(value, control, kind);
    else
        replace_data(value, false);
}

void assign_custom_text(const Assignment& value, HWND control)
{
    assign_window_text(value, control, WindowText::Custom);
    if (control)
        InvalidateRect(control, nullptr, TRUE);
}

// A grid imports the text into its cells (no text empties them); the
// handle goes.
void assign_grid(const Assignment& value, HWND control)
{
    if (control)
        grid_set_text_block(control, value.data);
    drop(value);
}

// A list or combo box keeps the text and makes its items of it.
void assign_items(const Assignment& value, HWND control, LRESULT (*fill)(HWND control, HGLOBAL text))
{
    replace_data(value, false);
    if (control)
        fill(control, value.data);
}

// An owner-drawn button shows a picture instead of its caption; any other
// button keeps the text as its caption.
void assign_button(const Assignment& value, const FormObject& object)
{
    HWND control = object.control;
    if (is_owner_drawn_button(object)) {
        store_picture(value);
        if (control)
            SetWindowText(control, "");
        return;
    }
    replace_data(value, true);
    if (control)
        SetWindowText(control, text_of_handle(value.data).c_str());
}

// A Data Field reads the text into its value; a 0 handle passes no text
// (the null value). A text too long for a heap text changes nothing.
void assign_data_field(const Assignment& value, const FormObject& object)
{
    HeapBlock text = 0;
    if (value.data) {
        std::string chars = take_text(value.data);
        strip_line_end(chars.data());
        text = heap_strdup(0, chars.c_str());
        if (!text && chars[0])
            return;
    }
    set_data_field_from_text(value.form_window, value.index, object, text, FALSE);
}

// Pictures go to a Picture/Text Box and to an owner-drawn button; every
// other kind takes texts alone.
bool takes_value(const FormObject& object, WORD type)
{
    if (type == VALUE_TEXT)
        return true;
    if (object.kind == static_cast<WORD>(ObjectKind::Button))
        return is_owner_drawn_button(object);
    return object.kind == static_cast<WORD>(ObjectKind::PictureTextBox);
}

void assign_by_kind(const Assignment& value, const FormObject& object)
{
    if (!takes_value(object, value.type)) {
        drop(value);
        return;
    }
    HWND control = object.control;
    switch (static_cast<ObjectKind>(object.kind)) {
    case ObjectKind::EditBox: return assign_window_text(value, control, WindowText::EditBox);
    case ObjectKind::InputBox: return assign_window_text(value, control, WindowText::InputBox);
    case ObjectKind::CustomControl: return assign_custom_text(value, control);
    case ObjectKind::Table: return assign_table(value, control);
    case ObjectKind::PictureTextBox: return store_picture(value);
    case ObjectKind::MenuItem: return assign_menu_text(value, object);
    case ObjectKind::Button: return assign_button(value, object);
    case ObjectKind::ListBox: return assign_items(value, control, fill_list_box_from_text);
    case ObjectKind::ComboBox: return assign_items(value, control, fill_combo_box_from_text);
    case ObjectKind::ScrollBar: return assign_scroll_position(value, control);
    case ObjectKind::OptionList: return assign_option_list(value, control);
    case ObjectKind::Panel: return replace_data(value, false);
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::Group: return replace_data(value, true);
    case ObjectKind::DataField: return assign_data_field(value, object);
    case ObjectKind::ExtendedTable: return assign_grid(value, control);
    // A locked group has no value; the handle is freed rather than lost.
    case ObjectKind::LockedGroup: return drop(value);
    }
    drop(value);
}

// Whether the value is what its type says: a text is a live block (or 0,
// which empties), a bitmap a GDI bitmap, a metafile picture a block of at
// least 8 bytes. A value that cannot be used changes nothing.
bool is_usable_value(HGLOBAL data, WORD type)
{
    switch (type) {
    case VALUE_TEXT: return !data || GlobalSize(data) > 0;
    case VALUE_BITMAP: return data && GetObject(data, 0, nullptr) == static_cast<int>(sizeof(BITMAP));
    case VALUE_METAFILE: return data && GlobalSize(data) >= 8;
    }
    return false;
}

} // namespace

bool is_owner_drawn_button(const FormObject& object)
{
    LockedBlock<const ControlStyle> style(object.style);
    return style && style.size() >= sizeof(ControlStyle) && (style->window_style & 0x0B) == 0x0B;
}

void assign_object_value_ex(HWND form_window, int index, DWORD data_and_palette, WORD type, BOOL notify)
{
    Assignment value{form_window, form_window_record(form_window), index, LOWORD(data_and_palette),
                     HIWORD(data_and_palette), type};
    FormObject object{};
    if (!read_object(value.record, index, &object) || !is_usable_value(value.data, type)) {
        drop(value);
        return;
    }
    assign_by_kind(value, object);
    if (object.kind != static_cast<WORD>(ObjectKind::ScrollBar))
        invalidate_object(form_window, index);
    if (notify && (object.event_mask & EVENT_VALUE_ASSIGNED))
        PostMessage(form_window, WM_RUN_OBJECT_ACTION, static_cast<WPARAM>(index), MAKELONG(EVENT_VALUE_ASSIGNED, 0));
}

void assign_object_value(HWND form_window, int index, HGLOBAL data, WORD type, BOOL notify)
{
    assign_object_value_ex(form_window, index, MAKELONG(data, 0), type, notify);
}

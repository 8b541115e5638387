// The objects and values of the native handlers' C API. Each function takes
// the object by its name or its id (api_object_name) and hands it to the
// operation the scripts' built-ins use.
#include "native_api.h"

#include "controls/controls.h"
#include "script/script.h"
#include "shell/api_parts.h"
#include "forms/forms.h"
#include "shell/object_actions.h"
#include "shell/object_operations.h"
#include "shell/object_value_by_name.h"
#include "shell/object_values.h"
#include "win/kernel_memory.h"
#include "win/messages.h"
#include "win/user.h"

#include <cstring>

namespace {

// The kind that tells assign_object_value that the handle it receives holds text.
constexpr WORD text_value = 1;

// The object's entry, found by name or id; false when there is none.
bool find_object(HWND form, NameOrId name, FormObject* object, int* index = nullptr)
{
    // Both a failed lookup and a failed copy of the entry count as not found. The index is written
    // only on success, so a caller's starting value survives a failure.
    int found = find_object_by_name(form, name, nullptr, nullptr);
    if (found < 0 || !copy_form_object(form, found, object))
        return false;
    if (index)
        *index = found;
    return true;
}

// The control window of the named object of that kind (any kind for 0).
HWND object_control(HWND form, NameOrId name, ObjectKind kind)
{
    FormObject object;
    if (!find_object(form, name, &object))
        return 0;
    // ObjectKind{} is the zero value and switches the kind test off; api_send_to_object relies on
    // this to reach any control.
    if (kind != ObjectKind{} && object.kind != static_cast<WORD>(kind))
        return 0;
    // The entry can hold a handle with no live window behind it, so the handle is tested before a
    // caller sends anything to it.
    return IsWindow(object.control) ? object.control : 0;
}

} // namespace

// The result is the length of the text found in the buffer afterwards, so an empty value and a
// length of 0 look the same to the caller. A text of 40000 characters would come back as -25536;
// api_get_value_text returns 32 bits for such values.
int16_t api_get_value(HWND form, const char* name, char* buffer, int16_t row, int16_t column) noexcept
{
    if (!buffer)
        return 0;
    get_object_value(form, api_object_name(name), buffer, row, column);
    return static_cast<int16_t>(std::strlen(buffer));
}
int16_t api_set_value(HWND form, const char* name, const char* text, int16_t row, int16_t column) noexcept
{
    // The operation takes the row and column before the text, while this function takes the text
    // first.
    return static_cast<int16_t>(set_object_value(form, api_object_name(name), row, column, text ? text : ""));
}
int16_t api_get_whole_value(HWND form, const char* name, char* buffer) noexcept
{
    // Row and column -1 stand for the whole value and not one cell; api_set_whole_value uses the
    // same pair for writing.
    return api_get_value(form, name, buffer, -1, -1);
}
int16_t api_set_whole_value(HWND form, const char* name, const char* text) noexcept
{
    return api_set_value(form, name, text, -1, -1);
}
// This and the three functions that follow ask one operation, and only the code tells it whether
// the current row, the current column or one of the two counts is wanted.
int16_t api_get_current_row(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(query_object_position(form, api_object_name(name), BuiltinCode::GetCurRow));
}
int16_t api_get_current_column(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(query_object_position(form, api_object_name(name), BuiltinCode::GetCurCol));
}
int16_t api_get_row_count(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(query_object_position(form, api_object_name(name), BuiltinCode::GetRowCount));
}
int16_t api_get_column_count(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(query_object_position(form, api_object_name(name), BuiltinCode::GetColCount));
}
int16_t api_set_position(HWND form, const char* name, int16_t row, int16_t column) noexcept
{
    return static_cast<int16_t>(set_object_position(form, api_object_name(name), row, column));
}
// Adding, inserting and deleting share edit_object_items, which tells them apart by the code.
// Adding gets no position from its caller, so a fixed 1 stands in that place.
int16_t api_add_item(HWND form, const char* name, const char* text) noexcept
{
    return static_cast<int16_t>(
        edit_object_items(form, api_object_name(name), 1, 1, text ? text : "", BuiltinCode::AddLine));
}
int16_t api_insert_item(HWND form, const char* name, const char* text, int16_t position) noexcept
{
    return static_cast<int16_t>(
        edit_object_items(form, api_object_name(name), position, 1, text ? text : "", BuiltinCode::InsertLine));
}
int16_t api_delete_item(HWND form, const char* name, int16_t position) noexcept
{
    // A deletion has no text of its own, so an empty one fills the argument.
    return static_cast<int16_t>(
        edit_object_items(form, api_object_name(name), position, 1, "", BuiltinCode::DeleteLine));
}
int16_t api_get_check(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(get_object_check(form, api_object_name(name)));
}
int16_t api_set_column_width(HWND form, const char* name, int16_t column, int16_t width) noexcept
{
    return static_cast<int16_t>(set_column_width(form, api_object_name(name), column, width));
}
int16_t api_get_column_width(HWND form, const char* name, int16_t column) noexcept
{
    return static_cast<int16_t>(get_column_width(form, api_object_name(name), column));
}
int16_t api_set_row_height(HWND form, const char* name, int16_t row, int16_t height) noexcept
{
    return static_cast<int16_t>(set_row_height(form, api_object_name(name), row, height));
}
int16_t api_get_row_height(HWND form, const char* name, int16_t row) noexcept
{
    return static_cast<int16_t>(get_row_height(form, api_object_name(name), row));
}
int16_t api_find_in_row(HWND form, const char* name, const char* text, int16_t row, int16_t start_column) noexcept
{
    // The operation takes the row, then the column to start from, then the text; here the text
    // comes before both numbers.
    return static_cast<int16_t>(find_in_row(form, api_object_name(name), row, start_column, text ? text : ""));
}
int16_t api_find_in_column(HWND form, const char* name, const char* text, int16_t column, int16_t start_row) noexcept
{
    // The order stays row before column, so start_row goes first although this function lists the
    // column first. Both are int16_t, so the compiler would accept them swapped and the search
    // would run in the wrong column.
    return static_cast<int16_t>(find_in_column(form, api_object_name(name), start_row, column, text ? text : ""));
}
int16_t api_is_hidden(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(is_object_hidden(form, api_object_name(name)));
}
// The column functions follow the pattern of the item functions: one operation, chosen by the
// code. Adding passes 0 as the position, since its caller gives none.
int16_t api_add_column(HWND form, const char* name, const char* title) noexcept
{
    return static_cast<int16_t>(
        edit_object_columns(form, api_object_name(name), 0, title ? title : "", BuiltinCode::AddColumn));
}
int16_t api_insert_column(HWND form, const char* name, const char* title, int16_t position) noexcept
{
    return static_cast<int16_t>(
        edit_object_columns(form, api_object_name(name), position, title ? title : "", BuiltinCode::InsertColumn));
}
int16_t api_delete_column(HWND form, const char* name, int16_t position) noexcept
{
    return static_cast<int16_t>(
        edit_object_columns(form, api_object_name(name), position, "", BuiltinCode::DeleteColumn));
}
int16_t api_set_text_format(HWND form, const char* name, int16_t flags) noexcept
{
    // The flags are a bit pattern, so they go through WORD and a set top bit stays a plain flag,
    // not a sign.
    return static_cast<int16_t>(set_named_text_format(form, api_object_name(name), static_cast<WORD>(flags)));
}
// The colour is carried in a signed 32-bit number both ways and only reinterpreted, so its bits
// arrive unchanged. api_set_text_color does the same.
int32_t api_set_back_color(HWND form, const char* name, int32_t colour) noexcept
{
    return static_cast<int32_t>(set_named_back_color(form, api_object_name(name), static_cast<COLORREF>(colour)));
}
int32_t api_set_text_color(HWND form, const char* name, int32_t colour) noexcept
{
    return static_cast<int32_t>(set_named_text_color(form, api_object_name(name), static_cast<COLORREF>(colour)));
}
// Moving and sizing share change_geometry; the code decides whether the two numbers are a position
// or a size. The results of the geometry functions stay 32 bits wide.
int32_t api_move_object(HWND form, const char* name, int16_t x, int16_t y) noexcept
{
    return static_cast<int32_t>(change_geometry(form, api_object_name(name), BuiltinCode::MoveObject, x, y));
}
int32_t api_get_object_position(HWND form, const char* name) noexcept
{
    return static_cast<int32_t>(query_geometry(form, api_object_name(name), BuiltinCode::GetObjectPos));
}
int32_t api_set_object_size(HWND form, const char* name, int16_t width, int16_t height) noexcept
{
    return static_cast<int32_t>(change_geometry(form, api_object_name(name), BuiltinCode::SizeObject, width, height));
}
int32_t api_get_object_size(HWND form, const char* name) noexcept
{
    return static_cast<int32_t>(query_geometry(form, api_object_name(name), BuiltinCode::GetObjectSize));
}
// Copies within one form by passing it as both source and destination; api_copy_value_between
// takes the second form from its caller.
int16_t api_copy_value(HWND form, const char* source, const char* destination) noexcept
{
    return static_cast<int16_t>(copy_object_value(form, api_object_name(source), form, api_object_name(destination)));
}
int16_t api_copy_value_between(HWND form, const char* source, HWND other, const char* destination) noexcept
{
    return static_cast<int16_t>(copy_object_value(form, api_object_name(source), other, api_object_name(destination)));
}
int32_t api_copy_object_to_window(HWND form, const char* name, HWND other, const char* new_name, int16_t x,
                                  int16_t y) noexcept
{
    // The new name is plain text and doesn't go through api_object_name, because it names an
    // object to be created and not one to be found.
    return copy_object_to_window(form, api_object_name(name), other, new_name ? new_name : "", POINT{x, y});
}
int16_t api_delete_object(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(delete_object_by_name(form, api_object_name(name)));
}
// The definition is a far address held in a 32-bit number. Zero means that there is none, and a
// null record is then passed on. As the name belongs to a new object, it is used as plain text.
int32_t api_add_object(HWND form, const char* name, int16_t kind, int32_t definition) noexcept
{
    const ObjectDefinition* record = nullptr;
    if (definition) {
        record = static_cast<const ObjectDefinition*>(
            far_to_native(static_cast<FarPtr>(definition), sizeof(ObjectDefinition)));
        // An address that can't be mapped ends the call here. Without this test it would be taken
        // for the case of no definition, and an object would be added without the caller's data.
        if (!record)
            return 0;
    }
    return add_object_from_definition(form, name ? name : "", static_cast<WORD>(kind), record);
}

int16_t api_set_value_from_buffer(HWND form, const char* name, const char* buffer, int32_t length) noexcept
{
    int index = -1;
    FormObject object;
    // Everything that can be refused is checked before memory is taken, so these failures leave
    // nothing to free. A length of 0 is allowed and sets an empty text.
    if (!form || !buffer || length < 0 || !find_object(form, api_object_name(name), &object, &index))
        return 0;
    // The extra byte is already zero and ends the text, so the caller's buffer needs no
    // terminator: 5 characters take a block of 6 bytes.
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(length) + 1);
    if (!text)
        return 0;
    // A moveable block has an address only while it is locked, so it is locked for the copy and
    // unlocked before the handle is passed on.
    std::memcpy(GlobalLock(text), buffer, static_cast<size_t>(length));
    GlobalUnlock(text);
    // The handle goes over to assign_object_value and is neither used nor freed here afterwards.
    // The 1 that follows says that the value was handed over, not how the assignment went.
    assign_object_value(form, index, text, text_value, FALSE);
    return 1;
}

int32_t api_get_value_text(HWND form, const char* name, char* buffer) noexcept
{
    // A null form or buffer skips the lookup and gives -1, so it ends in the same 0 as an unknown
    // object.
    int index = form && buffer ? find_object_by_name(form, api_object_name(name), nullptr, nullptr) : -1;
    return index < 0 ? 0 : get_object_text(form, index, buffer);
}
// Lets a caller learn how long the value is before api_get_value_text, which is given no buffer
// size, writes it. An unknown object gives 0, just as an empty value may.
int32_t api_get_value_length(HWND form, const char* name) noexcept
{
    int index = find_object_by_name(form, api_object_name(name), nullptr, nullptr);
    return index < 0 ? 0 : get_object_text_length(form, index);
}
// The 1 says only that there was a buffer to write to. No size is passed, so the buffer must have
// room for the result.
int16_t api_set_data_separator(const char* separator, char* buffer) noexcept
{
    if (!buffer)
        return 0;
    set_data_separator(separator ? separator : "", buffer);
    return 1;
}
int16_t api_quote_sql_string(const char* text, const char* quote, char* buffer) noexcept
{
    if (!buffer)
        return 0;
    // A null text or quote counts as empty. The result goes to a separate buffer of unstated size,
    // which the caller must make large enough for the text with its quotes.
    quote_sql_text(text ? text : "", quote ? quote : "", buffer);
    return 1;
}
int16_t api_copy_to_clipboard(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(copy_named_object_to_clipboard(form, api_object_name(name)));
}
int16_t api_paste(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(paste_into_named_object(form, api_object_name(name)));
}
int16_t api_post_object_event(HWND form, const char* name, int16_t event, int16_t post) noexcept
{
    // The event number is taken as unsigned, while post is passed on as the caller gave it.
    return static_cast<int16_t>(post_object_event(form, api_object_name(name), static_cast<WORD>(event), post));
}
// The handle is returned as a signed 16-bit number, so one above 0x7FFF looks negative. That is
// also the form in which api_send_to_window takes its window.
int16_t api_get_object_hwnd(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(get_object_window(form, api_object_name(name)));
}
int16_t api_list_row_to_fields(HWND form, const char* name, int16_t row) noexcept
{
    return static_cast<int16_t>(list_row_to_fields(form, api_object_name(name), row));
}
int16_t api_fields_to_list_row(HWND form, const char* name, int16_t row) noexcept
{
    return static_cast<int16_t>(fields_to_list_row(form, api_object_name(name), row));
}
int16_t api_get_focus_object(HWND form, char* buffer) noexcept
{
    return buffer ? static_cast<int16_t>(get_focus_object_name(form, buffer)) : 0;
}

// GetKeyState reports a key that is down in its top bit and a toggled key in its lowest, and
// either one gives 1 here. Caps Lock switched on therefore counts even while nobody is holding it.
int16_t api_get_key_state(int16_t virtual_key) noexcept { return GetKeyState(virtual_key) != 0 ? 1 : 0; }

int16_t api_select_text(HWND form, const char* name, int16_t line, int16_t column, int16_t length) noexcept
{
    return static_cast<int16_t>(select_edit_text(form, api_object_name(name), line, column, length));
}
int16_t api_replace_selection(HWND form, const char* name, const char* text) noexcept
{
    return static_cast<int16_t>(replace_edit_selection(form, api_object_name(name), text ? text : ""));
}
int16_t api_enable_object(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(enable_named_object(form, api_object_name(name)));
}
int16_t api_disable_object(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(disable_named_object(form, api_object_name(name)));
}
int16_t api_print_object(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(print_form_object(form, api_object_name(name)));
}
int16_t api_select_list_item(HWND form, const char* name, int32_t item) noexcept
{
    // The last argument sets the direction: 1 selects the item, and 0 in api_deselect_list_item
    // takes the selection away.
    return static_cast<int16_t>(select_list_item(form, api_object_name(name), item, 1));
}
int16_t api_deselect_list_item(HWND form, const char* name, int32_t item) noexcept
{
    return static_cast<int16_t>(select_list_item(form, api_object_name(name), item, 0));
}
int16_t api_is_list_item_selected(HWND form, const char* name, int32_t item) noexcept
{
    return static_cast<int16_t>(is_list_item_selected(form, api_object_name(name), item));
}
int16_t api_count_selected_items(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(count_selected_items(form, api_object_name(name)));
}

int16_t api_trim(const char* text, char* buffer) noexcept
{
    if (!buffer)
        return 0;
    // The trimmed text goes to the buffer and the source stays as it is. A buffer with room for
    // the whole text and its terminator is enough, since trimming can't lengthen it.
    return static_cast<int16_t>(trim_both(text ? text : "", buffer));
}

int16_t api_get_table_cell(HWND form, const char* name, int16_t row, int16_t column) noexcept
{
    WORD kind = 0;
    int index = find_object_by_name(form, api_object_name(name), &kind, nullptr);
    // The lookup also fills in the kind. Anything but a table is refused here, because
    // table_get_cell receives only an index and not the kind of the object behind it.
    if (index < 0 || kind != static_cast<WORD>(ObjectKind::Table))
        return 0;
    return static_cast<int16_t>(table_get_cell(form, index, row, column, FALSE));
}
// The record is a far address in a 32-bit number, as in api_add_object, but here 0 is an error,
// since the fields need somewhere to go.
int16_t api_parse_tab_record(const char* text, int32_t record) noexcept
{
    if (!record)
        return 0;
    // The size is passed so that the mapping covers the whole TabRecord that parse_tab_record
    // fills.
    auto* fields = static_cast<TabRecord*>(far_to_native(static_cast<FarPtr>(record), sizeof(TabRecord)));
    return fields ? static_cast<int16_t>(parse_tab_record(text ? text : "", fields)) : 0;
}

int16_t api_set_scroll_range(HWND form, const char* name, int16_t minimum, int16_t maximum) noexcept
{
    HWND bar = object_control(form, api_object_name(name), ObjectKind::ScrollBar);
    if (!bar)
        return 0;
    // SB_CTL says that the handle is the scroll bar itself and not a window that owns one; TRUE
    // redraws it with the new range at once.
    SetScrollRange(bar, SB_CTL, minimum, maximum, TRUE);
    return 1;
}

int32_t api_get_scroll_range(HWND form, const char* name) noexcept
{
    HWND bar = object_control(form, api_object_name(name), ObjectKind::ScrollBar);
    if (!bar)
        return 0;
    int minimum = 0, maximum = 0;
    GetScrollRange(bar, SB_CTL, &minimum, &maximum);
    // The minimum is in the low word and the maximum in the high one: a range of 0 to 100 returns
    // 6553600, which is 100 * 65536. A range of 0 to 0 gives the same 0 as a missing scroll bar.
    return static_cast<int32_t>(MAKELONG(minimum, maximum));
}

int16_t api_grid_select_block(HWND form, const char* name, int16_t row1, int16_t column1, int16_t row2,
                              int16_t column2) noexcept
{
    return static_cast<int16_t>(select_grid_block(form, api_object_name(name), row1, column1, row2, column2));
}
// The block has two corners and each has its own call; this one asks for the first and
// api_grid_block_end for the second. The 32-bit result is passed back whole.
int32_t api_grid_block_start(HWND form, const char* name) noexcept
{
    return grid_block_corner(form, api_object_name(name), BlockCorner::First);
}
int32_t api_grid_block_end(HWND form, const char* name) noexcept
{
    return grid_block_corner(form, api_object_name(name), BlockCorner::Second);
}

int32_t api_send_to_window(int16_t window, int16_t message, int16_t word, int32_t value) noexcept
{
    HWND target = static_cast<HWND>(window);
    if (!IsWindow(target))
        return 0;
    // The message number goes through WORD, so one of 0x8000 or more, which arrives negative,
    // keeps its value. SendMessage returns only after the window has handled the message, so the
    // handler waits here.
    return static_cast<int32_t>(SendMessage(target, static_cast<UINT>(static_cast<WORD>(message)),
                                            static_cast<WPARAM>(word), value));
}

// Does for a named object what api_send_to_window does for a handle, with a control of any kind. A
// 0 can be the control's own answer or mean that no live control was found.
int32_t api_send_to_object(HWND form, const char* name, int16_t message, int16_t word, int32_t value) noexcept
{
    HWND control = object_control(form, api_object_name(name), ObjectKind{});
    if (!control)
        return 0;
    return static_cast<int32_t>(SendMessage(control, static_cast<UINT>(static_cast<WORD>(message)),
                                            static_cast<WPARAM>(word), value));
}

// Reading and setting object values by name, check states, the hidden bit,
// object windows, events raised by name and the clipboard of one object.
#include "shell/object_value_by_name.h"

#include "shell/clipboard_values.h"
#include "shell/form_events.h"
#include "forms/forms.h"
#include "shell/form_view.h"
#include "shell/form_window.h"
#include "shell/object_actions.h"
#include "shell/object_by_name_parts.h"
#include "shell/object_values.h"

#include "win/controls.h"
#include "win/kernel_text.h"
#include "win/menus.h"
#include "win/user.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The order must follow the fields of ItemMessages, as the initializer is positional. Both tables
// let set_item and read_item_text serve either control; the last entry is the window style bit
// that tells a sorting control.
constexpr ItemMessages list_box_items{LB_GETCOUNT,  LB_GETTEXTLEN,   LB_GETTEXT,      LB_GETCURSEL, LB_SETCURSEL,
                                      LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LBS_SORT};
constexpr ItemMessages combo_box_items{CB_GETCOUNT,  CB_GETLBTEXTLEN, CB_GETLBTEXT,    CB_GETCURSEL, CB_SETCURSEL,
                                       CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CBS_SORT};

// The digits a scroll position is read from.
constexpr size_t SCROLL_TEXT_DIGITS = 6;

// The text is cut to the buffer first and the column is counted afterwards, so a column beyond the
// first OBJECT_TEXT_SIZE - 1 characters gives an empty text.
void copy_window_text_from(HWND control, int column, char* out)
{
    char text[OBJECT_TEXT_SIZE] = "";
    GetWindowText(control, text, OBJECT_TEXT_SIZE);
    copy_from_column(text, column, out);
}

// The caret's line (from 0) and its 1-based column in an edit control.
void caret_line_and_column(HWND edit, int* line, int* column)
{
    // The low word of the answer is the start of the selection, counted from the start of the
    // whole text. In "ab", CR-LF, "cde" with the caret at 5, the line is 1, it begins at 4, and
    // the column is 5 - 4 + 1 = 2.
    auto start = static_cast<WPARAM>(LOWORD(SendMessage(edit, EM_GETSEL, 0, 0)));
    *line = static_cast<int>(SendMessage(edit, EM_LINEFROMCHAR, start, 0));
    *column = static_cast<int>(start) - static_cast<int>(SendMessage(edit, EM_LINEINDEX, *line, 0)) + 1;
}

// Rows count from 1, and row -1 reads from the caret to the end of its line. A row outside the
// text or a column of 0 leaves the output untouched, which get_object_value has already emptied.
void read_edit_box(HWND edit, int row, int column, char* out)
{
    int line = row - 1;
    if (row == -1)
        caret_line_and_column(edit, &line, &column);
    if (column == 0 || line < 0 || line >= SendMessage(edit, EM_GETLINECOUNT, 0, 0))
        return;
    // EM_GETLINE takes the room for characters from the first word of the buffer, so that word is
    // set before the message is sent.
    char text[OBJECT_TEXT_SIZE + 2] = {};
    *reinterpret_cast<WORD*>(text) = OBJECT_TEXT_SIZE - 1;
    // The control adds no terminator to the line it copies. The returned length bounds the view,
    // and it is capped to what the buffer can hold.
    auto length = static_cast<size_t>(SendMessage(edit, EM_GETLINE, static_cast<WPARAM>(line), pointer_to_lparam(text)));
    copy_from_column(std::string_view(text, length < OBJECT_TEXT_SIZE ? length : OBJECT_TEXT_SIZE - 1), column, out);
}

// A List Box or option list item (row -1 the selected one, from column 1);
// an option list then keeps the field of the column.
void read_list_item(const FormObject& object, int row, int column, char* out)
{
    int item = row - 1;
    // With nothing selected the control answers -1, which read_item_text refuses, so the output
    // stays empty.
    if (row == -1) {
        item = static_cast<int>(SendMessage(object.control, LB_GETCURSEL, 0, 0));
        column = 1;
    }
    std::string text;
    if (!read_item_text(object.control, list_box_items, item, &text))
        return;
    if (!is_kind(object, ObjectKind::OptionList)) {
        copy_from_column(text, column, out);
        return;
    }
    pick_tab_field(text.c_str(), column, out);
}

// The low two bits of a combo box's style hold its type as a number, not as separate flags, so
// they are compared as a whole. A drop-down list has no text to edit; the other types do.
bool has_edit_part(const FormObject& object)
{
    return (GetWindowLong(object.control, GWL_STYLE) & 3) != CBS_DROPDOWNLIST;
}

void read_combo_box(const FormObject& object, int row, int column, char* out)
{
    // Row 0 reads the window text from the given column, and row -1 does so from column 1 when the
    // text can be edited. A drop-down list goes on to its selected item instead.
    if (row == 0 || (row == -1 && has_edit_part(object))) {
        copy_window_text_from(object.control, row == 0 ? column : 1, out);
        return;
    }
    int item = row - 1;
    if (row == -1) {
        item = static_cast<int>(SendMessage(object.control, CB_GETCURSEL, 0, 0));
        column = 1;
    }
    std::string text;
    if (read_item_text(object.control, combo_box_items, item, &text))
        copy_from_column(text, column, out);
}

// Objects with a control are read from the control, which holds the current value; those without
// are mostly read from their data text. The branches that find nothing to read rely on the caller
// having emptied the output.
void read_by_kind(const NamedObject& named, int row, int column, char* out)
{
    const FormObject& object = named.object;
    HWND control = object.control;
    switch (static_cast<ObjectKind>(object.kind)) {
    case ObjectKind::EditBox:
        if (control)
            read_edit_box(control, row, column, out);
        else
            get_data_text_line(object.data, row, column, out);
        return;
    case ObjectKind::Table: read_table_cell(named, row, column, out); return;
    case ObjectKind::ExtendedTable: read_grid_cell(named, row, column, out); return;
    case ObjectKind::PictureTextBox:
        // The low 12 bits of sub_kind tell what the data handle is. Any other type than text means
        // a picture, whose handle must not be read as characters.
        if ((object.sub_kind & 0x0FFF) == VALUE_TEXT)
            get_data_text_line(object.data, row, column, out);
        return;
    case ObjectKind::MenuItem:
        if (object.id >= 1)
            GetMenuString(GetMenu(named.form_window), object.id, out, OBJECT_TEXT_SIZE - 1, MF_BYCOMMAND);
        return;
    case ObjectKind::InputBox:
    case ObjectKind::CustomControl:
        // The row plays no part in choosing a line here, as these kinds are read as one line; row
        // -1 only makes the reading start at column 1.
        if (control)
            copy_window_text_from(control, row == -1 ? 1 : column, out);
        else
            get_data_text_line(object.data, 1, column, out);
        return;
    case ObjectKind::Button:
        if ((object.sub_kind & 0x0FFF) < 2)
            get_data_text_line(object.data, row, column, out);
        return;
    case ObjectKind::ListBox:
    case ObjectKind::OptionList:
        // Without a control there is no selection to ask for, so row -1 gives nothing and only
        // rows from 1 up are read from the data text.
        if (control)
            read_list_item(object, row, column, out);
        else if (row >= 1)
            get_data_text_line(object.data, row, column, out);
        return;
    case ObjectKind::ComboBox:
        if (control)
            read_combo_box(object, row, column, out);
        return;
    case ObjectKind::ScrollBar:
        if (control)
            std::snprintf(out, OBJECT_TEXT_SIZE, "%d", GetScrollPos(control, SB_CTL));
        return;
    case ObjectKind::DataField: read_field_value(named, row, out); return;
    case ObjectKind::LockedGroup: return;
    case ObjectKind::Panel:
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::Group: get_data_text_line(object.data, row, column, out); return;
    }
    get_data_text_line(object.data, row, column, out);
}

// The new text of an item: an option list's column 1 or 2 replaces the
// part before or after the first TAB, any other column the whole item.
std::string replaced_item(const FormObject& object, const std::string& old_item, int column, const char* text)
{
    // For "Red", TAB, "1" in an option list, column 2 with "7" gives "Red", TAB, "7", and column 1
    // with "Blue" gives "Blue", TAB, "1". A negative column counts as 1.
    if (!is_kind(object, ObjectKind::OptionList))
        return text;
    if (column < 0)
        column = 1;
    if (column != 1 && column != 2)
        return text;
    size_t tab = old_item.find('\t');
    // Without a TAB the position is npos, and the whole item becomes the first part. Setting
    // column 2 then appends a TAB and the new text.
    std::string before = old_item.substr(0, tab);
    std::string after = tab == std::string::npos ? std::string() : old_item.substr(tab + 1);
    return column == 1 ? std::string(text) + "\t" + after : before + "\t" + text;
}

// Replaces an item of a list or combo box: deleted, then added at the end
// when it was the last or the control sorts, else inserted in its place.
int set_item(const NamedObject& named, const ItemMessages& messages, int row, int column, const char* text)
{
    HWND control = named.object.control;
    auto count = static_cast<int>(SendMessage(control, messages.count, 0, 0));
    int item = row == -1 ? static_cast<int>(SendMessage(control, messages.current, 0, 0)) : row - 1;
    std::string old_item;
    // Row 0 becomes item -1 and is refused here, as is row -1 when nothing is selected. The old
    // item must be read before it is deleted, because an option list keeps one half of it.
    if (count <= 0 || item < 0 || item >= count || !read_item_text(control, messages, item, &old_item))
        return 0;
    std::string item_text = replaced_item(named.object, old_item, column, text);
    SendMessage(control, messages.remove, static_cast<WPARAM>(item), 0);
    // A sorting control has to place the item itself through the add message, since an insert
    // ignores the sort order. The item may therefore end up in another row than the one given.
    bool sorted = (GetWindowLong(control, GWL_STYLE) & messages.sorted_style) != 0;
    // The count is the one from before the deletion. Of 3 items, item 2 is the last; once it is
    // deleted, adding at the end puts the new text back at 2.
    if (item == count - 1 || sorted)
        SendMessage(control, messages.add, 0, pointer_to_lparam(item_text.c_str()));
    else
        SendMessage(control, messages.insert, static_cast<WPARAM>(item), pointer_to_lparam(item_text.c_str()));
    // The control's items have changed, so the object's record is brought in through this call
    // after the new item is in place, not between the deletion and the insertion.
    read_items_back(named.record, named.index, named.object);
    return 1;
}

// The data text becomes the text, through the assignment by kind.
int replace_data_text(const NamedObject& named, const char* text)
{
    HGLOBAL block = new_text_block(text);
    if (!block)
        return 0;
    // The block belongs to the assignment from here on and must not be freed or used again. FALSE
    // keeps the assignment from posting the object's value-assigned event.
    assign_object_value(named.form_window, named.index, block, VALUE_TEXT, FALSE);
    return 1;
}

// A present control is changed directly. Without one, the text kinds store the whole text in the
// object and ignore row and column, while list, combo and scroll bar objects answer 0.
int set_by_kind(const NamedObject& named, int row, int column, const char* text)
{
    const FormObject& object = named.object;
    HWND control = object.control;
    switch (static_cast<ObjectKind>(object.kind)) {
    case ObjectKind::EditBox:
        if (!control)
            return replace_data_text(named, text);
        // The text replaces the selection, not the whole content. Row -1 keeps the user's
        // selection or caret; any other row moves the caret first, so the text goes in there.
        if (row != -1)
            move_edit_caret(control, row, column);
        SendMessage(control, EM_REPLACESEL, 0, pointer_to_lparam(text));
        return 1;
    case ObjectKind::Table: return set_table_cell(named, row, column, text);
    case ObjectKind::ExtendedTable: return set_grid_cell(named, row, column, text);
    case ObjectKind::DataField: return set_field_value(named, row, text);
    case ObjectKind::InputBox:
        if (!control)
            return replace_data_text(named, text);
        SetWindowText(control, text);
        return 1;
    case ObjectKind::ListBox:
    case ObjectKind::OptionList:
    case ObjectKind::ComboBox:
        if (!control)
            return 0;
        // Row 0 addresses the window text, not an item; in a combo box with an edit part that is
        // the text being edited. It must be caught before set_item, which refuses row 0.
        if (row == 0 && column > 0) {
            SetWindowText(control, text);
            return 1;
        }
        return set_item(named, *item_messages(object.kind), row, column, text);
    case ObjectKind::ScrollBar: {
        if (!control)
            return 0;
        // The array is one longer than the digits and zeroed, because strncpy writes no terminator
        // when the text fills its limit. "1234567" is read as 123456, and a text without leading
        // digits as 0.
        char digits[SCROLL_TEXT_DIGITS + 1] = "";
        std::strncpy(digits, text, SCROLL_TEXT_DIGITS);
        SetScrollPos(control, SB_CTL, static_cast<int>(std::strtol(digits, nullptr, 10)), TRUE);
        return 1;
    }
    case ObjectKind::CustomControl:
        if (!control)
            return replace_data_text(named, text);
        SetWindowText(control, text);
        InvalidateRect(control, nullptr, TRUE);
        UpdateWindow(control);
        return 0;
    case ObjectKind::MenuItem:
    case ObjectKind::Button:
    case ObjectKind::PictureTextBox:
    case ObjectKind::Panel:
    case ObjectKind::LockedGroup:
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::Group: return replace_data_text(named, text);
    }
    return replace_data_text(named, text);
}

bool is_form_window_class(HWND window)
{
    // A longer class name is cut to 15 characters, which cannot equal either of the 6-letter
    // names. If the call fails the name stays empty and the answer is false.
    char name[16] = "";
    GetClassName(window, name, sizeof name);
    return lstrcmpi(name, "ZneTst") == 0 || lstrcmpi(name, "ZnsTst") == 0;
}

} // namespace

// The entry is read into the caller's struct, so changing found->object does not change the form,
// and its control handle can go stale once windows are destroyed. Callers use the fields only on
// true, though some are filled in on false as well.
bool find_named_object(HWND form_window, NameOrId name, NamedObject* found)
{
    found->form_window = form_window;
    found->record = form_window_record(form_window);
    found->index = find_object_by_name(form_window, name, nullptr, nullptr);
    return found->index >= 0 && read_object(found->record, found->index, &found->object);
}

// The kind of window decides, not the object kind itself, so kinds that share a window class share
// a table. Null means that the kind has no items, and a caller that dereferences the result must
// have checked the kind.
const ItemMessages* item_messages(WORD kind)
{
    ControlWindow window = control_window_of(kind);
    if (window == ControlWindow::ListBox)
        return &list_box_items;
    return window == ControlWindow::ComboBox ? &combo_box_items : nullptr;
}

bool read_item_text(HWND control, const ItemMessages& messages, int item, std::string* text)
{
    // The length is asked for first because the text message takes no buffer size. An item that
    // would not fit with its terminator is refused, not cut, and the caller's string is left as it
    // was.
    LRESULT length = SendMessage(control, messages.text_length, static_cast<WPARAM>(item), 0);
    if (item < 0 || length < 0 || length >= OBJECT_TEXT_SIZE)
        return false;
    char buffer[OBJECT_TEXT_SIZE] = "";
    SendMessage(control, messages.text, static_cast<WPARAM>(item), pointer_to_lparam(buffer));
    *text = buffer;
    return true;
}

// The output must have room for OBJECT_TEXT_SIZE characters, terminator included; a longer rest is
// cut. From "Hello", column 3 gives "llo", column 6 gives an empty text, and columns below 1 start
// at the beginning.
void copy_from_column(std::string_view text, int column, char* out)
{
    size_t start = column < 1 ? 0 : static_cast<size_t>(column - 1);
    out[0] = '\0';
    if (start >= text.size())
        return;
    std::string_view rest = text.substr(start, OBJECT_TEXT_SIZE - 1);
    std::memcpy(out, rest.data(), rest.size());
    out[rest.size()] = '\0';
}

int get_data_text_line(HGLOBAL data, int line, int column, char* out)
{
    if (column < 1)
        column = 1;
    out[0] = '\0';
    std::string text = text_of_handle(data);
    const char* start = find_text_line(line < 1 ? 1 : line, text.c_str(), 0);
    std::string_view rest(start);
    // The line ends at the first CR. When there is none, npos makes the view run to the end of the
    // text, as the last line needs.
    copy_from_column(rest.substr(0, rest.find('\r')), column, out);
    return column - 1;
}

// Field 1 is the part before the first TAB and field 2 everything after it, later TABs included;
// any other field gives the whole text. Nothing is cut here, so the output must have room for the
// whole text and its terminator.
void pick_tab_field(const char* text, int field, char* out)
{
    std::string_view whole(text);
    size_t tab = whole.find('\t');
    std::string_view part = whole;
    if (field == 1)
        part = whole.substr(0, tab);
    else if (field == 2)
        part = tab == std::string_view::npos ? whole.substr(whole.size()) : whole.substr(tab + 1);
    std::memmove(out, part.data(), part.size());
    out[part.size()] = '\0';
}

void get_object_value(HWND form_window, NameOrId name, char* out, int row, int column)
{
    // Emptied before the name is looked up, so an unknown object and each reader that returns
    // early give an empty text.
    out[0] = '\0';
    NamedObject named{};
    if (!find_named_object(form_window, name, &named))
        return;
    // Row 0 with column 0 asks for the object's name. The readers by kind thus meet row 0 only
    // with another column.
    if (row == 0 && column == 0)
        get_object_name(form_window, named.index, out, OBJECT_TEXT_SIZE);
    else
        read_by_kind(named, row, column, out);
}

int set_object_value(HWND form_window, NameOrId name, int row, int column, const char* text)
{
    NamedObject named{};
    if (!find_named_object(form_window, name, &named))
        return 0;
    // Row 0 with column 0 sets the window text of a table or list box that has a window. The
    // result is 0 on this path. Other kinds take the same pair through set_by_kind.
    if (row == 0 && column == 0 && named.object.control &&
        (is_kind(named.object, ObjectKind::Table) || is_kind(named.object, ObjectKind::ListBox))) {
        SetWindowText(named.object.control, text);
        return 0;
    }
    return set_by_kind(named, row, column, text);
}

int get_object_check(HWND form_window, NameOrId name)
{
    NamedObject named{};
    if (!find_named_object(form_window, name, &named))
        return 0;
    const FormObject& object = named.object;
    // The control's answer is passed on as it is, so a three-state button can give 2 as well as 0
    // and 1.
    if (is_kind(object, ObjectKind::Button) || is_kind(object, ObjectKind::CustomControl))
        return object.control ? static_cast<int>(SendMessage(object.control, BM_GETCHECK, 0, 0)) : 0;
    if (!is_kind(object, ObjectKind::MenuItem) || object.id < 1)
        return 0;
    UINT state = GetMenuState(GetMenu(form_window), object.id, MF_BYCOMMAND);
    // GetMenuState answers -1 for an item it does not find. All bits are set in that value, so it
    // has to be excluded before the check bit is tested, or a missing item would read as checked.
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED) ? 1 : 0;
}

int is_object_hidden(HWND form_window, NameOrId name)
{
    NamedObject named{};
    return find_named_object(form_window, name, &named) ? named.object.flags & 1 : 0;
}

HWND get_object_window(HWND form_window, NameOrId name)
{
    // An empty name stands for the form itself. An unknown name, or an object without a control,
    // gives 0.
    if (name.is_empty_text())
        return form_window;
    NamedObject named{};
    return find_named_object(form_window, name, &named) ? named.object.control : 0;
}

int post_object_event(HWND window, NameOrId name, WORD event, int post)
{
    // The window may be any handle, so it must be a live form window with a record before objects
    // are looked up in it.
    if (!IsWindow(window) || !is_form_window_class(window) || !form_window_record(window))
        return 0;
    int index = find_object_by_name(window, name, nullptr, nullptr);
    if (index < 0)
        return 0;
    // A posted event runs later, when the form handles the message, and carries the index found
    // now. Otherwise the action has run by the time this returns. The result 1 says that the
    // object was found, not what the action did.
    if (post)
        PostMessage(window, WM_RUN_OBJECT_ACTION, static_cast<WPARAM>(index), MAKELONG(event, 0));
    else
        run_object_action(window, index, event);
    return 1;
}

namespace {

// The index of the named object for the clipboard, which refuses Menu
// Items; -1 when there is none.
int clipboard_object(HWND form_window, NameOrId name)
{
    // Starts as 0 so that the comparison below has a defined value when the search finds no
    // object; its negative index is then passed on.
    WORD kind = 0;
    int index = find_object_by_name(form_window, name, &kind, nullptr);
    return kind == static_cast<WORD>(ObjectKind::MenuItem) ? -1 : index;
}

} // namespace

int copy_named_object_to_clipboard(HWND form_window, NameOrId name)
{
    int index = clipboard_object(form_window, name);
    return index < 0 ? 0 : copy_object_to_clipboard(form_window, index);
}

int paste_into_named_object(HWND form_window, NameOrId name)
{
    int index = clipboard_object(form_window, name);
    return index < 0 ? 0 : paste_into_object(form_window, form_window_record(form_window), index);
}

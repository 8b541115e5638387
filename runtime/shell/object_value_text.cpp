// An object's value as a text block, by the object's kind, and the small
// text edits the value functions share.
#include "shell/object_values.h"

#include "controls/controls.h"
#include "runtime_messages.h"
#include "shell/intl_settings.h"
#include "forms/forms.h"

#include "win/user.h"

#include <cstdio>
#include <cstring>

namespace {

// Counts the closing NUL, so at most nine characters of the number are kept.
constexpr DWORD SCROLL_TEXT_SIZE = 10;

// The caller owns the block. A control with no text still gives a block holding just the NUL, so 0
// here means that memory failed.
HGLOBAL window_text_block(HWND control)
{
    int length = GetWindowTextLength(control);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(length) + 1);
    LockedBlock<char> text(block);
    if (!text) {
        // The allocation can succeed and the lock still fail; the block is then freed here, as the
        // caller only sees 0.
        if (block)
            GlobalFree(block);
        return 0;
    }
    GetWindowText(control, text.get(), length + 1);
    return block;
}

HGLOBAL scroll_position_text(HWND control)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, SCROLL_TEXT_SIZE);
    LockedBlock<char> text(block);
    if (!text) {
        if (block)
            GlobalFree(block);
        return 0;
    }
    std::snprintf(text.get(), SCROLL_TEXT_SIZE, "%d", GetScrollPos(control, SB_CTL));
    return block;
}

// Kinds that break out of the switch end in a copy of the stored data text; the others return from
// their case. A Scroll Bar or Option List without a control gives 0, while an Edit Box, Input Box,
// Custom Control or Extended Table without one falls back to its stored text.
HGLOBAL value_text(HGLOBAL record, int index)
{
    FormObject object{};
    if (!read_object(record, index, &object))
        return 0;
    HWND control = object.control;
    switch (static_cast<ObjectKind>(object.kind)) {
    case ObjectKind::DataField: return field_value_to_shared_text(object.style);
    case ObjectKind::ScrollBar:
        return control ? scroll_position_text(control) : 0;
    case ObjectKind::OptionList:
        return control ? option_list_text(control) : 0;
    case ObjectKind::EditBox:
    case ObjectKind::InputBox:
    case ObjectKind::CustomControl:
        if (control)
            return window_text_block(control);
        break;
    case ObjectKind::ExtendedTable:
        if (control)
            return grid_export_all(control);
        break;
    case ObjectKind::ListBox:
    case ObjectKind::ComboBox:
        // The stored text follows the control.
        if (control) {
            read_items_back(record, index, object);
            // Reading the items back can put another handle in the record, so the local copy is
            // fetched again before its data is used below.
            read_object(record, index, &object);
        }
        break;
    case ObjectKind::PictureTextBox:
    case ObjectKind::Button:
        // A picture has no text form, so the answer is 0 and the data is not read as characters.
        if (holds_picture(object))
            return 0;
        break;
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::Table:
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::Panel:
    case ObjectKind::LockedGroup:
        break;
    }
    // The copy is sized by the text that is there, not by the block.
    return new_text_block(text_of_handle(object.data));
}

} // namespace

// The conversion works through a pointer to the handle and may replace it, so the result is always
// written back to the record.
void read_items_back(HGLOBAL record, int index, const FormObject& object)
{
    HGLOBAL data = object.data;
    if (object.kind == static_cast<WORD>(ObjectKind::ListBox))
        list_box_to_text(&data, object.control);
    else if (object.kind == static_cast<WORD>(ObjectKind::ComboBox))
        combo_box_to_text(&data, object.control);
    else
        return;
    update_object(record, index, [&](FormObject& entry) { entry.data = data; });
}

void items_changed(HGLOBAL record, int index, const FormObject& object, int items_before, int changed,
                   const char* item)
{
    bool has_items = object.kind == static_cast<WORD>(ObjectKind::ListBox) ||
                     object.kind == static_cast<WORD>(ObjectKind::ComboBox);
    HGLOBAL data = object.data;
    // The cheap way comes first: edit the one line in the stored text. If that cannot be done, all
    // the items are read from the control again; for other kinds that call does nothing.
    if (!has_items || !follow_item_change(&data, items_before, changed, item)) {
        read_items_back(record, index, object);
        return;
    }
    update_object(record, index, [&](FormObject& entry) { entry.data = data; });
}

HGLOBAL option_list_text(HWND control)
{
    return static_cast<HGLOBAL>(SendMessage(control, OPTION_LIST_GET_TEXT, 0, 0));
}

HGLOBAL get_object_value_text_sep(HGLOBAL record, int index, char replacement, char replaced)
{
    HGLOBAL text = value_text(record, index);
    // A replacement of 0 means no change, since a NUL written into the text would cut it short.
    if (text && replacement)
        replace_char_in_text(text, replaced, replacement);
    return text;
}

HGLOBAL get_object_value_text(HGLOBAL record, int index, char replacement)
{
    // A Table that keeps its values whole has TAB alone between its cells:
    // a data separator there is part of a value.
    FormObject object{};
    // With a data separator of ',' a cell "1,5" would otherwise turn into two cells, "1" and "5".
    if (replacement && read_object(record, index, &object) && object.kind == static_cast<WORD>(ObjectKind::Table) &&
        table_cell_separator(object) == '\t')
        replacement = 0;
    return get_object_value_text_sep(record, index, replacement, data_separator);
}

void replace_char_in_text(HGLOBAL text, char character, char replacement)
{
    LockedBlock<char> bytes(text);
    if (!bytes)
        return;
    // The scan stops at the NUL or at the block's end, so a text without a NUL is not overrun.
    char* end = bytes.get() + strnlen(bytes.get(), bytes.size());
    for (char* p = bytes.get(); p != end; ++p)
        if (*p == character)
            *p = replacement;
}

void strip_line_end(char* text)
{
    size_t length = std::strlen(text);
    // The length test keeps the index from going below 0. "ab\r\n" has length 4 and is cut at
    // index 2, leaving "ab"; a lone CR or LF at the end stays.
    if (length >= 2 && text[length - 2] == '\r' && text[length - 1] == '\n')
        text[length - 2] = '\0';
}

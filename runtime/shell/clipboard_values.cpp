// The clipboard exchange of object values (see clipboard_values.h).
#include "shell/clipboard_values.h"

#include "shell/form_view.h"
#include "forms/locked_block.h"
#include "shell/object_operations.h"
#include "shell/object_values.h"
#include "forms/picture_files.h"
#include "forms/typed_values.h"

#include "form_record.h"
#include "win/clipboard.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

bool object_of(HGLOBAL record, int index, FormObject* object)
{
    LockedBlock<FormRecord> form(record);
    if (!form || index < 0 || index >= form->object_count)
        return false;
    *object = form_objects(form.get())[index];
    return true;
}

// Frees the object's data as its kind keeps it and stores the new value.
void store_value(HGLOBAL record, int index, HGLOBAL data, HGLOBAL palette, WORD picture_type, bool picture)
{
    LockedBlock<FormRecord> form(record);
    if (!form || index < 0 || index >= form->object_count)
        return;
    FormObject& object = form_objects(form.get())[index];
    if (picture) {
        free_data_handle(object.data, object.auxiliary, picture_kind(object.sub_kind));
        object.auxiliary = palette;
        object.sub_kind = picture_type;
    } else if (object.data) {
        GlobalFree(object.data);
    }
    object.data = data;
}

// The first of metafile, bitmap and text that the clipboard holds, as a
// typed value with its type; 0 when it holds none of them.
DWORD clipboard_picture(HWND window, WORD* type)
{
    *type = VALUE_METAFILE;
    if (DWORD value = get_clipboard_value(window, CF_METAFILEPICT))
        return value;
    *type = VALUE_BITMAP;
    if (DWORD value = get_clipboard_bitmap(window); LOWORD(value))
        return value;
    *type = VALUE_TEXT;
    if (DWORD value = get_clipboard_value(window, CF_TEXT))
        return value;
    *type = 0;
    return 0;
}

HGLOBAL clipboard_text(HWND window) { return LOWORD(get_clipboard_value(window, CF_TEXT)); }

int repaint(HWND form_window, int index)
{
    invalidate_object(form_window, index);
    return 1;
}

} // namespace

DWORD get_clipboard_value(HWND window, UINT format)
{
    if (!IsClipboardFormatAvailable(format) || !OpenClipboard(window))
        return 0;
    HANDLE data = GetClipboardData(format);
    DWORD copy = 0;
    if (data && format >= CF_TEXT && format <= CF_METAFILEPICT)
        copy = duplicate_typed_value(data, 0, static_cast<WORD>(format));
    CloseClipboard();
    return copy;
}

DWORD get_clipboard_bitmap(HWND window)
{
    if (!IsClipboardFormatAvailable(CF_DIB) && !IsClipboardFormatAvailable(CF_BITMAP))
        return 0;
    if (!OpenClipboard(window))
        return 0;
    HGLOBAL dib = 0;
    HPALETTE palette = 0;
    HPALETTE shared_palette = IsClipboardFormatAvailable(CF_PALETTE) ? GetClipboardData(CF_PALETTE) : 0;
    if (HGLOBAL shared_dib = GetClipboardData(CF_DIB)) {
        dib = LOWORD(duplicate_typed_value(shared_dib, 0, CF_DIB));
        palette = shared_palette ? copy_palette(shared_palette) : palette_from_dib(dib);
    } else if (HBITMAP bitmap = GetClipboardData(CF_BITMAP)) {
        palette = shared_palette ? copy_palette(shared_palette) : 0;
        dib = dib_from_bitmap(bitmap, BI_RGB, 0, palette);
    }
    CloseClipboard();
    if (!dib) {
        // No picture: the palette made for it is not handed out, so nobody
        // has to free it.
        DeleteObject(palette);
        return 0;
    }
    HBITMAP bitmap = bitmap_from_dib(dib, palette);
    GlobalFree(dib);
    if (!bitmap) {
        DeleteObject(palette);
        return 0;
    }
    return picture_pair(bitmap, palette);
}

int paste_into_object(HWND form_window, HGLOBAL record, int index)
{
    FormObject object;
    if (!object_of(record, index, &object))
        return 0;
    HWND control = object.control;
    switch (static_cast<ObjectKind>(object.kind)) {
    case ObjectKind::EditBox:
    case ObjectKind::InputBox: {
        HGLOBAL text = clipboard_text(form_window);
        if (!text)
            return 0;
        if (!control) {
            store_value(record, index, text, 0, 0, false);
            return 0;
        }
        if (LockedBlock<const char> chars(text); chars)
            SetWindowText(control, chars.get());
        GlobalFree(text);
        store_value(record, index, 0, 0, 0, false);
        return repaint(form_window, index);
    }
    case ObjectKind::Table: {
        HGLOBAL text = control ? clipboard_text(form_window) : 0;
        if (!text)
            return 0;
        // Owner commands of the table: 2 clears and frees its content, 1
        // makes the handle its content.
        SendMessage(control, WM_USER, 0, MAKELONG(0, 2));
        SendMessage(control, WM_USER, 0, MAKELONG(text, 1));
        return repaint(form_window, index);
    }
    case ObjectKind::PictureTextBox: {
        WORD kept_bits = object.sub_kind & 0xF000;
        store_value(record, index, 0, 0, kept_bits, true);
        WORD type = 0;
        DWORD value = clipboard_picture(form_window, &type);
        store_value(record, index, LOWORD(value), HIWORD(value), static_cast<WORD>(kept_bits | type), true);
        return repaint(form_window, index);
    }
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::ScrollBar:
    case ObjectKind::LockedGroup:
        return 0;
    case ObjectKind::Button:
        if (is_owner_drawn_button(object)) {
            WORD type = 0;
            if (DWORD value = clipboard_picture(form_window, &type)) {
                WORD sub_kind = static_cast<WORD>((object.sub_kind & 0xF000) | type);
                store_value(record, index, LOWORD(value), HIWORD(value), sub_kind, true);
                if (control)
                    SetWindowText(control, "");
            }
            return repaint(form_window, index);
        }
        [[fallthrough]];
    case ObjectKind::CustomControl: {
        HGLOBAL text = clipboard_text(form_window);
        if (!text)
            return 0;
        store_value(record, index, text, 0, 0, false);
        if (!control)
            return 0;
        if (LockedBlock<const char> chars(text); chars)
            SetWindowText(control, chars.get());
        return repaint(form_window, index);
    }
    case ObjectKind::ListBox:
    case ObjectKind::OptionList:
    case ObjectKind::ComboBox:
    case ObjectKind::Panel: {
        HGLOBAL text = clipboard_text(form_window);
        if (!text)
            return 0;
        store_value(record, index, text, 0, 0, false);
        if (!control || object.kind == static_cast<WORD>(ObjectKind::Panel))
            return 0;
        if (object.kind == static_cast<WORD>(ObjectKind::ComboBox)) {
            fill_combo_box_from_text(control, text);
            return 0;
        }
        fill_list_box_from_text(control, text);
        return repaint(form_window, index);
    }
    case ObjectKind::ExtendedTable:
        // The spreadsheet grid that takes a pasted text block is not
        // available: the grid stays as it was.
        return 0;
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::DataField: {
        HGLOBAL text = clipboard_text(form_window);
        if (!text)
            return 0;
        store_value(record, index, text, 0, 0, false);
        return repaint(form_window, index);
    }
    }
    return 0;
}

int copy_object_to_clipboard(HWND form_window, int index)
{
    WORD type = VALUE_TEXT;
    DWORD value = get_object_copy_value(form_window, index, &type, '\t');
    if (!value)
        return 0;
    if (!OpenClipboard(form_window)) {
        free_data_handle(LOWORD(value), HIWORD(value), type);
        return 0;
    }
    EmptyClipboard();
    SetClipboardData(type, LOWORD(value));
    if (type == VALUE_BITMAP && HIWORD(value))
        SetClipboardData(CF_PALETTE, HIWORD(value));
    CloseClipboard();
    return 1;
}

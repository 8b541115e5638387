// The clipboard exchange of object values (see clipboard_values.h).
#include "shell/clipboard_values.h"

#include "controls/controls.h"
#include "shell/form_view.h"
#include "forms/forms.h"
#include "shell/object_operations.h"
#include "shell/object_values.h"

#include "form_record.h"
#include "runtime_messages.h"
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

// One paste on its way: where it goes, and the object as it was when the
// paste began. Each handler answers 1 when it repainted the object, else 0.
struct Paste {
    HWND form_window;
    HGLOBAL record;
    int index;
    FormObject object;
};

int repaint(const Paste& p)
{
    invalidate_object(p.form_window, p.index);
    return 1;
}

// The clipboard's text, stored as the object's data; 0 when the clipboard
// holds none.
HGLOBAL store_pasted_text(const Paste& p)
{
    HGLOBAL text = clipboard_text(p.form_window);
    if (text)
        store_value(p.record, p.index, text, 0, 0, false);
    return text;
}

void show_window_text(HWND control, HGLOBAL text)
{
    if (LockedBlock<const char> chars(text); chars)
        SetWindowText(control, chars.get());
}

void show_list_items(HWND control, HGLOBAL text) { fill_list_box_from_text(control, text); }

// The step the text kinds share: the text stored, shown by the control in
// its way and the object repainted. Without a text or a control nothing is
// shown or repainted.
int paste_shown_text(const Paste& p, void (*show)(HWND control, HGLOBAL text))
{
    HGLOBAL text = store_pasted_text(p);
    if (!text || !p.object.control)
        return 0;
    show(p.object.control, text);
    return repaint(p);
}

// An edit keeps the text itself: while there is a control the object keeps
// no copy.
int paste_into_edit(const Paste& p)
{
    HWND control = p.object.control;
    if (!control) {
        store_pasted_text(p);
        return 0;
    }
    HGLOBAL text = clipboard_text(p.form_window);
    if (!text)
        return 0;
    show_window_text(control, text);
    GlobalFree(text);
    store_value(p.record, p.index, 0, 0, 0, false);
    return repaint(p);
}

// The table takes the text as its content through its owner commands.
int paste_into_table(const Paste& p)
{
    HWND control = p.object.control;
    HGLOBAL text = control ? clipboard_text(p.form_window) : 0;
    if (!text)
        return 0;
    SendMessage(control, TABLE_COMMAND, 0, MAKELONG(0, TABLE_FREE));
    SendMessage(control, TABLE_COMMAND, 0, MAKELONG(text, TABLE_TAKE));
    return repaint(p);
}

// A grid imports the clipboard's text into its cells (the selected block,
// else the whole grid) and repaints itself; the copy is freed.
int paste_into_grid(const Paste& p)
{
    HWND control = p.object.control;
    HGLOBAL text = control ? clipboard_text(p.form_window) : 0;
    if (!text)
        return 0;
    grid_set_text_block(control, text);
    GlobalFree(text);
    return 0;
}

// The box takes the first picture or text that the clipboard holds in place
// of its value, keeping the high bits of the sub-kind. A clipboard with
// nothing the box can take leaves its picture as it was, as the text kinds
// do: a failed paste must not throw the user's picture away.
int paste_into_picture_box(const Paste& p)
{
    WORD type = 0;
    DWORD value = clipboard_picture(p.form_window, &type);
    if (!value)
        return 0;
    WORD sub_kind = static_cast<WORD>((p.object.sub_kind & 0xF000) | type);
    store_value(p.record, p.index, LOWORD(value), HIWORD(value), sub_kind, true);
    return repaint(p);
}

// An owner-drawn button shows a picture instead of its caption; any other
// button takes the text as its caption.
int paste_into_button(const Paste& p)
{
    if (!is_owner_drawn_button(p.object))
        return paste_shown_text(p, show_window_text);
    WORD type = 0;
    if (DWORD value = clipboard_picture(p.form_window, &type)) {
        WORD sub_kind = static_cast<WORD>((p.object.sub_kind & 0xF000) | type);
        store_value(p.record, p.index, LOWORD(value), HIWORD(value), sub_kind, true);
        if (p.object.control)
            SetWindowText(p.object.control, "");
    }
    return repaint(p);
}

// A combo box is filled with the items but not repainted.
int paste_into_combo_box(const Paste& p)
{
    HGLOBAL text = store_pasted_text(p);
    if (text && p.object.control)
        fill_combo_box_from_text(p.object.control, text);
    return 0;
}

// A panel keeps the text without a repaint.
int paste_into_panel(const Paste& p)
{
    store_pasted_text(p);
    return 0;
}

// The drawn kinds and a Data Field's label show their text when painted.
int paste_drawn_text(const Paste& p) { return store_pasted_text(p) ? repaint(p) : 0; }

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
    Paste p{form_window, record, index, {}};
    if (!object_of(record, index, &p.object))
        return 0;
    switch (static_cast<ObjectKind>(p.object.kind)) {
    case ObjectKind::EditBox:
    case ObjectKind::InputBox: return paste_into_edit(p);
    case ObjectKind::Table: return paste_into_table(p);
    case ObjectKind::PictureTextBox: return paste_into_picture_box(p);
    case ObjectKind::Button: return paste_into_button(p);
    case ObjectKind::CustomControl: return paste_shown_text(p, show_window_text);
    case ObjectKind::ListBox:
    case ObjectKind::OptionList: return paste_shown_text(p, show_list_items);
    case ObjectKind::ComboBox: return paste_into_combo_box(p);
    case ObjectKind::Panel: return paste_into_panel(p);
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::DataField: return paste_drawn_text(p);
    case ObjectKind::ExtendedTable: return paste_into_grid(p);
    // Kinds that take nothing from the clipboard.
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::ScrollBar:
    case ObjectKind::LockedGroup: return 0;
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

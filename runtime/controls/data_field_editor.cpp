// The in-place editor of a form window's Data Fields: opening it over a
// field, taking its text back into the field, and the release of a field.
//
// One editor per form window serves all its fields: it is hidden, moved and
// reused, and made anew only when the field needs another class or style
// than the last editor opened (plain "edit", password "edit", or "tbpic"
// for picture text, which is always made anew so that it starts from its
// template). The form window's state holds the editor and the style handle
// of the record it serves. The editor holds one GdiCache use of the value
// font it shows, released when it takes another font or goes.
//
// Hiding the editor while it has the focus hands the focus to the form
// window, whose handling of the editor's EN_KILLFOCUS takes the edit into
// the field it showed; an event run there may change the form, so the
// object is read again after the hide.
#include "controls/data_field.h"

#include "controls/input_box.h"
#include "data/data_access.h"

#include "znldll.h"

#include "win/controls.h"

namespace {

enum class EditorKind { None, Plain, Password, Picture };

// The kind of the last editor opened in any form window.
EditorKind s_last_kind = EditorKind::None;

constexpr WORD RAW_TEXT_LIMIT = 255;
constexpr DWORD EDITOR_STYLE = WS_CHILD | ES_AUTOHSCROLL;

bool is_data_field(const FormObject& object) { return object.kind == static_cast<WORD>(ObjectKind::DataField); }

EditorKind kind_for(const FieldValue* field)
{
    if (!field)
        return EditorKind::Plain;
    if (field_type(*field) == FieldValueType::PictureText && !is_input_control_off(*field))
        return EditorKind::Picture;
    if (field_type(*field) == FieldValueType::Text && text_family(*field) == TextFamily::Password)
        return EditorKind::Password;
    return EditorKind::Plain;
}

void store_slot(HWND form_window, HWND editor, HGLOBAL record)
{
    LockedBlock<FormWindowState> state(form_state_block(form_window));
    if (!state)
        return;
    state->field_editor_window = editor;
    state->field_editor_style = record;
}

HWND create_editor(HWND form_window, EditorKind kind, WORD id)
{
    const char* class_name = kind == EditorKind::Picture ? znldll::PICTURE_EDIT_CLASS : "edit";
    DWORD style = EDITOR_STYLE | (kind == EditorKind::Password ? ES_PASSWORD : 0);
    HWND editor = CreateWindow(class_name, "", style, 0, 0, 0, 0, form_window, id,
                               GetWindowWord(form_window, GWW_HINSTANCE), nullptr);
    if (editor)
        SetWindowLong(editor, GWL_WNDPROC, wndproc_to_long(DATAFLDNEWPROC));
    return editor;
}

// The form's editor (hidden) for a field of that id and kind: the one it
// has when it can serve, else a new one.
HWND editor_for(HWND form_window, WORD id, EditorKind kind)
{
    HWND editor = field_editor_slot(form_window).editor;
    if (editor && !IsWindow(editor))
        editor = 0;
    if (editor && GetDlgCtrlID(editor) != id) {
        if (kind == EditorKind::Picture || kind != s_last_kind) {
            DestroyWindow(editor);
            editor = 0;
        } else {
            SetWindowWord(editor, GWW_ID, id);
        }
    }
    if (!editor)
        editor = create_editor(form_window, kind, id);
    s_last_kind = kind;
    return editor;
}

// The value rectangle in the form window's client area: the object's
// rectangle through the scroll mapping, inside its frame, laid out.
RECT value_rect(HWND form_window, const FormObject& object, const FieldValue* field)
{
    RECT area = form_rect_to_device(form_window, object.rect);
    int inset = (field ? field->label.border_pen.lopnWidth.x : 0) + 2;
    InflateRect(&area, -inset, -inset);
    area.right = static_cast<int16_t>(area.right - 1);
    if (field) {
        HDC screen = GetDC(form_window);
        layout_field_value_rect(screen, *field, &area, object.data);
        ReleaseDC(form_window, screen);
    }
    return area;
}

void send_template(HWND form_window, HWND editor, WORD variant)
{
    HGLOBAL list = 0;
    if (LockedBlock<FormRecord> form(form_window_record(form_window)); form)
        list = form->template_handle;
    if (!list)
        return;
    char text[znldll::TEMPLATE_ENTRY_SIZE] = "";
    get_edit_template(list, variant, text);
    SendMessage(editor, znldll::PICTURE_EDIT_SET_TEMPLATE, 0, pointer_to_lparam(text));
}

void give_value_font(HWND editor, const LOGFONT& value_font)
{
    HFONT font = static_cast<HFONT>(get_cached_gdi_object(&value_font, GdiTable::Fonts));
    HFONT old = static_cast<HFONT>(SendMessage(editor, WM_GETFONT, 0, 0));
    if (old == font) {
        release_cached_gdi_object(font, GdiTable::Fonts);
        return;
    }
    if (old)
        release_cached_gdi_object(old, GdiTable::Fonts);
    SendMessage(editor, WM_SETFONT, font, FALSE);
}

// What the editor starts with: with input control off the display form
// (raw text included) and any 255 characters, else the edit form up to the
// field's maximum length.
struct EditorText {
    std::string text;
    WORD limit;
};
EditorText editor_text_of(const FieldValue* field)
{
    if (!field)
        return {"", RAW_TEXT_LIMIT};
    if (is_input_control_off(*field))
        return {field_text(*field, true), RAW_TEXT_LIMIT};
    return {field_text(*field, false), field->max_length};
}

// What opening the editor over a field takes from the object and its
// record (a field without a usable record opens an empty plain editor).
struct EditorSetup {
    WORD id;
    EditorKind kind;
    HGLOBAL record;
    RECT area;
    WORD variant;
    LOGFONT font;
    EditorText start;
};

bool read_setup(HWND form_window, int index, EditorSetup* setup)
{
    FormObject object;
    if (!copy_form_object(form_window, index, &object) || !is_data_field(object))
        return false;
    LockedBlock<const FieldValue> locked(object.style);
    const FieldValue* field = locked && locked.size() >= sizeof(FieldValue) ? locked.get() : nullptr;
    setup->id = object.id;
    setup->kind = kind_for(field);
    setup->record = field ? object.style : HGLOBAL{0};
    setup->area = value_rect(form_window, object, field);
    setup->variant = field ? field->format_variant : 0;
    if (field)
        setup->font = field->value_style.font;
    setup->start = editor_text_of(field);
    return true;
}

// The editor's text as a new heap-1 text; 0 when it is empty.
HeapBlock take_editor_text(HWND editor)
{
    int length = GetWindowTextLength(editor);
    if (length <= 0)
        return 0;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowText(editor, text.data(), length + 1);
    return heap_strdup(0, text.c_str());
}

void tell_panel(HWND form_window, DWORD panel_binding, WORD object_id, const FormObject& object)
{
    HWND panel_window = HIWORD(panel_binding);
    note_bound_object_changed(LOWORD(panel_binding), panel_window ? panel_window : form_window, object_id,
                              object.field_options & 1);
}

// The value-changed event runs at once, even inside another action.
void raise_value_changed(HWND form_window, int index, const FormObject& object)
{
    if (!(object.event_mask & EVENT_VALUE_CHANGED))
        return;
    leave_action_guard();
    SendMessage(form_window, WM_RUN_OBJECT_ACTION, static_cast<WPARAM>(index), EVENT_VALUE_CHANGED);
}

bool editor_serves(const FieldEditorSlot& slot, const FormObject& object)
{
    return slot.editor && IsWindow(slot.editor) && GetDlgCtrlID(slot.editor) == object.id &&
           slot.record == object.style;
}

int commit_data_field(HWND form_window, DWORD panel_binding, int index, WORD object_id, const FormObject& object)
{
    FieldEditorSlot slot = field_editor_slot(form_window);
    if (!editor_serves(slot, object) || !SendMessage(slot.editor, EM_GETMODIFY, 0, 0))
        return 0;
    HeapBlock text = take_editor_text(slot.editor);
    SendMessage(slot.editor, EM_SETMODIFY, 0, 0);
    const char* chars = heap_text(text);
    std::string typed = chars ? chars : "";
    // Digits past those a double holds changed the number as typed, not the
    // double.
    bool is_other_number = is_other_typed_number(object.style, typed);
    FieldTextResult result = FieldTextResult::Unchanged;
    bool as_typed = false;
    {
        LockedBlock<FieldValue> field(object.style);
        if (!field || field.size() < sizeof(FieldValue)) {
            if (text)
                main_heap_free(text);
            return 0;
        }
        as_typed = is_input_control_off(*field);
        result = take_field_text(*field, text, as_typed);
    }
    if (!as_typed && result != FieldTextResult::Unreadable)
        keep_typed_number(object.style, typed);
    if (result == FieldTextResult::Unchanged && is_other_number && !as_typed)
        result = FieldTextResult::Changed;
    switch (result) {
    case FieldTextResult::Unchanged: return 0;
    case FieldTextResult::Unreadable:
        MessageBeep(0);
        SendMessage(slot.editor, EM_SETMODIFY, 1, 0);
        return FIELD_COMMIT_REFUSED;
    case FieldTextResult::Changed: break;
    }
    raise_value_changed(form_window, index, object);
    tell_panel(form_window, panel_binding, object_id, object);
    return 1;
}

bool is_edited_box(const FormObject& object)
{
    bool is_box = object.kind == static_cast<WORD>(ObjectKind::InputBox) ||
                  object.kind == static_cast<WORD>(ObjectKind::EditBox);
    return is_box && object.control && SendMessage(object.control, EM_GETMODIFY, 0, 0);
}

} // namespace

FieldEditorSlot field_editor_slot(HWND form_window)
{
    LockedBlock<FormWindowState> state(form_state_block(form_window));
    if (!state)
        return {0, 0};
    return {state->field_editor_window, state->field_editor_style};
}

HWND open_field_editor(HWND form_window, int index)
{
    FormObject object;
    if (!copy_form_object(form_window, index, &object) || !is_data_field(object))
        return 0;
    // The hide may run the events of the field the editor showed, so the
    // object is read after it.
    hide_field_editor(form_window);
    EditorSetup setup{};
    if (!IsWindow(form_window) || !read_setup(form_window, index, &setup))
        return 0;
    HWND editor = editor_for(form_window, setup.id, setup.kind);
    if (!editor)
        return 0;
    store_slot(form_window, editor, setup.record);
    const RECT& area = setup.area;
    MoveWindow(editor, area.left, area.top, area.right - area.left, area.bottom - area.top, FALSE);
    if (setup.kind == EditorKind::Picture)
        send_template(form_window, editor, setup.variant);
    if (setup.record)
        give_value_font(editor, setup.font);
    ShowWindow(editor, SW_SHOW);
    SetWindowText(editor, setup.start.text.c_str());
    SendMessage(editor, EM_LIMITTEXT, setup.start.limit, 0);
    SendMessage(editor, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    InvalidateRect(editor, nullptr, TRUE);
    UpdateWindow(editor);
    SetFocus(editor);
    return editor;
}

void hide_field_editor(HWND form_window)
{
    HWND editor = field_editor_slot(form_window).editor;
    if (editor && IsWindow(editor))
        ShowWindow(editor, SW_HIDE);
}

int commit_field_editor(HWND form_window, DWORD panel_binding, int index, WORD object_id)
{
    FormObject object;
    if (index < 0 || !copy_form_object(form_window, index, &object))
        return 0;
    if (is_data_field(object))
        return commit_data_field(form_window, panel_binding, index, object_id, object);
    if (!is_edited_box(object))
        return 0;
    tell_panel(form_window, panel_binding, object_id, object);
    SendMessage(object.control, EM_SETMODIFY, 0, 0);
    return 1;
}

int set_data_field_from_text(HWND form_window, int index, const FormObject& object, HeapBlock text, BOOL as_typed)
{
    if (index < 0) {
        if (text)
            main_heap_free(text);
        return 0;
    }
    if (!set_field_value_from_text(object.style, text, as_typed))
        return 0;
    if (as_typed)
        return 1;
    raise_value_changed(form_window, index, object);
    tell_panel(form_window, object.panel_link, object.id, object);
    FieldEditorSlot slot = field_editor_slot(form_window);
    if (editor_serves(slot, object) && IsWindowVisible(slot.editor))
        set_focus_to_object(form_window, NameOrId::object_id(object.id));
    return 1;
}

void release_data_field(HWND form_window, const FormObject& object)
{
    FieldEditorSlot slot = field_editor_slot(form_window);
    if (slot.record && slot.record == object.style) {
        if (slot.editor && IsWindow(slot.editor))
            ShowWindow(slot.editor, SW_HIDE);
        store_slot(form_window, field_editor_slot(form_window).editor, 0);
    }
    forget_typed_number(object.style);
    LockedBlock<FieldValue> field(object.style);
    if (field && field.size() >= sizeof(FieldValue))
        free_field_value_texts(*field.get());
}

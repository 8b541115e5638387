// The creators of Edit Box, List Box, Combo Box and Button controls and the
// loading of their values from the objects' data blocks, which hold
// NUL-terminated text.
#include "controls/standard_controls.h"

#include "controls/control_subclass.h"
#include "controls/input_box.h"
#include "controls/object_controls.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "win/controls.h"
#include "win/kernel_text.h"

#include <cstring>

namespace {

// Builds a form's standard controls from its objects. The creators find the object by the form
// window and id, make the window, subclass it before its text or items go in, and show it last. No
// creator holds a lock on a record or style block across the call that makes the window: what it
// needs is copied out first. Edit Box and Input Box text moves into the control and its data block
// is freed, while list, combo and button data stays with the object.
constexpr WPARAM COMBO_TEXT_LIMIT = 255;

// A copy of the form window's object with that id; false when there is none.
bool find_object(HGLOBAL record, WORD id, FormObject* object)
{
    // The copy stays usable after the lock ends, but a change to it never reaches the record. Code
    // that must alter the object, such as set_control_text, finds the entry in the locked record
    // itself.
    LockedBlock<FormRecord> form(record);
    int index = form ? find_object_index(form.get(), id) : -1;
    if (index < 0)
        return false;
    *object = form_objects(form.get())[index];
    return true;
}

// The object's creation style: its record's, or the kind's default.
DWORD object_style(HWND form_window, WORD id)
{
    FormObject object{};
    return find_object(form_window_record(form_window), id, &object) ? control_window_style(object) : 0;
}

// The id goes in the menu argument of CreateWindow, which for a child window is its control id.
// Later lookups with GetDlgCtrlID depend on it.
HWND create_standard_control(LPCSTR class_name, LPCSTR title, DWORD style, int left, int top, int width,
                             int height, HWND form_window, WORD id, HINSTANCE instance)
{
    return CreateWindow(class_name, title, style | WS_CLIPSIBLINGS, left, top, width, height, form_window, id,
                        instance, nullptr);
}

HINSTANCE form_instance(HWND form_window) { return GetWindowWord(form_window, GWW_HINSTANCE); }

constexpr DWORD EDIT_TEXT_SEGMENT_SIZE = 512;

// The instance of a form's Edit Boxes: the form's block of edit texts, made
// with its first Edit Box; the form window's instance when there is no
// block to be had.
HINSTANCE edit_instance(HWND form_window)
{
    // A 16-bit edit control keeps its text in the local heap of the data segment passed as its
    // instance. A block of the form's own therefore keeps these texts out of the program's heap.
    LockedBlock<FormWindowState> state(form_state_block(form_window));
    if (!state)
        return form_instance(form_window);
    // The handle is kept in the form's state, so later Edit Boxes share the block. If the
    // allocation fails the field stays 0 and the next Edit Box tries again.
    if (!state->edit_text_segment)
        state->edit_text_segment = GlobalAlloc(GHND | GMEM_SHARE, EDIT_TEXT_SEGMENT_SIZE);
    return state->edit_text_segment ? state->edit_text_segment : form_instance(form_window);
}

// The inner edit of a drop-down combo box: its first child of class "Edit".
HWND combo_inner_edit(HWND combo)
{
    // Class names are compared without regard to case, since the system may report "Edit" in
    // another spelling of capitals.
    for (HWND child = GetWindow(combo, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16];
        if (GetClassName(child, name, sizeof name) && lstrcmpi(name, "Edit") == 0)
            return child;
    }
    return 0;
}

// The combo type is a number in the two low bits, not a set of flags, so the whole field must be
// compared. CBS_DROPDOWN is 2 and CBS_DROPDOWNLIST is 3: testing the bits with a plain AND would
// take a 2 for a drop-down list as well.
bool is_drop_down_list(DWORD style) { return (style & 0x0003) == CBS_DROPDOWNLIST; }

} // namespace

WORD button_ignore_next_click = 0;

void show_control(HWND control, BOOL show)
{
    if (!show)
        return;
    ShowWindow(control, SW_SHOWNORMAL);
    SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Paints now instead of waiting for the message loop. It has to follow ShowWindow, because a
    // hidden window has nothing to update.
    UpdateWindow(control);
}

HWND create_edit_box(LPCSTR, int left, int top, int width, int height, HWND form_window, BOOL show, WORD id)
{
    DWORD style = object_style(form_window, id);
    HWND control = create_standard_control("EDIT", nullptr, style, left, top, width, height, form_window, id,
                                           edit_instance(form_window));
    if (!control)
        return 0;
    subclass_control(control, ControlClass::Edit);
    set_control_text(form_window_record(form_window), control, id);
    show_control(control, show);
    return control;
}

HWND create_list_box(LPCSTR name, int left, int top, int width, int height, HWND form_window, BOOL show, WORD id)
{
    DWORD style = object_style(form_window, id);
    LPCSTR title = nullptr;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. The comparison keeps a list box
    // that merely has a border from being treated as one with a title.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        // WS_TABSTOP has the same value as WS_MAXIMIZEBOX, so on a window with a caption the bit
        // could bring up a maximize box.
        style &= ~static_cast<DWORD>(WS_TABSTOP);
        title = name;
    }
    HWND control = create_standard_control("LISTBOX", title, style, left, top, width, height, form_window, id,
                                           form_instance(form_window));
    if (!control)
        return 0;
    subclass_control(control, ControlClass::ListBox);
    fill_list_control(form_window_record(form_window), control, id, LB_ADDSTRING);
    show_control(control, show);
    return control;
}

HWND create_combo_box(LPCSTR, int left, int top, int width, int height, HWND form_window, BOOL show, WORD id)
{
    DWORD style = object_style(form_window, id);
    HWND control = create_standard_control("COMBOBOX", nullptr, style, left, top, width, height, form_window, id,
                                           form_instance(form_window));
    if (!control)
        return 0;
    subclass_control(control, ControlClass::ComboBox);
    // A drop-down list shows its selection without an edit child. The other combo types take
    // typing in their inner edit, whose messages do not pass through the combo's own procedure,
    // hence a second subclass.
    if (!is_drop_down_list(style)) {
        if (HWND edit = combo_inner_edit(control))
            subclass_control(edit, ControlClass::ComboEdit);
    }
    fill_list_control(form_window_record(form_window), control, id, CB_ADDSTRING);
    // Limits what the user can type into the edit part; items already added keep their length.
    SendMessage(control, CB_LIMITTEXT, COMBO_TEXT_LIMIT, 0);
    show_control(control, show);
    return control;
}

HWND create_button(LPCSTR, int left, int top, int width, int height, HWND form_window, BOOL show, WORD id)
{
    // Reads the whole object, not just its style, because the caption depends on its data and
    // sub-kind too. Without an object no button is made.
    FormObject object{};
    if (!find_object(form_window_record(form_window), id, &object))
        return 0;
    HWND control = create_standard_control("BUTTON", nullptr, control_window_style(object), left, top, width,
                                           height, form_window, id, form_instance(form_window));
    if (!control)
        return 0;
    subclass_control(control, ControlClass::Button);
    // Bitmap and metafile picture buttons keep their picture in the data.
    if (object.data && picture_kind(object.sub_kind) < PICTURE_BITMAP)
        SetWindowText(control, text_of_handle(object.data).c_str());
    show_control(control, show);
    return control;
}

HWND create_input_box_control(FormObject& object, HWND form_window, int left, int top, int right, int bottom,
                              BOOL show)
{
    // Zeroed at the start because the text copies below leave out the last byte of each array.
    // That byte stays NUL, so a text that fills its field in the record still ends.
    InputBoxDescription d{};
    {
        LockedBlock<InputBoxStyle> style(object.style);
        // A block shorter than the structure is refused before any field is read from it.
        if (!style || style.size() < sizeof(InputBoxStyle))
            return 0;
        d.id = object.id;
        d.font = style->control.head.font;
        d.left = static_cast<int16_t>(left);
        d.top = static_cast<int16_t>(top);
        d.right = static_cast<int16_t>(right);
        d.bottom = static_cast<int16_t>(bottom);
        // A length of 0 in the record means none was given, and the box gets 255.
        d.max_length = style->max_length ? style->max_length : 255;
        d.decimals = style->decimals;
        d.options = style->control.option_91;
        d.input_type = style->input_type;
        d.fill_character = input_box_fill_character(d.input_type);
        d.background_color = style->control.head.fill_color;
        d.text_color = style->control.head.text_color;
        // Visibility travels in the description, as this creator does not call show_control.
        d.visible = show ? 1 : 0;
        std::memcpy(d.template_text, style->template_text, sizeof d.template_text - 1);
        d.procedure_kind = style->procedure_kind;
        std::memcpy(d.procedure_text, style->procedure_text, sizeof d.procedure_text - 1);
        std::memcpy(d.help_text, style->help_text, sizeof d.help_text - 1);
    }
    HWND box = create_input_box(form_window, d);
    if (!box)
        return 0;
    subclass_control(box, ControlClass::LineEdit);
    // Clears the data handle in the form's record. If `object` is a separate copy, its own handle
    // still names the freed block and must not be used afterwards.
    set_control_text(form_window_record(form_window), box, object.id);
    if (object.flags & OBJECT_REFUSES_FOCUS)
        EnableWindow(box, FALSE);
    return box;
}

void set_control_text(HGLOBAL record, HWND control, WORD id)
{
    LockedBlock<FormRecord> form(record);
    int index = form ? find_object_index(form.get(), id) : -1;
    if (index < 0)
        return;
    // A reference into the locked record, so that clearing the handle below lasts.
    FormObject& object = form_objects(form.get())[index];
    if (object.data) {
        SetWindowText(control, text_of_handle(object.data).c_str());
        GlobalFree(object.data);
        // With the handle cleared, a second call leaves the control's text alone instead of
        // reading or freeing the block again.
        object.data = 0;
    }
    // Only a length above 0 is sent. For 0 the box keeps the limit it was created with.
    if (object.kind == static_cast<WORD>(ObjectKind::InputBox)) {
        LockedBlock<InputBoxStyle> style(object.style);
        if (style && style.size() >= sizeof(InputBoxStyle) && style->max_length != 0)
            SendMessage(control, EM_LIMITTEXT, style->max_length, 0);
    }
}

void fill_list_control(HGLOBAL record, HWND control, WORD id, UINT add_message)
{
    FormObject object{};
    if (!find_object(record, id, &object) || !object.data)
        return;
    // The message only selects the filler: any value other than LB_ADDSTRING is handled as a combo
    // box.
    if (add_message == LB_ADDSTRING)
        fill_list_box_from_text(control, object.data);
    else
        fill_combo_box_from_text(control, object.data);
}

// These four give the style before the creators adjust it. The real window also has
// WS_CLIPSIBLINGS, and a list box with a caption lacks WS_TABSTOP.
DWORD get_edit_style(const FormObject& object) { return control_window_style(object); }
DWORD get_list_style(const FormObject& object) { return control_window_style(object); }
DWORD get_combo_style(const FormObject& object) { return control_window_style(object); }
DWORD get_button_style(const FormObject& object) { return control_window_style(object); }

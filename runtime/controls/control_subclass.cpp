// The subclass procedures of the standard control classes. Edit Boxes,
// Input Boxes and List Boxes pass everything to the common control
// procedure; Combo Boxes colour their dropped list first; Buttons show the
// focused push button as the default one and keep a radio button's focus
// click from running its action. The inner edit of a drop-down Combo Box
// handles its own keys and presses for the combo box's object and does not
// pass through the common procedure.
#include "controls/control_subclass.h"

#include "controls/control_input.h"
#include "controls/object_controls.h"
#include "controls/option_list.h"
#include "controls/scroll_bar.h"
#include "controls/standard_controls.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "win/controls.h"
#include "win/modules.h"

namespace {

struct Subclass {
    WNDPROC subclass_proc;
    WNDPROC instance;
    WNDPROC class_proc;
};

Subclass s_subclasses[] = {
#define X(name, proc) {proc, nullptr, nullptr},
    FOR_EACH_SUBCLASSED_CLASS(X)
#undef X
};

Subclass& subclass_of(ControlClass control_class) { return s_subclasses[static_cast<int>(control_class)]; }

// Calls the kept class procedure; 0 while the class has none.
LRESULT call_class(ControlClass control_class, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC proc = class_procedure(control_class);
    return proc ? CallWindowProc(proc, hwnd, message, wparam, lparam) : 0;
}

LRESULT pass_on(ControlClass control_class, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    return object_control_proc(hwnd, message, wparam, lparam, class_procedure(control_class));
}

// Edit Boxes answer double clicks, so the EDIT class gets CS_DBLCLKS when
// it is subclassed first.
void prepare_class(HWND control, ControlClass control_class)
{
    if (control_class == ControlClass::Edit)
        SetClassWord(control, GCW_STYLE, static_cast<WORD>(GetClassWord(control, GCW_STYLE) | CS_DBLCLKS));
}

// WM_CTLCOLOR of a combo box: its dropped list takes the colours of the
// static part. 0 when the object gives no colours.
HBRUSH combo_colors(HWND combo, HDC hdc, WORD color_type)
{
    if (color_type == CTLCOLOR_LISTBOX)
        color_type = CTLCOLOR_STATIC;
    return set_control_colors(combo, hdc, color_type);
}

// While a radio button takes the focus, the messages its class procedure
// sends it (checking it, say) keep the ignore-next-click mark.
bool s_button_taking_focus = false;

bool is_radio_button(DWORD style)
{
    DWORD type = style & 0x0F;
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool is_push_button(DWORD style)
{
    DWORD type = style & 0x0F;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The inner edit's object: the combo box's, in the combo box's form window.
struct ComboEditContext {
    HWND combo;
    HWND form_window;
    int index;
    WORD id;
};

ComboEditContext combo_edit_context(HWND edit)
{
    ComboEditContext c{};
    c.combo = GetParent(edit);
    c.form_window = GetParent(c.combo);
    WORD kind = 0;
    c.index = find_object_by_control(c.form_window, c.combo, &kind);
    c.id = static_cast<WORD>(GetDlgCtrlID(c.combo));
    return c;
}

// Enter or Tab leaves the combo box when its field agrees; the form's
// Evaluation procedures run first.
bool combo_field_leaves(const ComboEditContext& c)
{
    if (!validate_object_on_leave(c.form_window, form_window_record(c.form_window), c.combo))
        return false;
    run_evaluation_procedures(c.form_window, nullptr);
    return true;
}

LRESULT combo_edit_key_down(HWND edit, const ComboEditContext& c, WPARAM key, LPARAM lparam)
{
    raise_key_down_event(c.form_window, key);
    if (key == VK_RETURN) {
        if (combo_field_leaves(c)) {
            post_notification(c.form_window, c.id, c.combo, NOTIFY_ENTER);
            SetFocus(c.form_window);
            SetFocus(edit);
        }
        return 0;
    }
    if (key == VK_TAB) {
        if (combo_field_leaves(c))
            leave_by_tab(c.form_window, c.index, c.id, c.combo);
        return 0;
    }
    return call_class(ControlClass::ComboEdit, edit, WM_KEYDOWN, key, lparam);
}

LRESULT combo_edit_char(HWND edit, const ComboEditContext& c, WPARAM character, LPARAM lparam)
{
    raise_key_event(c.form_window, character);
    if (character == VK_TAB)
        return 0;
    if (post_accelerator_click(c.form_window, character))
        return 0;
    if (character == VK_RETURN)
        return 0;
    return call_class(ControlClass::ComboEdit, edit, WM_CHAR, character, lparam);
}

LRESULT combo_edit_press(HWND edit, const ComboEditContext& c, WPARAM wparam, LPARAM lparam)
{
    HWND focus_before = GetFocus();
    if (focus_before != edit && !focus_change_allowed(c.form_window, c.index, focus_before))
        return 0;
    LRESULT result = call_class(ControlClass::ComboEdit, edit, WM_LBUTTONDOWN, wparam, lparam);
    post_missed_release(edit, focus_before, wparam, lparam);
    return result;
}

} // namespace

WNDPROC class_procedure(ControlClass control_class) { return subclass_of(control_class).class_proc; }

void subclass_control(HWND control, ControlClass control_class)
{
    Subclass& s = subclass_of(control_class);
    if (!s.instance) {
        s.instance = proc_cast<WNDPROC>(MakeProcInstance(to_farproc(s.subclass_proc), GetWindowWord(control, GWW_HINSTANCE)));
        s.class_proc = wndproc_from_long(GetWindowLong(control, GWL_WNDPROC));
        prepare_class(control, control_class);
    }
    SetWindowLong(control, GWL_WNDPROC, wndproc_to_long(s.instance));
}

LRESULT CALLBACK NEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return pass_on(ControlClass::Edit, control, message, wparam, lparam);
}

LRESULT CALLBACK NEWLINEPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return pass_on(ControlClass::LineEdit, control, message, wparam, lparam);
}

LRESULT CALLBACK LISTBNEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return pass_on(ControlClass::ListBox, control, message, wparam, lparam);
}

LRESULT CALLBACK COMBONEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_CTLCOLOR) {
        if (HBRUSH brush = combo_colors(control, static_cast<HDC>(wparam), HIWORD(lparam)))
            return brush;
    }
    return pass_on(ControlClass::ComboBox, control, message, wparam, lparam);
}

LRESULT CALLBACK BUTNEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (!s_button_taking_focus)
        button_ignore_next_click = 0;
    if (message != WM_SETFOCUS && message != WM_KILLFOCUS)
        return pass_on(ControlClass::Button, control, message, wparam, lparam);

    bool is_gaining = message == WM_SETFOCUS;
    DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    if (is_push_button(style))
        PostMessage(control, BM_SETSTYLE, is_gaining ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, MAKELPARAM(TRUE, 0));
    if (!is_radio_button(style))
        return pass_on(ControlClass::Button, control, message, wparam, lparam);
    button_ignore_next_click = is_gaining ? 1 : 0;
    s_button_taking_focus = is_gaining;
    LRESULT result = pass_on(ControlClass::Button, control, message, wparam, lparam);
    s_button_taking_focus = false;
    return result;
}

LRESULT CALLBACK COMBOEDNEWPROC(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_KEYDOWN: return combo_edit_key_down(edit, combo_edit_context(edit), wparam, lparam);
    case WM_CHAR: return combo_edit_char(edit, combo_edit_context(edit), wparam, lparam);
    case WM_LBUTTONDOWN: return combo_edit_press(edit, combo_edit_context(edit), wparam, lparam);
    }
    return call_class(ControlClass::ComboEdit, edit, message, wparam, lparam);
}

// Option-list objects. The class "ZNLOptionList" is ZNLDLL's, registered
// when the program starts; the subclass procedure of the objects' controls
// sits on top of it, as on every object control.
#include "controls/option_list.h"

#include "controls/control_subclass.h"
#include "controls/object_controls.h"
#include "controls/standard_controls.h"

#include "znldll.h"

DWORD get_option_list_style(const FormObject& object) { return control_window_style(object); }

HWND create_option_list(FormObject& object, HWND form_window, int left, int top, int right, int bottom, BOOL show)
{
    HINSTANCE instance = GetWindowWord(form_window, GWW_HINSTANCE);
    DWORD style = get_option_list_style(object) | WS_CLIPSIBLINGS;
    HWND control = CreateWindow(znldll::OPTION_LIST_CLASS, nullptr, style, left, top, right - left, bottom - top,
                                form_window, object.id, instance, nullptr);
    if (!control)
        return 0;
    subclass_control(control, ControlClass::OptionList);
    if (object.data) {
        SendMessage(control, OPTION_LIST_TAKE_ITEMS, 0, static_cast<LPARAM>(object.data));
        object.data = 0;
    }
    show_control(control, show);
    return control;
}

LRESULT CALLBACK OPTLISTNEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return object_control_proc(control, message, wparam, lparam, class_procedure(ControlClass::OptionList));
}

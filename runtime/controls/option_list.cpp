// Option-list objects and the "ZNLOptionList" class. The class is a list box
// (it reuses the "LISTBOX" class procedure) that always notifies its parent
// and takes its items over from a block; the subclass procedure of the
// objects' controls sits on top of it, as on every object control.
#include "controls/option_list.h"

#include "controls/control_subclass.h"
#include "controls/object_controls.h"
#include "controls/standard_controls.h"
#include "forms/forms.h"

#include "win/controls.h"

#include <cstring>

namespace {

WNDPROC s_list_box_proc = nullptr;

// Adds the block's texts to the list and frees the block.
void take_items(HWND list, HGLOBAL block)
{
    {
        LockedBlock<const char> items(block);
        DWORD size = items.size();
        const char* text = items.get();
        for (DWORD at = 0; at < size && text[at];) {
            size_t length = strnlen(text + at, size - at);
            if (at + length >= size)
                break;
            SendMessage(list, LB_ADDSTRING, 0, pointer_to_lparam(text + at));
            at += static_cast<DWORD>(length) + 1;
        }
    }
    if (block)
        GlobalFree(block);
}

LRESULT CALLBACK option_list_class_proc(HWND list, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE)
        SetWindowLong(list, GWL_STYLE, GetWindowLong(list, GWL_STYLE) | LBS_NOTIFY);
    if (message == OPTION_LIST_TAKE_ITEMS) {
        take_items(list, static_cast<HGLOBAL>(lparam));
        return 0;
    }
    return CallWindowProc(s_list_box_proc, list, message, wparam, lparam);
}

} // namespace

BOOL register_option_list_class(HINSTANCE instance)
{
    WNDCLASS existing{};
    if (GetClassInfo(instance, OPTION_LIST_CLASS, &existing))
        return TRUE;
    WNDCLASS wc{};
    if (!GetClassInfo(0, "LISTBOX", &wc))
        return FALSE;
    s_list_box_proc = wc.lpfnWndProc;
    wc.style |= CS_GLOBALCLASS;
    wc.lpfnWndProc = option_list_class_proc;
    wc.hInstance = instance;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = OPTION_LIST_CLASS;
    return RegisterClass(&wc) != 0;
}

DWORD get_option_list_style(const FormObject& object) { return control_window_style(object); }

HWND create_option_list(FormObject& object, HWND form_window, int left, int top, int right, int bottom, BOOL show)
{
    HINSTANCE instance = GetWindowWord(form_window, GWW_HINSTANCE);
    register_option_list_class(instance);
    DWORD style = get_option_list_style(object) | WS_CLIPSIBLINGS;
    HWND control = CreateWindow(OPTION_LIST_CLASS, nullptr, style, left, top, right - left, bottom - top,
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

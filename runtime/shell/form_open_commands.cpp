// The commands that open forms over the calling one: POPUP, MODALPOPUP and
// POPIN, and the zoom outline between two objects (ZOOMEFFECT).
#include "shell/action_commands.h"

#include "shell/form_frame.h"
#include "shell/form_window.h"
#include "shell/runtime_state.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

// The step values of the zoom between two objects.
constexpr int zoom_steps = 20;
constexpr int zoom_trail = 8;

// Opens application_file_name from the form window in the mode, zoomed from
// or placed over the object's rectangle.
HWND open_form_over_object(HWND form_window, int object_index, const char* file_name, int mode)
{
    if (!set_application_form_name(file_name))
        return 0;
    get_object_device_rect(form_window, object_index, &origin_rect);
    return create_form_window(form_window, application_file_name, mode);
}

void to_screen(HWND form_window, RECT* rect)
{
    POINT top_left{rect->left, rect->top};
    POINT bottom_right{rect->right, rect->bottom};
    ClientToScreen(form_window, &top_left);
    ClientToScreen(form_window, &bottom_right);
    SetRect(rect, top_left.x, top_left.y, bottom_right.x, bottom_right.y);
}

} // namespace

void popup_command(HWND form_window, int object_index, const char* file_name)
{
    open_form_over_object(form_window, object_index, file_name, FORM_OPEN_POPUP);
}

void modal_popup_command(HWND form_window, int object_index, const char* file_name)
{
    if (!open_form_over_object(form_window, object_index, file_name, FORM_OPEN_POPUP)) {
        PostMessage(form_window, WM_POPUP_CLOSED, 0, 0);
        return;
    }
    ReleasedActionGuard released;
    EnableWindow(form_window, FALSE);
}

void popin_command(HWND form_window, NameOrId target, const char* file_name)
{
    int index = find_object_by_name(form_window, target, nullptr, nullptr);
    if (index >= 0)
        open_form_over_object(form_window, index, file_name, FORM_OPEN_POPIN);
}

void zoom_effect_command(HWND form_window, NameOrId to_object, NameOrId from_object)
{
    RECT from, to;
    get_object_device_rect(form_window, find_object_by_name(form_window, from_object, nullptr, nullptr), &from);
    get_object_device_rect(form_window, find_object_by_name(form_window, to_object, nullptr, nullptr), &to);
    to_screen(form_window, &from);
    to_screen(form_window, &to);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!screen)
        return;
    zoom_between_rects(screen, from, to, zoom_steps, zoom_trail, zoom_steps, zoom_trail);
    DeleteDC(screen);
}

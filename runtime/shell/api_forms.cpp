// The forms and windows of the native handlers' C API: popups, pop-ins and
// CHAIN through the executor, forms opened at an object, the zoom switch,
// refusing a close, the saved paint block and the MDI children of a frame.
#include "shell/api_forms.h"

#include "shell/api_parts.h"
#include "shell/drag_records.h"
#include "shell/form_events.h"
#include "shell/form_window.h"
#include "shell/mdi_forms.h"
#include "native_api.h"
#include "shell/object_actions.h"
#include "shell/object_values.h"
#include "win/gdi.h"
#include "win/mdi.h"
#include "win/user.h"

#include <cstring>

namespace {

// The limit given to form_file_name for the finished name, extension included. Both ways of
// opening a form use it, so they refuse the same names.
constexpr size_t form_name_size = 80;

// The rectangle reaches the new window through the shared origin_rect and not as an argument, so
// it has to be set before create_form_window. The name is checked before that, and a refused name
// leaves the rectangle as it was.
HWND open_form_over(HWND form_window, int object_index, const char* file_name, int mode)
{
    char name[form_name_size];
    if (!form_file_name(file_name ? file_name : "", name, sizeof name))
        return 0;
    // Index 0 is a real object; only a negative index means none. Clearing the rectangle then
    // keeps the one from an earlier opening from being used again.
    if (object_index >= 0)
        get_object_device_rect(form_window, object_index, &origin_rect);
    else
        SetRectEmpty(&origin_rect);
    return create_form_window(form_window, name, mode);
}

// The index of the object with the id, 0 when none has it.
int index_of_id_or_first(HWND form, int16_t id)
{
    // The id is looked up as an unsigned word. Callers can't tell an unknown id from the first
    // object, and they never get a negative index from here.
    int index = find_object_by_name(form, NameOrId::object_id(static_cast<WORD>(id)), nullptr, nullptr);
    return index < 0 ? 0 : index;
}

int16_t open_popup_command(HWND form, int16_t id, const char* file, ActionCode code)
{
    return static_cast<int16_t>(execute_system_action(form, index_of_id_or_first(form, id), static_cast<WORD>(code),
                                                      0, "", file ? file : ""));
}

int32_t arrange(HWND form, UINT message) { return arrange_mdi_children(form, message); }

// The restore or maximize of an MDI child goes through its client; a
// window outside one is shown so.
void restore_or_maximize(HWND form, HWND child, UINT message, int show)
{
    // The client keeps track of which child is active or maximized, so the change has to go
    // through it; calling ShowWindow on the child would bypass that.
    if (HWND client = get_mdi_client(form))
        SendMessage(client, message, child, 0);
    else
        ShowWindow(child, show);
}

} // namespace

HWND open_form_at_object_index(HWND form_window, int object_index, const char* file_name)
{
    return open_form_over(form_window, object_index, file_name, FORM_OPEN_POPUP);
}

// An object that is found opens the form as a pop-in over its rectangle. A name that isn't found
// still opens the form, but in popup mode.
HWND open_form_at_named_object(HWND form_window, NameOrId name, const char* file_name)
{
    int index = find_object_by_name(form_window, name, nullptr, nullptr);
    if (index >= 0)
        return open_form_over(form_window, index, file_name, FORM_OPEN_POPIN);
    // This path can't hand the negative index to open_form_over, which would set an empty
    // rectangle and not the one-pixel one, so it repeats the name check itself.
    char checked[form_name_size];
    if (!form_file_name(file_name ? file_name : "", checked, sizeof checked))
        return 0;
    SetRect(&origin_rect, 0, 0, 1, 1);
    return create_form_window(form_window, checked, FORM_OPEN_POPUP);
}

int16_t api_popup(HWND form, int16_t id, const char* file) noexcept
{
    return open_popup_command(form, id, file, ActionCode::Popup);
}

int16_t api_modalpopup(HWND form, int16_t id, const char* file) noexcept
{
    int16_t result = open_popup_command(form, id, file, ActionCode::ModalPopup);
    // Waits only after a non-zero result, because after a failed opening there is nothing to wait
    // for. The caller gets the result of the opening, not of the wait.
    if (result)
        wait_for_form_close(form);
    return result;
}

int16_t api_popin(HWND form, const char* name, const char* text) noexcept
{
    // The object goes over by name in the first text, so the index argument is a plain 0, unlike
    // in open_popup_command, which resolves an id to an index.
    return static_cast<int16_t>(
        execute_system_action(form, 0, static_cast<WORD>(ActionCode::Popin), 0, api_object_name(name),
                              text ? text : ""));
}

int16_t api_chain(HWND form, const char* file) noexcept
{
    return static_cast<int16_t>(
        execute_system_action(form, 0, static_cast<WORD>(ActionCode::Chain), 0, "", file ? file : ""));
}

int16_t api_open_form_at_object(HWND form, int16_t id, const char* file) noexcept
{
    // Opens the window directly and not through the executor, and returns its handle in 16 bits.
    // An unknown id zooms from the first object.
    return static_cast<int16_t>(open_form_at_object_index(form, index_of_id_or_first(form, id), file));
}

int16_t api_open_form_at_named_object(HWND form, const char* name, const char* file) noexcept
{
    return static_cast<int16_t>(open_form_at_named_object(form, api_object_name(name), file));
}

int16_t api_set_zoom_switch(int16_t on) noexcept
{
    return api_set_switch(&zoom_enabled, on);
}

int16_t api_cancel_close(HWND form) noexcept
{
    // The refusal is kept with the form's state, so a window without such a state is turned away
    // with 0.
    if (!form_state_block(form))
        return 0;
    set_close_refused(form, 1);
    return 1;
}

int16_t api_get_drop_record(HWND form, char* buffer) noexcept
{
    // The record is written straight into the caller's memory, which must have room for a whole
    // DragRecord.
    return buffer ? static_cast<int16_t>(get_last_drop_record(form, reinterpret_cast<DragRecord*>(buffer))) : 0;
}

int16_t api_get_paint_struct(HWND, char* buffer) noexcept
{
    if (!buffer)
        return 0;
    // Starts zeroed and is copied out whatever get_paint_info returns, so the buffer holds defined
    // bytes even when the result is 0. The caller must provide sizeof(PAINTSTRUCT) bytes.
    PAINTSTRUCT paint{};
    int16_t kept = static_cast<int16_t>(get_paint_info(&paint));
    std::memcpy(buffer, &paint, sizeof paint);
    return kept;
}

int32_t api_mdi_cascade(HWND form) noexcept { return arrange(form, WM_MDICASCADE); }
int32_t api_mdi_tile(HWND form) noexcept { return arrange(form, WM_MDITILE); }
int32_t api_mdi_arrange_icons(HWND form) noexcept { return arrange(form, WM_MDIICONARRANGE); }
// The cast keeps the low word of the reply, where 16-bit Windows puts the handle of the active
// child; the maximized flag in the high word is dropped.
int16_t api_mdi_get_active(HWND form) noexcept { return static_cast<int16_t>(arrange(form, WM_MDIGETACTIVE)); }

int16_t api_mdi_activate(HWND form, int16_t child) noexcept
{
    return static_cast<int16_t>(send_mdi_message(form, WM_MDIACTIVATE, static_cast<HWND>(child)));
}

int16_t api_mdi_close_active(HWND form) noexcept
{
    // The value in the handle's place is a choice and not a window: 1 for the active child here, 0
    // for all children in api_mdi_close_all.
    return static_cast<int16_t>(send_mdi_message(form, WM_MDIDESTROY, 1));
}

int16_t api_mdi_close_all(HWND form) noexcept
{
    return static_cast<int16_t>(send_mdi_message(form, WM_MDIDESTROY, 0));
}

// Mode 1 shows or restores the child, 2 minimizes it and 3 maximizes it. Any other mode returns 0,
// as does a handle that is no window.
int16_t api_mdi_show(HWND form, int16_t child_word, int32_t mode) noexcept
{
    HWND child = static_cast<HWND>(child_word);
    if (!IsWindow(child))
        return 0;
    switch (mode) {
    case 1:
        // A hidden child is only made visible and keeps its size and state. If it was minimized, a
        // second call with mode 1 restores it.
        if (IsWindowVisible(child))
            restore_or_maximize(form, child, WM_MDIRESTORE, SW_RESTORE);
        else
            ShowWindow(child, SW_SHOW);
        return 1;
    case 2: ShowWindow(child, SW_SHOWMINIMIZED); return 1;
    case 3:
        // A hidden child is made visible first, so that the maximize acts on a window already on
        // screen.
        if (!IsWindowVisible(child))
            ShowWindow(child, SW_SHOW);
        restore_or_maximize(form, child, WM_MDIMAXIMIZE, SW_MAXIMIZE);
        return 1;
    }
    return 0;
}

// The system commands of the native handlers' C API: each function runs one
// command through the executor with object index 0 and event 0, and answers
// the executor's result (0 when the executor was busy and dropped it); SAVE
// answers whether the file was written. The object a command works on may
// be named by its name or by its id.
#include "native_api.h"

#include "shell/action_commands.h"
#include "shell/api_parts.h"
#include "shell/object_actions.h"
#include "shell/object_focus.h"
#include "win/user.h"

#include <cstdio>
#include <cstring>

namespace {

int16_t object_command(HWND form, ActionCode code, const char* name, const char* second = "")
{
    return api_run_command(form, code, api_object_name(name), second ? second : "");
}

// LOAD takes the file name only when it has at most 80 characters: a longer
// one, cut, would name another file.
constexpr size_t load_name_length = 80;

} // namespace

int16_t api_hide(HWND form, const char* name) noexcept { return object_command(form, ActionCode::Hide, name); }
int16_t api_show(HWND form, const char* name) noexcept { return object_command(form, ActionCode::Show, name); }
int16_t api_setcheck(HWND form, const char* name, const char* others) noexcept
{
    char others_text[ACTION_TEXT_SIZE];
    return object_command(form, ActionCode::SetCheck, name, api_name_text(form, others, others_text));
}
int16_t api_uncheck(HWND form, const char* name) noexcept { return object_command(form, ActionCode::Uncheck, name); }
int16_t api_display(HWND form, const char* name, const char* file) noexcept
{
    return object_command(form, ActionCode::Display, name, file);
}
int16_t api_click(HWND form, const char* name) noexcept { return object_command(form, ActionCode::Click, name); }
int16_t api_sendclick(HWND form, const char* name) noexcept
{
    return object_command(form, ActionCode::SendClick, name);
}
int16_t api_close(HWND form) noexcept { return api_run_command(form, ActionCode::Close); }
int16_t api_close_if_window(HWND form) noexcept { return IsWindow(form) ? api_close(form) : 0; }
int16_t api_print_form(HWND form) noexcept { return api_run_command(form, ActionCode::Print); }
int16_t api_message(HWND form, const char* caption, const char* message) noexcept
{
    return api_run_command(form, ActionCode::Message, caption, message ? message : "");
}
int16_t api_clear(HWND form, const char* name) noexcept { return object_command(form, ActionCode::Clear, name); }
int16_t api_setfocus(HWND form, const char* name) noexcept
{
    return static_cast<int16_t>(set_focus_to_object(form, api_object_name(name)));
}
int16_t api_run(HWND form, const char* first, const char* second) noexcept
{
    return api_run_command(form, ActionCode::Run, first, second ? second : "");
}
int16_t api_filelist(HWND form, const char* first, const char* second) noexcept
{
    return object_command(form, ActionCode::FileList, first, second);
}
int16_t api_dirlist(HWND form, const char* first, const char* second) noexcept
{
    return object_command(form, ActionCode::DirList, first, second);
}
// 1 only when the file was written, so that a caller does not take a
// failed save (told by SAVE itself) for a saved file.
int16_t api_save(HWND form, const char* name, const char* file) noexcept
{
    if (!enter_action_guard(form))
        return 0;
    bool is_saved = save_command(form, api_object_name(name), file ? file : "");
    leave_action_guard();
    return is_saved ? 1 : 0;
}
int16_t api_load(HWND form, const char* name, const char* file) noexcept
{
    if (file && std::strlen(file) > load_name_length)
        return 0;
    return object_command(form, ActionCode::Load, name, file);
}
int16_t api_beep(HWND form, int16_t type) noexcept
{
    char text[8];
    std::snprintf(text, sizeof text, "%d", type);
    return api_run_command(form, ActionCode::Beep, "", text);
}
int16_t api_winenable(HWND form) noexcept { return api_run_command(form, ActionCode::WinEnable); }
int16_t api_windisable(HWND form) noexcept { return api_run_command(form, ActionCode::WinDisable); }
int16_t api_winshow(HWND form) noexcept { return api_run_command(form, ActionCode::WinShow); }
int16_t api_winhide(HWND form) noexcept { return api_run_command(form, ActionCode::WinHide); }
int16_t api_settitle(HWND form, const char* title) noexcept
{
    return api_run_command(form, ActionCode::SetTitle, "", title ? title : "");
}
// ZOOMEFFECT zooms from its second argument's object to its first's.
int16_t api_zoomeffect(HWND form, const char* from, const char* to) noexcept
{
    char from_text[ACTION_TEXT_SIZE];
    return object_command(form, ActionCode::ZoomEffect, to, api_name_text(form, from, from_text));
}
int16_t api_command(HWND form, int16_t code) noexcept
{
    return api_run_command(form, static_cast<ActionCode>(static_cast<WORD>(code)));
}
int16_t api_objectlist(HWND form, const char* first, const char* second) noexcept
{
    return object_command(form, ActionCode::ObjectList, first, second);
}
int16_t api_delay(HWND form, int32_t milliseconds) noexcept
{
    char text[16];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(milliseconds));
    return api_run_command(form, ActionCode::Delay, "", text);
}

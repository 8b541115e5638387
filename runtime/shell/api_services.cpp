// The C API's services for native handlers: the file dialog, file copying,
// field control, script timers, the outside compressor and the environment.
#include "native_api.h"

#include "controls/controls.h"
#include "script/script.h"
#include "shell/api_parts.h"

namespace {

// A field-control operation on the fields the name selects; 0 for an id
// that names no object.
int16_t on_fields(HWND form, const char* name, int (*operation)(HWND, const char*))
{
    char buffer[ACTION_TEXT_SIZE];
    const char* selector = api_field_selector(form, name, buffer);
    return selector ? static_cast<int16_t>(operation(form, selector)) : 0;
}

// The C API's buffers hold this many bytes.
constexpr size_t api_buffer_size = 256;

} // namespace

int16_t api_file_dialog(HWND form, const char* title, char* name, const char* filter, int16_t mode) noexcept
{
    return static_cast<int16_t>(script_file_dialog(form, title ? title : "", name, filter ? filter : "", mode));
}

int16_t api_copy_file(HWND, const char* source, const char* destination) noexcept
{
    return copy_file(source ? source : "", destination ? destination : "") == 0 ? 1 : 0;
}

int16_t api_enable_field_control(HWND form, const char* name) noexcept
{
    return on_fields(form, name, enable_field_control);
}
int16_t api_disable_field_control(HWND form, const char* name) noexcept
{
    return on_fields(form, name, disable_field_control);
}
int16_t api_enable_field_control_checked(HWND form, const char* name) noexcept
{
    return on_fields(form, name, enable_field_control_checked);
}
int16_t api_evaluate_fields(HWND form, const char* name) noexcept { return on_fields(form, name, evaluate_fields); }

int16_t api_start_timer(HWND form, int16_t milliseconds) noexcept
{
    return static_cast<int16_t>(set_script_timer(form, BuiltinCode::TimerStart, static_cast<WORD>(milliseconds)));
}

int16_t api_stop_timer(HWND form, int16_t timer) noexcept
{
    return static_cast<int16_t>(set_script_timer(form, BuiltinCode::TimerStop, timer));
}

int16_t api_compress(const char* source, const char* destination, const char* extra) noexcept
{
    return run_compressor(source, destination, extra, 0) == 0 ? 1 : 0;
}

int16_t api_expand(const char* source, const char* destination, const char* extra) noexcept
{
    return run_compressor(source, destination, extra, 1) == 0 ? 1 : 0;
}

int16_t api_get_environment(const char* variable, char* buffer) noexcept
{
    return static_cast<int16_t>(get_environment(variable ? variable : "", buffer, api_buffer_size));
}

// Properties of objects and forms by number, for the native handlers' C API
// and the built-ins that read and write them; the form's icon.
#include "shell/native_api.h"

#include "shell/object_actions.h"

#include <string>

namespace {

int32_t not_available(HWND form, const char* function)
{
    report_not_available(form, (std::string("The function ") + function).c_str());
    return 0;
}

} // namespace

int32_t api_get_property(HWND form, const char*, int32_t) noexcept { return not_available(form, "api_get_property"); }
int32_t api_get_text_property(HWND form, const char*, int32_t, char* buffer) noexcept
{
    if (buffer)
        buffer[0] = '\0';
    return not_available(form, "api_get_text_property");
}
int32_t api_set_property(HWND form, const char*, int32_t, int32_t) noexcept
{
    return not_available(form, "api_set_property");
}
int32_t api_set_text_property(HWND form, const char*, int32_t, char*) noexcept
{
    return not_available(form, "api_set_text_property");
}
int16_t api_get_drop_record(HWND form, char*) noexcept
{
    return static_cast<int16_t>(not_available(form, "api_get_drop_record"));
}
int16_t api_extract_icon(HWND form, const char*, int16_t) noexcept
{
    return static_cast<int16_t>(not_available(form, "api_extract_icon"));
}
int32_t api_set_form_icon(HWND form, int16_t icon) noexcept
{
    return icon > 1 ? api_set_property(form, "", 128, icon) : 0;
}

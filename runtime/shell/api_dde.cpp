// The C API of native handlers over DDE: the conversations and the object
// links, each forwarding to the operation of the DDE client (the functions
// on conversations and the clipboard's link do not use the form). A
// conversation is the 16-bit handle of its window.
#include "native_api.h"

#include "script/script.h"
#include "shell/api_parts.h"

#include <cstdio>

namespace {

HWND conversation_window(int16_t conversation) { return static_cast<HWND>(static_cast<WORD>(conversation)); }
const char* text(const char* value) { return value ? value : ""; }

} // namespace

// The topic goes to the client in a buffer of its own, where an empty one
// becomes "System".
int16_t api_dde_initiate(HWND, const char* application, const char* topic) noexcept
{
    char topic_buffer[256];
    std::snprintf(topic_buffer, sizeof topic_buffer, "%s", text(topic));
    return static_cast<int16_t>(dde_initiate(text(application), topic_buffer));
}

int16_t api_dde_terminate(HWND, int16_t conversation) noexcept
{
    return static_cast<int16_t>(dde_terminate_and_destroy(conversation_window(conversation)));
}

int16_t api_dde_terminate2(HWND form, int16_t conversation) noexcept { return api_dde_terminate(form, conversation); }

int16_t api_dde_execute(HWND, int16_t conversation, const char* command) noexcept
{
    return static_cast<int16_t>(dde_execute(conversation_window(conversation), text(command)));
}

int16_t api_dde_request(HWND, int16_t conversation, const char* item, char* buffer, int32_t size) noexcept
{
    return static_cast<int16_t>(dde_request_text(conversation_window(conversation), text(item), buffer, size));
}

int16_t api_dde_poke(HWND, int16_t conversation, const char* item, const char* data) noexcept
{
    return static_cast<int16_t>(dde_poke_text(conversation_window(conversation), text(item), text(data)));
}

int16_t api_dde_transfer0(HWND form, const char* name, const char* link, int16_t selector) noexcept
{
    return static_cast<int16_t>(dde_link_object_by_spec(DDE_LINK_HOT, form, api_object_name(name), text(link), selector));
}

int16_t api_dde_transfer1(HWND form, const char* name, const char* link, int16_t selector) noexcept
{
    return static_cast<int16_t>(
        dde_link_object_by_spec(DDE_LINK_REQUEST, form, api_object_name(name), text(link), selector));
}

int16_t api_dde_transfer2(HWND form, const char* name, const char* link) noexcept
{
    return static_cast<int16_t>(dde_link_object_by_spec(DDE_LINK_POKE, form, api_object_name(name), text(link), 0));
}

int16_t api_dde_link_text(HWND, char* buffer) noexcept
{
    return static_cast<int16_t>(dde_link_from_clipboard(buffer));
}

// The C API of native handlers over DDE: the transfers with a spreadsheet
// or a word processor through the executor, and the conversations and
// object links through the DDE client's operations. Conversations are the
// 16-bit handles of their windows.
#include "native_api.h"

#include "script/script.h"
#include "shell/api_parts.h"

#include <cstdio>

namespace {

// A handle above 0x7FFF arrives as a negative number. The step through WORD keeps its 16 bits
// without spreading the sign: -32766 becomes 0x8002.
HWND conversation_window(int16_t conversation) { return static_cast<HWND>(static_cast<WORD>(conversation)); }
// Gives the client an empty string in place of a null one.
const char* text(const char* value) { return value ? value : ""; }

} // namespace

int16_t api_ddeexecute(HWND form, const char* first, const char* second) noexcept
{
    return api_run_command(form, ActionCode::DdeExecute, first, second);
}
int16_t api_excelrequest(HWND form, const char* first, const char* second) noexcept
{
    return api_run_command(form, ActionCode::ExcelRequest, first, second);
}
int16_t api_excelpoke(HWND form, const char* first, const char* second) noexcept
{
    return api_run_command(form, ActionCode::ExcelPoke, first, second);
}
int16_t api_wordrequest(HWND form, const char* first, const char* second) noexcept
{
    return api_run_command(form, ActionCode::WordRequest, first, second);
}
int16_t api_wordpoke(HWND form, const char* first, const char* second) noexcept
{
    return api_run_command(form, ActionCode::WordPoke, first, second);
}

// The topic goes to the client in a buffer of its own, where an empty one
// becomes "System".
int16_t api_dde_initiate(HWND, const char* application, const char* topic) noexcept
{
    char topic_buffer[256];
    // Cuts the topic at 255 characters and ends it with a null in every case; a null topic is
    // copied as an empty one.
    std::snprintf(topic_buffer, sizeof topic_buffer, "%s", text(topic));
    // The window handle is narrowed to the signed number that conversation_window turns back into
    // a handle in the calls below.
    return static_cast<int16_t>(dde_initiate(text(application), topic_buffer));
}

int16_t api_dde_terminate(HWND, int16_t conversation) noexcept
{
    // The conversation alone selects what is ended; the form argument is unnamed and unused, as in
    // the other conversation calls.
    return static_cast<int16_t>(dde_terminate_and_destroy(conversation_window(conversation)));
}

int16_t api_dde_terminate2(HWND form, int16_t conversation) noexcept { return api_dde_terminate(form, conversation); }

int16_t api_dde_execute(HWND, int16_t conversation, const char* command) noexcept
{
    return static_cast<int16_t>(dde_execute(conversation_window(conversation), text(command)));
}

int16_t api_dde_request(HWND, int16_t conversation, const char* item, char* buffer, int32_t size) noexcept
{
    // The size is the only limit on the reply that the client is given, so it must not exceed the
    // real length of the buffer.
    return static_cast<int16_t>(dde_request_text(conversation_window(conversation), text(item), buffer, size));
}

int16_t api_dde_poke(HWND, int16_t conversation, const char* item, const char* data) noexcept
{
    return static_cast<int16_t>(dde_poke_text(conversation_window(conversation), text(item), text(data)));
}

// The three transfers share one operation and differ in its first argument: a hot link here, a
// single request in api_dde_transfer1 and a poke in api_dde_transfer2.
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
    // A poke takes no selector from its caller, so 0 fills that place.
    return static_cast<int16_t>(dde_link_object_by_spec(DDE_LINK_POKE, form, api_object_name(name), text(link), 0));
}

// No size goes with the buffer, so the caller must provide enough room for the link text.
int16_t api_dde_link_text(HWND, char* buffer) noexcept
{
    return static_cast<int16_t>(dde_link_from_clipboard(buffer));
}

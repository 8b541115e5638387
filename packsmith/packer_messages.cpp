// The packer's messages: message boxes without an owner or caption,
// task-modal, with the stop icon, or lines on standard error when no one is
// there to answer a box.
#include "packer_messages.h"

#include "win/dialogs.h"
#include "win/kernel_text.h"

#include <cstdio>
#include <string_view>

namespace {

std::string s_last_message;
bool s_is_to_standard_error = false;
unsigned s_messages_shown = 0;

std::string_view message_text(PackerMessage message)
{
    switch (message) {
#define X(name, id, text)      \
    case PackerMessage::name: \
        return text;
        FOR_EACH_PACKER_MESSAGE(X)
#undef X
    }
    return "";
}

std::string formatted(PackerMessage message, const char* name)
{
    std::string text(message_text(message));
    size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name ? name : "");
    return text;
}

int show(const std::string& text, UINT buttons)
{
    s_last_message = text;
    ++s_messages_shown;
    // Without a box the question takes its default button, OK: packing goes
    // on, and the message makes the program end with 1.
    if (s_is_to_standard_error) {
        std::fprintf(stderr, "%s\n", ansi_to_terminal_text(text).c_str());
        return PACKER_OK;
    }
    int answer = MessageBox(0, text.c_str(), nullptr, buttons | MB_ICONSTOP | MB_TASKMODAL);
    return answer == IDCANCEL ? PACKER_CANCEL : PACKER_OK;
}

} // namespace

void show_error(PackerMessage message) { show(formatted(message, nullptr), MB_OK); }
void show_error_with_name(PackerMessage message, const char* name) { show(formatted(message, name), MB_OK); }
int ask_error_with_name(PackerMessage message, const char* name)
{
    return show(formatted(message, name), MB_OKCANCEL);
}
const std::string& last_packer_message() { return s_last_message; }
unsigned packer_messages_shown() { return s_messages_shown; }
void set_packer_messages_to_standard_error(bool is_to_standard_error)
{
    s_is_to_standard_error = is_to_standard_error;
}

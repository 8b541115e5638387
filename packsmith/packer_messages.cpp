// The packer's messages and progress window. The layer's message boxes and
// dialogs do not exist yet: a message is kept as the last one shown and an
// OK/Cancel question is answered OK (the file is left out and packing goes
// on); the progress window is not shown.
#include "packer_messages.h"

#include <string_view>

namespace {

std::string s_last_message;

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

int show(const std::string& text)
{
    s_last_message = text;
    return PACKER_OK;
}

} // namespace

void show_error(PackerMessage message) { show(formatted(message, nullptr)); }
void show_error_with_name(PackerMessage message, const char* name) { show(formatted(message, name)); }
int ask_error_with_name(PackerMessage message, const char* name) { return show(formatted(message, name)); }
const std::string& last_packer_message() { return s_last_message; }

void open_progress_dialog(const char*) {}
void update_progress(int, int, const char*) {}
void close_progress_dialog() {}

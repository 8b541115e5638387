// Messages by string id.
#include "script/script_messages.h"

#include "win/dialogs.h"
#include "win/modules.h"
#include "win/resources.h"
#include "win/user.h"

#include <cstring>

namespace {

// Finds a message text by number, first in the string table of the window's instance, then in the
// built-in table below. message_box_by_id gets its text through load_message_text, so both share
// the same fallback.
struct RuntimeText {
    UINT id;
    const char* text;
};

// The runtime's texts, for programs whose string table lacks them.
constexpr RuntimeText runtime_texts[] = {
    {message_compiler_program, "CODEWELL.EXE"},
    {502, "Impossible to run %s"},
    {518, "Not enough memory"},
    {519, "Can't open file"},
    {520, "Unable to start print job"},
    {message_field_options_lost, "Field options are lost"},
};

constexpr int message_length = 80;

} // namespace

void load_message_text(HWND window, UINT id, char* text, int text_size)
{
    HINSTANCE instance =
        window ? static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)) : GetModuleHandle(nullptr);
    // The extra byte holds the NUL; a smaller caller buffer lowers the limit, and text_size must
    // be at least 1.
    int size = text_size < message_length + 1 ? text_size : message_length + 1;
    text[0] = 0;
    if (LoadString(instance, id, text, size) > 0)
        return;
    for (const RuntimeText& known : runtime_texts) {
        if (known.id == id) {
            std::strncpy(text, known.text, static_cast<size_t>(size - 1));
            // strncpy writes no NUL when the text fills the space: with a size of 10, "Not enough
            // memory" becomes "Not enoug".
            text[size - 1] = 0;
        }
    }
}

void message_box_by_id(HWND window, UINT id)
{
    char text[message_length + 1];
    load_message_text(window, id, text, sizeof text);
    MessageBox(0, text, "", MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

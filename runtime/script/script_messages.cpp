// Messages by string id.
#include "script/script_messages.h"

#include "win/dialogs.h"
#include "win/modules.h"
#include "win/resources.h"
#include "win/user.h"

#include <cstring>

namespace {

struct RuntimeText {
    UINT id;
    const char* text;
};

// The runtime's texts, for programs whose string table lacks them.
constexpr RuntimeText runtime_texts[] = {
    {518, "Not enough memory"},
    {519, "Can't open file"},
    {520, "Unable to start print job"},
};

constexpr int message_length = 80;

} // namespace

void message_box_by_id(HWND window, UINT id)
{
    HINSTANCE instance =
        window ? static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)) : GetModuleHandle(nullptr);
    char text[message_length + 1] = "";
    if (LoadString(instance, id, text, sizeof text) <= 0) {
        for (const RuntimeText& known : runtime_texts)
            if (known.id == id)
                std::strncpy(text, known.text, message_length);
    }
    MessageBox(0, text, "", MB_OK | MB_ICONHAND | MB_TASKMODAL);
}

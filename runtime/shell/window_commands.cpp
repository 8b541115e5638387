// The commands that act on the form window and the program: replacing the
// form (CHAIN), messages, the wait cursor and the delay.
#include "shell/action_commands.h"

#include "runtime_messages.h"
#include "script/script.h"
#include "shell/runtime_state.h"
#include "forms/forms.h"
#include "win/dialogs.h"
#include "win/kernel_memory.h"
#include "win/user.h"

#include <cstring>

namespace {

// The block that CHAIN posts holds the form file name.
constexpr DWORD chain_block_size = 120;
// A message to a form that is not the active window waits this long first.
constexpr DWORD inactive_message_delay = 200;

// While WAITCURSOR shows the wait cursor: the cursor it replaced.
bool wait_cursor_shown = false;
HCURSOR saved_cursor = 0;

} // namespace

bool set_application_form_name(const char* name)
{
    return form_file_name(name, application_file_name, APPLICATION_NAME_SIZE);
}

void chain_form(HWND form_window, const char* file_name)
{
    if (!set_application_form_name(file_name))
        return;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, chain_block_size);
    char* name = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!name) {
        GlobalFree(block);
        return;
    }
    std::memcpy(name, application_file_name, std::strlen(application_file_name) + 1);
    GlobalUnlock(block);
    // The receiver frees the block; when the message cannot be posted
    // nobody will.
    if (!PostMessage(form_window, WM_CHAIN_FORM, block, 0))
        GlobalFree(block);
}

void show_message_command(HWND form_window, const char* caption, const char* text)
{
    if (GetActiveWindow() != form_window)
        delay(form_window, inactive_message_delay);
    MessageBox(0, text, caption, MB_TASKMODAL | MB_OK);
}

// The flag is the first character of the second argument; when that is
// "0", the first argument's first character decides, and an empty first
// argument (the command statement's form) means 0.
void wait_cursor_command(const char* first, const char* second)
{
    bool show = second[0] != '0' || (first[0] != '\0' && first[0] != '0');
    if (show) {
        HCURSOR previous = show_wait_cursor();
        if (!wait_cursor_shown)
            saved_cursor = previous;
        wait_cursor_shown = true;
    } else if (wait_cursor_shown) {
        restore_cursor(saved_cursor);
        wait_cursor_shown = false;
    }
}

void delay_command(HWND form_window, const char* first, const char* second)
{
    int32_t milliseconds = leading_integer(second);
    if (milliseconds == 0)
        milliseconds = leading_integer(first);
    if (milliseconds < 0)
        milliseconds = 0;
    ReleasedActionGuard released;
    delay(form_window, static_cast<DWORD>(milliseconds));
}

// The builder's warnings that ask before a change.
#include "builder_utilities.h"

#include "win/dialogs.h"

namespace {

constexpr UINT warning_style = MB_OKCANCEL | MB_ICONEXCLAMATION;

int is_cancelled(int answer) { return answer == IDCANCEL ? 1 : 0; }

} // namespace

int confirm_message(HWND window, const char* text, const char* caption)
{
    return is_cancelled(MessageBox(window, text, caption, warning_style));
}

int confirm_message_task_modal(HWND window, const char* text, const char* caption)
{
    return is_cancelled(MessageBox(window, text, caption, warning_style | MB_TASKMODAL));
}

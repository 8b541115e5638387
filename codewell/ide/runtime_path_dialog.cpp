// The "ZENDRELPATHDLG" dialog: the path of the runtime program, asked when
// the one of WIN.INI [Codewell] "Zendrel" could not be found.
#include "runtime_path_dialog.h"

#include "compiler_text.h"
#include "editor_resources.h"
#include "editor_state.h"

namespace {

constexpr int path_limit = 255;
char* s_path = nullptr;  // the caller's buffer of runtime_path_bytes

} // namespace

BOOL CALLBACK ZENDRELPATHPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM) noexcept
{
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemText(dialog, IDC_PATH_CURRENT, s_path);
        SetFocus(GetDlgItem(dialog, IDC_PATH_EDIT));
        return FALSE;
    case WM_COMMAND:
        if (wparam == IDOK) {
            char typed[path_limit + 1] = "";
            GetDlgItemText(dialog, IDC_PATH_EDIT, typed, sizeof typed);
            copy_text(s_path, runtime_path_bytes, typed);
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (wparam == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int ask_runtime_path(HWND owner, char* path)
{
    s_path = path;
    int confirmed = DialogBox(g_editor.instance, "ZENDRELPATHDLG", owner, ZENDRELPATHPROC);
    s_path = nullptr;
    return confirmed == 1 ? 1 : 0;
}

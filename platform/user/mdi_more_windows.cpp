// "More Windows...": the window menu lists nine children; with more, its
// last item opens the "Select Window" dialog, a list of every visible
// child's title in id order with the active one selected. OK or a double
// click activates the child chosen (restoring an icon); Cancel changes
// nothing.
#include <vector>

#include "user/controls/mdi_client.h"
#include "user/dialog_template.h"

namespace platform {
namespace {

constexpr WORD list_id = 100;

struct Choice {
    std::vector<HWND> children;
    HWND active = 0;
};

DialogTemplate select_window_template()
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.x = 20;
    t.y = 20;
    t.cx = 140;
    t.cy = 92;
    t.caption = "Select Window";
    t.point_size = 8;
    t.face = "MS Sans Serif";
    DialogItemTemplate list{6, 6, 128, 62, list_id,
                            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, "LISTBOX", ""};
    DialogItemTemplate ok{28, 72, 40, 14, IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "BUTTON", "OK"};
    DialogItemTemplate cancel{74, 72, 40, 14, IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, "BUTTON",
                              "Cancel"};
    t.items = {list, ok, cancel};
    return t;
}

BOOL on_init(HWND dialog, const Choice* choice)
{
    HWND list = GetDlgItem(dialog, list_id);
    for (size_t i = 0; i < choice->children.size(); ++i) {
        char title[128] = "";
        GetWindowText(choice->children[i], title, sizeof title);
        SendMessage(list, LB_ADDSTRING, 0, pointer_to_lparam(title));
        if (choice->children[i] == choice->active)
            SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
    SetFocus(list);
    return FALSE;
}

// The dialog ends with the chosen child's place in the list plus one, or 0.
void end_with_selection(HWND dialog)
{
    LRESULT selected = SendDlgItemMessage(dialog, list_id, LB_GETCURSEL, 0, 0);
    EndDialog(dialog, selected == LB_ERR ? 0 : static_cast<int>(selected) + 1);
}

BOOL CALLBACK select_window_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: return on_init(dialog, static_cast<const Choice*>(lparam_to_pointer(lparam)));
    case WM_COMMAND:
        if (wparam == IDOK || (wparam == list_id && HIWORD(static_cast<DWORD>(lparam)) == LBN_DBLCLK))
            end_with_selection(dialog);
        else if (wparam == IDCANCEL)
            EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace

UINT more_windows_id(const MdiClient& c) { return c.first_id + max_listed_mdi_children; }

void choose_from_more_windows(HWND client)
{
    MdiClient* c = mdi_client_of(client);
    if (!c)
        return;
    Choice choice;
    choice.active = c->active;
    for (HWND h : c->children)
        if (IsWindowVisible(h))
            choice.children.push_back(h);
    int chosen = run_modal_dialog(0, select_window_template(), c->frame, select_window_proc, pointer_to_lparam(&choice));
    if (chosen <= 0 || static_cast<size_t>(chosen) > choice.children.size())
        return;
    HWND child = choice.children[static_cast<size_t>(chosen - 1)];
    if (!IsWindow(child) || !mdi_client_of(client))
        return;
    if (IsIconic(child))
        SendMessage(client, WM_MDIRESTORE, child, 0);
    SendMessage(client, WM_MDIACTIVATE, child, 0);
}

} // namespace platform

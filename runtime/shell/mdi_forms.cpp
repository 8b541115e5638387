// MDI forms: the client of a frame form, default processing, arranging and
// closing of MDI children.
#include "shell/mdi_forms.h"

#include "shell/form_frame.h"
#include "shell/form_window.h"
#include "win/kernel_text.h"
#include "win/mdi.h"
#include "win/menus.h"

#include <vector>

namespace {

// The client numbers its children upward from here and uses the same ids for their entries in the
// window menu, so a frame form's own menu commands must stay out of this range.
constexpr UINT first_mdi_child_id = 32001;
constexpr DWORD mdi_client_style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
static_assert(mdi_client_style == 0x46300000);

bool ends_with_plain_separator(HMENU popup)
{
    // An empty popup gives -1 and a failed count -2, so both fail the test for last >= 0.
    int last = GetMenuItemCount(popup) - 1;
    // For an item with a submenu GetMenuState puts the submenu's item count in the high byte: 8
    // items give 0x0800, the same bit as MF_SEPARATOR. The GetSubMenu test rules such an item out.
    return last >= 0 && (GetMenuState(popup, last, MF_BYPOSITION) & MF_SEPARATOR) && !GetSubMenu(popup, last);
}

// The popup of the bar where the client lists its children: the first that
// ends with a separator without a submenu (the separator is deleted), else
// the first popup; 0 without one.
HMENU take_window_menu(HMENU bar)
{
    HMENU first = 0;
    for (int position = 0; position < GetMenuItemCount(bar); ++position) {
        HMENU popup = GetSubMenu(bar, position);
        if (!popup)
            continue;
        if (ends_with_plain_separator(popup)) {
            // The client puts a separator of its own above the list of children, so keeping this
            // one would show two in a row.
            DeleteMenu(popup, GetMenuItemCount(popup) - 1, MF_BYPOSITION);
            return popup;
        }
        if (!first)
            first = popup;
    }
    return first;
}

} // namespace

bool is_mdi_child(HWND window)
{
    // The style is tested first because GetParent returns the owner for a window that is not a
    // child.
    if (!(GetWindowLong(window, GWL_STYLE) & WS_CHILD))
        return false;
    char name[16] = "";
    GetClassName(GetParent(window), name, sizeof name);
    return lstrcmpi(name, "mdiclient") == 0;
}

HWND create_mdi_client(HWND form_window)
{
    HMENU bar = GetMenu(form_window);
    CLIENTCREATESTRUCT create{};
    create.hWindowMenu = bar ? take_window_menu(bar) : 0;
    create.idFirstChild = create.hWindowMenu ? first_mdi_child_id : 0;
    auto instance = static_cast<HINSTANCE>(GetWindowWord(form_window, GWW_HINSTANCE));
    // The client starts with no size; DefFrameProc fits it to the frame when WM_SIZE arrives.
    HWND client = CreateWindow("mdiclient", nullptr, mdi_client_style, 0, 0, 0, 0, form_window, 0, instance, &create);
    if (client)
        ShowWindow(client, SW_SHOW);
    return client;
}

HWND send_mdi_create(HWND client, const MDICREATESTRUCT* create)
{
    return static_cast<HWND>(LOWORD(SendMessage(client, WM_MDICREATE, 0, pointer_to_lparam(create))));
}

LRESULT default_form_proc(HWND form_window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The client is looked up first, so a window that has one gets the frame's processing even if
    // it is an MDI child itself.
    if (HWND client = get_mdi_client(form_window))
        return DefFrameProc(form_window, client, message, wparam, lparam);
    if (is_mdi_child(form_window))
        return DefMDIChildProc(form_window, message, wparam, lparam);
    return DefWindowProc(form_window, message, wparam, lparam);
}

WORD arrange_mdi_children(HWND form_window, UINT message)
{
    if (!IsWindow(form_window))
        return 0;
    if (HWND client = get_mdi_client(form_window)) {
        LRESULT answer = SendMessage(client, message, 0, 0);
        // The high word of the WM_MDIGETACTIVE answer tells whether the child is maximized; only
        // the handle in the low word is returned.
        return message == WM_MDIGETACTIVE ? LOWORD(answer) : 1;
    }
    if (message == WM_MDIICONARRANGE)
        return ArrangeIconicWindows(form_window) != 0 ? 1 : 0;
    return 0;
}

int send_mdi_message(HWND form_window, UINT message, WPARAM wparam)
{
    HWND client = IsWindow(form_window) ? get_mdi_client(form_window) : 0;
    if (!client)
        return 0;
    if (message != WM_MDIDESTROY) {
        SendMessage(client, message, wparam, 0);
        return 1;
    }
    if (wparam == 0) {
        close_all_mdi_children(client);
        return 1;
    }
    HWND active = LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0));
    if (!active)
        return 0;
    // The close is posted, so the 1 returned means that it was requested; the child is still open
    // at this point and may refuse.
    PostMessage(active, WM_SYSCOMMAND, SC_CLOSE, 0);
    return 1;
}

BOOL translate_mdi_message(const MSG* message)
{
    // TranslateMDISysAccel takes a pointer to a non-const MSG, hence the copy.
    MSG copy = *message;
    return active_mdi_client && TranslateMDISysAccel(active_mdi_client, &copy);
}

void close_all_mdi_children(HWND client)
{
    // The handles are gathered before the first close, because destroying a child while walking
    // the sibling chain would break the walk.
    std::vector<HWND> children;
    for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!GetWindow(child, GW_OWNER))
            children.push_back(child);
    // Closing one child can run code that destroys another, so each handle is tested again just
    // before use.
    for (HWND child : children)
        if (IsWindow(child))
            SendMessage(child, WM_SYSCOMMAND, SC_CLOSE, 0);
}

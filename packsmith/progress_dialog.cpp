// The progress window of packing.
#include "progress_dialog.h"

#include "packer_resources.h"

#include <windows.h>

namespace {

constexpr COLORREF bar_colour = RGB(255, 0, 0);

HWND s_owner = 0;
// The window and its bar live together: ABORTCOMPILDLG sets the bar while CreateDialog runs, and
// close_progress_dialog clears both.
HWND s_dialog = 0;
HWND s_bar = 0;

// Paints what waits to be painted in the window and its controls: no
// message loop runs while packing.
void paint_now(HWND window)
{
    UpdateWindow(window);
    // UpdateWindow reaches only the window it is given, so each child needs its own call.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        UpdateWindow(child);
}

} // namespace

void set_progress_owner(HWND owner) { s_owner = owner; }

void open_progress_dialog(const char* caption)
{
    // Keeps at most one progress window open.
    close_progress_dialog();
    HINSTANCE instance = s_owner ? GetWindowWord(s_owner, GWW_HINSTANCE) : GetModuleHandle(nullptr);
    s_dialog = CreateDialog(instance, "AbortCompil", s_owner, ABORTCOMPILDLG);
    if (!s_dialog)
        return;
    SetWindowText(s_dialog, caption);
    paint_now(s_dialog);
}

void update_progress(int index, int count, const char* name)
{
    if (!s_dialog || count == 0)
        return;
    SetDlgItemText(s_dialog, IDC_PROGRESS_NAME, name);
    // Pending painting is done first, as it would otherwise wipe out the bar drawn below.
    paint_now(s_dialog);
    if (!s_bar)
        return;
    // Index 3 of 4 gives 75, which fills 150 pixels of a bar 200 wide.
    LONG percent = static_cast<LONG>(index) * 100 / count;
    RECT bar;
    GetClientRect(s_bar, &bar);
    HDC dc = GetDC(s_bar);
    HBRUSH red = CreateSolidBrush(bar_colour);
    HGDIOBJ previous = SelectObject(dc, red);
    Rectangle(dc, bar.left, bar.top, bar.left + (bar.right - bar.left) * percent / 100, bar.bottom);
    // A brush must be out of the DC before it is deleted.
    SelectObject(dc, previous);
    DeleteObject(red);
    ReleaseDC(s_bar, dc);
}

void close_progress_dialog()
{
    if (s_dialog)
        DestroyWindow(s_dialog);
    s_dialog = 0;
    s_bar = 0;
}

HWND progress_dialog() { return s_dialog; }

BOOL CALLBACK ABORTCOMPILDLG(HWND dialog, UINT message, WPARAM, LPARAM) noexcept
{
    if (message == WM_INITDIALOG)
        s_bar = GetDlgItem(dialog, IDC_PROGRESS_BAR);
    return FALSE;
}

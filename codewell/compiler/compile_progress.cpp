/*
 * Paints the compile dialog's bar in the windows last set; a refresh erases and redraws it, while
 * a progress update paints over what is there.
 */
#include "compile_progress.h"

#include "source_reader.h"
#include "windows.h"

namespace {

HWND s_dialog = 0;
HWND s_bar = 0;

void draw_bar(int percent)
{
    if (!s_bar || !IsWindow(s_bar) || percent <= 0)
        return;
    RECT r;
    GetClientRect(s_bar, &r);
    // At 25 percent a bar 200 wide is filled for 50.
    r.right = static_cast<int16_t>(r.left + percent * (r.right - r.left) / 100);
    HDC dc = GetDC(s_bar);
    if (!dc)
        return;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    ReleaseDC(s_bar, dc);
}

}  // namespace

void set_compile_progress_windows(HWND dialog, HWND bar)
{
    s_dialog = dialog;
    s_bar = bar;
}

void refresh_compile_progress(int percent)
{
    if (!s_bar || !IsWindow(s_bar))
        return;
    InvalidateRect(s_bar, nullptr, TRUE);
    // Erases at once; a paint left pending would wipe the bar drawn next.
    UpdateWindow(s_bar);
    draw_bar(percent);
}

void update_compile_progress()
{
    if (s_dialog)
        draw_bar(source_progress());
}

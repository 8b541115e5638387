// The caret: CreateCaret, DestroyCaret, ShowCaret, HideCaret, SetCaretPos,
// GetCaretPos, SetCaretBlinkTime, GetCaretBlinkTime.
//
// The caret is drawn by inverting its rectangle in the owner's client area,
// so drawing it twice takes it off. A new caret starts hidden (hide count
// 1); ShowCaret and HideCaret count. While shown it blinks: the message loop
// inverts it every blink time. A bitmap handle of 1 asks for a gray caret,
// drawn here as a solid one.
#include "user/caret.h"

#include "user/message_queue.h"
#include "user/window.h"
#include "win/gdi.h"

namespace platform {
namespace {

struct Caret {
    HWND hwnd = 0;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    int hide_count = 1;
    bool is_drawn = false;
    bool is_paint_hidden = false;
    UINT blink_ms = 530;
    DWORD next_blink = 0;
};

Caret& caret()
{
    static Caret s_caret;
    return s_caret;
}

void invert(Caret& c)
{
    HDC hdc = GetDC(c.hwnd);
    if (!hdc)
        return;
    PatBlt(hdc, c.x, c.y, c.width, c.height, DSTINVERT);
    ReleaseDC(c.hwnd, hdc);
    c.is_drawn = !c.is_drawn;
}

void take_off(Caret& c)
{
    if (c.is_drawn)
        invert(c);
}

bool should_show(const Caret& c) { return c.hwnd && c.hide_count == 0 && !c.is_paint_hidden; }

void put_on(Caret& c)
{
    if (should_show(c) && !c.is_drawn)
        invert(c);
    c.next_blink = message_clock() + c.blink_ms;
}

bool owns(HWND hwnd) { return caret().hwnd && (hwnd == 0 || hwnd == caret().hwnd); }

} // namespace

void hide_caret_for_paint(HWND hwnd)
{
    Caret& c = caret();
    if (c.hwnd != hwnd || c.is_paint_hidden)
        return;
    take_off(c);
    c.is_paint_hidden = true;
}

void show_caret_after_paint(HWND hwnd)
{
    Caret& c = caret();
    if (c.hwnd != hwnd || !c.is_paint_hidden)
        return;
    c.is_paint_hidden = false;
    put_on(c);
}

void move_caret_with_scroll(HWND hwnd, int dx, int dy)
{
    Caret& c = caret();
    if (c.hwnd != hwnd)
        return;
    take_off(c);
    c.x += dx;
    c.y += dy;
    put_on(c);
}

void forget_caret(HWND hwnd)
{
    if (caret().hwnd == hwnd)
        caret() = Caret{0, 0, 0, 0, 0, 1, false, false, caret().blink_ms, 0};
}

int caret_time_to_blink()
{
    const Caret& c = caret();
    if (!should_show(c))
        return -1;
    int left = static_cast<int>(c.next_blink - message_clock());
    return left < 0 ? 0 : left;
}

void caret_tick()
{
    Caret& c = caret();
    if (!should_show(c) || caret_time_to_blink() > 0)
        return;
    invert(c);
    c.next_blink = message_clock() + c.blink_ms;
}

} // namespace platform

using namespace platform;

void WINAPI CreateCaret(HWND hwnd, HBITMAP, int width, int height)
{
    if (!window_of(hwnd))
        return;
    DestroyCaret();
    Caret& c = caret();
    c.hwnd = hwnd;
    c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    c.x = c.y = 0;
    c.hide_count = 1;
    c.is_drawn = false;
    c.is_paint_hidden = false;
}

void WINAPI DestroyCaret()
{
    Caret& c = caret();
    if (!c.hwnd)
        return;
    take_off(c);
    forget_caret(c.hwnd);
}

void WINAPI ShowCaret(HWND hwnd)
{
    Caret& c = caret();
    if (!owns(hwnd) || c.hide_count == 0)
        return;
    if (--c.hide_count == 0)
        put_on(c);
}

void WINAPI HideCaret(HWND hwnd)
{
    Caret& c = caret();
    if (!owns(hwnd))
        return;
    ++c.hide_count;
    take_off(c);
}

void WINAPI SetCaretPos(int x, int y)
{
    Caret& c = caret();
    if (!c.hwnd)
        return;
    take_off(c);
    c.x = x;
    c.y = y;
    put_on(c);
}

void WINAPI GetCaretPos(LPPOINT point)
{
    if (point)
        *point = POINT{static_cast<int16_t>(caret().x), static_cast<int16_t>(caret().y)};
}

void WINAPI SetCaretBlinkTime(UINT ms)
{
    if (ms > 0)
        caret().blink_ms = ms;
}

UINT WINAPI GetCaretBlinkTime() { return caret().blink_ms; }

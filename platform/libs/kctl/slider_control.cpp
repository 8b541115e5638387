// "KctlSlider": a horizontal slider. The thumb moves itself and tells the
// parent each move with WM_HSCROLL (see kctl.h).
//
// Window words after the font: the position, the range's ends, and while the
// thumb is dragged the distance from its left edge to the pointer (-1 when
// not dragging).
#include "control_faces.h"
#include "kctl.h"
#include "kctl_classes.h"

#include <algorithm>

namespace {

// Keeps a slider's whole state in its window words, so the functions here need only the window
// handle. Mouse presses beside the thumb and keys go through move_by, which moves, reports the
// code and ends the move at once. A press on the thumb starts a drag instead: the grip word is
// set, mouse moves report tracking, and the button's release ends it. thumb_rect and position_at
// convert between position and pixels in opposite directions and must stay in step.
constexpr int position_word = kctl::first_own_word;
constexpr int lowest_word = position_word + 2;
constexpr int highest_word = lowest_word + 2;
constexpr int grip_word = highest_word + 2;

constexpr int thumb_width = 11;
constexpr int groove_height = 4;

// The cast restores the sign: -1 is stored as 0xFFFF and must read back as -1 for the grip test
// and for negative ranges.
int word(HWND hwnd, int at) { return static_cast<int16_t>(GetWindowWord(hwnd, at)); }
void set_word(HWND hwnd, int at, int value) { SetWindowWord(hwnd, at, static_cast<WORD>(value)); }

// A tenth of the range, but at least 1 so that a page still moves in a short range: 0 to 100 gives
// 10, 0 to 5 gives 1.
int page_of(HWND hwnd) { return std::max(1, (word(hwnd, highest_word) - word(hwnd, lowest_word)) / 10); }

// The thumb's rectangle at the current position.
RECT thumb_rect(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // At least 1, because an empty range would otherwise divide by zero below.
    int span = std::max(1, word(hwnd, highest_word) - word(hwnd, lowest_word));
    int travel = std::max(0, static_cast<int>(client.right) - thumb_width);
    // In a client area 211 wide the travel is 200, so position 25 of 0 to 100 puts the left edge
    // at 50.
    int left = (word(hwnd, position_word) - word(hwnd, lowest_word)) * travel / span;
    return kctl::rect_of(left, client.top + 1, left + thumb_width, client.bottom - 1);
}

// The position whose thumb's left edge lies at x.
int position_at(HWND hwnd, int x)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int lowest = word(hwnd, lowest_word), highest = word(hwnd, highest_word);
    int travel = std::max(1, static_cast<int>(client.right) - thumb_width);
    // Adding half the travel rounds to the nearest position: with travel 200 and range 0 to 100, x
    // 51 gives (5100 + 100) / 200 = 26. The clamp holds the thumb at an end when the pointer is
    // dragged beyond it.
    return std::clamp(lowest + (x * (highest - lowest) + travel / 2) / travel, lowest, highest);
}

void set_position(HWND hwnd, int position)
{
    position = std::clamp(position, word(hwnd, lowest_word), word(hwnd, highest_word));
    if (position == word(hwnd, position_word))
        return;
    set_word(hwnd, position_word, position);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void tell_parent(HWND hwnd, WORD code)
{
    SendMessage(GetParent(hwnd), WM_HSCROLL, code, MAKELONG(word(hwnd, position_word), hwnd));
}

void move_by(HWND hwnd, WORD code, int position)
{
    // The position is stored before the parent hears of it, as tell_parent reads it from the
    // window word. The messages go out even when clamping left the position unchanged.
    set_position(hwnd, position);
    tell_parent(hwnd, code);
    tell_parent(hwnd, SB_ENDSCROLL);
}

void draw(HWND hwnd, HDC dc, const RECT& client)
{
    int middle = (client.top + client.bottom) / 2;
    // The groove is inset by half a thumb, about where the thumb's middle stands at either end.
    RECT groove = kctl::rect_of(thumb_width / 2, middle - groove_height / 2, client.right - thumb_width / 2,
                                middle + groove_height / 2);
    kctl::draw_bevel(dc, groove, true, 1);
    RECT thumb = thumb_rect(hwnd);
    kctl::fill_face(dc, thumb);
    kctl::draw_bevel(dc, thumb, false, IsWindowEnabled(hwnd) ? 2 : 1);
    if (GetFocus() == hwnd)
        DrawFocusRect(dc, &client);
}

void on_button_down(HWND hwnd, int x)
{
    SetFocus(hwnd);
    RECT thumb = thumb_rect(hwnd);
    if (x >= thumb.left && x < thumb.right) {
        // Remembering where the thumb was gripped stops it from jumping to the pointer. Gripped at
        // x 54 with its left edge at 50, the grip is 4, and a pointer at 74 asks for a left edge
        // at 70.
        set_word(hwnd, grip_word, x - thumb.left);
        SetCapture(hwnd);
    } else if (x < thumb.left) {
        move_by(hwnd, SB_PAGEUP, word(hwnd, position_word) - page_of(hwnd));
    } else {
        move_by(hwnd, SB_PAGEDOWN, word(hwnd, position_word) + page_of(hwnd));
    }
}

void on_mouse_move(HWND hwnd, int x)
{
    int grip = word(hwnd, grip_word);
    if (grip < 0)
        return;
    int before = word(hwnd, position_word);
    set_position(hwnd, position_at(hwnd, x - grip));
    // Pointer moves too small to change the position send nothing.
    if (word(hwnd, position_word) != before)
        tell_parent(hwnd, SB_THUMBTRACK);
}

void on_button_up(HWND hwnd)
{
    if (word(hwnd, grip_word) < 0)
        return;
    // The grip is cleared first, so the drag is already over when the parent handles the messages
    // below.
    set_word(hwnd, grip_word, -1);
    ReleaseCapture();
    tell_parent(hwnd, SB_THUMBPOSITION);
    tell_parent(hwnd, SB_ENDSCROLL);
}

void on_key(HWND hwnd, WPARAM key)
{
    int position = word(hwnd, position_word);
    switch (key) {
    case VK_LEFT: move_by(hwnd, SB_LINEUP, position - 1); break;
    case VK_RIGHT: move_by(hwnd, SB_LINEDOWN, position + 1); break;
    case VK_PRIOR: move_by(hwnd, SB_PAGEUP, position - page_of(hwnd)); break;
    case VK_NEXT: move_by(hwnd, SB_PAGEDOWN, position + page_of(hwnd)); break;
    case VK_HOME: move_by(hwnd, SB_TOP, word(hwnd, lowest_word)); break;
    case VK_END: move_by(hwnd, SB_BOTTOM, word(hwnd, highest_word)); break;
    }
}

void set_range(HWND hwnd, int lowest, int highest)
{
    // Ends given in reverse are swapped, since std::clamp requires the lower bound first.
    if (highest < lowest)
        std::swap(lowest, highest);
    set_word(hwnd, lowest_word, lowest);
    set_word(hwnd, highest_word, highest);
    set_word(hwnd, position_word, std::clamp(word(hwnd, position_word), lowest, highest));
    InvalidateRect(hwnd, nullptr, TRUE);
}

} // namespace

LRESULT CALLBACK SliderWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    LRESULT result;
    if (kctl::handle_common_message(hwnd, message, wparam, lparam, &result))
        return result;
    switch (message) {
    case WM_CREATE:
        set_word(hwnd, highest_word, 100);
        // Extra window words start at 0, which suits the position and lowest end, but a grip of 0
        // would mean a drag in progress.
        set_word(hwnd, grip_word, -1);
        return 0;
    case WM_PAINT: kctl::paint_control(hwnd, draw); return 0;
    case WM_ERASEBKGND: return 1;
    // The coordinate is signed: while the mouse is captured it can lie left of the client area and
    // be negative.
    case WM_LBUTTONDOWN: on_button_down(hwnd, static_cast<int16_t>(LOWORD(lparam))); return 0;
    case WM_MOUSEMOVE: on_mouse_move(hwnd, static_cast<int16_t>(LOWORD(lparam))); return 0;
    case WM_LBUTTONUP: on_button_up(hwnd); return 0;
    case WM_KEYDOWN: on_key(hwnd, wparam); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case KSM_SETRANGE:
        set_range(hwnd, static_cast<int16_t>(LOWORD(lparam)), static_cast<int16_t>(HIWORD(lparam)));
        return 0;
    case KSM_SETPOS: set_position(hwnd, static_cast<int16_t>(wparam)); return 0;
    case KSM_GETPOS: return word(hwnd, position_word);
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// The non-client area in the Windows 3.x look: its sizes, its hit test and
// its drawing.
#pragma once

#include "user/window.h"

namespace platform {

// Where the parts of the non-client area lie, in window coordinates
// (0,0 the window's top-left corner). Empty rectangles for absent parts.
struct NonclientLayout {
    Rect window;
    int frame = 0;
    bool is_thick_frame = false;
    Rect caption; // the bar between the frame's sides, its boxes included
    Rect system_box;
    Rect minimize_box;
    Rect maximize_box;
    Rect menu_bar;
    Rect vscroll;
    Rect hscroll;
    Rect size_box; // the corner between two scroll bars
    Rect client;
};
NonclientLayout nonclient_layout(const Window& w, int width, int height);

// Thickness of the frame on each side for a window of this style.
int frame_width(DWORD style, DWORD ex_style);
bool has_caption(DWORD style);

// The client rectangle of w if its window rectangle were `window_rect`
// (both in the same coordinates); what WM_NCCALCSIZE answers by default.
Rect default_client_rect(const Window& w, const Rect& window_rect);

// WM_NCHITTEST by default: the HT code for a screen point.
int nonclient_hit_test(const Window& w, POINT screen);

// Draws frame, caption, menu bar and scroll bars on a DC of the whole window.
void paint_nonclient(Window& w, HDC hdc);
// WM_NCPAINT by default: paint_nonclient on a window DC of its own.
void paint_nonclient_now(Window& w);
// The same, for a frame that changes in bursts (a scroll bar's range or
// position set with redraw): drawn now, handed to the display at most once
// a frame (user/pending_presents.h).
void paint_nonclient_presented_soon(Window& w);

// The boxes of the caption, drawn filling `box`: the system-menu box (a
// child window's has a short bar), and the raised minimize, maximize and
// restore boxes.
enum class CaptionBox { System, ChildSystem, Minimize, Maximize, Restore };
void draw_caption_box(HDC hdc, const Rect& box, CaptionBox kind);

// Draws a scroll bar (vertical or horizontal) into `r` of hdc: arrows at
// both ends, the thumb for pos within min..max. The SCROLLBAR control uses
// the same drawing, with the track in the brush its parent gave (0: the
// scroll bar colour).
void draw_scroll_bar(HDC hdc, const Rect& r, bool is_vertical, int min, int max, int pos, bool is_enabled,
                     HBRUSH track_brush = 0);
// The part of a scroll bar drawn in `bar` that `at` (in the same
// coordinates) lies on: SB_LINEUP, SB_PAGEUP, SB_THUMBTRACK (the thumb),
// SB_PAGEDOWN or SB_LINEDOWN; -1 on a track without a thumb.
int scroll_bar_part_at(const Rect& bar, bool is_vertical, int min, int max, int pos, POINT at);
// The position within min..max for the thumb dragged to `at`; `pos` when
// the bar has no room for a thumb.
int scroll_bar_thumb_position(const Rect& bar, bool is_vertical, int min, int max, int pos, POINT at);
// A scroll bar's arrow or track held down sends its code again after the
// first delay, then at each next one, while the pointer stays on it.
inline constexpr UINT scroll_first_repeat_ms = 400;
inline constexpr UINT scroll_next_repeat_ms = 100;
// The position for a thumb dragged from `start_pos` to `at`: the one under
// the pointer while it stays in a band around the bar, else `start_pos`, so
// that a thumb dragged away from its bar goes back to where it started.
int scroll_bar_drag_position(const Rect& bar, bool is_vertical, int min, int max, int start_pos, POINT at);

} // namespace platform

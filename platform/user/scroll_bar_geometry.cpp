// Where the parts of a scroll bar lie: the arrows at both ends, square
// and as deep as the bar is thick (at most half its length), the thumb of
// the same size on the track between them. Window scroll bars and the
// SCROLLBAR control share these rules with draw_scroll_bar, and the band
// beyond which a dragged thumb goes back to its place.
#include <algorithm>

#include "user/nonclient.h"

namespace platform {
namespace {

int arrow_size(const Rect& bar, bool is_vertical)
{
    int length = is_vertical ? bar.height() : bar.width();
    return std::min(is_vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL), length / 2);
}

} // namespace

int scroll_bar_part_at(const Rect& bar, bool is_vertical, int min, int max, int pos, POINT at)
{
    int offset = is_vertical ? at.y - bar.top : at.x - bar.left;
    int length = is_vertical ? bar.height() : bar.width();
    int arrow = arrow_size(bar, is_vertical);
    if (offset < arrow)
        return SB_LINEUP;
    if (offset >= length - arrow)
        return SB_LINEDOWN;
    int track = length - 2 * arrow;
    if (max <= min || track <= arrow)
        return -1;
    int thumb = arrow + (track - arrow) * (std::clamp(pos, min, max) - min) / (max - min);
    if (offset < thumb)
        return SB_PAGEUP;
    if (offset >= thumb + arrow)
        return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

int scroll_bar_thumb_position(const Rect& bar, bool is_vertical, int min, int max, int pos, POINT at)
{
    int length = is_vertical ? bar.height() : bar.width();
    int arrow = arrow_size(bar, is_vertical);
    int track = length - 3 * arrow;
    if (track <= 0 || max <= min)
        return pos;
    int offset = (is_vertical ? at.y - bar.top : at.x - bar.left) - arrow - arrow / 2;
    return min + (max - min) * std::clamp(offset, 0, track) / track;
}

// The band is the bar grown by four times its thickness on every side (64
// pixels for a bar of 16), so that a hand drifting off a long bar while it
// drags keeps the drag.
int scroll_bar_drag_position(const Rect& bar, bool is_vertical, int min, int max, int start_pos, POINT at)
{
    int thickness = is_vertical ? bar.width() : bar.height();
    if (!bar.inflate(4 * thickness, 4 * thickness).contains(at.x, at.y))
        return start_pos;
    return scroll_bar_thumb_position(bar, is_vertical, min, max, start_pos, at);
}

} // namespace platform

// The zoom effect: an outline that travels from one rectangle to another on
// a device context when popups open and close.
//
// The outline is drawn with R2_NOTXORPEN, so drawing it a second time
// restores what was under it: each leg keeps a ring of the last `trail`
// outlines and erases the oldest as it draws the next, and erases the rest
// at its end. The screen is left as it was.
#include "shell/form_frame.h"

#include "win/gdi.h"

#include <vector>

namespace {

struct Edges {
    int left, top, right, bottom;
};

Edges edges_of(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

void draw_outline(HDC dc, const Edges& r)
{
    MoveTo(dc, r.left, r.top);
    LineTo(dc, r.right, r.top);
    LineTo(dc, r.right, r.bottom);
    LineTo(dc, r.left, r.bottom);
    LineTo(dc, r.left, r.top);
}

// One leg: `steps` outlines from `from` towards `target`, each step adding a
// per-edge increment of (target - from) / steps.
void zoom_frames(HDC dc, const Edges& from, const Edges& target, int steps, int trail)
{
    if (steps < 1 || trail < 1)
        return;
    Edges step{(target.left - from.left) / steps, (target.top - from.top) / steps,
               (target.right - from.right) / steps, (target.bottom - from.bottom) / steps};
    int old_mode = SetROP2(dc, R2_NOTXORPEN);
    std::vector<Edges> ring(static_cast<size_t>(trail));
    std::vector<bool> stored(static_cast<size_t>(trail), false);
    Edges current = from;
    for (int i = 1; i <= steps; ++i) {
        size_t slot = static_cast<size_t>(i % trail);
        draw_outline(dc, current);
        if (stored[slot])
            draw_outline(dc, ring[slot]);
        ring[slot] = current;
        stored[slot] = true;
        current = {current.left + step.left, current.top + step.top, current.right + step.right,
                   current.bottom + step.bottom};
    }
    for (size_t slot = 0; slot < ring.size(); ++slot)
        if (stored[slot])
            draw_outline(dc, ring[slot]);
    SetROP2(dc, old_mode);
}

} // namespace

void zoom_between_rects(HDC hdc, const RECT& from, const RECT& to, int steps_in, int trail_in, int steps_out,
                        int trail_out)
{
    RECT both;
    UnionRect(&both, &from, &to);
    int x = both.left + (both.right - both.left) / 2;
    int y = both.top + (both.bottom - both.top) / 2;
    Edges centre{x, y, x + 10, y + 10};
    zoom_frames(hdc, edges_of(from), centre, steps_in, trail_in);
    zoom_frames(hdc, centre, edges_of(to), steps_out, trail_out);
}

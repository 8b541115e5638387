// Presents that wait: parts of top-level windows drawn on their surfaces
// but not yet handed to the display.
//
// A host takes a present far slower than the layer draws (on X each is a
// copy to the server and a round trip), so what is drawn in bursts, a
// screen DC's pixels one at a time or the scroll bars of a control that
// changes line by line, goes to the display at most once a frame: it waits
// until a frame has passed since the last present of waiting parts. What
// waits goes out then, when the program next looks for messages (the
// burst is over), or with a present of its whole window, which covers it.
#pragma once

#include "user/rect.h"
#include "win/types.h"

namespace platform {

// Part `dirty` (window coordinates) of top-level window `top` waits for
// its present.
void keep_for_present(HWND top, const Rect& dirty);
// Hands every part that waits to the display when a frame has passed since
// the last time.
void present_waiting_if_due();
// Hands every part that waits to the display now.
void present_waiting();
// The whole of `top` was just presented: nothing of it waits any longer.
void note_whole_present(HWND top);

} // namespace platform

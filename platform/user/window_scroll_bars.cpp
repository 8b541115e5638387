// The scroll bars of windows with WS_VSCROLL and WS_HSCROLL: their ranges
// and positions.
#include "user/def_window_proc.h"

namespace platform {

void init_window_scroll_bars(Window& w)
{
    w.vscroll = ScrollBarState{0, 100, 0, (w.style & WS_VSCROLL) != 0};
    w.hscroll = ScrollBarState{0, 100, 0, (w.style & WS_HSCROLL) != 0};
}

} // namespace platform

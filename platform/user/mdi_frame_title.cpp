// The frame's title while an MDI child is maximized: the child's caption
// is then out of sight, so the frame shows "Frame - [Child]" (only "[Child]"
// when the frame has no title of its own), as Windows does; the window text
// itself holds that title, so GetWindowText answers what the caption shows.
// The frame's own title is kept in the client's record meanwhile, and a
// title set on the frame then replaces the kept one.
#include "user/controls/mdi_client.h"
#include "user/window.h"

namespace platform {

void sync_frame_title(MdiClient& c)
{
    Window* frame = window_of(c.frame);
    if (!frame)
        return;
    if (!c.is_frame_title_joined)
        c.frame_title = frame->text;
    Window* child = window_of(maximized_child(c));
    std::string shown = c.frame_title;
    c.is_frame_title_joined = child && !child->text.empty();
    if (c.is_frame_title_joined)
        shown = (c.frame_title.empty() ? "" : c.frame_title + " - ") + "[" + child->text + "]";
    if (shown != frame->text)
        DefWindowProc(c.frame, WM_SETTEXT, 0, pointer_to_lparam(shown.c_str()));
}

bool retitle_mdi_frame(MdiClient& c, const char* title)
{
    if (!c.is_frame_title_joined)
        return false;
    c.frame_title = title ? title : "";
    sync_frame_title(c);
    return true;
}

} // namespace platform

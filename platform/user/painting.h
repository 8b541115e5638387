// Update regions, WM_PAINT, and the surfaces windows are drawn on.
//
// Every top-level window owns a surface of its window's size; its children
// draw into the same surface. Update regions are kept in client coordinates
// per window. WM_PAINT comes for the windows with an update region in tree
// order (a parent before its children, z-order among siblings), so that a
// parent that does not clip its children paints before they do.
#pragma once

#include <vector>

#include "user/window.h"

namespace platform {

struct Surface;

enum class InvalidateChildren { No, Yes };

// Adds `rect` (client coordinates of w) to w's update region; with `erase`,
// the next BeginPaint sends WM_ERASEBKGND. With InvalidateChildren::Yes, or
// when w does not clip its children, visible children under rect are
// invalidated too.
void invalidate_window(Window& w, const Rect& rect, bool erase, InvalidateChildren children);
// The whole window: non-client area, client area and its children.
void invalidate_whole_window(Window& w);

// Sends WM_ERASEBKGND now, on a DC clipped to the update region, when an
// erase is pending (GetUpdateRect with erase); the region stays invalid.
void erase_pending_background(Window& w);

// The surface of w's top-level window, or nullptr when it has none.
Surface* surface_of(Window& w);
// Gives a top-level window a surface of its window's size (contents lost).
void resize_window_surface(Window& w);
void release_window_surface(Window& w);

// Fills the desktop's surface with the desktop colour again, wiping what
// screen DCs drew on it.
void repaint_desktop();

// The part of w that shows, in surface coordinates of its top-level window:
// `client_only` limits it to the client area. Ancestors clip; siblings above
// clip when w has WS_CLIPSIBLINGS; children clip when w has WS_CLIPCHILDREN.
std::vector<Rect> visible_rects(Window& w, bool client_only);

// Where w's client (or window) origin lies on its top-level surface.
POINT surface_origin(Window& w, bool client_origin);

} // namespace platform

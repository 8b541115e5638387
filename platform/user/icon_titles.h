// The titles under the icons of minimized windows (icon_titles.cpp).
#pragma once

#include "user/window.h"

namespace platform {

// Placed: the window may have moved, been minimized, restored, shown or
// hidden; Redrawn: its text or its activation changed as well.
enum class TitleChange { Placed, Redrawn };

// Gives w's title its place under the icon (none when w is not minimized):
// a child's parent is invalidated where the title went and comes, a
// top-level window's title is shown on the display anew.
void note_icon_title(Window& w, TitleChange change);

// Draws the titles of the parent's minimized children on its paint DC.
void draw_icon_titles(HWND parent, HDC hdc);

} // namespace platform

// The SDL2 display backend: each top-level window a borderless host window.
#pragma once

#include "display/display.h"

namespace platform {

// The SDL2 backend, or nullptr when no host display can be opened.
DisplayBackend* open_sdl_display();

} // namespace platform

// The SDL2 backend: each top-level window a borderless host window. It
// lives in the layer's module "sdl" (libplatform_sdl.so, kernel/
// lazy_libraries.h), which brings SDL2 and the host's video and sound
// libraries with it, so a program loads them only when it first needs a
// display.
#pragma once

#include "display/display.h"

// The module's entry: the SDL2 backend, or nullptr when no host display can
// be opened.
extern "C" platform::DisplayBackend* zendrel_open_sdl_display();

namespace platform {
inline constexpr const char* sdl_display_module = "sdl";
inline constexpr const char* sdl_display_entry = "zendrel_open_sdl_display";
} // namespace platform

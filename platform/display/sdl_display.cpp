// The SDL2 backend is not built yet: open_sdl_display reports it as not
// available, and the headless display serves instead.
#include <cstdio>

#include "display/sdl_display.h"

namespace platform {

DisplayBackend* open_sdl_display()
{
    std::fprintf(stderr, "zendrel: the SDL2 display is not available yet; using the headless display\n");
    return nullptr;
}

} // namespace platform

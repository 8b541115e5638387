// Picks the display backend once per program (see display/display.h). The
// SDL2 module is loaded only when a host display may be there to open.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "display/display.h"
#include "display/headless_display.h"
#include "display/sdl_display.h"
#include "kernel/lazy_libraries.h"

namespace platform {

namespace {

DisplayBackend* open_host_display()
{
    const char* choice = std::getenv("ZENDREL_DISPLAY");
    if (choice && std::strcmp(choice, "headless") == 0)
        return nullptr;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        return nullptr;
    using OpenDisplay = DisplayBackend* (*)();
    auto open = reinterpret_cast<OpenDisplay>(library_symbol(layer_module(sdl_display_module), sdl_display_entry));
    return open ? open() : nullptr;
}

} // namespace

DisplayBackend& display()
{
    static DisplayBackend* s_backend = [] () -> DisplayBackend* {
        if (DisplayBackend* host = open_host_display())
            return host;
        return new HeadlessDisplay();
    }();
    return *s_backend;
}

} // namespace platform

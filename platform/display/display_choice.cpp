// Picks the display backend once per program (see display/display.h).
#include <cstdlib>
#include <cstring>
#include <memory>

#include "display/display.h"
#include "display/headless_display.h"
#include "display/sdl_display.h"

namespace platform {

DisplayBackend& display()
{
    static DisplayBackend* s_backend = [] () -> DisplayBackend* {
        const char* choice = std::getenv("ZENDREL_DISPLAY");
        if (!(choice && std::strcmp(choice, "headless") == 0))
            if (DisplayBackend* sdl = open_sdl_display())
                return sdl;
        return new HeadlessDisplay();
    }();
    return *s_backend;
}

} // namespace platform

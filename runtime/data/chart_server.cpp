// The link to the chart server GSWDLL.DLL: loaded on the first chart with
// its sixteen entry points bound by name, opened, and kept until the
// runtime unloads it when a form window or the main window goes.
//
// States: unloaded (library 0, not loaded) -> loaded (every entry bound,
// GSOpenServer and AGOpen done) -> unloaded by unload_graphics_server. A
// failed load frees what it took and leaves the state unloaded, so the next
// chart tries again.
#include "data/data_access.h"

#include "win/modules.h"

namespace {

// LoadLibrary answers an error code below this.
constexpr HINSTANCE first_library_handle = 32;

GraphicsServerLink s_link;

// Binds every entry by name, in the order of their ordinals; false at the
// first name the library lacks.
bool bind_entries(HINSTANCE library, GraphicsServerLink* link)
{
#define X(ordinal, name, result, parameters)                                                    \
    link->name = proc_cast<gswdll::name##Proc>(GetProcAddress(library, #name));                  \
    if (!link->name)                                                                             \
        return false;
    FOR_EACH_GSWDLL_ENTRY(X)
#undef X
    return true;
}

} // namespace

const GraphicsServerLink& graphics_server_link() { return s_link; }

int load_graphics_server(HINSTANCE)
{
    if (s_link.is_loaded)
        return 1;
    HINSTANCE library = LoadLibrary("GSWDLL.DLL");
    if (library < first_library_handle)
        return 0;
    GraphicsServerLink link;
    link.library = library;
    if (!bind_entries(library, &link) || link.GSOpenServer("", "C") == gswdll::GS_FAILED) {
        FreeLibrary(library);
        return 0;
    }
    if (link.AGOpen() == gswdll::GS_FAILED) {
        link.GSCloseServer();
        FreeLibrary(library);
        return 0;
    }
    link.is_loaded = true;
    s_link = link;
    return 1;
}

int unload_graphics_server()
{
    if (!s_link.is_loaded)
        return 1;
    s_link.AGClose();
    s_link.GSCloseServer();
    FreeLibrary(s_link.library);
    s_link = {};
    return 1;
}

// What goes with a library that FreeLibrary unloads. The window manager
// hooks in here, so that no window class, window or timer of the program
// keeps a procedure of code that is no longer there (a control DLL that
// forgets UnregisterClass, or one freed while its controls are open).
//
// FreeLibrary that drops a library's usage to 0 calls, in this order:
//   1. before_exit: while the library's code and data are whole, what runs
//      its code ends (windows are destroyed, so their procedures see their
//      last messages with the library still in order);
//   2. the library's own exit hook;
//   3. after_exit: what the exit hook left goes (its window classes);
//   4. the library is unloaded.
#pragma once

#include <link.h>

#include "kernel/module_table.h"

namespace platform {

// A library that FreeLibrary is about to unload.
struct LeavingLibrary {
    HINSTANCE instance;
    const link_map* image;

    // Whether the procedure lies in the library's code.
    template <typename Function>
    bool holds(Function* procedure) const
    {
        return procedure && image_of(reinterpret_cast<const void*>(procedure)) == image;
    }
};

struct LibraryReleaseHooks {
    void (*before_exit)(const LeavingLibrary& library) noexcept = nullptr;
    void (*after_exit)(const LeavingLibrary& library) noexcept = nullptr;
};
void set_library_release_hooks(const LibraryReleaseHooks& hooks);

} // namespace platform

// The window manager's part when FreeLibrary unloads a library (see
// kernel/library_release.h): the windows that run the library's code, its
// timers and its window classes go with it.
//
// A window runs the library's code when its class is the library's
// (registered with the library's instance, or with a procedure in its code),
// or when its own window procedure or its dialog procedure lies there (a
// control the library subclassed). Such windows are destroyed with their
// children, before the library's exit hook and once more after it (for what
// the hook made); a window that is being destroyed already (FreeLibrary
// called from its destruction) finishes with DefWindowProc. Then the
// library's classes are unregistered.
#include <vector>

#include "kernel/library_release.h"
#include "user/dialog_state.h"
#include "user/timers.h"
#include "user/window.h"
#include "user/window_classes.h"

namespace platform {
namespace {

bool runs_library_code(const Window& w, const LeavingLibrary& library)
{
    if (is_library_class(*w.window_class, library) || library.holds(w.proc))
        return true;
    const DialogState* dialog = dialog_state(w.hwnd);
    return dialog && library.holds(dialog->proc);
}

// The windows under parent that run the library's code; the children of
// such a window go with it and are not listed.
void collect_library_windows(const Window& parent, const LeavingLibrary& library, std::vector<HWND>& found)
{
    for (HWND child : parent.children) {
        const Window* w = window_of(child);
        if (!w)
            continue;
        if (runs_library_code(*w, library))
            found.push_back(child);
        else
            collect_library_windows(*w, library, found);
    }
}

// The windows under parent that run the library's code and are being
// destroyed already, by a caller further out: their last messages go to
// DefWindowProc, not to code that is leaving.
void detach_from_library(const Window& parent, const LeavingLibrary& library)
{
    for (HWND child : parent.children) {
        Window* w = window_of(child);
        if (!w)
            continue;
        if (runs_library_code(*w, library)) {
            w->proc = DefWindowProc;
            if (DialogState* dialog = dialog_state(child); dialog && library.holds(dialog->proc))
                dialog->proc = nullptr;
        }
        detach_from_library(*w, library);
    }
}

void end_library_windows(const LeavingLibrary& library) noexcept
{
    if (Window* desktop = desktop_window_if_made()) {
        std::vector<HWND> found;
        collect_library_windows(*desktop, library, found);
        for (HWND hwnd : found)
            if (Window* w = window_of(hwnd); w && !w->is_destroying)
                DestroyWindow(hwnd);
        detach_from_library(desktop_window(), library);
    }
    kill_library_timers(library);
}

void end_library_classes(const LeavingLibrary& library) noexcept
{
    end_library_windows(library);
    unregister_library_classes(library);
}

[[maybe_unused]] const bool s_is_hooked =
    (set_library_release_hooks({end_library_windows, end_library_classes}), true);

} // namespace
} // namespace platform

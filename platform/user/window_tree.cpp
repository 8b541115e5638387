// The window tree: the desktop window at its root, relations, lookup and
// enumeration.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <vector>

#include "user/desktop_hooks.h"
#include "user/window.h"
#include "user/window_handles.h"

namespace platform {
namespace {

LRESULT CALLBACK DesktopWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// A null pattern matches anything, which lets FindWindow search by class or by title alone. An
// empty pattern is different: it matches only empty text. Case is ignored.
bool matches(const char* want, const std::string& have)
{
    return !want || strcasecmp(want, have.c_str()) == 0;
}

// Enumerates the children of `parent` and, when `deep`, theirs; stops early
// when proc returns FALSE. Works on a copy of each list, since proc may
// create and destroy windows.
bool enum_children(Window& parent, WNDENUMPROC proc, LPARAM lparam, bool deep)
{
    std::vector<HWND> list = parent.children;
    for (HWND h : list) {
        Window* w = window_of(h);
        // A window that an earlier callback destroyed is still in the copied list but no longer
        // resolves, so it is skipped. Windows created during the walk are not in the copy and are
        // missed at this level.
        if (!w)
            continue;
        if (!proc(h, lparam))
            return false;
        // The handle is looked up again because proc may just have destroyed the window. A FALSE
        // from deeper down is passed up through each level and ends the whole walk.
        if (deep && (w = window_of(h)) && !enum_children(*w, proc, lparam, true))
            return false;
    }
    return true;
}

} // namespace

namespace {
HWND s_desktop = 0;
} // namespace

Window& desktop_window()
{
    // The desktop window keeps a pointer to this class, so it must outlive the call that creates
    // the window.
    static WindowClass s_class;
    if (!s_desktop) {
        s_class.name = "#32769";
        s_class.proc = DesktopWndProc;
        auto w = std::make_unique<Window>();
        w->window_class = &s_class;
        w->proc = DesktopWndProc;
        w->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        w->rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        w->client = {0, 0, w->rect.width(), w->rect.height()};
        s_desktop = register_window(std::move(w));
    }
    return *window_of(s_desktop);
}

// Unlike desktop_window(), this never creates the desktop; it gives null until something else has
// made it.
Window* desktop_window_if_made() { return s_desktop ? window_of(s_desktop) : nullptr; }

// A child's rect is relative to its parent's client area, so this and client_rect_on_screen call
// each other one level up at a time until they reach a top-level window. With a top-level window
// at left 100, its client area at 3 and a child at 10, the child's screen left is 100 + 3 + 10 =
// 113.
Rect window_rect_on_screen(const Window& w)
{
    Window* p = window_of(w.parent);
    if (!p || !p->parent)
        return w.rect; // a top-level window, or the desktop itself
    Rect c = client_rect_on_screen(*p);
    return w.rect.offset(c.left, c.top);
}

Rect client_rect_on_screen(const Window& w)
{
    Rect outer = window_rect_on_screen(w);
    return w.client.offset(outer.left, outer.top);
}

// Climbs by parent, not by owner. The desktop itself comes back unchanged, and a parent handle
// that does not resolve gives null.
Window* top_level_of(Window* w)
{
    while (w && w->parent && w->parent != desktop_window().hwnd)
        w = window_of(w->parent);
    return w;
}

} // namespace platform

using namespace platform;

HWND WINAPI GetDesktopWindow() { return desktop_window().hwnd; }

BOOL WINAPI IsWindow(HWND hwnd) { return window_of(hwnd) || desktop_remote_window_exists(hwnd) ? TRUE : FALSE; }

HTASK WINAPI GetCurrentTask() { return desktop_own_task(); }

HTASK WINAPI GetWindowTask(HWND hwnd) { return window_of(hwnd) ? desktop_own_task() : desktop_remote_task(hwnd); }

// The climb starts at the window's parent, so a window is not its own child. It ends at the first
// window that is not a child, so an owner does not count as a parent.
BOOL WINAPI IsChild(HWND parent, HWND hwnd)
{
    Window* w = window_of(hwnd);
    while (w && w->is_child()) {
        if (w->parent == parent)
            return TRUE;
        w = window_of(w->parent);
    }
    return FALSE;
}

HWND WINAPI GetParent(HWND hwnd)
{
    Window* w = window_of(hwnd);
    if (!w)
        return desktop_remote_parent(hwnd);
    return w->is_child() ? w->parent : w->owner;
}

HWND WINAPI GetWindow(HWND hwnd, UINT relation)
{
    Window* w = window_of(hwnd);
    if (!w)
        return 0;
    // Children and owner are answered before the parent lookup because they need no siblings; the
    // desktop has no parent, yet its children can be asked for.
    if (relation == GW_CHILD)
        return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER)
        return w->is_child() ? 0 : w->owner;
    Window* parent = window_of(w->parent);
    if (!parent)
        return 0;
    const auto& siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // With siblings A, B, C, the next of C and the previous of A are both 0.
    case GW_HWNDNEXT: return at + 1 < siblings.end() ? *(at + 1) : 0;
    case GW_HWNDPREV: return at > siblings.begin() ? *(at - 1) : 0;
    }
    return 0;
}

int WINAPI GetDlgCtrlID(HWND hwnd)
{
    Window* w = window_of(hwnd);
    return w && w->is_child() ? w->id : 0;
}

HWND WINAPI FindWindow(LPCSTR class_name, LPCSTR window_name)
{
    // The list is walked without a copy because nothing in the loop calls a window procedure. The
    // first match in list order wins, and remote windows are asked only when no local one matches.
    for (HWND h : desktop_window().children) {
        Window* w = window_of(h);
        if (w && !w->is_destroying && matches(class_name, w->window_class->name) && matches(window_name, w->text))
            return h;
    }
    return desktop_find_remote_window(class_name, window_name);
}

BOOL WINAPI EnumWindows(WNDENUMPROC proc, LPARAM lparam)
{
    if (!proc)
        return FALSE;
    // A FALSE from proc here also keeps the remote windows from being enumerated.
    if (!enum_children(desktop_window(), proc, lparam, false))
        return FALSE;
    return desktop_enum_remote_windows(proc, lparam) ? TRUE : FALSE;
}

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lparam)
{
    Window* w = window_of(parent);
    if (!w || !proc)
        return FALSE;
    return enum_children(*w, proc, lparam, true) ? TRUE : FALSE;
}

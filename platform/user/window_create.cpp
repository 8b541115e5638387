// CreateWindow and DestroyWindow, with the messages of their order.
//
// Creation: WM_GETMINMAXINFO (windows with a caption or a sizing frame),
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY to
// the parent of a child, then ShowWindow when WS_VISIBLE was given (with
// WM_SHOWWINDOW and, for a top-level window, activation and focus). A window
// whose WM_NCCREATE answers 0 or whose WM_CREATE answers -1 is destroyed
// again and CreateWindow returns 0.
//
// Destruction: WM_PARENTNOTIFY to the parent of a child, owned windows first,
// the window hidden, then WM_DESTROY to the window and its children (parent
// first), then WM_NCDESTROY (children first), after which each is freed.
#include <algorithm>
#include <cstring>

#include "user/caret.h"
#include "user/def_window_proc.h"
#include "user/desktop_hooks.h"
#include "user/focus.h"
#include "user/menu_bar.h"
#include "user/message_queue.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/timers.h"
#include "user/window.h"
#include "user/window_classes.h"
#include "user/window_handles.h"
#include "user/window_layout.h"

namespace platform {
namespace {

int s_default_cascade = 0;

// Where an overlapped window with CW_USEDEFAULT goes: a cascade from the
// top-left corner, three quarters of the screen in size.
void default_placement(int& x, int& y, int& width, int& height, bool default_position, bool default_size)
{
    int screen_w = GetSystemMetrics(SM_CXSCREEN);
    int screen_h = GetSystemMetrics(SM_CYSCREEN);
    if (default_position) {
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        x = step * (s_default_cascade % 8);
        y = step * (s_default_cascade % 8);
        ++s_default_cascade;
    }
    if (default_size) {
        width = screen_w * 3 / 4;
        height = screen_h * 3 / 4;
    }
}

void clamp_to_track_size(Window& w, int& width, int& height)
{
    if (w.is_child() || !(has_caption(w.style) || (w.style & WS_THICKFRAME)))
        return;
    MINMAXINFO info = default_min_max_info(w);
    send_to(w, WM_GETMINMAXINFO, 0, pointer_to_lparam(&info));
    width = std::clamp(width, static_cast<int>(info.ptMinTrackSize.x), static_cast<int>(info.ptMaxTrackSize.x));
    height = std::clamp(height, static_cast<int>(info.ptMinTrackSize.y), static_cast<int>(info.ptMaxTrackSize.y));
}

void unlink(Window& w)
{
    if (Window* parent = window_of(w.parent))
        std::erase(parent->children, w.hwnd);
}

// The last messages of a window and of all its children: WM_DESTROY goes to
// the parent before its children, WM_NCDESTROY to the children first.
void send_destroy(HWND hwnd)
{
    Window* w = window_of(hwnd);
    if (!w)
        return;
    w->is_destroying = true;
    send_to(*w, WM_DESTROY, 0, 0);
    if (!(w = window_of(hwnd)))
        return;
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        send_destroy(child);
}

void send_ncdestroy_and_free(HWND hwnd)
{
    Window* w = window_of(hwnd);
    if (!w)
        return;
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        send_ncdestroy_and_free(child);
    if (!(w = window_of(hwnd)))
        return;
    send_to(*w, WM_NCDESTROY, 0, 0);
    if (!(w = window_of(hwnd)))
        return;
    kill_window_timers(hwnd);
    drop_posted_messages(hwnd);
    if (!w->is_child() && w->menu)
        destroy_window_menu(w->menu);
    if (w->parent == desktop_window().hwnd)
        desktop_top_level_destroyed(hwnd);
    forget_caret(hwnd);
    release_window_dcs(*w);
    release_window_surface(*w);
    unlink(*w);
    --w->window_class->window_count;
    free_window(hwnd);
}

void notify_parent(Window& w, UINT event)
{
    if (!w.is_child() || (w.ex_style & WS_EX_NOPARENTNOTIFY))
        return;
    Window* parent = window_of(w.parent);
    if (parent)
        send_to(*parent, WM_PARENTNOTIFY, event, MAKELONG(w.hwnd, w.id));
}

} // namespace
} // namespace platform

using namespace platform;

HWND WINAPI CreateWindow(LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowEx(0, class_name, window_name, style, x, y, width, height, parent, menu, instance, param);
}

HWND WINAPI CreateWindowEx(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x, int y,
                           int width, int height, HWND parent_hwnd, HMENU menu, HINSTANCE instance, LPVOID param)
{
    WindowClass* window_class = find_window_class(class_name, instance);
    if (!window_class)
        return 0;
    bool is_child = (style & WS_CHILD) != 0;
    Window* parent = window_of(parent_hwnd);
    if (is_child && !parent)
        return 0;
    if (!is_child && parent_hwnd && !parent)
        return 0;

    // Overlapped windows always have a caption and clip their siblings.
    if (!is_child && !(style & WS_POPUP))
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
    int show_command = SW_SHOW;
    if (!is_child) {
        bool default_position = x == CW_USEDEFAULT;
        bool default_size = width == CW_USEDEFAULT;
        if (default_position && !(style & WS_POPUP) && y != CW_USEDEFAULT && y != 0)
            show_command = y;
        if (style & WS_POPUP) {
            x = default_position ? 0 : x;
            y = default_position ? 0 : y;
            width = default_size ? 0 : width;
            height = default_size ? 0 : height;
        } else {
            default_placement(x, y, width, height, default_position, default_size);
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
    }

    auto owned = std::make_unique<Window>();
    Window& fresh = *owned;
    fresh.window_class = window_class;
    fresh.instance = instance;
    fresh.proc = window_class->proc;
    fresh.style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    fresh.ex_style = ex_style;
    fresh.parent = is_child ? parent_hwnd : desktop_window().hwnd;
    // The owner of a top-level window is the top-level window of the one given.
    fresh.owner = !is_child && parent ? top_level_of(parent)->hwnd : 0;
    if (is_child)
        fresh.id = static_cast<WORD>(menu);
    else
        fresh.menu = menu ? menu : load_class_menu(instance, window_class->menu_name);
    fresh.extra.assign(static_cast<size_t>(window_class->window_extra), 0);
    fresh.text = window_name ? window_name : "";
    HWND hwnd = register_window(std::move(owned));
    if (!hwnd)
        return 0;
    Window* w = window_of(hwnd);
    ++window_class->window_count;
    Window& parent_window = *window_of(w->parent);
    // A new child goes below its siblings (z-order is also tab order); a new
    // top-level window goes on top.
    if (is_child)
        parent_window.children.push_back(hwnd);
    else
        parent_window.children.insert(parent_window.children.begin(), hwnd);

    clamp_to_track_size(*w, width, height);
    if (!(w = window_of(hwnd)))
        return 0;
    w->rect = {x, y, x + width, y + height};
    w->normal_rect = w->rect;
    w->client = {0, 0, width, height};

    CREATESTRUCT cs{param, instance, menu, parent_hwnd, height, width, y, x,
                    static_cast<LONG>(style), window_name, class_name, ex_style};
    LPARAM cs_param = pointer_to_lparam(&cs);
    if (!send_to(*w, WM_NCCREATE, 0, cs_param)) {
        send_ncdestroy_and_free(hwnd);
        return 0;
    }
    if (!(w = window_of(hwnd)) || !recalc_client(*w))
        return 0;
    if (!w->is_child())
        desktop_top_level_changed(hwnd, window_class->name.c_str(), w->text.c_str());
    if (send_to(*w, WM_CREATE, 0, cs_param) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (!(w = window_of(hwnd)))
        return 0;
    send_to(*w, WM_SIZE, SIZE_RESTORED, MAKELONG(w->client.width(), w->client.height()));
    if (!(w = window_of(hwnd)))
        return 0;
    Rect client_in_parent = w->client.offset(w->rect.left, w->rect.top);
    send_to(*w, WM_MOVE, 0, MAKELONG(client_in_parent.left, client_in_parent.top));
    if (!(w = window_of(hwnd)))
        return 0;
    notify_parent(*w, WM_CREATE);
    if (!IsWindow(hwnd))
        return 0;
    if (style & WS_MINIMIZE)
        ShowWindow(hwnd, SW_SHOWMINIMIZED);
    else if (style & WS_MAXIMIZE)
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(hwnd, is_child ? SW_SHOW : show_command);
    return IsWindow(hwnd) ? hwnd : 0;
}

BOOL WINAPI DestroyWindow(HWND hwnd)
{
    Window* w = window_of(hwnd);
    if (!w || w == &desktop_window())
        return FALSE;
    if (w->is_destroying)
        return TRUE;
    notify_parent(*w, WM_DESTROY);
    if (!(w = window_of(hwnd)) || w->is_destroying)
        return TRUE;

    if (!w->is_child()) {
        std::vector<HWND> owned;
        for (HWND top : desktop_window().children)
            if (Window* t = window_of(top); t && t->owner == hwnd)
                owned.push_back(top);
        for (HWND o : owned)
            DestroyWindow(o);
        if (!(w = window_of(hwnd)) || w->is_destroying)
            return TRUE;
    }
    if (w->style & WS_VISIBLE)
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(w = window_of(hwnd)) || w->is_destroying)
        return TRUE;
    window_leaves_input(*w);
    send_destroy(hwnd);
    send_ncdestroy_and_free(hwnd);
    return TRUE;
}

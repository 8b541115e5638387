// The desktop behind the window manager's hooks (user/desktop_hooks.h):
// window handles unique across programs, the registry of top-level
// windows, and messages to and from other programs' windows.
//
// The first window handle joins the desktop and links it to the message
// loop: its socket becomes one of the loop's wait descriptors, and what
// other programs post or send arrives through PostMessage and
// deliver_sent_message; WinExec's wait answers them too. When the desktop
// cannot be joined, the program runs alone: handles are then unique within
// the process only.
#include <strings.h>

#include <cstring>
#include <map>
#include <utility>

#include "desktop/messages.h"
#include "desktop/pointer_messages.h"
#include "desktop/shared_blocks.h"
#include "desktop/shared_state.h"
#include "desktop/window_registry.h"
#include "kernel/program_launch.h"
#include "user/desktop_hooks.h"
#include "user/focus.h"
#include "user/message_queue.h"
#include "user/message_wait.h"
#include "user/window.h"
#include "user/window_words.h"
#include "win/kernel_memory.h"
#include "win/messages.h"
#include "win/modules.h"

namespace platform {

namespace {
bool s_is_linked = false;
// This program's top-level windows that the desktop knows as icons, with
// their places.
std::map<HWND, std::pair<int, int>> s_icons;

bool post_from_other_program(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (!window_of(hwnd))
        return false;
    post_message_from_other_program(hwnd, message, wparam, lparam);
    return true;
}

// A message whose lParam points to memory is taken from another program
// only with what it points to in a shareable block (desktop/pointer_messages.h).
LRESULT send_from_other_program(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, bool* is_delivered) noexcept
{
    *is_delivered = window_of(hwnd) != nullptr;
    if (!*is_delivered)
        return 0;
    if (desktop::may_carry_pointer(message)) {
        desktop::PointerUse use = desktop::pointer_use_of_own_window(hwnd, message, wparam);
        if (use.kind != desktop::PointerKind::None && !desktop::is_carried_in_shared_block(use, lparam))
            return use.refused;
    }
    return deliver_sent_message(hwnd, message, wparam, lparam);
}

LRESULT answer_window_query(HWND hwnd, desktop::WindowQuery query, WPARAM argument, LPARAM detail,
                            bool* is_window) noexcept
{
    *is_window = window_of(hwnd) != nullptr;
    if (!*is_window)
        return 0;
    switch (query) {
    case desktop::WindowQuery::Parent: return GetParent(hwnd);
    case desktop::WindowQuery::Show: return ShowWindow(hwnd, argument);
    case desktop::WindowQuery::Raise: BringWindowToTop(hwnd); return 1;
    case desktop::WindowQuery::Instance: return GetModuleHandle(nullptr);
    case desktop::WindowQuery::Visible: return IsWindowVisible(hwnd);
    case desktop::WindowQuery::PointerUse:
        return desktop::pack_pointer_use(
            desktop::pointer_use_of_own_window(hwnd, argument, static_cast<WPARAM>(detail)));
    }
    return 0;
}

// Another program's window became active: this program's active window
// loses its activation, and with it the focus.
void deactivate_for_other_program() noexcept
{
    if (GetActiveWindow())
        activate_window(0, false);
}

void activate_for_other_program(HWND hwnd) noexcept { activate_handed_on(hwnd); }

void on_desktop_traffic(int, void*) { desktop::pump_messages(); }
void pump_while_launching() noexcept { desktop::pump_messages(); }

// Joins the desktop and links it to the message loop once; false when the
// program runs alone.
bool is_linked()
{
    if (s_is_linked || !desktop::join())
        return s_is_linked;
    desktop::set_delivery(
        {post_from_other_program, send_from_other_program, answer_window_query, deactivate_for_other_program,
         activate_for_other_program});
    add_wait_descriptor(desktop::message_event_fd(), on_desktop_traffic, nullptr);
    // While WinExec waits for the started program, what that program (or
    // any other) sends to this one's windows is answered.
    set_launch_message_pump(pump_while_launching);
    s_is_linked = true;
    return true;
}

// Handles of a program alone, from the last one given on.
HWND allocate_alone(bool (*is_free_here)(HWND))
{
    static HWND s_last = 0;
    for (uint32_t step = 1; step <= 0xFFFF; ++step) {
        auto candidate = static_cast<HWND>((s_last + step) % 0x10000);
        if (candidate != 0 && candidate != HWND_BROADCAST && is_free_here(candidate)) {
            s_last = candidate;
            return candidate;
        }
    }
    return 0;
}

bool is_other_program(const desktop::TopLevelWindow& w) { return w.slot != desktop::own_slot(); }
} // namespace

HWND desktop_allocate_window_handle(bool (*is_free_here)(HWND))
{
    if (!is_linked())
        return allocate_alone(is_free_here);
    return desktop::allocate_window_handle();
}

void desktop_release_window_handle(HWND hwnd)
{
    if (s_is_linked)
        desktop::release_window_handle(hwnd);
}

void desktop_top_level_changed(HWND hwnd, LPCSTR class_name, LPCSTR title)
{
    Window* w = window_of(hwnd);
    if (!s_is_linked || !w)
        return;
    desktop::register_top_level_window(hwnd, class_name, title, (w->style & WS_VISIBLE) != 0);
}

void desktop_top_level_icon(HWND hwnd, bool is_iconic, int left, int top)
{
    if (!s_is_linked)
        return;
    // The desktop hears of changes only: windows move often, icons seldom.
    auto found = s_icons.find(hwnd);
    if (!is_iconic) {
        if (found == s_icons.end())
            return;
        s_icons.erase(found);
        desktop::set_top_level_icon(hwnd, false, 0, 0);
        return;
    }
    if (found != s_icons.end() && found->second == std::pair(left, top))
        return;
    s_icons[hwnd] = {left, top};
    desktop::set_top_level_icon(hwnd, true, left, top);
}

bool desktop_icon_of_other_program_in(int left, int top, int right, int bottom)
{
    return s_is_linked && desktop::is_icon_of_other_program_in(left, top, right, bottom);
}

void desktop_window_activated(HWND hwnd)
{
    if (s_is_linked)
        desktop::note_active_window(hwnd);
}

bool desktop_hand_activation_on() { return s_is_linked && desktop::hand_activation_on(); }

void desktop_active_window_pressed(HWND hwnd)
{
    if (s_is_linked)
        desktop::claim_activation(hwnd);
}

void desktop_top_level_raised(HWND hwnd)
{
    if (s_is_linked)
        desktop::raise_top_level_window(hwnd);
}

void desktop_top_level_destroyed(HWND hwnd)
{
    s_icons.erase(hwnd);
    if (s_is_linked)
        desktop::unregister_top_level_window(hwnd);
}

bool desktop_is_remote_window(HWND hwnd)
{
    if (!s_is_linked)
        return false;
    int slot = desktop::window_owner_slot(hwnd);
    return slot >= 0 && static_cast<uint32_t>(slot) != desktop::own_slot();
}

void desktop_wait_begins()
{
    if (s_is_linked)
        desktop::begin_message_wait();
}

void desktop_wait_ends()
{
    if (s_is_linked)
        desktop::end_message_wait();
}

// A message that may point to memory carries it in a shareable block when
// the receiver says it does (desktop/pointer_messages.h); a value that is
// no pointer here travels as it is, for the receiver to refuse or take.
LRESULT desktop_send_remote(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT packed = 0;
    if (desktop::may_carry_pointer(message) && lparam_to_pointer(lparam) &&
        desktop::query_window(hwnd, desktop::WindowQuery::PointerUse, &packed, message, wparam)) {
        desktop::PointerUse use = desktop::unpack_pointer_use(packed);
        if (use.kind != desktop::PointerKind::None)
            return desktop::send_through_shared_block(hwnd, message, wparam, lparam, use);
    }
    LRESULT result = 0;
    desktop::send_message(hwnd, message, wparam, lparam, &result);
    return result;
}

// Told by the state, not by asking the owner: a program that is busy or
// stopped still has its windows, and IsWindow answers at once on Windows too
// (a DDE wait checks its partner in every turn of its loop and would
// otherwise wait out the hang limit whatever its own timeout is).
bool desktop_remote_window_exists(HWND hwnd)
{
    if (!s_is_linked)
        return false;
    int slot = desktop::window_owner_slot(hwnd);
    return slot >= 0 && static_cast<uint32_t>(slot) != desktop::own_slot() && desktop::is_window_handle_in_use(hwnd) &&
           !desktop::reap_if_dead(static_cast<uint32_t>(slot));
}

// A program that cannot join the desktop reaches no other program's
// windows, so its task needs to differ from none.
HTASK desktop_own_task() { return static_cast<HTASK>(is_linked() ? desktop::own_slot() + 1 : 1); }

HTASK desktop_remote_task(HWND hwnd)
{
    if (!desktop_remote_window_exists(hwnd))
        return 0;
    return static_cast<HTASK>(desktop::window_owner_slot(hwnd) + 1);
}

HWND desktop_remote_parent(HWND hwnd)
{
    LRESULT parent = 0;
    if (!desktop_is_remote_window(hwnd))
        return 0;
    desktop::query_window(hwnd, desktop::WindowQuery::Parent, &parent);
    return static_cast<HWND>(parent);
}

HINSTANCE desktop_remote_instance(HWND hwnd)
{
    LRESULT instance = 0;
    if (!is_linked() || !desktop_is_remote_window(hwnd))
        return 0;
    desktop::query_window(hwnd, desktop::WindowQuery::Instance, &instance);
    return static_cast<HINSTANCE>(instance);
}

int desktop_remote_class_name(HWND hwnd, LPSTR buffer, int buffer_size)
{
    if (!is_linked() || !desktop_is_remote_window(hwnd))
        return 0;
    for (const desktop::TopLevelWindow& w : desktop::top_level_windows()) {
        if (w.hwnd == hwnd)
            return copy_text_out(w.class_name, buffer, buffer_size);
    }
    return 0;
}

BOOL desktop_show_remote(HWND hwnd, int command)
{
    LRESULT was_visible = 0;
    if (!is_linked() || !desktop_is_remote_window(hwnd))
        return FALSE;
    desktop::query_window(hwnd, desktop::WindowQuery::Show, &was_visible, static_cast<WPARAM>(command));
    return was_visible ? TRUE : FALSE;
}

bool desktop_remote_window_visible(HWND hwnd)
{
    LRESULT is_visible = 0;
    if (hwnd == 0 || !is_linked() || !desktop_is_remote_window(hwnd))
        return false;
    desktop::query_window(hwnd, desktop::WindowQuery::Visible, &is_visible);
    return is_visible != 0;
}

void desktop_raise_remote(HWND hwnd)
{
    LRESULT ignored = 0;
    if (is_linked() && desktop_is_remote_window(hwnd))
        desktop::query_window(hwnd, desktop::WindowQuery::Raise, &ignored);
}

BOOL desktop_post_remote(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    return desktop::post_message(hwnd, message, wparam, lparam) ? TRUE : FALSE;
}

HWND desktop_find_remote_window(LPCSTR class_name, LPCSTR title)
{
    if (!s_is_linked)
        return 0;
    for (const desktop::TopLevelWindow& w : desktop::top_level_windows())
        if (is_other_program(w) && (!class_name || strcasecmp(class_name, w.class_name.c_str()) == 0) &&
            (!title || strcasecmp(title, w.title.c_str()) == 0))
            return w.hwnd;
    return 0;
}

bool desktop_enum_remote_windows(WNDENUMPROC proc, LPARAM lparam)
{
    if (!s_is_linked)
        return true;
    for (const desktop::TopLevelWindow& w : desktop::top_level_windows())
        if (is_other_program(w) && !proc(w.hwnd, lparam))
            return false;
    return true;
}

void desktop_broadcast_remote(UINT message, WPARAM wparam, LPARAM lparam, bool is_post)
{
    if (s_is_linked)
        desktop::broadcast_to_other_programs(message, wparam, lparam, is_post);
}

} // namespace platform

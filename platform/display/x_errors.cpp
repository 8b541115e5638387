#include "display/x_errors.h"

#include <signal.h>

#include <csetjmp>
#include <cstdio>
#include <set>
#include <tuple>

namespace platform {
namespace {

std::set<::Window> s_watched;
std::set<::Window> s_forgotten;
std::vector<::Window> s_gone;
// The errors told already: request, minor request and error code.
std::set<std::tuple<int, int, int>> s_told;
bool s_is_connection_lost = false;
// Where a break inside call_through_x_break goes; null outside it.
std::jmp_buf* s_break_escape = nullptr;

bool is_missing_resource(int error_code) { return error_code == BadWindow || error_code == BadDrawable; }

// Called by Xlib as it reads the error; it must make no request itself, so
// that a window gone is only noted here, and forgotten by the display as it
// pumps its events.
int on_x_error(Display* display, XErrorEvent* error)
{
    ::Window window = error->resourceid;
    if (s_watched.count(window) && is_missing_resource(error->error_code)) {
        forget_x_window(window);
        s_gone.push_back(window);
        return 0;
    }
    if (s_forgotten.count(window))
        return 0;
    if (!s_told.insert({error->request_code, error->minor_code, error->error_code}).second)
        return 0;
    char text[128] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error %s on request %d.%d (resource 0x%lx): the program goes on\n", text,
                 error->request_code, error->minor_code, window);
    return 0;
}

// Leaves the call that met the break for call_through_x_break, when the
// call came through it.
void escape_from_x_break()
{
    if (std::jmp_buf* escape = s_break_escape) {
        s_break_escape = nullptr;
        std::longjmp(*escape, 1);
    }
}

// Xlib's own handler would end the program. Inside call_through_x_break
// the call is left from here; elsewhere, once this one returns, Xlib calls
// the exit handler below, which ends nothing either.
int on_x_connection_broken(Display* display)
{
    if (!s_is_connection_lost)
        std::fprintf(stderr, "X connection to %s broken: the session ends\n", DisplayString(display));
    s_is_connection_lost = true;
    escape_from_x_break();
    return 0;
}

void go_on_without_x(Display*, void*) { escape_from_x_break(); }

void ignore_broken_pipe(int) {}

// A request written after the server went would raise SIGPIPE, whose
// default action kills the program before Xlib can tell the break. Caught
// by a handler that does nothing, the write fails and Xlib calls the
// handler above; unlike SIG_IGN, a handler goes back to the default in
// the programs this one starts.
void survive_broken_pipes()
{
    struct sigaction current{};
    if (sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction handler{};
    handler.sa_handler = ignore_broken_pipe;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &handler, nullptr);
}

} // namespace

void install_x_error_handler()
{
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_x_connection_broken);
    survive_broken_pipes();
}

void outlive_x_connection(Display* display) { XSetIOErrorExitHandler(display, go_on_without_x, nullptr); }

bool is_x_connection_lost() { return s_is_connection_lost; }

bool call_through_x_break(void (*call)(void*), void* data)
{
    if (s_is_connection_lost)
        return false;
    // Inside another such call, a break leaves that one as a whole.
    if (s_break_escape) {
        call(data);
        return !s_is_connection_lost;
    }
    std::jmp_buf escape;
    if (setjmp(escape))
        return false;
    s_break_escape = &escape;
    call(data);
    s_break_escape = nullptr;
    return !s_is_connection_lost;
}

void watch_x_window(::Window window)
{
    s_forgotten.erase(window);
    s_watched.insert(window);
}

void forget_x_window(::Window window)
{
    if (s_watched.erase(window))
        s_forgotten.insert(window);
}

std::vector<::Window> take_x_windows_gone()
{
    std::vector<::Window> gone;
    gone.swap(s_gone);
    return gone;
}

} // namespace platform

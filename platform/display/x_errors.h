// The X connection's error handler. Xlib's own ends the program at the
// first error; but an error may come of another client's doing: a host
// window that another program destroyed is gone before the requests made
// on it reach the server, and every one of them is answered by an error.
// Such an error on a host window tells that the window is gone; the
// program goes on. Any other error is a fault of the layer's, told once on
// standard error with its request, and the program goes on as well.
//
// A connection that breaks (the server ended) does not end the program at
// once either: Xlib drops every request after it, and the display ends the
// program's session as a logout would.
#pragma once

#include <vector>

// Last: the X headers define words such as None and Status.
#include <X11/Xlib.h>

namespace platform {

// Takes over from the host library's handlers; once the connection is open.
void install_x_error_handler();

// Keeps the program running when that connection breaks; then
// is_x_connection_lost() tells it.
void outlive_x_connection(Display* display);
bool is_x_connection_lost();

// Runs `call(data)`, a call into the host library alone, so that a break of
// the connection inside it comes back here at once: Xlib cannot go on in
// the call that met the break (it asserts, or the host library reads a
// reply that never came). False when the connection broke in it, or had
// broken before, when nothing is called. Made inside another such call, it
// runs `call` at once, and a break leaves the outer call. `call`, and what
// it calls up to the host library, must hold nothing that needs its end to
// run: it is left as it stands.
bool call_through_x_break(void (*call)(void*), void* data);

// The host windows to watch: an error on one of them while it is watched
// tells that it is gone. A window that is forgotten (the program destroyed
// it, or it was gone) stays known: errors that come late on it are quiet.
void watch_x_window(::Window window);
void forget_x_window(::Window window);

// The watched windows that errors told gone since the last call; they are
// forgotten.
std::vector<::Window> take_x_windows_gone();

} // namespace platform

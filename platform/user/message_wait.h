// The one place where the program waits for messages.
//
// GetMessage and WaitMessage wait here when the queue is empty; PeekMessage
// looks here without waiting. A wait ends when a registered descriptor is
// readable (its callback runs first), when the display delivers host input,
// or when the timeout passes. The shared desktop registers its socket here to
// deliver messages from other programs.
#pragma once

namespace platform {

// Calls ready(fd, context) from the message loop whenever fd is readable.
void add_wait_descriptor(int fd, void (*ready)(int fd, void* context), void* context);
void remove_wait_descriptor(int fd);

// Gathers what has arrived, waiting at most timeout_ms (0: do not wait;
// negative: until something arrives).
void wait_for_events(int timeout_ms);

// Whether wait_for_events gathered within the last few milliseconds: a
// message loop that finds a message queued takes it without gathering first
// unless this is false.
bool has_gathered_lately();

} // namespace platform

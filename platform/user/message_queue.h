// The program's message queue.
//
// Messages come out in this order: posted messages, then input (mouse and
// keys, turned into messages as they are taken, so that capture and focus
// at that moment decide their window), then WM_QUIT once PostQuitMessage has
// been called and nothing posted is left, then WM_PAINT for a window with an
// update region, then WM_TIMER for a due timer.
#pragma once

#include <cstdint>

#include "win/user.h"

namespace platform {

struct MessageFilter {
    HWND hwnd = 0; // 0: every window of the program
    UINT first = 0;
    UINT last = 0; // first = last = 0: every message

    bool accepts(HWND target, UINT message) const;
};

// Milliseconds since the program started; MSG.time uses it.
DWORD message_clock();

// The next message that filter accepts, removed from the queue when
// `remove` (WM_PAINT stays until the window is validated); false when none.
bool take_message(MSG* out, const MessageFilter& filter, bool remove);

// Adds a message at the end of the posted queue; false when the queue is full.
bool post_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
// Adds a message another program posted at the end of the posted queue,
// however full it is: its poster has been told it was posted.
void post_message_from_other_program(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// Whether WM_QUIT is posted and no loop has taken it yet.
bool is_quit_posted();

// Puts a message before everything posted (TranslateMessage's characters
// come next); false when the queue is full.
bool post_message_first(const MSG& msg);

// Drops every posted message for hwnd (its window is being destroyed).
void drop_posted_messages(HWND hwnd);

// The queue's other sources, each kept by its own file: the next message
// of its kind that filter accepts, consumed when `remove`.
bool take_input_message(MSG* out, const MessageFilter& filter, bool remove); // input.cpp
bool take_paint_message(MSG* out, const MessageFilter& filter);               // painting.cpp
bool take_timer_message(MSG* out, const MessageFilter& filter, bool remove); // timers.cpp
// Milliseconds until the next timer is due (0: one is due now; -1: none).
int time_to_next_timer();
// The same for timers and the caret's blink together: how long a wait may be.
int time_to_next_event();

} // namespace platform

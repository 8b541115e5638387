// Messages whose lParam points to memory, sent to another program's window.
//
// A pointer of the sender means nothing in the receiver: its aliases and
// far pointers name the receiver's own memory, which would be read or
// written through. So what such a message reads or writes travels in a
// shareable block, whose far pointer every program of the desktop
// resolves; the receiver takes the message from another program only with
// such a pointer, to a block that holds what it reads or writes, and
// answers any other value as the message answers a failure.
//
// The control messages share their numbers (EM_, LB_ and CB_ all count
// from WM_USER), so what a message points to depends on the class of the
// window it goes to, and for list items on its style: the receiver tells
// the sender (WindowQuery::PointerUse). Windows of other classes take the
// control-range numbers as their own messages, whose values travel as
// they are.
#pragma once

#include <cstdint>

#include "win/types.h"

namespace platform::desktop {

enum class PointerKind : uint8_t {
    None,       // no pointer: the value travels as it is
    InString,   // a text the receiver reads up to its NUL
    InBytes,    // `bytes` bytes the receiver reads
    OutBytes,   // `bytes` bytes the receiver writes
    OutText,    // `bytes` bytes the receiver writes a text into
    LineBuffer, // its first word holds its size (at least 2); read, then written
};

struct PointerUse {
    PointerKind kind = PointerKind::None;
    uint32_t bytes = 0;  // InBytes, OutBytes, OutText
    LRESULT refused = 0; // what the message answers when it cannot be carried
};

// Whether a message may carry a pointer to a window of some class: the
// receiver must then be asked (pointer_use_of_own_window answers there).
bool may_carry_pointer(UINT message);

// The use of lParam for a message to one of this program's windows.
PointerUse pointer_use_of_own_window(HWND hwnd, UINT message, WPARAM wparam);

// The use packed into a window query's answer, and back.
LRESULT pack_pointer_use(const PointerUse& use);
PointerUse unpack_pointer_use(LRESULT packed);

// Receiver: whether lParam is a shareable block's far pointer that holds
// what the use reads or writes.
bool is_carried_in_shared_block(const PointerUse& use, LPARAM lparam);

// Sender: sends the message with what lParam points to copied into a
// shareable block (and what the receiver wrote copied back); the use's
// refused answer when no block can be had.
LRESULT send_through_shared_block(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, const PointerUse& use);

} // namespace platform::desktop

// What the desktop tests ask of the peer program (desktop_peer), by message.
// The peer's window has the class "PeerServer"; the test's, "DesktopTest".
#pragma once

#include "win/types.h"

namespace peer {

inline constexpr UINT base = 0x0400; // WM_USER

inline constexpr UINT echo = base + 1;         // returns wparam * 2 + lparam
inline constexpr UINT call_back = base + 2;    // sends echo(21, lparam) to window wparam; returns its result + 1000
inline constexpr UINT post_back = base + 3;    // posts posted_reply(7, lparam) to window wparam
inline constexpr UINT posted_reply = base + 4;
inline constexpr UINT touch_block = base + 5;  // block wparam: returns the DWORD at 0, writes lparam at 4
inline constexpr UINT atom_reply = base + 6;   // deletes atom wparam, adds its name + " reply" and returns that atom
inline constexpr UINT hang = base + 7;         // stops looking at messages for good
inline constexpr UINT set_clipboard = base + 8; // puts "from peer" on the clipboard as format 1
inline constexpr UINT quit = base + 9;
inline constexpr UINT new_block = base + 10;   // returns a new shareable block holding "peer block"
inline constexpr UINT grow_block = base + 11;  // block wparam grows to 200000 bytes; byte 150000 becomes lparam
inline constexpr UINT hold_clipboard = base + 12; // opens the clipboard and keeps it open
inline constexpr UINT count_broadcast = base + 13; // counts the broadcasts its windows received
inline constexpr UINT broadcast_count = base + 14; // returns that count
inline constexpr UINT send_later = base + 15;  // posted: sends echo(wparam, 3) to the test's window, posts the result back as posted_reply
inline constexpr UINT die = base + 16;         // ends the program at once, in the middle of the exchange
inline constexpr UINT show_window = base + 17; // shows (wparam 1) or hides (0) the receiving window
inline constexpr UINT child_window = base + 18; // returns a child window of the receiving window
inline constexpr UINT modal_wait = base + 19;  // runs a nested message loop for 1.5 seconds, then returns 77
inline constexpr UINT keep_busy = base + 20;   // keeps its own queue full for 1 second (busy_step posted to itself)
inline constexpr UINT busy_step = base + 21;
inline constexpr UINT register_format = base + 22; // registers the clipboard format named by atom wparam; returns it
// Returns a new child control of the receiving window: wparam 0 a list box,
// 1 a combo box, 2 a multi-line edit, 3 an owner-drawn list box without
// strings.
inline constexpr UINT control_window = base + 23;
inline constexpr UINT active_window = base + 24; // returns GetActiveWindow()
inline constexpr UINT minimize = base + 25;      // shows the receiving window as an icon

} // namespace peer

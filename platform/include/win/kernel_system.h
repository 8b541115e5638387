// System services: tick count, version, environment, MulDiv, typed years.
#pragma once

#include "win/types.h"

// Milliseconds since the program started; wraps after 49.7 days.
DWORD WINAPI GetTickCount();

// Windows 3.10 on MS-DOS 5.0: the low word holds the Windows version (low
// byte 3, high byte 10), the high word the DOS version (high byte 5, low
// byte 0).
DWORD WINAPI GetVersion();

// The program's environment as DOS gives it: NAME=value strings in the
// Windows character set, each ending in a NUL, the block ending in one more
// NUL. It lies in a global block that lives as long as the program (so it
// also has a far pointer); taken once, at the first call.
LPSTR WINAPI GetDOSEnvironment();

// number * numerator / denominator, rounded to the nearest integer (halves
// away from zero), from an exact intermediate product. As in Win16 the
// result is a 16-bit int: -1 when it falls outside -32768..32767 or the
// denominator is 0.
int WINAPI MulDiv(int number, int numerator, int denominator);

// The layer's own (not Windows API): MulDiv's arithmetic, inline, so that a
// caller with a constant denominator divides by multiplication. MulDiv is
// this function.
constexpr int mul_div(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    bool is_negative = (product < 0) != (denominator < 0);
    uint64_t magnitude = static_cast<uint64_t>(product < 0 ? -product : product);
    uint64_t divisor = static_cast<uint64_t>(denominator < 0 ? -static_cast<int64_t>(denominator) : denominator);
    uint64_t rounded = magnitude + divisor / 2;
    // Most products (coordinates scaled by resolutions) fit 32 bits, whose
    // division is the quicker one.
    uint64_t quotient = rounded <= UINT32_MAX ? static_cast<uint32_t>(rounded) / static_cast<uint32_t>(divisor)
                                              : rounded / divisor;
    if (quotient > (is_negative ? 32768u : 32767u))
        return -1;
    return is_negative ? -static_cast<int>(quotient) : static_cast<int>(quotient);
}

// The layer's own (not Windows API): the year a typed year field of
// `digits` digits names. One or two digits name a year of the window 1950
// to 2049, so dates of this century can be typed in the short form; three
// or more digits are the year itself.
int typed_year(int value, int digits);

// The host boundary (the layer's own, not Windows API): whether the host
// asked the program to end (SIGTERM, SIGINT) and its message loop has not
// read the request yet. A long step that dispatches no messages (a
// command-line mode) asks this to stop early and leave its files as they
// were; the request stays for the loop to read.
bool host_asked_to_end();

// The layer's own (not Windows API), for a long step that dispatches no
// messages and yet must end with the session (a script busy in a loop):
// whether the host's request to end is unread, or has ended the session and
// no message loop has taken its WM_QUIT yet; and the answer to an unread
// request now, the windows asked as the message loop asks them (the session
// goes on when one refuses).
bool host_ends_session();
void answer_host_end_request();
// Makes each request of the host to end (one already unread included) set
// *flag to 1, from the signal handler, for a loop that cannot afford a call
// at each pass to ask the two above only once one came. The flag is never
// cleared: it says that asking is worth it.
void note_host_end_requests(volatile int* flag);

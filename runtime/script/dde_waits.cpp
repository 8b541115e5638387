// The waits of the DDE client: nested message loops that take the
// partner's answer to one conversation window and dispatch everything else,
// so forms, timers and scripts go on while a server works.
//
// A wait sleeps in GetMessage; a task timer wakes it twice a second to see
// whether the partner's window (or the conversation's own) is gone and
// whether the time-out has passed, so a killed or silent server ends the
// wait as a refusal instead of holding the script for ever.
#include "script/dde_parts.h"

#include "win/atoms.h"
#include "win/dde.h"
#include "win/kernel_system.h"
#include "win/kernel_text.h"
#include "win/profile.h"
#include "win/user.h"

#include <algorithm>

namespace {

constexpr UINT PARTNER_CHECK_MS = 250;
constexpr char SETTINGS_FILE[] = "ZENDREL.INI";
constexpr char SETTINGS_SECTION[] = "DDE";
constexpr char TIMEOUT_KEY[] = "Timeout";
constexpr int DEFAULT_TIMEOUT_SECONDS = 60;
// The longest time-out whose milliseconds a DWORD holds.
constexpr DWORD MAX_TIMEOUT_SECONDS = 0xFFFFFFFFu / 1000;
constexpr int SETTING_TEXT_SIZE = 32;
// An atom's name has at most 255 characters.
constexpr int ATOM_NAME_SIZE = 256;

// Whether an answer's high word names what the wait's message named. An
// answer whose high word is 0, or an atom without a name, cannot tell and
// is taken.
bool names_the_message(LPARAM lparam, DdeAnswerTo answer_to)
{
    WORD high = dde_high(lparam);
    if (!high)
        return true;
    if (answer_to.commands)
        return high == answer_to.commands;
    char name[ATOM_NAME_SIZE] = "";
    return !answer_to.item || !GlobalGetAtomName(high, name, sizeof name) || lstrcmpi(name, answer_to.item) == 0;
}

bool is_awaited(const MSG& msg, HWND conversation, HWND partner, DdeAwaited awaited, DdeAnswerTo answer_to)
{
    if (msg.hwnd != conversation || static_cast<HWND>(msg.wParam) != partner)
        return false;
    switch (awaited) {
    case DdeAwaited::Ack: return msg.message == WM_DDE_ACK && names_the_message(msg.lParam, answer_to);
    case DdeAwaited::AckOrData:
        return (msg.message == WM_DDE_ACK || msg.message == WM_DDE_DATA) && names_the_message(msg.lParam, answer_to);
    case DdeAwaited::Terminate: return msg.message == WM_DDE_TERMINATE;
    }
    return false;
}

// The tick of this wait's own timer: true when the wait must end.
bool is_given_up(HWND conversation, HWND partner, DWORD started, DWORD timeout)
{
    return !IsWindow(partner) || !IsWindow(conversation) || (timeout && GetTickCount() - started >= timeout);
}

} // namespace

// A setting that does not begin with a number of seconds (a slip of the
// pen, a negative number) takes the default: read as 0 it would make every
// wait for a silent server last for ever. Digits after the number are
// ignored, as GetPrivateProfileInt ignores them.
DWORD dde_wait_timeout_ms()
{
    char text[SETTING_TEXT_SIZE] = "";
    GetPrivateProfileString(SETTINGS_SECTION, TIMEOUT_KEY, "", text, sizeof text, SETTINGS_FILE);
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p < '0' || *p > '9')
        return static_cast<DWORD>(DEFAULT_TIMEOUT_SECONDS) * 1000;
    DWORD seconds = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        seconds = std::min<DWORD>(seconds * 10 + static_cast<DWORD>(*p - '0'), MAX_TIMEOUT_SECONDS);
    return seconds * 1000;
}

bool wait_for_partner(HWND conversation, DdeAwaited awaited, MSG* taken, DdeAnswerTo answer_to)
{
    HWND partner = conversation_partner(conversation);
    if (!partner)
        return false;
    DWORD timeout = dde_wait_timeout_ms();
    DWORD started = GetTickCount();
    UINT timer = SetTimer(0, 0, PARTNER_CHECK_MS, nullptr);
    bool is_taken = false;
    MSG msg{};
    for (;;) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (is_awaited(msg, conversation, partner, awaited, answer_to)) {
            *taken = msg;
            is_taken = true;
            break;
        }
        if (timer && msg.message == WM_TIMER && !msg.hwnd && msg.wParam == timer) {
            if (is_given_up(conversation, partner, started, timeout))
                break;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (!IsWindow(conversation))
            break;
    }
    if (timer)
        KillTimer(0, timer);
    return is_taken;
}

bool post_to_partner(HWND conversation, UINT message, LPARAM lparam)
{
    HWND partner = conversation_partner(conversation);
    return partner && PostMessage(partner, message, conversation, lparam);
}

bool take_ack(LPARAM lparam)
{
    if (dde_is_string_atom(dde_high(lparam)))
        GlobalDeleteAtom(dde_high(lparam));
    return dde_is_positive(dde_low(lparam));
}

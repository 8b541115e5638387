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

// Whether an answer's high word names what the awaited message named. An
// answer whose high word is 0, or an atom without a name, cannot tell and
// is taken.
bool names_the_message(LPARAM lparam, const DdeAwaitedAnswer& answer)
{
    WORD high = dde_high(lparam);
    if (!high)
        return true;
    if (answer.commands)
        return high == answer.commands;
    char name[ATOM_NAME_SIZE] = "";
    return answer.item.empty() || !GlobalGetAtomName(high, name, sizeof name) ||
           lstrcmpi(name, answer.item.c_str()) == 0;
}

bool is_awaited(const MSG& msg, const DdeAwaitedAnswer& answer)
{
    if (msg.hwnd != answer.conversation || static_cast<HWND>(msg.wParam) != answer.partner)
        return false;
    switch (answer.awaited) {
    case DdeAwaited::Ack: return msg.message == WM_DDE_ACK && names_the_message(msg.lParam, answer);
    case DdeAwaited::AckOrData:
        return (msg.message == WM_DDE_ACK || msg.message == WM_DDE_DATA) && names_the_message(msg.lParam, answer);
    case DdeAwaited::Terminate: return msg.message == WM_DDE_TERMINATE;
    }
    return false;
}

bool is_open(const DdeAwaitedAnswer& answer) { return !answer.is_taken && !answer.is_given_up; }

// Takes the message when an open answer awaits it.
bool take_awaited(const MSG& msg, DdeAwaitedAnswer* answers, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (is_open(answers[i]) && is_awaited(msg, answers[i])) {
            answers[i].taken = msg;
            answers[i].is_taken = true;
            return true;
        }
    }
    return false;
}

// Gives up the answers whose conversation window went, and with
// `with_partners` those whose partner's window went too (asked only at the
// wait's own ticks: each question of another program's window is a round
// trip). True while an answer stays open.
bool give_up_gone(DdeAwaitedAnswer* answers, size_t count, bool with_partners)
{
    bool is_any_open = false;
    for (size_t i = 0; i < count; ++i) {
        DdeAwaitedAnswer& answer = answers[i];
        if (is_open(answer) && (!IsWindow(answer.conversation) || (with_partners && !IsWindow(answer.partner))))
            answer.is_given_up = true;
        is_any_open = is_any_open || is_open(answer);
    }
    return is_any_open;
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
    DdeAwaitedAnswer answer{.conversation = conversation,
                            .partner = conversation_partner(conversation),
                            .awaited = awaited,
                            .item = answer_to.item ? answer_to.item : "",
                            .commands = answer_to.commands};
    if (!answer.partner)
        return false;
    wait_for_answers(&answer, 1, dde_wait_timeout_ms());
    if (answer.is_taken)
        *taken = answer.taken;
    return answer.is_taken;
}

void wait_for_answers(DdeAwaitedAnswer* answers, size_t count, DWORD timeout_ms)
{
    if (!give_up_gone(answers, count, false))
        return;
    DWORD started = GetTickCount();
    UINT timer = SetTimer(0, 0, PARTNER_CHECK_MS, nullptr);
    MSG msg{};
    for (;;) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (take_awaited(msg, answers, count)) {
            if (!give_up_gone(answers, count, false))
                break;
            continue;
        }
        if (timer && msg.message == WM_TIMER && !msg.hwnd && msg.wParam == timer) {
            if (!give_up_gone(answers, count, true) || (timeout_ms && GetTickCount() - started >= timeout_ms))
                break;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        if (!give_up_gone(answers, count, false))
            break;
    }
    if (timer)
        KillTimer(0, timer);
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

// The end of many conversations at once: a form's hot links when the form
// goes while others stay or loads another form, every conversation when
// the last form window goes, and when the run ends with its forms still
// open (the session's end at a signal or a logout).
//
// Each step posts to every partner before one wait takes all the answers,
// so partners that keep silent cost one time-out between them instead of
// one each.
#include "script/dde_parts.h"
#include "script/script.h"

#include <algorithm>
#include <vector>

namespace {

// The end of a run waits this long at most for the partners' terminates:
// the program is going, and a partner that hangs must not hold it.
constexpr DWORD END_OF_RUN_WAIT_MS = 1000;

std::vector<HWND> live_conversations()
{
    std::vector<HWND> windows;
    for_each_conversation([&](HWND window) {
        if (conversation_partner(window))
            windows.push_back(window);
    });
    return windows;
}

// Ends the advises of the conversations at once; the conversations whose
// advise is over (or had none), which may now be terminated. One whose
// server refused, or did not answer in time, stays open, as with
// dde_terminate.
std::vector<HWND> end_advises(const std::vector<HWND>& windows, DWORD timeout_ms)
{
    std::vector<HWND> ended;
    std::vector<DdeAwaitedAnswer> answers;
    for (HWND window : windows) {
        DdeAwaitedAnswer answer;
        int result = 0;
        if (post_unadvise(window, &answer, &result))
            answers.push_back(std::move(answer));
        else if (result)
            ended.push_back(window);
    }
    wait_for_answers(answers.data(), answers.size(), timeout_ms);
    for (const DdeAwaitedAnswer& answer : answers)
        if (unadvise_result(answer))
            ended.push_back(answer.conversation);
    return ended;
}

void terminate_at_once(const std::vector<HWND>& windows, DWORD timeout_ms)
{
    std::vector<DdeAwaitedAnswer> answers;
    for (HWND window : windows) {
        DdeAwaitedAnswer answer;
        if (post_terminate(window, &answer))
            answers.push_back(std::move(answer));
    }
    wait_for_answers(answers.data(), answers.size(), timeout_ms);
    for (HWND window : windows)
        end_terminate(window);
}

} // namespace

void end_form_dde_links(HWND form_window)
{
    std::vector<HWND> links;
    for_each_conversation([&](HWND window) {
        DdeConversation record{};
        if (read_conversation(window, &record) && record.advise_active && record.owner_form == form_window)
            links.push_back(window);
    });
    DWORD timeout_ms = dde_wait_timeout_ms();
    std::vector<HWND> ended = end_advises(links, timeout_ms);
    terminate_at_once(ended, timeout_ms);
    for (HWND window : ended)
        if (IsWindow(window))
            DestroyWindow(window);
}

void terminate_all_dde_conversations()
{
    DWORD timeout_ms = dde_wait_timeout_ms();
    terminate_at_once(end_advises(live_conversations(), timeout_ms), timeout_ms);
}

// A terminate ends the partner's advises too, so none is ended first.
void end_dde_conversations_at_exit()
{
    DWORD timeout_ms = dde_wait_timeout_ms();
    terminate_at_once(live_conversations(), timeout_ms ? std::min(timeout_ms, END_OF_RUN_WAIT_MS) : END_OF_RUN_WAIT_MS);
}

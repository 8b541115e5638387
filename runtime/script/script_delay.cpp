// The delay that keeps the program's windows running, and the DOS
// environment as scripts read it.
#include "script/script_services.h"

#include "runtime_messages.h"
#include "win/kernel_memory.h"
#include "win/kernel_system.h"
#include "win/user.h"

#include <cctype>
#include <cstring>

namespace {

bool delay_running = false;

// Messages that would close a form or replace it while a delay runs. A
// replacement's name block belonged to its receiver, so it is freed here.
bool dropped_during_delay(const MSG& msg)
{
    if (msg.message == WM_CHAIN_FORM) {
        GlobalFree(msg.wParam);
        return true;
    }
    return msg.message == WM_DESTROY || (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE);
}

// Takes waiting messages until one is dispatched or none waits; false when
// WM_QUIT came, which is posted again.
bool run_one_message()
{
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (dropped_during_delay(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        return true;
    }
    return true;
}

// Sleeps until a message waits or the time is up: a timer of the task
// wakes the wait at the delay's end. It is set afresh for each wait, as the
// timers' clock is not the tick count. Without a free timer the delay polls.
void sleep_until_message(UINT milliseconds)
{
    MSG msg;
    if (PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE))
        return;
    UINT timer = SetTimer(0, 0, milliseconds, nullptr);
    if (!timer)
        return;
    WaitMessage();
    KillTimer(0, timer);
}

constexpr size_t entry_limit = 255;

bool same_name(const char* a, size_t a_length, const char* b)
{
    size_t b_length = std::strlen(b);
    if (a_length != b_length)
        return false;
    for (size_t i = 0; i < a_length; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void append(LPSTR buffer, size_t size, size_t* used, const char* text, size_t length)
{
    size_t room = size - 1 - *used;
    size_t count = length < room ? length : room;
    std::memcpy(buffer + *used, text, count);
    *used += count;
    buffer[*used] = '\0';
}

} // namespace

void delay(HWND, DWORD milliseconds)
{
    if (delay_running)
        return;
    delay_running = true;
    DWORD end = GetTickCount() + milliseconds;
    // The difference keeps the comparison right across the tick count's wrap.
    int32_t left;
    while (run_one_message() && (left = static_cast<int32_t>(end - GetTickCount())) > 0)
        sleep_until_message(static_cast<UINT>(left));
    delay_running = false;
}

int get_environment(LPCSTR name, LPSTR buffer, size_t size)
{
    if (size == 0)
        return 0;
    buffer[0] = '\0';
    const char* environment = GetDOSEnvironment();
    if (environment == nullptr)
        return 0;
    size_t used = 0;
    bool found = false;
    for (const char* entry = environment; *entry != '\0'; entry += std::strlen(entry) + 1) {
        size_t length = strnlen(entry, entry_limit);
        size_t skip = 0;
        while (skip < length && entry[skip] == ' ')
            ++skip;
        const char* start = entry + skip;
        length -= skip;
        const char* equals = static_cast<const char*>(std::memchr(start, '=', length));
        size_t name_length = equals ? static_cast<size_t>(equals - start) : length;
        if (name[0] != '\0') {
            if (!same_name(start, name_length, name))
                continue;
            if (equals)
                append(buffer, size, &used, equals + 1, length - name_length - 1);
            return 1;
        }
        if (found)
            append(buffer, size, &used, ";", 1);
        append(buffer, size, &used, start, name_length);
        found = true;
    }
    return found ? 1 : 0;
}

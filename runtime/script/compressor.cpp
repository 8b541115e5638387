// The outside compressor: FOLDEX, started as a program of its own, which
// compresses or expands one file and ends with its status.
#include "script/script_services.h"

#include "forms/forms.h"
#include "win/kernel_files.h"
#include "win/modules.h"
#include "win/user.h"

#include <cstring>

namespace {

constexpr UINT first_instance = 33;
constexpr UINT poll_interval_ms = 20;

bool file_exists(LPCSTR name)
{
    HFILE file = _lopen(name, OF_READ | OF_SHARE_DENY_NONE);
    if (file == HFILE_ERROR)
        return false;
    _lclose(file);
    return true;
}

// The directory of the runtime program's file, with its "\".
std::string program_directory()
{
    char path[module_path_length + 1];
    module_path(0, path);
    char* last = std::strrchr(path, '\\');
    return last ? std::string(path, static_cast<size_t>(last - path + 1)) : std::string();
}

// Dispatches messages until the started program has ended; a timer wakes
// the wait, since a program's end posts nothing.
void wait_for_end(HINSTANCE instance)
{
    UINT timer = SetTimer(0, 0, poll_interval_ms, nullptr);
    MSG message;
    while (GetModuleUsage(instance)) {
        while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        if (timer && GetModuleUsage(instance))
            WaitMessage();
    }
    KillTimer(0, timer);
}

} // namespace

std::string compressor_command_line(LPCSTR directory, LPCSTR source, LPCSTR destination, LPCSTR extra, int flag)
{
    std::string line = command_line_argument(std::string(directory ? directory : "") + "FOLDEX") + " " +
                       command_line_argument(source) + " " + command_line_argument(destination);
    if (extra && *extra)
        line.append(" ").append(extra);
    line.append(flag == 0 ? " /C" : " /D");
    // Never a cut command line: one that does not fit starts nothing.
    return line.size() < compressor_command_limit ? line : std::string();
}

int run_compressor(LPCSTR source, LPCSTR destination, LPCSTR extra, int flag)
{
    if (!source || !*source || !destination || !*destination || !file_exists(source))
        return -2;
    std::string line = compressor_command_line(program_directory().c_str(), source, destination, extra, flag);
    if (line.empty())
        return -2;
    HCURSOR previous = show_wait_cursor();
    UINT started = WinExec(line.c_str(), SW_SHOWNORMAL);
    int result = -1;
    if (started >= first_instance) {
        HINSTANCE instance = static_cast<HINSTANCE>(started);
        wait_for_end(instance);
        int status = -1;
        if (started_program_state(instance, &status) == StartedProgram::Ended && status == 0 &&
            file_exists(destination))
            result = 0;
    }
    restore_cursor(previous);
    return result;
}

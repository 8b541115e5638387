// run_win_main: a program's host entry handing over to its WinMain.
#include "desktop/instance_data.h"
#include "kernel/name_codec.h"
#include "kernel/program_launch.h"
#include "user/session_end.h"
#include "win/modules.h"

#include <string>
#include <vector>

// Skips argv[0] and converts each argument from UTF-8 before joining, so the arguments `a b` and
// `c` give `"a b" c`.
std::string dos_command_line(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(platform::ansi_from_utf8(argv[i]));
    return platform::join_command_line(arguments);
}

std::string without_enclosing_quotes(const std::string& name)
{
    // Blanks after the closing quote are ignored: `"A B"` with two blanks behind it has end 4 and
    // gives `A B`. A lone quote has end 0 and comes back unchanged.
    size_t end = name.find_last_not_of(' ');
    if (end == std::string::npos || end == 0 || name[0] != '"' || name[end] != '"')
        return name;
    return name.substr(1, end - 1);
}

// The word around `at` ends at blanks only; a second slash anywhere in it, or a dot after `at`,
// makes it a path. So `/usr/bin` and `/a.txt` pass, `/s` does not. `at` must lie before the
// terminating NUL.
bool is_command_line_path_slash(const char* line, size_t at)
{
    size_t start = at;
    while (start > 0 && line[start - 1] != ' ')
        --start;
    size_t end = at + 1;
    while (line[end] && line[end] != ' ')
        ++end;
    for (size_t k = start; k < end; ++k) {
        if (line[k] == '/' && k != at)
            return true;
        if (line[k] == '.' && k > at)
            return true;
    }
    return false;
}

namespace {

int start_win_main(int argc, char** argv, WINMAINPROC win_main, HINSTANCE (*previous_of)())
{
    platform::end_session_on_host_signals();
    HINSTANCE instance = GetModuleHandle(nullptr);
    HINSTANCE previous = previous_of();
    // Kept in a local so that the writable buffer passed on lasts until win_main returns.
    std::string command_line = dos_command_line(argc, argv);
    return win_main(instance, previous, command_line.data(), platform::launch_show_command());
}

HINSTANCE no_previous_instance() { return 0; }

} // namespace

int run_win_main(int argc, char** argv, WINMAINPROC win_main)
{
    return start_win_main(argc, argv, win_main, platform::desktop::previous_instance);
}

int run_win_main_without_previous(int argc, char** argv, WINMAINPROC win_main)
{
    return start_win_main(argc, argv, win_main, no_previous_instance);
}

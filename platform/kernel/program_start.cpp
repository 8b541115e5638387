// run_win_main: a program's host entry handing over to its WinMain.
#include "desktop/instance_data.h"
#include "kernel/name_codec.h"
#include "kernel/program_launch.h"
#include "user/session_end.h"
#include "win/modules.h"

#include <string>
#include <vector>

int run_win_main(int argc, char** argv, WINMAINPROC win_main)
{
    using namespace platform;
    end_session_on_host_signals();
    HINSTANCE instance = GetModuleHandle(nullptr);
    HINSTANCE previous = desktop::previous_instance();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(ansi_from_utf8(argv[i]));
    std::string command_line = join_command_line(arguments);
    return win_main(instance, previous, command_line.data(), launch_show_command());
}

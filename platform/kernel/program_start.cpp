// run_win_main: a program's host entry handing over to its WinMain, or to
// another program file in its place.
#include "desktop/instance_data.h"
#include "kernel/name_codec.h"
#include "kernel/program_launch.h"
#include "kernel/windows_dir.h"
#include "user/session_end.h"
#include "win/modules.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

std::string dos_command_line(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(platform::ansi_from_utf8(argv[i]));
    return platform::join_command_line(arguments);
}

int run_win_main(int argc, char** argv, WINMAINPROC win_main)
{
    using namespace platform;
    end_session_on_host_signals();
    HINSTANCE instance = GetModuleHandle(nullptr);
    HINSTANCE previous = desktop::previous_instance();
    std::string command_line = dos_command_line(argc, argv);
    return win_main(instance, previous, command_line.data(), launch_show_command());
}

int hand_on_to_program(const char* program, char** argv)
{
    std::string path = platform::program_directory_host() + "/" + program;
    execv(path.c_str(), argv);
    std::fprintf(stderr, "%s cannot be started: %s\n", path.c_str(), std::strerror(errno));
    return 1;
}

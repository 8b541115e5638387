// A program for the launch tests, started through run_win_main. Its command
// line: REPORT MODE ARGS... It writes each of ARGS, its show command, its
// directory and its whole command line to REPORT (one a line) and its
// module file name to REPORT.module, then: MODE
// "wait" says it waits for messages, sleeps three seconds and writes
// REPORT.done; MODE "exit" ends at once; MODE "getmessage" waits in
// GetMessage for a timer of three seconds, then writes REPORT.done.
#include "kernel/program_launch.h"

#include <windows.h>

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

int WINAPI ProbeMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show)
{
    auto arguments = platform::split_command_line(command_line);
    if (arguments.size() < 2 || instance < 32)
        return 2;
    std::string report = arguments[0], mode = arguments[1];
    {
        std::ofstream out(report);
        for (size_t i = 2; i < arguments.size(); ++i)
            out << arguments[i] << '\n';
        char dir[4096];
        out << "show=" << show << '\n';
        out << "dir=" << (getcwd(dir, sizeof dir) ? dir : "") << '\n';
        out << "command line=" << command_line << '\n';
        char module[DOS_MAX_PATH];
        GetModuleFileName(instance, module, sizeof module);
        std::ofstream(report + ".module") << module;
    }
    if (mode == "exit")
        return 0;
    if (mode == "getmessage") {
        SetTimer(0, 1, 3000, nullptr);
        MSG msg;
        GetMessage(&msg, 0, 0, 0);
    } else if (mode == "wait") {
        platform::notify_launcher_waiting();
        sleep(3);
    }
    std::ofstream(report + ".done") << "done\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) { return run_win_main(argc, argv, ProbeMain); }

// A program for the launch tests. Usage: launch_probe REPORT MODE ARGS...
// Writes its arguments, show command and directory to REPORT (one a line),
// then: MODE "wait" says it waits for messages, sleeps a second and writes
// REPORT.done; MODE "exit" ends at once; MODE "getmessage" waits in
// GetMessage for a timer of a second, then writes REPORT.done.
#include "kernel/program_launch.h"

#include <windows.h>

#include <unistd.h>

#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    std::string report = argv[1], mode = argv[2];
    {
        std::ofstream out(report);
        for (int i = 3; i < argc; ++i)
            out << argv[i] << '\n';
        char dir[4096];
        out << "show=" << platform::launch_show_command() << '\n';
        out << "dir=" << (getcwd(dir, sizeof dir) ? dir : "") << '\n';
    }
    if (mode == "exit")
        return 0;
    if (mode == "getmessage") {
        SetTimer(0, 1, 1000, nullptr);
        MSG msg;
        GetMessage(&msg, 0, 0, 0);
    } else if (mode == "wait") {
        platform::notify_launcher_waiting();
        sleep(1);
    }
    std::ofstream(report + ".done") << "done\n";
    return 0;
}

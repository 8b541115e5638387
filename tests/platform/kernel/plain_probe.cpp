// A host program that is no program of the system, for the launch tests.
// Its command line: REPORT MS STATUS. It lets go of every descriptor it
// inherited at once, as daemons and many tools do (so its starter's WinExec
// takes it for ended and returns), works MS milliseconds without ever
// looking at messages, writes "done" to REPORT and ends with STATUS.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    closefrom(3);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    std::ofstream(argv[1]) << "done\n";
    return std::atoi(argv[3]);
}

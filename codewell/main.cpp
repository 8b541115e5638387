// The host entry of CODEWELL: its arguments, joined by blanks, are the DOS
// command line that the program receives.
#include "command_line.h"

#include <string>

int main(int argc, char** argv)
{
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            command_line += ' ';
        command_line += argv[i];
    }
    return CodewellMain(GetModuleHandle(nullptr), 0, command_line.data(), SW_SHOWNORMAL);
}

// CODEWELL's host entry.
#include "command_line.h"

int main(int argc, char** argv)
{
    return run_win_main(argc, argv, CodewellMain);
}

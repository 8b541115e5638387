// PACKSMITH's host entry.
#include "command_line.h"

#include "win/modules.h"

int main(int argc, char** argv)
{
    return run_win_main(argc, argv, PacksmithMain);
}

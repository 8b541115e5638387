// The host entry of the whole CODEWELL program, editor and batch modes,
// linked to the shared layer as every other program is; `codewell` hands the
// editor's mode on to it.
#include "command_line.h"

int main(int argc, char** argv)
{
    return run_win_main(argc, argv, CodewellMain);
}

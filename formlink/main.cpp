// FORMLINK: the runtime with the multi-panel form designer. Under its own
// program file name it opens its own application. Only one instance runs:
// a second one brings the first one's start form to the top and ends.
// Its exports are in formlink_module.cpp.
#include "designer.h"

#include "shell/shell.h"

namespace {

constexpr RuntimeBuild formlink_build{"FORMLINK", 0};

int WINAPI FormLinkMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    start_formlink_designer();
    return runtime_win_main(formlink_build, instance, previous, command_line, show);
}

} // namespace

int main(int argc, char** argv) { return run_win_main(argc, argv, FormLinkMain); }

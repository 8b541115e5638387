// FORMLINK: the runtime with the multi-panel form designer. Under its own
// program file name it opens its own application. Only one instance runs:
// a second one brings the first one's start form to the top and ends.
#include "controls/controls.h"
#include "shell/shell.h"

#include "win/modules.h"

namespace {

// The window procedures that the program exports by name; the field
// editor's subclass procedure is FORMLINK's alone.
const ModuleExport s_exports[] = {
    ZENDREL_EXPORT(1, TABLEWNDPROC),
    ZENDREL_EXPORT(2, TBEDPROC),
    ZENDREL_EXPORT(3, DATAFLDNEWPROC),
};
ZENDREL_MODULE("FORMLINK", s_exports, nullptr, nullptr);

constexpr RuntimeBuild formlink_build{"FORMLINK", 0};

int WINAPI FormLinkMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    return runtime_win_main(formlink_build, instance, previous, command_line, show);
}

} // namespace

int main(int argc, char** argv) { return run_win_main(argc, argv, FormLinkMain); }

// QUERYPAD: the runtime with the query and report builder. Under its own
// program file name it opens its own application; under any other name
// (the generic runtime, ZENDREL.EXE) the application named on its command
// line. Any number of instances may run.
// Its exports are in querypad_module.cpp.
#include "builder_dispatch.h"

#include "shell/shell.h"

namespace {

constexpr RuntimeBuild querypad_build{"querypad", 1};

int WINAPI QueryPadMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    start_query_builder();
    return runtime_win_main(querypad_build, instance, previous, command_line, show);
}

} // namespace

int main(int argc, char** argv) { return run_win_main(argc, argv, QueryPadMain); }

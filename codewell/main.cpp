// CODEWELL's host entry, the program the system and its users start: the
// batch compiler. It carries the compiler and the layer inside its own file
// and links no shared object of the system, so a compile starts like a
// plain program; the editor's mode is handed on to the whole program,
// codewell_editor, before anything of the layer starts. A batch compile
// has no use for a previous instance, so it joins the desktop only if
// something in it needs the desktop.
#include "command_line.h"

#include <string>

int main(int argc, char** argv)
{
    std::string command_line = dos_command_line(argc, argv);
    char pending[command_line_name_size] = {};
    if (command_line_mode(command_line.c_str(), pending, sizeof pending) == mode_editor)
        return hand_on_to_program("codewell_editor", argv);
    return run_win_main_without_previous(argc, argv, CodewellBatchMain);
}

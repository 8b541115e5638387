// CODEWELL's WinMain in the whole program: the editor, or a batch mode as
// the batch compiler runs it.
#include "command_line.h"

#include "compile_errors.h"
#include "editor_start.h"
#include "file_dialog_variant.h"

int WINAPI CodewellMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    char pending[command_line_name_size] = {};
    int mode = command_line_mode(command_line, pending, sizeof pending);
    if (mode != mode_editor)
        return run_batch_mode(instance, mode, pending);
    set_compiler_message_handler(show_compiler_message_box);
    choose_codewell_file_dialog(instance);
    return run_editor(instance, previous, pending, show);
}

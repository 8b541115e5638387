// The shell's process-wide state (see runtime_state.h).
#include "shell/runtime_state.h"

// Defines the shell's shared globals, which read as zero or empty until start-up fills them.
HINSTANCE runtime_instance = 0;
HWND main_window = 0;
HWND start_form_window = 0;
char application_file_name[APPLICATION_NAME_SIZE] = {};
char startup_command_line[STARTUP_COMMAND_LINE_SIZE] = {};
WORD debug_mode = 0;
int runtime_exit_status = 0;
HWND debugger_window = 0;
HGLOBAL module_name_block = 0;
WORD windows_major_version = 0;
WORD design_clipboard_format = 0;
// 0 is below 32, so before loading this reads as a load error.
HINSTANCE kctl_library = 0;

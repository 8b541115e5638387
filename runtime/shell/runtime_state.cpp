// The shell's process-wide state (see runtime_state.h).
#include "shell/runtime_state.h"

char application_file_name[APPLICATION_NAME_SIZE] = {};
WORD debug_mode = 0;
WORD screen_dpi_x = 0;
WORD screen_dpi_y = 0;
HANDLE main_heap = 0;
HANDLE aux_heap = 0;

// The shell's answers for the pieces this build does not have (see
// not_available.h).
#include "shell/not_available.h"

int ensure_dde_system_window(HWND) { return 0; }
void end_form_dde_links(HWND) {}
void terminate_all_dde_conversations() {}

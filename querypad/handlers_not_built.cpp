// The handlers of the builder forms that this build does not have yet: each
// reports its form as not available and does nothing else.
#include "builder_handlers.h"

#include "shell/shell.h"

void handle_modify_menu(HWND window, int16_t, WORD, const char*, const char*) { report_not_available(window, "The modify menu"); }
void handle_insert_values(HWND window, int16_t, WORD, const char*, const char*)
{
    report_not_available(window, "The insert builder");
}
void handle_update(HWND window, int16_t, WORD, const char*, const char*) { report_not_available(window, "The update builder"); }
void handle_delete(HWND window, int16_t, WORD, const char*, const char*) { report_not_available(window, "The delete builder"); }

// The handlers of the builder forms that this build does not have yet: each
// reports its form as not available and does nothing else.
#include "builder_handlers.h"

#include "shell/shell.h"

void handle_report_header(HWND window, int16_t) { report_not_available(window, "The report header and footer"); }
void handle_report_aggregates(HWND window, int16_t, WORD, const char*) { report_not_available(window, "The report aggregates"); }
void handle_modify_menu(HWND window, int16_t, WORD, const char*, const char*) { report_not_available(window, "The modify menu"); }
void handle_insert_values(HWND window, int16_t, WORD, const char*, const char*)
{
    report_not_available(window, "The insert builder");
}
void handle_update(HWND window, int16_t, WORD, const char*, const char*) { report_not_available(window, "The update builder"); }
void handle_delete(HWND window, int16_t, WORD, const char*, const char*) { report_not_available(window, "The delete builder"); }

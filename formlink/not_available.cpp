// What the designer answers for the pieces this build does not have yet:
// the data dictionary, and the form that edits the storage options. Each
// tells the runtime's one
// report by name and does nothing else.
#include "designer.h"

#include "shell/shell.h"

int logon_dictionary()
{
    report_not_available(designer().main_form, "The data dictionary");
    return 0;
}

void handle_dictionary_form(HWND form, int16_t, WORD) { report_not_available(form, "The data dictionary form"); }

void handle_storage_option_form(HWND form, int16_t, WORD)
{
    report_not_available(form, "The storage option form");
}

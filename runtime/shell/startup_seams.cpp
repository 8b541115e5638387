// Start-up's seams (see startup_seams.h).
#include "shell/startup_seams.h"

#include "controls/controls.h"

// Forwards the line edit registration to the input box class, without the instance; the other
// functions change no state.
BOOL register_dde_class(HINSTANCE) { return TRUE; }
BOOL register_table_class(HINSTANCE) { return TRUE; }
void register_line_edit_class(HINSTANCE) { register_input_box_class(); }
void mark_runtime_classes_registered() {}

void release_spreadsheet_library() {}
void unload_graphics_server() {}



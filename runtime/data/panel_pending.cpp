// The pending changes of data panels. Panels do not note the user's
// changes in this build (note_bound_object_changed answers 0), so nothing
// is ever pending: applying, reverting and taking the edited values in
// before a request or a move find nothing to do.
#include "data/panels.h"

int apply_panel_changes(HWND, int, int, int) { return 1; }

void apply_before_request(HWND, int) {}

void take_changes_and_apply(HWND, int) {}

// The reaches into the sub-query texts and the aggregate objects (see
// builder_hooks.h): nothing to do while those have no handlers of their
// own. The condition editor's lies with its handler.
#include "builder_hooks.h"

void remove_subquery_text(HWND, int) {}
void update_aggregate_objects(HWND) {}

// The reach into the aggregate objects (see builder_hooks.h): nothing to do
// while those have no handler of their own. The condition editor's lies
// with its handler.
#include "builder_hooks.h"

void update_aggregate_objects(HWND) {}

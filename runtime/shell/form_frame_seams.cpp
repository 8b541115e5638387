// The frame service not built yet (see form_frame.h): the layer has no MDI
// client windows, so a form that is an MDI frame gets none.
#include "shell/form_frame.h"

HWND create_mdi_client(HWND) { return 0; }

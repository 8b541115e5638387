// The hourglass cursor of long operations.
#include "forms/wait_cursor.h"

#include "win/user.h"

HCURSOR show_wait_cursor() { return SetCursor(LoadCursor(0, IDC_WAIT)); }
void restore_cursor(HCURSOR previous) { SetCursor(previous); }

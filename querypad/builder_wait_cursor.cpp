// The builder's hourglass: one kept cursor, so the pair does not nest.
#include "builder_utilities.h"

#include "forms/forms.h"

namespace {

bool s_is_waiting = false;
HCURSOR s_kept_cursor = 0;

} // namespace

void begin_wait_cursor()
{
    if (s_is_waiting)
        return;
    s_kept_cursor = show_wait_cursor();
    s_is_waiting = true;
}

void end_wait_cursor()
{
    if (!s_is_waiting)
        return;
    restore_cursor(s_kept_cursor);
    s_is_waiting = false;
}

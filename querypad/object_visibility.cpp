// Showing and hiding the builder's objects only when their state changes.
#include "builder_utilities.h"

#include "native_api.h"

void set_object_shown(HWND window, const char* name, bool shown)
{
    bool hidden = api_is_hidden(window, name) != 0;
    if (shown && hidden)
        api_show(window, name);
    else if (!shown && !hidden)
        api_hide(window, name);
}

// The focus services' seams (see focus_seams.h).
#include "shell/focus_seams.h"

#include "shell/object_actions.h"

int find_named_object(HWND form_window, NameOrId name)
{
    return find_object_by_name(form_window, name, nullptr, nullptr);
}

int track_panel_focus(WORD, HWND, WORD) { return 1; }
void open_field_editor(HWND, int) {}

// Query by form: the user types conditions into the panel's own objects,
// and the next request builds its where terms from them. While the mode is
// on, the field control of the bound Input Boxes and Data Fields is off, so
// that their range checks do not reject a condition such as ">= 10".
#include "data/panels.h"

#include "controls/controls.h"
#include "shell/shell.h"

#include <cstdio>
#include <vector>

namespace {

bool has_field_control(WORD kind)
{
    return kind == static_cast<WORD>(ObjectKind::InputBox) || kind == static_cast<WORD>(ObjectKind::DataField);
}

void switch_field_control(HWND form_window, PanelRecord* panel, int on)
{
    std::vector<WORD> fields;
    PanelColumn* columns = panel_columns(panel);
    for (int c = 0; c < panel->column_count; ++c) {
        const auto* objects = static_cast<const BoundObject*>(
            far_to_native(columns[c].objects, columns[c].object_count * sizeof(BoundObject)));
        for (int k = 0; objects && k < columns[c].object_count; ++k) {
            if (has_field_control(objects[k].kind))
                fields.push_back(objects[k].id);
        }
    }
    for (WORD id : fields) {
        char selector[8];
        std::snprintf(selector, sizeof selector, "%u", id);
        if (on)
            enable_field_control(form_window, selector);
        else
            disable_field_control(form_window, selector);
    }
}

void set_mode(HWND form_window, int id, int on, int depth)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || depth > MAX_DETAIL_DEPTH)
        return;
    if (on)
        panel->state |= PANEL_QUERY_MODE;
    else
        panel->state &= static_cast<WORD>(~PANEL_QUERY_MODE);
    switch_field_control(form_window, panel, !on);
    std::vector<DWORD> details(panel->details, panel->details + panel->detail_count);
    for (DWORD detail : details)
        set_mode(HIWORD(detail), static_cast<int16_t>(LOWORD(detail)), on, depth + 1);
}

} // namespace

void set_query_mode(HWND form_window, int id, int on) { set_mode(form_window, id, on, 0); }

int panel_query_by_form(DWORD handle)
{
    HWND form_window = panel_form_of(handle);
    int id = panel_id_of(handle);
    PanelRecord* panel = reset_last_error(form_window, id);
    if (!panel)
        return 0;
    if (panel->state & PANEL_QUERY_MODE) {
        // Once more: the conditions typed so far are emptied, the mode stays.
        panel_apply(handle, PANEL_MODE_REVERT);
        clear_panel(form_window, id);
        return 1;
    }
    clear_panel(form_window, id);
    set_query_mode(form_window, id, 1);
    return 1;
}

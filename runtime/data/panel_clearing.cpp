// Clearing a panel: its pending changes applied (or reverted), then every
// bound object of its table columns emptied by kind, its rows dropped
// unless a display table holds them, and its lookup targets emptied, between
// the before and after clear events. A panel already cleared is left alone.
#include "data/panels.h"

#include "shell/shell.h"

#include <vector>

namespace {

// Kinds that return inside the switch are done there; those that break fall through to api_clear
// at the end. Lists and tables only have their position set to 0, 0, so their own rows are not
// touched here.
void empty_by_kind(HWND form_window, const BoundObject& bound)
{
    int index = object_index_of(form_window, bound.id);
    if (index < 0)
        return;
    const char* name = API_OBJECT_ID(bound.id);
    switch (static_cast<ObjectKind>(bound.kind)) {
    case ObjectKind::Table:
    case ObjectKind::ListBox:
    case ObjectKind::ExtendedTable:
    case ObjectKind::OptionList: api_set_position(form_window, name, 0, 0); return;
    case ObjectKind::Button:
        // A button holding a text value goes on to api_clear; any other is only unchecked.
        if (button_keeps_text_value(form_window, index))
            break;
        api_uncheck(form_window, name);
        return;
    case ObjectKind::ComboBox:
        api_set_position(form_window, name, 0, 0);
        api_set_value(form_window, name, "", 0, 1);
        return;
    case ObjectKind::DataField: api_add_item(form_window, name, ""); return;
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::EditBox:
    case ObjectKind::PictureTextBox:
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::InputBox:
    case ObjectKind::ScrollBar:
    case ObjectKind::Panel:
    case ObjectKind::CustomControl:
    case ObjectKind::LockedGroup: break;
    }
    api_clear(form_window, name);
}

// The table columns' objects, their change flags cleared.
std::vector<BoundObject> take_bound_objects(PanelRecord* panel)
{
    // Copies are handed out because emptying an object may run code that changes the panel, and
    // the caller must not walk its blocks meanwhile. The flags are zeroed before the copy is
    // taken.
    std::vector<BoundObject> bound;
    for (int c = 0; c < panel->table_column_count; ++c) {
        const PanelColumn& column = panel_columns(panel)[c];
        auto* objects =
            static_cast<BoundObject*>(far_to_native(column.objects, column.object_count * sizeof(BoundObject)));
        for (int k = 0; objects && k < column.object_count; ++k) {
            objects[k].flags = 0;
            bound.push_back(objects[k]);
        }
    }
    return bound;
}

// Details are cleared before their master. The depth starts at 0 in clear_panel and grows by one
// per level, so panels linked in a circle end once it passes MAX_DETAIL_DEPTH.
int clear_tree(HWND form_window, int id, int depth)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || depth > MAX_DETAIL_DEPTH)
        return 0;
    std::vector<DWORD> details(panel->details, panel->details + panel->detail_count);
    // The low word is read as signed: 0xFFFF gives id -1.
    for (DWORD detail : details)
        clear_tree(HIWORD(detail), static_cast<int16_t>(LOWORD(detail)), depth + 1);
    if (!(panel = find_panel(form_window, id)))
        return 0;
    // PANEL_NO_APPLY is passed on as 0, which clear_panel_contents turns into a revert when the
    // panel has PANEL_EXPLICIT_APPLY.
    return clear_panel_contents(form_window, id, panel->apply_mode == PANEL_NO_APPLY ? 0 : panel->apply_mode);
}

} // namespace

// Answers 1 for a panel cleared now or earlier, 0 when it is gone or the before event refuses.
// Changes are applied ahead of that event, so a refusal keeps the objects' contents but comes too
// late to stop the apply.
int clear_panel_contents(HWND form_window, int id, int mode)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel)
        return 0;
    if (panel->apply_mode == PANEL_NO_APPLY && (panel->options & PANEL_EXPLICIT_APPLY))
        mode = PANEL_MODE_REVERT;
    if (panel->state & PANEL_CLEARED)
        return 1;
    apply_panel_changes(form_window, id, mode, 1);
    if (!(panel = find_panel(form_window, id)) ||
        !raise_panel_event(form_window, id, PanelName(*panel).text, PANEL_GROUP_DATA, PANEL_BEFORE_CLEAR))
        return 0;
    if (!(panel = find_panel(form_window, id)))
        return 0;
    // While this bit is set, note_bound_object_changed returns before marking or noting anything,
    // so the emptying is not taken for the user's edits.
    panel->state |= PANEL_FILLING;
    for (const BoundObject& bound : take_bound_objects(panel))
        empty_by_kind(form_window, bound);
    if (!(panel = find_panel(form_window, id)))
        return 0;
    if (panel->display_mode <= 0)
        clear_panel_rows(form_window, id);
    std::vector<WORD> targets(panel->lookup_targets, panel->lookup_targets + panel->lookup_count);
    for (WORD target : targets)
        api_clear(form_window, API_OBJECT_ID(target));
    if (!(panel = find_panel(form_window, id)))
        return 0;
    // The cleared bit is set only after the last object is emptied, since
    // note_bound_object_changed drops it even while the panel is filling.
    panel->state = static_cast<WORD>((panel->state & ~PANEL_FILLING) | PANEL_CLEARED);
    raise_panel_event(form_window, id, PanelName(*panel).text, PANEL_GROUP_DATA, PANEL_AFTER_CLEAR);
    return 1;
}

void clear_panel_rows(HWND form_window, int id)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel)
        return;
    api_clear(form_window, API_OBJECT_ID(panel->row_table));
    // The panel is looked up again because the clear may have removed it.
    if ((panel = find_panel(form_window, id)) != nullptr)
        reset_panel_rows(panel);
}

int clear_panel(HWND form_window, int id) { return clear_tree(form_window, id, 0); }

int panel_clear(DWORD handle)
{
    HWND form_window = panel_form_of(handle);
    int id = panel_id_of(handle);
    return begin_panel_operation(form_window, id) ? clear_panel(form_window, id) : 0;
}

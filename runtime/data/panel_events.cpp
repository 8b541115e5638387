// Panel events and focus tracking. A panel tells the application what it
// does through events on its panel object (the object named like the
// panel), whose action runs when its event mask has the event's group bit;
// the handler may veto with PanelCancel. The panel follows the focus among
// its bound objects and raises enter and leave events for itself, its rows
// and its fields. Handlers may free or grow panels, so records are found
// again after each event.
#include "data/panels.h"

#include "controls/controls.h"
#include "shell/shell.h"

#include <cstring>

namespace {

// Runs the panel object's action for the event with the executor's guard
// released, its texts the panel's name and the object's (empty for an event
// of the whole panel, so that no name of an earlier field event stays),
// then reads and clears the veto: 0 when vetoed, else 1.
int raise_event(HWND form_window, int id, const char* panel_name, WORD group, WORD event, const char* object_name)
{
    WORD kind = 0;
    int index = find_object_by_name(form_window, panel_name, &kind, nullptr);
    FormObject object{};
    if (index < 0 || !copy_form_object(form_window, index, &object) || !(object.event_mask & group))
        return 1;
    if (object_name && !object.action)
        return 1;
    if (PanelRecord* panel = find_panel(form_window, id))
        panel->veto = 0;
    int previous = pause_action_guard();
    run_object_action_with_texts(form_window, index, event, group, panel_name, object_name ? object_name : "");
    resume_action_guard(previous);
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel || !panel->veto)
        return 1;
    panel->veto = 0;
    return 0;
}

void commit_focused_edit(HWND form_window, const PanelRecord& panel)
{
    if (panel.focused_object < 0)
        return;
    auto id = static_cast<WORD>(panel.focused_object);
    int index = find_object_index(form_window_record(form_window), id);
    if (index >= 0)
        commit_field_editor(form_window, panel_handle(form_window, panel.id), index, id);
}

// Leaves the panel of the form that has the focus inside, when there is one:
// 0 when a handler vetoed, else 1.
int leave_focused_panel(HWND form_window, int except_id)
{
    for (int id = 0; id <= MAX_PANEL_ID; ++id) {
        PanelRecord* panel = find_panel(form_window, id);
        if (!panel || id == except_id || !(panel->state & PANEL_FOCUS_INSIDE))
            continue;
        commit_focused_edit(form_window, *panel);
        panel = find_panel(form_window, id);
        if (!panel)
            return 1;
        PanelName name(*panel);
        int focused = panel->focused_object;
        if (!raise_field_event(form_window, id, name.text, PANEL_GROUP_FOCUS, PANEL_FIELD_LEAVE, focused) ||
            !raise_field_event(form_window, id, name.text, PANEL_GROUP_FOCUS, PANEL_ROW_LEAVE, focused) ||
            !raise_panel_event(form_window, id, name.text, PANEL_GROUP_FOCUS, PANEL_LEAVE))
            return 0;
        if ((panel = find_panel(form_window, id)) != nullptr && (panel->options & PANEL_APPLY_ON_LEAVE))
            apply_on_leave(form_window, id);
        if ((panel = find_panel(form_window, id)) != nullptr) {
            panel->state &= static_cast<WORD>(~PANEL_FOCUS_INSIDE);
            panel->focused_object = -1;
        }
        return 1;
    }
    return 1;
}

// A move between two objects of the panel that has the focus inside.
int move_inside(HWND form_window, int id, WORD object_id)
{
    PanelRecord* panel = find_panel(form_window, id);
    if (panel->focused_object == object_id)
        return 2;
    commit_focused_edit(form_window, *panel);
    if (!(panel = find_panel(form_window, id)))
        return 1;
    PanelName name(*panel);
    int focused = panel->focused_object;
    bool other_line = focused >= 0 && panel_row_of_object(panel, static_cast<WORD>(focused)) !=
                                          panel_row_of_object(panel, object_id);
    if (focused >= 0 && !raise_field_event(form_window, id, name.text, PANEL_GROUP_FOCUS, PANEL_FIELD_LEAVE, focused))
        return 0;
    if (other_line) {
        if (!raise_field_event(form_window, id, name.text, PANEL_GROUP_FOCUS, PANEL_ROW_LEAVE, focused))
            return 0;
        if ((panel = find_panel(form_window, id)) != nullptr && (panel->options & PANEL_APPLY_ON_LEAVE))
            apply_on_leave(form_window, id);
        if (!raise_field_event(form_window, id, name.text, PANEL_GROUP_FOCUS, PANEL_ROW_ENTER, object_id))
            return 0;
    }
    if (!raise_field_event(form_window, id, name.text, PANEL_GROUP_FOCUS, PANEL_FIELD_ENTER, object_id))
        return 0;
    if ((panel = find_panel(form_window, id)) != nullptr)
        panel->focused_object = static_cast<int16_t>(object_id);
    return 3;
}

// The focus enters the panel from outside it.
int enter_panel(HWND form_window, int id, WORD object_id)
{
    if (!leave_focused_panel(form_window, id))
        return 0;
    PanelRecord* panel = find_panel(form_window, id);
    if (!panel)
        return 1;
    PanelName name(*panel);
    if (!raise_panel_event(form_window, id, name.text, PANEL_GROUP_FOCUS, PANEL_ENTER) ||
        !raise_field_event(form_window, id, name.text, PANEL_GROUP_FOCUS, PANEL_ROW_ENTER, object_id) ||
        !raise_field_event(form_window, id, name.text, PANEL_GROUP_FOCUS, PANEL_FIELD_ENTER, object_id))
        return 1;
    if (!(panel = find_panel(form_window, id)))
        return 1;
    panel->state |= PANEL_FOCUS_INSIDE;
    panel->focused_object = static_cast<int16_t>(object_id);
    return 5;
}

} // namespace

int raise_panel_event(HWND form_window, int id, const char* panel_name, WORD group, WORD event)
{
    return raise_event(form_window, id, panel_name, group, event, nullptr);
}

int raise_field_event(HWND form_window, int id, const char* panel_name, WORD group, WORD event, int object_id)
{
    if (object_id < 0)
        return 1;
    int index = find_object_index(form_window_record(form_window), static_cast<WORD>(object_id));
    if (index < 0)
        return 1;
    char object_name[ACTION_TEXT_SIZE];
    get_object_name(form_window, index, object_name, sizeof object_name);
    return raise_event(form_window, id, panel_name, group, event, object_name);
}

int track_panel_focus(WORD panel_id, HWND panel_window, WORD object_id)
{
    int id = static_cast<int16_t>(panel_id);
    PanelRecord* panel = find_panel(panel_window, id);
    if (!panel) {
        // Without a panel for the object only a form window can be left.
        if (!is_form_window(panel_window))
            return 1;
        return leave_focused_panel(panel_window, -1);
    }
    if (panel->state & PANEL_FOCUS_INSIDE)
        return move_inside(panel_window, id, object_id);
    return enter_panel(panel_window, id, object_id);
}

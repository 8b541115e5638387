// The notifications of object controls turned into object events, one
// table row per notification group of the kind table and notification, and the scroll events of Scroll Bar
// and Custom Control objects.
//
// A notification changes the data panel its object is bound to before the
// object's event runs, so that the action sees the panel's new state.
#include "shell/form_event_parts.h"
#include "shell/form_events.h"
#include "data/data_access.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "shell/object_actions.h"
#include "shell/object_focus.h"

#include "win/controls.h"

#include <cstdio>

namespace {

// What a notification does beside (or instead of) posting its event.
enum class Handling {
    Post,             // the event when the mask has the mask bit
    FieldEnter,       // post; commit a Data Field, reset an edited Input Box
    FieldTab,         // post; commit a Data Field and move on
    FieldEscape,      // back to the field, no event
    FieldSetFocus,    // a fresh edit, then post
    FieldKillFocus,   // commit, then post
    FieldChange,      // the panel learns the change; the event is sent at once
    ButtonClick,      // the panel learns the click, then post
    ListSelect,       // the panel learns it; the selected item runs the action
    ComboSelect,
    ComboEditChange,  // as FieldChange, with the object's evaluate flag
};

// The notification code of the rows that take any code of their kind, and
// the event of the rows whose event is the notification code itself.
constexpr WORD ANY_CODE = 0xFFFF;
constexpr WORD CODE_AS_EVENT = 0;

// The extended table's focus notifications.
constexpr WORD GRID_SETFOCUS = 51;
constexpr WORD GRID_KILLFOCUS = 52;

struct NotificationRule {
    Notifications group;
    WORD code;
    Handling handling;
    WORD event;
    WORD mask;
};

// Rows are tried in order: the first whose kind and code match is taken.
constexpr NotificationRule notification_rules[] = {
    {Notifications::Field, EVENT_ENTER, Handling::FieldEnter, EVENT_ENTER, 2},
    {Notifications::Field, EVENT_TAB, Handling::FieldTab, EVENT_TAB, 1},
    {Notifications::Field, EVENT_SHIFT_TAB, Handling::FieldTab, EVENT_SHIFT_TAB, 1},
    {Notifications::Field, EVENT_ESCAPE, Handling::FieldEscape, 0, 0},
    {Notifications::Field, EN_SETFOCUS, Handling::FieldSetFocus, EVENT_FOCUS_GAINED, 4},
    {Notifications::Field, EN_KILLFOCUS, Handling::FieldKillFocus, EVENT_FOCUS_LOST, 8},
    {Notifications::Field, EN_CHANGE, Handling::FieldChange, EVENT_VALUE_CHANGED, 16},
    {Notifications::Button, BN_CLICKED, Handling::ButtonClick, EVENT_CLICK, 1},
    {Notifications::Button, BN_DOUBLECLICKED, Handling::Post, EVENT_DOUBLE_CLICK, 2},
    {Notifications::List, LBN_SELCHANGE, Handling::ListSelect, EVENT_CLICK, 1},
    {Notifications::List, LBN_DBLCLK, Handling::ListSelect, EVENT_DOUBLE_CLICK, 2},
    {Notifications::List, LBN_SETFOCUS, Handling::Post, EVENT_FOCUS_GAINED, 4},
    {Notifications::List, LBN_KILLFOCUS, Handling::Post, EVENT_FOCUS_LOST, 8},
    {Notifications::Combo, CBN_SELCHANGE, Handling::ComboSelect, EVENT_CLICK, 1},
    {Notifications::Combo, CBN_SETFOCUS, Handling::Post, EVENT_FOCUS_GAINED, 4},
    {Notifications::Combo, CBN_KILLFOCUS, Handling::Post, EVENT_FOCUS_LOST, 8},
    {Notifications::Combo, CBN_EDITCHANGE, Handling::ComboEditChange, EVENT_VALUE_CHANGED, 16},
    {Notifications::Combo, EVENT_ENTER, Handling::Post, CODE_AS_EVENT, 2},
    {Notifications::Combo, EVENT_TAB, Handling::Post, CODE_AS_EVENT, 2},
    {Notifications::Combo, EVENT_SHIFT_TAB, Handling::Post, CODE_AS_EVENT, 2},
    {Notifications::Grid, GRID_SETFOCUS, Handling::Post, EVENT_FOCUS_GAINED, 4},
    {Notifications::Grid, GRID_KILLFOCUS, Handling::Post, EVENT_FOCUS_LOST, 8},
    {Notifications::Custom, EVENT_ENTER, Handling::Post, CODE_AS_EVENT, 2},
    {Notifications::Custom, EVENT_TAB, Handling::Post, CODE_AS_EVENT, 2},
    {Notifications::Custom, EVENT_SHIFT_TAB, Handling::Post, CODE_AS_EVENT, 2},
    {Notifications::Custom, ANY_CODE, Handling::Post, CODE_AS_EVENT, 1},
};

const NotificationRule* find_rule(Notifications group, WORD code)
{
    for (const NotificationRule& rule : notification_rules) {
        if (rule.group == group && (rule.code == code || rule.code == ANY_CODE))
            return &rule;
    }
    return nullptr;
}

// One notification on its way: the object as it was when it arrived, and
// the mask it is judged by.
struct Notification {
    HWND form_window;
    HWND control;
    int index;
    FormObject object;
    WORD mask;
    WORD code;
};

WORD event_of(const NotificationRule& rule, const Notification& n)
{
    return rule.event == CODE_AS_EVENT ? n.code : rule.event;
}

void post_when_admitted(const NotificationRule& rule, const Notification& n)
{
    if (n.mask & rule.mask)
        post_object_event(n.form_window, n.index, event_of(rule, n));
}

// The data panel the object is bound to: a panel id in the low word of its
// link and the form window holding the panel in the high word; 0 for panel 0
// of this form window.
void note_change(const Notification& n, bool evaluate)
{
    HWND panel_window = HIWORD(n.object.panel_link);
    note_bound_object_changed(LOWORD(n.object.panel_link), panel_window ? panel_window : n.form_window,
                              n.object.id, evaluate ? 1 : 0);
}

bool evaluates(const Notification& n) { return (n.object.field_options & 1) != 0; }

bool is_kind(const Notification& n, ObjectKind kind) { return n.object.kind == static_cast<WORD>(kind); }

// Takes a pending edit into the object; false when a Data Field's editor
// holds a text that is no value of the field, which then stays for
// correction.
bool commit(const Notification& n)
{
    return commit_field_editor(n.form_window, n.object.panel_link, n.index, n.object.id) != FIELD_COMMIT_REFUSED;
}

void focus_object_id(HWND form_window, int id)
{
    if (id >= 0)
        set_focus_to_object(form_window, NameOrId::object_id(static_cast<WORD>(id)));
}

bool is_modified(const Notification& n) { return SendMessage(n.control, EM_GETMODIFY, 0, 0) != 0; }
void clear_modified(const Notification& n) { SendMessage(n.control, EM_SETMODIFY, 0, 0); }

// The value-changed event runs at once, even inside another action.
void send_value_changed(const NotificationRule& rule, const Notification& n)
{
    if (!(n.mask & rule.mask))
        return;
    leave_action_guard();
    SendMessage(n.form_window, WM_RUN_OBJECT_ACTION, static_cast<WPARAM>(n.index), rule.event);
}

void on_field_enter(const NotificationRule& rule, const Notification& n)
{
    post_when_admitted(rule, n);
    if (is_kind(n, ObjectKind::DataField)) {
        if (commit(n))
            focus_object_id(n.form_window, n.object.id);
    } else if (is_kind(n, ObjectKind::InputBox)) {
        if (is_modified(n)) {
            note_change(n, evaluates(n));
            clear_modified(n);
        }
        SendMessage(n.control, EM_SETSEL, 0, MAKELONG(0, 0));
    }
}

void on_field_tab(const NotificationRule& rule, const Notification& n)
{
    post_when_admitted(rule, n);
    if (!is_kind(n, ObjectKind::DataField) || !commit(n))
        return;
    focus_object_id(n.form_window, find_tab_object(n.form_window, n.index, n.code == EVENT_TAB));
}

void on_field_escape(const Notification& n)
{
    if (is_kind(n, ObjectKind::DataField))
        focus_object_id(n.form_window, n.object.id);
    else if (is_kind(n, ObjectKind::InputBox))
        clear_modified(n);
}

void on_field_kill_focus(const NotificationRule& rule, const Notification& n)
{
    if (is_kind(n, ObjectKind::DataField)) {
        // A refused text goes with the editor that hides: no later commit
        // takes it up again for a field the user has left.
        if (!commit(n))
            clear_modified(n);
        hide_field_editor(n.form_window);
    } else if (is_modified(n)) {
        commit(n);
        clear_modified(n);
    }
    post_when_admitted(rule, n);
}

void on_button_click(const NotificationRule& rule, const Notification& n)
{
    if (GetFocus() != n.control)
        return;
    if (button_ignore_next_click) {
        button_ignore_next_click = 0;
        return;
    }
    note_change(n, evaluates(n));
    post_when_admitted(rule, n);
}

void handle(const NotificationRule& rule, const Notification& n)
{
    switch (rule.handling) {
    case Handling::Post: return post_when_admitted(rule, n);
    case Handling::FieldEnter: return on_field_enter(rule, n);
    case Handling::FieldTab: return on_field_tab(rule, n);
    case Handling::FieldEscape: return on_field_escape(n);
    case Handling::FieldSetFocus: clear_modified(n); return post_when_admitted(rule, n);
    case Handling::FieldKillFocus: return on_field_kill_focus(rule, n);
    case Handling::FieldChange:
        if (is_kind(n, ObjectKind::DataField))
            return;
        note_change(n, false);
        return send_value_changed(rule, n);
    case Handling::ButtonClick: return on_button_click(rule, n);
    case Handling::ListSelect:
        if (rule.event == EVENT_CLICK)
            note_change(n, evaluates(n));
        if (n.mask & rule.mask)
            run_list_selection_action(n.control, n.index, rule.event);
        return;
    case Handling::ComboSelect:
        note_change(n, evaluates(n));
        if (n.mask & rule.mask)
            run_combo_selection_action(n.control, n.index, rule.event);
        return;
    case Handling::ComboEditChange: note_change(n, evaluates(n)); return send_value_changed(rule, n);
    }
}

} // namespace

int handle_control_notification(HWND form_window, WORD control_id, HWND control, WORD notification)
{
    Notification n{form_window, control, -1, {}, 0, notification};
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        if (!control || !form)
            return 0;
        n.index = find_object_index(form.get(), control_id);
        if (n.index < 0)
            return 1;
        FormObject& object = form_objects(form.get())[n.index];
        n.mask = object.event_mask;
        // A drag that ended on the control: the click it caused runs nothing.
        if (object.event_mask & DRAG_MARK) {
            object.event_mask &= static_cast<WORD>(~DRAG_MARK);
            n.mask = static_cast<WORD>(object.event_mask & ~EVENT_CLICK);
        }
        n.object = object;
    }
    Notifications group = notifications_of(n.object.kind);
    if (group == Notifications::None)
        return 0;
    if (const NotificationRule* rule = find_rule(group, notification))
        handle(*rule, n);
    return 1;
}

void raise_scroll_event(HWND form_window, WORD scroll_code, LPARAM lparam)
{
    HWND control = HIWORD(lparam);
    int position = static_cast<int16_t>(LOWORD(lparam));
    WORD kind;
    int index = find_object_by_control(form_window, control, &kind);
    bool accepted;
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        if (!form || index < 0)
            return;
        FormObject& object = form_objects(form.get())[index];
        if (kind == static_cast<WORD>(ObjectKind::ScrollBar)) {
            if (scroll_code == SB_THUMBPOSITION)
                SetScrollPos(control, SB_CTL, position, TRUE);
            accepted = scroll_code == SB_THUMBTRACK ? (object.event_mask & 2) != 0 : (object.event_mask & 1) != 0;
        } else if (kind == static_cast<WORD>(ObjectKind::CustomControl)) {
            accepted = (object.event_mask & 1) != 0;
        } else {
            return;
        }
        char text[16];
        std::snprintf(text, sizeof text, "%d", position);
        if (!accepted || !object.action || !set_action_argument(object, text))
            return;
    }
    run_object_action(form_window, index, scroll_code);
}

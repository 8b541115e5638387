// The commands that act on objects of the form: lookup by name or id,
// showing, hiding and checking, clicks, edit commands and the focus.
#include "shell/action_commands.h"

#include "runtime_messages.h"
#include "forms/forms.h"
#include "shell/form_view.h"
#include "shell/object_focus.h"
#include "win/controls.h"
#include "win/gdi.h"
#include "win/kernel_text.h"
#include "win/menus.h"
#include "win/user.h"

namespace {

// Carries out commands on a form's objects. Show, hide, check, click and edit commands turn a name
// or id into an index with find_object_by_name, then decide from a copy of the object, while
// changes to flags and check bits go into the form record through update_object. Menu items are
// grayed or checked through the menu, controls through their windows, and objects without a
// control by repainting their area. A click first sets a Button's check state and then runs the
// object's action, at once or through a posted message.
constexpr WORD button_checked_bit = 0x1000;
constexpr WORD click_event = 1;

bool is_kind(WORD kind, ObjectKind expected) { return kind == static_cast<WORD>(expected); }

// Sets or clears the hidden bit; true when it changed.
bool set_hidden(HWND form_window, int index, bool hide)
{
    // Stays false if the lambda never runs, so callers then repaint nothing.
    bool changed = false;
    update_object(form_window_record(form_window), index, [&](FormObject& object) {
        // The XOR below is right only because it runs when the present state differs from the
        // wanted one; a visible object asked to show is left alone.
        changed = ((object.flags & OBJECT_HIDDEN) != 0) != hide;
        if (changed)
            object.flags ^= OBJECT_HIDDEN;
    });
    return changed;
}

// The check state of a Button: its control's, else bit 0x1000 of its
// sub-kind (where set_button_check keeps it without a control).
WORD button_check_state(const FormObject& button)
{
    // BM_GETCHECK can also answer 2 for a grayed three-state button; any non-zero answer counts as
    // checked.
    if (button.control)
        return SendMessage(button.control, BM_GETCHECK, 0, 0) ? 1 : 0;
    return (button.sub_kind & button_checked_bit) ? 1 : 0;
}

// Whether the menu item is one of the menu bar's own items.
bool in_menu_bar(HMENU menu, WORD id)
{
    // A failed count is -1, so the loop does not run. Items inside drop-down menus are not
    // searched.
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(menu, i) == id)
            return true;
    return false;
}

// A hidden menu item keeps its place and is only grayed. Any code but SetCheck, Uncheck and Hide
// acts as Show.
void show_hide_check_menu_item(HWND form_window, int index, WORD id, ActionCode code)
{
    HMENU menu = GetMenu(form_window);
    if (!menu)
        return;
    if (code == ActionCode::SetCheck || code == ActionCode::Uncheck) {
        CheckMenuItem(menu, id, MF_BYCOMMAND | (code == ActionCode::SetCheck ? MF_CHECKED : MF_UNCHECKED));
        return;
    }
    bool hide = code == ActionCode::Hide;
    set_hidden(form_window, index, hide);
    EnableMenuItem(menu, id, MF_BYCOMMAND | (hide ? MF_GRAYED : MF_ENABLED));
    // Windows does not repaint the bar by itself after an item on it changes; items in drop-downs
    // are drawn when their menu opens.
    if (in_menu_bar(menu, id))
        DrawMenuBar(form_window);
}

// The object is the caller's copy from before the hidden bit changed, so its flags are out of
// date; the new state comes in `hide`.
void show_changed_object(HWND form_window, int index, const FormObject& object, bool hide)
{
    if (is_control_kind(object.kind) && object.control) {
        ShowWindow(object.control, hide ? SW_HIDE : SW_SHOW);
        if (!hide)
            UpdateWindow(object.control);
    } else {
        invalidate_object(form_window, index);
    }
}

void click_object(HWND form_window, int index, bool toggle, bool run_at_once)
{
    FormObject object;
    // A name that was not found arrives here as index -1.
    if (!copy_form_object(form_window, index, &object))
        return;
    if (is_kind(object.kind, ObjectKind::Button)) {
        // With toggle a checked button (1) goes to 0 and an unchecked one to 1; without it the
        // button ends up checked whatever it was. The state is set before the action runs, so the
        // action sees the new one.
        WORD state = toggle ? !button_check_state(object) : 1;
        set_button_check(form_window_record(form_window), index, state);
    }
    if (run_at_once)
        run_object_action(form_window, index, click_event);
    else
        PostMessage(form_window, WM_RUN_OBJECT_ACTION, static_cast<WPARAM>(index), MAKELONG(click_event, 0));
}

} // namespace

int find_object_by_name(HWND form_window, NameOrId name, WORD* kind, WORD* sub_kind)
{
    // Cleared before anything can fail, so a caller that gets -1 also reads 0 here.
    if (kind)
        *kind = 0;
    if (sub_kind)
        *sub_kind = 0;
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form)
        return -1;
    FormObject* objects = form_objects(form.get());
    // The first match wins when several objects share a name or id.
    for (int i = 0; i < form->object_count; ++i) {
        bool found;
        if (name.is_id()) {
            found = objects[i].id == name.id;
        } else {
            // An object without a name is passed over; names compare without regard to case.
            const char* object_name = heap_text(objects[i].name);
            found = object_name && lstrcmpi(object_name, name.text) == 0;
        }
        if (found) {
            if (kind)
                *kind = objects[i].kind;
            if (sub_kind)
                *sub_kind = objects[i].sub_kind;
            return i;
        }
    }
    return -1;
}

void set_button_check(HGLOBAL record, int object_index, WORD state)
{
    HWND control = 0;
    update_object(record, object_index, [&](FormObject& object) {
        control = object.control;
        // With a control the record's bit is left alone, since button_check_state then asks the
        // control instead.
        if (!control)
            object.sub_kind = state ? (object.sub_kind | button_checked_bit) : (object.sub_kind & ~button_checked_bit);
    });
    // Sent after update_object has returned, because SendMessage runs the control's window
    // procedure before it comes back.
    if (control)
        SendMessage(control, BM_SETCHECK, state, 0);
}

void show_hide_check_object(HWND form_window, WORD code, NameOrId name)
{
    int index = find_object_by_name(form_window, name, nullptr, nullptr);
    FormObject object;
    if (index < 0 || !copy_form_object(form_window, index, &object))
        return;
    ActionCode command = static_cast<ActionCode>(code);
    if (is_kind(object.kind, ObjectKind::MenuItem) && object.id > 0)
        return show_hide_check_menu_item(form_window, index, object.id, command);
    if (is_kind(object.kind, ObjectKind::Panel))
        return;
    if (command == ActionCode::Show || command == ActionCode::Hide) {
        bool hide = command == ActionCode::Hide;
        // Hiding an object already hidden ends here without a repaint.
        if (set_hidden(form_window, index, hide))
            show_changed_object(form_window, index, object, hide);
    } else if (is_kind(object.kind, ObjectKind::Button) || is_kind(object.kind, ObjectKind::CustomControl)) {
        set_button_check(form_window_record(form_window), index, command == ActionCode::SetCheck ? 1 : 0);
    }
}

int send_edit_command(HWND form_window, NameOrId name, WORD code)
{
    // The code serves as an offset from WM_CUT below, so a code outside the range would send an
    // unrelated message.
    if (code < static_cast<WORD>(ActionCode::EditCut) || code > static_cast<WORD>(ActionCode::EditUndo))
        return 0;
    int index = find_object_by_name(form_window, name, nullptr, nullptr);
    FormObject object;
    if (index < 0 || !copy_form_object(form_window, index, &object))
        return 0;
    if (control_window_of(object.kind) != ControlWindow::Edit)
        return 0;
    // EditCut itself gives WM_CUT, the code after it WM_COPY, and so on in the order of the
    // Windows messages.
    if (object.control)
        SendMessage(object.control, WM_CUT + (code - static_cast<WORD>(ActionCode::EditCut)), 0, 0);
    // An edit object that has no control yet still counts as handled.
    return 1;
}

void get_object_device_rect(HWND form_window, int object_index, RECT* rect)
{
    // Every early return below leaves this empty rectangle as the answer.
    SetRect(rect, 0, 0, 0, 0);
    FormObject object;
    if (!copy_form_object(form_window, object_index, &object))
        return;
    if (is_kind(object.kind, ObjectKind::MenuItem) || is_kind(object.kind, ObjectKind::Panel))
        return;
    *rect = form_rect_to_device(form_window, object.rect);
}

void click_objects(HWND form_window, NameOrId names, bool run_at_once)
{
    ReleasedActionGuard released;
    // An id sets a Button to checked, while names in a list toggle theirs.
    if (names.is_id()) {
        click_object(form_window, find_object_by_name(form_window, names, nullptr, nullptr), false, run_at_once);
        return;
    }
    // Each name is looked up just before its own click, so an action run at once for an earlier
    // name cannot leave a stale index.
    for_each_listed_name(names.text, [&](const char* name) {
        click_object(form_window, find_object_by_name(form_window, name, nullptr, nullptr), true, run_at_once);
    });
}

void set_check_with_others(HWND form_window, NameOrId name, const char* names_to_uncheck)
{
    // Unchecking comes first, so an object that is both named and listed ends up checked.
    for_each_listed_name(names_to_uncheck, [&](const char* other) {
        show_hide_check_object(form_window, static_cast<WORD>(ActionCode::Uncheck), other);
    });
    show_hide_check_object(form_window, static_cast<WORD>(ActionCode::SetCheck), name);
}

void set_focus_command(HWND form_window, NameOrId name)
{
    ReleasedActionGuard released;
    set_focus_to_object(form_window, name);
}

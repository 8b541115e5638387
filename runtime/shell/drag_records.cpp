// Drag records between form windows (see drag_records.h).
#include "shell/drag_records.h"

#include "controls/controls.h"
#include "shell/form_events.h"
#include "forms/forms.h"
#include "shell/form_window.h"
#include "shell/object_actions.h"
#include "shell/object_value_by_name.h"

#include "win/controls.h"
#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/messages.h"
#include "win/resources.h"

#include <cstring>

namespace {

// The classes whose windows show forms: this runtime's and the designer's.
constexpr const char* form_window_classes[] = {"ZnsTst", "ZneTst", "ZnsForm"};

// The copy of the last record received, for the drop queries.
HGLOBAL kept_record = 0;

void copy_name(char (&field)[DRAG_NAME_SIZE], const char* name)
{
    // The field is cleared first and at most 99 characters are copied, so the name always ends in
    // a NUL. A null name leaves the field empty.
    std::memset(field, 0, sizeof field);
    if (name)
        std::memcpy(field, name, strnlen(name, sizeof field - 1));
}

// The 1-based index of the visible list item under a point of the list's
// client area; 0 when no item is hit.
WORD list_item_at(HWND list, POINT point)
{
    RECT client;
    GetClientRect(list, &client);
    LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    // The search starts at the first item scrolled into view, so items above it are never tested.
    // An LB_ERR from either message is negative and ends the loop at once.
    for (LRESULT item = SendMessage(list, LB_GETTOPINDEX, 0, 0); item >= 0 && item < count; ++item) {
        RECT r{};
        if (SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(item), pointer_to_lparam(&r)) == LB_ERR)
            return 0;
        // The index is raised by one, so item 0 gives 1 and the value 0 stays free to mean no hit.
        if (PtInRect(&r, point))
            return static_cast<WORD>(item + 1);
        // An item that reaches the bottom of the client area is the last one in view; later ones
        // cannot lie under the point.
        if (r.bottom >= client.bottom)
            return 0;
    }
    return 0;
}

} // namespace

int is_form_window(HWND window)
{
    if (!IsWindow(window))
        return 0;
    char class_name[32];
    GetClassName(window, class_name, sizeof class_name);
    for (const char* name : form_window_classes) {
        if (lstrcmpi(class_name, name) == 0)
            return form_window_record(window) != 0 ? 1 : 0;
    }
    return 0;
}

void set_window_class_cursor(HWND window, WORD cursor_id)
{
    // The cursor is looked up in the module that created the window. Since it is stored in the
    // class, it applies to every window of that class.
    HINSTANCE instance = GetWindowWord(window, GWW_HINSTANCE);
    if (HCURSOR cursor = LoadCursor(instance, MAKEINTRESOURCE(cursor_id)))
        SetClassWord(window, GCW_HCURSOR, cursor);
}

void begin_object_drag(HWND source_window, LPCSTR source_name, HWND target_window, POINT screen_point)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(DragRecord));
    {
        // The inner braces end the lock before the block is posted or freed below.
        LockedBlock<DragRecord> record(block);
        if (!record) {
            GlobalFree(block);
            return;
        }
        record->size = sizeof(DragRecord);
        record->event = DRAG_RECORD_EVENT;
        record->source_window = source_window;
        copy_name(record->source_name, source_name);
        record->source_row =
            static_cast<WORD>(query_object_position(source_window, source_name, BuiltinCode::GetCurRow));
        record->source_column =
            static_cast<WORD>(query_object_position(source_window, source_name, BuiltinCode::GetCurCol));
        record->target_window = target_window;
        // The drop point is stored relative to the target window, so the receiver can use it for
        // hit testing without converting it. It may be negative, hence the signed fields.
        POINT client = screen_point;
        ScreenToClient(target_window, &client);
        record->drop_x = static_cast<int16_t>(client.x);
        record->drop_y = static_cast<int16_t>(client.y);
    }
    // The handle travels in the low word of lParam. After a successful post the block is the
    // receiver's; after a failed one nobody else will free it, so it is freed here.
    if (!PostMessage(target_window, WM_DROP_RECORD, source_window, MAKELONG(block, 0)))
        GlobalFree(block);
}

int drop_dragged_object(HGLOBAL block)
{
    if (!block) {
        if (kept_record)
            GlobalFree(kept_record);
        kept_record = 0;
        return 0;
    }
    HWND form_window = 0;
    int index = -1;
    bool received = false;
    {
        // The size is tested before any field is relied on, since the handle comes from a message.
        // The locks on both blocks end with this scope, before the posted block is freed and the
        // action runs.
        LockedBlock<DragRecord> record(block);
        if (record && record.size() >= sizeof(DragRecord) && is_form_window(record->target_window)) {
            received = true;
            if (!kept_record)
                kept_record = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(DragRecord));
            form_window = record->target_window;
            // The name arrived from another window and may fill its field, so the last byte is
            // forced to NUL.
            record->source_name[DRAG_NAME_SIZE - 1] = '\0';
            POINT point{record->drop_x, record->drop_y};
            index = find_object_at_point(form_window, point, HIT_ANY);
            if (index < 0)
                index = find_object_by_name(form_window, MAIN_OBJECT_NAME, nullptr, nullptr);
            // The object and item are filled into the posted record before the copy below, so the
            // kept record has them too. With no object found, the record is still kept but no
            // action runs.
            if (index >= 0) {
                get_object_name(form_window, index, record->target_name, sizeof record->target_name);
                item_at_drop_point(form_window, index, point, &record->drop_row, &record->drop_column);
            }
            LockedBlock<DragRecord> kept(kept_record);
            if (kept)
                std::memcpy(kept.get(), record.get(), sizeof(DragRecord));
        }
    }
    GlobalFree(block);
    if (!received)
        return 0;
    // The action runs last, when the kept copy is complete and unlocked, so its handlers can read
    // this drop through get_last_drop_record.
    if (index >= 0)
        run_object_action(form_window, index, EVENT_DRAG_RECEIVED);
    return 1;
}

int get_last_drop_record(HWND, DragRecord* buffer)
{
    LockedBlock<DragRecord> kept(kept_record);
    if (!kept || !buffer)
        return 0;
    std::memcpy(buffer, kept.get(), sizeof(DragRecord));
    return 1;
}

void item_at_drop_point(HWND form_window, int index, POINT point, WORD* row, WORD* column)
{
    FormObject object;
    if (!copy_form_object(form_window, index, &object) || !object.control)
        return;
    // The point passes through screen coordinates because the control has its own origin: form
    // point (50, 40) over a control whose client area starts at (30, 25) becomes (20, 15).
    ClientToScreen(form_window, &point);
    ScreenToClient(object.control, &point);
    switch (control_window_of(object.kind)) {
    case ControlWindow::Table: table_cell_at_point(object.control, point, row, column); return;
    case ControlWindow::Grid: grid_cell_at_point(object.control, point, row, column); return;
    case ControlWindow::ListBox:
        // A result of 0 means that no item was hit, and leaves both outputs untouched.
        if (WORD item = list_item_at(object.control, point)) {
            *row = item;
            *column = 1;
        }
        return;
    case ControlWindow::None:
    case ControlWindow::Edit:
    case ControlWindow::Button:
    case ControlWindow::ComboBox:
    case ControlWindow::ScrollBar:
    case ControlWindow::Custom: break;
    }
    *row = 1;
    *column = 1;
}

// The table window form "listwnd": its count, its close (which frees its
// joins), its size and move, the key mark of a field (a double click), and
// a new join from a field dropped onto one of its fields.
#include "designer_parts.h"

#include "shell/shell.h"

#include "win/dialogs.h"

#include <cstring>
#include <string>

namespace {

enum TableWindowObject : int16_t { TABLE_WINDOW_MAIN = 3, FIELD_LIST = 8 };
constexpr WORD TABLE_WINDOW_OPENED = 1;
constexpr WORD TABLE_WINDOW_CLOSING = 2;
constexpr WORD TABLE_WINDOW_SIZED = 64;
constexpr WORD TABLE_WINDOW_MOVED = 70;
constexpr WORD FIELD_DOUBLE_CLICKED = 2;
constexpr WORD FIELD_DROPPED = 512;


void warn_with_beep(const char* text)
{
    MessageBeep(0);
    designer_warning(text);
}

// Whether the field is one end of a join in use.
bool is_joined_field(HWND window, int item)
{
    for (int i = 0; i < designer().join_capacity; ++i) {
        const JoinRecord* join = join_at(i);
        if (join->in_use && ((join->source_window == window && join->source_item == item) ||
                             (join->destination_window == window && join->destination_item == item)))
            return true;
    }
    return false;
}

// The joins of a closing window go, with their buttons; the other end's
// field stays chosen only when it is a key of a window still listed. The
// design area paints again without their lines, which run where no window
// covered them.
void drop_joins_of(HWND window)
{
    DesignerState& d = designer();
    bool has_dropped = false;
    for (int i = 0; i < d.join_capacity; ++i) {
        JoinRecord* join = join_at(i);
        if (!join->in_use || (join->source_window != window && join->destination_window != window))
            continue;
        has_dropped = true;
        join->in_use = 0;
        join->has_button = 0;
        if (join->button_window)
            api_close(join->button_window);
        join->button_window = 0;
        bool is_source = join->source_window == window;
        HWND other = is_source ? join->destination_window : join->source_window;
        int other_item = is_source ? join->destination_item : join->source_item;
        bool keeps_key =
            !d.is_clearing && find_table_window_row(other) && ends_with_key_mark(field_text(other, other_item));
        if (!keeps_key)
            remove_selected_field(other, other_item);
    }
    if (has_dropped)
        invalidate_design_area();
}

void table_window_closing(HWND window)
{
    DesignerState& d = designer();
    --d.opened_since_clear;
    d.is_dirty = 1;
    --d.table_window_count;
    drop_joins_of(window);
    int row = find_table_window_row(window);
    if (row == 0)
        return;
    api_delete_column(d.design_area, "FORM_SELFIELDS_TEMP", static_cast<int16_t>(row));
    if (!d.is_clearing)
        api_delete_item(d.main_form, "HIDDEN_TABLE_FORM", static_cast<int16_t>(row));
}

void fit_field_list(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    api_set_object_size(window, "ID_LIST", static_cast<int16_t>(client.right + 2), static_cast<int16_t>(client.bottom));
}

// The visible item under the cursor (from 0), -1 when none.
int item_under_cursor(HWND window)
{
    HWND list = control_of(window, "ID_LIST");
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(list, &cursor);
    int last = last_visible_item(window, "ID_LIST");
    int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)); i <= last && i < count; ++i) {
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), pointer_to_lparam(&r));
        if (PtInRect(&r, cursor))
            return i;
    }
    return -1;
}

// A double click on a field sets or cuts its key mark "   (PK)": a marked
// field is chosen; an unmarked one is released unless a join uses it. A
// double click below the last field changes nothing.
void toggle_key_mark(HWND window)
{
    int index = item_under_cursor(window);
    if (index < 0)
        return;
    designer().is_dirty = 1;
    HWND list = control_of(window, "ID_LIST");
    char text[256] = "";
    lstrcpyn(text, item_text(list, index).c_str(), sizeof text - sizeof KEY_MARK_SUFFIX);
    int had_mark = strip_key_mark(text);
    SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    int item = index + 1;
    if (had_mark) {
        if (!is_joined_field(window, item))
            remove_selected_field(window, item);
    } else {
        std::strcat(text, KEY_MARK_SUFFIX);
        add_selected_field(window, item);
    }
    SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(index), pointer_to_lparam(text));
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    MessageBeep(0);
}

// Whether following the sources from `from` reaches `to`: a new join from
// `from` to `to` would close a loop.
bool closes_loop(HWND from, HWND to)
{
    if (from == to)
        return true;
    HWND window = from;
    for (int i = 0; i < designer().join_capacity; ++i) {
        if (!join_at(i)->in_use)
            continue;
        window = source_of_window(window);
        if (window == to)
            return true;
    }
    return false;
}

bool has_other_source(HWND source, HWND destination)
{
    for (int i = 0; i < designer().join_capacity; ++i) {
        const JoinRecord* join = join_at(i);
        if (join->in_use && join->destination_window == destination && join->source_window != source)
            return true;
    }
    return false;
}

bool links(const JoinRecord* join, HWND a, HWND b)
{
    return join->in_use && ((join->source_window == a && join->destination_window == b) ||
                            (join->source_window == b && join->destination_window == a));
}

bool pair_exists(HWND source, int source_item, HWND destination, int destination_item)
{
    for (int i = 0; i < designer().join_capacity; ++i) {
        const JoinRecord* join = join_at(i);
        if (links(join, source, destination) && join->source_item == source_item &&
            join->destination_item == destination_item)
            return true;
    }
    return false;
}

// The join that stands for the link between the two windows, either way:
// the one with the button, whose relation and label are the link's (a
// further pair may take a free entry before it); else the first; -1 when
// there is none.
int link_between(HWND a, HWND b)
{
    int first = -1;
    for (int i = 0; i < designer().join_capacity; ++i) {
        if (!links(join_at(i), a, b))
            continue;
        if (join_at(i)->has_button)
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}

void create_join(HWND window)
{
    DesignerState& d = designer();
    d.is_dirty = 1;
    DragRecord drop{};
    api_get_drop_record(window, reinterpret_cast<char*>(&drop));
    HWND source = drop.source_window;
    int source_item = drop.source_row;
    int destination_item = drop.drop_row;
    SendMessage(control_of(window, "ID_LIST"), LB_SETCURSEL, static_cast<WPARAM>(destination_item - 1), 0);
    if (!source || !window || destination_item == 0 || !find_table_window_row(source)) {
        MessageBeep(0);
        return;
    }
    if (closes_loop(source, window)) {
        warn_with_beep("Invalid loop condition !");
        return;
    }
    if (has_other_source(source, window)) {
        warn_with_beep("You cannot have two destinations for the same table !");
        return;
    }
    if (pair_exists(source, source_item, window, destination_item)) {
        warn_with_beep("A link between the fields selected already exists!");
        return;
    }
    int existing = link_between(source, window);
    int index = take_free_join();
    if (index < 0)
        return;
    JoinRecord* join = join_at(index);
    *join = JoinRecord{};
    join->source_window = source;
    join->source_item = static_cast<WORD>(source_item);
    join->destination_window = window;
    join->destination_item = static_cast<WORD>(destination_item);
    join->in_use = 1;
    api_add_item(d.design_area, "HIDDENLIST", std::to_string(index).c_str());
    if (existing >= 0) {
        join->pending = 1;
        d.current_join = existing;
        api_modalpopup(d.design_area, JOIN_SELECTION_ANCHOR, "JOINSEL.ZNL");
        return;
    }
    d.current_join = index;
    join->has_button = 1;
    if (d.auto_select) {
        add_selected_field(source, source_item);
        add_selected_field(window, destination_item);
    }
    join->button_window = open_design_area_form(LINK_ANCHOR, "BUTWND.ZNL");
    join->label[0] = '\0';
    join->relation = TO_ONE;
    invalidate_design_area();
}

} // namespace

void handle_table_window_form(HWND form, int16_t id, WORD event)
{
    switch (id) {
    case TABLE_WINDOW_MAIN:
        switch (event) {
        case TABLE_WINDOW_OPENED: ++designer().table_window_count; return;
        case TABLE_WINDOW_CLOSING: table_window_closing(form); return;
        case TABLE_WINDOW_SIZED: fit_field_list(form); return;
        case TABLE_WINDOW_MOVED: designer().is_dirty = 1; return;
        }
        return;
    case FIELD_LIST:
        switch (event) {
        case FIELD_DOUBLE_CLICKED: toggle_key_mark(form); return;
        case FIELD_DROPPED: create_join(form); return;
        }
        return;
    }
}

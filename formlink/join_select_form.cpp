// The join selection "joinsel", which edits the link of the current join:
// its field pairs (added and deleted pending OK), its relation and label,
// with suggestions of equally named fields; and the link button "butwnd",
// which opens it.
//
// The design area's HIDDENLIST holds, row for row, the join index of each
// pair in "ID_CURJOINS"; NEXT_1 and NEXT_2 hold the suggested item pairs.
#include "designer_parts.h"

#include "forms/forms.h"

#include "win/dialogs.h"

#include <string>

namespace {

// Lets the user edit the link between two table windows, starting from a click on its link button.
// The click makes the button's join the current one and opens the form, whose opening event fills
// the field lists, suggestions and existing pairs from the join array. Until OK, an added pair is
// only a pending entry and a deleted one only a mark; confirm settles both, and cancel takes both
// back. Field items are numbered from 1 in the join records and helper tables, while list boxes
// count from 0, so conversions by one occur throughout.
enum JoinSelectObject : int16_t {
    JOIN_SELECT_MAIN = 8,
    CONFIRM = 21,
    CANCEL = 22,
    HELP = 54,
    DELETE_PAIR = 66,
    ADD_PAIR = 70,
    NEXT_SUGGESTION = 72,
};
// The main object's event that fills the form.
constexpr WORD JOIN_SELECT_OPENED = 1;

// These ids belong to the link button's own form, so they may overlap with other forms' ids.
enum LinkButtonObject : int16_t { LINK_BUTTON = 1, LINK_BUTTON_MAIN = 2 };
constexpr WORD LINK_BUTTON_SIZED = 64;
// Counted without the terminating null, so the label copy passes LABEL_CHARS + 1.
constexpr size_t LABEL_CHARS = 99;

constexpr char PAIRS[] = "ID_CURJOINS";
constexpr char PAIR_JOINS[] = "HIDDENLIST";

// Where "Next suggestion" stands, 0 before the first.
int s_suggestion = 0;

HWND area() { return designer().design_area; }

// Looks the record up anew on each call, since growing the array can move it. The result is null
// when the index is outside the array.
JoinRecord* current_join() { return join_at(designer().current_join); }

// The copied list must keep the order of the table window's list, because positions in it are
// stored as the join's item numbers. A sorted target list would break that.
void copy_fields(HWND table_window, HWND form, const char* list, const char* caption, int selected)
{
    HWND from = control_of(table_window, "ID_LIST");
    HWND to = control_of(form, list);
    int count = static_cast<int>(SendMessage(from, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        SendMessage(to, LB_ADDSTRING, 0, pointer_to_lparam(item_text(from, i).c_str()));
    // Item 3 selects position 2; item 0 gives -1, which clears the selection.
    SendMessage(to, LB_SETCURSEL, static_cast<WPARAM>(selected - 1), 0);
    char title[256] = "";
    GetWindowText(table_window, title, sizeof title);
    api_set_whole_value(form, caption, title);
}

// Every pair of equally named fields (case ignored, key marks cut).
void suggest_pairs(HWND form)
{
    HWND first = control_of(form, "ID_LIST_1");
    HWND second = control_of(form, "ID_LIST_2");
    int firsts = static_cast<int>(SendMessage(first, LB_GETCOUNT, 0, 0));
    int seconds = static_cast<int>(SendMessage(second, LB_GETCOUNT, 0, 0));
    // With NAME, CITY in the first list and CITY, ZIP in the second, the match is at i = 1, j = 0,
    // and the tables get "2" and "1".
    for (int i = 0; i < firsts; ++i) {
        std::string name = without_key_mark(item_text(first, i));
        for (int j = 0; j < seconds; ++j) {
            if (lstrcmpi(name.c_str(), without_key_mark(item_text(second, j)).c_str()) != 0)
                continue;
            // Both tables grow by one row per match, so a suggestion is read from the same row of
            // each.
            api_add_item(area(), "NEXT_1", std::to_string(i + 1).c_str());
            api_add_item(area(), "NEXT_2", std::to_string(j + 1).c_str());
        }
    }
}

// Takes item numbers from 1: items 3 and 1 read positions 2 and 0. Key marks stay in the text.
std::string pair_text(HWND form, int first_item, int second_item)
{
    return item_text(control_of(form, "ID_LIST_1"), first_item - 1) + " = " +
           item_text(control_of(form, "ID_LIST_2"), second_item - 1);
}

// in_use is tested first because a join freed by confirm keeps its old window handles and could
// otherwise still match.
bool links_current(const JoinRecord* join, const JoinRecord* current)
{
    return join->in_use && ((join->source_window == current->source_window &&
                             join->destination_window == current->destination_window) ||
                            (join->source_window == current->destination_window &&
                             join->destination_window == current->source_window));
}

void show_relation(HWND form, JoinRecord* current)
{
    if (current->relation == TO_MANY) {
        api_setcheck(form, "ID_JOIN_TO_MANY", "");
        api_uncheck(form, "ID_JOIN_TO_1");
        return;
    }
    // A relation other than TO_MANY is stored as TO_ONE as soon as the form opens, so the record
    // agrees with the button shown as checked.
    current->relation = TO_ONE;
    api_setcheck(form, "ID_JOIN_TO_1", "");
    api_uncheck(form, "ID_JOIN_TO_MANY");
}

void open_join_selection(HWND form)
{
    DesignerState& d = designer();
    d.join_select_form = form;
    HCURSOR previous = show_wait_cursor();
    // These tables live on the design area and outlast this form, so rows from the previous link
    // have to go first.
    for (const char* table : {"NEXT_1", "NEXT_2", PAIR_JOINS})
        api_clear(area(), table);
    api_clear(form, PAIRS);
    s_suggestion = 0;
    JoinRecord* current = current_join();
    if (current) {
        // The lists come before suggest_pairs and pair_text, which both read their items from
        // them.
        copy_fields(current->source_window, form, "ID_LIST_1", "ID_TABLE_1", current->source_item);
        copy_fields(current->destination_window, form, "ID_LIST_2", "ID_TABLE_2", current->destination_item);
        suggest_pairs(form);
        // The label is written once: a value given to an edit box replaces
        // its selection only, so a second one would follow the first.
        show_relation(form, current);
        api_clear(form, "ID_LABEL");
        api_set_whole_value(form, "ID_LABEL", current->label);
        for (int i = 0; i < d.join_capacity; ++i) {
            const JoinRecord* join = join_at(i);
            if (!links_current(join, current))
                continue;
            api_add_item(form, PAIRS, pair_text(form, join->source_item, join->destination_item).c_str());
            // Stores the array index in the row matching the pair just added; delete_pair relies
            // on this to find the join.
            api_add_item(area(), PAIR_JOINS, std::to_string(i).c_str());
        }
        SendMessage(control_of(form, PAIRS), LB_SETCURSEL, 0, 0);
    }
    restore_cursor(previous);
    SetCursor(LoadCursor(0, IDC_ARROW));
}

// Compares the displayed text without regard to case. A pair deleted in this session has left the
// list, so it no longer counts as existing.
bool lists_pair(HWND form, const std::string& text)
{
    HWND pairs = control_of(form, PAIRS);
    int count = static_cast<int>(SendMessage(pairs, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (lstrcmpi(item_text(pairs, i).c_str(), text.c_str()) == 0)
            return true;
    return false;
}

void add_pair(HWND form)
{
    LRESULT first = SendMessage(control_of(form, "ID_LIST_1"), LB_GETCURSEL, 0, 0);
    LRESULT second = SendMessage(control_of(form, "ID_LIST_2"), LB_GETCURSEL, 0, 0);
    const JoinRecord* current = current_join();
    if (first == LB_ERR || second == LB_ERR || !current) {
        MessageBeep(0);
        return;
    }
    std::string text = pair_text(form, static_cast<int>(first) + 1, static_cast<int>(second) + 1);
    if (lists_pair(form, text)) {
        MessageBeep(0);
        designer_warning("A link between the fields selected already exists!");
        return;
    }
    // The windows are copied out before take_free_join, which may reallocate the array and leave
    // current pointing to old memory.
    HWND source = current->source_window, destination = current->destination_window;
    int index = take_free_join();
    // When the array cannot grow, grow_join_array has already reported it and closed the main
    // form.
    if (index < 0)
        return;
    api_add_item(form, PAIRS, text.c_str());
    JoinRecord* join = join_at(index);
    *join = JoinRecord{};
    join->source_window = source;
    join->source_item = static_cast<WORD>(first + 1);
    join->destination_window = destination;
    join->destination_item = static_cast<WORD>(second + 1);
    // Set at once, not on OK, so that the next added pair does not get the same entry from
    // take_free_join.
    join->in_use = 1;
    join->pending = 1;
    api_add_item(area(), PAIR_JOINS, std::to_string(index).c_str());
}

void delete_pair(HWND form)
{
    HWND pairs = control_of(form, PAIRS);
    int count = static_cast<int>(SendMessage(pairs, LB_GETCOUNT, 0, 0));
    if (count <= 0) {
        designer_warning("No links avaliable to delete!");
        MessageBeep(0);
        return;
    }
    LRESULT row = SendMessage(pairs, LB_GETCURSEL, 0, 0);
    if (row == LB_ERR)
        return;
    SendMessage(pairs, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    // count was taken before the deletion, so more than 1 means a row is left to select.
    if (count > 1)
        SendMessage(pairs, LB_SETCURSEL, 0, 0);
    auto table_row = static_cast<int16_t>(row + 1);
    // The index is read before its row is deleted, since the row number would no longer lead to it
    // afterwards. The leading "0" keeps std::stoi from throwing on an empty cell and does not
    // change a number: "012" is read as decimal 12.
    int index = std::stoi("0" + table_cell(area(), PAIR_JOINS, table_row, 1));
    api_delete_item(area(), PAIR_JOINS, table_row);
    // The entry stays in use until OK, so Cancel only needs to clear the mark.
    if (JoinRecord* join = join_at(index))
        join->marked_for_deletion = 1;
}

void next_suggestion(HWND form)
{
    int rows = api_get_row_count(area(), "NEXT_1");
    if (rows <= 0)
        return;
    // Steps through the rows and wraps around: with 3 rows, 0, 1, 2, 3 become 1, 2, 3, 1.
    s_suggestion = s_suggestion % rows + 1;
    int first = std::stoi("0" + table_cell(area(), "NEXT_1", s_suggestion, 1));
    int second = std::stoi("0" + table_cell(area(), "NEXT_2", s_suggestion, 1));
    SendMessage(control_of(form, "ID_LIST_1"), LB_SETCURSEL, static_cast<WPARAM>(first - 1), 0);
    SendMessage(control_of(form, "ID_LIST_2"), LB_SETCURSEL, static_cast<WPARAM>(second - 1), 0);
}

// add_selected_field ignores a field that is already chosen, so fields shared with another pair
// are not entered twice.
void choose_both_fields(const JoinRecord* join)
{
    add_selected_field(join->source_window, join->source_item);
    add_selected_field(join->destination_window, join->destination_item);
}

// A field of a deleted pair is released unless it is a key.
void release_unless_key(HWND window, int item)
{
    if (!ends_with_key_mark(field_text(window, item)))
        remove_selected_field(window, item);
}

// The deleted current join hands the link (its button) to the first other
// join between the same windows.
void hand_over_link(JoinRecord* current)
{
    DesignerState& d = designer();
    for (int i = 0; i < d.join_capacity; ++i) {
        JoinRecord* join = join_at(i);
        // Earlier deleted joins are already out of use here. A later one that is still marked can
        // inherit the link, and passes it on when confirm reaches it: with 4 and 6 marked and 9
        // kept, the link goes from 4 to 6 to 9.
        if (join == current || !join->in_use || join->source_window != current->source_window ||
            join->destination_window != current->destination_window)
            continue;
        join->button_window = open_design_area_form(LINK_ANCHOR, "BUTWND.ZNL");
        join->has_button = 1;
        choose_both_fields(join);
        // confirm compares its loop index with this value, and later writes the relation and label
        // to the join it names.
        d.current_join = i;
        return;
    }
}

void confirm(HWND form)
{
    DesignerState& d = designer();
    d.is_dirty = 1;
    // Pending pairs are settled before deletions, so a pair added and deleted in the same session
    // passes through both loops and ends up free.
    for (int i = 0; i < d.join_capacity; ++i) {
        JoinRecord* join = join_at(i);
        if (join->in_use && join->pending) {
            choose_both_fields(join);
            join->pending = 0;
        }
    }
    for (int i = 0; i < d.join_capacity; ++i) {
        JoinRecord* join = join_at(i);
        if (!join->in_use || !join->marked_for_deletion)
            continue;
        // Only the current join passes the link on; other deleted pairs just give up their entry.
        if (i == d.current_join) {
            join->in_use = 0;
            hand_over_link(join);
        }
        // Closes the deleted join's own button; an heir has been given a new one by now.
        if (join->button_window)
            api_close(join->button_window);
        join->button_window = 0;
        join->in_use = 0;
        join->has_button = 0;
        join->marked_for_deletion = 0;
        // Freeing the entry left its windows and items in place, so they can still be read here.
        release_unless_key(join->source_window, join->source_item);
        release_unless_key(join->destination_window, join->destination_item);
    }
    // Runs after the deletions so that relation and label reach the heir if the link was handed
    // over. If no pair is left, the current join is out of use and nothing is written.
    if (JoinRecord* current = current_join(); current && current->in_use) {
        if (api_get_check(form, "ID_JOIN_TO_1"))
            current->relation = TO_ONE;
        else if (api_get_check(form, "ID_JOIN_TO_MANY"))
            current->relation = TO_MANY;
        // lstrcpyn counts the terminating null, so a text of 120 characters is cut to its first
        // 99.
        lstrcpyn(current->label, object_text(form, "ID_LABEL").c_str(), LABEL_CHARS + 1);
    }
    repaint_design_area();
    api_close(form);
}

void cancel(HWND form)
{
    DesignerState& d = designer();
    for (int i = 0; i < d.join_capacity; ++i) {
        JoinRecord* join = join_at(i);
        // Resetting the whole record frees the entry again; joins that existed before only lose
        // their deletion mark.
        if (join->pending)
            *join = JoinRecord{};
        join->marked_for_deletion = 0;
    }
    api_close(form);
}

} // namespace

// Only the main object tests the event. The buttons need no test, as the table of needed objects
// lists event 1 alone for them.
void handle_join_select_form(HWND form, int16_t id, WORD event)
{
    switch (id) {
    case JOIN_SELECT_MAIN:
        if (event == JOIN_SELECT_OPENED)
            open_join_selection(form);
        return;
    case ADD_PAIR: add_pair(form); return;
    case DELETE_PAIR: delete_pair(form); return;
    case NEXT_SUGGESTION: next_suggestion(form); return;
    case CONFIRM: confirm(form); return;
    case CANCEL: cancel(form); return;
    case HELP: show_designer_help(); return;
    }
}

void handle_link_button_form(HWND form, int16_t id, WORD event)
{
    DesignerState& d = designer();
    switch (id) {
    case LINK_BUTTON:
        for (int i = 0; i < d.join_capacity; ++i) {
            const JoinRecord* join = join_at(i);
            if (join->in_use && join->button_window == form) {
                // Set before the popup opens, because the opening event reads the current join to
                // fill the form.
                d.current_join = i;
                api_modalpopup(d.main_form, JOIN_SELECTION_ANCHOR, "JOINSEL.ZNL");
                return;
            }
        }
        return;
    case LINK_BUTTON_MAIN:
        if (event == LINK_BUTTON_SIZED) {
            RECT client{};
            GetClientRect(form, &client);
            // Client coordinates start at 0, so right and bottom are the width and height, and the
            // button fills its window.
            api_set_object_size(form, "ID_BUTTON", static_cast<int16_t>(client.right),
                                static_cast<int16_t>(client.bottom));
        }
        return;
    }
}

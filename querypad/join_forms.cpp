// The forms that make joins between two table slots: the join-link form
// "sqlcjoin" (one proposal of the two tables' shared column names), the
// join assistant "sqlhjoin" (the whole "curjoins" list, with any operator)
// and its operator picker "sqljoin".
#include "builder_handlers.h"

#include "builder_handover.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "join_links.h"
#include "list_fields.h"
#include "list_transfer.h"
#include "sql_names.h"
#include "table_slots.h"

#include "native_api.h"
#include "shell/shell.h"

#include "win/kernel_text.h"

#include <cstdio>
#include <string>

namespace {

// Handles the events of three windows through which joins between table slots are proposed,
// composed and accepted. Each handler picks a function by object id, and the opening event has to
// come first: it takes over the caller and the handed-over slot numbers, which the file-level
// variables keep for the later events. The join-link form writes straight into the caller through
// store_join_link. The assistant edits its own copy of the joins and copies it back on OK, while
// the operator picker merely puts a text into the assistant's "joinop".
constexpr char TAB[] = "\t";

// ---- "sqlcjoin"

constexpr int16_t KEY_LIST_ID = 1;
constexpr int16_t LINK_OK_ID = 2;
constexpr int16_t LINK_OPENED_ID = 4;
constexpr char KEY_LIST[] = "keylist";

struct LinkedSlots {
    int a = 0;
    int b = 0;
};
// Set when the form opens and read again when a proposal is stored. There is one pair for the
// whole program, so opening the form for another link replaces it.
LinkedSlots s_link;

// Splits the link code into two slots, shows their titles and fills the lists with one row per
// shared column. Without a caller, with a slot out of range or with an untitled slot, the form
// closes itself before any list is filled.
void open_join_link(HWND window)
{
    HWND caller = get_form_slot(CALLER_SLOT);
    keep_handler_caller(BuilderForm::JoinLink, caller);
    if (!caller) {
        api_close(window);
        return;
    }
    int16_t code = get_link_code();
    // The tens digit is the first slot and the units digit the second: code 23 gives a = 2 and b =
    // 3.
    s_link = {code / 10, code % 10};
    char first[SLOT_TEXT_SIZE], second[SLOT_TEXT_SIZE];
    // One bound per slot is enough as long as the code has a < b, which link_button_event checks
    // before it sets the code.
    if (s_link.a < FIRST_TABLE_SLOT || s_link.b > LAST_TABLE_SLOT || read_slot_title(caller, s_link.a, first) <= 0 ||
        read_slot_title(caller, s_link.b, second) <= 0) {
        api_close(window);
        return;
    }
    api_display(window, "titre1", first);
    api_display(window, "titre2", second);
    const char* scratch = builder_object_name(BuilderObject::Scratch);
    api_clear(window, scratch);
    api_clear(window, KEY_LIST);
    // The plain name goes into the scratch list and its proposal into "keylist" in the same pass,
    // so row n of both lists stands for the same column.
    for (const std::string& name : shared_column_names(caller, s_link.a, s_link.b)) {
        api_add_item(window, scratch, name.c_str());
        api_add_item(window, KEY_LIST, link_proposal(name).c_str());
    }
    // store_current_proposal does nothing without a current row, so the first one is chosen here
    // and OK can be used at once.
    if (api_get_row_count(window, KEY_LIST) > 0)
        api_set_position(window, KEY_LIST, 1, 1);
}

// Reads the current row (row -1) and hands its text to store_join_link, which also marks the
// caller's button and closes this form. With no caller, no current row or an empty text it returns
// and the form stays open.
void store_current_proposal(HWND window)
{
    HWND caller = handler_caller(BuilderForm::JoinLink);
    char proposal[SLOT_TEXT_SIZE];
    if (!caller || api_get_current_row(window, KEY_LIST) < 1 || read_list_field(window, KEY_LIST, -1, 1, proposal) <= 0)
        return;
    store_join_link(proposal, JoinLinkMode::Store, caller, s_link.a, s_link.b);
}

// ---- "sqlhjoin"

constexpr int16_t ASSISTANT_OPENED_ID = 8;
constexpr int16_t ADD_JOIN_ID = 18;
constexpr int16_t ASSISTANT_OK_ID = 21;
constexpr int16_t TAKE_FIRST_COLUMN_ID = 25;
constexpr int16_t TAKE_SECOND_COLUMN_ID = 26;
constexpr int16_t OPERATOR_ID = 32;
constexpr int16_t NEXT_PROPOSAL_ID = 35;
constexpr int16_t BIN_TABLE_ID = 41;
constexpr int16_t JOINS_ID = 50;
constexpr char PROPOSALS[] = "helpjoinret";
constexpr char JOINS_EDITOR[] = "curjoinsed";
constexpr char BIN_TABLE[] = "bintable";
constexpr char OPERATOR_FORM[] = "sqljoin";

// The position of the proposal on display. Since the second field is kept, the next pair of the
// same entry starts at field + 1; the initial zeros make show_next_proposal begin at entry 1,
// field 1.
struct Proposal {
    int16_t entry = 0; // 0: none shown
    int16_t field = 0; // the second field of the pair shown
};
// The caller's slot numbers, kept from opening because the assistant's own objects are numbered 1
// and 2 whatever slots they stand for.
LinkedSlots s_assistant_slots;
Proposal s_proposal;

const char* joins_list() { return builder_object_name(BuilderObject::CurrentJoins); }

// Copies the column names of the caller's grid for this slot into a list of the assistant: slot 3
// reads "table3" of the caller, even when the target list is "table1" of the window. Columns count
// from 1.
void list_grid_columns(HWND caller, HWND window, int slot, const char* list)
{
    char grid[SLOT_NAME_SIZE], name[SLOT_TEXT_SIZE];
    slot_object_name(grid, "table%d", slot);
    api_clear(window, list);
    int16_t columns = api_get_column_count(caller, grid);
    for (int16_t c = 1; c <= columns; ++c) {
        api_get_value(caller, grid, name, COLUMN_NAME_ROW, c);
        api_add_item(window, list, name);
    }
}

// Shows fields f and f + 1 of the proposal entry in "attr1" and "attr2"
// when both are there.
bool show_proposal(HWND window, int16_t entry, int16_t field)
{
    char left[SLOT_TEXT_SIZE], right[SLOT_TEXT_SIZE];
    // Both fields are read before anything is displayed, so a false result leaves the shown pair
    // and s_proposal as they were. show_next_proposal relies on that to try another position.
    if (entry < 1 || entry > api_get_row_count(window, PROPOSALS) ||
        read_list_field(window, PROPOSALS, entry, field, left) <= 0 ||
        read_list_field(window, PROPOSALS, entry, static_cast<int16_t>(field + 1), right) <= 0)
        return false;
    api_display(window, "attr1", left);
    api_display(window, "attr2", right);
    s_proposal = {entry, static_cast<int16_t>(field + 1)};
    return true;
}

// Unlike show_proposal, this displays the two fields without testing them first, and counts a
// proposal as shown only when both hold text.
void show_first_proposal(HWND window)
{
    char left[SLOT_TEXT_SIZE], right[SLOT_TEXT_SIZE];
    read_list_field(window, PROPOSALS, 1, 1, left);
    read_list_field(window, PROPOSALS, 1, 2, right);
    api_display(window, "attr1", left);
    api_display(window, "attr2", right);
    s_proposal = {};
    if (left[0] && right[0])
        s_proposal = {1, 2};
}

// Tries the next pair of the same entry, then the first pair of the next entry, then starts over.
// From {1, 2} it tries fields 3 and 4 of entry 1; the entries of propose_shared_columns have two
// fields, so it goes on to entry 2, and after the last entry back to entry 1.
void show_next_proposal(HWND window)
{
    if (show_proposal(window, s_proposal.entry, static_cast<int16_t>(s_proposal.field + 1)))
        return;
    if (show_proposal(window, static_cast<int16_t>(s_proposal.entry + 1), 1))
        return;
    show_first_proposal(window);
}

// Looks up each name of "table2" in "table1", ignoring case, and makes one entry per name found.
// Both lists must be filled beforehand.
void propose_shared_columns(HWND window)
{
    api_clear(window, PROPOSALS);
    int16_t firsts = api_get_row_count(window, "table1"), seconds = api_get_row_count(window, "table2");
    char name[SLOT_TEXT_SIZE], other[SLOT_TEXT_SIZE];
    for (int16_t row = 1; row <= seconds; ++row) {
        read_list_field(window, "table2", row, 1, name);
        for (int16_t first = 1; first <= firsts; ++first) {
            read_list_field(window, "table1", first, 1, other);
            // Empty names are left out, as two of them would otherwise count as a shared column.
            if (name[0] && lstrcmpi(name, other) == 0) {
                // The tab separates fields 1 and 2, which become "attr1" and "attr2". Both carry
                // the spelling of "table2": ID in the first list and id in the second propose id
                // twice.
                api_add_item(window, PROPOSALS, (std::string(name) + TAB + name).c_str());
                break;
            }
        }
    }
    show_first_proposal(window);
}

// Takes over what the caller left in shared strings 0 to 3 and shared words 0 and 1, then fills
// the lists. Proposals come last because they compare the two filled column lists.
void open_join_assistant(HWND window)
{
    HWND caller = take_popup_caller(BuilderForm::JoinAssistant, window);
    if (!caller)
        return;
    // The assistant works on a copy, so the caller's list stays unchanged until accept_joins
    // copies it back.
    copy_table(caller, joins_list(), window, joins_list(), false);
    const char* names[] = {"titre1", "titre2", "syn1", "syn2"};
    char text[SHARED_STRING_SIZE];
    bool titled = true;
    for (int slot = 0; slot < 4; ++slot) {
        text[0] = '\0';
        fetch_shared_string(text, slot);
        // Each string is emptied once read, so that it serves a single opening; the two words
        // below are reset to 0 in the same way.
        store_shared_string("", slot);
        api_display(window, names[slot], text);
        // Just strings 0 and 1, the titles, decide whether columns are proposed; "syn1" and "syn2"
        // may be empty.
        titled = titled && (slot > 1 || text[0]);
    }
    s_assistant_slots = {get_shared_word(0), get_shared_word(1)};
    set_shared_word(0, 0);
    set_shared_word(0, 1);
    list_grid_columns(caller, window, s_assistant_slots.a, "table1");
    list_grid_columns(caller, window, s_assistant_slots.b, "table2");
    if (titled)
        propose_shared_columns(window);
}

// Puts the current entry of a column list into its attribute field. An equal text is not displayed
// again, but the focus moves there in both cases; the comparison respects case, so id replaces ID.
void take_column(HWND window, const char* list, const char* attribute)
{
    char entry[SLOT_TEXT_SIZE], shown[SLOT_TEXT_SIZE] = "";
    if (api_get_current_row(window, list) < 1)
        return;
    read_list_field(window, list, -1, 1, entry);
    read_object_text(window, attribute, shown);
    if (lstrcmp(entry, shown) != 0)
        api_display(window, attribute, entry);
    api_setfocus(window, attribute);
}

// The assistant's two tables are named as slots 1 and 2 ("titre1", "syn1").
void add_composed_join(HWND window)
{
    char c1[SLOT_TEXT_SIZE], c2[SLOT_TEXT_SIZE], op[SLOT_TEXT_SIZE];
    std::string q1 = slot_qualifier(window, 1), q2 = slot_qualifier(window, 2);
    // A missing qualifier, column or operator ends the call before the list is touched.
    if (q1.empty() || q2.empty() || read_object_text(window, "attr1", c1) <= 0 ||
        read_object_text(window, "attr2", c2) <= 0 || read_object_text(window, "joinop", op) <= 0)
        return;
    std::string condition = sql_qualified_column(q1, c1) + op + sql_qualified_column(q2, c2);
    // The qualifiers come from this window's slots 1 and 2, but the row is filed under the
    // caller's slot numbers, for example 2 and 4, because find_join_row compares those.
    add_join_row(window, condition.c_str(), s_assistant_slots.a, s_assistant_slots.b);
}

// The caller's joins become the assistant's, and every stored link whose
// rows are gone loses its mark.
void accept_joins(HWND window)
{
    HWND caller = handler_caller(BuilderForm::JoinAssistant);
    if (caller && IsWindow(caller)) {
        // The copy has to come before the loop, since the Check calls below search the caller's
        // list.
        copy_table(window, joins_list(), caller, joins_list(), false);
        char button[SLOT_NAME_SIZE], text[SLOT_TEXT_SIZE];
        for (int a = FIRST_TABLE_SLOT; a < LAST_TABLE_SLOT; ++a) {
            for (int b = a + 1; b <= LAST_TABLE_SLOT; ++b) {
                std::snprintf(button, sizeof button, "link%d%d", a, b);
                if (api_is_hidden(caller, button) || !read_link_text(caller, a, b, text))
                    continue;
                // The mark is taken off first, because its '>' would otherwise be read as the
                // arrow. One missing pair is enough to lose the mark, and find_join_row looks for
                // "=" conditions, so a row with another operator does not keep a link stored.
                if (!store_join_link(link_text_after_mark(text), JoinLinkMode::Check, caller, a, b))
                    unmark_link(caller, a, b, text);
            }
        }
    }
    api_close(window);
}

// ---- "sqljoin"

constexpr int16_t PICKER_OK_ID = 9;
constexpr int16_t PICKER_OPENED_ID = 11;

// Ties a check box of the picker to the operator text it stands for.
struct OperatorBox {
    const char* box;
    const char* shown;
};
// In the order they are tested; "egal" (=) is the picker's start.
constexpr OperatorBox operator_boxes[] = {
    {"strsup", ">"}, {"strinf", "<"}, {"supega", ">="}, {"infega", "<="}, {"streq", "="}, {"strneq", "<>"},
};

} // namespace

// A double click on a proposal does the same as OK; other events of the list are ignored.
void handle_join_link(HWND window, int16_t id, WORD event)
{
    switch (id) {
    case LINK_OPENED_ID: open_join_link(window); break;
    case KEY_LIST_ID:
        if (event == EVENT_DOUBLE_CLICK)
            store_current_proposal(window);
        break;
    case LINK_OK_ID: store_current_proposal(window); break;
    }
}

void handle_join_assistant(HWND window, int16_t id, WORD event, const char* first, const char*)
{
    switch (id) {
    case ASSISTANT_OPENED_ID: open_join_assistant(window); break;
    case NEXT_PROPOSAL_ID: show_next_proposal(window); break;
    case TAKE_FIRST_COLUMN_ID: take_column(window, "table1", "attr1"); break;
    case TAKE_SECOND_COLUMN_ID: take_column(window, "table2", "attr2"); break;
    // The picker opens modeless with this window as its caller, so the assistant may be closed
    // before the picker's OK arrives.
    case OPERATOR_ID: open_builder_popup(window, OPERATOR_ID, OPERATOR_FORM, PopupWait::Modeless); break;
    case ADD_JOIN_ID: add_composed_join(window); break;
    case JOINS_ID:
        edit_list_event(window, joins_list(), event, first, JOINS_EDITOR, BIN_TABLE,
                        builder_object_name(BuilderObject::Bin));
        break;
    case BIN_TABLE_ID: restore_from_bin(window, event, first, BIN_TABLE); break;
    case ASSISTANT_OK_ID: accept_joins(window); break;
    }
}

void handle_join_operator(HWND window, int16_t id)
{
    switch (id) {
    case PICKER_OPENED_ID:
        take_popup_caller(BuilderForm::JoinOperator, window);
        api_setcheck(window, "egal", "");
        break;
    case PICKER_OK_ID: {
        HWND caller = handler_caller(BuilderForm::JoinOperator);
        // The first checked box in table order wins. Its text goes to the caller's "joinop", where
        // add_composed_join reads it; the window test covers an assistant that has closed
        // meanwhile.
        for (const OperatorBox& box : operator_boxes) {
            if (!api_get_check(window, box.box))
                continue;
            if (caller && IsWindow(caller))
                api_display(caller, "joinop", box.shown);
            api_close(window);
            return;
        }
        break;
    }
    }
}

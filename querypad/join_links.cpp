// The joins between table slots and their link buttons (see join_links.h).
#include "join_links.h"

#include "builder_handover.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "list_fields.h"
#include "sql_names.h"
#include "table_slots.h"

#include "native_api.h"
#include "shell/shell.h"

#include "win/kernel_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps the rows of the joins list, the texts of the link buttons and the visibility of buttons
// and lines in step. A link text is cut at its arrow into name pairs, and store_join_link stores,
// removes or checks the row of each pair; rows are found again by building the same condition
// text. No state is held here: whether a link is stored shows in the leading '>' of its button
// text. Proposals come from comparing the column names of two grids.
constexpr char JOIN_LINK_FORM[] = "sqlcjoin";
constexpr int LINE_COUNT = 4;

struct SlotPair {
    int low;
    int high;
};
// Button and line names put the lower slot first, so (3, 1) and (1, 3) both lead to "link13".
SlotPair ordered(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

// Writes into the caller's buffer, which must hold SLOT_NAME_SIZE bytes, and returns it so that
// the name can be used inside another call.
const char* link_button_name(char* buffer, int a, int b)
{
    SlotPair pair = ordered(a, b);
    std::snprintf(buffer, SLOT_NAME_SIZE, "link%d%d", pair.low, pair.high);
    return buffer;
}

void show_link(HWND window, int a, int b, bool shown)
{
    SlotPair pair = ordered(a, b);
    char name[SLOT_NAME_SIZE];
    // Choosing the function once gives the button and its four lines the same change; for slots 1
    // and 3 the lines are "line131" to "line134".
    auto (*change)(HWND, const char*) noexcept -> int16_t = shown ? api_show : api_hide;
    change(window, link_button_name(name, a, b));
    for (int line = 1; line <= LINE_COUNT; ++line) {
        std::snprintf(name, sizeof name, "line%d%d%d", pair.low, pair.high, line);
        change(window, name);
    }
}

bool intoview_holds_value(HWND window)
{
    return holds_text(window, builder_object_name(BuilderObject::IntoView));
}

// The names of one side of a link text: split at ',' and blanks outside
// double quotes; a quoted name is taken without its quotes, a doubled quote
// inside it as one.
std::vector<std::string> link_names(const std::string& side)
{
    std::vector<std::string> names;
    std::string name;
    // is_quoted remembers that the current name had quotes, so that "" counts as an empty name,
    // while an empty stretch between two separators gives none.
    bool is_quoted = false, in_quotes = false;
    // Runs one step past the end with a blank in place of a character, which pushes the last name.
    // If a quote is still open there, the blank joins the name and the name is dropped.
    for (size_t i = 0; i <= side.size(); ++i) {
        char c = i < side.size() ? side[i] : ' ';
        // This test must come before the one for a single quote, which would end the quoted part:
        // "a""b" gives a"b.
        if (c == '"' && in_quotes && i + 1 < side.size() && side[i + 1] == '"') {
            name += c;
            ++i;
        } else if (c == '"') {
            in_quotes = !in_quotes;
            is_quoted = true;
        } else if (!in_quotes && (c == ',' || c == ' ' || c == '\t')) {
            if (!name.empty() || is_quoted)
                names.push_back(name);
            name.clear();
            is_quoted = false;
        } else {
            name += c;
        }
    }
    return names;
}

// The link text's arrow: its first '>' outside double quotes, or null.
const char* find_arrow(const char* text)
{
    // A doubled quote switches this twice and so changes nothing for the characters after it. The
    // mark of a stored link would be found as the arrow, so callers take it off first.
    bool in_quotes = false;
    for (const char* at = text; *at; ++at) {
        if (*at == '"')
            in_quotes = !in_quotes;
        else if (*at == '>' && !in_quotes)
            return at;
    }
    return nullptr;
}

struct LinkPair {
    std::string left;
    std::string right;
};

// The pairs of a link text, left and right names in order; a right side
// shorter than the left pairs its last name with the remaining left names.
// The text is cut at its first '>' (the arrow's), and the arrow's hyphens
// belong to neither side; without '>' there are no pairs.
std::vector<LinkPair> link_pairs(const char* text)
{
    std::vector<LinkPair> pairs;
    const char* arrow = text ? find_arrow(text) : nullptr;
    if (!arrow)
        return pairs;
    std::string left(text, arrow);
    // The text "a, b --> c" is cut to "a, b --" here; without this loop the hyphens would become a
    // left name of their own.
    while (!left.empty() && (left.back() == '-' || left.back() == ' '))
        left.pop_back();
    std::vector<std::string> lefts = link_names(left), rights = link_names(arrow + 1);
    // Also keeps rights.size() - 1 below from wrapping around on an empty list.
    if (rights.empty())
        return pairs;
    // "a, b --> c" gives the pairs a/c and b/c. Right names beyond the number of left names are
    // not used: "a --> b, c" gives just a/b.
    for (size_t i = 0; i < lefts.size(); ++i)
        pairs.push_back({lefts[i], rights[std::min(i, rights.size() - 1)]});
    return pairs;
}

// The names of row 0 of the slot's grid.
std::vector<std::string> grid_columns(HWND window, int slot)
{
    char grid[SLOT_NAME_SIZE], name[SLOT_TEXT_SIZE];
    slot_object_name(grid, "table%d", slot);
    std::vector<std::string> columns;
    int16_t count = api_get_column_count(window, grid);
    for (int16_t c = 1; c <= count; ++c) {
        api_get_value(window, grid, name, COLUMN_NAME_ROW, c);
        columns.emplace_back(name);
    }
    return columns;
}

} // namespace

// Walks the other grid and keeps the names that the slot's own grid has. The result therefore has
// the other grid's spelling: ID here and id there give id.
std::vector<std::string> shared_column_names(HWND window, int slot, int other)
{
    std::vector<std::string> mine = grid_columns(window, slot), shared;
    for (const std::string& name : grid_columns(window, other)) {
        bool common = std::any_of(mine.begin(), mine.end(),
                                  [&](const std::string& own) { return lstrcmpi(own.c_str(), name.c_str()) == 0; });
        if (common)
            shared.push_back(name);
    }
    return shared;
}

// Appends the condition as field 1 and then fills in the slot fields. The slots are stored in the
// order given, and find_join_row expects the same order.
void add_join_row(HWND window, const char* condition, int slot_a, int slot_b)
{
    const char* joins = builder_object_name(BuilderObject::CurrentJoins);
    char number[16];
    api_add_item(window, joins, condition);
    // The new row is the last one, so the row count taken after the append is its number.
    int16_t row = api_get_row_count(window, joins);
    std::snprintf(number, sizeof number, "%d", slot_a);
    api_set_value(window, joins, number, row, JOIN_FIRST_SLOT_FIELD);
    std::snprintf(number, sizeof number, "%d", slot_b);
    api_set_value(window, joins, number, row, JOIN_SECOND_SLOT_FIELD);
}

// Builds the condition in both directions and searches the whole list for the first before trying
// the second. Just the condition may be reversed: the slot fields must equal slot_a and slot_b in
// that order, so a row filed under 1 and 2 is not found when asked for as 2 and 1.
int16_t find_join_row(HWND window, const std::string& q1, const std::string& c1, const std::string& q2,
                      const std::string& c2, int slot_a, int slot_b)
{
    const char* joins = builder_object_name(BuilderObject::CurrentJoins);
    std::string forward = sql_qualified_column(q1, c1) + "=" + sql_qualified_column(q2, c2);
    std::string backward = sql_qualified_column(q2, c2) + "=" + sql_qualified_column(q1, c1);
    int16_t rows = api_get_row_count(window, joins);
    char field[SLOT_TEXT_SIZE];
    for (const std::string& condition : {forward, backward}) {
        for (int16_t row = 1; row <= rows; ++row) {
            read_list_field(window, joins, row, JOIN_CONDITION_FIELD, field);
            if (lstrcmpi(field, condition.c_str()) != 0)
                continue;
            read_list_field(window, joins, row, JOIN_FIRST_SLOT_FIELD, field);
            // Converted at once, because the next read reuses the buffer. The slot test is needed
            // since the same condition text may also stand under other slot numbers.
            int first = std::atoi(field);
            read_list_field(window, joins, row, JOIN_SECOND_SLOT_FIELD, field);
            if (first == slot_a && std::atoi(field) == slot_b)
                return row;
        }
    }
    return 0;
}

// Applies one mode to each pair of the text, which must come without its stored mark. A text
// without pairs returns 1 in each mode, so Check reports nothing missing for it, and Store neither
// marks the button nor closes the form.
int store_join_link(const char* text, JoinLinkMode mode, HWND window, int slot_a, int slot_b)
{
    std::vector<LinkPair> pairs = link_pairs(text);
    if (pairs.empty())
        return 1;
    std::string q1 = slot_qualifier(window, slot_a), q2 = slot_qualifier(window, slot_b);
    for (const LinkPair& pair : pairs) {
        switch (mode) {
        case JoinLinkMode::Store: {
            std::string condition = sql_qualified_column(q1, pair.left) + "=" + sql_qualified_column(q2, pair.right);
            add_join_row(window, condition.c_str(), slot_a, slot_b);
            break;
        }
        case JoinLinkMode::Remove:
            // The row is looked up anew for each pair, because a deletion shifts the rows after
            // it. A pair without a row is passed over.
            if (int16_t row = find_join_row(window, q1, pair.left, q2, pair.right, slot_a, slot_b))
                api_delete_item(window, builder_object_name(BuilderObject::CurrentJoins), row);
            break;
        case JoinLinkMode::Check:
            if (!find_join_row(window, q1, pair.left, q2, pair.right, slot_a, slot_b))
                return 0;
            break;
        }
    }
    // The button is marked after the rows of all pairs are added: "id --> id" becomes "> id -->
    // id".
    if (mode == JoinLinkMode::Store) {
        char button[SLOT_NAME_SIZE];
        api_display(window, link_button_name(button, slot_a, slot_b), (std::string(STORED_LINK_MARK) + text).c_str());
        api_close_if_window(handler_window(BuilderForm::JoinLink));
        // Forgets the closed form, so that a later Store does not close a stale handle.
        keep_handler_window(BuilderForm::JoinLink, 0);
    }
    return 1;
}

// sql_name puts the column into the form it has in a statement, with quotes where needed, so that
// link_names reads a name with blanks back as one name.
std::string link_proposal(const std::string& column)
{
    std::string name = sql_name(column);
    return name + LINK_ARROW + name;
}

// Goes through the other slots and shows a button for each one that shares a column. Slots without
// a shared column are left as they are, so old proposals have to be hidden beforehand.
void propose_links_for_slot(HWND window, int slot)
{
    if (!intoview_holds_value(window))
        return;
    char button[SLOT_NAME_SIZE];
    for (int other = FIRST_TABLE_SLOT; other <= LAST_TABLE_SLOT; ++other) {
        if (other == slot)
            continue;
        std::vector<std::string> shared = shared_column_names(window, slot, other);
        if (shared.empty())
            continue;
        // Just the first shared name goes on the button; the join-link form lists them all.
        api_display(window, link_button_name(button, slot, other), link_proposal(shared.front()).c_str());
        show_link(window, slot, other, true);
    }
}

// Empties and hides the visible buttons of the slot. The rows of the joins list are not touched.
void hide_links_of_slot(HWND window, int slot)
{
    if (!intoview_holds_value(window))
        return;
    char button[SLOT_NAME_SIZE];
    for (int other = FIRST_TABLE_SLOT; other <= LAST_TABLE_SLOT; ++other) {
        if (other == slot || api_is_hidden(window, link_button_name(button, slot, other)))
            continue;
        // The hidden test above has already built the name in the buffer. The empty text also
        // removes a stored mark, so read_link_text returns 0 afterwards.
        api_display(window, button, "");
        show_link(window, slot, other, false);
    }
}

// Hiding comes first, since it would otherwise wipe out the new proposals.
void renew_links_of_slot(HWND window, int slot)
{
    hide_links_of_slot(window, slot);
    propose_links_for_slot(window, slot);
}

// Returns a pointer into the given text, not a copy, so it is valid only as long as that text. ">
// a --> b" and ">a --> b" both give "a --> b" (the former by its two-character mark), and an
// unmarked text comes back unchanged.
const char* link_text_after_mark(const char* text)
{
    size_t mark = std::strlen(STORED_LINK_MARK);
    return std::strncmp(text, STORED_LINK_MARK, mark) == 0 ? text + mark : text[0] == '>' ? text + 1 : text;
}

int read_link_text(HWND window, int slot_a, int slot_b, char* buffer)
{
    char button[SLOT_NAME_SIZE];
    read_object_text(window, link_button_name(button, slot_a, slot_b), buffer);
    // Just the first character counts, so a mark without its blank is also taken as stored.
    return buffer[0] == '>';
}

// Leaves the joins list alone; the text stays on the button as a proposal, and a click can open
// the join-link form again.
void unmark_link(HWND window, int slot_a, int slot_b, const char* text)
{
    char button[SLOT_NAME_SIZE];
    api_display(window, link_button_name(button, slot_a, slot_b), link_text_after_mark(text));
}

// Displays a text with its mark, if it has one, but adds no rows; those have to be restored
// separately. The slots may come in either order.
void restore_link(HWND window, int slot_a, int slot_b, const char* text)
{
    auto is_slot = [](int slot) { return slot >= FIRST_TABLE_SLOT && slot <= LAST_TABLE_SLOT; };
    if (!is_slot(slot_a) || !is_slot(slot_b) || slot_a == slot_b)
        return;
    char button[SLOT_NAME_SIZE];
    api_display(window, link_button_name(button, slot_a, slot_b), text);
    show_link(window, slot_a, slot_b, true);
}

void link_button_event(HWND window, int link, int16_t id, WORD event, const char* first)
{
    int slot_a = link / 10, slot_b = link % 10;
    // Link 23 means slots 2 and 3. Codes such as 32 or 22 are refused, because buttons exist for a
    // < b.
    if (!window || slot_a < FIRST_TABLE_SLOT || slot_b > LAST_TABLE_SLOT || slot_a >= slot_b)
        return;
    char text[SLOT_TEXT_SIZE];
    bool stored = read_link_text(window, slot_a, slot_b, text);
    if (event == EVENT_CLICK && !stored) {
        // Set before the form opens, since open_join_link reads the code to find its two slots.
        set_link_code(static_cast<int16_t>(link));
        open_builder_popup(window, id, JOIN_LINK_FORM, PopupWait::Modeless);
    } else if (event == EVENT_DROP && first && lstrcmpi(first, builder_object_name(BuilderObject::Bin)) == 0) {
        // The mark comes off first so that the arrow is found. Rows are removed even when the
        // button is not marked, whereas its text changes only if it was stored.
        store_join_link(link_text_after_mark(text), JoinLinkMode::Remove, window, slot_a, slot_b);
        if (stored)
            unmark_link(window, slot_a, slot_b, text);
    }
}

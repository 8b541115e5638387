// The joins between the table slots of a query window: rows of its list
// "curjoins" (field 1 the condition qualifier.column=qualifier.column, or
// with another operator, fields 2 and 3 the two slot numbers), and one link
// button "link<a><b>" for each pair of slots a < b, with four lines
// "line<a><b><1..4>" shown and hidden with it.
//
// A link text reads "left names --> right names", the names on a side
// separated by ',' or blanks. A name that needs them (sql_names.h) stands
// in double quotes, so that its blanks, commas or '>' belong to it. A
// button whose text begins with "> " is stored: its pairs are rows of
// "curjoins".
#pragma once

#include "win/types.h"

#include <cstdint>
#include <string>
#include <vector>

enum class JoinLinkMode {
    Store = 0,  // append a row per pair, mark the button, close the join-link form
    Remove = 1, // delete each pair's row
    Check = 2,  // 0 at the first pair without a row
};

// The mark in front of a stored link's text, and the arrow of a proposal.
inline constexpr char STORED_LINK_MARK[] = "> ";
inline constexpr char LINK_ARROW[] = " --> ";
// The fields of a "curjoins" row.
inline constexpr int16_t JOIN_CONDITION_FIELD = 1;
inline constexpr int16_t JOIN_FIRST_SLOT_FIELD = 2;
inline constexpr int16_t JOIN_SECOND_SLOT_FIELD = 3;

// Works on the pairs of the text between slots a and b: 1, or 0 in Check
// mode when a pair has no row. A text without '>' has no pairs.
int store_join_link(const char* text, JoinLinkMode mode, HWND window, int slot_a, int slot_b);
// The "curjoins" row (from 1) of q1.c1=q2.c2 or q2.c2=q1.c1 between slots a
// and b (case ignored); 0 when there is none. The qualifiers are written as
// the statement writes them (slot_qualifier), the columns are names.
int16_t find_join_row(HWND window, const std::string& q1, const std::string& c1, const std::string& q2,
                      const std::string& c2, int slot_a, int slot_b);
// The proposal of a join on the column both slots have: name --> name.
std::string link_proposal(const std::string& column);
// While "intoview" holds a value: the slot's buttons propose the first
// column name the two grids share, or are emptied and hidden.
void propose_links_for_slot(HWND window, int slot);
void hide_links_of_slot(HWND window, int slot);
// Both in turn, for a slot whose table just changed.
void renew_links_of_slot(HWND window, int slot);
// A link button's events: a click opens the join-link form for it at the
// button (object `id`) unless it is stored; a drop onto "bin" removes its
// rows and its mark. `link` is the two slot digits (23).
void link_button_event(HWND window, int link, int16_t id, WORD event, const char* first);

// The column names of the other slot's grid that the slot's grid has too
// (case ignored), in the other grid's order.
std::vector<std::string> shared_column_names(HWND window, int slot, int other);
// Appends the "curjoins" row of the condition between the two slots.
void add_join_row(HWND window, const char* condition, int slot_a, int slot_b);
// The text of the pair's button into a buffer of SLOT_TEXT_SIZE bytes: 1
// when it is stored (begins with '>').
int read_link_text(HWND window, int slot_a, int slot_b, char* buffer);
// A link text without its stored mark.
const char* link_text_after_mark(const char* text);
// The pair's button shows the text without its stored mark.
void unmark_link(HWND window, int slot_a, int slot_b, const char* text);
// The pair's button shows the text as it stands and is shown with its four
// lines; slots outside 1 to 4, or a slot paired with itself, have no
// button.
void restore_link(HWND window, int slot_a, int slot_b, const char* text);

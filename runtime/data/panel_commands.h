// The FORM commands of object actions: single-table access without a
// script on panel 1 of the form window that runs the action. SQLACCESS
// makes the panel; the others request, page, clear, insert, update and
// delete its rows with statements written straight from the values of the
// bound objects and sent at once on the panel's query session (the panel's
// pending changes are not used).
//
// The commands refuse a panel whose table name is longer than
// FORM_TABLE_NAME_LENGTH: nothing is sent and they answer 0. A statement
// that fails is not reported, but the session's first error of the command
// becomes the panel's last error (PanelGetLastError); a value refused for a
// number column (see build_where_term) sends nothing and leaves
// PANEL_VALUE_NOT_A_NUMBER there.
#pragma once

#include "data/panels.h"

#include "win/types.h"

inline constexpr size_t FORM_TABLE_NAME_LENGTH = 49;

// The options SQLACCESS gives the panel: read-only for the pending list,
// no deletes and no inserts through the panel built-ins, changes applied
// only when asked, paging stopping at the last row.
inline constexpr int FORM_PANEL_OPTIONS =
    PANEL_READ_ONLY | PANEL_STOP_AT_LAST_ROW | PANEL_NO_DELETE | PANEL_EXPLICIT_APPLY;
static_assert(FORM_PANEL_OPTIONS == 114);

// Panel 1 of the form window with its last error reset and the focus on
// the form window, nullptr when it is missing or its table name is too long
// for the FORM commands.
PanelRecord* begin_form_command(HWND form_window);

// SQLACCESS: panel 1 over the table on session 1 with the key columns, and
// FORM_PANEL_OPTIONS. The panel handle, 0 on failure.
DWORD form_panel_access(HWND form_window, const char* key_columns, const char* table);

// The key columns' terms of the objects on the line as conditions ("
// where key term", " and ..."), in query form or in equality form. The
// number of conditions written; -1 when a term is refused, or when one is
// empty and `stop_at_empty` is set.
int append_key_terms(PanelRecord* panel, int line, int query_mode, bool stop_at_empty, RequestText* request);

// Puts the statement into the request object and runs it on the query
// session into the object of the id (at most `maximum_rows` rows, 0 all),
// keeping a session error as the panel's first: the session's status.
LONG run_form_statement(HWND form_window, int target, const std::string& statement, DWORD maximum_rows);

// FORMREQUEST: the select of the table columns with the master link's and
// the key columns' conditions in query form; with the fall-back, a key
// column left empty makes the request take the query terms of every filled
// column instead, as it does when no condition was written at all (no
// field filled: the whole table). The pending changes are reverted, the
// rows fetched into the row table and the first page shown: the rows
// fetched, 0 when the panel is missing or its master's link has no value.
// A request the session refused leaves its words in `refusal` when given.
LONG panel_form_request(HWND form_window, bool query_fallback, std::string* refusal = nullptr);

// FORMNEXT and FORMPRIOR: a page forward or back after the edits are
// taken in, wrapping around: past the last row to row 1, before row 1 to
// the last row. 1, 0 for no panel.
int page_form_panel(HWND form_window, int pages);

// FORMINSERT: the rows emptied, then the objects' values inserted as a new
// row (nothing fetched). FORMUPDATE: each line that shows a fetched row
// updated by the keys it was fetched with and read back, or, when the
// panel shows no rows, an insert followed by the request of the new row by
// its key terms. FORMDELETE: the row of the first line deleted by its key
// terms; when it is gone from the database it leaves the rows too. 1 when
// the command ran (a failed statement included), 0 when it was refused or
// vetoed.
int panel_form_insert(HWND form_window);
int panel_form_update(HWND form_window);
int panel_form_delete(HWND form_window);

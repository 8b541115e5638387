// What the data dictionary's files share: its statements, each sent to the
// dictionary session between a begin and a commit with its rows in one of
// the main form's result tables, and the store's operations.
#pragma once

#include "designer.h"

#include <string>

// The main form's result tables of the dictionary's statements.
inline constexpr char DD_RESULT[] = "DD_TEMP";
inline constexpr char DD_RESULT_2[] = "DD_TEMP_2";
inline constexpr char DD_RESULT_3[] = "DD_TEMP_3";

// The text of a statement, formatted as printf does.
std::string sql_text(const char* format, ...);
// The text between single quotes, each single quote inside doubled.
std::string quoted(const std::string& text);
// Runs the statement into the result table (emptied first): true when the
// session reports success.
bool run_dictionary_statement(const char* result, const std::string& statement);
// Each statement's text goes to the observer before it is sent (none when
// null); a benchmark replays them on the SQL library itself.
using DictionaryStatementObserver = void (*)(const std::string& statement);
void observe_dictionary_statements(DictionaryStatementObserver observer);
// A cell read as a decimal integer: 0 when empty or not a number.
int number_in(const std::string& text);
int result_number(const char* result, int row, int column);
std::string result_text(const char* result, int row, int column);
// The table names from ZnlSeedN, after each dictionary logon.
void dd_load_table_names();
// The next id from the table's counter in Znl_Count; 0 when the counter
// could not be read.
int next_dictionary_id(const std::string& table);

// The store: 1 when done, 0 when the form is missing (after the warning,
// owned by the window given) or a statement failed.
int dd_save_form(const std::string& name);
int dd_load_form(HWND owner, const std::string& name);
int dd_delete_form(HWND owner, const std::string& name);
// The form names into the form's "ID_DDFORM_LIST", the first selected.
void dd_list_forms(HWND form);

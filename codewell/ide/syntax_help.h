// The writing aids of the Syntax menu that are no declaration generators:
// the modeless Syntax box over the built-ins of the system library and the
// procedures of the user's syntax files, the custom syntax file of a
// compiled module, the Function and Sub templates and the block snippets.
// Each only inserts text into the source.
#pragma once

#include "windows.h"

#include <string>

struct ModuleDebugTables;
struct ProcedureRecord;

// Runs command 207 (the Syntax box), 702 (Custom Syntax), 209 and 210 (the
// templates) or 220 to 226 (the block snippets); false for any other.
bool run_syntax_command(HWND frame, UINT id);

// The Syntax box "SYNTAX": made once by command 207, hidden by Quit, Copy
// and a double click, destroyed with the frame. Command 207 shows it again.
void open_syntax_box(HWND frame);
BOOL CALLBACK SYNTAXDLG(HWND box, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
// Fills the list by the four kind switches, which it keeps as checked now;
// the entry selected before is selected again when it is still listed.
void fill_syntax_list(HWND box);
// Adds the functions (or subs) of every "*.syn" file of the current
// directory as "NAME [MODULE]".
void add_user_procedures_to_list(HWND box, bool functions);
// The text of the list's selected entry, empty when none is selected.
std::string selected_syntax_entry(HWND box);
// Shows the syntax and comments of the selected entry, with `put_name` its
// name in the name field, with `copy` pastes the syntax too; 1 when pasted.
int show_syntax_entry(HWND box, bool copy, bool put_name);
// Pastes the Syntax field at the source's caret (a user procedure of another
// module adds its EXTERN DECLARE line at the top of the text, once per
// file) and selects what was pasted; 0 when the field is empty or when the
// source has no room for both (told in a box, nothing pasted).
int copy_syntax_to_source(HWND box);
// 1 when a line of the edit control holds the words of the text one after
// another, as the compiler reads them: without regard to case, and to the
// blanks between the words.
int source_contains_line(HWND edit, const char* text);

// The syntax file of the module of `current_name` (both in the current
// directory): one entry per procedure of a debug build. An existing file is
// replaced only by a file written whole, after the user agreed.
void generate_syntax_file(const char* current_name, HWND owner);
// The call syntax of a procedure of the module's tables: "Return$ = NAME$
// (Text$, Number%)" for a function, "NAME (Text$)" for a sub.
std::string format_procedure_syntax(const ModuleDebugTables& tables, const ProcedureRecord& procedure,
                                    bool is_function);

// The template dialog "TemplateDlg" of commands 209 and 210: ends with 1
// after inserting the procedure, with 0 on Quit. The command runs it with
// the selection collapsed to its end and gives the source the focus after.
void run_procedure_template(HWND frame, UINT id);
BOOL CALLBACK TEMPLATEDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
// Inserts the block of a command 220 to 226 at the caret, indented as the
// caret's column, and puts the caret where the block is to be filled in.
void insert_block_snippet(UINT id);

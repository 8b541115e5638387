// The entry into the script engine and the statements that leave it: event
// procedures and named procedures run on a form's scripts or on a named
// module, command statements handed to the action executor, calls of
// procedures of other modules, warning boxes from the string table and the
// start of other programs.
#pragma once

#include "script/script.h"

#include "script/interpreter.h"

#include "win/types.h"

// The entry instruction index of the object's event procedure (the object's
// name with blanks and dots made "_"; "TimerEvent" or "KeyBEvent" for the
// two program-wide events), -1 when there is no table, no name or no such
// entry. *argument_count receives the entry's argument count.
int find_object_event_proc(HWND form_window, int object_index, HGLOBAL events, int* argument_count);
// The same for a procedure name (blanks made "_", dots kept); names compare
// without regard to case; a null or empty name gives -1.
int find_named_proc(const char* procedure_name, HGLOBAL events, int* argument_count);

// Opcode 16: pops the statement's arguments, runs the command through the
// action executor and leaves the stack after the pops. CHAIN and CLOSE end
// the run (and every run of other modules below it); MODALPOPUP returns when
// the popup has closed. false with the reason in run->fault on a fault.
bool run_command_statement(ScriptRun* run, WORD code);
// The two texts of a command statement, popped as the command requires (a
// value that is not a string is an empty text); false on an empty stack.
inline constexpr int command_text_size = 256;
bool pop_command_texts(ScriptRun* run, WORD code, char first[command_text_size], char second[command_text_size]);
// Opcode 26: runs the procedure named by entry `procedure` of the module's
// procedure table ("NAME@MODULE") on the run's value stack; a module that
// does not exist is skipped. false with the reason in run->fault when the
// callee faulted or the calls nest too deep.
bool call_extern_procedure(ScriptRun* run, WORD procedure);

// A warning box (exclamation icon, OK, task-modal, no owner, the program's
// caption) with string `string_id` of the window's program (at most 80
// characters), formatted with `text` when it is not null.
void show_string_message(HWND window, UINT string_id, const char* text);
// The same with OK and Cancel; IDOK or IDCANCEL.
int ask_string_message(HWND window, UINT string_id, const char* text);

// Starts a program with its parameters (a blank between the two when there
// are parameters) under the wait cursor; the instance handle (above 32), or
// 0 when it could not be started. The mode says how a program file is
// searched on DOS before Windows 3, which this runtime never runs on.
UINT run_program(int mode, const char* program, const char* parameters, UINT show_command);
// Starts a whole command line: a show command of 0 becomes
// SW_SHOWMINNOACTIVE, one above 8 SW_SHOWNORMAL. The instance, or 0.
UINT run_command_line(const char* command_line, UINT show_command);

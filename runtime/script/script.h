// The script engine: the compiled modules of forms and of the module
// table, the interpreter and its built-ins, global variables, the files
// scripts open, and the debugger link. The one header through which the
// rest of the runtime reaches it; inside runtime/script the files include
// the headers of its pieces.
#pragma once

#include "win/types.h"
#include "win/user.h"

#include <cstdint>

struct ValueStack;

// ---- Running scripts

// The two program-wide events, passed as object indexes: a timer tick runs
// "TimerEvent", a key runs "KeyBEvent" (0x810C and 0x810D as signed 16-bit
// numbers; callers may pass either form).
inline constexpr int timer_event_object = static_cast<int16_t>(0x810C);
inline constexpr int key_event_object = static_cast<int16_t>(0x810D);

// Runs one procedure and returns 1 when it ran, 0 when nothing ran (no form
// state, a module or image that cannot be loaded, no such procedure, no
// memory for the value stack); failures show nothing. A run that breaks a
// rule of the interpreter still counts as run: it ends with a message naming
// the module and the instruction.
//   own_script 1, no module: the form's own script (loaded on first use);
//   own_script 0, no module: the script image compiled into the form;
//   module: the named module of the module table (loaded on first use).
// Without a procedure name, with own_script 1, the object's event procedure
// runs; otherwise the named one. A run gets a new value stack holding the
// return marker -1 and, by the procedure's argument count, the event code,
// text 1 and text 2; a call of another module passes the caller's stack,
// which the callee shares.
int run_script_procedure(HWND form_window, int object_index, WORD event, const char* text1, const char* text2,
                         const char* procedure_name, int own_script, const char* module_name,
                         ValueStack* caller_stack);

// ---- Named global variables (global_vars.h has the whole table)
//
// Setters return 1 when the variable existed, 0 when it was created (0 also
// when nothing could be stored). Getters return 1 when the variable is found
// with the right type, 0 when the name is unknown and -1 when it has another
// type (the value is then 0.0 or empty).

inline constexpr int global_text_size = 256;  // a text of up to 255 characters and its NUL

int set_global_number(const char* name, double value);
int get_global_number(const char* name, double* value);
// Texts longer than 255 characters keep their first 255.
int set_global_string(const char* name, const char* text);
// `text` has room for global_text_size bytes.
int get_global_string(const char* name, char* text);

// ---- Field Control and Evaluation procedures

// 1 while a field procedure runs: the interpreter then checks every
// procedure call against the guard of running procedures and ends the run
// at a call of one already running.
extern WORD field_procedures_running;
// Procedure names on the guard keep at most 31 characters.
inline constexpr int CONTROL_GUARD_NAME_SIZE = 32;
// Puts `name` on the guard as the procedure that starts running, creating
// the guard when no field procedure runs yet, and sets the mark. The result
// is the mark that close_control_guard takes back: 0 for a new guard, the
// earlier depth when a field procedure that runs starts another. -1, with
// nothing changed, when the name is already running or memory ran short.
int open_control_guard(const char* name);
// Back to the guard as open_control_guard found it: at mark 0 the guard is
// freed and the mark cleared.
void close_control_guard(int mark);

// The first argument of the panel commands that name a session (FORMUPDATE,
// FORMDELETE, FORMINSERT): the session's digit, 0 for a number outside 0 to
// 9, then at most `characters` characters of the text (none for a null
// text), into `out` of characters + 2 bytes.
void session_command_argument(char* out, int32_t session, const char* text, size_t characters);

// Starts a program with its parameters, shown normally (the modes are those
// of run_program in script_invocation.h): the instance handle (above 32); 0
// when it could not be started, after showing string 502 with the program.
UINT run_program_checked(HWND window, int mode, const char* program, const char* parameters);

// ---- DDE conversations, with this program as the client
#include "script/dde_client.h"

// ---- The runtime's messages by string id, with the runtime's own texts
// for programs whose string table lacks them
#include "script/script_messages.h"

// ---- Services that scripts and native handlers share: the script timers,
// DOS files and directories, copying, the delay and the environment
#include "script/script_services.h"

// ---- The DDE client's conversations and object links
#include "script/dde_client.h"

// ---- Built-ins on the objects and windows of a form, which native handlers
// reach through the C API
#include "script/object_builtins.h"

// Both ends of a text trimmed into `out` (256 bytes); the last character
// kept, 0 when the result is empty.
int32_t trim_both(const char* text, char* out);

// A real as built-in 1006 writes it ("%.15lg") into `out` (256 bytes), so
// that a real reads back the same wherever the runtime writes one.
void format_real(double value, char* out);
// A text read as built-in Val reads it: the longest decimal number after
// leading white space (an optional sign, digits with an optional point and
// exponent); 0 without one, so "inf", "nan" and "0x10" read as 0.
double text_to_real(const char* text);

// Hands the field separator of data rows to the report engine ZNREPORT
// (when it is loaded), which keeps it for the rows it reads.
void report_engine_set_data_separator(char separator);
// The report engine's entry of an ordinal: nullptr when the engine is not
// loaded or has no such ordinal.
FARPROC report_engine_entry(WORD ordinal);

// ---- The column-title switch

// The process-wide switch of EnableDataDisplay, initially 1: while it is on,
// the column titles that a data request brings become the target Table's
// headers (the data panels turn it on around their requests). EnableZoom
// switches the form windows' zoom_enabled.
extern WORD data_display_enabled;

// ---- What the end of a run of forms frees (when the last form window goes)

// The global variables: frees their table and the blocks of block variables.
void free_global_vars();
// The table of files scripts opened by number: forgotten without closing
// anything when a new run of forms begins, or closed and freed.
void reset_script_file_table();
void close_all_script_files();
// The module table and the registry of blocks that scripts allocated.
void free_script_modules();
void free_handle_registry();

// ---- The debugger link

// What the runtime tells the debugger's main window (WM_COMMAND ids).
inline constexpr WPARAM debugger_stopped_at = 252;
inline constexpr WPARAM debugger_run_starts = 253;
inline constexpr WPARAM debugger_variable_stored = 254;
inline constexpr WPARAM debugger_run_ended = 258;
// Set in the low word of a run's end when a fault ended the run: the runtime
// tells the fault itself, and the run did not end normally.
inline constexpr WORD debugger_run_faulted = 0x100;
inline constexpr WPARAM debugger_module_resumes = 260;
inline constexpr WPARAM debugger_modal_popup_closed = 261;
inline constexpr WPARAM debugger_leaves_debugged_code = 262;
inline constexpr WPARAM debugger_close_request = 361;

// Debug mode under the debugger whose main window (class "CODEWELL") is
// found now: the link's state reset, the shareable block that names the
// module being run, and the queue. Without a debugger window debug mode
// stays off; when a block cannot be had nothing is kept. Already attached
// to a live debugger, it changes nothing.
enum class DebugAttach { attached, no_debugger, no_memory };
DebugAttach attach_debugger();
// Debugging ends, as the debugger ends it or as its window's end does: debug
// mode off, the module-name block freed, a held script runs on to its end
// without stops, and the calls waiting in the queue run once no run is in
// progress any more (the queue goes with them).
void end_debugging();
// Posts the notification to the debugger's main window; 0 when not in debug
// mode, or when the window is gone (which ends debugging).
int post_to_debugger(WPARAM id, LPARAM lparam);

// The queue of calls that arrive while a debugged script is held.
// create_debug_queue allocates the ring once (a second call keeps it) and
// resets its indexes; 1 when the ring exists.
int create_debug_queue();
void free_debug_queue();
// The link's state at attach: no line table, nothing running, depth 0.
void reset_debugger_link();
// 1 while a debugged script runs.
int script_running();
void clear_script_running();
// The debugger's step mode; a drop lets the script run to its end without
// further stops.
void set_interpreter_step_mode(WORD step_mode, BOOL drop);
// The form window whose script waits for the debugger, 0 when none was
// recorded.
HWND interpreter_waiting_window();

// What every builder form shares: the hourglass of long operations, the
// warnings that ask before a change, and the names of the objects that the
// query window, the update, delete and insert windows and their popups have
// in common.
#pragma once

#include "win/types.h"

// Shows the system's hourglass and keeps the cursor that was showing;
// end_wait_cursor puts that one back. The pair does not nest: a begin while
// the hourglass shows keeps the cursor kept first, and an end without a
// begin does nothing.
void begin_wait_cursor();
void end_wait_cursor();

// A warning with OK and Cancel and the exclamation icon, owned by the
// window: 1 when the user pressed Cancel, else 0. The second is task-modal.
int confirm_message(HWND window, const char* text, const char* caption);
int confirm_message_task_modal(HWND window, const char* text, const char* caption);

// A request holding a "~" cannot run as shown: the session client reads
// the mark as the start of an object reference and puts the object's value,
// or nothing, in its place, so a condition such as 'a~b~c' would name other
// rows. Tells so and gives true for such a request, else false.
bool refuses_reference_mark(HWND window, const char* request);

// Tells, in a box over the window, that the data source refused the last
// statement, with the data source's own message. Called before any later
// statement (the failure step's rollback) replaces that message: a refused
// change otherwise only leaves the form as it was, which reads as done.
void tell_refused_statement(HWND window);

// Shows a hidden object or hides a shown one; an object already as asked is
// left alone, so that it is not drawn again.
void set_object_shown(HWND window, const char* name, bool shown);

// The shared objects by number.
#define FOR_EACH_BUILDER_OBJECT(X)                  \
    X(Aggregates, 500, "agg")                       \
    X(Bin, 501, "bin")                              \
    X(ColumnHeader, 502, "colhead")                 \
    X(ConditionEditor, 503, "condeditor")           \
    X(CurrentJoins, 504, "curjoins")                \
    X(Distinct, 505, "distinct")                    \
    X(ResultEditor, 506, "ediresu")                 \
    X(Editor, 507, "editor")                        \
    X(GroupCondition, 508, "grcond")                \
    X(Having, 509, "having")                        \
    X(Information, 510, "info")                     \
    X(InsertColumn, 511, "inscol")                  \
    X(IntoView, 512, "intoview")                    \
    X(ResultTable, 513, "resultable")               \
    X(ReturnEdit, 514, "returnedit")                \
    X(ReturnMode, 515, "returnmode")                \
    X(ReturnWindow, 516, "returnwind")              \
    X(ConditionEditorForm, 517, "sqlbool")          \
    X(JoinAssistantForm, 518, "sqlhjoin")           \
    X(ReturnedColumns, 519, "sqllisret")            \
    X(Request, 520, "sqlrequest")                   \
    X(SubQueryForm, 521, "sqlsquer")                \
    X(SubRequest, 522, "sqlsubrequest")             \
    X(TableSelectionForm, 523, "sqltasel")          \
    X(TableInformationForm, 524, "sqltinfo")        \
    X(TableListForm, 525, "sqltabns")               \
    X(FirstTable, 526, "table1")                    \
    X(TableColumns, 527, "tbcols")                  \
    X(Scratch, 528, "tempo")                        \
    X(ReturnedColumns1, 529, "sqllisret1")

enum class BuilderObject : int {
#define X(enumerator, number, name) enumerator = number,
    FOR_EACH_BUILDER_OBJECT(X)
#undef X
};

// The name of the shared object with the number; the empty text for any
// other number.
const char* builder_object_name(int number);
inline const char* builder_object_name(BuilderObject object) { return builder_object_name(static_cast<int>(object)); }

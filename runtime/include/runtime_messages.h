// The runtime's private window messages: every message from WM_USER on that
// the runtime's windows receive, or that the runtime sends to the windows of
// the classes it drives, with its one name. The numbers are fixed: the
// debugger, controls of outside modules and scripts (which see raw message
// numbers) send or answer them by number. The session messages of the SQL
// library's windows are named in its own header, znlsql/znlsql.h.
//
// A number means what its receiver's class makes of it, so two receivers
// may use one number for different messages; one receiver never has two
// messages of one number (checked below).
//
//   X(name, number - WM_USER, receiver)
// with, above each row, the sender and what wParam and lParam carry.
#pragma once

#include "win/messages.h"
#include "win/types.h"
#include "znldll.h"

#include <cstddef>
#include <iterator>

// The windows that receive the messages: the runtime's main window
// ("ZendrelRT"), its form windows ("ZneTst") and the table controls of
// Table objects. The messages of the classes of ZNLDLL are that library's
// own (znldll.h); the runtime uses them by the names below.
enum class MessageReceiver { MainWindow, FormWindow, TableControl };

#define FOR_EACH_RUNTIME_MESSAGE(X)                                             \
    /* The ExitWindows action, or a peer ending the session: the runtime ends   \
       (the session is not this program's to end). */                           \
    X(WM_EXIT_WINDOWS, 0, MainWindow)                                           \
    /* The debugger: step, go or stop; the high word of lParam the step mode,   \
       the low word the drop flag. Passed on as WM_DEBUG_RESUME_STEP. */        \
    X(WM_DEBUG_STEP, 150, MainWindow)                                           \
    /* The debugger: continue once the script has left debugged code. Passed on \
       as WM_DEBUG_RESUME_CONTINUE. */                                          \
    X(WM_DEBUG_CONTINUE, 153, MainWindow)                                       \
    /* A form window to itself, from its events and other parts of the runtime: \
       wParam the object index (or RUN_EVALUATIONS, CONVERT_SESSION_DATE), the  \
       low word of lParam the event. */                                         \
    X(WM_RUN_OBJECT_ACTION, 10, FormWindow)                                     \
    /* The CHAIN action: wParam a movable block holding a form file name, freed \
       by the receiver, which replaces its form by that one. */                 \
    X(WM_CHAIN_FORM, 11, FormWindow)                                            \
    /* The main window to the form window whose script the debugger holds: go   \
       on (the step mode is set), and continue. */                              \
    X(WM_DEBUG_RESUME_STEP, 151, FormWindow)                                    \
    X(WM_DEBUG_RESUME_CONTINUE, 152, FormWindow)                                \
    /* Controls of outside modules: wParam an object id; each posts one event   \
       of that object when its mask has the event. */                           \
    X(WM_OBJECT_DOUBLE_CLICKED, 257, FormWindow)                                \
    X(WM_OBJECT_VALUE_CHANGED, 264, FormWindow)                                 \
    X(WM_OBJECT_CLICKED, 266, FormWindow)                                       \
    /* Another form window, at the end of a drag: wParam the source window, the \
       low word of lParam a DragRecord block, which the receiver frees. */      \
    X(WM_DROP_RECORD, 404, FormWindow)                                          \
    /* A closing popup to its caller (0, 0): ends the caller's wait for it. */  \
    X(WM_POPUP_CLOSED, 999, FormWindow)                                         \
    /* The table's owner (object values): lParam MAKELONG(handle, command),     \
       one of the TABLE_* commands of controls/controls.h. */                   \
    X(TABLE_COMMAND, 0, TableControl)

#define X(name, number, receiver) inline constexpr UINT name = WM_USER + number;
FOR_EACH_RUNTIME_MESSAGE(X)
#undef X

// Option lists (ZNLDLL's "ZNLOptionList"): object values read the list's
// items as one text, and object values and the creation of the control hand
// it an item block, which the control owns from then on.
using znldll::OPTION_LIST_GET_TEXT;
using znldll::OPTION_LIST_TAKE_ITEMS;

// The negative object indexes of WM_RUN_OBJECT_ACTION:
//   RUN_EVALUATIONS: the form's Evaluation procedures, lParam the field
//     selector;
//   CONVERT_SESSION_DATE: data access's deferred date conversion; the low
//     word of lParam is a movable block holding the date text, which the
//     form window frees when it has handled the message.
inline constexpr WPARAM RUN_EVALUATIONS = static_cast<WPARAM>(-1);
inline constexpr WPARAM CONVERT_SESSION_DATE = static_cast<WPARAM>(-2);

namespace runtime_messages_detail {

struct Row {
    MessageReceiver receiver;
    UINT number;
};

inline constexpr Row rows[] = {
#define X(name, number, receiver) {MessageReceiver::receiver, name},
    FOR_EACH_RUNTIME_MESSAGE(X)
#undef X
};

constexpr bool numbers_are_private_and_distinct()
{
    for (const Row& row : rows) {
        if (row.number < WM_USER || row.number > WM_USER + 999)
            return false;
    }
    for (size_t i = 0; i < std::size(rows); ++i) {
        for (size_t j = i + 1; j < std::size(rows); ++j) {
            if (rows[i].receiver == rows[j].receiver && rows[i].number == rows[j].number)
                return false;
        }
    }
    return true;
}
static_assert(numbers_are_private_and_distinct(), "a receiver has two messages of one number");

} // namespace runtime_messages_detail

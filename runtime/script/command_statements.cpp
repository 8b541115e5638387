// Command statements (opcode 16): the values a statement pushed (its last
// argument on top) become the two texts of a system command, as the table
// below says for each command code, and the command runs through the action
// executor in the run's form window and object.
#include "script/script_invocation.h"

#include "script/script_seams.h"
#include "shell/object_actions.h"
#include "shell/object_values.h"
#include "shell/runtime_state.h"
#include "windows.h"

#include <cstring>

namespace {

// What a command statement pops, top first.
enum class CommandPops {
    None,         // nothing
    Second,       // the second text
    First,        // the first text
    Both,         // the second text, then the first
    Number,       // a number, written into the second text with "%ld"
    WaitDigit,    // a number, 0 to 4 (else 4), as one digit in the second text
    FormDigit,    // the second text, the first, a number 0 to 9 (else 0) put before the first
};

struct CommandStatement {
    WORD first_code;
    WORD last_code;
    CommandPops pops;
    int limit;      // the length a text is cut to
    bool ends_run;  // the run ends after the command
};

constexpr int short_limit = 120;
constexpr int long_limit = 255;

constexpr CommandStatement command_statements[] = {
    {2001, 2001, CommandPops::Second, short_limit, true},   // CHAIN
    {2002, 2002, CommandPops::Both, short_limit, false},    // RUN
    {2004, 2004, CommandPops::None, short_limit, true},     // CLOSE
    {2005, 2005, CommandPops::Both, long_limit, false},     // DISPLAY
    {2006, 2011, CommandPops::Both, short_limit, false},    // LOAD to MESSAGE
    {2012, 2012, CommandPops::Second, short_limit, false},  // POPUP
    {2013, 2014, CommandPops::First, short_limit, false},   // CLEAR, CLICK
    {2015, 2016, CommandPops::Second, short_limit, false},  // DBACCESS, DBOPEN
    {2025, 2027, CommandPops::First, short_limit, false},   // SETFOCUS, SHOW, HIDE
    {2028, 2028, CommandPops::Both, short_limit, false},    // SETCHECK
    {2029, 2029, CommandPops::First, short_limit, false},   // UNCHECK
    {2031, 2031, CommandPops::Both, long_limit, false},     // SQLREQUEST
    {2032, 2032, CommandPops::Both, short_limit, false},    // FILELIST
    {2033, 2033, CommandPops::Number, short_limit, false},  // BEEP
    {2038, 2038, CommandPops::Second, short_limit, false},  // SETTITLE
    {2039, 2041, CommandPops::Both, short_limit, false},    // ZOOMEFFECT, WORDREQUEST, WORDPOKE
    {2042, 2042, CommandPops::Second, short_limit, false},  // MODALPOPUP
    {2043, 2043, CommandPops::Both, short_limit, false},    // DIRLIST
    {2044, 2048, CommandPops::First, short_limit, false},   // EDITCUT to EDITUNDO
    {2050, 2050, CommandPops::WaitDigit, short_limit, false},  // WAITCURSOR
    {2052, 2053, CommandPops::FormDigit, long_limit, false},   // FORMUPDATE, FORMDELETE
    {2057, 2057, CommandPops::Both, long_limit, false},        // SQLACCESS
    {2060, 2060, CommandPops::FormDigit, long_limit, false},   // FORMINSERT
    {2061, 2061, CommandPops::Both, short_limit, false},       // OBJECTLIST
    {2062, 2062, CommandPops::Number, short_limit, false},     // DELAY
    {2063, 2063, CommandPops::First, short_limit, false},      // SENDCLICK
    {2064, 2064, CommandPops::Both, short_limit, false},       // POPIN
    {2065, 2065, CommandPops::Number, short_limit, false},     // SQLCONNECT2
};

constexpr WORD chain_code = 2001;
constexpr WORD popup_code = 2012;
constexpr WORD modal_popup_code = 2042;
constexpr WORD popin_code = 2064;
constexpr int text_size = command_text_size;
constexpr int form_text_characters = 9;

const CommandStatement* find_statement(WORD code)
{
    for (const CommandStatement& statement : command_statements) {
        if (code >= statement.first_code && code <= statement.last_code)
            return &statement;
    }
    return nullptr;
}

// A popped value that is not a string is an empty text.
bool pop_text(ScriptRun* run, char text[text_size])
{
    ScriptValue value;
    if (!vm_pop_value(run->stack, &value)) {
        run->fault = "the value stack is empty";
        return false;
    }
    text[0] = 0;
    if (value.type == 'C')
        std::strncpy(text, reinterpret_cast<const char*>(value.payload), text_size - 1);
    text[text_size - 1] = 0;
    return true;
}

bool pop_number(ScriptRun* run, int32_t* number)
{
    if (vm_pop_long(run->stack, number))
        return true;
    run->fault = "the value stack is empty";
    return false;
}

bool pop_arguments(ScriptRun* run, const CommandStatement& statement, char first[text_size], char second[text_size])
{
    int32_t number = 0;
    switch (statement.pops) {
    case CommandPops::None: return true;
    case CommandPops::Second: return pop_text(run, second);
    case CommandPops::First: return pop_text(run, first);
    case CommandPops::Both: return pop_text(run, second) && pop_text(run, first);
    case CommandPops::Number:
        if (!pop_number(run, &number))
            return false;
        wsprintf(second, "%ld", static_cast<long>(number));
        return true;
    case CommandPops::WaitDigit:
        if (!pop_number(run, &number))
            return false;
        wsprintf(second, "%1d", number < 0 || number > 4 ? 4 : static_cast<int>(number));
        return true;
    case CommandPops::FormDigit: {
        char popped[text_size];
        if (!pop_text(run, second) || !pop_text(run, popped) || !pop_number(run, &number))
            return false;
        first[0] = static_cast<char>('0' + (number < 0 || number > 9 ? 0 : number));
        std::strncpy(first + 1, popped, form_text_characters);
        first[1 + form_text_characters] = 0;
        return true;
    }
    }
    return true;
}

} // namespace

bool pop_command_texts(ScriptRun* run, WORD code, char first[text_size], char second[text_size])
{
    first[0] = second[0] = 0;
    const CommandStatement* statement = find_statement(code);
    if (!statement)
        return true;
    if (!pop_arguments(run, *statement, first, second))
        return false;
    first[statement->limit] = 0;
    second[statement->limit] = 0;
    return true;
}

bool run_command_statement(ScriptRun* run, WORD code)
{
    char first[text_size];
    char second[text_size];
    if (!pop_command_texts(run, code, first, second))
        return false;
    const CommandStatement* statement = find_statement(code);
    bool modal = code == modal_popup_code;
    bool hands_over = debug_mode && (code == chain_code || modal);
    bool leaves_after = code == popup_code || code == popin_code;
    int saved_depth = hands_over ? debugger_hands_over(run, modal) : 0;
    int executed = execute_system_action(run->window, run->object, code, 0, first, second);
    if (debug_mode && leaves_after)
        debugger_leaves_code(run);
    // The script goes on once the popup has closed. A MODALPOPUP that the busy
    // executor dropped opened nothing, and nothing would end the wait.
    if (modal && executed)
        wait_for_form_close(run->window);
    if (hands_over && modal && debug_mode)
        debugger_takes_back(run, saved_depth, true);
    // A form window destroyed meanwhile (by a message that a nested loop
    // dispatched) has freed its scripts: its run cannot go on.
    bool window_gone = run->own_window && !IsWindow(run->own_window);
    if ((statement && statement->ends_run) || window_gone) {
        run->index = -1;
        run->ended_by_command = true;
    }
    return true;
}

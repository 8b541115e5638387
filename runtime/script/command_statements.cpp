// Command statements (opcode 16): the values a statement pushed (its last
// argument on top) become the two texts of a system command, as the table of
// commands says for each command code (how it pops, how long a text may be,
// whether the run ends after it), and the command runs through the action
// executor in the run's form window and object.
#include "script/script_invocation.h"

#include "script/debugger_link.h"
#include "script/interpreter.h"
#include "script/script.h"
#include "shell/shell.h"
#include "windows.h"

#include <cstring>

namespace {

constexpr int text_size = command_text_size;
constexpr int form_text_characters = 9;

// The commands whose text names the file (for RUN the program) that they
// open, read or write. Such a name longer than the statement's limit would,
// cut, name another file: it is refused whole, and the command then finds
// no file, as for an empty name.
enum class FileText : uint8_t { First, Second };
constexpr struct {
    ActionCode code;
    FileText text;
} file_name_texts[] = {
    {ActionCode::Chain, FileText::Second},  {ActionCode::Run, FileText::First},
    {ActionCode::Load, FileText::Second},   {ActionCode::Save, FileText::Second},
    {ActionCode::Popup, FileText::Second},  {ActionCode::DbAccess, FileText::Second},
    {ActionCode::DbOpen, FileText::Second}, {ActionCode::ModalPopup, FileText::Second},
    {ActionCode::Popin, FileText::Second},
};

void refuse_cut_file_name(WORD code, int limit, char* first, char* second)
{
    for (const auto& command : file_name_texts) {
        if (command.code != static_cast<ActionCode>(code))
            continue;
        char* name = command.text == FileText::First ? first : second;
        if (std::strlen(name) > static_cast<size_t>(limit))
            name[0] = 0;
    }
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

bool pop_arguments(ScriptRun* run, const SystemCommand& statement, char first[text_size], char second[text_size])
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
        session_command_argument(first, number, popped, form_text_characters);
        return true;
    }
    }
    return true;
}

} // namespace

void session_command_argument(char* out, int32_t session, const char* text, size_t characters)
{
    out[0] = static_cast<char>('0' + (session < 0 || session > 9 ? 0 : session));
    size_t length = text ? strnlen(text, characters) : 0;
    std::memcpy(out + 1, text, length);
    out[1 + length] = '\0';
}

bool pop_command_texts(ScriptRun* run, WORD code, char first[text_size], char second[text_size])
{
    first[0] = second[0] = 0;
    const SystemCommand* statement = find_system_command(code);
    if (!statement)
        return true;
    if (!pop_arguments(run, *statement, first, second))
        return false;
    refuse_cut_file_name(code, statement->limit, first, second);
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
    const SystemCommand* statement = find_system_command(code);
    auto command = static_cast<ActionCode>(code);
    bool modal = command == ActionCode::ModalPopup;
    bool hands_over = debug_mode && (command == ActionCode::Chain || modal);
    bool leaves_after = command == ActionCode::Popup || command == ActionCode::Popin;
    DebugHandOver saved = hands_over ? debugger_hands_over(run, modal) : DebugHandOver{};
    int executed = execute_system_action(run->window, run->object, code, 0, first, second);
    if (debug_mode && leaves_after)
        debugger_leaves_code(run);
    // The script goes on once the popup has closed. A MODALPOPUP that the busy
    // executor dropped opened nothing, and nothing would end the wait.
    if (modal && executed)
        wait_for_form_close(run->window);
    if (hands_over && modal && debug_mode)
        debugger_takes_back(run, saved, true);
    if (statement && statement->ends_run) {
        run->index = -1;
        run->ended_by_command = true;
    }
    end_run_if_window_gone(run);
    return true;
}

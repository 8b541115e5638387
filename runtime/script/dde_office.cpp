// The transfers with a spreadsheet or a word processor that the office
// commands run: the program started when it does not answer, the document
// opened by the command phrase of PHRASEKIT, then one request or poke of
// the item, and both conversations ended before the transfer returns.
//
// The document's path goes into the open command between double quotes,
// so a path that holds one is refused: it would end the quoted name and
// append commands of its own to what the server executes.
#include "script/dde_parts.h"
#include "script/script.h"
#include "script/script_invocation.h"

#include "shell/shell.h"

#include "win/clipboard.h"
#include "win/kernel_files.h"
#include "win/kernel_text.h"
#include "win/modules.h"
#include "win/user.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr char SPREADSHEET_PROGRAM[] = "Excel.exe";
constexpr char WORD_PROCESSOR_PROGRAM[] = "Winword.exe";
constexpr char PROGRAM_EXTENSION[] = ".EXE";
constexpr char PHRASE_LIBRARY[] = "PHRASEKIT.DLL";
constexpr char PHRASE_ENTRY[] = "GETDDESTRING";
// LoadLibrary's results below this are errors.
constexpr HINSTANCE FIRST_LIBRARY_INSTANCE = 32;
constexpr char SPREADSHEET_OPEN_TAIL[] = "0)]";
// A command longer than this is not sent to the System topic.
constexpr size_t SYSTEM_COMMAND_LIMIT = 256;
// Every phrase of both builds fits in this buffer.
constexpr int PHRASE_BUFFER_SIZE = 32;

enum class Phrase : SHORT {
    SpreadsheetItem = 1,
    DocumentItem = 2,
    WordOpenCommand = 3,
    SpreadsheetOpenCommand = 4,
};

using GetDdeString = int(WINAPI*)(SHORT, LPSTR);

// The phrase of the PHRASEKIT beside the programs; false when the library
// or the phrase is missing.
bool load_phrase(Phrase phrase, std::string* text)
{
    HINSTANCE library = LoadLibrary(PHRASE_LIBRARY);
    if (library < FIRST_LIBRARY_INSTANCE)
        return false;
    auto get = proc_cast<GetDdeString>(GetProcAddress(library, PHRASE_ENTRY));
    char buffer[PHRASE_BUFFER_SIZE] = "";
    bool is_found = get && get(static_cast<SHORT>(phrase), buffer) == 1;
    FreeLibrary(library);
    buffer[PHRASE_BUFFER_SIZE - 1] = '\0';
    *text = buffer;
    return is_found;
}

// The file part of a program name: after its last "\" or ":".
const char* file_part(const std::string& name)
{
    size_t at = name.find_last_of("\\:");
    return name.c_str() + (at == std::string::npos ? 0 : at + 1);
}

std::string program_file(const char* program, bool is_spreadsheet)
{
    std::string name = program && program[0] ? program : (is_spreadsheet ? SPREADSHEET_PROGRAM : WORD_PROCESSOR_PROGRAM);
    if (!std::strchr(file_part(name), '.'))
        name += PROGRAM_EXTENSION;
    return name;
}

// The DDE application name of a program: its file name up to the first
// ".".
std::string application_of(const std::string& program)
{
    std::string file = file_part(program);
    return file.substr(0, file.find('.'));
}

HWND initiate_on(const std::string& application, const char* topic)
{
    char buffer[ACTION_TEXT_SIZE] = "";
    std::snprintf(buffer, sizeof buffer, "%s", topic);
    return dde_initiate(application.c_str(), buffer);
}

// The System conversation, the program started minimised and not activated
// when nobody answers; 0 when it cannot be had.
HWND system_conversation(const std::string& program, const std::string& application)
{
    if (HWND system = initiate_on(application, DDE_SYSTEM_TOPIC))
        return system;
    // The program is one path: a blank in it would end the program's name.
    if (!run_program(0, command_line_argument(program).c_str(), "", SW_SHOWMINNOACTIVE))
        return 0;
    return initiate_on(application, DDE_SYSTEM_TOPIC);
}

bool file_exists(const char* name)
{
    OFSTRUCT of{};
    return OpenFile(name, &of, OF_EXIST) != HFILE_ERROR;
}

// The command that opens the document: false when the phrase is missing
// or the path holds a double quote.
bool open_command(const char* topic, bool is_spreadsheet, std::string* command)
{
    if (std::strchr(topic, '"'))
        return false;
    std::string phrase;
    if (!load_phrase(is_spreadsheet ? Phrase::SpreadsheetOpenCommand : Phrase::WordOpenCommand, &phrase))
        return false;
    char text[ACTION_TEXT_SIZE + PHRASE_BUFFER_SIZE] = "";
    std::snprintf(text, sizeof text, phrase.c_str(), topic);
    *command = text;
    if (is_spreadsheet)
        *command += std::string(1, list_separator) + SPREADSHEET_OPEN_TAIL;
    return true;
}

// The conversation on the document, opened through the System conversation
// when the server does not have it open; 0 when it cannot be had.
HWND topic_conversation(HWND system, const std::string& application, const char* topic, bool is_spreadsheet)
{
    if (HWND conversation = initiate_on(application, topic))
        return conversation;
    std::string command;
    if (!file_exists(topic) || !open_command(topic, is_spreadsheet, &command))
        return 0;
    if (!dde_execute(system, command.c_str()))
        return 0;
    return initiate_on(application, topic);
}

// A poke to the System topic is a command: the data text, or the item when
// the text is empty.
void execute_as_command(HWND system, const char* item, const char* data)
{
    if (std::strlen(data) >= SYSTEM_COMMAND_LIMIT)
        return;
    const char* command = data[0] ? data : item;
    if (command && command[0])
        dde_execute(system, command);
}

} // namespace

HGLOBAL dde_office_transfer(HWND form_window, const char* program, const char* topic, const char* item,
                            UINT format, const char* data, BOOL is_spreadsheet)
{
    bool is_poke = data != nullptr;
    if (!ensure_dde_system_window(form_window))
        return 0;
    std::string program_name = program_file(program, is_spreadsheet);
    std::string application = application_of(program_name);
    if (application.empty())
        return 0;
    HWND system = system_conversation(program_name, application);
    if (!system)
        return 0;
    topic = topic ? topic : "";
    if (is_poke && lstrcmpi(topic, DDE_SYSTEM_TOPIC) == 0) {
        execute_as_command(system, item ? item : "", data);
        dde_terminate_and_destroy(system);
        return 0;
    }
    HGLOBAL result = 0;
    HWND conversation = topic_conversation(system, application, topic, is_spreadsheet);
    std::string default_item;
    if (conversation && (!item || !item[0]) &&
        !load_phrase(is_spreadsheet ? Phrase::SpreadsheetItem : Phrase::DocumentItem, &default_item))
        dde_terminate_and_destroy(std::exchange(conversation, 0));
    if (conversation) {
        const char* wanted = item && item[0] ? item : default_item.c_str();
        if (is_poke)
            dde_poke_text(conversation, wanted, data);
        else
            result = dde_request_data(conversation, wanted, format);
        dde_terminate_and_destroy(conversation);
    }
    dde_terminate_and_destroy(system);
    return result;
}

// Warning boxes from the string table and the start of other programs. A
// program starts through WinExec, which runs it from an argument vector and
// never through a shell; this runtime always runs on Windows 3 or later, so
// the search of DOS program files is never needed.
#include "script/script_invocation.h"

#include "script/script_messages.h"
#include "script/script_services.h"
#include "forms/forms.h"
#include "windows.h"

#include <cstring>
#include <string>

namespace {

constexpr int message_length = 80;
constexpr UINT first_instance = 33;

int string_message_box(HWND window, UINT string_id, const char* text, UINT buttons)
{
    char format[message_length + 1];
    char caption[message_length + 1];
    char shown[WSPRINTF_LIMIT];
    load_message_text(window, string_id, format, sizeof format);
    load_message_text(window, message_caption, caption, sizeof caption);
    if (text)
        wsprintf(shown, format, text);
    else
        lstrcpy(shown, format);
    return MessageBox(0, shown, caption, buttons | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

// WinExec's answers for a program that is not there.
constexpr UINT program_not_found = 2;
constexpr UINT program_path_not_found = 3;

// WinExec under the wait cursor: the instance, or WinExec's error.
UINT exec_under_wait_cursor(const char* command_line, UINT show_command)
{
    HCURSOR previous = show_wait_cursor();
    UINT result = WinExec(command_line, show_command);
    restore_cursor(previous);
    return result;
}

// WinExec under the wait cursor: the instance, or 0.
UINT start_command_line(const char* command_line, UINT show_command)
{
    UINT result = exec_under_wait_cursor(command_line, show_command);
    return result >= first_instance ? result : 0;
}

} // namespace

void show_string_message(HWND window, UINT string_id, const char* text)
{
    string_message_box(window, string_id, text, MB_OK);
}

int ask_string_message(HWND window, UINT string_id, const char* text)
{
    return string_message_box(window, string_id, text, MB_OKCANCEL);
}

UINT run_program(int, const char* program, const char* parameters, UINT show_command)
{
    if (!program || !*program)
        return 0;
    std::string tail = parameters && *parameters ? std::string(" ") + parameters : std::string();
    // A blank ends the program's name on the command line. A program text
    // with a blank that names a program as a whole (a path such as
    // "C:\My Tools\APP.EXE") is that program; one that names none keeps
    // the program name before its first blank and the rest as parameters.
    if (std::strchr(program, ' ') && !std::strchr(program, '"')) {
        UINT result = exec_under_wait_cursor((command_line_argument(program) + tail).c_str(), show_command);
        if (result >= first_instance)
            return result;
        if (result != program_not_found && result != program_path_not_found)
            return 0;
    }
    return start_command_line((program + tail).c_str(), show_command);
}

UINT run_program_checked(HWND window, int mode, const char* program, const char* parameters)
{
    UINT result = run_program(mode, program, parameters, SW_SHOWNORMAL);
    if (!result)
        show_string_message(window, message_cannot_run, program ? program : "");
    return result;
}

std::string command_line_argument(const std::string& text)
{
    return text.find(' ') == std::string::npos ? text : "\"" + text + "\"";
}

UINT run_command_line(const char* command_line, UINT show_command)
{
    if (!command_line || !*command_line)
        return 0;
    if (show_command == 0)
        show_command = SW_SHOWMINNOACTIVE;
    else if (show_command > 8)
        show_command = SW_SHOWNORMAL;
    return start_command_line(command_line, show_command);
}

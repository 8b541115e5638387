// The debug option, the program's own names and the application file name
// (see application_name.h).
#include "shell/application_name.h"

#include "shell/runtime_state.h"
#include "forms/forms.h"

#include "display/display_control.h"
#include "win/dialogs.h"
#include "win/kernel_files.h"
#include "win/kernel_text.h"
#include "win/modules.h"

#include <cstdio>
#include <cstring>

namespace {

// The program file names under which the runtime opens its own application.
constexpr const char* builder_program_names[] = {"QUERYPAD.EXE", "FORMLINK.EXE"};

// The bytes GetModuleFileName is given for the program's path.
constexpr int module_path_bytes = 120;

bool is_path_stop(char c) { return c == '\\' || c == ':'; }

// True when the last part of the path (after the last '\', ':' or, in a
// host path, '/') has a '.'.
bool has_extension(const char* name, size_t length)
{
    // Walking back meets the last part of the path first, so a dot in a directory name does not
    // count: "A.B\C" reaches the backslash before any dot and has no extension.
    for (size_t i = length; i > 0; --i) {
        if (is_path_stop(name[i - 1]) || name[i - 1] == '/')
            return false;
        if (name[i - 1] == '.')
            return true;
    }
    return false;
}

} // namespace

// Works from the end of the caller's own buffer, which must be writable: what it cuts off is gone
// for whoever reads the command line next.
int parse_debug_switch(LPSTR command_line)
{
    size_t length = std::strlen(command_line);
    // The comparison with 'D' below relies on this, so "/d" counts as well.
    AnsiUpper(command_line);
    for (size_t i = length; i > 0; --i) {
        char c = command_line[i - 1];
        if (is_path_stop(c) || (c == '/' && is_command_line_path_slash(command_line, i - 1)))
            return 0;
        if (c != '/')
            continue;
        // i is one more than the index of the '/', so the option starts here. A '/' at the very
        // end finds the terminator, which is not 'D'.
        size_t option = i;
        while (command_line[option] == ' ')
            ++option;
        bool is_debug = command_line[option] == 'D';
        // For "APP.ZNR /D" the '/' is at 8, the blank before it moves cut to 7, and "APP.ZNR"
        // remains.
        size_t cut = i - 1;
        while (cut > 0 && command_line[cut - 1] == ' ')
            --cut;
        command_line[cut] = '\0';
        if (is_debug)
            return 1;
        // The loop's own decrement brings i to cut, so the next character looked at is the last
        // one kept. With cut 0 the loop ends.
        i = cut + 1;
    }
    return 0;
}

BOOL is_builder_program(HINSTANCE instance)
{
    char path[module_path_bytes] = "";
    if (GetModuleFileName(instance, path, sizeof path) <= 0)
        return FALSE;
    const char* backslash = std::strrchr(path, '\\');
    const char* file = backslash ? backslash + 1 : path;
    for (const char* name : builder_program_names) {
        if (lstrcmpi(file, name) == 0)
            return TRUE;
    }
    return FALSE;
}

// name is emptied before the source is read, so it must not share a buffer with command_line or
// default_name.
BOOL compose_application_name(BOOL is_builder, LPCSTR default_name, LPCSTR command_line, LPSTR name)
{
    name[0] = '\0';
    // A command line beginning with '-' is appended to the default name after
    // a blank, which the cut at the first blank then takes off again.
    const char* source = is_builder || !command_line[0] || command_line[0] == '-' ? default_name : command_line;
    size_t length = std::strcspn(source, " ");
    bool needs_extension = !has_extension(source, length);
    size_t full_length = length + (needs_extension ? 4 : 0);
    // Equality is refused too, because the terminator needs a byte: "FORMS\APP" counts 9 + 4 = 13
    // and needs 14.
    if (full_length >= APPLICATION_NAME_SIZE)
        return FALSE;
    std::memcpy(name, source, length);
    name[length] = '\0';
    if (needs_extension)
        std::strcat(name, ".ZNR");
    return TRUE;
}

ApplicationFile resolve_application_file(LPSTR name, std::string* why)
{
    size_t length = std::strlen(name);
    if (length == 0)
        return ApplicationFile::Missing;
    // The tests for a final 'R' or 'L' below match capitals only.
    AnsiUpper(name);
    OFSTRUCT found{};
    if (OpenFile(name, &found, OF_EXIST) == HFILE_ERROR && name[length - 1] == 'R')
        name[length - 1] = 'L';
    if (name[length - 1] == 'L') {
        // Opened again even if the first call succeeded, because the last letter may have changed
        // and found must describe the form file.
        if (OpenFile(name, &found, OF_EXIST) == HFILE_ERROR) {
            name[0] = '\0';
            return ApplicationFile::Missing;
        }
        if (std::strlen(found.szPathName) >= APPLICATION_NAME_SIZE) {
            name[0] = '\0';
            return ApplicationFile::PathTooLong;
        }
        // OpenFile gives the path in the OEM character set, while the rest of the program works
        // with ANSI text.
        OemToAnsi(found.szPathName, name);
        return ApplicationFile::FormFile;
    }
    char run_file[DOS_MAX_PATH] = "";
    // The loader gets a copy, so name keeps its own spelling for the change of its last letter
    // after a successful load: "APP.ZNR" becomes "APP.ZNL".
    std::memcpy(run_file, name, length + 1);
    RunFileRefusal refusal = RunFileRefusal::None;
    std::string damage;
    if (!load_run_file_quietly(run_file, sizeof run_file, &refusal, &damage)) {
        name[0] = '\0';
        if (refusal == RunFileRefusal::CannotOpen)
            return ApplicationFile::Missing;
        if (why)
            *why = std::string(run_file) + ": " + (refusal == RunFileRefusal::Damaged ? damage : "it is not a run file");
        return ApplicationFile::Refused;
    }
    name[length - 1] = 'L';
    return ApplicationFile::RunFile;
}

bool runs_without_screen() { return std::strcmp(platform::display_backend_name(), "headless") == 0; }

void report_unopened_application(const std::string& text)
{
    // Set before the message box, which does not return until it is answered.
    runtime_exit_status = 1;
    if (runs_without_screen())
        std::fprintf(stderr, "%s\n", ansi_to_terminal_text(text).c_str());
    else
        MessageBox(0, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

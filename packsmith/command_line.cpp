// PACKSMITH's start: a list file on the command line is packed without a
// window; without one the main window opens, and /R and /C run their
// dialog with the window hidden.
#include "command_line.h"

#include "file_dialog.h"
#include "packer_messages.h"
#include "packer_window.h"
#include "progress_dialog.h"
#include "run_file_writer.h"

#include "display/display_control.h"
#include "win/dialogs.h"
#include "win/kernel_text.h"
#include "win/modules.h"

#include <cstring>
#include <vector>

int parse_packer_command_line(const char* text, std::string* name)
{
    std::vector<char> upper(text, text + std::strlen(text) + 1);
    AnsiUpper(upper.data());
    std::string line(upper.data());
    // A "/" between the parts of a path (a host path, or C:/WORK/APP.LST)
    // starts no option, nor one inside the quotes around a path.
    size_t separator = line.find_last_of("\\:\"");
    size_t option = line.find('/', separator == std::string::npos ? 0 : separator + 1);
    while (option != std::string::npos && is_command_line_path_slash(line.c_str(), option))
        option = line.find('/', option + 1);
    int command = PACKER_MERGE_LIST;
    if (option != std::string::npos) {
        size_t letter = line.find_first_not_of(' ', option + 1);
        char c = letter == std::string::npos ? '\0' : line[letter];
        command = c == 'C' ? PACKER_SKELETON : c == 'R' ? PACKER_MERGE_FILES : PACKER_INTERACTIVE;
        line.resize(option);
    }
    size_t start = line.find_first_not_of(' ');
    line = start == std::string::npos ? std::string() : line.substr(start);
    if (option == std::string::npos && line.empty())
        command = PACKER_INTERACTIVE;
    // The name whole: one cut to any length would name another file, which
    // the packing would take for the list; one too long for a path is
    // refused by the file services as a file they cannot open. A name
    // between quotes loses them.
    *name = without_enclosing_quotes(line);
    return command;
}

int WINAPI PacksmithMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    std::string name;
    int command = parse_packer_command_line(command_line, &name);
    // One window for the user; packing a list file needs nothing of it, so
    // a second program packs as the first would.
    if (previous && command != PACKER_MERGE_LIST)
        return 0;
    set_file_dialog_variant(packsmith_file_dialog, instance);
    // Packing a list file is a command-line mode, run by builds where no
    // one sees the screen: a box would hold it for ever. Without a screen
    // the other modes cannot show one either.
    set_packer_messages_to_standard_error(command == PACKER_MERGE_LIST ||
                                          std::strcmp(platform::display_backend_name(), "headless") == 0);
    unsigned messages_before = packer_messages_shown();
    HWND window = create_packer_window(instance, name);
    if (!window)
        return 1;
    if (command == PACKER_INTERACTIVE) {
        ShowWindow(window, show);
        UpdateWindow(window);
        MSG message;
        while (GetMessage(&message, 0, 0, 0)) {
            if (progress_dialog() && IsDialogMessage(progress_dialog(), &message))
                continue;
            TranslateMessage(&message);
            DispatchMessage(&message);
        }
        return 0;
    }
    // A command runs with the window hidden and ends the program.
    SendMessage(window, WM_COMMAND, static_cast<WPARAM>(command), 0);
    if (command == PACKER_MERGE_LIST && packing_stopped_by_host())
        show_error(PackerMessage::StoppedByHost);
    DestroyWindow(window);
    MSG quit;
    PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
    // A program that packs for the build tells by its exit code whether it
    // had anything to say.
    return command == PACKER_MERGE_LIST && packer_messages_shown() != messages_before ? 1 : 0;
}

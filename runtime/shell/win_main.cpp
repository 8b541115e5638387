// Start-up of the runtime (see win_main.h), in this order: the message
// queue, the class and resource names, the previous instance, the window
// classes, the main title and the program-wide values, the debug option,
// the application name, the main window, the application file, then either
// the start form or the idle main window, the [intl] formats, the message
// loop and the shutdown.
#include "shell/win_main.h"

#include "file_dialog.h"

#include "shell/application_name.h"
#include "shell/form_window.h"
#include "shell/intl_settings.h"
#include "shell/main_window.h"
#include "shell/runtime_state.h"
#include "shell/shell_resources.h"
#include "controls/controls.h"
#include "script/script.h"
#include "shell/mdi_forms.h"

#include "win/desktop.h"
#include "win/clipboard.h"
#include "win/dialogs.h"
#include "win/kernel_memory.h"
#include "win/kernel_system.h"
#include "win/resources.h"
#include "win/user.h"

#include <cstring>
#include <string>

namespace {

constexpr int wanted_queue_entries = 42;
// Buffer sizes of the class and resource names and of the main title.
constexpr int class_name_bytes = 15;
constexpr int title_bytes = 25;

void set_up_message_queue()
{
    for (int entries = wanted_queue_entries; entries > 0 && !SetMessageQueue(entries); --entries) {
    }
}

// A second instance of a program that allows none shows the first one's
// start form and ends. Returns TRUE when this instance is to end.
BOOL defer_to_previous_instance(const RuntimeBuild& build, HINSTANCE previous)
{
    if (!previous || build.allow_second_instance)
        return FALSE;
    GetInstanceData(previous, reinterpret_cast<BYTE*>(&start_form_window), sizeof start_form_window);
    if (start_form_window) {
        ShowWindow(start_form_window, SW_SHOWNORMAL);
        BringWindowToTop(start_form_window);
    }
    return TRUE;
}

// Window classes belong to the program that registers them, so every
// instance registers its own, a second QUERYPAD too.
BOOL register_runtime_classes(HINSTANCE instance, LPCSTR class_name, LPCSTR resource_name)
{
    if (!register_main_window_class(instance, class_name, resource_name) || !register_dde_class(instance) ||
        !register_table_class(instance) || !register_form_class(instance))
        return FALSE;
    register_input_box_class();
    return TRUE;
}

void keep_command_line(LPCSTR command_line)
{
    std::strncpy(startup_command_line, command_line, STARTUP_COMMAND_LINE_SIZE - 1);
    startup_command_line[STARTUP_COMMAND_LINE_SIZE - 1] = '\0';
}

std::string name_too_long_text()
{
    char text[128] = "";
    LoadString(runtime_instance, IDS_NAME_TOO_LONG, text, sizeof text);
    return text;
}

int run_message_loop()
{
    MSG message{};
    while (GetMessage(&message, 0, 0, 0)) {
        if (translate_mdi_message(&message))
            continue;
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return message.wParam;
}

} // namespace

bool start_runtime(const RuntimeBuild& build, HINSTANCE instance, HINSTANCE previous, LPSTR command_line,
                   int* exit_status)
{
    *exit_status = 0;
    set_up_message_queue();
    char class_name[class_name_bytes] = "";
    char resource_name[class_name_bytes] = "";
    LoadString(instance, IDS_MAIN_CLASS, class_name, sizeof class_name);
    LoadString(instance, IDS_RESOURCE_NAME, resource_name, sizeof resource_name);
    if (defer_to_previous_instance(build, previous) || !register_runtime_classes(instance, class_name, resource_name))
        return false;

    char title[title_bytes] = "";
    LoadString(instance, IDS_MAIN_TITLE, title, sizeof title);
    runtime_instance = instance;
    set_file_dialog_variant(runtime_file_dialog, instance);
    windows_major_version = static_cast<WORD>(GetVersion() & 0xFF);
    design_clipboard_format = static_cast<WORD>(RegisterClipboardFormat("ZnlFormat"));

    int is_debug_run = parse_debug_switch(command_line);
    keep_command_line(command_line);
    BOOL is_builder = is_builder_program(instance);
    BOOL name_fits =
        compose_application_name(is_builder, build.default_application_name, command_line, application_file_name);

    main_window = CreateWindow(class_name, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, 0, 0, instance, nullptr);
    debug_mode = 0;
    std::string refused;
    // The name as composed: resolving empties it when no file is found.
    std::string composed = application_file_name;
    ApplicationFile found = name_fits ? resolve_application_file(application_file_name, &refused)
                                      : ApplicationFile::Missing;
    // A name too long to open is a failed run like a refused file: told
    // (on standard error without a screen) and the program ends with 1.
    if (!name_fits || found == ApplicationFile::PathTooLong)
        refused = name_too_long_text();
    if (!refused.empty()) {
        report_unopened_application(refused);
        DestroyWindow(main_window);
        *exit_status = runtime_exit_status;
        return false;
    }

    if (application_file_name[0]) {
        ShowWindow(main_window, SW_HIDE);
        UpdateWindow(main_window);
        // Without a debugger to attach to, the runtime runs as without "/D".
        if (is_debug_run && attach_debugger() == DebugAttach::no_memory)
            return false;
        PostMessage(main_window, WM_COMMAND, IDM_OPEN_START_FORM, 0);
    } else if (is_builder) {
        // A builder without its own application has nothing to show: it
        // ends at once, and says so, as a failed run.
        if (name_fits && found == ApplicationFile::Missing)
            report_unopened_application(composed + ": it cannot be opened");
        DestroyWindow(main_window);
        *exit_status = runtime_exit_status;
        return false;
    } else {
        ShowWindow(main_window, SW_SHOWNORMAL);
        UpdateWindow(main_window);
    }
    read_intl_formats();
    return true;
}

int runtime_win_main(const RuntimeBuild& build, HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int)
{
    int status = 0;
    if (!start_runtime(build, instance, previous, command_line, &status))
        return status;
    int result = run_message_loop();
    // A run that ends with its forms open (the session's end) leaves no
    // partner with a conversation of a program that is gone.
    end_dde_conversations_at_exit();
    shutdown_runtime();
    return result;
}

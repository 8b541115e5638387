// The executor's commands, one function each (or one for a family of alike
// commands), and what they share: the guard's released sections, the text
// of a first argument and the lists of object names.
#pragma once

#include "shell/shell.h"

#include "shell/object_actions.h"

#include <cstdint>
#include <cstring>

// While one lives the busy flag is clear, so that actions the released code
// runs (scripts, clicks, focus changes, waits) are executed; afterwards the
// flag is set again, whatever the released code did with it.
class ReleasedActionGuard {
public:
    ReleasedActionGuard();
    ~ReleasedActionGuard();
    ReleasedActionGuard(const ReleasedActionGuard&) = delete;
    ReleasedActionGuard& operator=(const ReleasedActionGuard&) = delete;
};

// The text of a first argument, empty for an object id.
inline const char* text_of(NameOrId argument) { return argument.is_id() ? "" : argument.text; }

// Copies a text into a buffer of ACTION_TEXT_SIZE bytes, cut to fit.
inline void copy_action_text(char* out, const char* text)
{
    size_t length = strnlen(text, ACTION_TEXT_SIZE - 1);
    std::memcpy(out, text, length);
    out[length] = '\0';
}


// Calls `visit` for each name of a list split at blanks, ";" and ",", read
// from a copy of at most 127 characters.
template <typename Visit>
void for_each_listed_name(const char* list, Visit visit);

// The office commands: a spreadsheet's or a document's item into the target
// (an empty one: the whole form), and the source's value (or the text
// itself) sent to it, as a command to the System topic for DDEEXECUTE.
void office_request_command(HWND form_window, NameOrId target, const char* dde_target, BOOL is_spreadsheet);
void office_poke_command(HWND form_window, NameOrId source, const char* dde_target, BOOL is_spreadsheet,
                         BOOL is_command);

// Objects.
void click_objects(HWND form_window, NameOrId names, bool run_at_once);
void set_check_with_others(HWND form_window, NameOrId name, const char* names_to_uncheck);
void set_focus_command(HWND form_window, NameOrId name);

// Forms and windows. The form file name goes into application_file_name,
// with ".ZNL" when it has no extension; false (nothing changed) when that
// does not fit.
bool set_application_form_name(const char* name);
void chain_form(HWND form_window, const char* file_name);
void show_message_command(HWND form_window, const char* caption, const char* text);
void wait_cursor_command(const char* first, const char* second);
void delay_command(HWND form_window, const char* first, const char* second);

// Forms opened over this one, zoomed from the calling object or placed over
// the target; the zoom between two objects.
void popup_command(HWND form_window, int object_index, const char* file_name);
void modal_popup_command(HWND form_window, int object_index, const char* file_name);
void popin_command(HWND form_window, NameOrId target, const char* file_name);
void zoom_effect_command(HWND form_window, NameOrId to_object, NameOrId from_object);

// Object values: DISPLAY, CLEAR, LOAD, SAVE, FILELIST and DIRLIST.
void display_command(HWND form_window, NameOrId target, const char* text);
void clear_command(HWND form_window, NameOrId target);
void load_command(HWND form_window, NameOrId target, const char* file_name);
// SAVE answers whether the file was written: false when it was not (the
// failure has been told), when the name prompt was cancelled or when the
// target does not exist.
bool save_command(HWND form_window, NameOrId target, const char* file_name);
void list_files_command(HWND form_window, NameOrId target, const char* pattern, WORD attributes);

// Programs, scripts, native handlers and MDI children.
void run_program_command(HWND form_window, const char* program, const char* parameter);
void run_script_command(HWND form_window, int object_index, WORD event, const char* first, const char* second);
void run_procedure_command(HWND form_window, int object_index, WORD event, const char* procedure,
                           const char* second);
void run_native_handler_command(HWND form_window, int object_index, WORD event, const char* first,
                                const char* second);
void arrange_mdi_command(HWND form_window, ActionCode code);

template <typename Visit>
void for_each_listed_name(const char* list, Visit visit)
{
    char copy[128];
    size_t length = strnlen(list, sizeof copy - 1);
    for (size_t i = 0; i < length; ++i)
        copy[i] = list[i];
    copy[length] = '\0';
    size_t i = 0;
    while (i < length) {
        while (i < length && (copy[i] == ' ' || copy[i] == ';' || copy[i] == ','))
            ++i;
        size_t start = i;
        while (i < length && copy[i] != ' ' && copy[i] != ';' && copy[i] != ',')
            ++i;
        if (i == start)
            break;
        copy[i] = '\0';
        visit(copy + start);
        ++i;
    }
}

/*
 * Carries out the file commands on the text in the source control and notices when another program
 * changes the edited file. A name is first worked on in pending_name and becomes current_name when
 * its file is taken. Opening has two halves: a file is opened first, then its handle travels in an
 * IDM_OPEN message to open_file, which loads it. The recorded file_time is what later checks
 * compare with the disk.
 */
#include "file_commands.h"

#include "editor_files.h"
#include "editor_messages.h"
#include "editor_resources.h"
#include "compiler_text.h"
#include "editor_state.h"
#include "error_list.h"
#include "file_dialog.h"
#include "module_list.h"
#include "source_names.h"

#include <cstring>

namespace {

// Open's file dialog: the "Open" button, a name that must open, read.
constexpr FileDialogFlags open_options = OPEN_OPEN_BUTTON | OPEN_MUST_OPEN | OF_READ;

} // namespace

// The handle goes into the low word of lparam and the marker into the high word, by which
// open_file tells this message from the menu's command. Posting delays the load until the current
// message is done.
void open_when_ready(HWND frame, HFILE file)
{
    PostMessage(frame, WM_COMMAND, IDM_OPEN, MAKELONG(static_cast<WORD>(file), ready_file_marker));
}

void new_file(HWND frame)
{
    // Comes before the question, so the error list is gone even when the user then keeps the text.
    discard_error_list();
    if (!confirm_discard_changes(frame))
        return;
    g_editor.is_modified = false;
    g_editor.current_name[0] = 0;
    g_editor.file_time = 0;
    SetWindowText(g_editor.source, "");
    show_file_caption();
    SetFocus(g_editor.source);
    free_module_list();
}

void open_file(HWND frame, LPARAM lparam)
{
    int file = 0;
    // A handle that comes with the message skips the question and the dialog; its sender has
    // already dealt with unsaved changes and put the name into pending_name.
    if (HIWORD(lparam) == ready_file_marker) {
        file = LOWORD(lparam);
    } else {
        if (!confirm_discard_changes(frame))
            return;
        g_editor.pending_name[0] = 0;
        file = run_file_dialog(frame, nullptr, open_options, "*.ZNS", g_editor.pending_name);
        if (file > 0)
            discard_error_list();
    }
    SetFocus(g_editor.source);
    if (file <= 0) {
        g_editor.pending_name[0] = 0;
        return;
    }
    load_source_file(static_cast<HFILE>(file));
}

void save_file(HWND frame)
{
    if (!g_editor.current_name[0]) {
        save_file_as(frame);
        return;
    }
    if (g_editor.is_modified) {
        save_source_file(frame);
        // Records the time of the editor's own write, so that check_file_changed does not take it
        // for a change from outside.
        record_file_time();
    }
}

void save_file_as(HWND frame)
{
    copy_text(g_editor.pending_name, editor_name_size, file_part(g_editor.current_name));
    if (!ask_save_as_name(frame, g_editor.pending_name) || !g_editor.pending_name[0])
        return;
    add_source_extension(g_editor.pending_name, editor_name_size);
    // save_source_file is given no name, so the new one must stand in current_name before the
    // call. The old one is kept to be put back if the save fails.
    char old_name[editor_name_size];
    copy_text(old_name, sizeof old_name, g_editor.current_name);
    copy_text(g_editor.current_name, editor_name_size, g_editor.pending_name);
    if (save_source_file(frame))
        show_file_caption();
    else
        copy_text(g_editor.current_name, editor_name_size, old_name);
    record_file_time();
}

// The low word of lparam is a global memory block with the path; once it could be locked, it is
// freed here, whatever becomes of the request.
void open_named_file(HWND frame, LPARAM lparam)
{
    auto block = static_cast<HGLOBAL>(LOWORD(lparam));
    const char* locked = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (!locked)
        return;
    // The block may come from any program: its text is taken only up to
    // its own size and the name buffer's.
    char path[editor_name_size] = "";
    DWORD size = GlobalSize(block);
    // At most 127 characters are taken, which leaves room for the end mark: a block of 20 bytes is
    // searched for 20, one of 500 for 127.
    size_t length = strnlen(locked, size < sizeof path ? size : sizeof path - 1);
    std::memcpy(path, locked, length);
    path[length] = 0;
    GlobalUnlock(block);
    GlobalFree(block);
    if (!set_directory_of_path(path))
        return;
    if (lstrcmpi(path, g_editor.current_name) == 0 || !confirm_discard_changes(frame))
        return;
    copy_text(g_editor.pending_name, editor_name_size, path);
    int file = open_command_line_file(frame);
    if (file > 0) {
        copy_text(g_editor.current_name, editor_name_size, g_editor.pending_name);
        open_when_ready(frame, static_cast<HFILE>(file));
    }
}

// A recorded time of 0 means there is nothing to compare with. Otherwise any difference counts, an
// earlier time too. The pending flag keeps repeated activations from posting the question more
// than once.
void check_file_changed(HWND frame)
{
    if (!g_editor.current_name[0] || g_editor.debug.is_debugging || IsIconic(frame) ||
        g_editor.is_change_question_pending)
        return;
    DWORD time = file_modification_time(g_editor.current_name);
    if (g_editor.file_time != 0 && time != g_editor.file_time) {
        g_editor.is_change_question_pending = true;
        PostMessage(frame, file_changed_message, 0, static_cast<LPARAM>(time));
    }
}

void ask_reload_changed_file(HWND frame, DWORD new_time)
{
    if (!g_editor.is_change_question_pending)
        return;
    MessageBeep(0);
    int answer = editor_message(CompilerString::FileChanged, MB_YESNO | MB_ICONEXCLAMATION,
                                {text_argument(g_editor.current_name)});
    // Stored whatever the answer is, so the same change is not asked about again.
    g_editor.file_time = new_time;
    bool is_reloaded = false;
    if (answer == IDYES) {
        HFILE file = _lopen(g_editor.current_name, OF_READ);
        if (file == HFILE_ERROR) {
            char caption[256];
            load_string_resource(caption, CompilerString::DebuggerCaption);
            editor_message_captioned(CompilerString::DebugCannotOpen, MB_ICONEXCLAMATION,
                                     {text_argument(g_editor.current_name)}, caption);
        } else {
            copy_text(g_editor.pending_name, editor_name_size, g_editor.current_name);
            SendMessage(frame, WM_COMMAND, IDM_OPEN, MAKELONG(static_cast<WORD>(file), ready_file_marker));
            is_reloaded = true;
        }
    }
    // The text kept is no longer what the file holds (or the file is gone):
    // Save must write it, and Exit ask before it is dropped.
    if (!is_reloaded)
        g_editor.is_modified = true;
    // Cleared last: the message boxes above take the activation from the frame and give it back,
    // and each time check_file_changed runs and must find the flag still set.
    g_editor.is_change_question_pending = false;
}

/*
 * Holds the error records of a compile in one global memory block and steps through them. The
 * block, its count and the index of the next record lie in g_editor and are set together, when a
 * list is taken over and when it is freed. Each step copies one record, brings up its file through
 * the frame's own Save and Open commands, selects the character and fills the status line.
 */
#include "error_list.h"

#include "compile_errors.h"
#include "compiler_text.h"
#include "editor_messages.h"
#include "editor_resources.h"
#include "editor_selection.h"
#include "editor_state.h"
#include "file_commands.h"

void keep_error_list(HGLOBAL records, int count)
{
    discard_error_list();
    g_editor.error_records = records;
    g_editor.error_count = count;
    g_editor.next_error = 0;
}

void discard_error_list()
{
    if (g_editor.error_records)
        GlobalFree(g_editor.error_records);
    g_editor.error_records = 0;
    g_editor.error_count = 0;
    g_editor.next_error = 0;
    if (g_editor.status)
        SetWindowText(g_editor.status, "");
}

bool has_error_list() { return g_editor.error_records != 0 && g_editor.error_count > 0; }

SourceShown open_source_named(const char* path)
{
    // The name as the editor keeps its files: a full path.
    char full[editor_name_size];
    OFSTRUCT parsed{};
    if (OpenFile(path, &parsed, OF_PARSE) != HFILE_ERROR)
        OemToAnsi(parsed.szPathName, full);
    else
        copy_text(full, sizeof full, path);
    if (lstrcmpi(full, g_editor.current_name) == 0)
        return SourceShown::shown;
    if (g_editor.is_modified) {
        // Sent, not posted: the save is over when the call returns, and is_modified still being
        // set means that it did not happen.
        SendMessage(g_editor.frame, WM_COMMAND, IDM_SAVE, 0);
        // Loading the other file would drop the changes the save kept.
        if (g_editor.is_modified)
            return SourceShown::not_saved;
    }
    OFSTRUCT of{};
    HFILE file = OpenFile(full, &of, OF_READ);
    if (file == HFILE_ERROR) {
        editor_message_captioned(CompilerString::CannotOpenSourceFile, MB_ICONEXCLAMATION, {}, full);
        return SourceShown::cannot_open;
    }
    copy_text(g_editor.pending_name, editor_name_size, full);
    // The marker makes open_file take this handle without asking about changes or discarding the
    // error list, which the walk still needs. Being sent, the load comes before the caller's
    // selection.
    SendMessage(g_editor.frame, WM_COMMAND, IDM_OPEN, MAKELONG(static_cast<WORD>(file), ready_file_marker));
    return SourceShown::shown;
}

void show_next_error()
{
    auto* records = has_error_list() ? static_cast<const ErrorRecord*>(GlobalLock(g_editor.error_records)) : nullptr;
    if (!records) {
        SetWindowText(g_editor.status, "");
        SetFocus(g_editor.source);
        return;
    }
    if (g_editor.next_error >= g_editor.error_count) {
        GlobalUnlock(g_editor.error_records);
        g_editor.next_error = 0;
        char text[256];
        load_string_resource(text, CompilerString::NoMoreMessages);
        SetWindowText(g_editor.status, text);
        collapse_selection_to_end();
        return;
    }
    // Copied so that the block is not locked while open_source_named runs other commands.
    ErrorRecord record = records[g_editor.next_error];
    GlobalUnlock(g_editor.error_records);
    record.path[sizeof record.path - 1] = 0;
    record.message[sizeof record.message - 1] = 0;
    // A text whose save failed stays, with this error next; a file that is
    // gone leaves the selection as it is and the walk goes on after it.
    SourceShown shown = open_source_named(record.path);
    if (shown == SourceShown::not_saved)
        return;
    if (shown == SourceShown::shown) {
        int line_start =
            static_cast<int>(SendMessage(g_editor.source, EM_LINEINDEX, static_cast<WPARAM>(record.line - 1), 0));
        // Lines and columns count from 1, offsets from 0. If the line starts at offset 40, column
        // 5 gives 44, and 44 to 45 is selected. A line past the end yields -1 and counts from
        // offset 0.
        int at = (line_start < 0 ? 0 : line_start) + (record.column > 0 ? record.column - 1 : 0);
        SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(at, at + 1));
    }
    char text[512];
    format_editor_text(text, sizeof text, CompilerString::StatusErrorPosition,
                       {number_argument(record.line), number_argument(record.column), text_argument(record.message)});
    SetWindowText(g_editor.status, text);
    ++g_editor.next_error;
    SetFocus(g_editor.frame);
}

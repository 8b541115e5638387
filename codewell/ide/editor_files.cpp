// Reading and writing the edited file. A save writes a temporary file
// beside the old one and lets it take the old name only once every byte is
// written, so a save that fails half way leaves the old file whole.
#include "editor_files.h"

#include "editor_messages.h"
#include "editor_settings.h"
#include "compiler_text.h"
#include "editor_state.h"
#include "file_dialog.h"
#include "file_replace.h"
#include "margin_marks.h"
#include "module_list.h"
#include "source_names.h"
#include "source_reader.h"
#include "syntax_lines.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr char line_feed = 10;

// The Save As box: its "Save" button; the file is only tested for existence.
constexpr FileDialogFlags save_as_options = OPEN_SAVE_BUTTON | OF_EXIST;

const char* save_as_filter(const char* name)
{
    for (const char* filter : {"*.ZNS", "*.INC", "*.TRC"})
        if (has_extension(name, filter + 1))
            return filter;
    return "*.ZNS";
}

void full_path_from(const OFSTRUCT& of, char* name)
{
    char ansi[DOS_MAX_PATH];
    OemToAnsi(of.szPathName, ansi);
    copy_text(name, editor_name_size, ansi);
}

// Writes `length` bytes of the text into the replacement; false on a
// short write.
bool write_text(FileReplacement& replacement, const char* text, LONG length)
{
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    LONG written = length == 0 ? 0 : _hwrite(replacement.file, text, length);
    SetCursor(old);
    return written == length;
}

// Completes the source's text read into `text` (`read` of its `length`
// characters). GetWindowText counts its buffer in a 16-bit word, so of a
// source of 65,535 characters it reads all but the last, which ends the
// last line or, when that line is empty, is the LF of the CR LF before it:
// the control ends lines only at CR LF.
void complete_source_text(char* text, LONG read, LONG length)
{
    if (read != length - 1)
        return;
    auto last = static_cast<int>(SendMessage(g_editor.source, EM_GETLINECOUNT, 0, 0)) - 1;
    auto last_start = static_cast<WPARAM>(SendMessage(g_editor.source, EM_LINEINDEX, static_cast<WPARAM>(last), 0));
    auto last_length = static_cast<int>(SendMessage(g_editor.source, EM_LINELENGTH, last_start, 0));
    std::string line = last_length > 0 ? edit_line(g_editor.source, last, last_length) : std::string();
    text[read] = line.empty() ? line_feed : line.back();
}

std::string with_dos_line_ends(const char* text, size_t length)
{
    std::string out;
    out.reserve(length + length / 16);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

} // namespace

int open_command_line_file(HWND)
{
    char* name = g_editor.pending_name;
    if (!name[0])
        return -1;
    add_source_extension(name, editor_name_size);
    OFSTRUCT of{};
    HFILE file = OpenFile(name, &of, OF_READ);
    if (file == HFILE_ERROR) {
        int answer = editor_message(CompilerString::CreateNewFile, MB_YESNO | MB_ICONQUESTION,
                                    {text_argument(name), number_argument(line_feed)});
        if (answer != IDYES)
            return file;
        HFILE created = OpenFile(name, &of, OF_CREATE);
        if (created == HFILE_ERROR)
            return created;
        _lclose(created);
        file = OpenFile(name, &of, OF_READ);
    }
    if (file > 0)
        full_path_from(of, name);
    return file;
}

bool save_source_file(HWND)
{
    LONG length = GetWindowTextLength(g_editor.source);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(length) + 1);
    if (!block) {
        editor_memory_message();
        return false;
    }
    FileReplacement replacement;
    std::string error;
    if (begin_file_replacement(g_editor.current_name, &replacement, &error) != 0) {
        GlobalFree(block);
        editor_message(CompilerString::CannotWriteTo, MB_ICONEXCLAMATION, {text_argument(g_editor.current_name)});
        return false;
    }
    auto* text = static_cast<char*>(GlobalLock(block));
    complete_source_text(text, GetWindowText(g_editor.source, text, length + 1), length);
    bool is_written = write_text(replacement, text, length);
    GlobalUnlock(block);
    GlobalFree(block);
    if (!is_written)
        abandon_file_replacement(&replacement);
    if (!is_written || commit_file_replacement(&replacement, &error) != 0) {
        editor_message(CompilerString::ErrorWritingTo, MB_ICONEXCLAMATION, {text_argument(g_editor.current_name)});
        return false;
    }
    g_editor.is_modified = false;
    char ansi[DOS_MAX_PATH];
    OemToAnsi(replacement.target.c_str(), ansi);
    copy_text(g_editor.current_name, editor_name_size, ansi);
    return true;
}

bool ask_save_as_name(HWND owner, char* name)
{
    char trace_name[256];
    load_string_resource(trace_name, CompilerString::TraceFileName);
    FileDialogFlags options = save_as_options;
    if (std::strcmp(name, trace_name) == 0)
        options |= OPEN_OPTIONS_DISABLED;
    char title[256];
    load_string_resource(title, CompilerString::SaveAsTitle);
    int result = run_file_dialog(owner, title, options, save_as_filter(name), name);
    if (result == 0)
        return false;
    if (result > 0)
        return editor_message(CompilerString::OverwriteFile, MB_YESNO | MB_ICONQUESTION, {text_argument(name)}) ==
               IDYES;
    return true;
}

bool confirm_discard_changes(HWND owner)
{
    if (!g_editor.is_modified)
        return true;
    int answer = editor_message(CompilerString::SaveChanges, MB_YESNOCANCEL | MB_ICONQUESTION,
                                {text_argument(g_editor.current_name)});
    if (answer == IDNO)
        return true;
    if (answer != IDYES) {
        SetFocus(g_editor.source);
        return false;
    }
    if (g_editor.current_name[0]) {
        bool is_saved = save_source_file(owner);
        record_file_time();
        return is_saved;
    }
    g_editor.pending_name[0] = 0;
    if (!ask_save_as_name(owner, g_editor.pending_name))
        return false;
    copy_text(g_editor.current_name, editor_name_size, g_editor.pending_name);
    if (!save_source_file(owner)) {
        // The text stays untitled, as it was.
        g_editor.current_name[0] = 0;
        return false;
    }
    record_file_time();
    return true;
}

void load_source_file(HFILE file)
{
    LONG size = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    HGLOBAL block = size < 0 ? 0 : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size) + 1);
    if (!block) {
        editor_memory_message();
        _lclose(file);
        return;
    }
    g_editor.is_modified = false;
    copy_text(g_editor.current_name, editor_name_size, g_editor.pending_name);
    show_file_caption();
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    auto* text = static_cast<char*>(GlobalLock(block));
    LONG read = _hread(file, text, size);
    if (read < 0)
        read = 0;
    text[read] = 0;
    // A NUL byte, which no script may hold, would end the text there, and a
    // save would drop everything after it: it shows as a blank instead (the
    // compiler still finds it in the file, at that place).
    std::replace(text, text + read, '\0', ' ');
    // The edit control ends a line only at CR LF, the compiler at each line
    // feed: a line feed alone is shown as CR LF, so that the lines shown are
    // the ones that compile errors and debug stops name.
    std::string shown = with_dos_line_ends(text, static_cast<size_t>(read));
    g_editor.is_loading = true;
    SetWindowText(g_editor.source, shown.c_str());
    g_editor.is_loading = false;
    g_editor.is_modified = false;
    GlobalUnlock(block);
    SetCursor(old);
    GlobalFree(block);
    _lclose(file);
    record_file_time();
    g_editor.visible_lines = visible_line_count(g_editor.source);
    SetFocus(g_editor.source);
    // The modules listed to debug were the other source's.
    if (g_editor.debug.is_debugging)
        build_margin_marks(true);
    else
        free_module_list();
}

void show_file_caption()
{
    char caption[256];
    if (g_editor.current_name[0])
        format_editor_text(caption, sizeof caption, CompilerString::TitledCaption,
                           {text_argument(g_editor.current_name)});
    else
        load_string_resource(caption, CompilerString::UntitledCaption);
    SetWindowText(g_editor.frame, caption);
}

DWORD file_modification_time(const char* path)
{
    if (!path[0])
        return 0;
    char oem[DOS_MAX_PATH];
    AnsiToOem(path, oem);
    find_t entry{};
    if (_dos_findfirst(oem, _A_NORMAL | _A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_ARCH, &entry) != 0)
        return 0;
    return MAKELONG(entry.wr_time, entry.wr_date);
}

void record_file_time() { g_editor.file_time = file_modification_time(g_editor.current_name); }

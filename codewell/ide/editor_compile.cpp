// Compiling from the editor. The compiler runs under the progress box
// "AbortCompil" with the frame disabled; with errors it leaves its records
// in the error file, which the editor reads into its error list, turns into
// the trace file and deletes.
#include "editor_compile.h"

#include "compile_driver.h"
#include "compile_errors.h"
#include "compile_progress.h"
#include "editor_messages.h"
#include "editor_resources.h"
#include "editor_selection.h"
#include "editor_settings.h"
#include "compiler_text.h"
#include "editor_state.h"
#include "error_list.h"
#include "file_commands.h"
#include "file_dialog.h"
#include "source_names.h"
#include "source_reader.h"
#include "trace_file.h"

namespace {

constexpr char debug_option_key[] = "DebugOption";
// Compile...'s box: the "Compile" button that takes only ".ZNS" names, no
// "options>>", a file that must exist.
constexpr FileDialogFlags compile_other_options =
    OPEN_COMPILE_BUTTON | OPEN_OPTIONS_DISABLED | OPEN_MUST_OPEN | OF_EXIST;

bool s_chooses_debug_build = false;

int run_compiler(HWND frame, const char* source)
{
    HWND box = CreateDialogParam(g_editor.instance, "AbortCompil", frame, ABORTCOMPILDLG,
                                 pointer_to_lparam(const_cast<char*>(source)));
    if (!box)
        return -1;
    g_editor.compile_box = box;
    EnableWindow(frame, FALSE);
    EnableWindow(g_editor.source, FALSE);
    int errors = compile_source_file(source, error_file_name);
    EnableWindow(frame, TRUE);
    EnableWindow(g_editor.source, TRUE);
    set_compile_progress_windows(0, 0);
    DestroyWindow(box);
    g_editor.compile_box = 0;
    return errors;
}

// Reads the error file into the error list, deletes it and writes the
// trace file; false when the file or the memory for it is missing.
bool take_error_records(const char* source, int errors)
{
    OFSTRUCT of{};
    HFILE file = OpenFile(error_file_name, &of, OF_READ);
    if (file == HFILE_ERROR) {
        editor_message(CompilerString::ErrorOpening, MB_ICONEXCLAMATION,
                       {number_argument(of.nErrCode), text_argument(error_file_name)});
        return false;
    }
    DWORD size = static_cast<DWORD>(errors) * sizeof(ErrorRecord);
    HGLOBAL records = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!records) {
        editor_memory_message();
        _lclose(file);
        return false;
    }
    auto* first = static_cast<ErrorRecord*>(GlobalLock(records));
    LONG read = _hread(file, first, static_cast<LONG>(size));
    _lclose(file);
    OpenFile(error_file_name, &of, OF_DELETE | OF_REOPEN);
    // A short file holds fewer records than the count: only whole ones count.
    int count = read > 0 ? static_cast<int>(read / static_cast<LONG>(sizeof(ErrorRecord))) : 0;
    char trace_name[256];
    load_string_resource(trace_name, CompilerString::TraceFileName);
    write_trace_file(source, trace_name, first, count);
    GlobalUnlock(records);
    keep_error_list(records, count);
    return true;
}

} // namespace

void compile_file(HWND frame, LPARAM lparam)
{
    if (g_editor.current_name[0])
        collapse_selection_to_end();
    discard_error_list();
    bool is_pending = HIWORD(lparam) == ready_file_marker;
    if (!is_pending) {
        if (g_editor.is_modified)
            SendMessage(frame, WM_COMMAND, IDM_SAVE, 0);
        if (!g_editor.current_name[0]) {
            SetFocus(g_editor.source);
            return;
        }
    }
    char source[editor_name_size];
    copy_text(source, sizeof source, is_pending ? g_editor.pending_name : g_editor.current_name);
    if (!has_extension(source, ".ZNS")) {
        editor_message(CompilerString::ZnsExtensionExpected, MB_ICONHAND);
        SetFocus(g_editor.source);
        return;
    }
    int errors = run_compiler(frame, source);
    if (errors < 0)
        return;
    if (errors == 0) {
        char text[256];
        load_string_resource(text, CompilerString::CompilationNormal);
        SetWindowText(g_editor.status, text);
        return;
    }
    editor_message(CompilerString::CompilationErrors, MB_ICONEXCLAMATION, {number_argument(errors)});
    if (!take_error_records(source, errors))
        return;
    if (is_pending && lstrcmpi(source, g_editor.current_name) != 0) {
        // The other file's errors are only in the trace file.
        g_editor.pending_name[0] = 0;
        discard_error_list();
        SetFocus(g_editor.source);
        return;
    }
    SendMessage(frame, WM_COMMAND, IDM_ERROR, 0);
}

void compile_other_file(HWND frame)
{
    char* pending = g_editor.pending_name;
    copy_text(pending, editor_name_size, file_part(g_editor.current_name));
    if (!has_extension(pending, ".ZNS"))
        pending[0] = 0;
    char title[256];
    load_string_resource(title, CompilerString::FileCompileTitle);
    int result = run_file_dialog(frame, title, compile_other_options, "*.ZNS", pending);
    if (result <= 0 || !has_extension(pending, ".ZNS")) {
        SetFocus(g_editor.source);
        pending[0] = 0;
        return;
    }
    SendMessage(frame, WM_COMMAND, IDM_COMPILE, MAKELONG(0, ready_file_marker));
    copy_text(pending, editor_name_size, g_editor.current_name);
    // The file dialog changed directories; the current file's is current again.
    set_directory_of_path(g_editor.current_name);
}

void read_compile_mode()
{
    g_editor.is_debug_build = codewell_setting(debug_option_key) != 0;
    set_debug_build(g_editor.is_debug_build);
}

void choose_compile_mode(HWND frame)
{
    DialogBox(g_editor.instance, "COMPILMODE", frame, SETCOMPILMODE);
}

BOOL CALLBACK ABORTCOMPILDLG(HWND dialog, UINT message, WPARAM, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: {
        set_compile_progress_windows(dialog, GetDlgItem(dialog, IDC_COMPILE_BAR));
        const auto* source = static_cast<const char*>(lparam_to_pointer(lparam));
        SetDlgItemText(dialog, IDC_COMPILE_FILE, source ? file_part(source) : "");
        return TRUE;
    }
    case WM_PAINT: refresh_compile_progress(0); return FALSE;
    }
    return FALSE;
}

BOOL CALLBACK SETCOMPILMODE(HWND dialog, UINT message, WPARAM wparam, LPARAM) noexcept
{
    switch (message) {
    case WM_INITDIALOG: {
        s_chooses_debug_build = g_editor.is_debug_build;
        int checked = s_chooses_debug_build ? IDC_MODE_DEBUG : IDC_MODE_RELEASE;
        CheckRadioButton(dialog, IDC_MODE_RELEASE, IDC_MODE_DEBUG, checked);
        // The focus goes to the checked choice: a radio button that gets
        // the focus reports a click, which would choose the first one.
        SetFocus(GetDlgItem(dialog, checked));
        return FALSE;
    }
    case WM_COMMAND:
        switch (wparam) {
        case IDC_MODE_RELEASE:
        case IDC_MODE_DEBUG:
            CheckRadioButton(dialog, IDC_MODE_RELEASE, IDC_MODE_DEBUG, static_cast<int>(wparam));
            s_chooses_debug_build = wparam == IDC_MODE_DEBUG;
            return TRUE;
        case IDOK:
            g_editor.is_debug_build = s_chooses_debug_build;
            set_debug_build(s_chooses_debug_build);
            write_codewell_setting(debug_option_key, s_chooses_debug_build ? 1 : 0);
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

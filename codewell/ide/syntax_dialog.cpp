// The Syntax box: its list of built-in commands and functions (the names of
// the system library's string table) and of the procedures of the syntax
// files of the current directory, chosen by four kind switches that live
// for the run; typing a name's beginning selects and shows it, Copy and a
// double click paste its syntax at the source's caret.
#include "syntax_help.h"

#include "compiler_strings.h"
#include "editor_resources.h"
#include "editor_selection.h"
#include "editor_state.h"
#include "syntax_lines.h"
#include "system_library.h"

#include "ferrovat/syntax_text.h"
#include "win/kernel_files.h"

#include <string>

namespace {

// Names of the string table are at most 21 characters; a list line of a
// syntax file at most 79.
constexpr int builtin_name_size = 22;
constexpr size_t entry_line_limit = 79;
constexpr int name_field_limit = 32;
constexpr char user_files[] = "*.syn";
constexpr std::string_view function_mark = "(function)";

// The list index whose entry the box shows; -1 while it shows none (when
// it opens, and after the name field was emptied).
int s_shown_index = -1;

struct KindSwitch {
    int id;
    bool EditorState::*is_checked;
};
constexpr KindSwitch s_switches[] = {
    {IDC_SYNTAX_COMMANDS, &EditorState::shows_syntax_commands},
    {IDC_SYNTAX_FUNCTIONS, &EditorState::shows_syntax_functions},
    {IDC_SYNTAX_USER_FUNCTIONS, &EditorState::shows_user_functions},
    {IDC_SYNTAX_USER_SUBS, &EditorState::shows_user_subs},
};

void add_entry(HWND box, const char* text)
{
    SendDlgItemMessage(box, IDC_SYNTAX_LIST, LB_ADDSTRING, 0, pointer_to_lparam(const_cast<char*>(text)));
}

// The names of the library's string ids strictly between the bounds.
void add_builtin_names(HWND box, WORD first, WORD last)
{
    const SystemLibrary& library = g_system_library;
    if (!library.load_name)
        return;
    for (int id = first + 1; id < last; ++id) {
        char name[builtin_name_size] = "";
        if (library.load_name(library.instance, static_cast<UINT>(id), name, sizeof name) > 0)
            add_entry(box, name);
    }
}

void empty_entry_fields(HWND box)
{
    SetDlgItemText(box, IDC_SYNTAX_TEXT, "");
    SetDlgItemText(box, IDC_SYNTAX_COMMENTS, "");
}

void init_box(HWND box)
{
    HCURSOR before = SetCursor(LoadCursor(0, IDC_WAIT));
    for (const KindSwitch& s : s_switches)
        CheckDlgButton(box, s.id, g_editor.*s.is_checked ? 1 : 0);
    fill_syntax_list(box);
    char caption[256];
    load_string_resource(caption, CompilerString::SyntaxHelpCaption);
    SetWindowText(box, caption);
    SendDlgItemMessage(box, IDC_SYNTAX_NAME, EM_LIMITTEXT, name_field_limit, 0);
    SetFocus(GetDlgItem(box, IDC_SYNTAX_NAME));
    s_shown_index = -1;
    SetCursor(before);
}

// Puts the caret after what was pasted, in the source, with the box gone.
void return_to_source(HWND box)
{
    ShowWindow(box, SW_HIDE);
    SetFocus(g_editor.source);
    collapse_selection_to_end();
}

// The shown entry is remembered before it is shown, so that the name it
// puts into the name field does not show it again.
void on_list(HWND box, WORD code)
{
    if (code == LBN_SELCHANGE || code == LBN_DBLCLK)
        s_shown_index = static_cast<int>(SendDlgItemMessage(box, IDC_SYNTAX_LIST, LB_GETCURSEL, 0, 0));
    if (code == LBN_SELCHANGE) {
        show_syntax_entry(box, false, true);
    } else if (code == LBN_DBLCLK) {
        collapse_selection_to_end();
        show_syntax_entry(box, true, false);
        return_to_source(box);
    }
}

void on_copy(HWND box)
{
    collapse_selection_to_end();
    copy_syntax_to_source(box);
    return_to_source(box);
}

// The first entry that begins with the typed text is selected and shown
// (once: not again while it stays the shown one); an empty field selects
// the first entry and shows nothing.
void on_name_typed(HWND box)
{
    char typed[name_field_limit + 1] = "";
    GetDlgItemText(box, IDC_SYNTAX_NAME, typed, sizeof typed);
    if (!typed[0]) {
        SendDlgItemMessage(box, IDC_SYNTAX_LIST, LB_SETCURSEL, 0, 0);
        empty_entry_fields(box);
        s_shown_index = -1;
        return;
    }
    auto index = static_cast<int>(SendDlgItemMessage(box, IDC_SYNTAX_LIST, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                                     pointer_to_lparam(typed)));
    if (index == LB_ERR || index == s_shown_index)
        return;
    show_syntax_entry(box, false, false);
    s_shown_index = index;
}

BOOL on_command(HWND box, UINT id, WORD code)
{
    switch (id) {
    case IDC_SYNTAX_COMMANDS:
    case IDC_SYNTAX_FUNCTIONS:
    case IDC_SYNTAX_USER_FUNCTIONS:
    case IDC_SYNTAX_USER_SUBS: fill_syntax_list(box); return TRUE;
    case IDC_SYNTAX_LIST: on_list(box, code); return TRUE;
    case IDC_SYNTAX_COPY: on_copy(box); return TRUE;
    case IDC_SYNTAX_NAME:
        if (code == EN_CHANGE)
            on_name_typed(box);
        return TRUE;
    case IDCANCEL: ShowWindow(box, SW_HIDE); return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL CALLBACK SYNTAXDLG(HWND box, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG: init_box(box); return FALSE;
    case WM_COMMAND: return on_command(box, static_cast<UINT>(wparam), HIWORD(lparam));
    case WM_DESTROY:
        if (g_editor.syntax_box == box)
            g_editor.syntax_box = 0;
        return FALSE;
    }
    return FALSE;
}

void open_syntax_box(HWND frame)
{
    if (g_editor.syntax_box) {
        ShowWindow(g_editor.syntax_box, SW_SHOWNORMAL);
        return;
    }
    collapse_selection_to_end();
    g_editor.syntax_box = CreateDialog(g_editor.instance, "SYNTAX", frame, SYNTAXDLG);
}

void fill_syntax_list(HWND box)
{
    HWND list = GetDlgItem(box, IDC_SYNTAX_LIST);
    std::string selected = selected_syntax_entry(box);
    bool is_selection_shown = s_shown_index != -1;
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (const KindSwitch& s : s_switches)
        g_editor.*s.is_checked = IsDlgButtonChecked(box, s.id) != 0;
    const SystemLibrary& library = g_system_library;
    if (g_editor.shows_syntax_commands)
        add_builtin_names(box, library.command_first, library.command_last);
    if (g_editor.shows_syntax_functions)
        add_builtin_names(box, library.function_first, library.function_last);
    if (g_editor.shows_user_functions)
        add_user_procedures_to_list(box, true);
    if (g_editor.shows_user_subs)
        add_user_procedures_to_list(box, false);
    s_shown_index = -1;
    if (selected.empty())
        return;
    auto index = static_cast<int>(
        SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), pointer_to_lparam(selected.data())));
    if (index == LB_ERR)
        empty_entry_fields(box);
    // A shown entry selected again is shown where it now stands.
    else if (is_selection_shown)
        s_shown_index = index;
}

void add_user_procedures_to_list(HWND box, bool functions)
{
    find_t found{};
    for (unsigned result = _dos_findfirst(user_files, 0, &found); result == 0; result = _dos_findnext(&found)) {
        // The scan gives the OEM name, the file calls take ANSI.
        char name[sizeof found.name];
        OemToAnsi(found.name, name);
        std::string text;
        if (!read_text_file(name, &text))
            continue;
        TextLines lines(text);
        std::string_view line;
        while (lines.next(entry_line_limit, &line)) {
            size_t first = line.find(syntax_marker);
            if (first == std::string_view::npos)
                continue;
            bool is_function = find_ignoring_case(line, function_mark) != std::string_view::npos;
            if (is_function != functions)
                continue;
            std::string_view rest = without_line_end(line.substr(first + 1));
            std::string entry(rest.substr(0, rest.find(syntax_marker)));
            if (!entry.empty())
                add_entry(box, entry.c_str());
        }
    }
}

// The Find and Replace boxes over the search of search.h. Both share the
// search text, the case switch (check box 513) and the way they end.
#include "search_dialogs.h"

#include "compiler_strings.h"
#include "editor_messages.h"
#include "editor_resources.h"
#include "editor_selection.h"
#include "editor_state.h"
#include "search.h"
#include "source_insertion.h"

namespace {

// CreateDialog runs WM_INITDIALOG before it returns, so `search_box` is still 0 while init_box
// works and the handle has to reach it as a parameter. If creation fails, the 0 stored here leaves
// the way free for another try.
void open_box(const char* template_name, DLGPROC procedure)
{
    if (g_editor.search_box)
        return;
    g_editor.search_box = CreateDialog(g_editor.instance, template_name, g_editor.frame, procedure);
}

void init_box(HWND dialog, CompilerString caption)
{
    char text[256];
    load_string_resource(text, caption);
    SetWindowText(dialog, text);
    CheckDlgButton(dialog, IDC_MATCH_CASE, g_editor.is_case_sensitive ? 1 : 0);
    SendDlgItemMessage(dialog, IDC_FIND_TEXT, EM_LIMITTEXT, search_text_limit, 0);
    SendDlgItemMessage(dialog, IDC_REPLACE_TEXT, EM_LIMITTEXT, search_text_limit, 0);
    // Only the search text is carried over from the last search; the replacement field is not
    // filled here.
    SetDlgItemText(dialog, IDC_FIND_TEXT, g_editor.search_text);
}

// The switch in the editor's state decides and the check box merely follows it, so the setting
// outlives the box and also holds for searches made without one.
void toggle_case(HWND dialog)
{
    g_editor.is_case_sensitive = !g_editor.is_case_sensitive;
    CheckDlgButton(dialog, IDC_MATCH_CASE, g_editor.is_case_sensitive ? 1 : 0);
}

void tell(HWND dialog, CompilerString id, CompilerString caption_id, std::initializer_list<MessageArgument> arguments)
{
    char caption[256];
    load_string_resource(caption, caption_id);
    editor_message_captioned(id, MB_ICONINFORMATION, arguments, caption, dialog);
}

// The search text from the box's field; false (after saying so) when empty.
bool read_search_text(HWND dialog, CompilerString caption)
{
    // The field overwrites the shared search text before the test, so an empty field also clears
    // what an earlier search left there.
    GetDlgItemText(dialog, IDC_FIND_TEXT, g_editor.search_text, sizeof g_editor.search_text);
    if (g_editor.search_text[0])
        return true;
    tell(dialog, CompilerString::NoSearchString, caption, {});
    SetFocus(GetDlgItem(dialog, IDC_FIND_TEXT));
    return false;
}

// An empty replacement is accepted, unlike an empty search text: the matches are then deleted.
void read_replace_text(HWND dialog)
{
    GetDlgItemText(dialog, IDC_REPLACE_TEXT, g_editor.replace_text, sizeof g_editor.replace_text);
}

void close_box(HWND dialog)
{
    DestroyWindow(dialog);
    // From here on find_text again takes a selection as its search text and tells a miss itself,
    // and open_box may create a box again.
    g_editor.search_box = 0;
    SetWindowText(g_editor.status, "");
    // A match left selected would become the search text of the next Find Next, cut to the limit.
    collapse_selection_to_end();
    SetFocus(g_editor.source);
}

void find_in_box(HWND dialog, bool forward)
{
    if (!read_search_text(dialog, CompilerString::FindCaption))
        return;
    // find_text starts at the selection's start, so with a match selected at 10 to 13 a forward
    // search would find it again; collapsed, it goes on from 13. Backward it looks for a match
    // that ends at or before 10.
    DWORD old = forward ? collapse_selection_to_end() : collapse_selection_to_start();
    if (find_text(forward))
        return;
    // A miss leaves the selection collapsed by find_text, hence the restoring. With a box open
    // find_text is silent, so the message is given here.
    SendMessage(g_editor.source, EM_SETSEL, 0, static_cast<LPARAM>(old));
    tell(dialog, CompilerString::NotFound, CompilerString::FindCaption, {text_argument(g_editor.search_text)});
}

// `failure` tells what a miss means to the caller: nothing found at all, or no further occurrence
// after a replacement. The text of NotFound alone takes the search text as an argument.
void search_on(HWND dialog, CompilerString failure)
{
    if (find_with_wrap())
        return;
    if (failure == CompilerString::NotFound)
        tell(dialog, failure, CompilerString::ReplaceCaption, {text_argument(g_editor.search_text)});
    else
        tell(dialog, failure, CompilerString::ReplaceCaption, {});
}

// Works in two steps: when the selection is not the search text, a press only finds and selects
// the next occurrence; the following press replaces it and moves on to the one after. As the
// search wraps, it can come back to text that was already replaced.
void change(HWND dialog)
{
    if (!read_search_text(dialog, CompilerString::ReplaceCaption))
        return;
    if (!is_search_text_selected()) {
        collapse_selection_to_end();
        search_on(dialog, CompilerString::NotFound);
        return;
    }
    read_replace_text(dialog);
    if (!replace_selection()) {
        tell_source_full(dialog);
        return;
    }
    search_on(dialog, CompilerString::ReplaceComplete);
}

void change_all(HWND dialog)
{
    if (!read_search_text(dialog, CompilerString::ReplaceCaption))
        return;
    read_replace_text(dialog);
    bool is_complete = true;
    // The selection is not collapsed first, so an occurrence that is selected now is the first one
    // replaced. Each search resumes after the inserted text, so replacing "a" by "aa" still ends.
    int count = replace_all(&is_complete);
    if (!is_complete)
        tell_source_full(dialog);
    // The count is told even after the source ran full: with three replaced and the fourth
    // refused, both messages appear. With none replaced, NotFound would be wrong if a match was
    // there but did not fit.
    if (count == 0) {
        if (is_complete)
            tell(dialog, CompilerString::NotFound, CompilerString::ReplaceCaption,
                 {text_argument(g_editor.search_text)});
    } else if (count == 1)
        tell(dialog, CompilerString::OneReplaced, CompilerString::ReplaceCaption, {});
    else
        tell(dialog, CompilerString::ManyReplaced, CompilerString::ReplaceCaption, {number_argument(count)});
}

} // namespace

void open_find_dialog() { open_box("FindDlg", FINDDLG); }
void open_replace_dialog() { open_box("ReplaceDlg", REPLACEDLG); }

// `wparam` is the bare control id here, the notification code being in `lparam`. The box is
// modeless, so cancelling goes through close_box and DestroyWindow, not EndDialog.
BOOL CALLBACK FINDDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM) noexcept
{
    switch (message) {
    case WM_INITDIALOG: init_box(dialog, CompilerString::FindCaption); return TRUE;
    case WM_COMMAND:
        switch (wparam) {
        case IDC_MATCH_CASE: toggle_case(dialog); return TRUE;
        case IDC_FIND_NEXT: find_in_box(dialog, true); return TRUE;
        case IDC_FIND_PRIOR: find_in_box(dialog, false); return TRUE;
        case IDCANCEL: close_box(dialog); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

BOOL CALLBACK REPLACEDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM) noexcept
{
    switch (message) {
    case WM_INITDIALOG: init_box(dialog, CompilerString::ReplaceCaption); return TRUE;
    case WM_COMMAND:
        switch (wparam) {
        case IDC_MATCH_CASE: toggle_case(dialog); return TRUE;
        case IDC_FIND_NEXT:
            if (read_search_text(dialog, CompilerString::ReplaceCaption)) {
                // Moves past the current match, which the search would otherwise select again.
                collapse_selection_to_end();
                search_on(dialog, CompilerString::NotFound);
            }
            return TRUE;
        case IDC_CHANGE: change(dialog); return TRUE;
        case IDC_CHANGE_ALL: change_all(dialog); return TRUE;
        case IDCANCEL: close_box(dialog); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

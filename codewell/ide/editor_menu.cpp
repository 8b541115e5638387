// The enabling rules of the menu, one table row per item: the popup's
// position on the menu bar, the command, and when it is enabled.
#include "editor_menu.h"

#include "compiler_strings.h"
#include "editor_resources.h"
#include "editor_state.h"
#include "error_list.h"
#include "source_reader.h"

namespace {

// The values run from 0 to 5 in declaration order and are compared with the position passed to
// enable_popup_items, so this order must match the menu bar. A popup inserted there before
// debug_popup needs an entry at the same place here, or the later rules act on the wrong popup.
enum PopupPosition { file_popup, edit_popup, search_popup, script_gen_popup, syntax_popup, debug_popup };

bool is_debugging() { return g_editor.debug.is_debugging; }
bool is_runtime_in_script() { return g_editor.debug.is_runtime_in_script; }

// EM_GETSEL packs the start of the selection in the low word and its end in the high word.
DWORD selection() { return static_cast<DWORD>(SendMessage(g_editor.source, EM_GETSEL, 0, 0)); }
// A bare caret has equal ends: 12 and 12 is no selection, 12 and 15 is three characters.
bool has_selection() { return LOWORD(selection()) != HIWORD(selection()); }

bool is_zendrel_visible()
{
    char name[256];
    load_string_resource(name, CompilerString::ZendrelName);
    // The first argument is the window class, so the loaded string is matched as a class name; the
    // null title accepts a window with any caption.
    HWND zendrel = FindWindow(name, nullptr);
    return zendrel && IsWindowVisible(zendrel);
}
bool is_always() { return true; }
bool is_file_command_free() { return !is_debugging(); }
bool is_text_command_free() { return is_text_present() && !is_debugging(); }
bool can_undo() { return SendMessage(g_editor.source, EM_CANUNDO, 0, 0) != 0; }
bool can_paste() { return IsClipboardFormatAvailable(CF_TEXT) && !is_debugging(); }
// An open Find or Replace box grays the search items, and is_replace_free and can_search_again
// inherit that condition.
bool is_search_free() { return !g_editor.search_box && is_text_present(); }
bool is_replace_free() { return is_search_free() && !is_debugging(); }
bool has_errors() { return has_error_list(); }
// Either source of a search text is enough: the stored one or the current selection.
bool can_search_again() { return is_search_free() && (g_editor.search_text[0] || has_selection()); }
bool is_compilable()
{
    // Text without a name counts as a script once it is modified; an untouched untitled window
    // does not, nor does a named file with another extension such as ".INC".
    bool is_script = has_extension(g_editor.current_name, ".ZNS") ||
                     (!g_editor.current_name[0] && g_editor.is_modified);
    return is_script && !is_debugging();
}

// During a session only while the runtime is outside its scripts; outside
// one, for a source with a name (its module heads the list).
bool can_load_modules()
{
    if (is_debugging())
        return !g_editor.debug.is_runtime_in_script;
    return g_editor.current_name[0] != 0;
}

// Trace Step and Go: on a script (while debugging, whatever file is shown,
// so that a stop in an include file can be stepped on) when the runtime is
// to be started or runs a script.
bool can_step()
{
    bool is_script = is_debugging() || has_extension(g_editor.current_name, ".ZNS") ||
                     (!g_editor.current_name[0] && g_editor.is_modified);
    return is_script && (g_editor.debug.is_runtime_to_start || g_editor.debug.is_runtime_in_script);
}

// The predicate takes no arguments and reads the editor's state when called, so a rule holds no
// state that could go stale.
struct EnablingRule {
    PopupPosition popup;
    UINT id;
    bool (*is_enabled)();
};

// Each row must name the popup that really holds the item, since the rule runs only when that
// popup's position is passed in. Commands without a row, such as IDM_ABOUT, keep whatever state
// they have. Row order is free as long as an id appears once per popup; with two rows for one id,
// the later would win.
constexpr EnablingRule s_rules[] = {
    {file_popup, IDM_ZENDREL, is_zendrel_visible},
    {file_popup, IDM_SAVE, is_text_command_free},
    {file_popup, IDM_SAVE_AS, is_text_command_free},
    {file_popup, IDM_PRINT, is_text_command_free},
    {file_popup, IDM_NEW, is_file_command_free},
    {file_popup, IDM_OPEN, is_file_command_free},
    {file_popup, IDM_COMPILE_OTHER, is_file_command_free},
    {file_popup, IDM_EXIT, is_always},
    {edit_popup, IDM_UNDO, can_undo},
    {edit_popup, IDM_PASTE, can_paste},
    {edit_popup, IDM_CUT, has_selection},
    {edit_popup, IDM_COPY, has_selection},
    {edit_popup, IDM_CLEAR, has_selection},
    {search_popup, IDM_FIND, is_search_free},
    {search_popup, IDM_REPLACE, is_replace_free},
    {search_popup, IDM_ERROR, has_errors},
    {search_popup, IDM_FIND_NEXT, can_search_again},
    {search_popup, IDM_FIND_PRIOR, can_search_again},
    {script_gen_popup, IDM_COMPILE, is_compilable},
    {script_gen_popup, IDM_CUSTOM_SYNTAX, is_compilable},
    {script_gen_popup, IDM_COMPILE_MODE, is_always},
    {syntax_popup, IDM_SYNTAX_COMMANDS, is_file_command_free},
    {syntax_popup, IDM_METHOD, is_file_command_free},
    {syntax_popup, IDM_SUB, is_file_command_free},
    {syntax_popup, IDM_FUNCTION, is_file_command_free},
    {syntax_popup, IDM_RECORD_TYPE, is_file_command_free},
    {syntax_popup, IDM_DECLARE_DLL, is_file_command_free},
    {syntax_popup, IDM_DECLARE_ZNX_DLL, is_file_command_free},
    {syntax_popup, IDM_DECLARE_RECORD, is_file_command_free},
    {syntax_popup, IDM_DECLARE_ARRAY, is_file_command_free},
    {syntax_popup, IDM_DECLARE_CONST, is_file_command_free},
    {syntax_popup, IDM_IF_END_IF, is_file_command_free},
    {syntax_popup, IDM_IF_ELSE, is_file_command_free},
    {syntax_popup, IDM_FOR_NEXT, is_file_command_free},
    {syntax_popup, IDM_WHILE_WEND, is_file_command_free},
    {syntax_popup, IDM_SELECT_CASE, is_file_command_free},
    {syntax_popup, IDM_DO_UNTIL, is_file_command_free},
    {syntax_popup, IDM_DO_LOOP, is_file_command_free},
    {debug_popup, IDM_TRACE_STEP, can_step},
    {debug_popup, IDM_GO, can_step},
    {debug_popup, IDM_STOP_DEBUGGING, is_debugging},
    {debug_popup, IDM_LOAD_ZNX, can_load_modules},
    {debug_popup, IDM_OPEN_INC, is_debugging},
    {debug_popup, IDM_BREAKPOINT, is_debugging},
    {debug_popup, IDM_WATCH, is_debugging},
    {debug_popup, IDM_QUICK_WATCH, is_runtime_in_script},
    {debug_popup, IDM_MODIFY_VARIABLE, is_runtime_in_script},
};

} // namespace

void enable_popup_items(HMENU popup, int position)
{
    // The whole table is scanned and each matching row is applied: position 5 evaluates the nine
    // debug_popup rows, while a position no row names, such as 6, changes nothing. MF_BYCOMMAND
    // looks items up by id, so they can be reordered inside a popup without touching the table.
    for (const EnablingRule& rule : s_rules)
        if (rule.popup == position)
            EnableMenuItem(popup, rule.id, MF_BYCOMMAND | (rule.is_enabled() ? MF_ENABLED : MF_GRAYED));
}

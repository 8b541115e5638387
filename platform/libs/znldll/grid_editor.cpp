// Editing a cell in place: an EDIT child laid over the current cell in the
// cell's font. Enter stores the text and moves down, Tab and Shift+Tab
// store it and move sideways, Escape discards it, and the focus leaving for
// another window stores it (and tells the grid's parent that the grid lost
// the focus, since the editor held it for the grid).
#include "grid_state.h"
#include "znldll_classes.h"

#include "win/controls.h"
#include "win/user.h"

#include <string>

namespace znldll {

namespace {

constexpr char EDITOR_CLASS[] = "ZnlGridEdit";
constexpr WORD EDITOR_ID = 1;

// The procedure EDIT had before it was superclassed. `register_grid_editor` fills it, so that must
// run before the first editor is created: `call_edit` hands messages on through it.
WNDPROC s_edit_proc = nullptr;

LRESULT call_edit(HWND editor, UINT message, WPARAM wparam, LPARAM lparam)
{
    return CallWindowProc(s_edit_proc, editor, message, wparam, lparam);
}

// Null unless the grid still holds this very window as its editor. While `CreateWindow` or
// `DestroyWindow` runs it does not, so messages sent then go straight to EDIT.
GridState* grid_of_editor(HWND editor)
{
    GridState* s = find_grid(GetParent(editor));
    return s && s->editor == editor ? s : nullptr;
}

std::string editor_text(HWND editor)
{
    // One byte more than the text, for the NUL that WM_GETTEXT writes; returning `c_str()` cuts
    // the string there again.
    std::string text(static_cast<size_t>(call_edit(editor, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    call_edit(editor, WM_GETTEXT, static_cast<WPARAM>(text.size()), pointer_to_lparam(text.data()));
    return text.c_str();
}

// True means the editor window is already destroyed, so the caller must return without passing the
// key on to it.
bool editor_key(GridState& s, WPARAM key)
{
    switch (key) {
    case VK_RETURN:
        end_edit(s, true);
        move_to_cell(s, s.current_column, s.current_row + 1);
        return true;
    case VK_TAB:
        end_edit(s, true);
        step_sideways(s, GetKeyState(VK_SHIFT) < 0);
        return true;
    case VK_ESCAPE: end_edit(s, false); return true;
    }
    return false;
}

void editor_lost_focus(HWND editor, HWND to)
{
    GridState* s = grid_of_editor(editor);
    // `end_edit` itself moves the focus to the grid while `s.editor` is still set; without this
    // test it would be entered a second time from here.
    if (!s || to == s->hwnd)
        return;
    notify_parent(*s, GRID_NOTIFY_KILLFOCUS);
    end_edit(*s, true);
}

LRESULT CALLBACK editor_proc(HWND editor, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    // Without these flags a dialog's own key handling would take Enter, Tab and Escape before the
    // editor saw them.
    case WM_GETDLGCODE: return call_edit(editor, message, wparam, lparam) | DLGC_WANTALLKEYS | DLGC_WANTTAB;
    case WM_KEYDOWN:
        if (GridState* s = grid_of_editor(editor); s && editor_key(*s, wparam))
            return 0;
        break;
    case WM_CHAR:
        if (wparam == '\r' || wparam == '\t' || wparam == 0x1B)
            return 0;
        break;
    case WM_KILLFOCUS:
        // EDIT must finish with the message first, since the next call may destroy its window.
        call_edit(editor, message, wparam, lparam);
        editor_lost_focus(editor, static_cast<HWND>(wparam));
        return 0;
    }
    return call_edit(editor, message, wparam, lparam);
}

} // namespace

void begin_edit(GridState& s, char ch)
{
    if (s.editor || s.current_column < 1 || !s.is_editing_allowed)
        return;
    scroll_to(s, s.current_column, s.current_row);
    RECT r;
    if (!cell_rect(s, s.current_column, s.current_row, &r))
        return;
    const GridCell* cell = find_cell(s.content, s.current_column, s.current_row);
    // A typed character replaces the text, while 0 keeps it: over "abc", 'x' opens the editor with
    // "x" and 0 with "abc".
    std::string text = ch ? std::string(1, ch) : cell ? cell->text : std::string();
    HWND editor = CreateWindow(EDITOR_CLASS, text.c_str(), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, r.left + 1,
                               r.top + 1, r.right - r.left - 3, r.bottom - r.top - 3, s.hwnd, EDITOR_ID,
                               GetWindowWord(s.hwnd, GWW_HINSTANCE), nullptr);
    if (!editor)
        return;
    // The cell is noted apart from the current one, so that the text goes back to where the edit
    // began.
    s.editor = editor;
    s.edit_column = s.current_column;
    s.edit_row = s.current_row;
    SendMessage(editor, WM_SETFONT, static_cast<WPARAM>(cell_font(s, cell)), 0);
    WORD end = static_cast<WORD>(text.size());
    SendMessage(editor, EM_SETSEL, 0, MAKELONG(end, end));
    SetFocus(editor);
}

void end_edit(GridState& s, bool keeps)
{
    HWND editor = s.editor;
    if (!editor)
        return;
    if (keeps)
        store_cell_text(s, s.edit_column, s.edit_row, editor_text(editor));
    if (GetFocus() == editor)
        SetFocus(s.hwnd);
    // Cleared before the window goes, so that messages sent during its destruction find no grid to
    // act on.
    s.editor = 0;
    DestroyWindow(editor);
}

BOOL register_grid_editor(HINSTANCE instance)
{
    WNDCLASS edit{};
    BOOL is_registered = register_superclass(instance, "EDIT", EDITOR_CLASS, editor_proc, 0, &edit);
    s_edit_proc = edit.lpfnWndProc;
    return is_registered;
}

} // namespace znldll

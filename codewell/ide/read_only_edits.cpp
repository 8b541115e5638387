// One subclass procedure behind four installations. A typed character is
// swallowed and a beep posted to the control, so the beep sounds after the
// key's own handling. The beep message lies above the edit control's own
// messages: WM_USER+1 is EM_SETSEL, which the debugger still sends to the
// read-only source. The keys and commands that would change the text
// without a character (Delete, cut, paste, clear, undo) are refused alike.
// After each message of the source the margin is scrolled beside it, since
// keys and the caret scroll the source without a WM_VSCROLL.
#include "read_only_edits.h"

#include "editor_state.h"
#include "margin_marks.h"

#include <iterator>

namespace {

constexpr UINT beep_message = WM_USER + 0x100;

struct Installation {
    WNDPROC procedure;
    HWND control = 0;
    WNDPROC previous = nullptr;
};

Installation s_installations[] = {
    {EDIT2NEWPROC},
    {INDEXNEWPROC},
    {EDITNEWPROC},
    {WATCHNEWPROC},
};
static_assert(std::size(s_installations) == static_cast<size_t>(ReadOnlyEdit::Watch) + 1);

Installation& installation(ReadOnlyEdit kind) { return s_installations[static_cast<int>(kind)]; }

bool changes_text(UINT message, WPARAM wparam)
{
    switch (message) {
    case WM_CHAR:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
        return true;
    case WM_KEYDOWN:
        return wparam == VK_DELETE || (wparam == VK_INSERT && GetKeyState(VK_SHIFT) < 0);
    }
    return false;
}

void bring_runtime_form_forward()
{
    HWND form = g_editor.debug.runtime_form;
    if (IsIconic(form))
        OpenIcon(form);
    else
        BringWindowToTop(form);
}

LRESULT read_only_procedure(ReadOnlyEdit kind, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    const Installation& it = installation(kind);
    if (changes_text(message, wparam)) {
        PostMessage(hwnd, beep_message, 0, 0);
        return 0;
    }
    if (message == beep_message) {
        MessageBeep(0);
        return 0;
    }
    if (kind == ReadOnlyEdit::Source) {
        if (message == WM_VSCROLL && g_editor.margin)
            SendMessage(g_editor.margin, WM_VSCROLL, wparam, lparam);
        if (message == WM_RBUTTONDOWN && g_editor.debug.runtime_form && IsWindow(g_editor.debug.runtime_form)) {
            bring_runtime_form_forward();
            return 0;
        }
    }
    if (!it.previous)
        return DefWindowProc(hwnd, message, wparam, lparam);
    LRESULT result = CallWindowProc(it.previous, hwnd, message, wparam, lparam);
    if (kind == ReadOnlyEdit::Source)
        align_margin_with_source();
    return result;
}

} // namespace

bool install_read_only_edit(ReadOnlyEdit kind, HWND control)
{
    Installation& it = installation(kind);
    if (!IsWindow(control) || it.control)
        return false;
    it.previous = wndproc_from_long(SetWindowLong(control, GWL_WNDPROC, wndproc_to_long(it.procedure)));
    it.control = control;
    return true;
}

void remove_read_only_edit(ReadOnlyEdit kind)
{
    Installation& it = installation(kind);
    if (!it.control)
        return;
    if (IsWindow(it.control))
        SetWindowLong(it.control, GWL_WNDPROC, wndproc_to_long(it.previous));
    it.control = 0;
    it.previous = nullptr;
}

LRESULT CALLBACK EDIT2NEWPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return read_only_procedure(ReadOnlyEdit::Status, hwnd, message, wparam, lparam);
}

LRESULT CALLBACK INDEXNEWPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return read_only_procedure(ReadOnlyEdit::Margin, hwnd, message, wparam, lparam);
}

LRESULT CALLBACK EDITNEWPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return read_only_procedure(ReadOnlyEdit::Source, hwnd, message, wparam, lparam);
}

LRESULT CALLBACK WATCHNEWPROC(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return read_only_procedure(ReadOnlyEdit::Watch, hwnd, message, wparam, lparam);
}

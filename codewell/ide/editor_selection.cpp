/*
 * Collapses the source's selection to a caret at either end, handing back the former range.
 */
#include "editor_selection.h"

#include "editor_state.h"

namespace {

DWORD collapse_selection(bool to_end)
{
    if (!g_editor.search_box)
        SetFocus(g_editor.source);
    auto selection = static_cast<DWORD>(SendMessage(g_editor.source, EM_GETSEL, 0, 0));
    WORD start = LOWORD(selection), end = HIWORD(selection);
    if (start != end) {
        // A selection from 5 to 9 leaves the caret at 9 or at 5.
        WORD at = to_end ? end : start;
        SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(at, at));
    }
    return selection;
}

} // namespace

DWORD collapse_selection_to_end() { return collapse_selection(true); }
DWORD collapse_selection_to_start() { return collapse_selection(false); }

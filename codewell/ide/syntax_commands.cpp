// The Syntax and Script Gen commands of the writing aids (syntax_help.h).
#include "syntax_help.h"

#include "editor_resources.h"
#include "editor_selection.h"
#include "editor_state.h"

// The result tells the caller whether `id` was one of these commands; true does not mean that text
// was inserted. The selection is collapsed before a template or snippet runs, so that the new text
// follows the selected text instead of replacing it.
bool run_syntax_command(HWND frame, UINT id)
{
    switch (id) {
    case IDM_SYNTAX_COMMANDS: open_syntax_box(frame); return true;
    case IDM_CUSTOM_SYNTAX: generate_syntax_file(g_editor.current_name, frame); return true;
    case IDM_FUNCTION:
    case IDM_SUB:
        collapse_selection_to_end();
        run_procedure_template(frame, id);
        return true;
    case IDM_IF_END_IF:
    case IDM_IF_ELSE:
    case IDM_FOR_NEXT:
    case IDM_WHILE_WEND:
    case IDM_SELECT_CASE:
    case IDM_DO_LOOP:
    case IDM_DO_UNTIL:
        collapse_selection_to_end();
        insert_block_snippet(id);
        SetFocus(g_editor.source);
        return true;
    }
    return false;
}

// The Function and Sub templates and the block snippets of the Syntax menu:
// texts of the string table put in at the caret, the caret left where the
// user goes on typing.
#include "syntax_help.h"

#include "compiler_strings.h"
#include "editor_messages.h"
#include "editor_resources.h"
#include "editor_state.h"
#include "source_insertion.h"
#include "syntax_lines.h"

#include <cstring>
#include <string>

namespace {

constexpr int procedure_name_limit = 21;
// The source line the snippet's indentation is measured on is read with at
// most this many characters; a TAB moves to the next multiple of 8.
constexpr int indent_line_limit = 250;
constexpr int tab_width = 8;
// A caret offset that stands one before the end of the inserted text.
constexpr int caret_before_end = -1;

// The command the template dialog runs for: 209 Function or 210 Sub.
UINT s_template_command = 0;

struct TemplateTexts {
    UINT command;
    CompilerString label, caption, head, whole;
};
constexpr TemplateTexts s_templates[] = {
    {IDM_FUNCTION, CompilerString::FunctionLabel, CompilerString::FunctionGenCaption,
     CompilerString::FunctionTemplateHead, CompilerString::FunctionTemplateEnd},
    {IDM_SUB, CompilerString::SubLabel, CompilerString::SubGenCaption, CompilerString::SubTemplateHead,
     CompilerString::SubTemplateEnd},
};

const TemplateTexts& template_texts()
{
    return s_template_command == IDM_SUB ? s_templates[1] : s_templates[0];
}

// How a piece of a snippet is indented: not at all (an empty text in the
// place its string may have), by the caret's indentation I, or by I and
// two blanks.
enum class Indent { none, caret, caret_and_two };

struct SnippetPiece {
    CompilerString text;
    Indent indent;
};
struct Snippet {
    UINT command;
    SnippetPiece pieces[4];
    int piece_count;
    int caret;  // from the old caret, or caret_before_end
};
constexpr Snippet s_snippets[] = {
    {IDM_IF_END_IF, {{CompilerString::IfThenSnippet, Indent::none}, {CompilerString::EndIfSnippet, Indent::caret}}, 2, 4},
    {IDM_IF_ELSE,
     {{CompilerString::IfSnippet, Indent::none},
      {CompilerString::ThenSnippet, Indent::caret_and_two},
      {CompilerString::ElseSnippet, Indent::caret_and_two},
      {CompilerString::EndIfSnippet, Indent::caret}},
     4, 4},
    {IDM_FOR_NEXT, {{CompilerString::ForSnippet, Indent::none}, {CompilerString::NextSnippet, Indent::caret}}, 2, 6},
    {IDM_WHILE_WEND, {{CompilerString::WhileSnippet, Indent::none}, {CompilerString::WendSnippet, Indent::caret}}, 2, 7},
    {IDM_SELECT_CASE,
     {{CompilerString::SelectCaseSnippet, Indent::none},
      {CompilerString::CaseSnippet, Indent::caret_and_two},
      {CompilerString::CaseElseSnippet, Indent::caret_and_two},
      {CompilerString::EndSelectSnippet, Indent::caret}},
     4, 13},
    {IDM_DO_LOOP, {{CompilerString::DoUntilSnippet, Indent::none}, {CompilerString::LoopSnippet, Indent::caret}}, 2, 9},
    {IDM_DO_UNTIL, {{CompilerString::DoSnippet, Indent::none}, {CompilerString::LoopUntilSnippet, Indent::caret}}, 2,
     caret_before_end},
};

LRESULT to_source(UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    return SendMessage(g_editor.source, message, wparam, lparam);
}

void init_template(HWND dialog)
{
    const TemplateTexts& t = template_texts();
    char text[256];
    load_string_resource(text, t.label);
    SetDlgItemText(dialog, IDC_TEMPLATE_LABEL, text);
    load_string_resource(text, t.caption);
    SetWindowText(dialog, text);
    SendDlgItemMessage(dialog, IDC_TEMPLATE_NAME, EM_LIMITTEXT, procedure_name_limit, 0);
    SetFocus(GetDlgItem(dialog, IDC_TEMPLATE_NAME));
}

// The procedure goes in at the start of the caret's line; the caret then
// stands at the start of its empty body line.
void generate_template(HWND dialog)
{
    char name[procedure_name_limit + 1] = "";
    GetDlgItemText(dialog, IDC_TEMPLATE_NAME, name, sizeof name);
    if (!name[0]) {
        SetFocus(GetDlgItem(dialog, IDC_TEMPLATE_NAME));
        return;
    }
    const TemplateTexts& t = template_texts();
    char head[256], whole[512];
    format_editor_text(head, sizeof head, t.head, {text_argument(name), text_argument(name)});
    format_editor_text(whole, sizeof whole, t.whole, {text_argument(head)});
    auto kept = static_cast<DWORD>(to_source(EM_GETSEL));
    auto line_start = static_cast<WORD>(to_source(EM_LINEINDEX, static_cast<WPARAM>(-1)));
    to_source(EM_SETSEL, 0, MAKELONG(line_start, line_start));
    if (!insert_into_source(whole, dialog)) {
        to_source(EM_SETSEL, 0, static_cast<LPARAM>(kept));
        return;
    }
    auto caret = static_cast<WORD>(line_start + std::strlen(head));
    to_source(EM_SETSEL, 0, MAKELONG(caret, caret));
    EndDialog(dialog, 1);
}

// The caret's column in its line as blanks: a TAB counts to the next
// multiple of 8, any other character as one. Only the characters read of
// the line count, however far along the caret stands.
std::string caret_indentation(WORD caret)
{
    auto line = static_cast<WPARAM>(to_source(EM_LINEFROMCHAR, caret));
    auto line_start = static_cast<WORD>(to_source(EM_LINEINDEX, line));
    std::string read = edit_line(g_editor.source, static_cast<int>(line), indent_line_limit);
    size_t before_caret = caret > line_start ? caret - line_start : 0;
    if (before_caret > read.size())
        before_caret = read.size();
    int column = 0;
    for (size_t i = 0; i < before_caret; ++i)
        column = read[i] == '\t' ? (column / tab_width + 1) * tab_width : column + 1;
    return std::string(static_cast<size_t>(column), ' ');
}

} // namespace

void run_procedure_template(HWND frame, UINT id)
{
    s_template_command = id;
    DialogBox(g_editor.instance, "TemplateDlg", frame, TEMPLATEDLG);
    SetFocus(g_editor.source);
}

BOOL CALLBACK TEMPLATEDLG(HWND dialog, UINT message, WPARAM wparam, LPARAM) noexcept
{
    switch (message) {
    case WM_INITDIALOG: init_template(dialog); return FALSE;
    case WM_COMMAND:
        if (wparam == IDOK) {
            generate_template(dialog);
            return TRUE;
        }
        if (wparam == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

void insert_block_snippet(UINT id)
{
    for (const Snippet& snippet : s_snippets) {
        if (snippet.command != id)
            continue;
        auto caret = LOWORD(static_cast<DWORD>(to_source(EM_GETSEL)));
        std::string indent = caret_indentation(caret);
        std::string indent_and_two = indent + "  ";
        std::string whole;
        for (int i = 0; i < snippet.piece_count; ++i) {
            const SnippetPiece& piece = snippet.pieces[i];
            const char* argument = piece.indent == Indent::caret           ? indent.c_str()
                                   : piece.indent == Indent::caret_and_two ? indent_and_two.c_str()
                                                                           : "";
            char text[512];
            format_editor_text(text, sizeof text, piece.text, {text_argument(argument)});
            whole += text;
        }
        if (!insert_into_source(whole.c_str(), g_editor.frame))
            return;
        size_t offset = snippet.caret == caret_before_end ? whole.size() - 1 : static_cast<size_t>(snippet.caret);
        auto at = static_cast<WORD>(caret + offset);
        to_source(EM_SETSEL, 0, MAKELONG(at, at));
        return;
    }
}

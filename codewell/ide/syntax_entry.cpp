// One entry of the Syntax box: its syntax and comments looked up in the
// system library's syntax texts (a built-in) or in the syntax file of its
// module (a user procedure "NAME [MODULE]"), and the syntax pasted into
// the source with the EXTERN DECLARE line a procedure of another module
// needs.
//
// The lines of a text are read with at most 79, 254 or 255 characters, as
// the format allows; a longer line comes in pieces. Names of modules and
// files may be in lower case on this host, so every lookup of an entry
// compares without regard to case.
#include "syntax_help.h"

#include "compiler_strings.h"
#include "compiler_text.h"
#include "editor_messages.h"
#include "editor_resources.h"
#include "editor_state.h"
#include "source_insertion.h"
#include "source_names.h"
#include "syntax_lines.h"
#include "system_library.h"

#include "ferrovat/syntax_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t entry_line_limit = 79;
constexpr size_t user_syntax_limit = 254;
constexpr size_t builtin_line_limit = 255;
constexpr int syntax_field_limit = 252;
constexpr int source_line_limit = 255;
// EXTERN DECLARE FUNCTION NAME: the words that name what a declaration declares.
constexpr size_t declaration_head_words = 4;
constexpr char user_syntax_extension[] = ".syn";
constexpr char module_extension[] = ".ZNX";

struct EntrySyntax {
    std::string syntax;
    std::string comments;  // lines ended by CR-LF, for the multi-line field
};

} // namespace

std::string selected_syntax_entry(HWND box)
{
    HWND list = GetDlgItem(box, IDC_SYNTAX_LIST);
    auto at = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
    if (at == LB_ERR)
        return {};
    std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(at), 0)) + 1, '\0');
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(at), pointer_to_lparam(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

namespace {

// The module of a user entry "NAME [MODULE]"; false for a built-in.
bool entry_module(const std::string& entry, std::string* module)
{
    size_t open = entry.find('['), close = entry.find(']');
    if (open == std::string::npos && close == std::string::npos)
        return false;
    if (open != std::string::npos && close != std::string::npos && close > open)
        *module = entry.substr(open + 1, close - open - 1);
    else
        module->clear();
    return true;
}

// The comment's lines ended by CR-LF (a CR before an LF counts as part of
// the LF).
std::string with_crlf(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n')
            out += '\r';
        out += text[i];
    }
    return out;
}

// The entry of the user's syntax file of `module`; false when the file or
// the entry is missing.
bool find_user_syntax(const std::string& module, const std::string& entry, EntrySyntax* found)
{
    std::string text;
    if (!read_text_file((module + user_syntax_extension).c_str(), &text))
        return false;
    TextLines lines(text);
    std::string_view line;
    bool is_found = false;
    while (!is_found && lines.next(entry_line_limit, &line))
        is_found = find_ignoring_case(line, entry) != std::string_view::npos;
    if (!is_found)
        return false;
    if (lines.next(user_syntax_limit, &line))
        found->syntax = without_line_end(line);
    while (lines.next(entry_line_limit, &line) && line.find(syntax_marker) == std::string_view::npos) {
        found->comments.append(without_line_end(line));
        found->comments += "\r\n";
    }
    return true;
}

// True when the line is the entry line of `name`: the first occurrence of
// the name stands directly between two markers.
bool is_entry_line(std::string_view line, std::string_view name)
{
    size_t at = find_ignoring_case(line, name);
    return at != std::string_view::npos && at > 0 && line[at - 1] == syntax_marker &&
           at + name.size() < line.size() && line[at + name.size()] == syntax_marker;
}

bool is_text_end(std::string_view line)
{
    return find_ignoring_case(without_line_end(line), syntax_end_marker) != std::string_view::npos;
}

// The entry of `name` in one syntax text: its syntax line and the comment
// after it, up to the next marker or the end of the text.
bool scan_builtin_text(std::string_view text, std::string_view name, EntrySyntax* found)
{
    text = text.substr(0, text.find_first_of(std::string_view("\0\x1a", 2)));
    TextLines lines(text);
    std::string_view line;
    while (lines.next(builtin_line_limit, &line)) {
        if (is_text_end(line))
            return false;
        if (!is_entry_line(line, name))
            continue;
        if (!lines.next(builtin_line_limit, &line) || is_text_end(line))
            return false;
        found->syntax = without_line_end(line);
        std::string_view rest = lines.rest();
        size_t end = rest.find(syntax_marker);
        found->comments = with_crlf(rest.substr(0, end));
        return true;
    }
    return false;
}

// The built-in's entry in the system library's text for its first
// character; false when the library has no such text or entry.
bool find_builtin_syntax(const std::string& name, EntrySyntax* found)
{
    if (name.empty())
        return false;
    SysDllSyntaxProc load = g_system_library.load_syntax[syntax_text_of(name[0])];
    HGLOBAL text = load ? load() : 0;
    if (!text)
        return false;
    bool is_found = false;
    if (const auto* bytes = static_cast<const char*>(LockResource(text))) {
        is_found = scan_builtin_text({bytes, GlobalSize(text)}, name, found);
        UnlockResource(text);
    }
    FreeResource(text);
    return is_found;
}

void show_found(HWND box, const EntrySyntax& found)
{
    SetDlgItemText(box, IDC_SYNTAX_TEXT, found.syntax.c_str());
    SetDlgItemText(box, IDC_SYNTAX_COMMENTS, found.comments.c_str());
}

// A box under no caption of its own: the system's default caption shows.
void tell_no_name(HWND box)
{
    editor_message_captioned(CompilerString::NoProcedureName, MB_ICONEXCLAMATION, {}, nullptr, box);
}

LRESULT to_source(UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    return SendMessage(g_editor.source, message, wparam, lparam);
}

bool is_name_letter(char c)
{
    return is_ansi_letter(c) || (c >= '0' && c <= '9') || c == '_';
}

// The words of a script line as the compiler reads them, in capitals: a
// name with its type sign, or a single sign; blanks only separate them.
std::vector<std::string> script_words(std::string_view line)
{
    std::vector<std::string> words;
    for (size_t at = 0; at < line.size();) {
        if (std::string_view(" \t\r\n").find(line[at]) != std::string_view::npos) {
            ++at;
            continue;
        }
        size_t end = at + 1;
        if (is_name_letter(line[at])) {
            while (end < line.size() && is_name_letter(line[end]))
                ++end;
            if (end < line.size() && std::string_view("#$%").find(line[end]) != std::string_view::npos)
                ++end;
        }
        std::string word(line.substr(at, end - at));
        for (char& c : word)
            c = ansi_upper(c);
        words.push_back(std::move(word));
        at = end;
    }
    return words;
}

// The EXTERN DECLARE line that a procedure of `module` needs; empty when a
// line of the source declares that procedure EXTERN already, however it is
// spaced and whatever its parameters are named: a second declaration of the
// name would not compile.
std::string declaration_needed(const std::string& syntax, const std::string& module)
{
    char declaration[512];
    size_t equals = syntax.find('=');
    std::string module_file = module + module_extension;
    if (equals != std::string::npos)
        format_editor_text(declaration, sizeof declaration, CompilerString::ExternDeclareFunction,
                           {text_argument(syntax.c_str() + equals + 1), text_argument(module_file.c_str())});
    else
        format_editor_text(declaration, sizeof declaration, CompilerString::ExternDeclareSub,
                           {text_argument(syntax.c_str()), text_argument(module_file.c_str())});
    std::vector<std::string> words = script_words(declaration);
    std::string head;
    for (size_t i = 0; i < words.size() && i < declaration_head_words; ++i)
        head += words[i] + " ";
    return source_contains_line(g_editor.source, head.c_str()) ? std::string() : std::string(declaration);
}

// Puts the text at the very start of the source through the clipboard, as
// the syntax goes in.
void paste_at_start(HWND box, const std::string& text)
{
    HWND field = GetDlgItem(box, IDC_SYNTAX_TEXT);
    SetWindowText(field, text.c_str());
    SendMessage(field, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    SendMessage(field, WM_CUT, 0, 0);
    to_source(EM_SETSEL, 0, MAKELONG(0, 0));
    to_source(WM_PASTE);
}

} // namespace

int show_syntax_entry(HWND box, bool copy, bool put_name)
{
    HWND list = GetDlgItem(box, IDC_SYNTAX_LIST);
    std::string entry = selected_syntax_entry(box);
    if (SendMessage(list, LB_GETCURSEL, 0, 0) == LB_ERR) {
        tell_no_name(box);
        return 0;
    }
    if (put_name)
        SetDlgItemText(box, IDC_SYNTAX_NAME, entry.c_str());
    for (char& c : entry)
        c = ansi_upper(c);
    SetDlgItemText(box, IDC_SYNTAX_TEXT, "");
    SetDlgItemText(box, IDC_SYNTAX_COMMENTS, "");
    EntrySyntax found;
    std::string module;
    if (entry_module(entry, &module)) {
        if (!find_user_syntax(module, entry, &found))
            return 0;
        SetDlgItemText(box, IDC_SYNTAX_TEXT, found.syntax.c_str());
        if (copy)
            return copy_syntax_to_source(box);
        SetDlgItemText(box, IDC_SYNTAX_COMMENTS, found.comments.c_str());
        return 0;
    }
    if (find_builtin_syntax(entry, &found) && !found.syntax.empty()) {
        show_found(box, found);
        return copy ? copy_syntax_to_source(box) : 0;
    }
    editor_message_captioned(CompilerString::NoHelpForEntry, MB_ICONEXCLAMATION, {}, entry.c_str(), box);
    return 0;
}

int copy_syntax_to_source(HWND box)
{
    std::string module;
    bool is_user_entry = entry_module(selected_syntax_entry(box), &module) && !module.empty();
    char syntax[syntax_field_limit + 1] = "";
    GetDlgItemText(box, IDC_SYNTAX_TEXT, syntax, sizeof syntax);
    if (!syntax[0]) {
        tell_no_name(box);
        return 0;
    }
    std::string declaration;
    if (is_user_entry && !names_equal(module.c_str(), module_base_name(g_editor.current_name).c_str()))
        declaration = declaration_needed(syntax, module);
    // The syntax and its declaration go in together or not at all.
    if (!source_has_room_for(std::strlen(syntax) + declaration.size())) {
        tell_source_full(box);
        return 0;
    }
    HWND field = GetDlgItem(box, IDC_SYNTAX_TEXT);
    SendMessage(field, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    SendMessage(field, WM_COPY, 0, 0);
    auto kept = static_cast<DWORD>(to_source(EM_GETSEL));
    SetFocus(g_editor.source);
    to_source(WM_PASTE);
    if (!declaration.empty())
        paste_at_start(box, declaration);
    auto start = static_cast<WORD>(LOWORD(kept) + declaration.size());
    to_source(EM_SETSEL, 0, MAKELONG(start, start + std::strlen(syntax)));
    SetFocus(g_editor.frame);
    return 1;
}

int source_contains_line(HWND edit, const char* text)
{
    auto count = static_cast<int>(SendMessage(edit, EM_GETLINECOUNT, 0, 0));
    if (count <= 0)
        return 0;
    std::vector<std::string> sought = script_words(text);
    for (int line = 0; line < count; ++line) {
        std::vector<std::string> words = script_words(edit_line(edit, line, source_line_limit));
        if (std::search(words.begin(), words.end(), sought.begin(), sought.end()) != words.end())
            return 1;
    }
    return 0;
}

// The search over the source control's lines. A line is read whole (its
// length from EM_LINELENGTH), so a selection or a match beyond any column
// is taken from what was read and nothing lies past it.
#include "search.h"

#include "compiler_strings.h"
#include "compiler_text.h"
#include "editor_messages.h"
#include "editor_selection.h"
#include "editor_state.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

LRESULT to_source(UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    return SendMessage(g_editor.source, message, wparam, lparam);
}

// The line's text as the control holds it, whole: one buffer as large as
// the control's text can be serves every line.
std::string_view line_text(int line)
{
    static char s_line[0x10000];
    WORD size = 0xFFFF;
    std::memcpy(s_line, &size, sizeof size);
    auto copied = static_cast<size_t>(to_source(EM_GETLINE, static_cast<WPARAM>(line), pointer_to_lparam(s_line)));
    return {s_line, copied < sizeof s_line ? copied : 0};
}

// The text in the case the search compares: upper case unless the case
// switch is on.
std::string folded(std::string_view text)
{
    std::string out(text);
    if (!g_editor.is_case_sensitive)
        for (char& c : out)
            c = ansi_upper(c);
    return out;
}

struct Selection {
    int start, end;
};

Selection selection()
{
    auto value = static_cast<DWORD>(to_source(EM_GETSEL));
    return {LOWORD(value), HIWORD(value)};
}

void select(int start, int end) { to_source(EM_SETSEL, 0, MAKELONG(start, end)); }

// The selected characters on the selection's first line, at most the
// search text's limit; `whole` tells whether that is all of the selection.
std::string selected_text(bool* whole = nullptr)
{
    Selection s = selection();
    int line = static_cast<int>(to_source(EM_LINEFROMCHAR, static_cast<WPARAM>(s.start)));
    int column = s.start - static_cast<int>(to_source(EM_LINEINDEX, static_cast<WPARAM>(line)));
    std::string_view text = line_text(line);
    size_t from = static_cast<size_t>(column) < text.size() ? static_cast<size_t>(column) : text.size();
    size_t wanted = static_cast<size_t>(s.end - s.start);
    std::string taken(text.substr(from, wanted < search_text_limit ? wanted : search_text_limit));
    if (whole)
        *whole = taken.size() == wanted;
    return taken;
}

void show_position(int line, int column)
{
    char text[64];
    format_editor_text(text, sizeof text, CompilerString::StatusPosition,
                       {number_argument(line + 1), number_argument(column + 1)});
    SetWindowText(g_editor.status, text);
}

// The first (forward) or last match in `text` at or after `from` (forward)
// or wholly before `to` (backward); npos when none.
size_t match_in(std::string_view text, std::string_view pattern, bool forward, size_t from, size_t to)
{
    if (forward)
        return from <= text.size() ? text.find(pattern, from) : std::string_view::npos;
    if (to < pattern.size())
        return std::string_view::npos;
    return text.substr(0, to).rfind(pattern);
}

void tell_not_found(bool forward)
{
    SetWindowText(g_editor.status, "");
    char caption[256];
    load_string_resource(caption, forward ? CompilerString::FindNextCaption : CompilerString::FindPriorCaption);
    editor_message_captioned(CompilerString::NotFound, MB_ICONINFORMATION, {text_argument(g_editor.search_text)},
                             caption);
}

} // namespace

bool find_text(bool forward)
{
    Selection s = selection();
    int start_line = static_cast<int>(to_source(EM_LINEFROMCHAR, static_cast<WPARAM>(s.start)));
    int column = s.start - static_cast<int>(to_source(EM_LINEINDEX, static_cast<WPARAM>(start_line)));
    bool is_box_open = g_editor.search_box != 0;
    if (!is_box_open && s.start != s.end) {
        std::string taken = selected_text();
        copy_text(g_editor.search_text, sizeof g_editor.search_text, taken.c_str());
        if (forward)
            column += static_cast<int>(taken.size());
    }
    if (!g_editor.search_text[0])
        return false;
    std::string pattern = folded(g_editor.search_text);
    int last_line = static_cast<int>(to_source(EM_GETLINECOUNT)) - 1;
    for (int line = start_line; forward ? line <= last_line : line >= 0; line += forward ? 1 : -1) {
        std::string text = folded(line_text(line));
        bool is_start = line == start_line;
        size_t from = is_start && forward ? static_cast<size_t>(column) : 0;
        size_t to = is_start && !forward ? static_cast<size_t>(column) : text.size();
        size_t at = match_in(text, pattern, forward, from, to);
        if (at == std::string_view::npos)
            continue;
        int first = static_cast<int>(to_source(EM_LINEINDEX, static_cast<WPARAM>(line))) + static_cast<int>(at);
        show_position(line, static_cast<int>(at));
        select(first, first + static_cast<int>(pattern.size()));
        if (!is_box_open)
            SetFocus(g_editor.frame);
        return true;
    }
    if (!is_box_open)
        tell_not_found(forward);
    if (forward)
        collapse_selection_to_end();
    else
        collapse_selection_to_start();
    return false;
}

bool find_with_wrap()
{
    if (find_text(true))
        return true;
    Selection kept = selection();
    select(0, 0);
    if (find_text(true))
        return true;
    select(kept.start, kept.end);
    return false;
}

bool is_search_text_selected()
{
    Selection s = selection();
    if (s.start == s.end)
        return false;
    bool whole = false;
    std::string taken = selected_text(&whole);
    if (!whole)
        return false;
    if (taken == g_editor.search_text)
        return true;
    return !g_editor.is_case_sensitive && names_equal(taken.c_str(), g_editor.search_text);
}

void replace_selection() { to_source(EM_REPLACESEL, 0, pointer_to_lparam(g_editor.replace_text)); }

int replace_all()
{
    int count = 0;
    while (find_text(true)) {
        replace_selection();
        ++count;
    }
    return count;
}

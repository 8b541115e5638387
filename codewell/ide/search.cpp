// The search over the source control's lines. A line is read whole (its
// length from EM_LINELENGTH), so a selection or a match beyond any column
// is taken from what was read and nothing lies past it.
#include "search.h"

#include "compiler_strings.h"
#include "compiler_text.h"
#include "editor_messages.h"
#include "editor_selection.h"
#include "editor_state.h"
#include "source_insertion.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

LRESULT to_source(UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
{
    return SendMessage(g_editor.source, message, wparam, lparam);
}

// Upper case unless the case switch is on: the case the search compares.
void fold(char* text, size_t length)
{
    if (!g_editor.is_case_sensitive)
        for (size_t i = 0; i < length; ++i)
            text[i] = ansi_upper(text[i]);
}

// The line's text as the control holds it, whole: one buffer as large as
// the control's text can be serves every line. With `is_folded` the text is
// folded in the buffer itself.
std::string_view line_text(int line, bool is_folded = false)
{
    static char s_line[0x10000];
    WORD size = 0xFFFF;
    std::memcpy(s_line, &size, sizeof size);
    auto copied = static_cast<size_t>(to_source(EM_GETLINE, static_cast<WPARAM>(line), pointer_to_lparam(s_line)));
    if (copied >= sizeof s_line)
        copied = 0;
    if (is_folded)
        fold(s_line, copied);
    return {s_line, copied};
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

// The folded pattern with the characters that fold to its first one.
struct Pattern {
    std::string text;
    char firsts[4];
    int first_count = 0;
};

Pattern pattern_of(const char* search_text)
{
    Pattern p{search_text, {}, 0};
    fold(p.text.data(), p.text.size());
    for (unsigned c = 1; c < 256 && p.first_count < 4 && !p.text.empty(); ++c)
        if (ansi_upper(static_cast<char>(c)) == p.text[0])
            p.firsts[p.first_count++] = static_cast<char>(c);
    return p;
}

// The first match at or after `from` in a line that is not folded: the
// characters that fold to the pattern's first one are looked for with
// memchr, and only there is the rest compared folded, so a forward search
// does not fold whole lines.
size_t find_forward(std::string_view text, const Pattern& p, size_t from)
{
    if (g_editor.is_case_sensitive)
        return text.find(p.text, from);
    if (p.text.empty() || p.text.size() > text.size())
        return std::string_view::npos;
    size_t last_start = text.size() - p.text.size();
    while (from <= last_start) {
        const char* nearest = nullptr;
        for (int i = 0; i < p.first_count; ++i) {
            const void* at = std::memchr(text.data() + from, p.firsts[i], last_start + 1 - from);
            if (at && (!nearest || at < nearest))
                nearest = static_cast<const char*>(at);
        }
        if (!nearest)
            return std::string_view::npos;
        size_t at = static_cast<size_t>(nearest - text.data());
        size_t k = 1;
        while (k < p.text.size() && ansi_upper(text[at + k]) == p.text[k])
            ++k;
        if (k == p.text.size())
            return at;
        from = at + 1;
    }
    return std::string_view::npos;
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
    Pattern pattern = pattern_of(g_editor.search_text);
    int last_line = static_cast<int>(to_source(EM_GETLINECOUNT)) - 1;
    for (int line = start_line; forward ? line <= last_line : line >= 0; line += forward ? 1 : -1) {
        bool is_start = line == start_line;
        size_t at = std::string_view::npos;
        if (forward) {
            std::string_view text = line_text(line);
            size_t from = is_start ? static_cast<size_t>(column) : 0;
            if (from <= text.size())
                at = find_forward(text, pattern, from);
        } else {
            // A match wholly before the column (on the start line), the last one.
            std::string_view text = line_text(line, true);
            size_t to = is_start && static_cast<size_t>(column) < text.size() ? static_cast<size_t>(column) : text.size();
            if (to >= pattern.text.size())
                at = text.substr(0, to).rfind(pattern.text);
        }
        if (at == std::string_view::npos)
            continue;
        int first = static_cast<int>(to_source(EM_LINEINDEX, static_cast<WPARAM>(line))) + static_cast<int>(at);
        show_position(line, static_cast<int>(at));
        select(first, first + static_cast<int>(pattern.text.size()));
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

bool replace_selection()
{
    if (!source_has_room_for(std::strlen(g_editor.replace_text)))
        return false;
    to_source(EM_REPLACESEL, 0, pointer_to_lparam(g_editor.replace_text));
    return true;
}

int replace_all(bool* is_complete)
{
    *is_complete = true;
    int count = 0;
    while (find_text(true)) {
        if (!replace_selection()) {
            *is_complete = false;
            break;
        }
        ++count;
    }
    return count;
}

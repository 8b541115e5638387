// The changes that typing, deleting and the clipboard make to the value of
// a picture-template edit (see picture_edit.h).
//
// A template keeps each character at its position, so typing overwrites the
// character at the caret, and deleting turns characters into blanks; only
// what reaches the end of the value is removed, which shortens it.
#include "picture_edit.h"

#include "win/clipboard.h"
#include "win/controls.h"
#include "win/dialogs.h"
#include "win/kernel_memory.h"

#include <algorithm>

namespace znldll {

namespace {

int selection_start(const PictureEditState& s) { return std::min(s.anchor, s.caret); }
int selection_end(const PictureEditState& s) { return std::max(s.anchor, s.caret); }
bool has_selection(const PictureEditState& s) { return s.anchor != s.caret; }
bool is_read_only(HWND edit) { return (GetWindowLong(edit, GWL_STYLE) & ES_READONLY) != 0; }

void notify_parent(HWND edit, WORD code)
{
    if (HWND parent = GetParent(edit))
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(edit)), MAKELONG(edit, code));
}

// Removes what reaches the end of the value, blanks the rest of the range.
void delete_range(std::string& value, int from, int to)
{
    to = std::min(to, static_cast<int>(value.size()));
    if (from >= to)
        return;
    if (to == static_cast<int>(value.size()))
        value.resize(static_cast<size_t>(from));
    else
        std::fill(value.begin() + from, value.begin() + to, ' ');
}

bool is_accepted(const PictureEditState& s, int at, char ch)
{
    return at < edit_templates::input_position_count(s.pairs) &&
           edit_templates::position_accepts(s.pairs, display_position(s.pairs, at), ch);
}

// The case of a character typed at a position: the template's U and L, else
// the edit's ES_UPPERCASE and ES_LOWERCASE.
char typed_character(HWND edit, const PictureEditState& s, int at, char ch)
{
    using edit_templates::TypedCase;
    TypedCase typed = edit_templates::typed_case(s.pairs, display_position(s.pairs, at));
    DWORD style = static_cast<DWORD>(GetWindowLong(edit, GWL_STYLE));
    if (typed == TypedCase::Unchanged && (style & ES_UPPERCASE))
        typed = TypedCase::Upper;
    else if (typed == TypedCase::Unchanged && (style & ES_LOWERCASE))
        typed = TypedCase::Lower;
    return edit_templates::in_typed_case(ch, typed);
}

enum class Placing { Placed, Refused, Full };

// Puts a character at value position `at` (at most the value's end).
Placing place(HWND edit, const PictureEditState& s, std::string& value, int at, char ch)
{
    if (!is_accepted(s, at, ch))
        return Placing::Refused;
    if (at >= static_cast<int>(value.size()) && static_cast<int>(value.size()) >= s.limit)
        return Placing::Full;
    ch = typed_character(edit, s, at, ch);
    if (at < static_cast<int>(value.size()))
        value[static_cast<size_t>(at)] = ch;
    else
        value += ch;
    return Placing::Placed;
}

// The selection replaced by the characters of `text` up to its first line
// end, each placed as if typed; the first that cannot be placed ends the
// text, with a beep when its position refuses it and EN_MAXTEXT when the
// limit is reached.
void place_text(HWND edit, PictureEditState& s, const char* text)
{
    std::string value = s.value;
    delete_range(value, selection_start(s), selection_end(s));
    int at = selection_start(s);
    for (const char* p = text; *p && *p != '\r' && *p != '\n'; ++p, ++at) {
        Placing placing = place(edit, s, value, at, *p);
        if (placing == Placing::Refused)
            MessageBeep(0);
        if (placing == Placing::Full)
            notify_parent(edit, EN_MAXTEXT);
        if (placing != Placing::Placed)
            break;
    }
    apply_value(edit, s, value, at, at);
}

void erase(HWND edit, PictureEditState& s, int from, int to)
{
    std::string value = s.value;
    delete_range(value, from, to);
    apply_value(edit, s, value, from, from);
}

} // namespace

void apply_value(HWND edit, PictureEditState& s, const std::string& value, int anchor, int caret)
{
    if (value != s.value) {
        std::string old_value = s.value;
        char old_display[TEMPLATE_TEXT_SIZE], new_display[TEMPLATE_TEXT_SIZE];
        display_of_value(s.pairs, s.value, old_display);
        std::memcpy(s.value, value.c_str(), value.size() + 1);
        display_of_value(s.pairs, s.value, new_display);
        const int length = static_cast<int>(std::strlen(new_display));
        int first = 0, last = length;
        while (first < length && new_display[first] == old_display[first])
            ++first;
        while (last > first && new_display[last - 1] == old_display[last - 1])
            --last;
        // A value that changed by blanks at its end shows the same; the
        // blank at the first changed place is replaced by itself, so that
        // the EDIT still reports the change.
        if (first == last) {
            size_t same = 0;
            while (old_value[same] && old_value[same] == value[same])
                ++same;
            first = display_position(s.pairs, static_cast<int>(same));
            last = std::min(first + 1, length);
        }
        s.anchor = static_cast<WORD>(anchor);
        s.caret = static_cast<WORD>(caret);
        std::string changed(new_display + first, static_cast<size_t>(last - first));
        call_edit(edit, EM_SETSEL, 0, MAKELONG(first, last));
        call_edit(edit, EM_REPLACESEL, 0, pointer_to_lparam(changed.c_str()));
    } else {
        s.anchor = static_cast<WORD>(anchor);
        s.caret = static_cast<WORD>(caret);
    }
    show_selection(edit, s);
}

void type_character(HWND edit, PictureEditState& s, char ch)
{
    if (is_read_only(edit))
        return;
    if (!is_accepted(s, selection_start(s), ch)) {
        MessageBeep(0);
        return;
    }
    char text[2] = {ch, '\0'};
    place_text(edit, s, text);
}

void erase_backward(HWND edit, PictureEditState& s)
{
    if (is_read_only(edit))
        return;
    if (has_selection(s))
        erase(edit, s, selection_start(s), selection_end(s));
    else if (s.caret > 0)
        erase(edit, s, s.caret - 1, s.caret);
}

void erase_forward(HWND edit, PictureEditState& s)
{
    if (is_read_only(edit))
        return;
    if (has_selection(s))
        erase(edit, s, selection_start(s), selection_end(s));
    else if (s.caret < value_length(s))
        erase(edit, s, s.caret, s.caret + 1);
}

void copy_selection(HWND edit, const PictureEditState& s)
{
    if (!has_selection(s) || !OpenClipboard(edit))
        return;
    int count = selection_end(s) - selection_start(s);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(count) + 1);
    if (char* bytes = block ? static_cast<char*>(GlobalLock(block)) : nullptr) {
        std::memcpy(bytes, s.value + selection_start(s), static_cast<size_t>(count));
        bytes[count] = '\0';
        GlobalUnlock(block);
        EmptyClipboard();
        SetClipboardData(CF_TEXT, block);
    } else if (block) {
        GlobalFree(block);
    }
    CloseClipboard();
}

void cut_selection(HWND edit, PictureEditState& s)
{
    if (is_read_only(edit) || !has_selection(s))
        return;
    copy_selection(edit, s);
    erase(edit, s, selection_start(s), selection_end(s));
}

void paste_clipboard(HWND edit, PictureEditState& s)
{
    if (is_read_only(edit) || !OpenClipboard(edit))
        return;
    std::string text;
    if (HGLOBAL data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            text.assign(bytes, strnlen(bytes, GlobalSize(data)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (!text.empty())
        place_text(edit, s, text.c_str());
}

void replace_selection(HWND edit, PictureEditState& s, const char* text) { place_text(edit, s, text); }

void clear_selection(HWND edit, PictureEditState& s)
{
    if (!is_read_only(edit) && has_selection(s))
        erase(edit, s, selection_start(s), selection_end(s));
}

} // namespace znldll

// The class "tbpic" and its window procedure (see picture_edit.h).
#include "picture_edit.h"

#include "znldll.h"
#include "znldll_classes.h"

#include "win/controls.h"
#include "win/kernel_memory.h"

#include <algorithm>
#include <cstring>

namespace znldll {

namespace {

// The EDIT's own limit at first; EM_LIMITTEXT 0 lifts the limit to the most
// an EDIT holds.
constexpr WORD DEFAULT_LIMIT = 30000;
constexpr WORD NO_LIMIT = 0xFFFF;

WNDPROC s_edit_proc = nullptr;
// The window word that holds the state block, after the EDIT's own words.
int s_state_word = 0;

// The state block of the window, locked while the object lives.
class LockedState {
public:
    explicit LockedState(HWND edit)
        : m_block(GetWindowWord(edit, s_state_word)),
          m_state(m_block ? static_cast<PictureEditState*>(GlobalLock(m_block)) : nullptr)
    {
    }
    ~LockedState()
    {
        if (m_state)
            GlobalUnlock(m_block);
    }
    LockedState(const LockedState&) = delete;
    LockedState& operator=(const LockedState&) = delete;
    PictureEditState* get() const { return m_state; }

private:
    HGLOBAL m_block;
    PictureEditState* m_state;
};

BOOL create_state(HWND edit)
{
    HGLOBAL block = GlobalAlloc(GHND, sizeof(PictureEditState));
    auto* s = block ? static_cast<PictureEditState*>(GlobalLock(block)) : nullptr;
    if (!s) {
        if (block)
            GlobalFree(block);
        return FALSE;
    }
    s->limit = DEFAULT_LIMIT;
    GlobalUnlock(block);
    SetWindowWord(edit, s_state_word, block);
    return TRUE;
}

void free_state(HWND edit)
{
    if (HGLOBAL block = SetWindowWord(edit, s_state_word, 0))
        GlobalFree(block);
}

std::string edit_text(HWND edit)
{
    std::string text(static_cast<size_t>(call_edit(edit, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    call_edit(edit, WM_GETTEXT, static_cast<WPARAM>(text.size()), pointer_to_lparam(text.data()));
    return text.c_str();
}

// WM_SETTEXT with a template: the value as the template holds it, the
// caret at its start; the EDIT clears its modified flag and notifies.
LRESULT set_value_text(HWND edit, PictureEditState& s, const char* text)
{
    fit_value(s.pairs, text ? text : "", s.value);
    char display[TEMPLATE_TEXT_SIZE];
    display_of_value(s.pairs, s.value, display);
    s.anchor = s.caret = 0;
    LRESULT result = call_edit(edit, WM_SETTEXT, 0, pointer_to_lparam(display));
    show_selection(edit, s);
    return result;
}

// The template, or none: the value is kept as far as the new template
// holds it. A template edit scrolls, so that every position of its fixed
// display can be edited whatever the window's width.
LRESULT set_template(HWND edit, PictureEditState& s, const char* template_text)
{
    std::string value = has_template(s) ? std::string(s.value) : edit_text(edit);
    char text[edit_templates::TEMPLATE_TEXT_LIMIT + 1] = "";
    if (template_text)
        std::memcpy(text, template_text, strnlen(template_text, edit_templates::TEMPLATE_TEXT_LIMIT));
    edit_templates::build_template_pairs(s.pairs, text);
    if (!has_template(s)) {
        call_edit(edit, EM_LIMITTEXT, s.limit == NO_LIMIT ? 0 : s.limit, 0);
        return call_edit(edit, WM_SETTEXT, 0, pointer_to_lparam(value.c_str()));
    }
    SetWindowLong(edit, GWL_STYLE, GetWindowLong(edit, GWL_STYLE) | ES_AUTOHSCROLL);
    call_edit(edit, EM_LIMITTEXT, 0, 0);
    return set_value_text(edit, s, value.c_str());
}

LRESULT get_value_text(const PictureEditState& s, int size, char* buffer)
{
    if (!buffer || size <= 0)
        return 0;
    int count = std::min(value_length(s), size - 1);
    std::memcpy(buffer, s.value, static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}

// EM_SETSEL in characters of the value: a start of 0xFFFF keeps the caret
// and drops the selection; both ends are clamped to the value.
void set_selection(HWND edit, PictureEditState& s, WORD start, WORD end)
{
    int length = value_length(s);
    if (start == 0xFFFF) {
        s.anchor = s.caret;
    } else {
        s.anchor = static_cast<WORD>(std::min<int>(start, length));
        s.caret = static_cast<WORD>(std::min<int>(end, length));
    }
    show_selection(edit, s);
}

int previous_word(const PictureEditState& s)
{
    int at = s.caret;
    while (at > 0 && s.value[at - 1] == ' ')
        --at;
    while (at > 0 && s.value[at - 1] != ' ')
        --at;
    return at;
}

int next_word(const PictureEditState& s)
{
    int at = s.caret;
    int length = value_length(s);
    while (at < length && s.value[at] != ' ')
        ++at;
    while (at < length && s.value[at] == ' ')
        ++at;
    return at;
}

// The caret keys move over the value's characters, so the caret never
// stands on a literal; other keys are the EDIT's.
LRESULT on_key(HWND edit, PictureEditState& s, WPARAM key, LPARAM lparam)
{
    bool is_shift = GetKeyState(VK_SHIFT) < 0, is_ctrl = GetKeyState(VK_CONTROL) < 0;
    int length = value_length(s);
    int to = s.caret;
    switch (key) {
    case VK_LEFT:
    case VK_UP: to = is_ctrl ? previous_word(s) : std::max(0, to - 1); break;
    case VK_RIGHT:
    case VK_DOWN: to = is_ctrl ? next_word(s) : std::min(length, to + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = length; break;
    case VK_DELETE:
        if (is_shift)
            SendMessage(edit, WM_CUT, 0, 0);
        else
            erase_forward(edit, s);
        return 0;
    default: return call_edit(edit, WM_KEYDOWN, key, lparam);
    }
    s.caret = static_cast<WORD>(to);
    if (!is_shift)
        s.anchor = s.caret;
    show_selection(edit, s);
    return 0;
}

LRESULT on_char(HWND edit, PictureEditState& s, WPARAM ch, LPARAM lparam)
{
    if (ch == VK_BACK)
        erase_backward(edit, s);
    else if (ch >= ' ' && ch <= 0xFF)
        type_character(edit, s, static_cast<char>(ch));
    else
        return call_edit(edit, WM_CHAR, ch, lparam);
    return 0;
}

// The EDIT placed its selection by the mouse; the state takes it over in
// value characters (a place on a literal or past the value's end counts as
// the next value position) and the EDIT shows it on input positions. A
// press without Shift and a double click start a selection anew; a drag
// moves the caret's end.
LRESULT on_mouse(HWND edit, PictureEditState& s, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = call_edit(edit, message, wparam, lparam);
    DWORD selection = static_cast<DWORD>(call_edit(edit, EM_GETSEL, 0, 0));
    int length = value_length(s);
    auto to_value = [&](int display) { return static_cast<WORD>(std::min(value_position(s.pairs, display), length)); };
    bool restarts = message == WM_LBUTTONDBLCLK || (message == WM_LBUTTONDOWN && !(wparam & MK_SHIFT));
    if (restarts) {
        s.anchor = to_value(LOWORD(selection));
        s.caret = to_value(HIWORD(selection));
    } else {
        bool starts_at_anchor = LOWORD(selection) == display_position(s.pairs, s.anchor);
        s.caret = to_value(starts_at_anchor ? HIWORD(selection) : LOWORD(selection));
    }
    show_selection(edit, s);
    return result;
}

LRESULT on_limit(HWND edit, PictureEditState& s, WPARAM limit)
{
    s.limit = limit ? static_cast<WORD>(std::min<WPARAM>(limit, NO_LIMIT)) : NO_LIMIT;
    return has_template(s) ? 0 : call_edit(edit, EM_LIMITTEXT, limit, 0);
}

// The messages of an edit that has a template.
LRESULT dispatch(HWND edit, PictureEditState& s, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_SETTEXT: return set_value_text(edit, s, lparam_to_text(lparam).c_str());
    case WM_GETTEXT:
        return get_value_text(s, static_cast<int>(lparam_buffer_room(lparam, wparam)), static_cast<char*>(lparam_to_pointer(lparam)));
    case WM_GETTEXTLENGTH: return value_length(s);
    case EM_GETSEL: return MAKELONG(std::min(s.anchor, s.caret), std::max(s.anchor, s.caret));
    case EM_SETSEL: set_selection(edit, s, LOWORD(lparam), HIWORD(lparam)); return 0;
    case WM_KEYDOWN: return on_key(edit, s, wparam, lparam);
    case WM_CHAR: return on_char(edit, s, wparam, lparam);
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return on_mouse(edit, s, message, wparam, lparam);
    case WM_COPY: copy_selection(edit, s); return 0;
    case WM_CUT: cut_selection(edit, s); return 0;
    case WM_PASTE: paste_clipboard(edit, s); return 0;
    case WM_CLEAR: clear_selection(edit, s); return 0;
    case EM_REPLACESEL: replace_selection(edit, s, lparam_to_text(lparam).c_str()); return 0;
    case WM_UNDO:
    case EM_UNDO:
    case EM_CANUNDO: return FALSE;
    }
    return call_edit(edit, message, wparam, lparam);
}

LRESULT CALLBACK picture_edit_proc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE && !create_state(edit))
        return FALSE;
    if (message == WM_NCDESTROY) {
        free_state(edit);
        return call_edit(edit, message, wparam, lparam);
    }
    LockedState locked(edit);
    PictureEditState* s = locked.get();
    if (!s)
        return call_edit(edit, message, wparam, lparam);
    if (message == PICTURE_EDIT_SET_TEMPLATE)
        return set_template(edit, *s, static_cast<const char*>(lparam_to_pointer(lparam)));
    if (message == EM_LIMITTEXT)
        return on_limit(edit, *s, wparam);
    if (!has_template(*s))
        return call_edit(edit, message, wparam, lparam);
    return dispatch(edit, *s, message, wparam, lparam);
}

} // namespace

LRESULT call_edit(HWND edit, UINT message, WPARAM wparam, LPARAM lparam)
{
    return CallWindowProc(s_edit_proc, edit, message, wparam, lparam);
}

void show_selection(HWND edit, const PictureEditState& s)
{
    call_edit(edit, EM_SETSEL, 0, MAKELONG(display_position(s.pairs, s.anchor), display_position(s.pairs, s.caret)));
}

BOOL register_picture_edit_class(HINSTANCE instance)
{
    WNDCLASS edit{};
    BOOL is_registered = register_superclass(instance, "EDIT", PICTURE_EDIT_CLASS, picture_edit_proc,
                                             static_cast<int>(sizeof(HGLOBAL)), &edit);
    s_edit_proc = edit.lpfnWndProc;
    s_state_word = edit.cbWndExtra;
    return is_registered;
}

} // namespace znldll

// The EDIT class: its window procedure, the EM_ messages and the one path
// every change of the text takes.
//
// A change made by the user (typing, cutting, pasting, clearing,
// EM_REPLACESEL) keeps to the limit (EM_LIMITTEXT, 30,000 characters at
// first, at most 65,535): what does not fit is cut and EN_MAXTEXT sent.
// WM_SETTEXT ignores the limit but refuses a text beyond the 64 KB the
// control holds, whole, with EN_ERRSPACE. Each change sends EN_UPDATE, then EN_CHANGE, to
// the parent; WM_SETTEXT does so for single-line edits only. The text given
// to CreateWindow is the first text; the instance given to it is kept as
// the window's instance and nothing more.
#include "user/controls/edit.h"

#include <algorithm>
#include <cstring>

#include "user/controls/control_classes.h"
#include "user/controls/control_support.h"

namespace platform {
namespace {

// Keeps the text, selection, undo copy and line table of each edit window and answers its
// messages. EditWndProc finds the window's state and hands it to dispatch, which picks the
// handler. Cutting, pasting, clearing and EM_REPLACESEL go through replace_selection, which trims
// the new text, saves the undo copy and changes s.text; set_text, undo and on_create change it
// themselves. All of them then call text_changed, which must run before anything reads s.lines,
// because the lines hold offsets into s.text. The anchor and caret are offsets too, in either
// order, so code that needs a range uses selection_start and selection_end.
ControlStates<EditState> s_edits;


// A position clamped to the text and moved off the middle of a CR LF.
int clamp_position(const EditState& s, int index)
{
    index = std::clamp(index, 0, s.length());
    // In "a\r\nb" position 2 lies between the CR and the LF and becomes 1, so a clamped position
    // does not split the pair. In a single-line edit the two count as separate characters and the
    // position stays.
    if (index > 0 && index < s.length() && s.text[static_cast<size_t>(index - 1)] == '\r' &&
        s.text[static_cast<size_t>(index)] == '\n' && s.is_multiline())
        --index;
    return index;
}

// The order matters: the lines are broken anew first, because the next step needs their count. If
// 12 lines shrink to 4 while first_line is 9, it drops to 3, and only then is the caret scrolled
// to.
void text_changed(EditState& s)
{
    break_lines(s);
    s.first_line = std::min(s.first_line, static_cast<int>(s.lines.size()) - 1);
    InvalidateRect(s.hwnd, nullptr, TRUE);
    scroll_to_caret(s);
}

// The text as WM_GETTEXT gives it: with EM_FMTLINES, soft breaks as CR CR LF.
std::string text_out(const EditState& s)
{
    if (!s.formats_lines || !s.is_multiline())
        return s.text;
    std::string out;
    // Room for three more characters per line covers even the case where every line is wrapped.
    out.reserve(s.text.size() + s.lines.size() * 3);
    for (const EditLine& l : s.lines) {
        out.append(s.text, static_cast<size_t>(l.start), static_cast<size_t>(l.length + l.break_length));
        // Hard breaks were copied with the line itself, through break_length; only a soft break
        // needs characters of its own. "abcdef" wrapped after "abc" comes out as "abc\r\r\ndef",
        // nine characters.
        if (l.is_wrapped)
            out += "\r\r\n";
    }
    return out;
}

LRESULT get_text(const EditState& s, int size, char* buffer)
{
    if (!buffer || size <= 0)
        return 0;
    std::string out = text_out(s);
    // The size counts the terminating 0: a size of 5 takes four characters of "abcdef" and returns
    // 4, and a size of 1 writes just the 0 and returns 0.
    size_t count = std::min(out.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, out.data(), count);
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

LRESULT set_text(EditState& s, LPCSTR text)
{
    size_t length = std::strlen(text);
    // Checked before any field is touched, so a refused text leaves the old one with its selection
    // and undo copy. A text of exactly edit_capacity characters is accepted.
    if (length > edit_capacity) {
        notify_parent(s.hwnd, EN_ERRSPACE);
        return FALSE;
    }
    s.text.assign(text, length);
    // The selection, scroll position and undo copy all refer to the old text, so they are reset
    // before text_changed scrolls to the caret.
    s.anchor = s.caret = 0;
    s.first_line = 0;
    s.x_offset = 0;
    s.is_modified = false;
    s.can_undo = false;
    s.is_typing_run = false;
    text_changed(s);
    if (!s.is_multiline()) {
        notify_parent(s.hwnd, EN_UPDATE);
        notify_parent(s.hwnd, EN_CHANGE);
    }
    return TRUE;
}

// How much of `inserted` the width of a single-line edit without
// ES_AUTOHSCROLL takes.
size_t fitting_in_width(const EditState& s, const std::string& before, const std::string& inserted, const std::string& after)
{
    int room = s.format.right - s.format.left;
    auto width = [&](const std::string& t) {
        int w = 0;
        // The cast to unsigned char matters: where char is signed, characters above 127 would
        // otherwise index before the start of the table.
        for (char c : t)
            w += s.widths[static_cast<unsigned char>(s.is_password() ? s.password_char : c)];
        return w;
    };
    int used = width(before) + width(after);
    size_t n = 0;
    // Takes characters from the front until one no longer fits. With a room of 100, 80 used and
    // characters 8 wide, two fit (88, 96) and the third would reach 104, so the answer is 2.
    while (n < inserted.size() && used + s.widths[static_cast<unsigned char>(inserted[n])] <= room)
        used += s.widths[static_cast<unsigned char>(inserted[n++])];
    return n;
}

void remember_undo(EditState& s, EditChange kind, int start)
{
    // Characters typed one after another share one undo copy: typing "abc" saves the text before
    // the "a" and keeps that copy for "b" and "c", so one undo removes all three. Typing over a
    // selection starts a new copy, as does typing after the run was ended by a moved selection, an
    // undo or an emptied undo buffer.
    bool continues_run = kind == EditChange::Typed && s.is_typing_run && s.can_undo && start == s.caret &&
                         s.selection_start() == s.selection_end();
    if (!continues_run) {
        // This must happen before the caller changes s.text, since the copy is the state undo
        // returns to.
        s.undo_text = s.text;
        s.undo_anchor = s.anchor;
        s.undo_caret = s.caret;
        s.can_undo = true;
    }
    s.is_typing_run = kind == EditChange::Typed;
}

// Swaps the current text and selection with the saved ones rather than dropping them, so a second
// undo brings the undone change back. can_undo stays set for that reason.
LRESULT undo(EditState& s)
{
    if (!s.can_undo)
        return FALSE;
    std::swap(s.text, s.undo_text);
    std::swap(s.anchor, s.undo_anchor);
    std::swap(s.caret, s.undo_caret);
    // Ends the run, so the next typed character saves a fresh copy instead of relying on the one
    // just swapped.
    s.is_typing_run = false;
    s.is_modified = true;
    // Clamped only after the swap, because the positions have to be valid in the restored text.
    s.anchor = clamp_position(s, s.anchor);
    s.caret = clamp_position(s, s.caret);
    text_changed(s);
    notify_parent(s.hwnd, EN_UPDATE);
    notify_parent(s.hwnd, EN_CHANGE);
    return TRUE;
}

// The buffer's first word holds its size; `room` is what may be written.
LRESULT get_line(const EditState& s, int line, char* buffer, DWORD room)
{
    if (!buffer)
        return 0;
    WORD size = 0;
    // The size is read before the text overwrites it, and copied bytewise because the caller's
    // buffer need not be aligned for a WORD.
    std::memcpy(&size, buffer, sizeof size);
    size = static_cast<WORD>(std::min<DWORD>(size, room));
    if (!s.is_multiline())
        line = 0;
    if (line < 0 || line >= static_cast<int>(s.lines.size()))
        return 0;
    const EditLine& l = s.lines[static_cast<size_t>(line)];
    // The line is cut to the smaller of its length and the given size. No terminating 0 is
    // written, so the caller has to go by the returned count; a line's break is not part of it.
    int count = std::min<int>(l.length, size);
    std::memcpy(buffer, s.text.data() + l.start, static_cast<size_t>(count));
    return count;
}

// A line of -1 means the line with the caret. Any other line outside the table gives -1, which
// cannot be mistaken for an offset.
LRESULT line_index(const EditState& s, int line)
{
    if (line == -1)
        line = line_of(s, s.caret);
    if (line < 0 || line >= static_cast<int>(s.lines.size()))
        return -1;
    return s.lines[static_cast<size_t>(line)].start;
}

// For a position, the length of the line that holds it. For -1, the characters left unselected on
// the lines the selection touches: with 2 to 5 selected in a line of 11 characters starting at 0,
// that is 2 before and 6 after, so 8.
LRESULT line_length(const EditState& s, int index)
{
    if (index != -1) {
        const EditLine& l = s.lines[static_cast<size_t>(line_of(s, clamp_position(s, index)))];
        return l.length;
    }
    const EditLine& first = s.lines[static_cast<size_t>(line_of(s, s.selection_start()))];
    const EditLine& last = s.lines[static_cast<size_t>(line_of(s, s.selection_end()))];
    return (s.selection_start() - first.start) + (last.start + last.length - s.selection_end());
}

LRESULT line_from_char(const EditState& s, int index)
{
    // For -1 the start of the selection counts, not the caret, which may be at the other end.
    return line_of(s, index == -1 ? s.selection_start() : clamp_position(s, index));
}

LRESULT set_tab_stops(EditState& s, int count, const int16_t* stops)
{
    if (!s.is_multiline())
        return FALSE;
    // Tab stops come in quarters of the system font's average character width, whatever font the
    // edit itself uses.
    int unit = font_metrics(0).tmAveCharWidth;
    s.tab_stops.clear();
    s.widest_through.clear();
    // Multiplying before dividing keeps the fraction: a stop of 10 with a width of 7 gives 17
    // pixels, not 10. A count of 0 or a null array leaves the list empty.
    for (int i = 0; i < count && stops; ++i)
        s.tab_stops.push_back(stops[i] * unit / 4);
    text_changed(s);
    return TRUE;
}

LRESULT set_format_rect(EditState& s, const RECT* r, bool is_redraw)
{
    if (!r)
        return 0;
    s.format = *r;
    // From now on on_size and on_set_font leave the rectangle alone instead of computing it from
    // the window.
    s.has_format_rect = true;
    text_changed(s);
    // text_changed has marked the window for repainting; EM_SETRECTNP asks for no repaint, so that
    // is taken back.
    if (!is_redraw)
        ValidateRect(s.hwnd, nullptr);
    return 0;
}

LRESULT scroll(EditState& s, bool is_vertical, int code, int pos)
{
    if (!s.is_multiline())
        return 0;
    // The parent is told before the text moves, and also for a code that moves nothing.
    notify_parent(s.hwnd, is_vertical ? EN_VSCROLL : EN_HSCROLL);
    int rows = visible_lines(s);
    if (is_vertical) {
        int first = s.first_line;
        switch (code) {
        case SB_LINEUP: --first; break;
        case SB_LINEDOWN: ++first; break;
        case SB_PAGEUP: first -= rows; break;
        case SB_PAGEDOWN: first += rows; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: first = pos; break;
        case SB_TOP: first = 0; break;
        case SB_BOTTOM: first = static_cast<int>(s.lines.size()) - 1; break;
        default: return 0;
        }
        scroll_edit_to(s, first, s.x_offset);
        return 0;
    }
    // Horizontal positions are in pixels, vertical ones in lines. The left and right codes share
    // their values with SB_LINEUP, SB_LINEDOWN and the page codes, so the same names serve here.
    int width = s.format.right - s.format.left, x = s.x_offset;
    switch (code) {
    case SB_LINEUP: x -= s.average_width; break;
    case SB_LINEDOWN: x += s.average_width; break;
    case SB_PAGEUP: x -= width; break;
    case SB_PAGEDOWN: x += width; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = pos; break;
    case SB_TOP: x = 0; break;
    default: return 0;
    }
    scroll_edit_to(s, s.first_line, x);
    return 0;
}

LRESULT line_scroll(EditState& s, int lines, int columns)
{
    if (!s.is_multiline())
        return FALSE;
    // Lines are counted as such, but columns are turned into pixels by the average width: 3
    // columns at 8 pixels move the text by 24.
    scroll_edit_to(s, s.first_line + lines, s.x_offset + columns * s.average_width);
    return TRUE;
}

// A multi-line edit takes every key of a dialog but those that stay the
// dialog's: Tab and Shift+Tab move the focus on (Ctrl+Tab is the edit's),
// Escape cancels, and Enter presses the default button unless the edit has
// ES_WANTRETURN.
LRESULT dialog_code(const EditState& s, LPARAM lparam)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!s.is_multiline())
        return code;
    const MSG* msg = static_cast<const MSG*>(lparam_to_pointer(lparam));
    // Without a key message to judge, the edit asks for all keys; the exceptions below apply only
    // when the dialog shows which key is meant.
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_CHAR))
        return code | DLGC_WANTALLKEYS;
    bool is_dialogs = (msg->wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) || msg->wParam == VK_ESCAPE ||
                      (msg->wParam == VK_RETURN && !(s.style() & ES_WANTRETURN));
    return is_dialogs ? code : code | DLGC_WANTALLKEYS;
}

LRESULT on_create(EditState& s, const CREATESTRUCT* cs)
{
    measure_font(s);
    reset_format_rect(s);
    std::string first = cs && cs->lpszName ? cs->lpszName : "";
    // A first text that is too long gives an empty edit instead of making the creation fail.
    // Unlike set_text, this sends the parent no notification.
    if (first.size() > edit_capacity)
        first.clear();
    s.text = first;
    text_changed(s);
    return 0;
}

LRESULT on_size(EditState& s)
{
    // A rectangle set with EM_SETRECT survives resizing; only the computed one follows the window.
    if (!s.has_format_rect)
        reset_format_rect(s);
    text_changed(s);
    return 0;
}

LRESULT on_set_font(EditState& s, HFONT font, bool is_redraw)
{
    s.font = font;
    measure_font(s);
    if (!s.has_format_rect)
        reset_format_rect(s);
    text_changed(s);
    // A caret's height is fixed when it is created, so a new line height needs a new caret.
    // Without the focus there is none to replace; on_focus creates it later with the height then
    // in force.
    if (s.has_focus) {
        DestroyCaret();
        CreateCaret(s.hwnd, 0, 1, s.line_height);
        place_caret(s);
        ShowCaret(s.hwnd);
    }
    if (!is_redraw)
        ValidateRect(s.hwnd, nullptr);
    return 0;
}

LRESULT on_focus(EditState& s, bool is_gained)
{
    s.has_focus = is_gained;
    if (is_gained) {
        // The system has one caret to share, so an edit owns it only between gaining and losing
        // the focus. A new caret starts hidden and needs ShowCaret.
        CreateCaret(s.hwnd, 0, 1, s.line_height);
        place_caret(s);
        ShowCaret(s.hwnd);
    } else {
        // A drag must not outlive the focus, or later mouse moves would go on changing the
        // selection.
        end_mouse_tracking(s.hwnd, &s.is_tracking);
        DestroyCaret();
    }
    // The look of a selection depends on the focus unless ES_NOHIDESEL is set, so a non-empty one
    // is repainted on both changes.
    if (!(s.style() & ES_NOHIDESEL) && s.anchor != s.caret)
        InvalidateRect(s.hwnd, nullptr, FALSE);
    notify_parent(s.hwnd, is_gained ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

LRESULT on_paint(EditState& s)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(s.hwnd, &ps);
    paint_edit(s, hdc);
    EndPaint(s.hwnd, &ps);
    return 0;
}

// replace_selection does not test this, so EM_REPLACESEL changes a read-only edit too; cutting,
// pasting and clearing have to ask first.
bool is_read_only(const EditState& s) { return (s.style() & ES_READONLY) != 0; }

LRESULT copy_selection(EditState& s)
{
    // An empty selection leaves the clipboard as it was, and a password's text is never put there.
    if (s.anchor == s.caret || s.is_password())
        return 0;
    put_text_on_clipboard(s.hwnd, s.text.substr(static_cast<size_t>(s.selection_start()),
                                                static_cast<size_t>(s.selection_end() - s.selection_start())));
    return 0;
}

LRESULT cut_selection(EditState& s)
{
    if (is_read_only(s) || s.anchor == s.caret || s.is_password())
        return 0;
    // The copy comes first, because replace_selection removes the very text it takes. The password
    // test above keeps a cut from deleting text that copy_selection would refuse to copy.
    copy_selection(s);
    replace_selection(s, "", EditChange::Replaced);
    return 0;
}

LRESULT paste(EditState& s)
{
    std::string text;
    if (is_read_only(s) || !take_text_from_clipboard(s.hwnd, &text))
        return 0;
    // Only the part before the first CR or LF is kept: "one\r\ntwo" pastes as "one". Text without
    // a break is kept whole, since the search then gives npos.
    if (!s.is_multiline())
        text = text.substr(0, text.find_first_of("\r\n"));
    replace_selection(s, text, EditChange::Replaced);
    return 0;
}

LRESULT clear_selection(EditState& s)
{
    // Goes through replace_selection, so the removed text can be brought back with undo.
    if (!is_read_only(s) && s.anchor != s.caret)
        replace_selection(s, "", EditChange::Replaced);
    return 0;
}

LRESULT set_read_only(EditState& s, bool is_read_only)
{
    DWORD style = s.style();
    // The flag lives only in the window style, where is_read_only looks it up for each command.
    SetWindowLong(s.hwnd, GWL_STYLE, static_cast<LONG>(is_read_only ? style | ES_READONLY : style & ~ES_READONLY));
    return TRUE;
}

LRESULT dispatch(EditState& s, UINT message, WPARAM wparam, LPARAM lparam)
{
    DWORD l = static_cast<DWORD>(lparam);
    // A WORD index: only 0xFFFF (-1) is "the current one"; texts reach 65,535
    // characters, so positions above 32,767 are positions too.
    int index = wparam == 0xFFFF ? -1 : static_cast<int>(wparam);
    switch (message) {
    case WM_CREATE: return on_create(s, static_cast<const CREATESTRUCT*>(lparam_to_pointer(lparam)));
    case WM_PAINT: return on_paint(s);
    case WM_SIZE: return on_size(s);
    case WM_ENABLE: InvalidateRect(s.hwnd, nullptr, TRUE); return 0;
    case WM_SETTEXT: return set_text(s, lparam_to_text(lparam).c_str());
    case WM_GETTEXT:
        return get_text(s, static_cast<int>(lparam_buffer_room(lparam, wparam)), static_cast<char*>(lparam_to_pointer(lparam)));
    // Counts the text in the form WM_GETTEXT gives, soft breaks included, so a buffer sized by
    // this answer plus one holds it all.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(text_out(s).size());
    case WM_SETFONT: return on_set_font(s, static_cast<HFONT>(wparam), LOWORD(l) != 0);
    case WM_GETFONT: return s.font;
    case WM_GETDLGCODE: return dialog_code(s, lparam);
    case WM_SETFOCUS: return on_focus(s, true);
    case WM_KILLFOCUS: return on_focus(s, false);
    case WM_KEYDOWN: return edit_key_down(s, wparam);
    case WM_CHAR: return edit_char(s, wparam);
    case WM_LBUTTONDOWN: return edit_button_down(s, MAKEPOINT(lparam), wparam);
    case WM_MOUSEMOVE: return edit_mouse_move(s, MAKEPOINT(lparam));
    case WM_LBUTTONUP: return edit_button_up(s);
    case WM_LBUTTONDBLCLK: return edit_double_click(s);
    case WM_VSCROLL: return scroll(s, true, wparam, static_cast<int16_t>(LOWORD(l)));
    case WM_HSCROLL: return scroll(s, false, wparam, static_cast<int16_t>(LOWORD(l)));
    case WM_CUT: return cut_selection(s);
    case WM_COPY: return copy_selection(s);
    case WM_PASTE: return paste(s);
    case WM_CLEAR: return clear_selection(s);
    case WM_UNDO:
    case EM_UNDO: return undo(s);
    case EM_GETSEL: return MAKELONG(static_cast<WORD>(s.selection_start()), static_cast<WORD>(s.selection_end()));
    case EM_SETSEL: {
        // The range is in lparam. A start of 0xFFFF drops the selection and leaves the caret in
        // place; an end of 0xFFFF is clamped to the text, so 0 to 0xFFFF selects everything.
        WORD start = LOWORD(l), end = HIWORD(l);
        if (start == 0xFFFF)
            set_selection(s, s.caret, s.caret);
        else
            set_selection(s, start, end);
        return 0;
    }
    case EM_REPLACESEL: replace_selection(s, lparam_to_text(lparam), EditChange::Replaced); return 0;
    case EM_GETLINE:
        return get_line(s, index, static_cast<char*>(lparam_to_buffer(lparam, sizeof(WORD))), lparam_buffer_room(lparam, 0xFFFF));
    case EM_GETLINECOUNT: return static_cast<LRESULT>(s.lines.size());
    case EM_LINEINDEX: return line_index(s, index);
    case EM_LINELENGTH: return line_length(s, index);
    case EM_LINEFROMCHAR: return line_from_char(s, index);
    // A limit of 0 means the full capacity. Text already longer than the new limit is not cut;
    // only later insertions are held to it.
    case EM_LIMITTEXT: s.limit = wparam ? wparam : edit_capacity; return 0;
    case EM_GETMODIFY: return s.is_modified;
    case EM_SETMODIFY: s.is_modified = wparam != 0; return 0;
    case EM_CANUNDO: return s.can_undo;
    // Ending the run as well makes the next typed character save a new copy.
    case EM_EMPTYUNDOBUFFER: s.can_undo = false; s.is_typing_run = false; return 0;
    case EM_SETTABSTOPS: return set_tab_stops(s, wparam, static_cast<const int16_t*>(lparam_to_pointer(lparam)));
    case EM_SETPASSWORDCHAR: s.password_char = static_cast<char>(wparam); text_changed(s); return 0;
    case EM_GETPASSWORDCHAR: return static_cast<unsigned char>(s.password_char);
    case EM_SCROLL: return scroll(s, true, wparam, 0);
    case EM_LINESCROLL: return line_scroll(s, static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l)));
    case EM_GETFIRSTVISIBLELINE: return s.first_line;
    case EM_SETREADONLY: return set_read_only(s, wparam != 0);
    case EM_FMTLINES: s.formats_lines = wparam != 0; return s.formats_lines;
    case EM_GETRECT: if (RECT* r = static_cast<RECT*>(lparam_to_buffer(lparam, sizeof(RECT)))) *r = s.format; return 0;
    case EM_SETRECT: return set_format_rect(s, static_cast<const RECT*>(lparam_to_pointer(lparam)), true);
    case EM_SETRECTNP: return set_format_rect(s, static_cast<const RECT*>(lparam_to_pointer(lparam)), false);
    }
    return DefWindowProc(s.hwnd, message, wparam, lparam);
}

} // namespace

void set_selection(EditState& s, int anchor, int caret)
{
    anchor = clamp_position(s, anchor);
    caret = clamp_position(s, caret);
    // Compared after clamping, so a request that changes nothing neither repaints nor breaks up a
    // run of typing that undo treats as one step.
    if (anchor == s.anchor && caret == s.caret)
        return;
    s.anchor = anchor;
    s.caret = caret;
    s.is_typing_run = false;
    InvalidateRect(s.hwnd, nullptr, FALSE);
    scroll_to_caret(s);
}

// Puts the text in place of the selection and answers whether anything changed. An empty text
// deletes the selection; an empty selection makes it a plain insertion at the caret.
bool replace_selection(EditState& s, std::string inserted, EditChange kind)
{
    int start = s.selection_start(), end = s.selection_end();
    int removed = end - start;
    // The limit never exceeds the capacity, so a change cut to the limit
    // always fits in 64 KB.
    int room = std::max(0, s.limit - (s.length() - removed));
    bool is_cut = false;
    // Removed characters make room for new ones: with a limit of 10, a length of 8 and 3 selected,
    // 5 may come in. WM_SETTEXT or a lowered limit can leave the text longer than the limit, and
    // the room is then 0 rather than negative.
    if (static_cast<int>(inserted.size()) > room) {
        inserted.resize(static_cast<size_t>(room));
        is_cut = true;
    }
    if (!s.is_multiline() && !(s.style() & ES_AUTOHSCROLL)) {
        // Only what stays counts towards the width: the text before and after the selection, not
        // the part about to be replaced.
        size_t fits = fitting_in_width(s, s.text.substr(0, static_cast<size_t>(start)), inserted,
                                       s.text.substr(static_cast<size_t>(end)));
        if (fits < inserted.size()) {
            inserted.resize(fits);
            is_cut = true;
        }
    }
    if (is_cut)
        notify_parent(s.hwnd, EN_MAXTEXT);
    // Reached also when the whole insertion was cut away; the parent then gets EN_MAXTEXT but no
    // EN_UPDATE or EN_CHANGE, and the undo copy stays as it was.
    if (inserted.empty() && removed == 0)
        return false;
    remember_undo(s, kind, start);
    s.text.replace(static_cast<size_t>(start), static_cast<size_t>(removed), inserted);
    // The caret ends after the inserted text with nothing selected, which lets the next typed
    // character continue the run.
    s.anchor = s.caret = start + static_cast<int>(inserted.size());
    s.is_modified = true;
    text_changed(s);
    notify_parent(s.hwnd, EN_UPDATE);
    notify_parent(s.hwnd, EN_CHANGE);
    return true;
}

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        EditState& s = s_edits.create(hwnd);
        s.hwnd = hwnd;
        // Fills the line table for the empty text at once, since messages that look up lines can
        // arrive before WM_CREATE.
        break_lines(s);
    }
    EditState* found = s_edits.find(hwnd);
    // Some messages reach a window before WM_NCCREATE, when there is no state yet; they get the
    // default handling.
    if (!found)
        return DefWindowProc(hwnd, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        // This frees the state that found points to, so only hwnd may be used from here on.
        s_edits.destroy(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    return dispatch(*found, message, wparam, lparam);
}

} // namespace platform

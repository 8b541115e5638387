// Where an edit's text lies: character widths of its font, lines broken at
// CR LF and at the width, positions to pixels and back, scrolling and the
// caret.
//
// Tabs (multi-line edits) go to the next tab stop: the EM_SETTABSTOPS
// stops, the last one repeated, else one every 32 dialog units. A line too
// long for the width breaks after its last blank that fits, a word longer
// than the width wherever it must. Single-line edits and ES_AUTOHSCROLL
// scroll sideways instead, a third of the width at a time.
#include <algorithm>

#include "user/controls/control_support.h"
#include "user/controls/edit.h"

namespace platform {
namespace {

int format_width(const EditState& s) { return std::max(1, s.format.right - s.format.left); }

bool wraps(const EditState& s) { return s.is_multiline() && !(s.style() & ES_AUTOHSCROLL); }

int next_tab(const EditState& s, int x)
{
    int interval = s.tab_stops.empty() ? s.average_width * 8 : 0;
    for (int stop : s.tab_stops) {
        if (stop > x)
            return stop;
        interval = stop;
    }
    interval = std::max(1, interval);
    return (x / interval + 1) * interval;
}

int char_width(const EditState& s, char c, int x)
{
    if (c == '\t' && s.is_multiline())
        return next_tab(s, x) - x;
    return s.widths[static_cast<unsigned char>(c)];
}

// The end of a line that starts at `start` and may run to `end` (its CR LF
// or the end of the text), broken at the width when the edit wraps.
int wrapped_end(const EditState& s, int start, int end, bool* is_wrapped)
{
    *is_wrapped = false;
    if (!wraps(s))
        return end;
    int width = format_width(s), x = 0, last_blank_end = -1;
    for (int i = start; i < end; ++i) {
        char c = s.text[static_cast<size_t>(i)];
        x += char_width(s, c, x);
        if (c == ' ' || c == '\t') {
            last_blank_end = i + 1;
            continue;
        }
        if (x > width) {
            if (last_blank_end > start) {
                *is_wrapped = true;
                return last_blank_end;
            }
            // A line holds at least one character; one that ends the line
            // leaves nothing to wrap.
            int cut = std::max(i, start + 1);
            *is_wrapped = cut < end;
            return cut;
        }
    }
    return end;
}

} // namespace

void measure_font(EditState& s)
{
    HDC hdc = GetDC(0);
    HGDIOBJ old = SelectObject(hdc, control_font(s.font));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    s.widest_through.clear();
    s.line_height = std::max<int>(1, tm.tmHeight);
    s.average_width = std::max<int>(1, tm.tmAveCharWidth);
    for (int c = 0; c < 256; ++c) {
        char ch = static_cast<char>(c);
        s.widths[static_cast<size_t>(c)] = LOWORD(GetTextExtent(hdc, &ch, 1));
    }
    SelectObject(hdc, old);
    ReleaseDC(0, hdc);
}

void reset_format_rect(EditState& s)
{
    RECT client = client_rect(s.hwnd);
    s.format = client;
    s.format.left = static_cast<int16_t>(std::min<int>(client.right, client.left + 1));
    s.format.right = static_cast<int16_t>(std::max<int>(s.format.left, client.right - 1));
    if (!s.is_multiline())
        s.format.top = static_cast<int16_t>(std::max(0, (client.bottom - s.line_height) / 2));
}

void break_lines(EditState& s)
{
    s.lines.clear();
    s.widest_through.clear();
    int n = s.length();
    int start = 0;
    for (;;) {
        int end = n;
        int break_length = 0;
        if (s.is_multiline()) {
            size_t found = s.text.find("\r\n", static_cast<size_t>(start));
            if (found != std::string::npos) {
                end = static_cast<int>(found);
                break_length = 2;
            }
        }
        bool is_wrapped = false;
        int line_end = wrapped_end(s, start, end, &is_wrapped);
        if (is_wrapped) {
            s.lines.push_back({start, line_end - start, 0, true});
            start = line_end;
            continue;
        }
        s.lines.push_back({start, end - start, break_length, false});
        if (break_length == 0)
            break;
        start = end + break_length;
    }
}

int line_of(const EditState& s, int index)
{
    auto after = std::upper_bound(s.lines.begin(), s.lines.end(), index,
                                  [](int i, const EditLine& l) { return i < l.start; });
    int line = static_cast<int>(after - s.lines.begin()) - 1;
    line = std::max(0, line);
    // A position at a wrapped line's end belongs to the next line.
    return line;
}

int visible_lines(const EditState& s)
{
    if (!s.is_multiline())
        return 1;
    return std::max(1, (s.format.bottom - s.format.top) / s.line_height);
}

int x_in_line(const EditState& s, int line, int index)
{
    const EditLine& l = s.lines[static_cast<size_t>(line)];
    int x = 0;
    int end = std::min(index, l.start + l.length);
    if (s.is_password())
        return (end - l.start) * s.widths[static_cast<unsigned char>(s.password_char)];
    for (int i = l.start; i < end; ++i)
        x += char_width(s, s.text[static_cast<size_t>(i)], x);
    return x;
}

int index_at_x(const EditState& s, int line, int x)
{
    const EditLine& l = s.lines[static_cast<size_t>(line)];
    int at = 0;
    int end = l.start + l.length;
    // A wrapped line's last position is the next line's first.
    if (l.is_wrapped && end > l.start)
        --end;
    for (int i = l.start; i < end; ++i) {
        int w = s.is_password() ? s.widths[static_cast<unsigned char>(s.password_char)]
                                : char_width(s, s.text[static_cast<size_t>(i)], at);
        if (x < at + (w + 1) / 2)
            return i;
        at += w;
    }
    return end;
}

int line_width(const EditState& s, int line)
{
    const EditLine& l = s.lines[static_cast<size_t>(line)];
    return x_in_line(s, line, l.start + l.length);
}

int line_left(const EditState& s, int line)
{
    int left = s.format.left - s.x_offset;
    if (!s.is_multiline() || (s.style() & ES_AUTOHSCROLL))
        return left;
    int room = format_width(s) - line_width(s, line);
    if (s.style() & ES_CENTER)
        return left + std::max(0, room / 2);
    if (s.style() & ES_RIGHT)
        return left + std::max(0, room);
    return left;
}

int index_at_point(const EditState& s, POINT at)
{
    int line = s.first_line + (at.y - s.format.top) / s.line_height;
    if (at.y < s.format.top)
        line = s.first_line - 1;
    line = std::clamp(line, 0, static_cast<int>(s.lines.size()) - 1);
    return index_at_x(s, line, at.x - line_left(s, line));
}

std::string shown_text(const EditState& s, int line)
{
    const EditLine& l = s.lines[static_cast<size_t>(line)];
    if (s.is_password())
        return std::string(static_cast<size_t>(l.length), s.password_char);
    return s.text.substr(static_cast<size_t>(l.start), static_cast<size_t>(l.length));
}

void place_caret(EditState& s)
{
    if (!s.has_focus)
        return;
    int line = line_of(s, s.caret);
    int x = line_left(s, line) + x_in_line(s, line, s.caret);
    int y = s.format.top + (line - s.first_line) * s.line_height;
    SetCaretPos(x, y);
}

namespace {

// The widest of lines 0 to `last`, measured once after each change as far
// as it is asked: a bar set at each change of a long text (Change All)
// measured every line up to the one shown again each time.
int widest_through(EditState& s, int last)
{
    last = std::min(last, static_cast<int>(s.lines.size()) - 1);
    if (last < 0)
        return 0;
    for (int i = static_cast<int>(s.widest_through.size()); i <= last; ++i)
        s.widest_through.push_back(std::max(i > 0 ? s.widest_through.back() : 0, line_width(s, i)));
    return s.widest_through[static_cast<size_t>(last)];
}

// A bar whose range and position stay as they are is not drawn again:
// the edit sets its bars at each change, several times at each
// replacement of Change All.
void set_bar(HWND hwnd, int bar, int max, int pos)
{
    int old_min = 0, old_max = 0;
    GetScrollRange(hwnd, bar, &old_min, &old_max);
    if (old_min == 0 && old_max == max && GetScrollPos(hwnd, bar) == pos)
        return;
    SetScrollRange(hwnd, bar, 0, max, FALSE);
    SetScrollPos(hwnd, bar, pos, TRUE);
}

} // namespace

void update_edit_scroll_bars(EditState& s)
{
    DWORD style = s.style();
    if (!s.is_multiline())
        return;
    if (style & WS_VSCROLL)
        set_bar(s.hwnd, SB_VERT, std::max(1, static_cast<int>(s.lines.size()) - 1), s.first_line);
    if (style & WS_HSCROLL) {
        int widest = widest_through(s, s.first_line + visible_lines(s) - 1);
        set_bar(s.hwnd, SB_HORZ, std::max(1, widest - format_width(s) / 2), s.x_offset);
    }
}

void scroll_edit_to(EditState& s, int first_line, int x_offset)
{
    first_line = std::clamp(first_line, 0, std::max(0, static_cast<int>(s.lines.size()) - 1));
    x_offset = std::max(0, x_offset);
    if (first_line == s.first_line && x_offset == s.x_offset)
        return;
    s.first_line = first_line;
    s.x_offset = x_offset;
    InvalidateRect(s.hwnd, nullptr, TRUE);
    update_edit_scroll_bars(s);
    place_caret(s);
}

void scroll_to_caret(EditState& s)
{
    int line = line_of(s, s.caret);
    int first = s.first_line;
    int rows = visible_lines(s);
    if (line < first)
        first = line;
    else if (line >= first + rows)
        first = line - rows + 1;
    int x_offset = s.x_offset;
    bool scrolls_sideways = !s.is_multiline() || (s.style() & ES_AUTOHSCROLL);
    if (scrolls_sideways) {
        int x = x_in_line(s, line, s.caret);
        int width = format_width(s);
        if (x < x_offset)
            x_offset = std::max(0, x - width / 3);
        else if (x > x_offset + width)
            x_offset = x - width + width / 3;
    }
    scroll_edit_to(s, first, x_offset);
    update_edit_scroll_bars(s);
    place_caret(s);
}

} // namespace platform

// Painting of edits: the background in the parent's WM_CTLCOLOR colours
// (CTLCOLOR_EDIT), the lines in view within the formatting rectangle, the
// selection in the highlight colours while the edit has the focus (always
// with ES_NOHIDESEL). Text runs between tabs are drawn at the positions the
// layout gives, so caret and text agree.
#include <algorithm>

#include "user/controls/control_support.h"
#include "user/controls/edit.h"

namespace platform {
namespace {

void draw_runs(const EditState& s, HDC hdc, int line, int y, int from, int to)
{
    const EditLine& l = s.lines[static_cast<size_t>(line)];
    std::string shown = shown_text(s, line);
    int left = line_left(s, line);
    int run_start = from;
    for (int i = from; i <= to; ++i) {
        bool ends_run = i == to || (s.is_multiline() && shown[static_cast<size_t>(i - l.start)] == '\t');
        if (!ends_run)
            continue;
        if (i > run_start)
            TextOut(hdc, left + x_in_line(s, line, run_start), y, shown.c_str() + (run_start - l.start), i - run_start);
        run_start = i + 1;
    }
}

void draw_line(const EditState& s, HDC hdc, int line, int y, bool shows_selection, COLORREF text_color)
{
    const EditLine& l = s.lines[static_cast<size_t>(line)];
    int end = l.start + l.length;
    SetTextColor(hdc, text_color);
    draw_runs(s, hdc, line, y, l.start, end);
    int from = std::max(s.selection_start(), l.start), to = std::min(s.selection_end(), end);
    if (!shows_selection || from >= to)
        return;
    int left = line_left(s, line);
    RECT band;
    SetRect(&band, left + x_in_line(s, line, from), y, left + x_in_line(s, line, to), y + s.line_height);
    fill_sys_color(hdc, band, COLOR_HIGHLIGHT);
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    draw_runs(s, hdc, line, y, from, to);
}

} // namespace

void paint_edit(EditState& s, HDC hdc)
{
    RECT client = client_rect(s.hwnd);
    HBRUSH background = control_brush(s.hwnd, hdc, CTLCOLOR_EDIT);
    COLORREF text_color = IsWindowEnabled(s.hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    FillRect(hdc, &client, background);
    HGDIOBJ old_font = SelectObject(hdc, control_font(s.font));
    SetBkMode(hdc, TRANSPARENT);
    IntersectClipRect(hdc, s.format.left, s.format.top, s.format.right, std::max<int>(s.format.bottom, s.format.top + s.line_height));
    bool shows_selection = s.has_focus || (s.style() & ES_NOHIDESEL);
    int rows = visible_lines(s) + 1;
    for (int i = 0; i < rows; ++i) {
        int line = s.first_line + i;
        if (line >= static_cast<int>(s.lines.size()))
            break;
        draw_line(s, hdc, line, s.format.top + i * s.line_height, shows_selection, text_color);
    }
    SelectObject(hdc, old_font);
}

} // namespace platform

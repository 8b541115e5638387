// DrawText: lines broken at CR/LF and, with DT_WORDBREAK, at blanks where the
// next word would pass the rectangle's right edge (a word wider than the
// rectangle stands alone on its line); tabs expanded every eight average
// character widths (DT_TABSTOP: the count in the format's high byte); '&'
// underlines the next character and "&&" is one '&' unless DT_NOPREFIX.
// Vertical alignment (DT_VCENTER, DT_BOTTOM) applies to single lines only.
#include <algorithm>
#include <cstring>
#include <string>

#include "gdi/text_layout.h"

using namespace platform;

namespace {

struct Layout {
    Dc& dc;
    FontInstance& font;
    UINT format;
    int tab_width; // logical units
};

// A line's text after prefix processing, with the index of the underlined
// character (or -1).
struct Line {
    std::string text;
    int underline = -1;
};

Line strip_prefixes(const char* text, int count, bool prefixes)
{
    Line line;
    for (int i = 0; i < count; ++i) {
        char c = text[i];
        if (prefixes && c == '&') {
            if (i + 1 >= count)
                break;
            c = text[++i];
            if (c != '&')
                line.underline = static_cast<int>(line.text.size());
        }
        line.text += c;
    }
    return line;
}

// Draws (when `draws`) and measures `count` characters from `start`; tabs
// go to their stops with DT_EXPANDTABS, else they are characters.
int run(const Layout& layout, bool draws, int x, int y, const std::string& text, size_t start, size_t count,
        const RECT* clip)
{
    const char* p = text.data() + start;
    int n = static_cast<int>(count);
    if (layout.format & DT_EXPANDTABS)
        return tabbed_run(layout.dc, draws, x, y, p, n, TabStops{0, nullptr, x, layout.tab_width}, clip);
    if (draws && n > 0)
        draw_run_top_left(layout.dc, x, y, p, n, clip);
    return run_width(layout.dc, layout.font, p, n);
}

int measure(const Layout& layout, const std::string& text, size_t start, size_t count)
{
    return run(layout, false, 0, 0, text, start, count, nullptr);
}

void break_lines(const Layout& layout, const Line& source, int width, std::vector<Line>& out)
{
    const std::string& text = source.text;
    bool wrap = (layout.format & DT_WORDBREAK) && !(layout.format & DT_SINGLELINE);
    size_t start = 0;
    while (true) {
        size_t end = start;
        if (wrap) {
            // Take words (with the blanks before them) while they fit; the
            // first word always.
            size_t i = start;
            while (i < text.size()) {
                size_t word_end = i;
                while (word_end < text.size() && text[word_end] == ' ')
                    ++word_end;
                while (word_end < text.size() && text[word_end] != ' ')
                    ++word_end;
                if (end != start && measure(layout, text, start, word_end - start) > width)
                    break;
                end = i = word_end;
            }
        } else {
            end = text.size();
        }
        Line line;
        line.text = text.substr(start, end - start);
        if (source.underline >= static_cast<int>(start) && source.underline < static_cast<int>(end))
            line.underline = source.underline - static_cast<int>(start);
        out.push_back(std::move(line));
        size_t next = end;
        while (next < text.size() && text[next] == ' ')
            ++next;
        if (next >= text.size())
            break;
        start = next;
    }
}

std::vector<Line> lay_out(const Layout& layout, const char* text, int count, int width)
{
    bool prefixes = !(layout.format & DT_NOPREFIX);
    std::vector<Line> lines;
    if (layout.format & DT_SINGLELINE) {
        // One line: the text without its line breaks.
        std::string joined;
        for (int i = 0; i < count; ++i)
            if (text[i] != '\r' && text[i] != '\n')
                joined += text[i];
        break_lines(layout, strip_prefixes(joined.data(), static_cast<int>(joined.size()), prefixes), width, lines);
        return lines;
    }
    int start = 0;
    for (int i = 0; i <= count; ++i) {
        if (i < count && text[i] != '\r' && text[i] != '\n')
            continue;
        break_lines(layout, strip_prefixes(text + start, i - start, prefixes), width, lines);
        if (i + 1 < count && text[i] == '\r' && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

void draw_line(const Layout& layout, const Line& line, int x, int y, const RECT* clip)
{
    const std::string& text = line.text;
    run(layout, true, x, y, text, 0, text.size(), clip);
    if (line.underline < 0 || device_takes(layout.dc, DeviceCall::ExtTextOut))
        return;
    int before = measure(layout, text, 0, static_cast<size_t>(line.underline));
    int cell = run_width(layout.dc, layout.font, text.data() + line.underline, 1);
    IntPoint at = to_surface(layout.dc, x + before, y);
    IntPoint end = to_surface(layout.dc, x + before + cell, y);
    int baseline = at.y + font_metrics(layout.font).tmAscent;
    IntRect clip_rect = clip ? rect_to_surface(layout.dc, clip->left, clip->top, clip->right, clip->bottom) : IntRect{};
    underline_cell(layout.dc, layout.font, std::min(at.x, end.x), baseline, std::abs(end.x - at.x),
                   clip ? &clip_rect : nullptr);
}

// Whether a line drawn at y may show inside the clipping rectangle. The
// line is taken a line height to either side of y, so that it counts
// whichever way the mapping mode turns the y axis; a text of many lines
// clipped to a small rectangle draws only the lines near it.
bool crosses_rows(const RECT& clip, int y, int line_height)
{
    int reach = std::abs(line_height);
    int low = std::min<int>(clip.top, clip.bottom);
    int high = std::max<int>(clip.top, clip.bottom);
    return y + reach > low && y - reach < high;
}

} // namespace

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !rect || !text)
        return 0;
    if (count < 0)
        count = static_cast<int>(std::strlen(text));
    FontInstance& font = dc_font(*dc);
    TEXTMETRIC tm = logical_metrics(*dc, font);
    int tab_chars = 8;
    if (format & DT_TABSTOP) {
        tab_chars = (format >> 8) & 0xFF;
        format &= 0x00FF; // the high byte held the tab size, not flags
    }
    Layout layout{*dc, font, format, tab_chars * tm.tmAveCharWidth};
    int width = rect->right - rect->left;
    std::vector<Line> lines = lay_out(layout, text, count, width);
    int line_height = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int total = line_height * static_cast<int>(lines.size());

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, measure(layout, line.text, 0, line.text.size()));
        if (!(format & DT_WORDBREAK) || widest > width)
            rect->right = static_cast<int16_t>(rect->left + widest);
        rect->bottom = static_cast<int16_t>(rect->top + total);
        return total;
    }

    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - line_height) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - line_height;
    }
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
    for (const Line& line : lines) {
        if (!clip || crosses_rows(*clip, y, line_height)) {
            int line_width = measure(layout, line.text, 0, line.text.size());
            int x = rect->left;
            if (format & DT_CENTER)
                x = rect->left + (width - line_width) / 2;
            else if (format & DT_RIGHT)
                x = rect->right - line_width;
            draw_line(layout, line, x, y, clip);
        }
        y += line_height;
    }
    return total;
}

// Drawing of an input box, its caret and the horizontal scrolling of its
// text. Everything is measured and drawn in the twips mapping, character by
// character from the first visible one; the caret and repaint rectangles are
// in device pixels.
#include "controls/input_box_parts.h"

#include "form_record.h"
#include "forms/forms.h"

#include <algorithm>

namespace {

constexpr int SELECTION_CARET_WIDTH = 2;

COLORREF resolved(COLORREF color, int system_index)
{
    // Looked up at each drawing, so a box with SYSTEM_COLOR follows a change of the Windows
    // colours at its next repaint.
    return color == SYSTEM_COLOR ? GetSysColor(system_index) : color;
}

int client_width(HWND box)
{
    RECT client;
    GetClientRect(box, &client);
    return client.right;
}

// The room for text, in twips: the client width less the inner margin.
int text_room(HWND box, const BoxDc& dc, const InputBoxState& s)
{
    return dc.to_twips(client_width(box)) - box_margin(s);
}

// How many characters from the first visible one fit into the room; at
// least one when any are left.
int fitting_count(const BoxDc& dc, const InputBoxState& s, int room)
{
    const char* from = shown_text(s) + s.first_visible;
    int left = s.length - s.first_visible;
    int count = 1;
    // Each try measures the whole run instead of adding up single widths, so their rounding cannot
    // accumulate.
    while (count < left && dc.width(from, count + 1) <= room)
        ++count;
    return count;
}

void measure_visible(HWND box, const BoxDc& dc, InputBoxState& s)
{
    s.last_visible = s.first_visible;
    if (s.length == 0 || s.first_visible >= s.length)
        return;
    s.last_visible = static_cast<WORD>(s.first_visible + fitting_count(dc, s, text_room(box, dc, s)) - 1);
}

void invert_in(const BoxDc& dc, const InputBoxState& s, int from, int to)
{
    from = std::max<int>(from, s.first_visible);
    // The selection's end is exclusive but last_visible is inclusive, hence the + 1. With 3 to 10
    // visible, a selection from 1 to 5 inverts characters 3 and 4.
    to = std::min<int>(to, s.last_visible + 1);
    if (from >= to)
        return;
    const char* shown = shown_text(s) + s.first_visible;
    int margin = box_margin(s);
    RECT r;
    SetRect(&r, margin + dc.width(shown, from - s.first_visible), margin,
            margin + dc.width(shown, to - s.first_visible), margin + dc.metrics().tmHeight);
    InvertRect(dc.get(), &r);
}

// Scrolls so that the caret stands at two thirds of the room (moving past
// the right edge) or one third (past the left edge).
void scroll_to_caret(HWND box, const BoxDc& dc, InputBoxState& s, bool moving_right)
{
    // Measured anew, since the text may have changed since last_visible was set by the last
    // painting.
    measure_visible(box, dc, s);
    const int caret = s.caret;
    const int first = s.first_visible;
    const int last = s.last_visible;
    bool outside = caret < first || caret > last + 1 ||
                   (!input_box_shared.insert_mode && caret == last + 1 && caret < s.length);
    if (!outside)
        return;
    const char* shown = shown_text(s);
    int room = text_room(box, dc, s);
    if (caret > last && !s.selection_active && dc.width(shown + first, caret - first) <= room)
        return;
    // The first character is found by walking back from the caret while the text between them fits
    // the target. With characters 100 twips wide, a room of 900 and the caret at 20 past the right
    // edge, the target is 600 and the new first character is 14.
    int target = caret < first ? room / 3 : room * 2 / 3;
    int new_first = caret;
    while (new_first > 0 && dc.width(shown + new_first - 1, caret - new_first + 1) <= target)
        --new_first;
    // Not even one character fitted the target. One is shown before the caret all the same, so
    // that the character just passed does not vanish.
    if (new_first == caret && moving_right && input_box_shared.insert_mode && caret > 0)
        --new_first;
    s.first_visible = static_cast<WORD>(std::min<int>(new_first, s.length));
    InvalidateRect(box, nullptr, TRUE);
    measure_visible(box, dc, s);
}

} // namespace

BoxDc::BoxDc(HWND box, const InputBoxState& s, HDC paint_dc)
    : m_box(box)
    , m_dc(paint_dc ? paint_dc : GetDC(box))
    , m_own_dc(paint_dc == 0)
{
    if (!m_dc)
        return;
    // The mode comes first because Windows ignores the extents in the fixed mapping modes. At 96
    // pixels per inch, 1440 units then cover 96 pixels, or 15 twips to the pixel. The font is made
    // and measured after this, as its height is in twips.
    SetMapMode(m_dc, MM_ANISOTROPIC);
    SetWindowExt(m_dc, TWIPS_PER_INCH, TWIPS_PER_INCH);
    SetViewportExt(m_dc, GetDeviceCaps(m_dc, LOGPIXELSX), GetDeviceCaps(m_dc, LOGPIXELSY));
    HFONT font = s.font_handle;
    if (!font)
        font = m_made_font = CreateFontIndirect(&s.font);
    m_old_font = SelectObject(m_dc, font);
    GetTextMetrics(m_dc, &m_metrics);
}

BoxDc::~BoxDc()
{
    if (!m_dc)
        return;
    // The old font goes back first, since a font must not be deleted while selected. MM_TEXT
    // returns a painting DC to pixels for its caller, and only a DC obtained by GetDC is released
    // here.
    SelectObject(m_dc, m_old_font);
    SetMapMode(m_dc, MM_TEXT);
    if (m_made_font)
        DeleteObject(m_made_font);
    if (m_own_dc)
        ReleaseDC(m_box, m_dc);
}

int BoxDc::width(const char* text, int count) const
{
    return count > 0 ? LOWORD(GetTextExtent(m_dc, text, count)) : 0;
}

int BoxDc::to_pixels(int twips) const { return twips_to_pixels(twips, GetDeviceCaps(m_dc, LOGPIXELSX)); }
int BoxDc::to_twips(int pixels) const { return pixels_to_twips(pixels, GetDeviceCaps(m_dc, LOGPIXELSX)); }

// Measuring, drawing and finding the character under the mouse all use this string, so in a
// password box they agree with the echo and not with the hidden text.
const char* shown_text(const InputBoxState& s) { return is_password_box(s) ? input_box_shared.password_echo : s.text; }

int box_margin(const InputBoxState& s) { return (s.options & INPUT_OPTION_NO_MARGIN) ? 0 : input_box_shared.inner_margin; }

void erase_box(HWND box, HDC hdc, const InputBoxState& s)
{
    // The rectangle is in pixels, so the DC must not be in the twips mapping here.
    RECT client;
    GetClientRect(box, &client);
    HBRUSH brush = CreateSolidBrush(resolved(s.background_color, COLOR_WINDOW));
    FillRect(hdc, &client, brush);
    DeleteObject(brush);
}

void paint_box(HWND box, HDC hdc, InputBoxState& s)
{
    BoxDc dc(box, s, hdc);
    if (!dc)
        return;
    s.last_visible = s.first_visible;
    if (s.length == 0 || s.first_visible >= s.length)
        return;
    int count = fitting_count(dc, s, text_room(box, dc, s));
    int margin = box_margin(s);
    // The background has already been erased in the box's colour, so the text is drawn without
    // one.
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, resolved(s.text_color, COLOR_WINDOWTEXT));
    TextOut(hdc, margin, margin, shown_text(s) + s.first_visible, count);
    // Must be set before invert_in, which crops the highlight to it.
    s.last_visible = static_cast<WORD>(s.first_visible + count - 1);
    if (s.selection_active)
        invert_in(dc, s, s.selection_start, s.selection_end);
}

void repaint_from(HWND box, int x)
{
    RECT r;
    GetClientRect(box, &r);
    r.left = static_cast<int16_t>(std::clamp<int>(x, 0, r.right));
    InvalidateRect(box, &r, TRUE);
}

void destroy_box_caret()
{
    // The flag is shared by all boxes and keeps a caret that is already gone from being destroyed
    // again.
    if (!input_box_shared.caret_destroyed)
        DestroyCaret();
    input_box_shared.caret_destroyed = true;
}

void place_caret(HWND box, InputBoxState& s, bool moving_right)
{
    BoxDc dc(box, s);
    if (!dc)
        return;
    // Scrolling also happens without the focus; only the caret itself is left to the box that has
    // it.
    scroll_to_caret(box, dc, s, moving_right);
    if (GetFocus() != box)
        return;
    destroy_box_caret();
    const char* shown = shown_text(s);
    const TEXTMETRIC& tm = dc.metrics();
    // One pixel in insert mode and at the end of the text, two with a selection, and the width of
    // the character at the caret when overtyping.
    int width = 1;
    if (s.selection_active)
        width = SELECTION_CARET_WIDTH;
    else if (!input_box_shared.insert_mode && s.caret < s.length)
        width = std::max(1, dc.to_pixels(dc.width(shown + s.caret, 1) - tm.tmOverhang));
    CreateCaret(box, 0, width, dc.to_pixels(tm.tmHeight));
    int before = s.caret > s.first_visible ? dc.width(shown + s.first_visible, s.caret - s.first_visible) : 0;
    bool italic = tm.tmItalic != 0;
    if (italic && !s.selection_active && s.caret != s.first_visible)
        before -= tm.tmOverhang;
    // Held to the last pixel of the client area, so the caret stays visible behind a text that
    // fills the box.
    int x = std::min(dc.to_pixels(before + box_margin(s)), client_width(box) - 1);
    SetCaretPos(x, dc.to_pixels(box_margin(s)));
    // A new caret is hidden until it is shown once.
    ShowCaret(box);
    input_box_shared.caret_destroyed = false;
    s.caret_show_count = 1;
    // Partial repaints start one pixel left of the caret, but at the left edge for italic text,
    // whose slanted characters reach into their neighbours.
    s.caret_x = static_cast<int16_t>(italic ? 0 : std::max(x - 1, 0));
}

int index_at_x(HWND box, const InputBoxState& s, int x)
{
    BoxDc dc(box, s);
    if (!dc)
        return s.caret;
    int at = dc.to_twips(x) - box_margin(s);
    const char* shown = shown_text(s) + s.first_visible;
    int before = 0;
    for (int i = s.first_visible; i < s.length; ++i) {
        int after = dc.width(shown, i - s.first_visible + 1);
        // The boundary lies at two thirds of the character: for one from 300 to 450 twips, a click
        // beyond 400 goes behind it, any other before it. A click left of the text gives the first
        // visible character.
        if (at < after)
            return (at - before) * 3 > (after - before) * 2 ? i + 1 : i;
        before = after;
    }
    return s.length;
}

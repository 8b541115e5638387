// Object text, framed rectangles and button faces (see object_drawing.h).
// Fonts, brushes and pens made here are deleted before each function
// returns; none comes from the GdiCache.
#include "shell/object_drawing.h"

#include "forms/forms.h"
#include "shell/runtime_state.h"

#include "win/user.h"

#include <cstring>
#include <string>

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

COLORREF text_color_of(const ObjectStyle& style)
{
    COLORREF color = style.text_color;
    return color == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOWTEXT) : color;
}

COLORREF border_color_of(const ObjectStyle& style)
{
    COLORREF color = style.border_pen.lopnColor;
    return color == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOWFRAME) : color;
}

void band(HDC hdc, HBRUSH brush, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    HGDIOBJ old = SelectObject(hdc, brush);
    PatBlt(hdc, x, y, width, height, PATCOPY);
    SelectObject(hdc, old);
}

enum class Edge { Sunken, Raised, Grooved };

// A 3-D edge of width w along the inside of the rectangle: the left and top
// bands stop w short of the far corner, the right and bottom bands start w
// after the near one, so that the two colours meet on the diagonal corners.
void draw_edge(HDC hdc, const RECT& r, int w, Edge edge, HBRUSH border)
{
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    HBRUSH near_brush = edge == Edge::Raised ? white : border;
    HBRUSH far_brush = edge == Edge::Raised ? border : white;
    band(hdc, near_brush, r.left, r.top, w, height - w);
    band(hdc, near_brush, r.left, r.top, width - w, w);
    band(hdc, far_brush, r.right - w, r.top + w, w, height - w);
    band(hdc, far_brush, r.left + w, r.bottom - w, width - w, w);
    if (edge != Edge::Grooved)
        return;
    band(hdc, white, r.left + w, r.top + w, w, height - 3 * w);
    band(hdc, white, r.left + w, r.top + w, width - 3 * w, w);
    band(hdc, border, r.right - 2 * w, r.top + 2 * w, w, height - 3 * w);
    band(hdc, border, r.left + 2 * w, r.bottom - 2 * w, width - 3 * w, w);
}

// The plain sides of a border: those the frame style names when it limits
// them, else all four.
void draw_plain_sides(HDC hdc, const RECT& r, int w, WORD frame, HBRUSH border)
{
    auto has = [frame](WORD side) { return !(frame & FRAME_SIDES_ONLY) || (frame & side); };
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    if (has(FRAME_LEFT))
        band(hdc, border, r.left, r.top, w, height);
    if (has(FRAME_TOP))
        band(hdc, border, r.left, r.top, width, w);
    if (has(FRAME_RIGHT))
        band(hdc, border, r.right - w, r.top, w, height);
    if (has(FRAME_BOTTOM))
        band(hdc, border, r.left, r.bottom - w, width, w);
}

// Sunken, raised and grooved are tested in that order; none of them means
// plain sides.
bool frame_edge(WORD frame, Edge* edge)
{
    if (frame & FRAME_SUNKEN)
        *edge = Edge::Sunken;
    else if (frame & FRAME_RAISED)
        *edge = Edge::Raised;
    else if (frame & FRAME_GROOVED)
        *edge = Edge::Grooved;
    else
        return false;
    return true;
}

} // namespace

void draw_text_with_effects(HDC hdc, const char* text, RECT rect, UINT format, const ObjectStyle& style)
{
    if (!(format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) {
        RECT measured = rect;
        DrawText(hdc, text, -1, &measured, format | DT_CALCRECT);
        int text_height = measured.bottom - measured.top;
        int box_height = rect.bottom - rect.top;
        if (text_height <= box_height) {
            if (format & DT_BOTTOM) {
                rect.top = static_cast<int16_t>(rect.bottom - text_height);
            } else {
                rect.top = static_cast<int16_t>(rect.top + (box_height - text_height) / 2);
                rect.bottom = static_cast<int16_t>(rect.top + text_height);
            }
        }
    }
    COLORREF color = text_color_of(style);
    WORD effects = style.text_effects;
    if (!(effects & (TEXT_RAISED | TEXT_SUNKEN))) {
        SetTextColor(hdc, color);
        DrawText(hdc, text, -1, &rect, format);
        return;
    }
    RECT shifted = rect;
    OffsetRect(&shifted, 1, 1);
    bool raised = (effects & TEXT_RAISED) != 0;
    SetTextColor(hdc, color == WHITE ? BLACK : WHITE);
    DrawText(hdc, text, -1, raised ? &shifted : &rect, format);
    SetTextColor(hdc, color);
    DrawText(hdc, text, -1, raised ? &rect : &shifted, format);
}

int draw_object_text(HDC hdc, HGLOBAL text, const RECT& rect, HGLOBAL style_handle, BOOL no_prefix)
{
    if (!text || !style_handle)
        return 0;
    LockedBlock<ObjectStyle> style{style_handle};
    LockedBlock<char> chars{text};
    if (!style || style.size() < sizeof(ObjectStyle) || !chars || chars.size() == 0)
        return 0;
    // The block need not end in a NUL; draw no further than it reaches.
    std::string content(chars.get(), strnlen(chars.get(), chars.size()));

    LOGFONT description = style->font;
    description.lfHeight = static_cast<int16_t>(twips_to_pixels(description.lfHeight, screen_dpi_y));
    description.lfWidth = 0;
    HFONT font = CreateFontIndirect(&description);
    HGDIOBJ old_font = SelectObject(hdc, font);
    int old_mode = SetBkMode(hdc, style->text_bk_mode);
    COLORREF old_background = SetBkColor(hdc, style->text_bk_color);
    COLORREF old_text = GetTextColor(hdc);

    UINT format = style->draw_text_format | DT_WORDBREAK | DT_EXPANDTABS;
    if (no_prefix)
        format |= DT_NOPREFIX;
    draw_text_with_effects(hdc, content.c_str(), rect, format, *style);

    SetBkMode(hdc, old_mode);
    SetBkColor(hdc, old_background);
    SetTextColor(hdc, old_text);
    SelectObject(hdc, old_font);
    DeleteObject(font);
    return 1;
}

void draw_framed_rect(HDC hdc, const RECT& rect, HBRUSH fill, const ObjectStyle& style)
{
    FillRect(hdc, &rect, fill);
    HBRUSH border = CreateSolidBrush(border_color_of(style));
    int w = style.border_pen.lopnWidth.x;
    Edge edge;
    if (frame_edge(style.frame_style, &edge))
        draw_edge(hdc, rect, w, edge, border);
    else
        draw_plain_sides(hdc, rect, w, style.frame_style, border);
    DeleteObject(border);
}

void draw_button_face(HDC hdc, const ObjectStyle& style, const RECT& rect)
{
    COLORREF fill_color = style.fill_color;
    HBRUSH fill = CreateSolidBrush(fill_color == SYSTEM_COLOR ? GetSysColor(COLOR_BTNFACE) : fill_color);
    HBRUSH border = CreateSolidBrush(border_color_of(style));
    int w = style.border_pen.lopnWidth.x;
    RECT face = rect;
    InflateRect(&face, -1, -1);
    FillRect(hdc, &face, fill);

    RECT inner = face;
    InflateRect(&inner, -w, -w);
    Edge edge;
    if (!frame_edge(style.frame_style, &edge)) {
        draw_plain_sides(hdc, inner, w, style.frame_style, border);
    } else if (edge == Edge::Grooved) {
        draw_edge(hdc, face, w, Edge::Raised, border);
    } else {
        draw_edge(hdc, face, 1, Edge::Raised, border);
        draw_edge(hdc, inner, 1, edge, border);
    }

    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    band(hdc, black, rect.left + 1, rect.top, width - 2, 1);
    band(hdc, black, rect.left + 1, rect.bottom - 1, width - 2, 1);
    band(hdc, black, rect.left, rect.top + 1, 1, height - 2);
    band(hdc, black, rect.right - 1, rect.top + 1, 1, height - 2);
    DeleteObject(fill);
    DeleteObject(border);
}

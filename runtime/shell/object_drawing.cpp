// Object text, framed rectangles and button faces (see object_drawing.h).
// Fonts, brushes and pens made here are deleted before each function
// returns; none comes from the GdiCache.
#include "shell/object_drawing.h"

#include "forms/forms.h"
#include "shell/fill_brush.h"
#include "shell/runtime_state.h"

#include "win/user.h"

#include <cstring>
#include <string>

namespace {

// Paints object text, shapes, frames and button faces on a caller's DC. Text goes from
// draw_object_text, which sets up font and colours from the style, to draw_text_with_effects,
// which aligns it and adds the shadow copy. For frames, frame_edge chooses between a 3-D edge and
// plain sides, and both are painted as solid strips by band. A system colour marker in a style is
// resolved while drawing, and objects selected into the DC are taken out again before they are
// deleted.
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
// How far the raised and sunken effects shift the shadow copy in twips.
constexpr int TEXT_EFFECT_OFFSET_TWIPS = 4;

COLORREF text_color_of(const ObjectStyle& style)
{
    COLORREF color = style.text_color;
    return color == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOWTEXT) : color;
}

void band(HDC hdc, HBRUSH brush, int x, int y, int width, int height)
{
    // A rectangle too small for its frame gives sizes such as height - 3 * w below zero; PatBlt
    // would paint those backwards from the start point.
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
    // Light falls from the top left: a raised edge is white there and dark at the far sides, a
    // sunken one the reverse. A grooved edge starts like a sunken one.
    HBRUSH near_brush = edge == Edge::Raised ? white : border;
    HBRUSH far_brush = edge == Edge::Raised ? border : white;
    // In a 100 by 50 rectangle at 0,0 with w 2, the left band covers y 0 to 48 and the right band
    // y 2 to 50.
    band(hdc, near_brush, r.left, r.top, w, height - w);
    band(hdc, near_brush, r.left, r.top, width - w, w);
    band(hdc, far_brush, r.right - w, r.top + w, w, height - w);
    band(hdc, far_brush, r.left + w, r.bottom - w, width - w, w);
    if (edge != Edge::Grooved)
        return;
    // The groove's second ring lies w further in with the colours swapped. With the same numbers
    // its left band covers x 2 to 4 and y 2 to 46, its right band x 96 to 98 and y 4 to 48.
    band(hdc, white, r.left + w, r.top + w, w, height - 3 * w);
    band(hdc, white, r.left + w, r.top + w, width - 3 * w, w);
    band(hdc, border, r.right - 2 * w, r.top + 2 * w, w, height - 3 * w);
    band(hdc, border, r.left + 2 * w, r.bottom - 2 * w, width - 3 * w, w);
}

// Sunken, raised and grooved are tested in that order; none of them means
// plain sides.
bool frame_edge(WORD frame, Edge* edge)
{
    // Frame bits can be combined: 0x0003 is both grooved and sunken and comes out as Sunken. When
    // no bit is set *edge stays unset, so callers may read it only after a true result.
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

COLORREF border_color_of(const ObjectStyle& style)
{
    COLORREF color = style.border_pen.lopnColor;
    return color == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOWFRAME) : color;
}

void draw_shape_figure(HDC hdc, HINSTANCE instance, const ObjectStyle& style, ObjectKind kind, WORD sub_kind,
                       const RECT& r, int w, POINT corner, FramedRectDrawer framed_rect)
{
    HGDIOBJ old_brush;
    HBRUSH fill = select_fill_brush(hdc, instance, style, POINT{r.left, r.top}, &old_brush);
    // Works on a copy, so the shared style keeps its colour marker and its own width while the pen
    // gets the resolved colour and the caller's w.
    LOGPEN pen_description = style.border_pen;
    pen_description.lopnColor = border_color_of(style);
    pen_description.lopnWidth.x = static_cast<int16_t>(w);
    HPEN pen = CreatePenIndirect(&pen_description);
    HGDIOBJ old_pen = SelectObject(hdc, pen);

    // GDI centres a wide pen on the outline, so drawing on a rectangle shrunk by half the width
    // keeps the stroke inside: w 4 moves each side in by 2.
    int half = w / 2;
    if (kind == ObjectKind::Rectangle) {
        // Gets the style rather than the pen made above, so the border is up to the drawer passed
        // in.
        framed_rect(hdc, r, fill, style);
    } else if (kind == ObjectKind::RoundRectangle) {
        RoundRect(hdc, r.left + half, r.top + half, r.right - half, r.bottom - half, corner.x, corner.y);
    } else if (kind == ObjectKind::Ellipse) {
        Ellipse(hdc, r.left + half, r.top + half, r.right - half, r.bottom - half);
    } else if (kind == ObjectKind::Line) {
        MoveTo(hdc, sub_kind == 0 ? r.left : r.right, r.top);
        LineTo(hdc, sub_kind == 0 ? r.right : r.left, r.bottom);
    }

    // Pen and brush must leave the DC before they are deleted, as GDI objects may not be deleted
    // while selected.
    SelectObject(hdc, old_pen);
    DeleteObject(pen);
    SelectObject(hdc, old_brush);
    delete_fill_brush(fill, style);
}

bool has_frame_edge(WORD frame_style)
{
    Edge edge;
    return frame_edge(frame_style, &edge);
}

void draw_frame_edge(HDC hdc, const RECT& rect, int w, WORD frame_style, HBRUSH border)
{
    Edge edge;
    if (frame_edge(frame_style, &edge))
        draw_edge(hdc, rect, w, edge, border);
}

void draw_plain_sides(HDC hdc, const RECT& r, int w, WORD frame_style, HBRUSH border)
{
    RECT sides[4];
    int count = plain_frame_sides(r, w, w, frame_style, sides);
    for (int i = 0; i < count; ++i)
        band(hdc, border, sides[i].left, sides[i].top, sides[i].right - sides[i].left, sides[i].bottom - sides[i].top);
}

int plain_frame_sides(const RECT& r, int width_x, int width_y, WORD frame_style, RECT sides[4])
{
    // The side bits count only together with FRAME_SIDES_ONLY: 0x8500 gives left and top, 0x0100
    // alone gives all four, and 0x8000 alone gives none.
    auto has = [frame_style](WORD side) { return !(frame_style & FRAME_SIDES_ONLY) || (frame_style & side); };
    int count = 0;
    // Each band runs the full length of its side, so neighbouring bands overlap in the corners.
    if (has(FRAME_LEFT))
        SetRect(&sides[count++], r.left, r.top, r.left + width_x, r.bottom);
    if (has(FRAME_TOP))
        SetRect(&sides[count++], r.left, r.top, r.right, r.top + width_y);
    if (has(FRAME_RIGHT))
        SetRect(&sides[count++], r.right - width_x, r.top, r.right, r.bottom);
    if (has(FRAME_BOTTOM))
        SetRect(&sides[count++], r.left, r.bottom - width_y, r.right, r.bottom);
    return count;
}

void draw_text_with_effects(HDC hdc, const char* text, RECT rect, UINT format, const ObjectStyle& style,
                            DrawingUnits units)
{
    // DrawText obeys DT_VCENTER and DT_BOTTOM only for single-line text, so other text is measured
    // and moved here.
    if (!(format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) {
        // DT_CALCRECT draws nothing but overwrites the rectangle it is given, hence the copy.
        RECT measured = rect;
        DrawText(hdc, text, -1, &measured, format | DT_CALCRECT);
        int text_height = measured.bottom - measured.top;
        int box_height = rect.bottom - rect.top;
        // Text taller than the box keeps its top, so its beginning stays visible. In a box from
        // 100 to 200, text 40 high starts at 160 for bottom and at 130 for centre.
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
    int offset = units == DrawingUnits::Twips ? TEXT_EFFECT_OFFSET_TWIPS : 1;
    OffsetRect(&shifted, offset, offset);
    bool raised = (effects & TEXT_RAISED) != 0;
    // White text gets a black shadow, as a white one would not show against it.
    SetTextColor(hdc, color == WHITE ? BLACK : WHITE);
    // The shadow goes first so that the text lies over it. Raised text stays in place with its
    // shadow shifted right and down; sunken text is itself shifted, over a shadow in place. Raised
    // wins when both bits are set.
    DrawText(hdc, text, -1, raised ? &shifted : &rect, format);
    SetTextColor(hdc, color);
    DrawText(hdc, text, -1, raised ? &rect : &shifted, format);
}

int draw_object_text(HDC hdc, HGLOBAL text, const RECT& rect, HGLOBAL style_handle, BOOL no_prefix,
                     DrawingUnits units)
{
    if (!text || !style_handle)
        return 0;
    LockedBlock<ObjectStyle> style{style_handle};
    LockedBlock<char> chars{text};
    // A style block shorter than ObjectStyle is refused before any of its fields is read.
    if (!style || style.size() < sizeof(ObjectStyle) || !chars || chars.size() == 0)
        return 0;
    // The block need not end in a NUL; draw no further than it reaches.
    std::string content(chars.get(), strnlen(chars.get(), chars.size()));

    // The style's height is in twips: the printer's logical unit already.
    LOGFONT description = style->font;
    if (units == DrawingUnits::ScreenPixels) {
        // A width of 0 lets GDI choose one that suits the new height; the stored width belongs to
        // the height in twips.
        description.lfHeight = static_cast<int16_t>(twips_to_pixels(description.lfHeight, screen_dpi_y));
        description.lfWidth = 0;
    }
    HFONT font = CreateFontIndirect(&description);
    HGDIOBJ old_font = SelectObject(hdc, font);
    int old_mode = SetBkMode(hdc, style->text_bk_mode);
    COLORREF old_background = SetBkColor(hdc, style->text_bk_color);
    // Only saved here: draw_text_with_effects sets the text colour and leaves it changed.
    COLORREF old_text = GetTextColor(hdc);

    // Word breaking and tab expansion are added whatever the style's own format says.
    UINT format = style->draw_text_format | DT_WORDBREAK | DT_EXPANDTABS;
    if (no_prefix)
        format |= DT_NOPREFIX;
    draw_text_with_effects(hdc, content.c_str(), rect, format, *style, units);

    SetBkMode(hdc, old_mode);
    SetBkColor(hdc, old_background);
    SetTextColor(hdc, old_text);
    SelectObject(hdc, old_font);
    DeleteObject(font);
    return 1;
}

void draw_framed_rect(HDC hdc, const RECT& rect, HBRUSH fill, const ObjectStyle& style)
{
    // The fill covers the whole rectangle first and the border is painted over it. The fill brush
    // stays the caller's; only the border brush is deleted here.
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
    // The outermost pixel on each side is kept for the black outline. With a width of 100 and w 2
    // the face spans 1 to 99 and the inner rectangle 3 to 97.
    InflateRect(&face, -1, -1);
    FillRect(hdc, &face, fill);

    RECT inner = face;
    InflateRect(&inner, -w, -w);
    Edge edge;
    // Plain sides lie on the inner rectangle. A grooved style gives one raised edge of width w on
    // the face. Sunken and raised styles give a raised edge one pixel wide on the face and their
    // own edge, also one pixel, on the inner rectangle.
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
    // Each band starts one pixel in and ends one pixel early, which leaves out the corner pixels.
    band(hdc, black, rect.left + 1, rect.top, width - 2, 1);
    band(hdc, black, rect.left + 1, rect.bottom - 1, width - 2, 1);
    band(hdc, black, rect.left, rect.top + 1, 1, height - 2);
    band(hdc, black, rect.right - 1, rect.top + 1, 1, height - 2);
    DeleteObject(fill);
    DeleteObject(border);
}

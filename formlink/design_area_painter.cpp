// The design area "scroll" paints the links between its table windows:
// per link (the join that carries its button, in array order) a line of
// three segments from the source window to the destination window, arrow
// heads at the destination (one for a to-one link, two for any other), the
// label under the line's middle, and the link's button moved onto the
// middle. It paints into the device context of the paint event's
// PAINTSTRUCT and gives back every object it selected.
//
// The halvings are integer divisions written out as the layout rules give
// them, so that each point lands on the very pixel those rules name.
#include "designer_parts.h"

#include "win/gdi.h"

namespace {

constexpr int16_t DESIGN_AREA_MAIN = 1;
constexpr WORD PAINTED = 1024;
// A window lies above the other when its bottom is more than this many
// pixels above the other's top.
constexpr int VERTICAL_GAP = 5;
constexpr int BUTTON_HALF = 5;

struct LinkLine {
    bool is_vertical = false;
    POINT a{}, b{}, c{}, e{};
};

POINT client_point(int x, int y)
{
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ScreenToClient(designer().design_area, &p);
    return p;
}

LinkLine line_between(HWND source, HWND destination)
{
    RECT r{}, t{};
    GetWindowRect(source, &r);
    GetWindowRect(destination, &t);
    LinkLine line;
    int ay = 0, ey = 0;
    if (r.bottom < t.top - VERTICAL_GAP) {
        line.is_vertical = true;
        ay = r.bottom;
        ey = t.top;
    } else if (t.bottom < r.top - VERTICAL_GAP) {
        line.is_vertical = true;
        ay = r.top;
        ey = t.bottom;
    }
    if (line.is_vertical) {
        line.a = client_point(r.right - (r.right - r.left) / 2, ay);
        line.e = client_point(t.right - (t.right - t.left) / 2, ey);
        line.b = POINT{line.a.x, static_cast<int16_t>(line.a.y + (line.e.y - line.a.y) / 2)};
        line.c = POINT{line.e.x, line.b.y};
        return line;
    }
    int source_middle = r.bottom - (r.bottom - r.top) / 2;
    int destination_middle = t.bottom - (t.bottom - t.top) / 2;
    // The left edges decide which sides the line joins.
    if (client_point(r.left, 0).x < client_point(t.left, 0).x) {
        line.a = client_point(r.right, source_middle);
        line.e = client_point(t.left, destination_middle);
    } else {
        line.a = client_point(r.left, source_middle);
        line.e = client_point(t.right, destination_middle);
    }
    line.b = POINT{static_cast<int16_t>(line.e.x - (line.e.x - line.a.x) / 2), line.a.y};
    line.c = POINT{line.b.x, line.e.y};
    return line;
}

// The middle of the line's middle segment.
POINT middle_of(const LinkLine& line)
{
    if (line.is_vertical)
        return POINT{static_cast<int16_t>(line.b.x + (line.c.x - line.b.x) / 2), line.b.y};
    return POINT{line.b.x, static_cast<int16_t>(line.c.y + (line.b.y - line.c.y) / 2)};
}

void place_button(JoinRecord* join, const LinkLine& line, POINT middle)
{
    const POINT& b = line.b;
    const POINT& c = line.c;
    if (line.is_vertical) {
        join->button_left = static_cast<int16_t>(middle.x - BUTTON_HALF);
        join->button_top = static_cast<int16_t>(b.y - BUTTON_HALF);
        join->button_right = static_cast<int16_t>(c.x - (c.x - b.x) / 2 + BUTTON_HALF);
        join->button_bottom = static_cast<int16_t>(b.y + BUTTON_HALF);
    } else {
        join->button_left = static_cast<int16_t>(b.x - BUTTON_HALF);
        join->button_top = static_cast<int16_t>(middle.y - BUTTON_HALF);
        join->button_right = static_cast<int16_t>(b.x + BUTTON_HALF);
        join->button_bottom = static_cast<int16_t>(middle.y + BUTTON_HALF);
    }
    if (!join->button_window)
        return;
    RECT frame{};
    GetWindowRect(join->button_window, &frame);
    int w = frame.right - frame.left, h = frame.bottom - frame.top;
    int x = line.is_vertical ? b.x + (c.x - b.x) / 2 - w / 2 : b.x - w / 2;
    int y = line.is_vertical ? c.y - h / 2 : c.y - h / 2 + (b.y - c.y) / 2;
    MoveWindow(join->button_window, x, y, w, h, TRUE);
}

// The arrow heads at E: the first, and for any relation but to-one a
// second one 8 pixels further back.
void draw_heads(HDC dc, const LinkLine& line, WORD relation)
{
    const POINT& e = line.e;
    // Which way the heads step back from E: pointing right, left, down,
    // and otherwise up.
    int back_x = 0, back_y = 0;
    if (!line.is_vertical && line.a.x < e.x)
        back_x = -1;
    else if (!line.is_vertical && e.x < line.a.x)
        back_x = 1;
    else if (line.is_vertical && line.a.y < e.y)
        back_y = -1;
    else
        back_y = 1;
    int heads = relation == TO_ONE ? 1 : 2;
    for (int head = 0; head < heads; ++head) {
        int tip = 2 + 8 * head, base = 7 + 8 * head;
        POINT points[3];
        if (back_x != 0) {
            points[0] = POINT{static_cast<int16_t>(e.x + back_x * tip), e.y};
            points[1] = POINT{static_cast<int16_t>(e.x + back_x * base), static_cast<int16_t>(e.y - 3)};
            points[2] = POINT{static_cast<int16_t>(e.x + back_x * base), static_cast<int16_t>(e.y + 3)};
        } else {
            points[0] = POINT{e.x, static_cast<int16_t>(e.y + back_y * tip)};
            points[1] = POINT{static_cast<int16_t>(e.x - 3), static_cast<int16_t>(e.y + back_y * base)};
            points[2] = POINT{static_cast<int16_t>(e.x + 3), static_cast<int16_t>(e.y + back_y * base)};
        }
        Polygon(dc, points, 3);
    }
}

void paint_link(HDC dc, JoinRecord* join)
{
    LinkLine line = line_between(join->source_window, join->destination_window);
    POINT middle = middle_of(line);
    place_button(join, line, middle);

    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ old_brush = SelectObject(dc, brush);
    POINT points[4] = {line.a, line.b, line.c, line.e};
    DPtoLP(dc, points, 4);
    line.a = points[0];
    line.b = points[1];
    line.c = points[2];
    line.e = points[3];
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ old_pen = SelectObject(dc, pen);
    MoveTo(dc, line.a.x, line.a.y);
    LineTo(dc, line.b.x, line.b.y);
    LineTo(dc, line.c.x, line.c.y);
    LineTo(dc, line.e.x, line.e.y);
    SelectObject(dc, old_pen);
    DeleteObject(pen);

    int old_mode = SetBkMode(dc, TRANSPARENT);
    POINT under = middle_of(line);
    RECT label{static_cast<int16_t>(under.x - 40), static_cast<int16_t>(under.y + 10),
               static_cast<int16_t>(under.x + 40), static_cast<int16_t>(under.y + 140)};
    HGDIOBJ old_font = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    DrawText(dc, join->label, -1, &label, DT_WORDBREAK | DT_VCENTER | DT_CENTER);

    draw_heads(dc, line, join->relation);
    SelectObject(dc, old_brush);
    DeleteObject(brush);
    SelectObject(dc, old_font);
    SetBkMode(dc, old_mode);
}

} // namespace

void handle_design_area_form(HWND form, int16_t id, WORD event)
{
    if (id != DESIGN_AREA_MAIN || event != PAINTED)
        return;
    PAINTSTRUCT paint{};
    if (!api_get_paint_struct(form, reinterpret_cast<char*>(&paint)) || !paint.hdc)
        return;
    for (int i = 0; i < designer().join_capacity; ++i) {
        JoinRecord* join = join_at(i);
        if (join->in_use && join->has_button && has_both_windows(*join))
            paint_link(paint.hdc, join);
    }
}

// Where a list box's items lie: rows of the item height from the top item
// down (rows of their own heights for LBS_OWNERDRAWVARIABLE), or columns
// of LB_SETCOLUMNWIDTH for LBS_MULTICOLUMN, filled top to bottom and
// scrolled sideways a column at a time. The scroll bars follow: the
// vertical one spans the tops that keep the last page full, the horizontal
// one the columns or the LB_SETHORIZONTALEXTENT beyond the width. A bar
// with nothing to scroll is hidden, or kept without a thumb under
// LBS_DISABLENOSCROLL.
#include <algorithm>

#include "user/controls/control_support.h"
#include "user/controls/list_box.h"

namespace platform {
namespace {

int client_height(const ListBoxState& s) { return client_rect(s.hwnd).bottom; }
int client_width(const ListBoxState& s) { return client_rect(s.hwnd).right; }

bool is_variable(const ListBoxState& s) { return (s.style & LBS_OWNERDRAWVARIABLE) != 0; }

int height_of(const ListBoxState& s, int index)
{
    return is_variable(s) ? s.items[static_cast<size_t>(index)].height : s.item_height;
}

void set_bar(const ListBoxState& s, int bar, DWORD style_bit, int max, int pos)
{
    if (!(s.style & style_bit))
        return;
    if (max > 0) {
        SetScrollRange(s.hwnd, bar, 0, max, FALSE);
        SetScrollPos(s.hwnd, bar, pos, TRUE);
        return;
    }
    SetScrollRange(s.hwnd, bar, 0, 0, TRUE);
    if (s.style & LBS_DISABLENOSCROLL)
        ShowScrollBar(s.hwnd, bar, TRUE);
}

} // namespace

int text_item_height(HFONT font) { return font_metrics(font).tmHeight; }

int visible_rows(const ListBoxState& s)
{
    return std::max(1, client_height(s) / std::max(1, s.item_height));
}

int visible_columns(const ListBoxState& s)
{
    return std::max(1, client_width(s) / std::max(1, s.column_width));
}

int max_top(const ListBoxState& s)
{
    int n = s.count();
    if (n == 0)
        return 0;
    if (s.is_multicolumn()) {
        int rows = visible_rows(s);
        int columns = (n + rows - 1) / rows;
        return std::max(0, columns - visible_columns(s)) * rows;
    }
    if (is_variable(s)) {
        int room = client_height(s), top = n;
        while (top > 0 && room - height_of(s, top - 1) >= 0)
            room -= height_of(s, --top);
        return std::min(top, n - 1);
    }
    return std::max(0, n - visible_rows(s));
}

namespace {

// The distance from the top item's top to the item's top in a list of
// rows, in full: far from the top it is beyond what a RECT's 16-bit
// coordinates hold.
int item_top(const ListBoxState& s, int index)
{
    if (!is_variable(s))
        return (index - s.top) * s.item_height;
    int y = 0;
    for (int i = s.top; i < index; ++i)
        y += height_of(s, i);
    for (int i = index; i < s.top; ++i)
        y -= height_of(s, i);
    return y;
}

} // namespace

RECT item_rect(const ListBoxState& s, int index)
{
    RECT r;
    if (s.is_multicolumn()) {
        int rows = visible_rows(s);
        int column = index / rows - s.top / rows;
        int row = index % rows;
        SetRect(&r, column * s.column_width, row * s.item_height, (column + 1) * s.column_width,
                (row + 1) * s.item_height);
        return r;
    }
    int y = item_top(s, index);
    SetRect(&r, -s.horizontal_pos, y, client_width(s), y + height_of(s, index));
    return r;
}

int item_at(const ListBoxState& s, POINT at)
{
    RECT client = client_rect(s.hwnd);
    if (!PtInRect(&client, at))
        return -1;
    if (s.is_multicolumn()) {
        int rows = visible_rows(s);
        if (at.y >= rows * s.item_height)
            return -1;
        int index = s.top + (at.x / s.column_width) * rows + at.y / s.item_height;
        return index < s.count() ? index : -1;
    }
    int y = 0;
    for (int i = s.top; i < s.count(); ++i) {
        y += height_of(s, i);
        if (at.y < y)
            return i;
        if (y >= client.bottom)
            break;
    }
    return -1;
}

void set_top(ListBoxState& s, int top)
{
    if (s.is_multicolumn())
        top -= top % visible_rows(s);
    top = std::clamp(top, 0, max_top(s));
    if (top == s.top)
        return;
    s.top = top;
    update_scroll_bars(s);
    InvalidateRect(s.hwnd, nullptr, TRUE);
}

void scroll_into_view(ListBoxState& s, int index)
{
    if (index < 0 || index >= s.count())
        return;
    if (index < s.top) {
        set_top(s, index);
        return;
    }
    if (s.is_multicolumn()) {
        int page = visible_rows(s) * visible_columns(s);
        if (index >= s.top + page)
            set_top(s, index - page + visible_rows(s));
        return;
    }
    int height = client_height(s);
    if (item_top(s, index) + height_of(s, index) <= height)
        return;
    int top = index;
    int room = height - height_of(s, index);
    while (top > 0 && room - height_of(s, top - 1) >= 0)
        room -= height_of(s, --top);
    set_top(s, top);
}

void update_scroll_bars(ListBoxState& s)
{
    if (s.is_multicolumn()) {
        int rows = visible_rows(s);
        set_bar(s, SB_HORZ, WS_HSCROLL, max_top(s) / rows, s.top / rows);
        return;
    }
    set_bar(s, SB_VERT, WS_VSCROLL, max_top(s), s.top);
    int extra = s.horizontal_extent - client_width(s);
    s.horizontal_pos = std::clamp(s.horizontal_pos, 0, std::max(0, extra));
    set_bar(s, SB_HORZ, WS_HSCROLL, std::max(0, extra), s.horizontal_pos);
}

} // namespace platform

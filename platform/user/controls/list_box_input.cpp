// Mouse, keys and scroll bars of list boxes.
//
// Single selection: a press or a moving press selects the item under the
// pointer, the arrow and page keys select the item they reach. Multiple
// selection (LBS_MULTIPLESEL): a press or the space bar toggles an item,
// the keys move only the caret. Extended selection (LBS_EXTENDEDSEL): a
// press or a key selects one item and makes it the anchor; with Shift the
// range from the anchor to it; a press with Ctrl toggles one item. A
// character selects the next item that starts with it. A list with
// LBS_WANTKEYBOARDINPUT first offers each key to its parent
// (WM_VKEYTOITEM, WM_CHARTOITEM): -2 means handled, -1 go on as usual, an
// index moves the caret there.
#include <algorithm>

#include "user/controls/control_support.h"
#include "user/controls/list_box.h"

namespace platform {
namespace {

// Selects for a press, a drag or a key that reaches `index`.
void choose(ListBoxState& s, int index, bool is_shift, bool is_ctrl, bool is_toggle)
{
    switch (s.selection_kind()) {
    case SelectionKind::Single: select_single(s, index); return;
    case SelectionKind::Multiple:
        set_caret(s, index);
        if (is_toggle)
            toggle_item(s, index);
        return;
    case SelectionKind::Extended:
        set_caret(s, index);
        if (is_shift) {
            select_range(s, s.anchor, index, true, !is_ctrl);
            return;
        }
        s.anchor = index;
        if (is_ctrl && is_toggle)
            toggle_item(s, index);
        else if (!is_ctrl)
            select_range(s, index, index, true, true);
        return;
    }
}

// The item a moving press points at: beyond the top or the bottom it is
// the row next to those in view, which scrolls.
int dragged_item(const ListBoxState& s, POINT at)
{
    if (s.count() == 0)
        return -1;
    RECT client = client_rect(s.hwnd);
    if (!s.is_multicolumn()) {
        if (at.y < 0)
            return std::max(0, s.top - 1);
        if (at.y >= client.bottom) {
            int last = s.top;
            while (last + 1 < s.count() && item_rect(s, last + 1).bottom <= client.bottom)
                ++last;
            return std::min(s.count() - 1, last + 1);
        }
        at.x = static_cast<int16_t>(std::clamp<int>(at.x, 0, std::max(0, client.right - 1)));
    }
    int index = item_at(s, at);
    return index < 0 ? s.count() - 1 : index;
}

int offer_to_parent(ListBoxState& s, UINT message, WPARAM value)
{
    HWND parent = GetParent(s.hwnd);
    if (!(s.style & LBS_WANTKEYBOARDINPUT) || !parent)
        return -1;
    return static_cast<int16_t>(SendMessage(parent, message, value, MAKELONG(s.hwnd, static_cast<WORD>(s.caret))));
}

} // namespace

LRESULT list_box_button_down(ListBoxState& s, POINT at, WPARAM keys, bool is_double)
{
    HWND hwnd = s.hwnd;
    if (GetFocus() != hwnd) {
        SetFocus(hwnd);
        if (!IsWindow(hwnd))
            return 0;
    }
    SetCapture(hwnd);
    s.is_tracking = true;
    int index = item_at(s, at);
    if (index >= 0)
        choose(s, index, (keys & MK_SHIFT) != 0, (keys & MK_CONTROL) != 0, !is_double);
    if (is_double && (s.style & LBS_NOTIFY))
        notify_parent(hwnd, LBN_DBLCLK);
    return 0;
}

LRESULT list_box_mouse_move(ListBoxState& s, POINT at)
{
    if (!s.is_tracking || s.selection_kind() == SelectionKind::Multiple)
        return 0;
    int index = dragged_item(s, at);
    if (index < 0)
        return 0;
    if (s.selection_kind() == SelectionKind::Single) {
        if (index != s.current)
            select_single(s, index);
        return 0;
    }
    if (index != s.caret) {
        set_caret(s, index);
        select_range(s, s.anchor, index, true, !is_key_down(VK_CONTROL));
    }
    return 0;
}

LRESULT list_box_button_up(ListBoxState& s)
{
    end_mouse_tracking(s.hwnd, &s.is_tracking);
    return 0;
}

LRESULT list_box_key_down(ListBoxState& s, WPARAM key)
{
    int offered = offer_to_parent(s, WM_VKEYTOITEM, key);
    if (offered == -2)
        return 0;
    if (offered >= 0) {
        choose(s, std::min(offered, s.count() - 1), false, false, false);
        return 0;
    }
    if (s.count() == 0)
        return 0;
    bool is_shift = is_key_down(VK_SHIFT), is_ctrl = is_key_down(VK_CONTROL);
    int rows = visible_rows(s);
    int page = s.is_multicolumn() ? rows * visible_columns(s) : std::max(1, rows - 1);
    int target = s.caret;
    switch (key) {
    case VK_UP: target = s.caret - 1; break;
    case VK_DOWN: target = s.caret + 1; break;
    case VK_LEFT: target = s.is_multicolumn() ? s.caret - rows : s.caret - 1; break;
    case VK_RIGHT: target = s.is_multicolumn() ? s.caret + rows : s.caret + 1; break;
    case VK_PRIOR: target = s.caret - page; break;
    case VK_NEXT: target = s.caret + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = s.count() - 1; break;
    case VK_SPACE:
        if (s.selection_kind() != SelectionKind::Single)
            choose(s, s.caret, is_shift, is_ctrl || s.selection_kind() == SelectionKind::Multiple, true);
        return 0;
    default: return 0;
    }
    target = std::clamp(target, 0, s.count() - 1);
    if (s.selection_kind() == SelectionKind::Single && target == s.current)
        return 0;
    choose(s, target, is_shift, is_ctrl, false);
    return 0;
}

LRESULT list_box_char(ListBoxState& s, WPARAM ch)
{
    int offered = offer_to_parent(s, WM_CHARTOITEM, ch);
    if (offered == -2)
        return 0;
    if (offered >= 0) {
        choose(s, std::min(offered, s.count() - 1), false, false, false);
        return 0;
    }
    if (!s.has_strings() || s.count() == 0 || ch < ' ')
        return 0;
    char wanted[2] = {static_cast<char>(ch), 0};
    AnsiUpper(wanted);
    for (int k = 1; k <= s.count(); ++k) {
        int i = (s.caret + k) % s.count();
        const std::string& text = s.text_of(i);
        char first[2] = {text.empty() ? '\0' : text[0], 0};
        AnsiUpper(first);
        if (first[0] == wanted[0]) {
            choose(s, i, false, false, false);
            return 0;
        }
    }
    return 0;
}

LRESULT list_box_scroll(ListBoxState& s, bool is_vertical, int code, int pos)
{
    bool by_columns = s.is_multicolumn() && !is_vertical;
    if (!is_vertical && !by_columns) {
        int step = font_metrics(s.font).tmAveCharWidth;
        int width = client_rect(s.hwnd).right;
        int extra = std::max(0, s.horizontal_extent - width);
        int x = s.horizontal_pos;
        switch (code) {
        case SB_LINEUP: x -= step; break;
        case SB_LINEDOWN: x += step; break;
        case SB_PAGEUP: x -= width; break;
        case SB_PAGEDOWN: x += width; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: x = pos; break;
        case SB_TOP: x = 0; break;
        case SB_BOTTOM: x = extra; break;
        default: return 0;
        }
        s.horizontal_pos = std::clamp(x, 0, extra);
        update_scroll_bars(s);
        InvalidateRect(s.hwnd, nullptr, TRUE);
        return 0;
    }
    int unit = by_columns ? visible_rows(s) : 1;
    int page = by_columns ? visible_columns(s) : std::max(1, visible_rows(s) - 1);
    int top = s.top / unit;
    switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    case SB_PAGEUP: top -= page; break;
    case SB_PAGEDOWN: top += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: top = pos; break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = s.count(); break;
    default: return 0;
    }
    set_top(s, std::max(0, top) * unit);
    return 0;
}

} // namespace platform

// The LISTBOX class: its window procedure and the LB_ messages that keep
// the items and the selection.
//
// Item indexes are 16-bit: at most 32767 items; an add beyond that is
// refused with LB_ERRSPACE and LBN_ERRSPACE. Texts compare without regard to
// case (lstrcmpi): sorting, LB_FINDSTRING (a prefix) and LB_FINDSTRINGEXACT.
// An owner-drawn list without LBS_HASSTRINGS keeps the 32-bit value it is
// given as the item's data; it sorts through WM_COMPAREITEM and finds by
// equal data.
#include "user/controls/list_box.h"

#include <algorithm>
#include <cstring>

#include "user/controls/control_classes.h"
#include "user/controls/control_support.h"

namespace platform {
namespace {

// Keeps the items, texts and selection of list boxes and answers their window messages. The window
// procedure creates a state for each window at WM_NCCREATE, finds it again for later messages and
// passes it to the dispatcher, which unpacks the parameters and calls a handler. An item refers to
// its text by slot number in a table that its list owns, and freed slots are used again. Handlers
// that insert, remove or resize items finish by pulling the scroll position back into range and
// asking for a repaint. The LB_ selection handlers do not notify the parent; the selection
// functions at the end do.
constexpr int max_items = 0x7FFF;

ControlStates<ListBoxState> s_lists;

// Slot 0 stands for the empty text, so empty items take no slot of their own. A freed slot is
// taken before the table grows: with 4 slots and slot 2 free, the next text goes into 2 and the
// one after it into 4.
uint32_t keep_text(ListBoxState& s, std::string text)
{
    if (text.empty())
        return 0;
    if (s.free_texts.empty()) {
        s.texts.push_back(std::move(text));
        return static_cast<uint32_t>(s.texts.size() - 1);
    }
    uint32_t slot = s.free_texts.back();
    s.free_texts.pop_back();
    s.texts[slot] = std::move(text);
    return slot;
}

// Slot 0 is shared by all empty items and must not reach the free list, or the next text stored
// would show up in each of them. The caller has to remove the item as well: a slot dropped twice
// would be given to two items.
void drop_text(ListBoxState& s, const ListItem& item)
{
    if (item.text == 0)
        return;
    s.texts[item.text] = std::string();
    s.free_texts.push_back(item.text);
}

// Keeps only slot 0. The items must be gone by then, since their slot numbers would point past the
// table; the free list is emptied because the slots it names no longer exist.
void drop_all_texts(ListBoxState& s)
{
    s.texts.resize(1);
    s.free_texts.clear();
}

ListItem make_item(ListBoxState& s, LPARAM lparam)
{
    ListItem item;
    if (s.has_strings())
        item.text = keep_text(s, lparam_to_text(lparam));
    else
        item.data = static_cast<DWORD>(lparam);
    return item;
}

// Asks the parent for the height of one row. The list's own row height is filled in first, so a
// parent that leaves the structure alone gets that height, and an answer of 0 becomes 1.
void measure_item(ListBoxState& s, int index, ListItem& item)
{
    MEASUREITEMSTRUCT m{};
    m.CtlType = ODT_LISTBOX;
    m.CtlID = static_cast<UINT>(GetDlgCtrlID(s.hwnd));
    m.itemID = static_cast<UINT>(index);
    m.itemHeight = static_cast<UINT>(s.item_height);
    m.itemData = s.has_strings() ? static_cast<DWORD>(pointer_to_lparam(s.text_of(item).c_str())) : item.data;
    if (HWND parent = GetParent(s.hwnd))
        SendMessage(parent, WM_MEASUREITEM, m.CtlID, pointer_to_lparam(&m));
    item.height = std::max<int>(1, m.itemHeight);
}

// Negative when `a` sorts before `b`. Lists with strings compare here; the others ask the parent
// with both data values.
int compare_items(ListBoxState& s, const ListItem& a, const ListItem& b)
{
    if (s.has_strings())
        return lstrcmpi(s.text_of(a).c_str(), s.text_of(b).c_str());
    COMPAREITEMSTRUCT c{};
    c.CtlType = ODT_LISTBOX;
    c.CtlID = static_cast<UINT>(GetDlgCtrlID(s.hwnd));
    c.hwndItem = s.hwnd;
    c.itemID1 = 0xFFFF;
    c.itemData1 = a.data;
    c.itemData2 = b.data;
    HWND parent = GetParent(s.hwnd);
    // Only the low word of the answer counts, read as signed: 0xFFFF becomes -1 instead of a large
    // positive number. Without a parent all items compare equal, so a new one goes to the end.
    return parent ? static_cast<int16_t>(SendMessage(parent, WM_COMPAREITEM, c.CtlID, pointer_to_lparam(&c))) : 0;
}

// After the items that sort before or equal to it: equal items keep the
// order they came in.
int sorted_position(ListBoxState& s, const ListItem& item)
{
    // A binary search, which needs the items to be in order already; LB_INSERTSTRING can break
    // that order, as it inserts without comparing. With a, c, c and a new c: middle 1 is equal, so
    // low becomes 2; middle 2 is equal, so low becomes 3, the end.
    int low = 0, high = s.count();
    while (low < high) {
        int middle = (low + high) / 2;
        if (compare_items(s, item, s.items[static_cast<size_t>(middle)]) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

void items_changed(ListBoxState& s)
{
    // Removing items or making rows taller can lower the largest allowed top, so `top` is clamped
    // before the bars are updated and the repaint is asked for.
    s.top = std::clamp(s.top, 0, max_top(s));
    update_scroll_bars(s);
    InvalidateRect(s.hwnd, nullptr, TRUE);
}

// Adds an item and returns its index. A negative index appends; a sorted insert ignores the index
// it is given.
LRESULT insert_item(ListBoxState& s, int index, LPARAM lparam, bool is_sorted)
{
    // Checked before the item is made, so a refused add takes no text slot.
    if (s.count() >= max_items) {
        notify_parent(s.hwnd, LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    ListItem item = make_item(s, lparam);
    if (is_sorted)
        index = sorted_position(s, item);
    else if (index < 0)
        index = s.count();
    else if (index > s.count())
        return LB_ERR;
    // Measured before the insertion, with the index the item is about to get; the height is stored
    // in the local item and copied into the list with it.
    if (s.style & LBS_OWNERDRAWVARIABLE)
        measure_item(s, index, item);
    s.items.insert(s.items.begin() + index, item);
    // The selection stays with its item: with item 2 current, an insert at 0 makes it 3. With no
    // selection `current` is -1, below any index, and stays so.
    if (s.current >= index)
        ++s.current;
    // The caret and the anchor rest at 0 in an empty list, so the first item added must not push
    // them to 1, where there is no item; hence the test of the count.
    if (s.caret >= index && s.count() > 1)
        ++s.caret;
    if (s.anchor >= index && s.count() > 1)
        ++s.anchor;
    items_changed(s);
    return index;
}

// Tells the parent of an owner-drawn list that an item is going. It reads the item by its index,
// so it has to run while the item is still in the list.
void send_delete_item(ListBoxState& s, int index)
{
    if (!s.is_owner_draw())
        return;
    DELETEITEMSTRUCT d{};
    d.CtlType = ODT_LISTBOX;
    d.CtlID = static_cast<UINT>(GetDlgCtrlID(s.hwnd));
    d.itemID = static_cast<UINT>(index);
    d.hwndItem = s.hwnd;
    d.itemData = s.items[static_cast<size_t>(index)].data;
    if (HWND parent = GetParent(s.hwnd))
        SendMessage(parent, WM_DELETEITEM, d.CtlID, pointer_to_lparam(&d));
}

LRESULT delete_item(ListBoxState& s, int index)
{
    if (index < 0 || index >= s.count())
        return LB_ERR;
    // The notice and the release of the text both need the item, so the erase comes after them.
    send_delete_item(s, index);
    drop_text(s, s.items[static_cast<size_t>(index)]);
    s.items.erase(s.items.begin() + index);
    // Deleting the selected item leaves no selection; a selection further down moves up with its
    // item.
    if (s.current == index)
        s.current = -1;
    else if (s.current > index)
        --s.current;
    // The count is already the new one here. With 3 items and the caret on 2, deleting item 0 or
    // item 2 puts the caret on 1; deleting the only item leaves it at 0.
    if (s.caret > index || s.caret >= s.count())
        s.caret = std::max(0, s.caret - 1);
    if (s.anchor > index || s.anchor >= s.count())
        s.anchor = std::max(0, s.anchor - 1);
    items_changed(s);
    return s.count();
}

LRESULT reset_content(ListBoxState& s)
{
    // The parent hears of each item, in ascending order, before any is removed, so the indexes it
    // is told are still the right ones.
    for (int i = 0; i < s.count(); ++i)
        send_delete_item(s, i);
    s.items.clear();
    drop_all_texts(s);
    s.current = -1;
    s.caret = s.anchor = s.top = 0;
    s.horizontal_pos = 0;
    items_changed(s);
    return 0;
}

bool is_valid(const ListBoxState& s, int index) { return index >= 0 && index < s.count(); }

// `room`: the bytes the buffer may take; an item that does not fit is LB_ERR.
LRESULT get_text(const ListBoxState& s, int index, char* buffer, DWORD room)
{
    if (!is_valid(s, index) || !buffer)
        return LB_ERR;
    const ListItem& item = s.items[static_cast<size_t>(index)];
    const std::string& text = s.text_of(item);
    // The room has to cover the terminating zero, though the returned length leaves it out: "abc"
    // needs 4 bytes and returns 3. When the room is too small nothing is written.
    DWORD needed = s.has_strings() ? static_cast<DWORD>(text.size() + 1) : DWORD{sizeof item.data};
    if (needed > room)
        return LB_ERR;
    if (!s.has_strings()) {
        std::memcpy(buffer, &item.data, sizeof item.data);
        return sizeof item.data;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT get_text_length(const ListBoxState& s, int index)
{
    if (!is_valid(s, index))
        return LB_ERR;
    return s.has_strings() ? static_cast<LRESULT>(s.text_of(index).size())
                           : static_cast<LRESULT>(sizeof(DWORD));
}

// Lists without strings compare the 32-bit data and ignore `is_exact`.
bool item_matches(const ListBoxState& s, const ListItem& item, LPARAM lparam, bool is_exact)
{
    if (!s.has_strings())
        return item.data == static_cast<DWORD>(lparam);
    std::string wanted = lparam_to_text(lparam);
    const std::string& text = s.text_of(item);
    if (is_exact)
        return lstrcmpi(text.c_str(), wanted.c_str()) == 0;
    // lstrcmpi compares whole strings, so the item's text is first cut to the length of the wanted
    // one: "ab" finds "Abacus" by comparing "Ab". An empty wanted text is a prefix of every item.
    if (text.size() < wanted.size())
        return false;
    std::string prefix = text.substr(0, wanted.size());
    return lstrcmpi(prefix.c_str(), wanted.c_str()) == 0;
}

// From the item after `start` (-1: from the first), round to `start`.
LRESULT find_item(const ListBoxState& s, int start, LPARAM lparam, bool is_exact)
{
    int n = s.count();
    if (n == 0)
        return LB_ERR;
    // With 5 items and start 3 the order is 4, 0, 1, 2, 3. A start on the last item gives 5, which
    // the remainder turns into 0; a start outside the list searches from the first item.
    int first = (start < 0 || start >= n) ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        if (item_matches(s, s.items[static_cast<size_t>(i)], lparam, is_exact))
            return i;
    }
    return LB_ERR;
}

// Index -1 clears the selection and still returns LB_ERR, so that result alone does not tell a
// failure from a clear. Clearing leaves the caret and the anchor where they were.
LRESULT set_current(ListBoxState& s, int index)
{
    if (s.selection_kind() != SelectionKind::Single)
        return LB_ERR;
    if (index != -1 && !is_valid(s, index))
        return LB_ERR;
    if (s.current >= 0)
        s.items[static_cast<size_t>(s.current)].is_selected = false;
    s.current = index;
    if (index >= 0) {
        s.items[static_cast<size_t>(index)].is_selected = true;
        s.caret = s.anchor = index;
        scroll_into_view(s, index);
    }
    redraw_list_box(s);
    return index >= 0 ? index : LB_ERR;
}

// Searches by prefix, starting after `start` and wrapping round; when nothing matches, the present
// selection stays.
LRESULT select_string(ListBoxState& s, int start, LPARAM lparam)
{
    if (s.selection_kind() != SelectionKind::Single)
        return LB_ERR;
    LRESULT found = find_item(s, start, lparam, false);
    return found == LB_ERR ? LB_ERR : set_current(s, static_cast<int>(found));
}

LRESULT set_selection(ListBoxState& s, bool is_select, int index)
{
    if (s.selection_kind() == SelectionKind::Single)
        return LB_ERR;
    // Index -1 means all items, for selecting as well as for clearing. Neither case moves the
    // caret or the anchor.
    if (index == -1) {
        for (ListItem& item : s.items)
            item.is_selected = is_select;
    } else if (is_valid(s, index)) {
        s.items[static_cast<size_t>(index)].is_selected = is_select;
    } else {
        return LB_ERR;
    }
    redraw_list_box(s);
    return 0;
}

LRESULT select_item_range(ListBoxState& s, bool is_select, int first, int last)
{
    if (s.selection_kind() == SelectionKind::Single || s.count() == 0)
        return LB_ERR;
    // The ends may come in either order and may lie outside the list. With 5 items, 9 and 7 become
    // 7 to 9 and then 7 to 4, so the loop does not run and the result is still 0.
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, s.count() - 1);
    for (int i = first; i <= last; ++i)
        s.items[static_cast<size_t>(i)].is_selected = is_select;
    redraw_list_box(s);
    return 0;
}

LRESULT get_selection(const ListBoxState& s, int index)
{
    return is_valid(s, index) ? (s.items[static_cast<size_t>(index)].is_selected ? 1 : 0) : LB_ERR;
}

LRESULT get_selected_count(const ListBoxState& s)
{
    if (s.selection_kind() == SelectionKind::Single)
        return LB_ERR;
    return static_cast<LRESULT>(std::count_if(s.items.begin(), s.items.end(), [](const ListItem& i) { return i.is_selected; }));
}

// Writes the selected indexes in ascending order and stops after `room` entries; the result is the
// number written, which can be less than the number selected.
LRESULT get_selected_items(const ListBoxState& s, int room, int16_t* out)
{
    if (s.selection_kind() == SelectionKind::Single || !out)
        return LB_ERR;
    int found = 0;
    for (int i = 0; i < s.count() && found < room; ++i)
        if (s.items[static_cast<size_t>(i)].is_selected)
            out[found++] = static_cast<int16_t>(i);
    return found;
}

LRESULT get_current(const ListBoxState& s)
{
    // Lists that allow several selections report the caret's item, whether it is selected or not;
    // the caret is 0 in an empty list, hence the test of the count.
    if (s.selection_kind() != SelectionKind::Single)
        return s.count() ? s.caret : LB_ERR;
    return s.current >= 0 ? s.current : LB_ERR;
}

LRESULT get_item_rect(const ListBoxState& s, int index, RECT* out)
{
    if (!is_valid(s, index) || !out)
        return LB_ERR;
    *out = item_rect(s, index);
    return 0;
}

LRESULT set_item_data(ListBoxState& s, int index, LPARAM data)
{
    if (!is_valid(s, index))
        return LB_ERR;
    s.items[static_cast<size_t>(index)].data = static_cast<DWORD>(data);
    return 0;
}

// Tab stops come in dialog units of the system font (4 to an average
// character width): no stop, one every 32; one, a stop every that many.
LRESULT set_tab_stops(ListBoxState& s, int count, const int16_t* stops)
{
    if (!(s.style & LBS_USETABSTOPS))
        return FALSE;
    int unit = font_metrics(0).tmAveCharWidth;
    s.tab_stops.clear();
    // Multiplying before dividing keeps the fraction as long as possible: a stop of 2 with a width
    // of 7 gives 14 / 4 = 3, where 7 / 4 first would give 2. A null array leaves the list without
    // stops.
    for (int i = 0; i < count && stops; ++i)
        s.tab_stops.push_back(stops[i] * unit / 4);
    InvalidateRect(s.hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT set_top_index(ListBoxState& s, int index)
{
    if (!is_valid(s, index))
        return LB_ERR;
    set_top(s, index);
    return 0;
}

LRESULT set_item_height(ListBoxState& s, int index, int height)
{
    if (height <= 0 || height > 255)
        return LB_ERR;
    // Only variable-height lists keep a height for each item; in the others the height applies to
    // all rows and the index is ignored.
    if (s.style & LBS_OWNERDRAWVARIABLE) {
        if (!is_valid(s, index))
            return LB_ERR;
        s.items[static_cast<size_t>(index)].height = height;
    } else {
        s.item_height = height;
    }
    items_changed(s);
    return 0;
}

LRESULT get_item_height(const ListBoxState& s, int index)
{
    if (s.style & LBS_OWNERDRAWVARIABLE)
        return is_valid(s, index) ? s.items[static_cast<size_t>(index)].height : LB_ERR;
    return s.item_height;
}

// A list without LBS_NOINTEGRALHEIGHT shows whole rows only: its window
// loses the part of a row at the bottom.
void fit_integral_height(ListBoxState& s)
{
    if ((s.style & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) || s.item_height <= 0)
        return;
    RECT client = client_rect(s.hwnd);
    // With rows of 16 and a client height of 100 the remainder is 4, and the window becomes 4
    // pixels shorter. A client no taller than one row is left alone, as cutting the remainder
    // there could leave nothing.
    int extra = client.bottom % s.item_height;
    if (extra == 0 || client.bottom <= s.item_height)
        return;
    RECT outer;
    GetWindowRect(s.hwnd, &outer);
    // The frame's size does not depend on the height, so taking the remainder off the outer height
    // takes the same off the client. WM_SIZE only updates the bars and repaints, so this resize
    // does not lead back here.
    SetWindowPos(s.hwnd, 0, 0, 0, outer.right - outer.left, outer.bottom - outer.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT on_create(ListBoxState& s)
{
    // Set before the probe below, because measure_item offers this height to the parent as the
    // default.
    s.item_height = text_item_height(0);
    // Fixed-height lists ask the parent once, with an empty item at index 0, while the list is
    // being created; variable-height lists ask at each insert instead.
    if (s.style & LBS_OWNERDRAWFIXED) {
        ListItem probe;
        measure_item(s, 0, probe);
        s.item_height = probe.height;
    }
    RECT client = client_rect(s.hwnd);
    // A column starts as wide as the client area; a window created with no width still gets a
    // column of 1 pixel.
    s.column_width = std::max(1, static_cast<int>(client.right));
    fit_integral_height(s);
    update_scroll_bars(s);
    return 0;
}

LRESULT on_set_font(ListBoxState& s, HFONT font, bool is_redraw)
{
    s.font = font;
    // The row height of an owner-drawn list is the parent's choice and does not follow the font.
    if (!s.is_owner_draw())
        s.item_height = text_item_height(font);
    fit_integral_height(s);
    items_changed(s);
    // items_changed has just marked the whole window for repainting; validating it afterwards
    // withdraws that when the sender asked for no redraw.
    if (!is_redraw)
        ValidateRect(s.hwnd, nullptr);
    return 0;
}

// Losing the focus also ends a drag in progress, before the parent is told and can act on the
// change.
LRESULT on_focus(ListBoxState& s, bool is_gained)
{
    s.has_focus = is_gained;
    if (!is_gained)
        end_mouse_tracking(s.hwnd, &s.is_tracking);
    redraw_list_box(s);
    notify_parent(s.hwnd, is_gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
    return 0;
}

// Runs at WM_DESTROY, while the window still exists and the parent can be sent WM_DELETEITEM; the
// state itself is kept until WM_NCDESTROY.
LRESULT on_destroy(ListBoxState& s)
{
    for (int i = 0; i < s.count(); ++i)
        send_delete_item(s, i);
    s.items.clear();
    drop_all_texts(s);
    return 0;
}

LRESULT on_paint(ListBoxState& s)
{
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without the pair WM_PAINT would keep coming.
    HDC hdc = BeginPaint(s.hwnd, &ps);
    paint_list_box(s, hdc);
    EndPaint(s.hwnd, &ps);
    return 0;
}

LRESULT dispatch(ListBoxState& s, UINT message, WPARAM wparam, LPARAM lparam)
{
    // The low word is read as signed, so 0xFFFF arrives as -1, which the handlers take as append,
    // no selection or search from the first item.
    int index = static_cast<int16_t>(wparam);
    DWORD l = static_cast<DWORD>(lparam);
    switch (message) {
    case WM_CREATE: return on_create(s);
    case WM_DESTROY: return on_destroy(s);
    case WM_PAINT: return on_paint(s);
    case WM_SIZE: items_changed(s); return 0;
    case WM_ENABLE: InvalidateRect(s.hwnd, nullptr, TRUE); return 0;
    case WM_SETFONT: return on_set_font(s, static_cast<HFONT>(wparam), LOWORD(l) != 0);
    case WM_GETFONT: return s.font;
    // Asks the dialog manager for arrows and characters only, so Tab and Enter keep their meaning
    // in the dialog.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: return on_focus(s, true);
    case WM_KILLFOCUS: return on_focus(s, false);
    case WM_LBUTTONDOWN: return list_box_button_down(s, MAKEPOINT(lparam), wparam, false);
    case WM_LBUTTONDBLCLK: return list_box_button_down(s, MAKEPOINT(lparam), wparam, true);
    case WM_MOUSEMOVE: return list_box_mouse_move(s, MAKEPOINT(lparam));
    case WM_LBUTTONUP: return list_box_button_up(s);
    case WM_KEYDOWN: return list_box_key_down(s, wparam);
    case WM_CHAR: return list_box_char(s, wparam);
    case WM_VSCROLL: return list_box_scroll(s, true, wparam, static_cast<int16_t>(LOWORD(l)));
    case WM_HSCROLL: return list_box_scroll(s, false, wparam, static_cast<int16_t>(LOWORD(l)));
    // The -1 appends in an unsorted list; with LBS_SORT the position comes from the search
    // instead.
    case LB_ADDSTRING: return insert_item(s, -1, lparam, (s.style & LBS_SORT) != 0);
    case LB_INSERTSTRING: return insert_item(s, index, lparam, false);
    case LB_DELETESTRING: return delete_item(s, index);
    case LB_RESETCONTENT: return reset_content(s);
    case LB_GETCOUNT: return s.count();
    case LB_GETTEXT: return get_text(s, index, static_cast<char*>(lparam_to_pointer(lparam)), lparam_buffer_room(lparam, 0xFFFFFFFFu));
    case LB_GETTEXTLEN: return get_text_length(s, index);
    case LB_SETCURSEL: return set_current(s, index);
    case LB_GETCURSEL: return get_current(s);
    case LB_SELECTSTRING: return select_string(s, index, lparam);
    case LB_FINDSTRING: return find_item(s, index, lparam, false);
    case LB_FINDSTRINGEXACT: return find_item(s, index, lparam, true);
    // Here wparam is the flag and the index comes in the low word of lparam, so `index` does not
    // apply.
    case LB_SETSEL: return set_selection(s, wparam != 0, static_cast<int16_t>(LOWORD(l)));
    case LB_GETSEL: return get_selection(s, index);
    case LB_GETSELCOUNT: return get_selected_count(s);
    case LB_GETSELITEMS:
        // The room is asked for in bytes, two for each index, and halved again: 10 entries ask for
        // 20 bytes.
        return get_selected_items(s, static_cast<int>(lparam_buffer_room(lparam, DWORD{wparam} * 2) / 2),
                                  static_cast<int16_t*>(lparam_to_pointer(lparam)));
    case LB_SELITEMRANGE: return select_item_range(s, wparam != 0, static_cast<int16_t>(LOWORD(l)), static_cast<int16_t>(HIWORD(l)));
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX: return set_top_index(s, index);
    case LB_GETITEMRECT: return get_item_rect(s, index, static_cast<RECT*>(lparam_to_buffer(lparam, sizeof(RECT))));
    case LB_GETITEMDATA: return is_valid(s, index) ? static_cast<LRESULT>(s.items[static_cast<size_t>(index)].data) : LB_ERR;
    case LB_SETITEMDATA: return set_item_data(s, index, lparam);
    case LB_SETTABSTOPS: return set_tab_stops(s, wparam, static_cast<const int16_t*>(lparam_to_pointer(lparam)));
    case LB_SETCOLUMNWIDTH: s.column_width = std::max(1, static_cast<int>(wparam)); items_changed(s); return 0;
    case LB_SETHORIZONTALEXTENT: s.horizontal_extent = wparam; items_changed(s); return 0;
    case LB_GETHORIZONTALEXTENT: return s.horizontal_extent;
    case LB_SETCARETINDEX: if (!is_valid(s, index)) return LB_ERR; set_caret(s, index); return 0;
    case LB_GETCARETINDEX: return s.caret;
    case LB_SETITEMHEIGHT: return set_item_height(s, index, static_cast<int16_t>(LOWORD(l)));
    case LB_GETITEMHEIGHT: return get_item_height(s, index);
    case LB_DIR: return list_box_dir(s.hwnd, wparam, lparam_to_text(lparam).c_str());
    }
    return DefWindowProc(s.hwnd, message, wparam, lparam);
}

} // namespace

void notify_selection_change(ListBoxState& s)
{
    if (s.style & LBS_NOTIFY)
        notify_parent(s.hwnd, LBN_SELCHANGE);
}

// Moves the caret without touching the selection or the anchor; an invalid index, as in an empty
// list, does nothing.
void set_caret(ListBoxState& s, int index)
{
    if (!is_valid(s, index))
        return;
    s.caret = index;
    scroll_into_view(s, index);
    redraw_list_box(s);
}

// Unlike set_current it leaves the anchor alone and notifies the parent. The notice comes last, so
// a parent that asks for the selection while handling it gets the new one.
void select_single(ListBoxState& s, int index)
{
    if (!is_valid(s, index))
        return;
    // Taken before `current` is overwritten; choosing the selected item again still scrolls it
    // into view but sends no notice.
    bool changed = s.current != index;
    if (s.current >= 0)
        s.items[static_cast<size_t>(s.current)].is_selected = false;
    s.current = index;
    s.items[static_cast<size_t>(index)].is_selected = true;
    set_caret(s, index);
    if (changed)
        notify_selection_change(s);
}

void select_range(ListBoxState& s, int from, int to, bool is_select, bool is_only)
{
    if (from > to)
        std::swap(from, to);
    bool changed = false;
    for (int i = 0; i < s.count(); ++i) {
        ListItem& item = s.items[static_cast<size_t>(i)];
        bool in_range = i >= from && i <= to;
        // Items outside the range keep their state unless `is_only` is set. With item 0 selected,
        // selecting 2 to 3 gives 0, 2, 3 without it and 2, 3 with it.
        bool wanted = in_range ? is_select : (is_only ? false : item.is_selected);
        changed |= item.is_selected != wanted;
        item.is_selected = wanted;
    }
    redraw_list_box(s);
    // One notice covers the whole range, and none is sent when every item already had the wanted
    // state.
    if (changed)
        notify_selection_change(s);
}

void toggle_item(ListBoxState& s, int index)
{
    if (!is_valid(s, index))
        return;
    ListItem& item = s.items[static_cast<size_t>(index)];
    item.is_selected = !item.is_selected;
    redraw_list_box(s);
    notify_selection_change(s);
}

LRESULT CALLBACK ListBoxWndProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // The state is created before the lookup below, so WM_NCCREATE itself already goes through the
    // dispatcher.
    if (message == WM_NCCREATE) {
        ListBoxState& s = s_lists.create(hwnd);
        s.hwnd = hwnd;
        s.style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    }
    ListBoxState* found = s_lists.find(hwnd);
    // A window can get messages before WM_NCCREATE, when it has no state yet; those take the
    // default handling.
    if (!found)
        return DefWindowProc(hwnd, message, wparam, lparam);
    // `found` must not be used once the state is destroyed, so this message skips the dispatcher
    // and goes straight to the default procedure.
    if (message == WM_NCDESTROY) {
        s_lists.destroy(hwnd);
        return DefWindowProc(hwnd, message, wparam, lparam);
    }
    return dispatch(*found, message, wparam, lparam);
}

} // namespace platform

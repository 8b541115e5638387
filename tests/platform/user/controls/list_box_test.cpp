// LISTBOX: items, sorting, finding, the three kinds of selection by
// messages, mouse and keys, scrolling, owner drawing and LB_DIR.
#include <fstream>
#include <sys/stat.h>

#include "controls_fixture.h"
#include "support/temp_dir.h"

using namespace controls_tests;

namespace {

// Fills list boxes by message, then selects, scrolls and draws through messages, keys and clicks,
// and checks the indexes, texts and notifications that result. Click points and expected scroll
// positions are worked out from the row height the list itself reports, so they hold for whatever
// font it uses. Within a test the selection, the caret item and the top item carry over from step
// to step. Owner-drawn tests replace the parent's window procedure before they create the list,
// because the list asks for measurements early.
class ListBox : public ControlTest {
protected:
    // Gives each list the same place, width and id. The height is a request: without
    // LBS_NOINTEGRALHEIGHT the list shrinks to whole rows.
    HWND list(DWORD style, int height = 100)
    {
        return make("LISTBOX", "", WS_BORDER | style, 10, 10, 150, height, 9);
    }
    // Returns the index at which the item landed, which in a sorted list depends on the text.
    static LRESULT add(HWND l, const char* text) { return SendMessage(l, LB_ADDSTRING, 0, pointer_to_lparam(text)); }
    static std::vector<std::string> texts(HWND l)
    {
        std::vector<std::string> out;
        int n = static_cast<int>(SendMessage(l, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // LB_GETTEXT is given no buffer size, so item texts read this way must stay below 256
            // characters.
            char buffer[256] = {};
            SendMessage(l, LB_GETTEXT, static_cast<WPARAM>(i), pointer_to_lparam(buffer));
            out.push_back(buffer);
        }
        return out;
    }
    static void fill(HWND l, int count)
    {
        // Texts run from "item 100" and start over with each call, so a second fill() repeats
        // them. Items are told apart by index.
        for (int i = 0; i < count; ++i)
            add(l, ("item " + std::to_string(100 + i)).c_str());
    }
    // Row i of an unscrolled list of fixed height starts at i times this value; the tests add 2 to
    // click inside the row.
    int row_height(HWND l) { return static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0)); }
};

TEST_F(ListBox, SortedAndUnsortedItems)
{
    HWND sorted = list(LBS_SORT);
    for (const char* t : {"pear", "Apple", "banana", "apple", "cherry"})
        add(sorted, t);
    EXPECT_EQ(texts(sorted), (std::vector<std::string>{"Apple", "apple", "banana", "cherry", "pear"}))
        << "without regard to case, equal items in the order they came";
    // "blue" goes behind "Apple", "apple" and "banana", which makes its index 3.
    EXPECT_EQ(add(sorted, "blue"), 3);

    HWND plain = list(0);
    EXPECT_EQ(add(plain, "b"), 0);
    EXPECT_EQ(add(plain, "a"), 1);
    // Inserting at 0 moves the others down, and -1 appends, here at index 3. An index of 9 is past
    // the end of four items and adds nothing.
    EXPECT_EQ(SendMessage(plain, LB_INSERTSTRING, 0, pointer_to_lparam("first")), 0);
    EXPECT_EQ(SendMessage(plain, LB_INSERTSTRING, static_cast<WPARAM>(-1), pointer_to_lparam("last")), 3);
    EXPECT_EQ(SendMessage(plain, LB_INSERTSTRING, 9, pointer_to_lparam("x")), LB_ERR);
    EXPECT_EQ(texts(plain), (std::vector<std::string>{"first", "b", "a", "last"}));
    EXPECT_EQ(SendMessage(plain, LB_GETTEXTLEN, 0, 0), 5);
    // The valid indexes end at the count minus one, so 4 is refused in a list of four, and 3 is
    // refused after the deletion below.
    EXPECT_EQ(SendMessage(plain, LB_GETTEXTLEN, 4, 0), LB_ERR);
    char buffer[8];
    EXPECT_EQ(SendMessage(plain, LB_GETTEXT, 7, pointer_to_lparam(buffer)), LB_ERR);
    EXPECT_EQ(SendMessage(plain, LB_DELETESTRING, 1, 0), 3) << "the count left";
    EXPECT_EQ(SendMessage(plain, LB_DELETESTRING, 3, 0), LB_ERR);
    EXPECT_EQ(texts(plain), (std::vector<std::string>{"first", "a", "last"}));
    // Item data keeps all 32 bits, although the index beside it has 16.
    SendMessage(plain, LB_SETITEMDATA, 1, 0x12345678);
    EXPECT_EQ(SendMessage(plain, LB_GETITEMDATA, 1, 0), 0x12345678);
    SendMessage(plain, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(plain, LB_GETCOUNT, 0, 0), 0);
    add(plain, "again");
    EXPECT_EQ(texts(plain), (std::vector<std::string>{"again"})) << "an emptied list starts afresh";

    // The texts of deleted items make room for later ones, and keep none
    // of theirs.
    SendMessage(sorted, LB_DELETESTRING, 2, 0);
    // Index 2, "banana", went first, so index 0 is still "Apple". What remains is "apple", "blue",
    // "cherry" and "pear".
    SendMessage(sorted, LB_DELETESTRING, 0, 0);
    for (const char* t : {"kiwi", "", "date"})
        add(sorted, t);
    EXPECT_EQ(texts(sorted), (std::vector<std::string>{"", "apple", "blue", "cherry", "date", "kiwi", "pear"}));
    // The empty item sorts first and has length 0, with nothing left in it from a deleted text.
    EXPECT_EQ(SendMessage(sorted, LB_GETTEXTLEN, 0, 0), 0);
}

TEST_F(ListBox, FindingAndSelectingStrings)
{
    HWND l = list(0);
    for (const char* t : {"alpha", "beta", "Alphabet", "gamma", "alp"})
        add(l, t);
    // The search begins after the start item and wraps round: "alp" after 0 finds 2, after 2 finds
    // 4, and after 4 comes back to 0. A start of -1 begins at the first item. Exact search passes
    // over "alpha" to reach "alp" at 4. Case does not matter, and an empty prefix fits the first
    // item.
    const struct {
        int start;
        const char* text;
        bool is_exact;
        LRESULT found;
    } cases[] = {
        {-1, "ALP", false, 0}, {0, "alp", false, 2}, {2, "alp", false, 4}, {4, "alp", false, 0},
        {-1, "alp", true, 4},  {-1, "delta", false, LB_ERR}, {-1, "", false, 0}, {-1, "Gamma", true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " after " + std::to_string(c.start));
        EXPECT_EQ(SendMessage(l, c.is_exact ? LB_FINDSTRINGEXACT : LB_FINDSTRING, static_cast<WPARAM>(c.start),
                              pointer_to_lparam(c.text)),
                  c.found);
    }
    EXPECT_EQ(SendMessage(l, LB_SELECTSTRING, static_cast<WPARAM>(-1), pointer_to_lparam("gam")), 3);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessage(l, LB_SELECTSTRING, static_cast<WPARAM>(-1), pointer_to_lparam("zz")), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3) << "a failed search keeps the selection";
}

TEST_F(ListBox, SingleSelectionByMessagesMouseAndKeys)
{
    HWND l = list(LBS_NOTIFY);
    fill(l, 20);
    int h = row_height(l);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 2, 0), 1);
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 5, 0), 5);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 2, 0), 0) << "one item at a time";
    // Clearing the selection with -1 returns LB_ERR even though it works.
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_SETSEL, 1, 3), LB_ERR) << "a multiple-selection message";
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), LB_ERR);
    EXPECT_TRUE(codes_from(l).empty()) << "messages notify nothing";

    // The first click also brings the focus, which is reported before the change of selection.
    click(l, 20, h * 3 + 2);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(codes_from(l), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
    notifications().clear();
    // With the click above this makes three at one point, yet just one double click: the press
    // that completes a pair does not begin another. The single click left over selects item 3
    // again, which is no change.
    click(l, 20, h * 3 + 2);
    click(l, 20, h * 3 + 2);
    EXPECT_EQ(codes_from(l), std::vector<int>{LBN_DBLCLK}) << "the same item again changes nothing";

    notifications().clear();
    key(VK_DOWN);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 4);
    key(VK_END);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 19);
    EXPECT_GT(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0) << "the selection is scrolled into view";
    key(VK_HOME);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
    // The selection is already at item 0, so this fourth key sends nothing and three changes
    // remain in the log.
    key(VK_UP);
    EXPECT_EQ(codes_from(l), (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}));

    SetFocus(m_parent);
    EXPECT_EQ(codes_from(l).back(), LBN_KILLFOCUS);
}

TEST_F(ListBox, WithoutNotifyOnlyFocusIsReported)
{
    HWND l = list(0);
    fill(l, 3);
    // The click does select item 0. Without LBS_NOTIFY the parent just isn't told about it.
    click(l, 20, 2);
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(codes_from(l), std::vector<int>{LBN_SETFOCUS});
}

TEST_F(ListBox, FirstLetterSearch)
{
    HWND l = list(LBS_SORT);
    for (const char* t : {"apple", "banana", "Blueberry", "cherry"})
        add(l, t);
    SetFocus(l);
    // The search starts behind the current item and ignores case, so repeated letters step from
    // "banana" at 1 to "Blueberry" at 2 and wrap to 1. A letter with no match leaves the selection
    // where it was.
    type("b");
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
    type("B");
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 2);
    type("b");
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1) << "round to the first again";
    type("z");
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ListBox, MultipleSelection)
{
    // The list is tall enough to show all ten rows, so each can be clicked without scrolling.
    HWND l = list(LBS_MULTIPLESEL | LBS_NOTIFY, 250);
    fill(l, 10);
    int h = row_height(l);
    EXPECT_EQ(SendMessage(l, LB_SETSEL, TRUE, 2), 0);
    // The range includes both ends, first item low and last item high. Items 5, 6 and 7 join item
    // 2, which makes the count 4.
    EXPECT_EQ(SendMessage(l, LB_SELITEMRANGE, TRUE, MAKELONG(5, 7)), 0);
    EXPECT_EQ(SendMessage(l, LB_SETSEL, TRUE, 20), LB_ERR);
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 4);
    int16_t selected[8] = {};
    // wParam is the room in the array. Four items are selected, but just the first three are
    // stored, in ascending order.
    EXPECT_EQ(SendMessage(l, LB_GETSELITEMS, 3, pointer_to_lparam(selected)), 3);
    EXPECT_EQ(std::vector<int16_t>(selected, selected + 3), (std::vector<int16_t>{2, 5, 6}));
    EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 1, 0), LB_ERR) << "a single-selection message";

    click(l, 20, h * 2 + 2);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 2, 0), 0) << "a click toggles";
    click(l, 20, h * 9 + 2);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 9, 0), 1);
    // In a multiple-selection list LB_GETCURSEL tells the caret item, whether or not it is
    // selected.
    EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), 9) << "the caret item";
    key(VK_UP);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 8, 0), 0) << "keys move only the caret";
    key(VK_SPACE);
    EXPECT_EQ(SendMessage(l, LB_GETSEL, 8, 0), 1);
    EXPECT_EQ(SendMessage(l, LB_GETCARETINDEX, 0, 0), 8);
    // An index of -1 applies the change to all items.
    SendMessage(l, LB_SETSEL, FALSE, static_cast<LPARAM>(-1));
    EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 0);
}

TEST_F(ListBox, ExtendedSelection)
{
    HWND l = list(LBS_EXTENDEDSEL | LBS_NOTIFY, 250);
    fill(l, 10);
    int h = row_height(l);
    // Returns the selected indexes in ascending order. Ten entries suffice, as the list has ten
    // items.
    auto selected = [&] {
        int16_t items[10] = {};
        int n = static_cast<int>(SendMessage(l, LB_GETSELITEMS, 10, pointer_to_lparam(items)));
        return std::vector<int16_t>(items, items + n);
    };
    click(l, 20, h * 1 + 2);
    EXPECT_EQ(selected(), std::vector<int16_t>{1});
    // No pump is needed here: click() pumps after injecting the press, and Shift is already down
    // by then.
    platform::inject_key(VK_SHIFT, true);
    // The plain click on 1 set the anchor, and Shift selects from there to the clicked item.
    click(l, 20, h * 4 + 2);
    platform::inject_key(VK_SHIFT, false);
    EXPECT_EQ(selected(), (std::vector<int16_t>{1, 2, 3, 4}));
    platform::inject_key(VK_CONTROL, true);
    // Ctrl toggles one item and keeps the rest: 3 goes out of 1 to 4, then 7 comes in.
    click(l, 20, h * 3 + 2);
    click(l, 20, h * 7 + 2);
    platform::inject_key(VK_CONTROL, false);
    EXPECT_EQ(selected(), (std::vector<int16_t>{1, 2, 4, 7}));
    click(l, 20, h * 6 + 2);
    EXPECT_EQ(selected(), std::vector<int16_t>{6}) << "a plain click selects only one";
    platform::inject_key(VK_SHIFT, true);
    // The plain click moved the anchor to 6, so two steps down extend the selection to 8.
    key(VK_DOWN);
    key(VK_DOWN);
    platform::inject_key(VK_SHIFT, false);
    EXPECT_EQ(selected(), (std::vector<int16_t>{6, 7, 8}));

    notifications().clear();
    // The press, the move and the release are pumped one by one, so the list has begun tracking at
    // item 0 before the mouse moves.
    press(l, 20, h * 0 + 2);
    move_to(l, 20, h * 2 + 2);
    release();
    EXPECT_EQ(selected(), (std::vector<int16_t>{0, 1, 2})) << "dragging selects a range";
    EXPECT_EQ(codes_from(l).front(), LBN_SELCHANGE);
}

TEST_F(ListBox, ScrollingAndItemRects)
{
    HWND l = list(WS_VSCROLL, 103);
    int h = row_height(l);
    RECT client;
    GetClientRect(l, &client);
    // The border takes 2 of the 103 pixels. With rows of 16 the other 101 hold six, so the client
    // area shrinks to 96.
    EXPECT_EQ(client.bottom % h, 0) << "whole rows only";
    int rows = client.bottom / h;
    fill(l, 3);
    // The list takes the style bit away while all items fit, and puts it back once they don't.
    EXPECT_FALSE(GetWindowLong(l, GWL_STYLE) & WS_VSCROLL) << "nothing to scroll: no bar";
    fill(l, 27);
    EXPECT_TRUE(GetWindowLong(l, GWL_STYLE) & WS_VSCROLL);
    int min = -1, max = -1;
    GetScrollRange(l, SB_VERT, &min, &max);
    // The scroll range ends at the last top item that still fills the page: with six rows, 30 - 6
    // = 24. A request for top item 29 stops there too.
    EXPECT_EQ(max, 30 - rows);
    EXPECT_EQ(SendMessage(l, LB_SETTOPINDEX, 10, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 10);
    EXPECT_EQ(GetScrollPos(l, SB_VERT), 10);
    EXPECT_EQ(SendMessage(l, LB_SETTOPINDEX, 29, 0), 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 30 - rows) << "the last page stays full";
    RECT r{};
    EXPECT_EQ(SendMessage(l, LB_GETITEMRECT, 29, pointer_to_lparam(&r)), 0);
    EXPECT_EQ(r.bottom, client.bottom);
    EXPECT_EQ(r.top, client.bottom - h);
    EXPECT_EQ(SendMessage(l, LB_GETITEMRECT, 30, pointer_to_lparam(&r)), LB_ERR);
    SendMessage(l, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
    SendMessage(l, WM_VSCROLL, SB_LINEDOWN, 0);
    // A page is one row less than what is shown, so a row stays in view. One line and one page
    // from the top come to 1 + (rows - 1) = rows.
    SendMessage(l, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), rows);
    // The thumb position is in the low word of lParam, as Win16 packs it.
    SendMessage(l, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(7, 0));
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 7);

    HWND loose = make("LISTBOX", "", LBS_NOINTEGRALHEIGHT, 200, 10, 80, 103, 2);
    GetClientRect(loose, &client);
    EXPECT_EQ(client.bottom, 103);
}

// Thousands of items lie further down than a RECT's 16-bit coordinates
// reach: a selection there still scrolls into view.
TEST_F(ListBox, ASelectionFarDownIsScrolledIntoView)
{
    HWND l = list(WS_VSCROLL | LBS_NOTIFY, 103);
    RECT client;
    GetClientRect(l, &client);
    int rows = client.bottom / row_height(l);
    // Painting is off while the items go in, so the list need not redraw for each of 3000.
    SendMessage(l, WM_SETREDRAW, FALSE, 0);
    fill(l, 3000);
    SendMessage(l, WM_SETREDRAW, TRUE, 0);
    // Each case starts from where the one before it left the list. Moving down to 2500 puts it on
    // the last row, so the top is 2500 - rows + 1. Page Up moves rows - 1 items from 2999, which
    // is the row already on top after End, so the view stays. With rows of 16 pixels item 2500
    // would start at 40,000, beyond 32,767.
    const struct {
        const char* how;
        int item;
        BYTE key; // 0: LB_SETCURSEL
        int top;
    } cases[] = {
        {"LB_SETCURSEL", 2500, 0, 2500 - rows + 1},
        {"Home", 0, VK_HOME, 0},
        {"End", 2999, VK_END, 3000 - rows},
        {"Page Up", 2999 - (rows - 1), VK_PRIOR, 2999 - (rows - 1)},
    };
    // The keys go to the window with the focus; LB_SETCURSEL does not need it.
    SetFocus(l);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.key)
            key(c.key);
        else
            SendMessage(l, LB_SETCURSEL, static_cast<WPARAM>(c.item), 0);
        EXPECT_EQ(SendMessage(l, LB_GETCURSEL, 0, 0), c.item);
        EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), c.top);
    }
}

TEST_F(ListBox, MultipleColumns)
{
    HWND l = list(LBS_MULTICOLUMN | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 64);
    int h = row_height(l);
    SendMessage(l, LB_SETCOLUMNWIDTH, 50, 0);
    fill(l, 20);
    RECT client;
    GetClientRect(l, &client);
    int rows = client.bottom / h;
    // With a single row per column, item rows + 1 would fall in the third column instead of the
    // second row of the second.
    ASSERT_GE(rows, 2);
    RECT r{};
    // Items run down a column before the next begins, so item rows + 1 is in column 1, row 1: 50
    // pixels across and one row down.
    SendMessage(l, LB_GETITEMRECT, static_cast<WPARAM>(rows + 1), pointer_to_lparam(&r));
    EXPECT_EQ(r.left, 50) << "the second column";
    EXPECT_EQ(r.top, h);
    // A horizontal step moves by a whole column, so the top index goes up by the number of rows.
    SendMessage(l, WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), rows) << "scrolled a column";
}

// Owner-drawn lists: a parent that measures, draws, compares by data and
// hears of deleted items.
std::vector<DWORD> s_deleted;
// Answers the owner-draw questions and passes the rest to ParentWndProc, so drawing and
// notifications are still logged there. SetUp does not clear s_deleted; a test that checks it must
// do so itself.
LRESULT CALLBACK OwnerParentProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_MEASUREITEM: static_cast<MEASUREITEMSTRUCT*>(lparam_to_pointer(lparam))->itemHeight = 21; return TRUE;
    case WM_COMPAREITEM: {
        auto* c = static_cast<COMPAREITEMSTRUCT*>(lparam_to_pointer(lparam));
        // Compares instead of subtracting, because the difference of two unsigned 32-bit values
        // need not have the right sign as a result.
        return c->itemData1 < c->itemData2 ? -1 : c->itemData1 > c->itemData2 ? 1 : 0;
    }
    case WM_DELETEITEM: s_deleted.push_back(static_cast<DELETEITEMSTRUCT*>(lparam_to_pointer(lparam))->itemData); return TRUE;
    }
    return ParentWndProc(hwnd, message, wparam, lparam);
}

TEST_F(ListBox, OwnerDrawnItemsWithoutStrings)
{
    // This has to come before the list is created, since a list with fixed heights asks for the
    // height once, during creation.
    SetWindowLong(m_parent, GWL_WNDPROC, wndproc_to_long(OwnerParentProc));
    HWND l = list(LBS_OWNERDRAWFIXED | LBS_SORT);
    EXPECT_EQ(row_height(l), 21) << "measured once";
    // Without LBS_HASSTRINGS lParam is the item's data itself, not a pointer, and the parent's
    // comparison decides the order.
    for (DWORD value : {30u, 10u, 20u})
        SendMessage(l, LB_ADDSTRING, 0, static_cast<LPARAM>(value));
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 0, 0), 10);
    EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 2, 0), 30) << "sorted by the parent's comparison";
    EXPECT_EQ(SendMessage(l, LB_FINDSTRING, static_cast<WPARAM>(-1), 20), 1) << "found by data";
    DWORD data = 0;
    // With no strings, LB_GETTEXT copies the 4 bytes of item data and returns 4.
    EXPECT_EQ(SendMessage(l, LB_GETTEXT, 2, pointer_to_lparam(&data)), 4);
    EXPECT_EQ(data, 30u);

    draw_items().clear();
    // Nothing has been pumped since the items were added, so all three rows are still to be
    // painted. UpdateWindow paints them at once, one WM_DRAWITEM each. Row 1 lies from 21 to 42.
    SendMessage(l, LB_SETCURSEL, 1, 0);
    UpdateWindow(l);
    ASSERT_EQ(draw_items().size(), 3u);
    EXPECT_EQ(draw_items()[1].CtlType, ODT_LISTBOX);
    EXPECT_EQ(draw_items()[1].itemID, 1);
    EXPECT_EQ(draw_items()[1].itemData, 20u);
    EXPECT_EQ(draw_items()[1].itemState & ODS_SELECTED, ODS_SELECTED);
    EXPECT_EQ(draw_items()[1].rcItem.top, 21);
    EXPECT_EQ(draw_items()[1].rcItem.bottom, 42);

    s_deleted.clear();
    // The parent hears of 10 for the deletion, then of 20 and 30 when the list is destroyed with
    // items still in it.
    SendMessage(l, LB_DELETESTRING, 0, 0);
    DestroyWindow(l);
    EXPECT_EQ(s_deleted, (std::vector<DWORD>{10, 20, 30}));
}

TEST_F(ListBox, VariableHeights)
{
    SetWindowLong(m_parent, GWL_WNDPROC, wndproc_to_long(OwnerParentProc));
    HWND l = list(LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS);
    add(l, "one");
    // The height is in the low word and applies to item 0 alone. "two" is measured at 21, so it
    // spans 40 to 40 + 21 = 61.
    SendMessage(l, LB_SETITEMHEIGHT, 0, MAKELONG(40, 0));
    add(l, "two");
    RECT r{};
    SendMessage(l, LB_GETITEMRECT, 1, pointer_to_lparam(&r));
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.bottom, 61);
    EXPECT_EQ(texts(l), (std::vector<std::string>{"one", "two"}));
}

TEST_F(ListBox, RefusesItemsBeyondTheIndexRange)
{
    // Created directly, without WS_VISIBLE, so that tens of thousands of additions need no
    // painting.
    HWND l = CreateWindow("LISTBOX", "", WS_CHILD, 0, 0, 50, 50, m_parent, 3, 0, nullptr);
    for (int i = 0; i < 0x7FFF; ++i)
        ASSERT_EQ(SendMessage(l, LB_ADDSTRING, 0, pointer_to_lparam("x")), i);
    // The list holds 32,767 items, indexes 0 to 32,766, all positive in 16 bits. LBN_ERRSPACE
    // reaches the parent even though the list lacks LBS_NOTIFY.
    EXPECT_EQ(SendMessage(l, LB_ADDSTRING, 0, pointer_to_lparam("x")), LB_ERRSPACE);
    EXPECT_EQ(codes_from(l), std::vector<int>{LBN_ERRSPACE});
    EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0x7FFF);
}

TEST_F(ListBox, DirectoryListing)
{
    testing_support::TempDir dir;
    for (const char* name : {"B.TXT", "A.TXT", "C.DAT"})
        std::ofstream(dir.file(name)) << "x";
    mkdir(dir.file("SUB").c_str(), 0700);
    HWND l = list(0);
    // LB_DIR returns the index of the last name added, 1 for two files. The names come in
    // alphabetical order, although the list is unsorted and B.TXT was created first.
    EXPECT_EQ(SendMessage(l, LB_DIR, DDL_READWRITE, pointer_to_lparam(dir.dos_file("*.TXT").c_str())), 1);
    EXPECT_EQ(texts(l), (std::vector<std::string>{"A.TXT", "B.TXT"}));
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    // DDL_EXCLUSIVE leaves the ordinary files out, so just the bracketed directories are listed;
    // without it the three files would appear as well.
    SendMessage(l, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, pointer_to_lparam(dir.dos_file("*.*").c_str()));
    EXPECT_EQ(texts(l), (std::vector<std::string>{"[..]", "[SUB]"}));
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    SendMessage(l, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, pointer_to_lparam(dir.dos_file("*.*").c_str()));
    std::vector<std::string> drives = texts(l);
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.front(), "[-c-]");
    SendMessage(l, LB_RESETCONTENT, 0, 0);
    // When nothing fits the pattern no index can be returned, and the result is LB_ERR.
    EXPECT_EQ(SendMessage(l, LB_DIR, 0, pointer_to_lparam(dir.dos_file("*.XYZ").c_str())), LB_ERR);
}

TEST_F(ListBox, WindowsLook)
{
    HWND l = list(WS_VSCROLL | LBS_USETABSTOPS, 100);
    for (const char* t : {"First\t1", "Second\t2", "Third\t3", "Fourth\t4", "Fifth\t5", "Sixth\t6", "Seventh\t7"})
        add(l, t);
    SendMessage(l, LB_SETCURSEL, 1, 0);
    SetFocus(l);
    save_screenshot("list_box");
    int h = row_height(l);
    Shot s = shot();
    // x = 100 lies to the right of the item's text, so the pixel shows the row's background:
    // highlighted for item 1, white for item 3.
    EXPECT_EQ(s.at(l, 100, h + 1), rgb_pixel(0, 0, 128)) << "the selected item in the highlight colour";
    EXPECT_EQ(s.at(l, 100, h * 3 + 1), rgb_pixel(255, 255, 255));
    // Row 2 is not selected, so its text is black. The digit must lie at the tab stop, and the
    // columns from 42 to 55 before it must have no black pixel.
    EXPECT_TRUE(s.any(l, 56, h * 2, 70, h * 3, rgb_pixel(0, 0, 0))) << "the text after the tab";
    EXPECT_FALSE(s.any(l, 42, h * 2, 56, h * 3, rgb_pixel(0, 0, 0))) << "the room of the tab after \"Third\"";
}

} // namespace

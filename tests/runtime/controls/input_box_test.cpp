// Masked input boxes on the headless display: typing into boxes of each
// input type and template, the keys that move the caret and the selection,
// scrolling of long text and the clipboard exchange.
#include "input_box_fixture.h"

#include "win/clipboard.h"

#include <cstring>

namespace {

std::string clipboard_text()
{
    std::string text;
    // A text of its own for a clipboard that can't be opened, so this doesn't look like an empty
    // one.
    if (!OpenClipboard(0))
        return "(closed)";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (auto* p = static_cast<const char*>(GlobalLock(data))) {
            text = p;
            // The block belongs to the clipboard, so it is unlocked but not freed.
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void put_on_clipboard(const std::string& text)
{
    // ASSERT leaves only this helper, so the calling test goes on after a failure here.
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    // The clipboard takes over the block, so nothing is freed.
    SetClipboardData(CF_TEXT, text_block(text));
    CloseClipboard();
}

TEST_F(InputBoxTest, TypingKeepsWhatTheTypeAcceptsAndBeepsForTheRest)
{
    // The numeric cases have eight places with two decimals, so the point sits at index 5. "12."
    // puts 12 at 3 and 4 and the caret at 6, behind the point. In "late sign" no point is typed:
    // the caret stays at 1, behind the one digit, though the text read back is laid out. In the
    // dates a slash or a blank closes a group and pads it, so "5/" gives 05 with the caret at 3.
    // In "escaped" the backslash makes the 9 a literal.
    const struct {
        const char* name;
        BoxShape shape;
        std::string typed, text;
        int caret;
        size_t beeps;
    } cases[] = {
        {"any", {}, "Hi there!", "Hi there!", 9, 0},
        {"alphabetic", {.type = INPUT_ALPHABETIC}, "ab1 c", "ab c", 4, 1},
        {"alphanumeric", {.type = INPUT_ALPHANUMERIC}, "a-1", "a1", 2, 1},
        {"upper case", {.type = INPUT_UPPER_CASE}, "abc", "ABC", 3, 0},
        {"lower wins", {.type = INPUT_UPPER_CASE | INPUT_LOWER_CASE}, "AbC", "abc", 3, 0},
        {"logic", {.type = INPUT_LOGIC}, "yx1", "y1", 2, 1},
        {"maximum length", {.max_length = 3}, "abcd", "abc", 3, 1},
        {"password", {.type = INPUT_PASSWORD}, "secret", "secret", 6, 0},
        {"number and point", {.type = INPUT_NUMERIC, .max_length = 8, .decimals = 2}, "12.", "   12.00", 6, 0},
        {"second point", {.type = INPUT_NUMERIC, .max_length = 8, .decimals = 2}, "12..", "   12.00", 6, 1},
        {"decimals", {.type = INPUT_NUMERIC, .max_length = 8, .decimals = 2}, "3.5", "    3.50", 7, 0},
        {"leading sign", {.type = INPUT_NUMERIC, .max_length = 8, .decimals = 2}, "-5.", "   -5.00", 6, 0},
        {"late sign", {.type = INPUT_NUMERIC, .max_length = 8, .decimals = 2}, "5-", "    5.00", 1, 1},
        {"letter in number", {.type = INPUT_NUMERIC, .max_length = 8, .decimals = 2}, "x", "", 0, 1},
        {"date", {.type = INPUT_DATE}, "5/", "05/00/00", 3, 0},
        {"date groups", {.type = INPUT_DATE}, "1 2 93", "01/02/93", 8, 0},
        {"phone", {.type = INPUT_TEMPLATE, .max_length = 13, .template_text = "(999)999-9999"}, "12a3",
         "(123)   -    ", 5, 1},
        {"whole phone", {.type = INPUT_TEMPLATE, .max_length = 13, .template_text = "(999)999-9999"},
         "0123456789", "(012)345-6789", 13, 0},
        {"template case", {.type = INPUT_TEMPLATE, .max_length = 8, .template_text = "UU 99999"}, "ab12345",
         "AB 12345", 8, 0},
        {"escaped", {.type = INPUT_TEMPLATE, .max_length = 5, .template_text = "\\9AA"}, "ab1cd", "9abcd", 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND box = make_box(c.shape);
        // The beeps are a running list for the whole program, so each case counts from here and
        // not from the start of the test.
        size_t before = platform::message_beeps().size();
        type(c.typed);
        EXPECT_EQ(text_of(box), c.text);
        EXPECT_EQ(caret(box), c.caret);
        EXPECT_EQ(platform::message_beeps().size() - before, c.beeps);
        DestroyWindow(box);
    }
}

TEST_F(InputBoxTest, ATemplateBoxStartsWithItsLiteralsAndTheCaretSkipsThem)
{
    HWND box = make_box({.type = INPUT_TEMPLATE, .max_length = 13, .template_text = "(999)999-9999"});
    EXPECT_EQ(caret(box), 1) << "the focus moves the caret off the literal";
    type("123");
    // The third digit goes to index 3 and the caret steps over the bracket at 4. Left takes the
    // same step back, from 5 to 3.
    EXPECT_EQ(caret(box), 5);
    key(VK_LEFT);
    EXPECT_EQ(caret(box), 3);
    key(VK_HOME);
    EXPECT_EQ(caret(box), 1);
    type("9");
    // The 9 replaces the 1 at index 1 and nothing moves.
    EXPECT_EQ(text_of(box), "(923)   -    ") << "a template box overwrites";
    HWND plain = make_box({});
    type("ab");
    key(VK_HOME);
    type("x");
    EXPECT_EQ(text_of(plain), "xab") << "leaving the template box gave the insert mode back";
}

TEST_F(InputBoxTest, ChangesAreReportedIgnoringCaseAndTheModifiedFlagFollows)
{
    HWND box = make_box({});
    type("abc");
    EXPECT_EQ(changes(), 3u);
    EXPECT_EQ(SendMessage(box, EM_GETMODIFY, 0, 0), 1);
    // The flag and the log are both cleared, so what follows shows only the effect of the
    // overwriting.
    SendMessage(box, EM_SETMODIFY, 0, 0);
    form_log().clear();
    key(VK_INSERT); // overwrite
    key(VK_HOME);
    type("A");
    // The letter in the box does change from a to A, but the comparison ignores case, so no
    // notification follows and the flag stays off.
    EXPECT_EQ(text_of(box), "Abc");
    EXPECT_EQ(changes(), 0u) << "overwriting b by B is no change";
    EXPECT_EQ(SendMessage(box, EM_GETMODIFY, 0, 0), 0);
    // The caret stands at 1, so x replaces b. This is a different letter and is reported.
    type("x");
    EXPECT_EQ(text_of(box), "Axc");
    EXPECT_EQ(changes(), 1u);
}

TEST_F(InputBoxTest, KeysMoveTheCaretAndExtendTheSelection)
{
    HWND box = make_box({});
    type("abcdef");
    key(VK_HOME);
    EXPECT_EQ(caret(box), 0);
    with_key_held(VK_SHIFT, VK_RIGHT);
    with_key_held(VK_SHIFT, VK_RIGHT);
    // The low word is the start and the high word the end: the anchor at 0 and the moving end at
    // 2.
    EXPECT_EQ(selection(box), static_cast<DWORD>(MAKELONG(0, 2)));
    key(VK_RIGHT);
    // A plain arrow key drops the selection and moves from its anchor: 0 plus one is 1, not the
    // moving end at 2 plus one.
    EXPECT_EQ(selection(box), static_cast<DWORD>(MAKELONG(1, 1))) << "the anchor, then one right";
    with_key_held(VK_SHIFT, VK_END);
    // In insert mode End goes behind the last of the six characters, so the selection reaches 6.
    EXPECT_EQ(selection(box), static_cast<DWORD>(MAKELONG(1, 6)));
    key(VK_INSERT); // overwrite; the selection ends on its anchor
    with_key_held(VK_SHIFT, VK_END);
    key(VK_RIGHT);
    // In overwrite mode Right stops on the anchor itself, where insert mode went one further.
    EXPECT_EQ(selection(box), static_cast<DWORD>(MAKELONG(1, 1)));
    key(VK_END);
    EXPECT_EQ(caret(box), 5) << "End goes to the last character in overwrite mode";
}

TEST_F(InputBoxTest, BackspaceDeletesBeforeTheSelectionAndDeleteDeletesIt)
{
    HWND box = make_box({});
    type("abcdef");
    form_log().clear();
    SendMessage(box, EM_SETSEL, 0, MAKELPARAM(2, 4));
    key(VK_BACK);
    // Backspace doesn't remove the selected c and d. It takes the b at index 1, before the
    // selection, and the caret lands there.
    EXPECT_EQ(text_of(box), "acdef");
    EXPECT_EQ(caret(box), 1);
    SendMessage(box, EM_SETSEL, 0, MAKELPARAM(1, 3));
    // Delete removes the selection itself: 1 to 3 in "acdef" is c and d.
    key(VK_DELETE);
    EXPECT_EQ(text_of(box), "aef");
    // Each of the two keys is one change, however many characters it removed.
    EXPECT_EQ(changes(), 2u);
    SendMessage(box, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    EXPECT_EQ(selection(box), 0u) << "an end of -1 selects nothing";
}

TEST_F(InputBoxTest, DeletingInNumbersAndDatesKeepsTheFixedPositions)
{
    HWND number = make_box({.type = INPUT_NUMERIC, .max_length = 8, .decimals = 2});
    type("123.45");
    // The box holds two blanks and 123.45, so 3 to 7 covers "23.4". The point stays at index 5,
    // the 1 moves right up to it, the 5 moves left behind it, and a zero fills the last place.
    SendMessage(number, EM_SETSEL, 0, MAKELPARAM(3, 7));
    key(VK_DELETE);
    EXPECT_EQ(text_of(number), "    1.50") << "digits shift within their segments";
    DestroyWindow(number);

    HWND date = make_box({.type = INPUT_DATE});
    type("120393");
    key(VK_HOME);
    key(VK_DELETE);
    // Without its first digit the month 12 is the single digit 2, padded to 02. The separators and
    // the other groups stay where they are.
    EXPECT_EQ(text_of(date), "02/03/93");
}

TEST_F(InputBoxTest, LeavingReformatsNumbersAndDatesWithoutAChange)
{
    HWND date = make_box({.type = INPUT_DATE});
    type("1 2 93");
    form_log().clear();
    key(VK_TAB);
    char raw[16] = {};
    // The message is sent directly to get the text as the box itself returns it after the focus
    // has left.
    EXPECT_EQ(SendMessage(date, WM_GETTEXT, sizeof raw, pointer_to_lparam(raw)), 8);
    EXPECT_STREQ(raw, "01/02/93");
    EXPECT_EQ(changes(), 0u);

    HWND number = make_box({.type = INPUT_NUMERIC, .max_length = 8, .decimals = 2});
    EXPECT_EQ(SendMessage(number, WM_GETTEXT, sizeof raw, pointer_to_lparam(raw)), 0) << "only blanks and the point";
    type("1234567");
    // The size of 4 counts the terminator, so three characters are copied and 3 is returned.
    EXPECT_EQ(SendMessage(number, WM_GETTEXT, 4, pointer_to_lparam(raw)), 3);
    EXPECT_STREQ(raw, "123");
}

TEST_F(InputBoxTest, SettingTheTextLaysItOutAndReportsADifferentText)
{
    HWND box = make_box({.type = INPUT_NUMERIC, .max_length = 8, .decimals = 2});
    SetWindowText(box, "-3.2");
    // The text is set right-aligned with two decimals, the sign directly before the first digit,
    // in eight places.
    EXPECT_EQ(text_of(box), "   -3.20");
    EXPECT_EQ(changes(), 1u);
    SetWindowText(box, "   -3.20");
    EXPECT_EQ(changes(), 1u) << "the same text is no change";
    EXPECT_EQ(SendMessage(box, WM_GETTEXTLENGTH, 0, 0), 8);

    HWND plain = make_box({.max_length = 4});
    SetWindowText(plain, "abcdefgh");
    // A plain text is cut to max_length, without being refused.
    EXPECT_EQ(text_of(plain), "abcd");
}

TEST_F(InputBoxTest, InputControlOffTakesAnyTextAndOnLaysItOutAgain)
{
    HWND box = make_box({.type = INPUT_NUMERIC, .max_length = 6, .decimals = 2});
    // The return value is the state before the call: TRUE here, and FALSE when the control is
    // switched on again.
    EXPECT_EQ(set_input_control(box, FALSE), TRUE);
    EXPECT_EQ(is_input_control_on(box), FALSE);
    SetWindowText(box, "");
    type("12abcdefgh");
    // Ten characters in a box of six, with letters in a number: neither the length nor the type is
    // checked while control is off.
    EXPECT_EQ(text_of(box), "12abcdefgh");
    EXPECT_EQ(set_input_control(box, TRUE), FALSE);
    EXPECT_EQ(text_of(box), "  0.00") << "cut to six, and its letters make it zero";
    EXPECT_EQ(is_input_control_on(m_form), FALSE) << "not a box";
}

TEST_F(InputBoxTest, LongTextScrollsToKeepTheCaretInside)
{
    HWND box = make_box({.width = 60});
    type("the quick brown fox jumps over the lazy dog");
    POINT at;
    key(VK_HOME);
    GetCaretPos(&at);
    // Home scrolls the text back, so the caret is at the left edge again.
    EXPECT_LT(at.x, 5);
    key(VK_END);
    GetCaretPos(&at);
    EXPECT_GT(at.x, 30) << "a caret past the right edge comes to two thirds of the box";
    // Two thirds of the 60 pixel box is 40, and the two limits leave room for the width of a
    // character.
    EXPECT_LT(at.x, 45);
    key(VK_HOME);
    with_key_held(VK_SHIFT, VK_END);
    // The text has 43 characters, and the selection counts them all, including those scrolled out
    // of view.
    EXPECT_EQ(selection(box), static_cast<DWORD>(MAKELONG(0, 43)));
}

TEST_F(InputBoxTest, TheClipboardExchangeGoesThroughTheBoxsRules)
{
    HWND box = make_box({});
    type("hello world");
    SendMessage(box, EM_SETSEL, 0, MAKELPARAM(0, 5));
    with_key_held(VK_CONTROL, VK_INSERT);
    EXPECT_EQ(clipboard_text(), "hello");
    SendMessage(box, EM_SETSEL, 0, MAKELPARAM(5, 11));
    // Shift+Delete cuts: " world" leaves the box and replaces "hello" on the clipboard.
    with_key_held(VK_SHIFT, VK_DELETE);
    EXPECT_EQ(text_of(box), "hello");
    EXPECT_EQ(clipboard_text(), " world");
    key(VK_HOME);
    with_key_held(VK_SHIFT, VK_INSERT);
    EXPECT_EQ(text_of(box), " worldhello");
    // The paste goes in at the start and leaves the caret behind its six characters.
    EXPECT_EQ(caret(box), 6);
    SendMessage(box, EM_SETSEL, 0, MAKELPARAM(0, 6));
    SendMessage(box, WM_CLEAR, 0, 0);
    EXPECT_EQ(text_of(box), "hello");
    SendMessage(box, EM_SETSEL, 0, MAKELPARAM(5, 5));
    // With nothing selected at 5, the end of "hello", the replacement is a plain insertion.
    SendMessage(box, EM_REPLACESEL, 0, pointer_to_lparam("!"));
    EXPECT_EQ(text_of(box), "hello!");
    DestroyWindow(box);

    HWND number = make_box({.type = INPUT_NUMERIC, .max_length = 8, .decimals = 2});
    put_on_clipboard("1a");
    SendMessage(number, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(number), "    0.00") << "pasted text is laid out, not refused";
    DestroyWindow(number);

    HWND password = make_box({.type = INPUT_PASSWORD});
    type("abc");
    SendMessage(password, EM_SETSEL, 0, MAKELPARAM(0, 3));
    SendMessage(password, WM_COPY, 0, 0);
    // A copy from a password box puts one # per character on the clipboard, while the box keeps
    // its text.
    EXPECT_EQ(clipboard_text(), "###");
    EXPECT_EQ(text_of(password), "abc");
}

// A date with a four-digit year, as a script or a data source gives it,
// shows the last two digits of its year, where the [intl] order puts it.
TEST_F(InputBoxTest, ADateGivenWithItsCenturyShowsTheLastTwoDigitsOfItsYear)
{
    // Orders 0 and 1 have the year last and order 2 has it first. A time after the date is
    // dropped. In the last case the long group isn't where order 2 expects the year, so it is just
    // cut to its first two digits, 18.
    struct Case {
        int16_t order;
        const char* given;
        const char* shown;
    };
    for (const Case& c : {Case{0, "12/10/1815", "12/10/15"}, Case{1, "10/12/2025", "10/12/25"},
                          Case{2, "1815/12/10", "15/12/10"}, Case{0, "12/10/1815 10:20", "12/10/15"},
                          Case{0, "12/10/18", "12/10/18"}, Case{2, "12/10/1815", "12/10/18"}}) {
        SCOPED_TRACE(c.given);
        // Set before the box is made, so that the box and its text are laid out in this order.
        date_order = c.order;
        HWND date = make_box({.type = INPUT_DATE, .max_length = 8});
        SetWindowText(date, c.given);
        EXPECT_EQ(text_of(date), c.shown);
        DestroyWindow(date);
    }
    // The order is global and outlives the boxes, so it is put back for the tests that follow.
    date_order = 0;
}

// A paste that does not fit beeps: a text box keeps what fits, a number or
// a date box refuses a value longer than itself, which cut would be
// another one; a date box takes a date with a four-digit year as the two
// digits it shows when they name that year again (1950 to 2049), and
// refuses one of another century, which its two digits would store as
// another date (12/10/1815 as 2015).
TEST_F(InputBoxTest, APasteThatDoesNotFitBeeps)
{
    HWND date = make_box({.type = INPUT_DATE, .max_length = 8});
    put_on_clipboard("01/02/03");
    SendMessage(date, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(date), "01/02/03");
    EXPECT_EQ(beeps(), 0u);
    // The whole date is selected before each try, so a value that is accepted replaces it and one
    // that is refused leaves it standing.
    SendMessage(date, EM_SETSEL, 0, MAKELPARAM(0, 8));
    put_on_clipboard("12/10/2025");
    SendMessage(date, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(date), "12/10/25");
    EXPECT_EQ(beeps(), 0u);
    SendMessage(date, EM_SETSEL, 0, MAKELPARAM(0, 8));
    // A year of five digits is refused although it starts like the date just accepted. The box
    // keeps its date and the count goes to one.
    SendMessage(date, EM_REPLACESEL, 0, pointer_to_lparam("12/10/20255"));
    EXPECT_EQ(text_of(date), "12/10/25");
    EXPECT_EQ(beeps(), 1u);
    SendMessage(date, EM_SETSEL, 0, MAKELPARAM(0, 8));
    // The first year of the accepted range. The count stays at one, which shows that it went in
    // without a beep.
    SendMessage(date, EM_REPLACESEL, 0, pointer_to_lparam("01/02/1950"));
    EXPECT_EQ(text_of(date), "01/02/50");
    EXPECT_EQ(beeps(), 1u);
    // One date from long before the range, and the years right after and right before it, 2050 and
    // 1949. Cut to two digits they would show as 15, 50 and 49.
    for (const char* other_century : {"12/10/1815", "12/10/2050", "12/10/1949"}) {
        SCOPED_TRACE(other_century);
        SendMessage(date, EM_SETSEL, 0, MAKELPARAM(0, 8));
        put_on_clipboard(other_century);
        size_t before = beeps();
        SendMessage(date, WM_PASTE, 0, 0);
        EXPECT_EQ(text_of(date), "01/02/50");
        EXPECT_EQ(beeps(), before + 1);
    }
    DestroyWindow(date);

    HWND text = make_box({.max_length = 5});
    put_on_clipboard("abcdefg");
    size_t before = beeps();
    SendMessage(text, WM_PASTE, 0, 0);
    // The first five of seven characters go in, and the beep tells of the two that were lost.
    EXPECT_EQ(text_of(text), "abcde");
    EXPECT_EQ(beeps(), before + 1);
}

TEST_F(InputBoxTest, FocusChangesArePostedToTheOwner)
{
    HWND box = make_box({});
    SetFocus(m_form);
    // The notifications are posted, not sent, so they reach the log only when the queue is pumped.
    pump();
    EXPECT_EQ(commands_with(EN_KILLFOCUS).size(), 1u);
    SetFocus(box);
    pump();
    EXPECT_EQ(commands_with(EN_SETFOCUS).size(), 1u);
    // wparam carries the id that make_box gave the box.
    EXPECT_EQ(commands_with(EN_SETFOCUS)[0].wparam, 77);
}

} // namespace

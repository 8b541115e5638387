// EDIT: typing and its notifications, selections in the Win16 packing,
// lines, limits, undo, the clipboard, the mouse, scrolling and the look.
#include <cstring>

#include "controls_fixture.h"

using namespace controls_tests;

namespace {

// Drives one or more edit controls the way a program and a user would, through messages and
// through injected keys and mouse input, then compares their text, selection and notifications
// with exact values. A test creates its controls under the fixture's parent, which logs what they
// report; the log gathers across steps, so tests clear it before a step whose codes they check in
// full. Typed input goes to the window with the focus, so SetFocus comes first. Most tests carry
// text and caret from one step into the next, and the expected positions depend on that order.
class Edit : public ControlTest {
protected:
    // Every edit made here has the same id and top left corner, so tests with several tell them
    // apart by window handle, as codes_from() does. The border takes a pixel on each side of the
    // given size.
    HWND edit(DWORD style, int width = 200, int height = 24)
    {
        return make("EDIT", "", WS_BORDER | style, 10, 10, width, height, 4);
    }
    static std::string text_of(HWND e)
    {
        // WM_GETTEXT counts the terminating NUL in the buffer size but not in its result. For "ab"
        // the buffer is 3 bytes, the message returns 2, and the resize drops the NUL again.
        std::string text(static_cast<size_t>(SendMessage(e, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
        text.resize(static_cast<size_t>(SendMessage(e, WM_GETTEXT, static_cast<WPARAM>(text.size()), pointer_to_lparam(text.data()))));
        return text;
    }
    static std::pair<int, int> selection(HWND e)
    {
        // The start comes back in the low word and the end in the high word, both unsigned, so
        // positions above 32,767 stay positive.
        DWORD sel = static_cast<DWORD>(SendMessage(e, EM_GETSEL, 0, 0));
        return {LOWORD(sel), HIWORD(sel)};
    }
    // Both ends travel in lParam, start low and end high. The casts make -1 and 0xFFFF the same
    // value. A wParam of 0 lets the edit scroll the caret into view, which the scrolling test
    // needs.
    static void select(HWND e, int start, int end) { SendMessage(e, EM_SETSEL, 0, MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end))); }
    static void set_text(HWND e, const std::string& t) { SendMessage(e, WM_SETTEXT, 0, pointer_to_lparam(t.c_str())); }
    static std::string line(HWND e, int index)
    {
        char buffer[256] = {};
        WORD size = 255;
        // EM_GETLINE reads the room available from the first word of the buffer it is about to
        // fill. It adds no NUL, so the string is built from the returned length; with a length of
        // 0, for an empty or absent line, the size word left in the buffer does not show up as
        // text.
        std::memcpy(buffer, &size, sizeof size);
        int n = static_cast<int>(SendMessage(e, EM_GETLINE, static_cast<WPARAM>(index), pointer_to_lparam(buffer)));
        return std::string(buffer, static_cast<size_t>(n));
    }
    static void with_key(BYTE held, BYTE vk)
    {
        // key() pumps before the release is injected, so the key is handled while the modifier is
        // still down. Calls can be nested inside another held key for combinations such as
        // Ctrl+Shift.
        platform::inject_key(held, true);
        key(vk);
        platform::inject_key(held, false);
        pump();
    }
};

TEST_F(Edit, TypingNotifiesEachChange)
{
    HWND e = edit(ES_AUTOHSCROLL);
    SetFocus(e);
    // SetFocus notifies before it returns, so no pump is needed. The exact comparison also shows
    // that creating the edit reported nothing.
    EXPECT_EQ(codes_from(e), std::vector<int>{EN_SETFOCUS});
    notifications().clear();
    type("ab");
    EXPECT_EQ(text_of(e), "ab");
    EXPECT_EQ(codes_from(e), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(selection(e), std::make_pair(2, 2));
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);
    type("\b");
    EXPECT_EQ(text_of(e), "a");
    notifications().clear();
    // The caret goes from 1 to 0 without a notification, so the backspace that follows has nothing
    // before it and the log stays empty up to the loss of focus.
    key(VK_LEFT);
    type("\b");
    EXPECT_TRUE(codes_from(e).empty()) << "nothing to delete before the start";
    SetFocus(m_parent);
    EXPECT_EQ(codes_from(e), std::vector<int>{EN_KILLFOCUS});
}

TEST_F(Edit, CaseConversionOfTypedText)
{
    // 0xC9 and 0xE9 are the capital and small e with an acute accent in the Windows ANSI code
    // page, so the cases cover letters outside ASCII too. Style 0 shows that typed text is
    // otherwise left alone.
    const struct {
        DWORD style;
        const char* expected;
    } cases[] = {{ES_UPPERCASE, "ABC\xC9"}, {ES_LOWERCASE, "abc\xE9"}, {0, "aBc\xC9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        HWND e = edit(ES_AUTOHSCROLL | c.style);
        SetFocus(e);
        type("aBc\xC9");
        EXPECT_EQ(text_of(e), c.expected);
        DestroyWindow(e);
    }
}

TEST_F(Edit, SelectionInTheWin16Packing)
{
    HWND e = edit(ES_AUTOHSCROLL);
    set_text(e, "hello world");
    EXPECT_EQ(selection(e), std::make_pair(0, 0));
    select(e, 1, 3);
    EXPECT_EQ(SendMessage(e, EM_GETSEL, 0, 0), MAKELONG(1, 3));
    // 0xFFFF as the end stands for the length of the text, here 11. As the start, further down, it
    // means no selection at all.
    select(e, 0, 0xFFFF);
    EXPECT_EQ(selection(e), std::make_pair(0, 11)) << "to the end";
    select(e, 8, 2);
    EXPECT_EQ(selection(e), std::make_pair(2, 8)) << "reported in order";
    select(e, 0xFFFF, 0);
    EXPECT_EQ(selection(e).first, selection(e).second) << "a start of -1 removes the selection";
    // Characters 6 to 10 are "world"; the end of a selection is exclusive. The replacement leaves
    // the caret behind the inserted text, at 6 + 5 = 11.
    select(e, 6, 11);
    SendMessage(e, EM_REPLACESEL, 0, pointer_to_lparam("there"));
    EXPECT_EQ(text_of(e), "hello there");
    EXPECT_EQ(selection(e), std::make_pair(11, 11));

    SetFocus(e);
    // Four characters typed at 6 put the caret at 10 in a text of 15, so Shift+End selects 10 to
    // 15, the word "there".
    select(e, 6, 6);
    type("big ");
    EXPECT_EQ(text_of(e), "hello big there");
    with_key(VK_SHIFT, VK_END);
    EXPECT_EQ(selection(e), std::make_pair(10, 15));
    type("X");
    EXPECT_EQ(text_of(e), "hello big X") << "typing replaces the selection";
    key(VK_HOME);
    with_key(VK_CONTROL, VK_RIGHT);
    EXPECT_EQ(selection(e), std::make_pair(6, 6)) << "a word to the right";
    // Shift is held around the whole Ctrl+Right, so the move extends the selection from 6. A word
    // move stops at the start of the next word, at 10, so "big " is selected with its blank and
    // Delete leaves "hello X".
    platform::inject_key(VK_SHIFT, true);
    with_key(VK_CONTROL, VK_RIGHT);
    platform::inject_key(VK_SHIFT, false);
    pump();
    EXPECT_EQ(selection(e), std::make_pair(6, 10));
    key(VK_DELETE);
    EXPECT_EQ(text_of(e), "hello X");
}

TEST_F(Edit, LinesOfAMultiLineEdit)
{
    HWND e = edit(ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, 200, 100);
    SendMessage(e, WM_SETFONT, GetStockObject(SYSTEM_FIXED_FONT), FALSE);
    // The lines start at 0, 7, 20 and 22: "first" is 5 characters and its CR LF takes positions 5
    // and 6, "second line" ends at 18, and the third line is empty. Each index below follows from
    // these.
    set_text(e, "first\r\nsecond line\r\n\r\nlast");
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 7);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 3, 0), 22);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 4, 0), -1);
    // EM_LINELENGTH takes a character position, not a line number. Position 9 lies in "second
    // line", 11 long, and 20 is the empty line.
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 9, 0), 11);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 20, 0), 0);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 22, 0), 3);
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 6, 0), 0) << "the end of a line before its CR LF";
    EXPECT_EQ(line(e, 1), "second line");
    EXPECT_EQ(line(e, 2), "");
    EXPECT_EQ(line(e, 9), "");
    select(e, 9, 9);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 7) << "the caret's line";
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
    // Positions beyond 32,767 are positions, not "the current line".
    set_text(e, std::string(40000, 'a') + "\r\nbc");
    // The second line starts at 40000 + 2 = 40002, so 40003 is its "c". Read as a signed 16-bit
    // number 40003 is negative; just 0xFFFF may mean the caret's line.
    EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 40003, 0), 1);
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 40003, 0), 2);
    EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 1, 0), 40002);
    set_text(e, "first\r\nsecond line\r\n\r\nlast");

    SetFocus(e);
    select(e, 3, 3);
    key(VK_DOWN);
    EXPECT_EQ(selection(e).first, 10) << "down keeps the column";
    key(VK_END);
    type("\r");
    EXPECT_EQ(text_of(e), "first\r\nsecond line\r\n\r\n\r\nlast");
    EXPECT_EQ(selection(e).first, 20);
    key(VK_LEFT);
    EXPECT_EQ(selection(e).first, 18) << "a CR LF is crossed in one step";
    key(VK_RIGHT);
    type("\b");
    EXPECT_EQ(text_of(e), "first\r\nsecond line\r\n\r\nlast") << "backspace removes a CR LF whole";
}

TEST_F(Edit, WrappingAndSoftBreaks)
{
    // Without ES_AUTOHSCROLL a multi-line edit wraps at its width instead of scrolling sideways.
    HWND e = edit(ES_MULTILINE, 80, 100);
    set_text(e, "one two three four five");
    int lines = static_cast<int>(SendMessage(e, EM_GETLINECOUNT, 0, 0));
    EXPECT_GT(lines, 1) << "wrapped at the width";
    EXPECT_EQ(line(e, 0).back(), ' ') << "broken after a blank";
    EXPECT_EQ(text_of(e), "one two three four five") << "soft breaks are not in the text";
    // From here on the text is returned with CR CR LF at each soft break. text_of() sizes its
    // buffer by WM_GETTEXTLENGTH, so that length must count the breaks too or the text would be
    // cut short.
    EXPECT_EQ(SendMessage(e, EM_FMTLINES, TRUE, 0), TRUE);
    std::string formatted = text_of(e);
    EXPECT_NE(formatted.find(" \r\r\n"), std::string::npos);
    // The plain text has 23 characters and each break adds 3, one fewer break than lines: three
    // lines would give 23 + 6 = 29.
    EXPECT_EQ(static_cast<int>(formatted.size()), 23 + 3 * (lines - 1));

    // A character wider than the line stands alone on it and ends it: no
    // empty line follows, so a narrow column of one mark a line keeps one
    // line a mark; a longer word still breaks between its characters.
    HWND narrow = edit(ES_MULTILINE, 6, 100);
    // The marks stand at 0 and 3, and "ab" at 6 and 7 is split over two lines, which makes four
    // lines in all.
    set_text(narrow, "@\r\n@\r\nab");
    EXPECT_EQ(SendMessage(narrow, EM_GETLINECOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(narrow, EM_LINEFROMCHAR, 3, 0), 1) << "the second mark on the second line";
    EXPECT_EQ(line(narrow, 3), "b");
}

TEST_F(Edit, LimitsAndCapacity)
{
    HWND e = edit(ES_AUTOHSCROLL);
    SendMessage(e, EM_LIMITTEXT, 5, 0);
    SetFocus(e);
    notifications().clear();
    // Seven keys against a limit of 5: five are taken with an EN_CHANGE each, and the last two are
    // refused with an EN_MAXTEXT each.
    type("abcdefg");
    EXPECT_EQ(text_of(e), "abcde");
    std::vector<int> codes = codes_from(e);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_MAXTEXT), 2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), EN_CHANGE), 5);

    HWND big = edit(ES_MULTILINE | ES_AUTOHSCROLL, 200, 100);
    std::string largest(65535, 'x');
    EXPECT_EQ(SendMessage(big, WM_SETTEXT, 0, pointer_to_lparam(largest.c_str())), TRUE) << "the limit does not bind WM_SETTEXT";
    // The length is asked for directly, since text_of() would need a buffer size of 65,536, which
    // a 16-bit wParam cannot hold.
    EXPECT_EQ(SendMessage(big, WM_GETTEXTLENGTH, 0, 0), 65535);
    notifications().clear();
    std::string too_large(65536, 'y');
    EXPECT_EQ(SendMessage(big, WM_SETTEXT, 0, pointer_to_lparam(too_large.c_str())), FALSE);
    EXPECT_EQ(codes_from(big), std::vector<int>{EN_ERRSPACE});
    EXPECT_EQ(SendMessage(big, WM_GETTEXTLENGTH, 0, 0), 65535) << "the old text stays";
    // A limit of 0 means the largest limit, not that nothing may be entered, so it is the full
    // text that stops the insertion.
    SendMessage(big, EM_LIMITTEXT, 0, 0);
    // The selection must be empty, because replacing a selected character with "z" would fit.
    select(big, 0xFFFF, 0);
    notifications().clear();
    SendMessage(big, EM_REPLACESEL, 0, pointer_to_lparam("z"));
    EXPECT_EQ(codes_from(big), std::vector<int>{EN_MAXTEXT}) << "full at 64 KB";
}

TEST_F(Edit, SetTextNotifiesSingleLineEditsOnly)
{
    HWND single = edit(ES_AUTOHSCROLL);
    HWND multi = edit(ES_MULTILINE, 200, 60);
    for (HWND e : {single, multi}) {
        // The flag is set first, so that finding it FALSE afterwards shows that WM_SETTEXT cleared
        // it.
        SendMessage(e, EM_SETMODIFY, TRUE, 0);
        set_text(e, "new");
        EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
        EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), FALSE);
    }
    EXPECT_EQ(codes_from(single), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
    EXPECT_TRUE(codes_from(multi).empty());
}

TEST_F(Edit, UndoTakesBackARunOfTyping)
{
    HWND e = edit(ES_AUTOHSCROLL);
    set_text(e, "start");
    SetFocus(e);
    select(e, 5, 5);
    // Four keystrokes form one undo step. Undoing swaps the step with its reverse, so a second
    // undo brings the typing back and there is just one level.
    type(" one");
    EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), TRUE);
    SendMessage(e, WM_UNDO, 0, 0);
    EXPECT_EQ(text_of(e), "start");
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(text_of(e), "start one") << "undo undoes itself";
    select(e, 0, 5);
    SendMessage(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(text_of(e), " one");
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(text_of(e), "start one");
    // Emptying the buffer drops the step but not its result: the undo that follows fails and the
    // text stays.
    SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_EQ(SendMessage(e, EM_UNDO, 0, 0), FALSE);
    EXPECT_EQ(text_of(e), "start one");
}

TEST_F(Edit, CutCopyAndPasteThroughTheClipboard)
{
    HWND from = edit(ES_AUTOHSCROLL);
    HWND to = make("EDIT", "", WS_BORDER | ES_MULTILINE | ES_AUTOHSCROLL, 10, 50, 200, 60, 5);
    set_text(from, "cut me here");
    // Characters 4 to 6 are "me " with the blank, so the cut closes up to "cut here".
    select(from, 4, 7);
    SendMessage(from, WM_CUT, 0, 0);
    EXPECT_EQ(text_of(from), "cut here");
    ASSERT_TRUE(OpenClipboard(m_parent));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, 0);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(data)), "me ");
    // The handle belongs to the clipboard, so it is unlocked but not freed. The clipboard must be
    // closed again before WM_PASTE, as the edit has to open it itself.
    GlobalUnlock(data);
    CloseClipboard();
    SendMessage(to, WM_PASTE, 0, 0);
    SendMessage(to, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(to), "me me ");

    set_text(to, "two\r\nlines");
    select(to, 0, 0xFFFF);
    SendMessage(to, WM_COPY, 0, 0);
    select(from, 0, 0);
    SendMessage(from, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(from), "twocut here") << "a single-line edit takes the first line";
    EXPECT_EQ(text_of(to), "two\r\nlines") << "copy leaves the text";

    // The clipboard still holds "two" and "lines" from the copy above. Pasting over everything in
    // the other edit at the end gives "two" just when the password edit left that content alone.
    HWND password = edit(ES_PASSWORD | ES_AUTOHSCROLL);
    set_text(password, "secret");
    select(password, 0, 6);
    SendMessage(password, WM_COPY, 0, 0);
    SendMessage(password, WM_CUT, 0, 0);
    EXPECT_EQ(text_of(password), "secret");
    select(from, 0, 0xFFFF);
    SendMessage(from, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(from), "two") << "a password is never put on the clipboard";
}

TEST_F(Edit, ReadOnlyRefusesTheUserOnly)
{
    HWND e = edit(ES_AUTOHSCROLL | ES_READONLY);
    set_text(e, "fixed");
    SetFocus(e);
    type("x\b");
    key(VK_DELETE);
    // WM_CUT and WM_CLEAR count as the user's actions and are refused. The selection survives
    // them, so EM_REPLACESEL replaces all five characters.
    select(e, 0, 5);
    SendMessage(e, WM_CUT, 0, 0);
    SendMessage(e, WM_CLEAR, 0, 0);
    EXPECT_EQ(text_of(e), "fixed");
    SendMessage(e, EM_REPLACESEL, 0, pointer_to_lparam("set"));
    EXPECT_EQ(text_of(e), "set") << "the program may still change it";
    SendMessage(e, EM_SETREADONLY, FALSE, 0);
    type("!");
    EXPECT_EQ(text_of(e), "set!");
}

TEST_F(Edit, MousePlacesTheCaretAndSelects)
{
    HWND e = edit(ES_AUTOHSCROLL);
    HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
    SendMessage(e, WM_SETFONT, font, TRUE);
    set_text(e, "alpha beta gamma");
    HDC hdc = GetDC(e);
    SelectObject(hdc, font);
    // The extent has the width in its low word. It is that of the edit's font because the font was
    // selected into the DC first.
    int w = LOWORD(GetTextExtent(hdc, "x", 1));
    ReleaseDC(e, hdc);
    // The text starts one pixel in, so 1 + 6 * w is the left edge of character 6 and one pixel
    // more lies inside it. With a width of 8 that is x = 50.
    click(e, 1 + 6 * w + 1, 10);
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(selection(e), std::make_pair(6, 6));
    press(e, 1 + 2 * w + 1, 10);
    move_to(e, 1 + 8 * w + 1, 10);
    release();
    EXPECT_EQ(selection(e), std::make_pair(2, 8));
    // Two clicks at one point make a double click; the earlier presses were too far apart to pair
    // up. Character 12 is in "gamma", which spans 11 to 16.
    click(e, 1 + 12 * w, 10);
    click(e, 1 + 12 * w, 10);
    EXPECT_EQ(selection(e), std::make_pair(11, 16)) << "a double click takes the word";
}

TEST_F(Edit, ScrollingKeepsTheCaretInView)
{
    HWND e = edit(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL, 200, 66);
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    set_text(e, text);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    select(e, static_cast<int>(text.size()), static_cast<int>(text.size()));
    int first = static_cast<int>(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0));
    EXPECT_GT(first, 15);
    EXPECT_EQ(GetScrollPos(e, SB_VERT), first);
    notifications().clear();
    // The caret stays at the end of the text: scrolling moves the view without the caret pulling
    // it back.
    SendMessage(e, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_EQ(codes_from(e), std::vector<int>{EN_VSCROLL});
    // EM_LINESCROLL takes the lines in the low word and the sideways distance in the high word.
    SendMessage(e, EM_LINESCROLL, 0, MAKELONG(3, 0));
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    SendMessage(e, EM_SCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
}

// The horizontal scroll bar spans the widest line shown or above (the edit
// shows both lines in each font): it
// follows each change of what sets the lines' widths (the text, the tab
// stops, the font) and comes back with it.
TEST_F(Edit, TheHorizontalBarFollowsTheWidestLine)
{
    HWND e = edit(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL, 200, 200);
    std::string text = "short\r\n\ta\tb\tc\r\n";
    set_text(e, text);
    // Reads the bar's upper bound, which grows with the widest line. Each step below changes one
    // thing and then undoes it, so the bound must return to its first value.
    auto range = [&] {
        int min = 0, max = 0;
        GetScrollRange(e, SB_HORZ, &min, &max);
        return max;
    };
    int first = range();
    select(e, 0, 5);
    SendMessage(e, EM_REPLACESEL, 0, pointer_to_lparam("a line far wider than the edit shows at once"));
    int widened = range();
    EXPECT_GT(widened, first) << "a wider line";
    SendMessage(e, EM_UNDO, 0, 0);
    EXPECT_EQ(range(), first) << "the line as it was";
    // A single entry sets stops at each multiple of it, in dialog units, a quarter of the average
    // character width. Zero entries restore the default of 32.
    int16_t wide_stops[] = {200};
    SendMessage(e, EM_SETTABSTOPS, 1, pointer_to_lparam(wide_stops));
    int with_stops = range();
    EXPECT_GT(with_stops, first) << "tab stops far apart";
    SendMessage(e, EM_SETTABSTOPS, 0, 0);
    EXPECT_EQ(range(), first) << "the default stops again";
    HFONT big = CreateFont(40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SendMessage(e, WM_SETFONT, big, TRUE);
    EXPECT_GT(range(), first) << "a larger font";
    // The edit must let go of the font before it is deleted below; a font of 0 selects the system
    // font.
    SendMessage(e, WM_SETFONT, 0, TRUE);
    EXPECT_EQ(range(), first) << "the system font again";
    DeleteObject(big);
}

TEST_F(Edit, CreationTextInstanceAndDialogCodes)
{
    // In Win16 an edit's instance may name a data segment instead of a module, so creation must
    // not depend on it. make() passes 0, hence the direct call.
    HINSTANCE some_segment = 0x1234;
    HWND e = CreateWindow("EDIT", "given", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 100, 40, m_parent, 6,
                          some_segment, nullptr);
    ASSERT_NE(e, 0);
    EXPECT_EQ(text_of(e), "given");
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS);
    // The dialog manager passes the message in question through lParam, and the answer for Enter
    // differs from the general one given for a null pointer.
    MSG enter{};
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, pointer_to_lparam(&enter)) & DLGC_WANTALLKEYS, 0)
        << "Enter belongs to the dialog without ES_WANTRETURN";
    HWND single = edit(0);
    EXPECT_EQ(SendMessage(single, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    RECT r{};
    SendMessage(single, EM_GETRECT, 0, pointer_to_lparam(&r));
    EXPECT_GT(r.right, r.left);
}

TEST_F(Edit, WindowsLook)
{
    HWND single = edit(ES_AUTOHSCROLL);
    set_text(single, "Selected text");
    HWND password = make("EDIT", "", WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 10, 40, 200, 24, 5);
    set_text(password, "hidden");
    HWND multi = make("EDIT", "", WS_BORDER | ES_MULTILINE | WS_VSCROLL, 10, 70, 200, 80, 6);
    set_text(multi, "A multi-line edit wraps its words at the width.\r\nSecond paragraph.");
    // An edit without ES_NOHIDESEL paints its selection just while it has the focus.
    SetFocus(single);
    select(single, 0, 8);
    save_screenshot("edits");
    Shot s = shot();
    EXPECT_TRUE(s.any(single, 1, 0, 60, 20, rgb_pixel(0, 0, 128))) << "the selection";
    EXPECT_TRUE(s.any(single, 1, 0, 60, 20, rgb_pixel(255, 255, 255))) << "its text";
    EXPECT_TRUE(s.any(multi, 1, 16, 150, 32, rgb_pixel(0, 0, 0))) << "the wrapped second line";
    // Client x = -1 is the pixel left of the client area, where the border is drawn.
    EXPECT_EQ(s.at(single, -1, 5), rgb_pixel(0, 0, 0)) << "the border";
}

} // namespace

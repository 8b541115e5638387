// Find Next and Find Prior from the keyboard, the Find box and the Replace
// box over a small source: what is found, what the status line shows, the
// messages and their captions and owners, and where the selection ends.
#include "editor_fixture.h"

#include <cstring>

using namespace testing_support;

namespace {

// Line 0 starts at 0, line 1 at 18, line 2 at 35.
const char* const three_lines = "alpha Beta gamma\r\nbeta delta BETA\r\nepsilon beta\r\n";

// The start is in the low word and the end in the high word, the layout MAKELONG gives the
// expected values.
DWORD selection() { return static_cast<DWORD>(SendMessage(g_editor.source, EM_GETSEL, 0, 0)); }

} // namespace

// Fixture for searches in a small source. Keys go through the keyboard input, so the accelerators
// are tested too, while the Find and Replace boxes are driven by the commands of their buttons.
class SearchTest : public EditorTest {
protected:
    void start_on(const std::string& text)
    {
        write("S.ZNS", text);
        start("S.ZNS");
    }
    // The range goes packed into lParam, start low and end high; equal values only place the
    // caret.
    void select(int start, int end) { SendMessage(g_editor.source, EM_SETSEL, 0, MAKELONG(start, end)); }
    // A key where the focus is; the accelerators take theirs first.
    void press(BYTE key, bool with_shift = false)
    {
        // Shift goes down before the key and up after it, so that it is held when the key arrives.
        if (with_shift)
            platform::inject_key(VK_SHIFT, true);
        platform::inject_key(key, true);
        platform::inject_key(key, false);
        if (with_shift)
            platform::inject_key(VK_SHIFT, false);
        pump();
    }
    void box_command(int id)
    {
        // The box stays open beside the editor and is reached through the global handle, so one
        // must be open before this is called.
        SendMessage(g_editor.search_box, WM_COMMAND, static_cast<WPARAM>(id), 0);
        pump();
    }
    void set_box_text(int id, const char* text) { SetDlgItemText(g_editor.search_box, id, text); }
};

TEST_F(SearchTest, FindNextAndPriorFromTheKeyboard)
{
    const struct {
        const char* name;
        int start, end;
        bool is_case_sensitive;
        const char* stored;
        bool is_prior;
        int found_start, found_end;
        const char* status;
        const char* message;
        const char* caption;
    } cases[] = {
        {"a selected word, any case", 6, 10, false, "", false, 18, 22, "[L:2 C:1]", nullptr, nullptr},
        {"a selected word, exactly", 6, 10, true, "", false, 10, 10, "", "not found <Beta>", "Find Next"},
        {"the nearest one before", 43, 47, false, "", true, 29, 33, "[L:2 C:12]", nullptr, nullptr},
        {"the nearest exact one before", 43, 47, true, "", true, 18, 22, "[L:2 C:1]", nullptr, nullptr},
        {"nothing selected, nothing stored", 3, 3, false, "", false, 3, 3, "", nullptr, nullptr},
        {"the stored text backwards", 20, 20, false, "gamma", true, 11, 16, "[L:1 C:12]", nullptr, nullptr},
        {"a stored text not there", 20, 20, false, "zeta", false, 20, 20, "", "not found <zeta>", "Find Next"},
        {"a stored text not there before", 20, 20, false, "zeta", true, 20, 20, "", "not found <zeta>", "Find Prior"},
    };
    start_on(three_lines);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = boxes().size();
        // Set for each row, since the search before may have left its own text here.
        copy_text(g_editor.search_text, sizeof g_editor.search_text, c.stored);
        g_editor.is_case_sensitive = c.is_case_sensitive;
        // Cleared so that a search that shows no position leaves an empty line and not the
        // position of the row before.
        SetWindowText(g_editor.status, "");
        // Each case begins in the source, as after a click there.
        SetFocus(g_editor.source);
        select(c.start, c.end);
        // An answer is queued only where a box is expected, so that none is left over for a later
        // row.
        if (c.message)
            answer({IDOK});
        press(VK_F3, c.is_prior);
        EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(c.found_start, c.found_end)));
        EXPECT_EQ(text_of(g_editor.status), c.status);
        ASSERT_EQ(boxes().size(), before + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(boxes().back().text, c.message);
            EXPECT_EQ(boxes().back().caption, c.caption);
            EXPECT_EQ(boxes().back().owner, m_frame);
        }
    }
    // A text that is not found stays stored for the next search.
    EXPECT_STREQ(g_editor.search_text, "zeta");
}

TEST_F(SearchTest, ASelectedSearchTextIsCutTo35Characters)
{
    std::string long_run = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    start_on(long_run + "\r\n" + long_run + "\r\n");
    // Selects the whole run of 40 characters on the first line.
    select(0, 40);
    press(VK_F3);
    EXPECT_EQ(std::string(g_editor.search_text), long_run.substr(0, 35));
    // The second line starts at 40 + 2 = 42, and the match is as long as the cut text: 42 + 35 =
    // 77.
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(42, 77)));
}

// A line of 300 characters: a selection past column 250 is searched for
// with its own characters, and the match further along the line is found.
TEST_F(SearchTest, ASelectionFarAlongALongLineIsSearchedFor)
{
    // The first "needle" stands at 260, the second at 260 + 6 + 14 = 280, and 14 more characters
    // fill the line up to 300.
    std::string line = std::string(260, 'x') + "needle" + std::string(14, 'x') + "needle" + std::string(14, 'x');
    ASSERT_EQ(line.size(), 300u);
    start_on(line + "\r\n" + std::string(270, 'y') + "needle\r\n");
    select(260, 266);
    press(VK_F3);
    EXPECT_STREQ(g_editor.search_text, "needle");
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(280, 286)));
    // Columns are counted from 1, so offset 280 is column 281.
    EXPECT_EQ(text_of(g_editor.status), "[L:1 C:281]");
    press(VK_RIGHT);  // a key on the frame ends the shown selection
    press(VK_F3);
    EXPECT_EQ(text_of(g_editor.status), "[L:2 C:271]");
}

TEST_F(SearchTest, TheFindBoxFindsTellsAndRestoresTheSelection)
{
    start_on(three_lines);
    press(VK_F2);
    HWND box = g_editor.search_box;
    ASSERT_NE(box, 0);
    EXPECT_EQ(text_of(box), "Find");
    // The command given again keeps the open box instead of making a second.
    command(IDM_FIND);
    EXPECT_EQ(g_editor.search_box, box) << "one box at a time";

    set_box_text(IDC_FIND_TEXT, "delta");
    box_command(IDC_FIND_NEXT);
    // "delta" follows "beta " on the line that starts at 18, so it begins at 18 + 5 = 23.
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(23, 28)));
    EXPECT_EQ(text_of(g_editor.status), "[L:2 C:6]");

    answer({IDOK});
    // The only "delta" is the selected one, and the search backwards does not go round to the end
    // of the text.
    box_command(IDC_FIND_PRIOR);
    ASSERT_EQ(box_texts(), std::vector<std::string>{"not found <delta>"});
    EXPECT_EQ(boxes().back().caption, "Find");
    // The box owns its messages, where a search from the keyboard has the frame as owner.
    EXPECT_EQ(boxes().back().owner, box);
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(23, 28))) << "the old selection is back";

    set_box_text(IDC_FIND_TEXT, "");
    answer({IDOK});
    box_command(IDC_FIND_NEXT);
    EXPECT_EQ(boxes().back().text, "No string to search for");
    EXPECT_EQ(boxes().back().caption, "Find");

    box_command(IDCANCEL);
    EXPECT_EQ(g_editor.search_box, 0);
    EXPECT_FALSE(IsWindow(box));
    // Closing the box also clears the position shown by the last search.
    EXPECT_EQ(text_of(g_editor.status), "");
}

TEST_F(SearchTest, ChangeFindsFirstThenReplacesAndWrapsToTheStart)
{
    start_on("one two one\r\nthree one\r\n");
    command(IDM_REPLACE);
    ASSERT_NE(g_editor.search_box, 0);
    EXPECT_EQ(text_of(g_editor.search_box), "Replace");
    // Written in capitals to show that the box ignores case unless told otherwise.
    set_box_text(IDC_FIND_TEXT, "ONE");
    set_box_text(IDC_REPLACE_TEXT, "1");
    select(4, 7);  // "two" is not the search text: Change only finds
    box_command(IDC_CHANGE);
    EXPECT_EQ(source_text(), "one two one\r\nthree one\r\n");
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(8, 11)));
    // The selection is a match now, so Change replaces it and goes on to the next. The text became
    // two characters shorter, which moves the last "one" from 19 to 17.
    box_command(IDC_CHANGE);
    EXPECT_EQ(source_text(), "one two 1\r\nthree one\r\n");
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(17, 20)));
    box_command(IDC_CHANGE);
    EXPECT_EQ(source_text(), "one two 1\r\nthree 1\r\n");
    EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(0, 3))) << "wrapped to the start";
    answer({IDOK});
    // Replaces the last match; as no other is left, a message ends the round.
    box_command(IDC_CHANGE);
    EXPECT_EQ(source_text(), "1 two 1\r\nthree 1\r\n");
    ASSERT_EQ(box_texts(), std::vector<std::string>{"Replace complete"});
    EXPECT_EQ(boxes().back().caption, "Replace");
    EXPECT_EQ(boxes().back().owner, g_editor.search_box);
}

TEST_F(SearchTest, ChangeAllReplacesFromTheCaretOnAndCountsThem)
{
    // The matches stand at 0, 4, 8 and 12. From 5 two of them lie ahead, from 11 one and from 13
    // none; Change All does not go round to those before the caret.
    const struct { int caret; const char* after; const char* message; } cases[] = {
        {5, "a x a x b x b", "2 occurrences replaced"},
        {11, "a x a x a x b", "one occurrence replaced"},
        {13, "a x a x a x a", "not found <a>"},
    };
    start_on("a x a x a x a");
    command(IDM_REPLACE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caret);
        // Each row starts from the full text, as the row before has replaced part of it.
        SetWindowText(g_editor.source, "a x a x a x a");
        set_box_text(IDC_FIND_TEXT, "a");
        set_box_text(IDC_REPLACE_TEXT, "b");
        select(c.caret, c.caret);
        answer({IDOK});
        box_command(IDC_CHANGE_ALL);
        EXPECT_EQ(source_text(), c.after);
        EXPECT_EQ(boxes().back().text, c.message);
        EXPECT_EQ(boxes().back().caption, "Replace");
    }
}

// A source near the 64 KB the control holds: a replacement that would not
// fit whole is not made at all, where the control would cut it, and Change
// and Change All stop there and say so.
TEST_F(SearchTest, AReplacementThatDoesNotFitWholeIsNotMade)
{
    // Each replacement of "ab" by "abcd" needs two more characters. With room for 3 the first fits
    // and leaves 1, so the second is refused and the count of one is told after the refusal; with
    // room for 1 none is made.
    const struct {
        int room;  // the characters the source can still take
        const char* after;
        std::vector<std::string> messages;
    } cases[] = {
        {3, "abcd ab ab ab", {"insufficient memory to continue.", "one occurrence replaced"}},
        {1, "ab ab ab ab", {"insufficient memory to continue."}},
    };
    auto last_line = [] {
        char line[64] = {};
        *reinterpret_cast<WORD*>(line) = sizeof line - 1;
        LRESULT length = SendMessage(g_editor.source, EM_GETLINE, 1, pointer_to_lparam(line));
        return std::string(line, static_cast<size_t>(length));
    };
    start_on("");
    command(IDM_REPLACE);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        // The matches on the last line.
        std::string filler = std::string(65535 - 11 - 2 - static_cast<size_t>(c.room), '.') + "\r\n";
        // The filler, its line end of 2 and the 11 characters of matches add up to 65535 less the
        // room wanted.
        SetWindowText(g_editor.source, (filler + "ab ab ab ab").c_str());
        set_box_text(IDC_FIND_TEXT, "ab");
        set_box_text(IDC_REPLACE_TEXT, "abcd");
        select(0, 0);
        size_t before = boxes().size();
        answer({IDOK, IDOK});
        box_command(IDC_CHANGE_ALL);
        EXPECT_EQ(last_line(), c.after);
        std::vector<std::string> messages;
        for (size_t b = before; b < boxes().size(); ++b)
            messages.push_back(boxes()[b].text);
        EXPECT_EQ(messages, c.messages);

        // Change on the last match, selected, refuses it the same way and
        // keeps it selected.
        int at = static_cast<int>(filler.size() + std::strlen(c.after)) - 2;
        // The last two characters of the text are a match that was not replaced. Both rows have
        // room for one character left by now, one less than the replacement needs.
        select(at, at + 2);
        answer({IDOK});
        box_command(IDC_CHANGE);
        EXPECT_EQ(last_line(), c.after);
        EXPECT_EQ(boxes().back().text, "insufficient memory to continue.");
        EXPECT_EQ(selection(), static_cast<DWORD>(MAKELONG(at, at + 2)));
    }
}

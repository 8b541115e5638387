// "tbpic" driven by keys and messages beside an EDIT fed the same input, and
// what only a template edit does: literals, refused characters, blanks left
// by deleting.
#include <znldll.h>

#include "platform/user/controls/controls_fixture.h"
#include "user/message_box_answers.h"

#include <functional>
#include <string>
#include <vector>

using namespace controls_tests;
using namespace znldll;

namespace {

constexpr WORD PLAIN_ID = 1;
constexpr WORD PICTURE_ID = 2;
// Ten input positions among 13 display characters. Value positions 0 to 2 are shown at 1 to 3,
// positions 3 to 5 at 5 to 7, and positions 6 to 9 at 9 to 12; the caret checks below rest on this
// mapping.
constexpr char PHONE[] = "(999)999-9999";

// What a control lets its owner see: text, selection, modified flag, and the
// notifications it sent since the last look.
struct Seen {
    std::string text;
    std::pair<int, int> selection;
    BOOL is_modified;
    std::vector<int> codes;
    // Compares member by member, so the codes must agree in order and number, and the modified
    // flag as a number, not just as zero or nonzero.
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this operator through the type's namespace and prints both sides of a failed
// comparison with it. The stream goes back to decimal after each code, or later numbers would come
// out in hex.
std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    out << '"' << s.text << "\" sel " << s.selection.first << "-" << s.selection.second << " modified "
        << s.is_modified << " codes";
    for (int code : s.codes)
        out << " " << std::hex << code << std::dec;
    return out;
}

class PictureEdit : public ControlTest {
protected:
    void SetUp() override
    {
        // A program's first request for a module adopts the libraries linked
        // into it and runs their init hooks, which register the classes.
        GetModuleHandle(nullptr);
        ControlTest::SetUp();
        // The list of beeps may already hold entries, so beeps() counts from its size at this
        // point.
        m_beeps_before = platform::message_beeps().size();
    }

    HWND plain_edit() { return make("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 300, 24, PLAIN_ID); }
    HWND picture_edit(const char* template_text)
    {
        HWND edit = make(PICTURE_EDIT_CLASS, "", WS_BORDER | ES_AUTOHSCROLL, 10, 50, 300, 24, PICTURE_ID);
        if (template_text)
            SendMessage(edit, PICTURE_EDIT_SET_TEMPLATE, 0, pointer_to_lparam(template_text));
        // Focus and the pending messages come before the clearing, so that what the set-up itself
        // sends is not counted as an answer to a test's input.
        SetFocus(edit);
        pump();
        notifications().clear();
        return edit;
    }

    static std::string text_of(HWND edit)
    {
        char text[64] = {};
        SendMessage(edit, WM_GETTEXT, sizeof text, pointer_to_lparam(text));
        return text;
    }
    static std::pair<int, int> selection(HWND edit)
    {
        DWORD sel = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
        // The 16-bit form of the answer: start in the low word, end in the high word, both in
        // value positions for a control with a template.
        return {LOWORD(sel), HIWORD(sel)};
    }
    static Seen seen(HWND edit)
    {
        // The state is read before the record is cleared. Clearing drops the notifications of all
        // controls, so each look holds just what came since the one before.
        Seen s{text_of(edit), selection(edit), static_cast<BOOL>(SendMessage(edit, EM_GETMODIFY, 0, 0)),
               codes_from(edit)};
        notifications().clear();
        return s;
    }
    // What the EDIT underneath holds: the display text, and its caret.
    static LRESULT under(HWND edit, UINT message, WPARAM wparam, LPARAM lparam)
    {
        // Calling the stock EDIT procedure directly goes past the control's own handling. The same
        // WM_GETTEXT then gives "(555)   -    " where text_of() gives "555".
        WNDCLASS wc{};
        GetClassInfo(0, "EDIT", &wc);
        return CallWindowProc(wc.lpfnWndProc, edit, message, wparam, lparam);
    }
    static std::string display_of(HWND edit)
    {
        char text[64] = {};
        under(edit, WM_GETTEXT, sizeof text, pointer_to_lparam(text));
        return text;
    }
    // The end of the selection, which is the caret's place as long as nothing is selected.
    static int display_caret(HWND edit) { return HIWORD(static_cast<DWORD>(under(edit, EM_GETSEL, 0, 0))); }

    static void with_shift(BYTE virtual_key)
    {
        // Shift goes down before the key and up after it; the last pump lets the release be
        // handled before the next input.
        platform::inject_key(VK_SHIFT, true);
        key(virtual_key);
        platform::inject_key(VK_SHIFT, false);
        pump();
    }
    static void set_text(HWND edit, const char* text) { SendMessage(edit, WM_SETTEXT, 0, pointer_to_lparam(text)); }
    static void select(HWND edit, int start, int end)
    {
        // Both positions share one LPARAM, so -1 travels as 0xFFFF. As an end it means the end of
        // the text, as a start it drops the selection.
        SendMessage(edit, EM_SETSEL, 0, MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
    }

    size_t beeps() const { return platform::message_beeps().size() - m_beeps_before; }

    size_t m_beeps_before = 0;
};

TEST_F(PictureEdit, MatchesAnEditFedTheSameInput)
{
    // Input that fits the template: each step is given to both, and each
    // shows the same text, selection, modified flag and notifications.
    const struct {
        // The steps build on each other, so their order matters: typing leaves "555123", two
        // backspaces leave "5551", and replacing the selected whole leaves "9". Deletions here
        // reach the end of the text, because one in the middle leaves a blank in the template edit
        // where an EDIT closes the gap.
        const char* name;
        std::function<void(HWND)> input;
    } steps[] = {
        {"typing", [](HWND) { type("555123"); }},
        {"backspace", [](HWND) { type("\b\b"); }},
        {"caret keys", [](HWND) { key(VK_LEFT); key(VK_HOME); key(VK_RIGHT); key(VK_END); }},
        {"select all and type", [](HWND) { key(VK_HOME); with_shift(VK_END); type("9"); }},
        {"shift and left", [](HWND) { type("87"); with_shift(VK_LEFT); with_shift(VK_LEFT); }},
        {"set text", [](HWND e) { set_text(e, "5551234567"); }},
        {"set selection", [](HWND e) { select(e, 2, 5); }},
        {"select to the end and delete", [](HWND e) { select(e, 6, -1); key(VK_DELETE); }},
        {"clear the modified flag", [](HWND e) { SendMessage(e, EM_SETMODIFY, FALSE, 0); }},
        {"limit and type past it", [](HWND e) { SendMessage(e, EM_LIMITTEXT, 4, 0); set_text(e, ""); type("123456"); }},
        {"click past the end", [](HWND e) { click(e, 290, 10); }},
        {"drop the selection", [](HWND e) { select(e, 0, 2); select(e, -1, 0); }},
    };
    auto run = [&](HWND edit) {
        SetFocus(edit);
        pump();
        std::vector<Seen> seen_after;
        // The look taken before the first step makes the list one longer than the steps, so entry
        // i belongs to steps[i - 1] and entry 0 shows the effect of focus alone.
        seen_after.push_back(seen(edit));
        for (const auto& step : steps) {
            step.input(edit);
            seen_after.push_back(seen(edit));
        }
        return seen_after;
    };
    HWND plain = plain_edit();
    HWND picture = picture_edit(PHONE);
    // The plain edit has to go first. The picture edit got the focus when it was made, so running
    // it first would give it no change of focus to report; this run takes the focus away and the
    // next one gives it back.
    std::vector<Seen> by_plain = run(plain);
    std::vector<Seen> by_picture = run(picture);
    ASSERT_EQ(by_plain.size(), by_picture.size());
    for (size_t i = 0; i < by_plain.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "focus" : steps[i - 1].name);
        EXPECT_EQ(by_picture[i], by_plain[i]);
    }
    // Also covers typing "123456" against a limit of 4: the surplus characters are dropped by both
    // controls without a beep.
    EXPECT_EQ(beeps(), 0u);
    EXPECT_EQ(by_picture[1].text, "555123");
    // One update and one change for each of the six characters; redrawing the literals adds no
    // notifications.
    EXPECT_EQ(by_picture[1].codes, (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE,
                                                     EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));

    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
    SendMessage(picture, WM_SETFONT, font, TRUE);
    EXPECT_EQ(static_cast<HFONT>(SendMessage(picture, WM_GETFONT, 0, 0)), font);
}

TEST_F(PictureEdit, ShowsTheLiteralsAndTheCaretSkipsThem)
{
    HWND edit = picture_edit(PHONE);
    EXPECT_EQ(display_of(edit), "(   )   -    ");
    EXPECT_EQ(display_caret(edit), 1) << "on the first input position";
    type("555");
    EXPECT_EQ(display_of(edit), "(555)   -    ");
    EXPECT_EQ(display_caret(edit), 5) << "past the )";
    type("1234567");
    EXPECT_EQ(display_of(edit), "(555)123-4567");
    EXPECT_EQ(text_of(edit), "5551234567");
    key(VK_HOME);
    key(VK_RIGHT);
    key(VK_RIGHT);
    key(VK_RIGHT);
    // Three steps right from the start reach value position 3, shown at 5 because the ) at 4 is
    // skipped. One step left is position 2, shown at 3.
    EXPECT_EQ(display_caret(edit), 5);
    key(VK_LEFT);
    EXPECT_EQ(display_caret(edit), 3);
    click(edit, 5, 10);
    EXPECT_EQ(selection(edit), std::make_pair(0, 0)) << "a press on the ( goes to the first input position";
    EXPECT_EQ(display_caret(edit), 1);
    set_text(edit, "12");
    EXPECT_EQ(display_of(edit), "(12 )   -    ");
    // The length counts the two value characters, not the 13 that are displayed.
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 2);
}

TEST_F(PictureEdit, RefusedCharactersBeepAndChangeNothing)
{
    HWND edit = picture_edit(PHONE);
    type("55a");
    EXPECT_EQ(text_of(edit), "55");
    EXPECT_EQ(beeps(), 1u);
    // Eight more digits after "55" fill the ten positions exactly, so the next one typed has
    // nowhere to go.
    type("51234567");
    EXPECT_EQ(text_of(edit), "5551234567");
    notifications().clear();
    type("8");
    EXPECT_EQ(beeps(), 2u) << "no input position is left";
    EXPECT_EQ(text_of(edit), "5551234567");
    EXPECT_TRUE(codes_from(edit).empty());

    // The new edit takes the focus, so the typing below goes to it. The beep count runs on from
    // the first edit, which makes the x the third beep.
    HWND code = picture_edit("UU 99999");
    type("ab1x2");
    EXPECT_EQ(text_of(code), "AB12") << "U makes upper case; x is no digit";
    EXPECT_EQ(display_of(code), "AB 12   ");
    EXPECT_EQ(beeps(), 3u);
    // Setting a text differs from typing: a refused character uses up its position, and lower case
    // stays. Of the seven positions, "a" fills the first, "1" and "B" blank the next two, "2345"
    // fills the rest, and "678" is cut.
    set_text(code, "a1B2345678");
    EXPECT_EQ(text_of(code), "a  2345") << "what its position refuses shows as a blank, the rest is cut";
}

TEST_F(PictureEdit, DeletingLeavesBlanksExceptAtTheEnd)
{
    HWND edit = picture_edit(PHONE);
    set_text(edit, "5551234567");
    // Deleting at position 3 blanks the 1 and moves nothing after it. The backspace then blanks
    // position 2 and leaves the caret there, which is where the 9 lands.
    select(edit, 3, 3);
    key(VK_DELETE);
    EXPECT_EQ(text_of(edit), "555 234567");
    EXPECT_EQ(display_of(edit), "(555) 23-4567");
    type("\b");
    EXPECT_EQ(text_of(edit), "55  234567");
    type("9");
    EXPECT_EQ(text_of(edit), "559 234567") << "typing overwrites";
    // Nothing follows the last two characters, so they go away instead of turning into blanks and
    // the value shrinks to eight.
    select(edit, 8, 10);
    type("\b");
    EXPECT_EQ(text_of(edit), "559 2345");
    EXPECT_EQ(selection(edit), std::make_pair(8, 8));
    EXPECT_EQ(SendMessage(edit, EM_CANUNDO, 0, 0), FALSE);
}

TEST_F(PictureEdit, TheClipboardCarriesValueCharacters)
{
    HWND edit = picture_edit(PHONE);
    set_text(edit, "5551234567");
    // Positions 2 to 4 hold "512", and that is what is cut, without the ) shown between the 5 and
    // the 1. Pasting at 0 overwrites three characters and leaves the caret at 3 for the
    // replacement below.
    select(edit, 2, 5);
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(text_of(edit), "55   34567");
    select(edit, 0, 0);
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(edit), "512  34567") << "pasted over the characters";
    // Only the first 9 is stored, at position 3. Unlike WM_SETTEXT, which blanks a refused
    // character and goes on, insertion stops at the x.
    SendMessage(edit, EM_REPLACESEL, 0, pointer_to_lparam("9x9"));
    EXPECT_EQ(text_of(edit), "5129 34567") << "a refused character ends the text";
    EXPECT_EQ(beeps(), 1u);
}

TEST_F(PictureEdit, WithoutATemplateItIsAPlainEdit)
{
    HWND edit = picture_edit(nullptr);
    type("abc");
    EXPECT_EQ(text_of(edit), "abc");
    set_text(edit, "5551234567");
    // A template given later lays out the text already there, and an empty template takes the
    // literals away again; the value stays the same through both.
    SendMessage(edit, PICTURE_EDIT_SET_TEMPLATE, 0, pointer_to_lparam(PHONE));
    EXPECT_EQ(text_of(edit), "5551234567");
    EXPECT_EQ(display_of(edit), "(555)123-4567");
    SendMessage(edit, PICTURE_EDIT_SET_TEMPLATE, 0, pointer_to_lparam(""));
    EXPECT_EQ(text_of(edit), "5551234567");
    EXPECT_EQ(display_of(edit), "5551234567");
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    set_text(edit, "");
    type("abcd");
    EXPECT_EQ(text_of(edit), "abc") << "the limit reaches the plain edit";
    EXPECT_EQ(beeps(), 0u);
}

} // namespace

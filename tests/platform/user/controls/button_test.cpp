// BUTTON: clicks by mouse and keyboard, the automatic kinds, radio groups,
// check states, owner drawing and the look.
#include "controls_fixture.h"

using namespace controls_tests;

namespace {

// Drives real button windows with injected mouse and key input or with direct messages, then
// compares the outcome with the check value, the state bits, the focus and the notification codes
// the parent logged. Tests make their windows with make(), whose last argument is the control id,
// and click() is split into press, move_to and release where the state in between matters. The
// logs behind codes_from() and draw_items() grow as a test runs, so a test clears them before a
// step whose reports it wants alone. The last test compares pixels.
class Button : public ControlTest {};

TEST_F(Button, MouseClickNeedsPressAndReleaseInside)
{
    HWND b = make("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
    click(b, 10, 10);
    EXPECT_EQ(codes_from(b), std::vector<int>{BN_CLICKED});
    // The command carries the id given to make(), here 1.
    EXPECT_EQ(logged(WM_COMMAND)[0].id_or_code, 1);
    EXPECT_EQ(GetFocus(), b);

    notifications().clear();
    press(b, 10, 10);
    // The mask picks out the pushed bit, since the first click left the focus here and the state
    // holds a focus bit (0x0008) too.
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004, 0x0004) << "pushed while held";
    // The button is 80 by 24, so this point is well outside; it learns of the move only because
    // the press gave it the capture.
    move_to(b, 200, 200);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & 0x0004, 0) << "released look outside";
    release();
    EXPECT_TRUE(codes_from(b).empty()) << "released outside: no click";
    // The capture must end with the release even when no click comes of it, or the button would go
    // on taking the mouse.
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(Button, AGroupBoxLetsClicksThroughToTheControlsItFrames)
{
    // The frame comes first, as in a dialog template, and lies above.
    HWND group = make("BUTTON", "Styles", BS_GROUPBOX, 0, 0, 200, 100, 7);
    HWND inside = make("BUTTON", "Bold", BS_AUTOCHECKBOX, 10, 20, 120, 20, 8);
    // This point is (15, 25) in the parent, within the 200 by 100 group box as well, so the click
    // has to pass through the frame to get here.
    click(inside, 5, 5);
    EXPECT_EQ(SendMessage(inside, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(codes_from(inside), std::vector<int>{BN_CLICKED});
    EXPECT_TRUE(codes_from(group).empty());
}

TEST_F(Button, SpaceBarClicks)
{
    HWND b = make("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 1);
    SetFocus(b);
    // Key down and key up are injected and pumped apart, so that the held state can be read
    // between them; the click belongs to the key going up.
    platform::inject_key(VK_SPACE, true);
    pump();
    // The whole state is compared without a mask, so the check bits must be 0 as well.
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), 0x0004 | 0x0008) << "pushed and focused";
    EXPECT_TRUE(codes_from(b).empty());
    platform::inject_key(VK_SPACE, false);
    pump();
    EXPECT_EQ(codes_from(b), std::vector<int>{BN_CLICKED});
}

TEST_F(Button, AutomaticKindsToggleTheirCheck)
{
    // A button starts unchecked: BS_AUTOCHECKBOX goes 0 to 1, 0, 1, and BS_AUTO3STATE passes
    // through 2 before it returns to 0. BS_CHECKBOX leaves its check to the parent, and an
    // automatic radio button that is checked stays so.
    const struct {
        DWORD style;
        std::vector<LRESULT> checks; // after each of three clicks
    } cases[] = {
        {BS_AUTOCHECKBOX, {1, 0, 1}},
        {BS_AUTO3STATE, {1, 2, 0}},
        {BS_CHECKBOX, {0, 0, 0}},
        {BS_AUTORADIOBUTTON, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        HWND b = make("BUTTON", "Option", c.style | WS_GROUP, 10, 10, 120, 20, 2);
        std::vector<LRESULT> got;
        for (int i = 0; i < 3; ++i) {
            click(b, 5, 5);
            got.push_back(SendMessage(b, BM_GETCHECK, 0, 0));
        }
        EXPECT_EQ(got, c.checks);
        // The next kind is made at the same place with the same id, so this one has to go first.
        DestroyWindow(b);
    }
}

TEST_F(Button, CheckValuesAreLimitedByKind)
{
    HWND push = make("BUTTON", "P", BS_PUSHBUTTON, 0, 0, 50, 20, 1);
    HWND check = make("BUTTON", "C", BS_CHECKBOX, 0, 30, 50, 20, 2);
    HWND three = make("BUTTON", "3", BS_3STATE, 0, 60, 50, 20, 3);
    // The same value 2 ends up as 0, 1 or 2, depending on how many check values the kind has.
    for (HWND b : {push, check, three})
        SendMessage(b, BM_SETCHECK, 2, 0);
    EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), 2);
    EXPECT_EQ(SendMessage(three, BM_GETSTATE, 0, 0) & 3, 2);
    EXPECT_TRUE(codes_from(check).empty()) << "BM_SETCHECK notifies nothing";

    // The style changes on a living window whose check is 0, so one click must bring it to 1.
    SendMessage(push, BM_SETSTYLE, BS_AUTOCHECKBOX, TRUE);
    click(push, 5, 5);
    EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 1) << "the new style rules the clicks";
}

TEST_F(Button, AutoRadioButtonsCheckOneOfTheirGroup)
{
    HWND a = make("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 0, 0, 80, 20, 1);
    HWND b = make("BUTTON", "B", BS_AUTORADIOBUTTON, 0, 25, 80, 20, 2);
    HWND c = make("BUTTON", "C", BS_AUTORADIOBUTTON, 0, 50, 80, 20, 3);
    // WS_GROUP starts a new group, so A, B and C form one and D stands in another.
    HWND other = make("BUTTON", "D", BS_AUTORADIOBUTTON | WS_GROUP, 0, 75, 80, 20, 4);
    SendMessage(other, BM_SETCHECK, 1, 0);
    // A and D are both checked beforehand, so the click on C shows that it clears A within its
    // group and does not reach D.
    SendMessage(a, BM_SETCHECK, 1, 0);
    click(c, 5, 5);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1) << "another group keeps its check";
    EXPECT_EQ(codes_from(c), std::vector<int>{BN_CLICKED});
}

TEST_F(Button, RadioButtonsReportFocusByKeyboardAndDoubleClicks)
{
    HWND r = make("BUTTON", "Radio", BS_RADIOBUTTON | WS_GROUP, 0, 0, 80, 20, 1);
    // The focus arrives without any mouse input, and that alone makes the button report a click.
    SetFocus(r);
    EXPECT_EQ(codes_from(r), std::vector<int>{BN_CLICKED}) << "an unchecked radio button taking the focus";
    EXPECT_EQ(SendMessage(r, BM_GETCHECK, 0, 0), 0) << "a plain radio button waits for its parent";

    notifications().clear();
    // The radio button already has the focus, so the first click adds no report for gaining it;
    // the second, at the same spot, counts as a double click.
    click(r, 5, 5);
    click(r, 5, 5);
    EXPECT_EQ(codes_from(r), (std::vector<int>{BN_CLICKED, BN_DOUBLECLICKED}));

    HWND push = make("BUTTON", "Push", BS_PUSHBUTTON, 100, 0, 80, 20, 2);
    click(push, 5, 5);
    click(push, 5, 5);
    EXPECT_EQ(codes_from(push), (std::vector<int>{BN_CLICKED, BN_CLICKED})) << "a push button counts two clicks";
}

TEST_F(Button, OwnerDrawnButtonsAskTheirParent)
{
    HWND b = make("BUTTON", "", BS_OWNERDRAW, 10, 10, 60, 30, 7);
    // Nothing has been pressed yet: showing the new button must already have asked the parent to
    // draw it.
    ASSERT_FALSE(draw_items().empty());
    DRAWITEMSTRUCT first = draw_items().back();
    EXPECT_EQ(first.CtlType, ODT_BUTTON);
    EXPECT_EQ(first.CtlID, 7);
    EXPECT_EQ(first.hwndItem, b);
    EXPECT_EQ(first.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(first.rcItem.right, 60);
    EXPECT_EQ(first.rcItem.bottom, 30);

    draw_items().clear();
    press(b, 5, 5);
    ASSERT_FALSE(draw_items().empty());
    // This refers into the log, so it is read before release() adds further entries, which could
    // move it.
    const DRAWITEMSTRUCT& pushed = draw_items().back();
    EXPECT_EQ(pushed.itemAction, ODA_SELECT);
    // The press also gives the button the focus, so both bits must be set in the last request.
    EXPECT_EQ(pushed.itemState & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
    release();
    EXPECT_EQ(draw_items().back().itemState & ODS_SELECTED, 0);
    EXPECT_EQ(codes_from(b), std::vector<int>{BN_CLICKED});
}

TEST_F(Button, TextFontAndDialogCodes)
{
    HWND b = make("BUTTON", "&Save", BS_DEFPUSHBUTTON, 0, 0, 80, 24, 1);
    char text[16];
    // The length counts the ampersand that marks the mnemonic: "&Save" has 5 characters.
    EXPECT_EQ(GetWindowText(b, text, sizeof text), 5);
    HFONT font = static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT));
    SendMessage(b, WM_SETFONT, font, TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETFONT, 0, 0), font);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    HWND radio = make("BUTTON", "R", BS_AUTORADIOBUTTON, 0, 30, 80, 24, 2);
    EXPECT_EQ(SendMessage(radio, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
    HWND group = make("BUTTON", "G", BS_GROUPBOX, 0, 60, 80, 24, 3);
    // A group box answers as static text does, so that dialog keys pass it over.
    EXPECT_EQ(SendMessage(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST_F(Button, WindowsLook)
{
    HWND push = make("BUTTON", "OK", BS_DEFPUSHBUTTON, 10, 10, 80, 26, 1);
    HWND check = make("BUTTON", "Check", BS_CHECKBOX, 10, 50, 100, 20, 2);
    HWND radio = make("BUTTON", "Radio", BS_RADIOBUTTON, 10, 80, 100, 20, 3);
    HWND group = make("BUTTON", "Group", BS_GROUPBOX, 150, 10, 200, 100, 4);
    HWND disabled = make("BUTTON", "Off", BS_PUSHBUTTON | WS_DISABLED, 10, 110, 80, 26, 5);
    // The checks are set before the picture is taken, since the X and the dot are looked for in
    // it.
    SendMessage(check, BM_SETCHECK, 1, 0);
    SendMessage(radio, BM_SETCHECK, 1, 0);
    save_screenshot("buttons");
    const COLORREF black = rgb_pixel(0, 0, 0), white = rgb_pixel(255, 255, 255), gray = rgb_pixel(192, 192, 192);
    EXPECT_NE(pixel(push, 0, 0), black) << "the frame's corners are cut";
    EXPECT_EQ(pixel(push, 1, 0), black);
    EXPECT_EQ(pixel(push, 1, 1), black) << "a default button's frame is two pixels thick";
    EXPECT_EQ(pixel(push, 2, 2), white) << "raised edge";
    // The row is 5, eight pixels above the middle of the 26 pixel button, so that the caption is
    // missed.
    EXPECT_EQ(pixel(push, 40, 13 - 8), gray) << "face";
    EXPECT_EQ(pixel(check, 0, 4), black) << "box frame";
    EXPECT_EQ(pixel(check, 2, 6), black) << "the X of the check";
    EXPECT_EQ(pixel(check, 5, 6), white);
    EXPECT_EQ(pixel(radio, 6, 10), black) << "the dot";
    // Halfway down the left edge of a 100 pixel box, away from the caption at the top.
    EXPECT_EQ(pixel(group, 0, 50), black) << "group frame";
    // An area is searched, since the place of a glyph's strokes depends on the font.
    EXPECT_TRUE(shot().any(disabled, 20, 5, 60, 20, rgb_pixel(128, 128, 128))) << "disabled caption";
}

} // namespace

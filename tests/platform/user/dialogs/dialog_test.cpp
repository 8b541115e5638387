// Dialogs from templates: modal dialogs driven by keys (Tab order, the
// default button, Escape, mnemonics, radio groups), the item calls, dialog
// units, modeless dialogs and directory lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "display/display_control.h"
#include "support/temp_dir.h"
#include "windows.h"

namespace {

// Drives dialogs made from templates and checks what their procedures and controls report. Modal
// tests inject their keys first, because the call that runs the dialog returns only after it has
// ended; the waiting input then steers it. The dialog procedures write what they saw into
// file-level variables, which a test resets beforehand and compares afterwards. Modeless tests
// have no such loop and question the controls directly through item calls and messages. Some tests
// drain the input a dialog left unread, so that it cannot steer the next one.
std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The null name gives the module of the running program, so templates are looked up in the test
// program's own resources.
HINSTANCE self() { return GetModuleHandle(nullptr); }

// Nothing is dispatched here: the down and up wait as input until a message loop, such as that of
// DialogBoxParam, reads them.
void press(BYTE key)
{
    platform::inject_key(key, true);
    platform::inject_key(key, false);
}

// What the Options dialog saw: its commands, and its buttons when it ended.
struct OptionsSeen {
    // Control ids in the order of their clicks, including the one that ended the dialog.
    std::vector<int> commands;
    // Filled only when OK or Cancel is clicked, so a dialog closed in another way leaves it empty.
    std::vector<UINT> checks; // 21, 22, 23, 30
    HWND init_focus = 0;
    LPARAM init_param = 0;
    // Set by a test after it resets s_seen and before the dialog opens, since WM_INITDIALOG reads
    // it.
    bool wants_picture = false;
    bool shown = false;
    // Rows from the top, width pixels each: pixel (x, y) is at y * width + x.
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};
// Shared by the tests that use options_proc; each assigns it {} first, or the vectors would go on
// growing from the dialog before.
OptionsSeen s_seen;

// Records into s_seen and ends the dialog on OK or Cancel only; other clicks are noted and the
// dialog goes on. In WM_COMMAND the control id is wparam, and lparam packs the control's handle in
// the low word and the notification code in the high word.
BOOL CALLBACK options_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG:
        s_seen.init_focus = static_cast<HWND>(wparam);
        s_seen.init_param = lparam;
        // Every run starts with 21 checked, so the cases that never touch the group expect {1, 0,
        // 0, 0}.
        CheckRadioButton(dialog, 21, 23, 21);
        // The dialog is not on the screen yet during WM_INITDIALOG; the timer's message comes once
        // the modal loop runs, when there is something to capture.
        if (s_seen.wants_picture)
            SetTimer(dialog, 1, 1, nullptr);
        // TRUE lets the dialog manager give the focus to the control named in wparam.
        return TRUE;
    case WM_TIMER:
        // A timer repeats until killed; one shot is enough, and a second would post another
        // Cancel.
        KillTimer(dialog, 1);
        // When the variable is set, its value is the path the whole screen is saved to; the checks
        // use the separate capture of the dialog below.
        if (const char* keep = std::getenv("ZENDREL_KEEP_SCREENSHOT"))
            platform::capture_screen_png(keep);
        s_seen.shown = platform::capture_window_pixels(dialog, &s_seen.pixels, &s_seen.width, &s_seen.height);
        // Posted, so this handler finishes first; the message then takes the same path as a real
        // click. BN_CLICKED in the high word gets it through the filter under WM_COMMAND.
        PostMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
        return TRUE;
    case WM_COMMAND:
        // Other notifications of the controls also come as WM_COMMAND and must not be counted as
        // clicks.
        if (HIWORD(lparam) != BN_CLICKED)
            return FALSE;
        s_seen.commands.push_back(static_cast<int>(wparam));
        if (wparam == IDOK || wparam == IDCANCEL) {
            // Read before EndDialog, while the buttons certainly still exist. The order of the ids
            // is the order of every expected checks list.
            for (int id : {21, 22, 23, 30})
                s_seen.checks.push_back(IsDlgButtonChecked(dialog, id));
            // The id passed here becomes the return value of DialogBoxParam.
            EndDialog(dialog, static_cast<int>(wparam));
        }
        return TRUE;
    }
    return FALSE;
}

TEST(Dialogs, ModalDialogDrivenByKeys)
{
    // Each key list must end in something that closes the dialog, or the modal call never returns.
    // In the third case Tab goes from 10 to 21, the two Downs click 22 and then 23, two Tabs reach
    // OK and Enter clicks it: commands {22, 23, IDOK}, with 23 the only button checked.
    const struct {
        const char* name;
        std::vector<BYTE> keys;
        int result;
        std::vector<int> commands;
        std::vector<UINT> checks;
    } cases[] = {
        {"Escape cancels", {VK_ESCAPE}, IDCANCEL, {IDCANCEL}, {1, 0, 0, 0}},
        {"Enter presses the focused push button", {VK_RETURN, VK_ESCAPE}, IDCANCEL, {10, IDCANCEL}, {1, 0, 0, 0}},
        {"Tab into the group, arrows check its radio buttons, Tab to OK",
         {VK_TAB, VK_DOWN, VK_DOWN, VK_TAB, VK_TAB, VK_RETURN},
         IDOK,
         {21 + 1, 21 + 2, IDOK},
         {0, 0, 1, 0}},
        {"arrows wrap inside the group", {VK_TAB, VK_UP, VK_TAB, VK_TAB, VK_RETURN}, IDOK, {23, IDOK}, {0, 0, 1, 0}},
        {"mnemonics click buttons; Enter elsewhere takes the default", {'B', 'M', VK_RETURN}, IDOK,
         {30, 22, IDOK}, {0, 1, 0, 1}},
        {"a label's mnemonic focuses the control after it", {VK_TAB, 'N', VK_RETURN, VK_ESCAPE}, IDCANCEL,
         {10, IDCANCEL}, {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_seen = {};
        // All keys go in before the call below, which blocks until the dialog ends.
        for (BYTE key : c.keys)
            press(key);
        // The 77 should arrive as the lparam of WM_INITDIALOG, which options_proc keeps in
        // init_param.
        EXPECT_EQ(DialogBoxParam(self(), "Options", 0, options_proc, 77), c.result);
        EXPECT_EQ(s_seen.commands, c.commands);
        EXPECT_EQ(s_seen.checks, c.checks);
        EXPECT_EQ(s_seen.init_param, 77);
    }
}

// What the Picker dialog saw: its commands, and its two combo boxes'
// selections when it ended, and whether a list was dropped then.
struct PickerSeen {
    std::vector<int> commands;
    // The selected index of box 40, then that of box 41.
    std::vector<LRESULT> selections;
    bool was_dropped = false;
};
PickerSeen s_picked;

// The caller passes the id of the combo box to focus as the init parameter. Any click ends the
// dialog, so an Enter or Escape that reached it too early would show as a wrong selection or a
// list still dropped.
BOOL CALLBACK picker_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_INITDIALOG:
        // Both boxes start alike, with index 0 selected, so the box a case leaves alone must still
        // report 0.
        for (int id : {40, 41}) {
            for (const char* item : {"One", "Two", "Three"})
                SendDlgItemMessage(dialog, id, CB_ADDSTRING, 0, pointer_to_lparam(item));
            SendDlgItemMessage(dialog, id, CB_SETCURSEL, 0, 0);
        }
        SetFocus(GetDlgItem(dialog, static_cast<int>(lparam)));
        // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the first
        // tab stop.
        return FALSE;
    case WM_COMMAND:
        if (HIWORD(lparam) != BN_CLICKED)
            return FALSE;
        s_picked.commands.push_back(static_cast<int>(wparam));
        for (int id : {40, 41}) {
            s_picked.selections.push_back(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0));
            // Or-ed over both boxes, so one dropped list is enough to set it.
            s_picked.was_dropped |= SendDlgItemMessage(dialog, id, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
        }
        EndDialog(dialog, static_cast<int>(wparam));
        return TRUE;
    }
    return FALSE;
}

// A dropped combo box takes Enter and Escape for its list: they close the
// list, and only the next one reaches the dialog.
TEST(Dialogs, EnterAndEscapeCloseADroppedComboBoxsListFirst)
{
    // In the second case F4 drops the list, Down marks index 1, the first Enter closes the list
    // with 1 selected and the second clicks OK: selections {1, 0}. With Escape the mark is given
    // up and index 0 stays. In the last case the list is never dropped, so Down changes the
    // selection itself and a single Enter is enough.
    const struct {
        const char* name;
        int combo;
        std::vector<BYTE> keys;
        int result;
        std::vector<LRESULT> selections;
    } cases[] = {
        {"Escape drops the mark, then cancels", 40, {VK_F4, VK_DOWN, VK_ESCAPE, VK_ESCAPE}, IDCANCEL, {0, 0}},
        {"Enter takes the mark, then presses OK", 40, {VK_F4, VK_DOWN, VK_RETURN, VK_RETURN}, IDOK, {1, 0}},
        {"in a combo box with an edit", 41, {VK_F4, VK_DOWN, VK_RETURN, VK_RETURN}, IDOK, {0, 1}},
        {"a closed list leaves both to the dialog", 40, {VK_DOWN, VK_RETURN}, IDOK, {1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_picked = {};
        for (BYTE key : c.keys)
            press(key);
        EXPECT_EQ(DialogBoxParam(self(), "Picker", 0, picker_proc, c.combo), c.result);
        // Exactly one click: the key that closed the list must not have produced a command too.
        EXPECT_EQ(s_picked.commands, std::vector<int>{c.result});
        EXPECT_EQ(s_picked.selections, c.selections);
        EXPECT_FALSE(s_picked.was_dropped);
        // What the dialog did not read, such as the release of its last key, would otherwise be
        // taken by the next case's dialog.
        for (MSG left; PeekMessage(&left, 0, 0, 0, PM_REMOVE);) {
        }
    }
}

// The text of the Notes dialog's edit that had the focus, and of the
// second edit, as it ended.
std::string s_notes;
// Always read from control 51, so it equals s_notes when 51 is the edit that had the focus.
std::string s_second_notes;

BOOL CALLBACK notes_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // The id comes only with WM_INITDIALOG, but is needed again at the click; being static, it
    // carries over between the two calls.
    static int s_focused = 0;
    switch (message) {
    case WM_INITDIALOG:
        s_focused = static_cast<int>(lparam);
        SetFocus(GetDlgItem(dialog, s_focused));
        // FALSE, because the focus has just been set by hand.
        return FALSE;
    case WM_COMMAND:
        if (HIWORD(lparam) != BN_CLICKED)
            return FALSE;
        char text[64] = {};
        // Both texts are fetched before EndDialog, while the edits still hold them.
        GetDlgItemText(dialog, s_focused, text, sizeof text);
        s_notes = text;
        GetDlgItemText(dialog, 51, text, sizeof text);
        s_second_notes = text;
        EndDialog(dialog, static_cast<int>(wparam));
        return TRUE;
    }
    return FALSE;
}

// Enter in a multi-line edit of a dialog presses the default button, unless
// the edit has ES_WANTRETURN, which takes it as a line break.
TEST(Dialogs, EnterInAMultiLineEditIsTheDefaultButtonsWithoutWantReturn)
{
    // The keys are A, Enter, B, then Alt+O. Without the style Enter ends the dialog at "a" and the
    // rest stays unread; with it the edit holds "a\r\nb" and Alt+O ends the dialog. Both cases
    // return IDOK, so only the text tells them apart. The letters are lower case because Shift is
    // not held.
    const struct {
        const char* name;
        int edit;
        std::string text;
    } cases[] = {{"without ES_WANTRETURN", 50, "a"}, {"with ES_WANTRETURN", 51, "a\r\nb"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s_notes.clear();
        for (BYTE key : {BYTE{'A'}, BYTE{VK_RETURN}, BYTE{'B'}})
            press(key);
        // Alt is needed since a plain letter would be typed into the edit that has the focus.
        platform::inject_key(VK_MENU, true); // Alt+O: the OK button's mnemonic
        press('O');
        platform::inject_key(VK_MENU, false);
        EXPECT_EQ(DialogBoxParam(self(), "Notes", 0, notes_proc, c.edit), IDOK);
        EXPECT_EQ(s_notes, c.text);
        // In the first case the B and Alt+O are still waiting here and would be typed into the
        // next dialog.
        for (MSG left; PeekMessage(&left, 0, 0, 0, PM_REMOVE);) {
        }
    }
}

// A modeless dialog hidden and shown again: the control that had its focus
// has it again; the owner, active between, takes the focus back for its
// own window, and none stays behind in it.
LRESULT CALLBACK FocusingOwnerProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_ACTIVATE) {
        // The first child is the test's edit control, so each activation of the owner puts the
        // focus there.
        if (wparam != WA_INACTIVE)
            SetFocus(GetWindow(hwnd, GW_CHILD));
        // DefWindowProc is kept out of it, as it would set the focus to the window itself.
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

TEST(Dialogs, AModelessDialogShownAgainHasTheFocusWhereItWas)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = FocusingOwnerProc;
    wc.lpszClassName = "FocusingOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindow("FocusingOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0,
                              nullptr);
    HWND edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, owner, 1, 0, nullptr);
    // Focusing a child also activates its top-level window, which the assertion below relies on.
    SetFocus(edit);
    ASSERT_EQ(GetActiveWindow(), owner);
    s_seen = {};
    HWND dialog = CreateDialog(self(), "Options", owner, options_proc);
    ASSERT_TRUE(dialog);
    ShowWindow(dialog, SW_SHOWNORMAL);
    // Moves the focus away from 10, where a new dialog puts it, so that finding it on 30 later
    // shows it was remembered and not set afresh.
    SetFocus(GetDlgItem(dialog, 30));
    // Hiding the active dialog hands the activation to its owner, whose WM_ACTIVATE then focuses
    // the edit.
    ShowWindow(dialog, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), edit);
    ShowWindow(dialog, SW_SHOWNORMAL);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 30));
    DestroyWindow(dialog);

    // A window that takes no focus as it becomes active leaves none in the
    // window it took the activation from.
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept -> LRESULT {
        // Swallowing WM_ACTIVATE keeps DefWindowProc from focusing the window; everything else is
        // handled as usual.
        return message == WM_ACTIVATE ? 0 : DefWindowProc(hwnd, message, wparam, lparam);
    };
    // The structure is reused, but a second class needs a name of its own.
    wc.lpszClassName = "NoFocusTaker";
    RegisterClass(&wc);
    HWND taker = CreateWindow("NoFocusTaker", "taker", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr);
    // Puts the focus back in the edit first, so there is one to lose when the taker is activated.
    SetActiveWindow(owner);
    ASSERT_EQ(GetFocus(), edit);
    SetActiveWindow(taker);
    EXPECT_EQ(GetActiveWindow(), taker);
    // Neither the edit nor the taker has it: the activation moved on and the focus went nowhere.
    EXPECT_EQ(GetFocus(), 0);
    DestroyWindow(taker);
    DestroyWindow(owner);
}

// Tab in a multi-line edit of a dialog moves the focus on, and Escape
// cancels the dialog, as in any other control: neither is typed.
TEST(Dialogs, TabAndEscapeInAMultiLineEditAreTheDialogs)
{
    s_notes.clear();
    // A goes into edit 50, Tab moves to edit 51, B goes there, and Escape cancels.
    for (BYTE key : {BYTE{'A'}, BYTE{VK_TAB}, BYTE{'B'}, BYTE{VK_ESCAPE}})
        press(key);
    // Alt+O, the OK button's mnemonic, ends a dialog that took Escape for text.
    platform::inject_key(VK_MENU, true);
    press('O');
    platform::inject_key(VK_MENU, false);
    // The result tells who took Escape: IDCANCEL if the dialog did, IDOK if the edit did and Alt+O
    // had to end it.
    EXPECT_EQ(DialogBoxParam(self(), "Notes", 0, notes_proc, 50), IDCANCEL);
    EXPECT_EQ(s_notes, "a");
    EXPECT_EQ(s_second_notes, "b") << "the next edit took the key after Tab";
    // After a cancel the Alt+O keys are still waiting.
    for (MSG left; PeekMessage(&left, 0, 0, 0, PM_REMOVE);) {
    }
}

TEST(Dialogs, ShownInTheWindowsLook)
{
    s_seen = {};
    s_seen.wants_picture = true;
    // No keys are injected: the timer in options_proc takes the picture and then posts the Cancel
    // that ends the dialog.
    EXPECT_EQ(DialogBox(self(), "Options", 0, options_proc), IDCANCEL);
    // Must stop the test on failure, since the lookups below index into pixels.
    ASSERT_TRUE(s_seen.shown);
    // A white client area inside a modal frame, under an active caption.
    int frame = GetSystemMetrics(SM_CXDLGFRAME);
    // Coordinates count from the corner of the whole window, frame included, and are not checked
    // against its size.
    auto at = [&](int x, int y) { return s_seen.pixels[static_cast<size_t>(y * s_seen.width + x)]; };
    EXPECT_EQ(at(s_seen.width / 2, frame + 4), 0x000080u) << "active caption";
    EXPECT_EQ(at(s_seen.width - frame - 3, s_seen.height - frame - 3), 0xFFFFFFu) << "the dialog's background";
}

TEST(Dialogs, WinHelpHasNoViewer)
{
    // With no help viewer to start, the request to open and the request to quit both report
    // failure.
    EXPECT_FALSE(WinHelp(0, "CODEWELL.HLP", HELP_CONTENTS, 0));
    EXPECT_FALSE(WinHelp(0, "CODEWELL.HLP", HELP_QUIT, 0));
}

TEST(Dialogs, ShiftTabGoesBackwardsAndTheOwnerIsDisabled)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "DialogOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindow("DialogOwner", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0,
                              nullptr);
    s_seen = {};
    // Shift is held around Tab only. From the first stop, 10, Shift+Tab wraps back to Cancel.
    platform::inject_key(VK_SHIFT, true);
    press(VK_TAB);
    platform::inject_key(VK_SHIFT, false);
    press(VK_RETURN); // on Cancel, the last tab stop
    EXPECT_EQ(DialogBox(self(), "Options", owner, options_proc), IDCANCEL);
    EXPECT_EQ(s_seen.commands, std::vector<int>{IDCANCEL});
    // A modal dialog disables its owner while it runs; by the time the call returns, the owner
    // must take input again.
    EXPECT_TRUE(IsWindowEnabled(owner));
    // A missing template gives -1, which cannot be mistaken for a control id passed to EndDialog.
    EXPECT_EQ(DialogBox(self(), "NoSuchDialog", owner, options_proc), -1);
    DestroyWindow(owner);
}

TEST(Dialogs, ModelessDialogItemsAndUnits)
{
    s_seen = {};
    // WM_INITDIALOG is handled before CreateDialog returns, so init_focus is already recorded for
    // the checks below.
    HWND dialog = CreateDialog(self(), "Options", 0, options_proc);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "no WS_VISIBLE in the template";
    EXPECT_EQ(s_seen.init_focus, GetDlgItem(dialog, 10)) << "the first tab stop";
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 10));
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 10), FALSE), GetDlgItem(dialog, 21));
    EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 10), TRUE), GetDlgItem(dialog, IDCANCEL));
    // Inside a group the search wraps: after 23, the last radio button, comes 21 again. OK and
    // Cancel form a group as well.
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, 23), FALSE), GetDlgItem(dialog, 21));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, GetDlgItem(dialog, IDOK), FALSE), GetDlgItem(dialog, IDCANCEL));
    // The low word is the default button's id and the high word the flag that there is one.
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));

    // Blanks around the number are skipped, but letters after it or an empty text fail with value
    // 0. The range is that of 16 bits: 65535 fits unsigned and 65536 does not, while 32768 is one
    // past the signed limit of 32767.
    const struct {
        const char* text;
        BOOL is_signed;
        UINT value;
        BOOL translated;
    } numbers[] = {
        {"42", FALSE, 42, TRUE},      {" -17 ", TRUE, static_cast<UINT>(-17), TRUE},
        {"-17", FALSE, 0, FALSE},     {"65535", FALSE, 65535, TRUE},
        {"65536", FALSE, 0, FALSE},   {"32768", TRUE, 0, FALSE},
        {"12ab", FALSE, 0, FALSE},    {"", FALSE, 0, FALSE},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.text);
        SetDlgItemText(dialog, 10, n.text);
        // 2 is neither TRUE nor FALSE, so the check shows that the call wrote the flag on success
        // and failure alike.
        BOOL translated = 2;
        // Compared as 16 bits, since UINT may be wider: -17 becomes 65519 on both sides.
        EXPECT_EQ(static_cast<uint16_t>(GetDlgItemInt(dialog, 10, &translated, n.is_signed)), static_cast<uint16_t>(n.value));
        EXPECT_EQ(translated, n.translated);
    }
    SetDlgItemInt(dialog, 10, static_cast<UINT>(-5), TRUE);
    char text[16];
    // The length counts the characters without the terminating zero.
    EXPECT_EQ(GetDlgItemText(dialog, 10, text, sizeof text), 2);
    EXPECT_STREQ(text, "-5");
    CheckDlgButton(dialog, 30, 1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 30), 1u);
    // Checking 23 also clears the rest of 21 to 23, including 21, which WM_INITDIALOG had checked.
    CheckRadioButton(dialog, 21, 23, 23);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 21), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog, 23), 1u);
    EXPECT_EQ(GetDlgItem(dialog, 999), 0);

    // Dialog units of the template's font: the OK button is 50 x 14 of them.
    RECT units;
    SetRect(&units, 0, 0, 50, 14);
    // Converts the rectangle in place from dialog units to pixels, so it can be compared with the
    // button's real size.
    MapDialogRect(dialog, &units);
    RECT ok;
    GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
    EXPECT_EQ(ok.right - ok.left, units.right);
    EXPECT_EQ(ok.bottom - ok.top, units.bottom);
    LONG base = GetDialogBaseUnits();
    EXPECT_GT(LOWORD(base), 4);
    EXPECT_GT(HIWORD(base), 10);

    // A Tab, but addressed to the desktop window: IsDialogMessage must leave alone what is not for
    // the dialog or its controls.
    MSG other{GetDesktopWindow(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessage(dialog, &other));
    // For a modeless dialog EndDialog only hides the window, so DestroyWindow is still needed.
    EndDialog(dialog, 0);
    EXPECT_FALSE(IsWindowVisible(dialog));
    DestroyWindow(dialog);
    EXPECT_FALSE(EndDialog(dialog, 0));
}

TEST(Dialogs, DefaultFrameFollowsTheFocusAmongPushButtons)
{
    s_seen = {};
    HWND dialog = CreateDialog(self(), "Options", 0, options_proc);
    ASSERT_TRUE(dialog);
    // Asks the button itself whether it is drawn as the default, which is separate from the
    // default id the dialog keeps.
    auto is_default = [&](int id) {
        return (SendMessage(GetDlgItem(dialog, id), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
    };
    ASSERT_EQ(GetFocus(), GetDlgItem(dialog, 10));
    EXPECT_TRUE(is_default(10)) << "Apply has the focus";
    EXPECT_FALSE(is_default(IDOK));
    // A push button takes the frame along with the focus; on 21 or 30, which are none, the frame
    // falls back to OK, the dialog's default.
    const struct {
        int focus;
        int framed; // the one push button shown as the default
    } steps[] = {{21, IDOK}, {IDCANCEL, IDCANCEL}, {30, IDOK}, {10, 10}, {IDOK, IDOK}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.focus);
        SetFocus(GetDlgItem(dialog, step.focus));
        // All three push buttons are asked, so a frame left behind on the previous one is caught
        // too.
        for (int id : {10, IDOK, IDCANCEL})
            EXPECT_EQ(is_default(id), id == step.framed) << id;
    }
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID)) << "the default id stays";
    DestroyWindow(dialog);
}

TEST(Dialogs, DirectoryListsAndSelections)
{
    testing_support::TempDir dir;
    std::ofstream(dir.file("report.txt")) << "x";
    std::ofstream(dir.file("notes.txt")) << "x";
    ASSERT_EQ(_dos_mkdir(dir.dos_file("sub").c_str()), 0u);
    HWND dialog = CreateDialog(self(), "Files", 0, nullptr);
    ASSERT_TRUE(dialog);
    char path[128];
    // DlgDirList writes to its path argument, so it needs a buffer; of the full path only the
    // "*.*" is left afterwards.
    std::snprintf(path, sizeof path, "%s", dir.dos_file("*.*").c_str());
    // 100 is the list box to fill and 101 the control that shows the directory.
    ASSERT_TRUE(DlgDirList(dialog, path, 100, 101, DDL_DIRECTORY | DDL_DRIVES));
    EXPECT_STREQ(path, "*.*");
    std::vector<std::string> entries;
    int count = static_cast<int>(SendDlgItemMessage(dialog, 100, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char entry[64] = {};
        SendDlgItemMessage(dialog, 100, LB_GETTEXT, i, pointer_to_lparam(entry));
        entries.push_back(entry);
    }
    // Only the entry is lowered, so callers must pass their text in lower case.
    auto has = [&](const std::string& e) {
        return std::any_of(entries.begin(), entries.end(), [&](const std::string& x) { return lower(x) == e; });
    };
    EXPECT_TRUE(has("notes.txt"));
    EXPECT_TRUE(has("[sub]"));
    EXPECT_TRUE(has("[-c-]"));
    char shown[128];
    GetDlgItemText(dialog, 101, shown, sizeof shown);
    EXPECT_EQ(std::string(shown).substr(0, 3), "c:\\") << shown;

    // The list's decoration is undone on picking: "[sub]" gives "sub\\" and "[-c-]" gives "c:",
    // ready to have a name or pattern appended, while a file name comes back as it is.
    const struct {
        std::string entry_prefix;
        BOOL is_directory;
        std::string path;
    } picks[] = {{"[s", TRUE, "sub\\"}, {"[-c", TRUE, "c:"}, {"n", FALSE, "notes.txt"}};
    for (const auto& p : picks) {
        SCOPED_TRACE(p.entry_prefix);
        // Selects the entry that begins with the prefix; if several did, the last would stay
        // selected.
        for (int i = 0; i < count; ++i)
            if (lower(entries[static_cast<size_t>(i)]).compare(0, p.entry_prefix.size(), p.entry_prefix) == 0)
                SendDlgItemMessage(dialog, 100, LB_SETCURSEL, i, 0);
        char picked[64] = {};
        EXPECT_EQ(DlgDirSelect(dialog, picked, 100), p.is_directory);
        EXPECT_EQ(lower(picked), p.path);
    }
    std::snprintf(path, sizeof path, "%s", dir.dos_file("missing\\*.*").c_str());
    EXPECT_FALSE(DlgDirList(dialog, path, 100, 101, 0));

    // A directory longer than DOS's 64 bytes is shown whole: callers build
    // the paths of the listed files from the text.
    std::string deep = dir.dos_file(std::string(40, 'd') + "\\" + std::string(40, 'e'));
    // One level at a time: the outer directory must exist before the inner one can be made.
    ASSERT_EQ(_dos_mkdir(dir.dos_file(std::string(40, 'd')).c_str()), 0u);
    ASSERT_EQ(_dos_mkdir(deep.c_str()), 0u);
    std::ofstream(dir.file(std::string(40, 'd') + "/" + std::string(40, 'e') + "/deep.txt")) << "x";
    std::snprintf(path, sizeof path, "%s\\*.*", deep.c_str());
    ASSERT_TRUE(DlgDirList(dialog, path, 100, 101, 0));
    GetDlgItemText(dialog, 101, shown, sizeof shown);
    EXPECT_EQ(std::string(shown), lower(deep));
    DestroyWindow(dialog);
}

// Names on the host are UTF-8 and the programs' names Windows-1252: a
// directory and a file with accented letters are listed, entered and picked
// by the names that open them.
TEST(Dialogs, DirectoryListsTakeAndGiveNamesOfTheWindowsCharacterSet)
{
    testing_support::TempDir dir;
    // The literal is split because E is a hexadecimal digit and would be read as part of the
    // escape before it.
    ASSERT_EQ(mkdir(dir.file("DONN\xC3\x89" "ES").c_str(), 0700), 0);
    std::ofstream(dir.file("DONN\xC3\x89" "ES/caf\xC3\xA9.txt")) << "x";
    ASSERT_EQ(mkdir(dir.file("DONN\xC3\x89" "ES/\xC3\xA9t\xC3\xA9").c_str(), 0700), 0);
    HWND dialog = CreateDialog(self(), "Files", 0, nullptr);
    ASSERT_TRUE(dialog);
    char path[128];
    // The same directory as the programs name it: the accented letter is the single byte C9 here
    // and the two bytes C3 89 on the host.
    std::snprintf(path, sizeof path, "%s\\DONN\xC9" "ES\\*.*", testing_support::dos_path_of(dir.path()).c_str());
    ASSERT_TRUE(DlgDirList(dialog, path, 100, 101, DDL_DIRECTORY));
    std::vector<std::string> entries;
    int count = static_cast<int>(SendDlgItemMessage(dialog, 100, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char entry[64] = {};
        SendDlgItemMessage(dialog, 100, LB_GETTEXT, i, pointer_to_lparam(entry));
        entries.push_back(lower(entry));
    }
    EXPECT_NE(std::find(entries.begin(), entries.end(), "caf\xE9.txt"), entries.end());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "[\xE9t\xE9]"), entries.end());
    char shown[128];
    GetDlgItemText(dialog, 101, shown, sizeof shown);
    EXPECT_EQ(std::string(shown), lower(dir.dos_file("donn\xE9" "es"))) << "lower case by the Windows character set";
    OFSTRUCT of{};
    // The name has no path, so it is found only because DlgDirList made the listed directory
    // current. OF_EXIST closes the file again, leaving no handle behind.
    EXPECT_NE(OpenFile("caf\xE9.txt", &of, OF_EXIST), HFILE_ERROR) << "the listed name opens in the directory entered";
    DestroyWindow(dialog);
}

} // namespace

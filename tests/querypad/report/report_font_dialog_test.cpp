// The report font dialog "RptFontDlg" opened from the report form's Fonts
// button, driven by the mouse and the keyboard while it runs: the slots it
// stores, what Cancel and an empty face leave, and when it offers the
// switch to the screen's faces.
#include "querypad/report/report_form_fixture.h"
#include "report_font_ids.h"
#include "support/dialog_input.h"

#include "display/display_control.h"
#include "win/controls.h"
#include "win/dialogs.h"
#include "win/profile.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::list_box_items;

// Written as the default printer by build(); the switch test also passes an empty device string to
// run without a printer.
constexpr const char* PDF_PRINTER = "PDF Printer,PDF,PDF:";

// The dialog while it is the active window; 0 otherwise.
HWND font_dialog()
{
    // The caption starts empty, so no active window, or one with another title, gives 0;
    // in_dialog() waits on this result before each step.
    HWND active = GetActiveWindow();
    char caption[32] = "";
    GetWindowText(active, caption, sizeof caption);
    return std::strcmp(caption, "Select Font...") == 0 ? active : 0;
}

// The centre of a rectangle.
POINT centre_of(const RECT& rect)
{
    // Halves round toward zero, so edges 10 and 31 give 20; the casts are needed because braces
    // refuse a narrowing conversion.
    return {static_cast<int16_t>((rect.left + rect.right) / 2), static_cast<int16_t>((rect.top + rect.bottom) / 2)};
}

// Takes screen coordinates. The pointer must move first, since the button events carry no
// position.
void click_at(POINT screen)
{
    platform::inject_mouse_move(screen.x, screen.y);
    platform::inject_mouse_button(platform::MouseButton::Left, true);
    platform::inject_mouse_button(platform::MouseButton::Left, false);
}

// Looks the control up by id in the active dialog on each call; GetWindowRect already answers in
// the screen coordinates click_at() needs.
void click_control(int id)
{
    RECT rect{};
    GetWindowRect(GetDlgItem(font_dialog(), id), &rect);
    click_at(centre_of(rect));
}

// Clicks the item of a list of the dialog whose text is `text`, which must
// be in view.
void click_list_item(int id, const std::string& text)
{
    HWND list = GetDlgItem(font_dialog(), id);
    std::vector<std::string> items = list_box_items(font_dialog(), id);
    int item = 0;
    // The match is exact, padding included: the size 8 is listed as " 8". With no match, item ends
    // equal to the list's size and the assertion below stops the click.
    while (item < static_cast<int>(items.size()) && items[static_cast<size_t>(item)] != text)
        ++item;
    ASSERT_LT(item, static_cast<int>(items.size())) << text;
    RECT rect{}, client{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(item), pointer_to_lparam(&rect));
    GetClientRect(list, &client);
    // An item below the visible part still has a rectangle, but a click there would land outside
    // the list.
    ASSERT_LE(rect.bottom, client.bottom) << text << " is in view";
    POINT centre = centre_of(rect);
    // LB_GETITEMRECT answers in the list's client coordinates, so the centre is converted before
    // the click.
    ClientToScreen(list, &centre);
    click_at(centre);
}

std::string item_text(int id)
{
    char text[64] = "";
    GetDlgItemText(font_dialog(), id, text, sizeof text);
    return text;
}

void press(BYTE key, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        platform::inject_key(key, true);
        platform::inject_key(key, false);
    }
}

// Sends characters, not key strokes; editing and closing keys go through press().
void type(const char* text)
{
    for (const char* c = text; *c; ++c)
        platform::inject_char(static_cast<BYTE>(*c));
}

class ReportFontDialog : public testing_support::ReportFormRun {
protected:
    void build(const char* device)
    {
        // The device entry goes in first because the font list is built for the printer set at
        // that moment.
        WriteProfileString("windows", "device", device);
        ASSERT_EQ(build_font_list(report), 1);
    }
    // Queues the dialog's run; the steps queued after it run while it is up.
    void open_dialog(int printer_flag, int screen_flag)
    {
        // The call returns only when the dialog closes, so result holds its answer after
        // driver.run(). The flags are captured by value because the step runs after this function
        // has returned.
        driver.then([this, printer_flag, screen_flag] {
            result = run_report_font_dialog(report, printer_flag, screen_flag);
        });
    }
    // A step that runs once the dialog is up.
    void in_dialog(std::function<void()> step) { driver.then(std::move(step), [] { return font_dialog() != 0; }); }
    std::string slot_line(int slot)
    {
        // "tempo" holds what was last written, so the layout is written again before the read;
        // slot 1 is on row 3, slot 2 on row 4.
        write_report_layout();
        return cell("tempo", 2 + slot, 1);
    }

    int result = -1;
};

TEST_F(ReportFontDialog, StoresTheFaceSizeAndStyleChosenForASlotOnOk)
{
    build(PDF_PRINTER);
    // Slot 2 gets a known start for the checks below, while slot 1 keeps its default, Helv 10.
    set_report_font_slot(2, {"Helv", 10, 0});
    driver.click("sqlrep", "fonts");
    in_dialog([] {
        EXPECT_EQ(item_text(RPTFONT_SLOT_1), "&1. Helv 10");
        EXPECT_TRUE(IsDlgButtonChecked(font_dialog(), RPTFONT_SLOT_1));
        click_control(RPTFONT_SLOT_2);
    });
    // Each click is checked in the following step, once the dialog has had the chance to handle
    // it.
    in_dialog([] {
        EXPECT_TRUE(IsDlgButtonChecked(font_dialog(), RPTFONT_SLOT_2));
        EXPECT_FALSE(IsDlgButtonChecked(font_dialog(), RPTFONT_SLOT_1));
        EXPECT_TRUE(IsDlgButtonChecked(font_dialog(), RPTFONT_NORMAL));
        EXPECT_EQ(item_text(RPTFONT_FACE_EDIT), "Helv");
        click_list_item(RPTFONT_FACE_LIST, "Arial");
    });
    in_dialog([] {
        EXPECT_EQ(item_text(RPTFONT_FACE_EDIT), "Arial");
        std::vector<std::string> sizes = list_box_items(font_dialog(), RPTFONT_SIZE_LIST);
        EXPECT_EQ(sizes.front(), " 8");
        EXPECT_EQ(sizes.back(), "72");
        click_list_item(RPTFONT_SIZE_LIST, "12");
    });
    in_dialog([] {
        EXPECT_EQ(item_text(RPTFONT_SIZE_EDIT), "12");
        click_control(RPTFONT_BOLD);
    });
    in_dialog([] {
        EXPECT_TRUE(IsDlgButtonChecked(font_dialog(), RPTFONT_BOLD));
        EXPECT_FALSE(IsDlgButtonChecked(font_dialog(), RPTFONT_NORMAL));
        click_control(RPTFONT_REPLACE);
    });
    in_dialog([] {
        EXPECT_EQ(item_text(RPTFONT_SLOT_2), "&2. Arial 12");
        // A size typed into the size edit, and Enter there for OK.
        click_control(RPTFONT_SIZE_EDIT);
        press(VK_END);
        // One more than the two characters of "12", so the edit is surely empty before the new
        // size is typed.
        press(VK_BACK, 3);
        type("14");
        press(VK_RETURN);
    });
    driver.run();
    ASSERT_EQ(font_dialog(), 0) << "the dialog ended";
    EXPECT_STREQ(report_font_slot(2).face, "Arial");
    // Replace was pressed at 12, so 14 shows that OK also stores what the edits hold at that
    // moment. The unary plus promotes the value to int, so a failure prints a number.
    EXPECT_EQ(+report_font_slot(2).size, 14);
    EXPECT_EQ(+report_font_slot(2).style, REPORT_FONT_Bold);
    // A style adds its word after the size; slot 1 has none, and its line ends after "10 ".
    EXPECT_EQ(slot_line(2), "\t2 \"Arial\" 14 BOLD ");
    EXPECT_EQ(slot_line(1), "\t1 \"Helv\" 10 ");
}

TEST_F(ReportFontDialog, CancelAndAnEmptyFaceStoreNothing)
{
    build(PDF_PRINTER);
    driver.click("sqlrep", "fonts");
    // Replace with an empty face edit changes nothing.
    in_dialog([] {
        click_control(RPTFONT_FACE_EDIT);
        press(VK_END);
        // More than the four letters of "Helv", so the face edit ends up empty.
        press(VK_BACK, 8);
    });
    in_dialog([] {
        EXPECT_EQ(item_text(RPTFONT_FACE_EDIT), "");
        click_control(RPTFONT_REPLACE);
    });
    in_dialog([] {
        EXPECT_EQ(item_text(RPTFONT_SLOT_1), "&1. Helv 10");
        EXPECT_STREQ(report_font_slot(1).face, "Helv");
        // A face replaced, then the dialog cancelled.
        click_list_item(RPTFONT_FACE_LIST, "Times New Roman");
    });
    in_dialog([] { click_control(RPTFONT_REPLACE); });
    in_dialog([] {
        // rfind from position 0 finds only a prefix, which leaves the size after the face
        // unchecked.
        EXPECT_EQ(item_text(RPTFONT_SLOT_1).rfind("&1. Times New Roman ", 0), 0u);
        press(VK_ESCAPE);
    });
    driver.run();
    ASSERT_EQ(font_dialog(), 0);
    // The dialog had already shown Times New Roman for slot 1, so Replace alone changes only the
    // dialog's own copy.
    EXPECT_EQ(slot_line(1), "\t1 \"Helv\" 10 ");
}

TEST_F(ReportFontDialog, OffersThePrinterFontsSwitchOnlyWhenBothKindsAreListed)
{
    // The switch needs both flags and a printer: the third case sets both flags but has no device,
    // and it stays hidden.
    const struct {
        const char* device;
        int printer_flag, screen_flag;
        bool is_shown;
    } cases[] = {
        {PDF_PRINTER, 1, 0, false},
        {PDF_PRINTER, 0, 1, false},
        {"", 1, 1, false},
        {PDF_PRINTER, 1, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.printer_flag) + std::to_string(c.screen_flag));
        build(c.device);
        open_dialog(c.printer_flag, c.screen_flag);
        // Capturing c by reference holds because driver.run() finishes the step within the same
        // pass of the loop.
        in_dialog([&c] {
            HWND dialog = font_dialog();
            EXPECT_EQ(IsWindowVisible(GetDlgItem(dialog, RPTFONT_PRINTER_FONTS)) != 0, c.is_shown);
            EXPECT_FALSE(list_box_items(dialog, RPTFONT_FACE_LIST).empty());
            // The queued dialog call returns only once the dialog is closed, so each run has to
            // end with this key.
            press(VK_ESCAPE);
        });
        driver.run();
        EXPECT_EQ(result, IDCANCEL);
        // The next case builds its own list for another device, so this one goes first.
        release_font_list();
    }

    // The switch: the screen's faces first, the printer's once checked.
    build(PDF_PRINTER);
    // The slot's face is one that both kinds of list must offer, so the selection can be followed
    // across the switch.
    set_report_font_slot(1, {"Courier New", 12, 0});
    open_dialog(1, 1);
    in_dialog([] {
        EXPECT_FALSE(IsDlgButtonChecked(font_dialog(), RPTFONT_PRINTER_FONTS));
        EXPECT_EQ(list_box_items(font_dialog(), RPTFONT_SIZE_LIST).size(), 16u);
        click_control(RPTFONT_PRINTER_FONTS);
    });
    in_dialog([] {
        HWND dialog = font_dialog();
        EXPECT_TRUE(IsDlgButtonChecked(dialog, RPTFONT_PRINTER_FONTS));
        int selected = static_cast<int>(SendDlgItemMessage(dialog, RPTFONT_FACE_LIST, LB_GETCURSEL, 0, 0));
        // LB_GETCURSEL gives -1 when nothing is selected, which as an index would turn into a huge
        // size_t.
        ASSERT_GE(selected, 0);
        EXPECT_EQ(list_box_items(dialog, RPTFONT_FACE_LIST)[static_cast<size_t>(selected)], "Courier New");
        EXPECT_EQ(list_box_items(dialog, RPTFONT_SIZE_LIST).size(), 16u);
        press(VK_ESCAPE);
    });
    driver.run();
}

} // namespace

// FORMLINK's forms: packed into its run file beside the program, each opens
// as the child window or the popup its handler expects, the working tables
// hold the columns the designer uses, and passwords never show. The test
// starts FORMLINK without the designer's dispatcher and opens the forms
// itself through the C API and closes them again.
#include "form_check.h"
#include "form_source.h"
#include "formlink_forms.h"
#include "support/form_driver.h"

#include "native_api.h"
#include "forms/forms.h"

#include "display/display_control.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::DriverStart;
using testing_support::FormDriver;

// Each test gets its own started runtime with the main form already open. The other forms are
// opened on top of it by the test that needs them, with main_form as their parent.
class FormlinkForms : public testing::Test {
protected:
    // A failed ASSERT in here makes googletest skip the test body, so the tests can use main_form
    // without checking it again.
    void SetUp() override
    {
        DriverStart start;
        start.build = RuntimeBuild{"FORMLINK", 0};
        start.command_line = "FORMLINK.ZNR";
        start.directory = PROGRAM_DIRECTORY;
        ASSERT_TRUE(driver.start(start));
        main_form = driver.form("formlink");
        ASSERT_NE(main_form, 0);
    }
    FormDriver driver;
    HWND main_form = 0;
};

bool is_child(HWND window) { return (GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0; }

TEST_F(FormlinkForms, TheMainFormOpensFirstAndTheOthersAsChildWindowsOrModalPopups)
{
    EXPECT_EQ(driver.caption("formlink"), "Untitled.ZFD");
    EXPECT_FALSE(is_child(main_form));
    driver.capture("formlink", "formlink-main.png");

    for (const char* name : {"SCROLL", "LISTWND", "BUTWND"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(api_popup(main_form, 0, (std::string(name) + ".ZNL").c_str()), 0);
        driver.run();
        HWND form = driver.form(name);
        ASSERT_NE(form, 0);
        EXPECT_TRUE(is_child(form)) << "moved in its parent's client coordinates";
    }

    // These forms open with a call that returns only once the form is closed, so the form has to
    // be examined and closed from inside that wait. The first step blocks in api_modalpopup; the
    // second runs when its condition sees the form, and its api_close lets the first go on to set
    // returned. was_popup is recorded in the step because the window is gone after run().
    for (const char* name : {"JOINSEL", "GENFORM", "DDFORM", "LOGON", "FOPTION", "PANELDEL"}) {
        SCOPED_TRACE(name);
        bool returned = false, was_popup = false;
        driver
            .then([&] {
                api_modalpopup(main_form, 0, (std::string(name) + ".ZNL").c_str());
                returned = true;
            })
            .then(
                [&] {
                    HWND form = driver.form(name);
                    was_popup = !is_child(form);
                    driver.capture(name, std::string("formlink-") + name + ".png");
                    api_close(form);
                },
                [&] { return driver.form(name) != 0; })
            .run();
        EXPECT_TRUE(was_popup);
        EXPECT_TRUE(returned) << "its close ends the MODALPOPUP wait";
        EXPECT_EQ(driver.form(name), 0);
    }
    // For these two only the opening is checked; whether they are child windows is left open.
    for (const char* name : {"ZQABOUT", "PREVIEW"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(api_popup(main_form, 0, (std::string(name) + ".ZNL").c_str()), 0);
        driver.run();
        EXPECT_NE(driver.form(name), 0);
    }
}

TEST_F(FormlinkForms, TheWorkingTablesAreHiddenWithTheColumnsTheDesignerUses)
{
    // Six of the seven tables below live on this form, so it must be open before the loop; the
    // seventh is on the main form.
    ASSERT_NE(api_popup(main_form, 0, "SCROLL.ZNL"), 0);
    driver.run();
    // The counts are compared exactly, so a column added to or dropped from one of these tables
    // needs its number changed here too.
    const struct {
        const char* form;
        const char* table;
        int columns;
    } tables[] = {
        {"formlink", "HIDDEN_TABLE_FORM", 11}, {"scroll", "PANEL_TABLE", 13},
        {"scroll", "FORM_SELFIELDS_TEMP", 80}, {"scroll", "FORM_STORAGE_TEMP", 80},
        {"scroll", "LINK_TABLE", 7},           {"scroll", "HIDDEN_TABLE", 12},
        {"scroll", "PANEL_CONNECTION", 7},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        EXPECT_EQ(api_get_column_count(driver.form(t.form), t.table), t.columns);
        EXPECT_FALSE(driver.is_visible(t.form, t.table));
    }
    // Two controls that must be visible show that the check above does not simply report
    // everything as hidden.
    EXPECT_TRUE(driver.is_visible("formlink", "SQLLIST"));
    EXPECT_TRUE(driver.is_visible("formlink", "TOOLBAR"));
}

// The pixels of a field after typing the text into it.
std::vector<uint32_t> field_after_typing(FormDriver& driver, const std::string& form, const std::string& field,
                                         const std::string& text)
{
    // Emptied first, so that a second call on the same field does not add to the text left by the
    // first.
    api_set_whole_value(driver.form(form), field.c_str(), "");
    driver.type(form, field, text).run();
    HWND window = driver.form(form);
    // Going through uint16_t keeps a handle of 0x8000 or more from being sign-extended.
    HWND control = static_cast<HWND>(static_cast<uint16_t>(api_get_object_hwnd(window, field.c_str())));
    // Marks the whole control for repainting and paints it at once, so the capture shows the new
    // text.
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    platform::capture_window_pixels(window, &pixels, &width, &height);
    RECT frame{}, field_rect{};
    GetWindowRect(window, &frame);
    GetWindowRect(control, &field_rect);
    std::vector<uint32_t> field_pixels;
    // The capture starts at the window's top left corner while the rectangles are in screen
    // coordinates. With the frame at (100, 50) and a width of 300, screen point (110, 52) is pixel
    // 2 * 300 + 10 = 610. The index is not checked, so the field must lie wholly inside the
    // window.
    for (int y = field_rect.top; y < field_rect.bottom; ++y)
        for (int x = field_rect.left; x < field_rect.right; ++x)
            field_pixels.push_back(pixels[static_cast<size_t>((y - frame.top) * width + (x - frame.left))]);
    return field_pixels;
}

TEST_F(FormlinkForms, APasswordIsNeverShownInTheClear)
{
    const struct {
        const char* form;
        const char* field;
    } passwords[] = {
        {"LOGON", "ID_LOGON_PASSWORD"},
        {"FOPTION", "ID_FOPTION_S_PASSWORD"},
        {"FOPTION", "ID_FOPTION_DD_PASSWORD"},
    };
    for (const auto& p : passwords) {
        SCOPED_TRACE(p.field);
        // FOPTION holds two of the fields, so on the second one it is already open and is not
        // opened again.
        if (!driver.form(p.form)) {
            ASSERT_NE(api_popup(main_form, 0, (std::string(p.form) + ".ZNL").c_str()), 0);
            driver.run();
        }
        // Two texts of one length that look nothing alike in the clear.
        std::vector<uint32_t> wide = field_after_typing(driver, p.form, p.field, "WMWM");
        std::vector<uint32_t> narrow = field_after_typing(driver, p.form, p.field, "il.i");
        // Without this, two typings that were both lost would give equal pictures and pass.
        EXPECT_EQ(driver.value(p.form, p.field), "il.i") << "the typed text arrives";
        ASSERT_FALSE(wide.empty());
        EXPECT_EQ(wide, narrow) << "only the masking characters show";
    }
}

bool is_checked(FormDriver& driver, const std::string& form, const char* button)
{
    HWND control = static_cast<HWND>(static_cast<uint16_t>(api_get_object_hwnd(driver.form(form), button)));
    return SendMessage(control, BM_GETCHECK, 0, 0) == 1;
}

TEST_F(FormlinkForms, AClickedOptionButtonIsTheOnlyOneCheckedInItsGroup)
{
    const struct {
        const char* form;
        std::vector<const char*> buttons;
    } groups[] = {
        {"JOINSEL", {"ID_JOIN_TO_1", "ID_JOIN_TO_MANY"}},
        {"FOPTION", {"ID_FOPTION_FILE", "ID_FOPTION_DATA", "ID_FOPTION_BOTH"}},
    };
    for (const auto& group : groups) {
        ASSERT_NE(api_popup(main_form, 0, (std::string(group.form) + ".ZNL").c_str()), 0);
        driver.run();
        // Forwards and back, so each button is both unchecked by a later
        // one and unchecks an earlier one.
        std::vector<const char*> order = group.buttons;
        // For three buttons the order is FILE, DATA, BOTH, BOTH, DATA, FILE. The last button is
        // clicked twice running, so a click on a checked button must also leave it checked.
        order.insert(order.end(), group.buttons.rbegin(), group.buttons.rend());
        for (const char* clicked : order) {
            driver.click(group.form, clicked).run();
            // Comparing the pointers is enough, since clicked and button are both taken from
            // group.buttons.
            for (const char* button : group.buttons)
                EXPECT_EQ(is_checked(driver, group.form, button), button == clicked)
                    << group.form << ": " << button << " after a click on " << clicked;
        }
    }
}

// Runs without the fixture: no program is started, so the test creates the heaps and reads the
// screen resolution itself before compiling the form.
TEST(FormlinkFormCheck, AModalFormGivenWsChildFailsTheCheck)
{
    create_runtime_heaps();
    read_screen_resolution();
    std::ifstream in(ZENDREL_SOURCE_DIR "/forms/formlink/LOGON.FRM");
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t style = source.find("window-style 0x80C80000");
    ASSERT_NE(style, std::string::npos);
    // 23 is the length of the text searched for. Only the top digit changes, which swaps WS_POPUP
    // for WS_CHILD and keeps the other style bits.
    source.replace(style, 23, "window-style 0x40C80000");
    FormSourceResult compiled = compile_form_source(source);
    ASSERT_NE(compiled.record, 0) << compiled.error;
    const NeededForms& forms = formlink_needed_forms();
    const NeededForm* logon = nullptr;
    for (size_t i = 0; i < forms.count; ++i)
        if (std::string(forms.forms[i].base_name) == "logon")
            logon = &forms.forms[i];
    ASSERT_NE(logon, nullptr);
    std::vector<std::string> findings = check_form(compiled.record, "logon", logon);
    // The record goes before the heaps. The findings are strings of their own, so they outlive
    // both, and a failed check below leaves nothing to free.
    free_form_record(compiled.record);
    destroy_runtime_heaps();
    ASSERT_EQ(findings.size(), 1u) << testing::PrintToString(findings);
    // rfind from position 0 tests only the beginning, so the rest of the message may change
    // freely.
    EXPECT_EQ(findings[0].rfind("logon: (the form): is opened with MODALPOPUP but is a child window", 0), 0u);
}

} // namespace

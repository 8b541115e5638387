// The form driver: it runs the sample application through the generic
// runtime's start by injected clicks, and drives test forms whose native
// handler records what reaches it: drags onto another object of the same
// or of another form window, typing, a modal popup closed from inside its
// loop, a message box and the file dialog.
#include "support/form_driver.h"

#include "file_dialog.h"
#include "form_source.h"
#include "native_api.h"
#include "forms/forms.h"
#include "shell/drag_records.h"

#include "win/kernel_files.h"
#include "win/profile.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::DriverStart;
using testing_support::FormDriver;

// Steps such as click() are queued and do nothing until run() carries them out, so each chain ends
// in run() before the forms are looked at.
TEST(FormDriver, RunsTheSampleApplicationByClicks)
{
    FormDriver driver;
    DriverStart start;
    start.command_line = "SAMPLE.ZNR";
    start.directory = SAMPLE_DIRECTORY;
    ASSERT_TRUE(driver.start(start));
    ASSERT_NE(driver.form("sample"), 0);
    EXPECT_EQ(driver.caption("sample"), "Zendrel sample");

    driver.click("sample", "About").run();
    ASSERT_NE(driver.form("about"), 0) << "the About button pops up the other form";
    driver.capture("about", "driver-about.png");
    driver.click("about", "Ok").run();
    EXPECT_EQ(driver.form("about"), 0) << "its OK button closes it";

    driver.click("sample", "Close").run();
    EXPECT_FALSE(driver.is_running()) << "Close ends the application";
}

// getcwd fails when the process still stands in a directory that has been deleted. The text
// "(removed)" then differs from the path saved earlier, so a run that did not go back shows up as
// a plain mismatch.
std::string current_directory()
{
    char path[PATH_MAX] = "";
    return getcwd(path, sizeof path) ? path : "(removed)";
}

std::string default_data_source(const char* key)
{
    char value[256] = "";
    GetPrivateProfileString("Default", key, "(none)", value, sizeof value, "ZNLSQL.INI");
    return value;
}

// A run ended with forms still open leaves the process as it found it: in
// its directory (the run's own is removed), with its data source and
// password file, and able to start a program again.
TEST(FormDriver, ARunEndedWithFormsOpenLeavesTheProcessReadyForTheNext)
{
    std::string directory = current_directory();
    std::string database = default_data_source("Database");
    setenv("PGPASSFILE", "/nonexistent/pgpass", 1);
    DriverStart start;
    start.command_line = testing_support::dos_path_of(SAMPLE_DIRECTORY "/SAMPLE.ZNR");
    {
        // This block ends the first run: the driver is destroyed at the closing brace with
        // "sample" and "about" both open, and the checks that follow see what its destructor left.
        FormDriver driver;
        DriverStart first = start;
        first.data_source = testing_support::ConnectTexts{"db.example.org", "ann", "secret", "orders"};
        ASSERT_TRUE(driver.start(first));
        EXPECT_EQ(default_data_source("Database"), "orders");
        driver.click("sample", "About").run();
        ASSERT_NE(driver.form("about"), 0);
    }
    EXPECT_EQ(current_directory(), directory);
    EXPECT_EQ(default_data_source("Database"), database);
    EXPECT_STREQ(std::getenv("PGPASSFILE"), "/nonexistent/pgpass");
    unsetenv("PGPASSFILE");

    FormDriver driver;
    ASSERT_TRUE(driver.start(start)) << "a second start in the same process";
    ASSERT_NE(driver.form("sample"), 0);
    EXPECT_EQ(driver.form("about"), 0) << "nothing of the first run is left";
    driver.click("sample", "About").run();
    EXPECT_NE(driver.form("about"), 0);
}

// What reached the handler, one line per event.
std::vector<std::string> s_events;
std::string s_drop;
int s_message_box_answer = -1;
std::string s_chosen;

// Turns the record of the drop being handled into one line, such as "Fields row 2 column 1 onto
// Bin row 0 column 0". A result of 0 from api_get_drop_record() gives "(none)".
std::string drop_text(HWND form)
{
    DragRecord record{};
    if (!api_get_drop_record(form, reinterpret_cast<char*>(&record)))
        return "(none)";
    std::string text = std::string(record.source_name) + " row " + std::to_string(record.source_row) + " column " +
                       std::to_string(record.source_column) + " onto " + record.target_name + " row " +
                       std::to_string(record.drop_row) + " column " + std::to_string(record.drop_column);
    return text;
}

// Takes the place of the native code behind the forms' CSCRIPT actions and tells the buttons of
// "drive" apart by object id. The event is noted before its action runs, so for a call that
// blocks, its line comes ahead of those added inside the loop.
int recording_dispatcher(HWND form, int16_t id, WORD event, const char* base_name, const char*, const char*)
{
    s_events.push_back(std::string(base_name) + " " + std::to_string(id) + " " + std::to_string(event));
    std::string base = base_name;
    // 512 is 0x200, the event bit that Bin and Target ask for in their form sources. It is tested
    // before the ids, so a drop is recorded whichever form or object receives it.
    if (event == 512) {
        s_drop = base + ": " + drop_text(form);
    } else if (base == "drive" && id == 5) { // Other
        api_popup(form, 0, "OTHER.ZNL");
    } else if (base == "drive" && id == 6) { // Modal
        api_modalpopup(form, 0, "POPUP.ZNL");
        s_events.push_back("the modal popup returned");
    } else if (base == "drive" && id == 7) { // Warn
        s_message_box_answer = MessageBox(form, "Go on?", "Warning", MB_OKCANCEL);
    } else if (base == "drive" && id == 8) { // Choose
        // The name is kept only for a result above 0; a cancelled dialog leaves s_chosen as it
        // was, which the last test relies on.
        char name[FILE_DIALOG_NAME_SIZE] = "";
        if (run_file_dialog(form, "Choose", OF_EXIST, "*.TXT", name) > 0)
            s_chosen = name;
    }
    return 1;
}

// The raw string passes \r\n and \t on as backslash pairs, for the form compiler to turn into row
// and cell breaks. Objects 5 to 8 must keep their numbers, which the dispatcher compares. The form
// covers x from 10 to 510, so "Other" at x 520 opens beside it and leaves both ends of a drag
// uncovered.
const char* const drive_form = R"(caption "Drive"
position 10 10
size 500 380
window-style 0x80CC0000

object MenuItem 1 "Main"

object ListBox 2 "Fields"
rect 10 10 150 120
events 0x21
flags 0x4
style 105
style.window_style 0x40A10001
data "alpha\r\nbeta\r\ngamma"

object Rectangle 3 "Bin"
rect 200 10 300 100
events 0x200
action "CSCRIPT" "" ""

object EditBox 4 "Name"
rect 10 140 200 165
style 105
style.window_style 0x40810080

object Button 5 "Other"
rect 10 180 100 210
events 0x1
style 105
style.window_style 0x40010000
action "CSCRIPT" "" ""
data "Other"

object Button 6 "Modal"
rect 110 180 200 210
events 0x1
style 105
style.window_style 0x40010000
action "CSCRIPT" "" ""
data "Modal"

object Button 7 "Warn"
rect 210 180 300 210
events 0x1
style 105
style.window_style 0x40010000
action "CSCRIPT" "" ""
data "Warn"

object Button 8 "Choose"
rect 310 180 400 210
events 0x1
style 105
style.window_style 0x40010000
action "CSCRIPT" "" ""
data "Choose"

object Table 9 "Grid"
rect 10 220 300 360
flags 0x4
style 722
style.default_column_width 100
style.row_height 20
style.first_visible_row 1
style.first_visible_column 1
style.row_count 3
style.column_count 2
style.title_row_shown 1
column 0 100 "A" 0
column 1 100 "B" 0
column 2 100 "C" 0
data "a1\ta2\r\nb1\tb2\r\nc1\tc2"
)";

const char* const other_form = R"(caption "Other"
position 520 10
size 300 200
window-style 0x80CC0000

object MenuItem 1 "Main"

object ListBox 2 "Target"
rect 20 20 200 40
events 0x200
style 105
style.window_style 0x40A10001
action "CSCRIPT" "" ""
data "one\r\ntwo"
)";

const char* const popup_form = R"(caption "Popup"
position 100 100
size 200 120
window-style 0x80CC0000

object MenuItem 1 "Main"

object Button 2 "Done"
rect 50 40 150 70
events 0x1
style 105
style.window_style 0x40010000
action "CLOSE" "" ""
data "Done"
)";

class DrivenForms : public testing::Test {
protected:
    void SetUp() override
    {
        s_events.clear();
        s_drop.clear();
        set_native_dispatcher(recording_dispatcher);
        // Compiling and saving forms needs the runtime heaps, and no program is running yet to
        // have made them. They are destroyed again before the driver starts one.
        create_runtime_heaps();
        read_screen_resolution();
        save("DRIVE.ZNL", drive_form);
        save("OTHER.ZNL", other_form);
        save("POPUP.ZNL", popup_form);
        destroy_runtime_heaps();
        std::ofstream(driver.directory().file("NOTES.TXT")) << "notes\r\n";
        DriverStart start;
        start.command_line = "DRIVE.ZNL";
        ASSERT_TRUE(driver.start(start));
        ASSERT_NE(driver.form("drive"), 0);
    }
    // Runs before the members are destroyed, so the recorder is already detached when the driver
    // ends its run with forms still open.
    void TearDown() override { set_native_dispatcher(nullptr); }

    void save(const char* name, const char* source)
    {
        FormSourceResult compiled = compile_form_source(source);
        ASSERT_NE(compiled.record, 0) << compiled.error;
        std::string file = driver.directory().dos_file(name);
        // Checked with EXPECT, not ASSERT, so that the record is freed even when the save fails.
        EXPECT_EQ(save_form_file(compiled.record, file.data()), 1);
        free_form_record(compiled.record);
    }

    FormDriver driver;
};

TEST_F(DrivenForms, DragsAListItemOntoAnObjectAndATableCellOntoAnotherFormWindow)
{
    // drag_item() counts items from 0 while the drop record counts rows from 1: index 1 is "beta",
    // reported as row 2. drag_cell() below counts as the record does, so 2, 2 comes back as row 2
    // column 2.
    driver.drag_item("drive", "Fields", 1, "drive", "Bin").run();
    EXPECT_EQ(s_drop, "drive: Fields row 2 column 1 onto Bin row 0 column 0") << "a drawn object has no items";

    driver.click("drive", "Other").run();
    ASSERT_NE(driver.form("other"), 0);
    driver.drag_cell("drive", "Grid", 2, 2, "other", "Target").run();
    EXPECT_EQ(s_drop, "other: Grid row 2 column 2 onto Target row 1 column 1") << "dropped on the first item";
}

TEST_F(DrivenForms, TypesIntoAnEditBox)
{
    driver.type("drive", "Name", "O'Brien").run();
    EXPECT_EQ(driver.value("drive", "Name"), "O'Brien");
    std::string long_text(1000, 'x');
    api_clear(driver.form("drive"), "Name");
    api_set_value(driver.form("drive"), "Name", long_text.c_str(), 0, 0);
    EXPECT_EQ(driver.value("drive", "Name"), long_text) << "a value longer than any fixed buffer";
}

TEST_F(DrivenForms, TheNextStepRunsInsideTheModalLoopOfAPopup)
{
    // Both clicks are queued before run(): the handler of the first does not return until "popup"
    // has closed, so a separate run() for Done would come too late.
    driver.click("drive", "Modal").click("popup", "Done").run();
    EXPECT_EQ(driver.form("popup"), 0);
    ASSERT_FALSE(s_events.empty());
    EXPECT_EQ(s_events.back(), "the modal popup returned");
}

// A message box the test does not answer holds the program in its loop:
// the driver fails the test and ends the program rather than hang.
TEST_F(DrivenForms, AModalLoopThatNoStepEndsFailsInsteadOfHanging)
{
    // The threadsafe style starts the test program again for the child and runs this test there
    // from its beginning, so the process that exits has its own runtime and forms.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(driver.click("drive", "Warn").run(200), testing::ExitedWithCode(1),
                "waits in a modal loop that no step ends \\(active window \"Warning\"\\)");
}

TEST_F(DrivenForms, AnswersAMessageBoxAndTheFileDialog)
{
    // The answer is queued ahead of the click, since MessageBox() holds the program as soon as it
    // opens. The file dialog below is answered by a step placed after the click that opens it.
    driver.answer_message_box(IDCANCEL).click("drive", "Warn").run();
    EXPECT_EQ(s_message_box_answer, IDCANCEL);

    std::string notes = driver.directory().dos_file("NOTES.TXT");
    driver.click("drive", "Choose").answer_file_dialog(notes).run();
    EXPECT_EQ(s_chosen, notes);
    // A marker value: the empty name stands for Cancel, run_file_dialog() then returns nothing
    // above 0, and the handler must leave this text alone.
    s_chosen = "untouched";
    driver.click("drive", "Choose").answer_file_dialog("").run();
    EXPECT_EQ(s_chosen, "untouched") << "Cancel chooses nothing";
}

} // namespace

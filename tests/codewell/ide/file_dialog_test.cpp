// CODEWELL's variant of the open-file dialog on its own template: the OK
// texts from its string table, OK on an empty name cancelling, the Compile
// box refusing other names than scripts, and "options>>" with its filter
// choices. Set ZENDREL_SCREENSHOT_DIR to see the box narrow and widened.
#include "file_dialog.h"
#include "file_dialog_variant.h"

#include "support/dialog_input.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace testing_support;

namespace {

// D: stands for a directory of its own; the layer reads its drives once, at
// first use, so the setting is made before the tests begin.
TempDir& drive_d()
{
    // Built on the first call, which comes from the initializer of s_has_drive_d, so the directory
    // exists before that code uses it, and every later call returns the same one.
    static TempDir s_dir;
    return s_dir;
}
// Runs before main as the initializer of a namespace constant. OTHER.ZNS is written here so that
// the test that enters the drive has one known file to find there.
[[maybe_unused]] const bool s_has_drive_d = [] {
    std::ofstream(drive_d().file("OTHER.ZNS")) << "x";
    return setenv("ZENDREL_DRIVES", ("D:=" + drive_d().path()).c_str(), 1) == 0;
}();

// Gives each test a fresh directory with two scripts and one include file and makes it the current
// one, so the names typed and the files listed are known exactly.
class CodewellFileDialog : public testing::Test {
protected:
    void SetUp() override
    {
        choose_codewell_file_dialog(GetModuleHandle(nullptr));
        for (const char* name : {"PROG.ZNS", "TOOLS.ZNS", "DEFS.INC"})
            std::ofstream(m_dir.file(name)) << "x";
        ASSERT_EQ(change_drive_and_directory(dos_path_of(m_dir.path()).c_str()), 1);
    }

    // The input is queued first because the call that runs the box returns only once the box has
    // closed. What the box left unread is drained afterwards, so that it can't reach the box of
    // the next case.
    int run(DWORD options, std::vector<DialogInput> inputs, char* name, const char* patterns = "*.ZNS")
    {
        queue_dialog_input(std::move(inputs));
        int result = run_file_dialog(0, nullptr, options, patterns, name);
        drain_dialog_input();
        return result;
    }
    // Runs the box and looks at it once it is up; the look ends it.
    void look(DWORD options, const std::function<void(HWND)>& at, const char* patterns = "*.ZNS")
    {
        char name[FILE_DIALOG_NAME_SIZE] = "";
        while_dialog_runs([&] { return run_file_dialog(0, nullptr, options, patterns, name); },
                          [&](HWND dialog) {
                              ASSERT_NE(dialog, 0);
                              at(dialog);
                              // Without this the box would go on running and look would never
                              // return, so `at` has to leave the dialog open.
                              SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                          });
    }

    TempDir m_dir;
};

std::string text_of(HWND window)
{
    char text[64] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

int width_of(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r.right - r.left;
}

// SendMessage returns only after the dialog has handled the command, so a caller can check the
// effect on its next line without pumping messages.
void press(HWND dialog, int id) { SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0); }

std::vector<std::string> listed_files(HWND dialog)
{
    std::vector<std::string> files;
    HWND list = GetDlgItem(dialog, IDC_FILE_LIST);
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        char entry[FILE_DIALOG_NAME_SIZE] = "";
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), pointer_to_lparam(entry));
        files.push_back(entry);
    }
    return files;
}

} // namespace

TEST_F(CodewellFileDialog, TheOkTextIsTheFirstOptionsTextOfTheStringTable)
{
    // The combined rows fix the order of precedence: Save wins over Open, and Open over Compile.
    // Without any of the three options the button reads "Ok".
    const struct {
        DWORD options;
        const char* text;
    } cases[] = {
        {OPEN_SAVE_BUTTON, "&Save"},
        {OPEN_OPEN_BUTTON, "&Open"},
        {OPEN_COMPILE_BUTTON, "&Compile"},
        {OPEN_SAVE_BUTTON | OPEN_OPEN_BUTTON | OPEN_COMPILE_BUTTON, "&Save"},
        {OPEN_OPEN_BUTTON | OPEN_COMPILE_BUTTON, "&Open"},
        {0, "Ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        look(c.options | OF_EXIST, [&](HWND dialog) { EXPECT_EQ(text_of(GetDlgItem(dialog, IDOK)), c.text); });
    }
}

TEST_F(CodewellFileDialog, NamesAreTakenRefusedOrCancelledAsCodewellsBoxDoes)
{
    // A result of 1 stands here for any positive one, and 0 for a box that ended without a name
    // taken.
    const struct {
        const char* name;
        DWORD options;
        std::vector<DialogInput> inputs;
        int result;
        bool beeps;
    } cases[] = {
        {"a script opens", OF_READ | OPEN_MUST_OPEN | OPEN_OPEN_BUTTON, {{TYPE_TEXT, "prog"}, {VK_RETURN, nullptr}}, 1,
         false},
        {"OK on an empty name cancels", OF_EXIST | OPEN_FIELD_EMPTY | OPEN_EMPTY_ALLOWED, {{VK_RETURN, nullptr}}, 0,
         false},
        {"the Compile box refuses an include file", OF_EXIST | OPEN_COMPILE_BUTTON | OPEN_MUST_OPEN,
         {{TYPE_TEXT, "defs.inc"}, {VK_RETURN, nullptr}}, 0, true},
        {"the Compile box takes a script", OF_EXIST | OPEN_COMPILE_BUTTON | OPEN_MUST_OPEN,
         {{TYPE_TEXT, "tools"}, {VK_RETURN, nullptr}}, 1, false},
        {"must-open keeps the box over a missing file", OF_READ | OPEN_MUST_OPEN,
         {{TYPE_TEXT, "nosuch"}, {VK_RETURN, nullptr}}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, so that none depends on the directory the box before it left
        // current.
        ASSERT_EQ(change_drive_and_directory(dos_path_of(m_dir.path()).c_str()), 1);
        size_t beeps = platform::message_beeps().size();
        char name[FILE_DIALOG_NAME_SIZE] = "";
        int result = run(c.options, c.inputs, name);
        // Except with OF_EXIST, a result above 1 is a file handle that the test has to close.
        // OF_EXIST opens nothing to keep, so its result is left alone.
        if (result > 1 && LOWORD(c.options) != OF_EXIST)
            _lclose(static_cast<HFILE>(result));
        // A handle of 5, say, counts as 1, while 0 and negative results are compared as they are.
        EXPECT_EQ(result > 0 ? 1 : result, c.result);
        // The record of beeps goes on growing from case to case, so only the growth since this
        // case began counts.
        EXPECT_EQ(platform::message_beeps().size() > beeps, c.beeps);
    }
}

TEST_F(CodewellFileDialog, OptionsWidenTheBoxAndItsChoicesSwitchTheFilter)
{
    look(OF_EXIST | OPEN_OPEN_BUTTON, [&](HWND dialog) {
        int narrow = width_of(dialog);
        shoot(dialog, "codewell_file_dialog.png");
        press(dialog, IDC_DIALOG_OPTIONS);
        EXPECT_GT(width_of(dialog), narrow);
        shoot(dialog, "codewell_file_dialog_options.png");
        EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_FILTER_SCRIPT), 1u);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_FILTER_TRACE))) << "no Codewell.trc yet";
        press(dialog, IDC_FILTER_INCLUDE);
        EXPECT_EQ(listed_files(dialog), std::vector<std::string>{"DEFS.INC"});
        press(dialog, IDC_FILTER_SCRIPT);
        // The parentheses keep the comma between the two names from splitting the macro's
        // arguments.
        EXPECT_EQ(listed_files(dialog), (std::vector<std::string>{"PROG.ZNS", "TOOLS.ZNS"}));
        press(dialog, IDC_DIALOG_OPTIONS);
        EXPECT_EQ(width_of(dialog), narrow) << "pressed twice: narrow again";
    });

    // Written only now because the box above had to find no trace file. The boxes below are new
    // ones that open with it present.
    std::ofstream(m_dir.file("Codewell.trc")) << "trace";
    look(OF_EXIST | OPEN_OPEN_BUTTON, [&](HWND dialog) {
        press(dialog, IDC_DIALOG_OPTIONS);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_FILTER_TRACE)));
        press(dialog, IDC_FILTER_TRACE);
        EXPECT_STRCASEEQ(text_of(GetDlgItem(dialog, IDC_FILE_NAME)).c_str(), "Codewell.trc");
    });
    // The trace file still exists here, so it is the Save button's option that grays the choice.
    look(OF_EXIST | OPEN_SAVE_BUTTON, [&](HWND dialog) {
        press(dialog, IDC_DIALOG_OPTIONS);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_FILTER_TRACE))) << "trace only for Open";
    });
    look(OF_EXIST | OPEN_COMPILE_BUTTON | OPEN_OPTIONS_DISABLED,
         [&](HWND dialog) { EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_DIALOG_OPTIONS))); });
}

TEST_F(CodewellFileDialog, ADriveOfTheListIsOfferedAsItsCurrentDirectoryAndEntered)
{
    look(OF_EXIST | OPEN_OPEN_BUTTON, [&](HWND dialog) {
        HWND drives = GetDlgItem(dialog, IDC_DIRECTORY_LIST);
        // The search starts at the top of the list, and a drive not found gives a negative result.
        // The assertion then leaves only this lambda, and look still cancels the box.
        ASSERT_GE(SendMessage(drives, LB_SELECTSTRING, static_cast<WPARAM>(-1), pointer_to_lparam("[-d-]")), 0);
        // LB_SELECTSTRING selects without notifying the parent, so the test sends the notification
        // that a user's click would cause, with the list's handle in the low word and the code in
        // the high word.
        SendMessage(dialog, WM_COMMAND, IDC_DIRECTORY_LIST, MAKELONG(drives, LBN_SELCHANGE));
        EXPECT_STRCASEEQ(text_of(GetDlgItem(dialog, IDC_FILE_NAME)).c_str(), "d:.");
        // OK on a directory enters it and keeps the box open, so the list and the current
        // directory can be read afterwards.
        press(dialog, IDOK);
        EXPECT_EQ(listed_files(dialog), std::vector<std::string>{"OTHER.ZNS"});
        EXPECT_STRCASEEQ(text_of(GetDlgItem(dialog, IDC_CURRENT_DIRECTORY)).c_str(), "d:\\");
    });
}

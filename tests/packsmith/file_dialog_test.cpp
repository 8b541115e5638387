// PACKSMITH's variant of the open-file dialog on its own template: an empty
// name ends the box with 1, and a name it cannot take ("Could not open
// file") keeps the box, which never ends with -1. Set
// ZENDREL_SCREENSHOT_DIR to see the box.
#include "file_dialog.h"

#include "support/dialog_input.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace testing_support;

namespace {

// The dialog variant and the current directory are process-wide, so the fixture sets both before
// each test and gives the runtime's variant back afterwards.
class PacksmithFileDialog : public testing::Test {
protected:
    void SetUp() override
    {
        set_file_dialog_variant(packsmith_file_dialog, GetModuleHandle(nullptr));
        std::filesystem::create_directories(m_dir.file("DATA.OLD"));
        std::filesystem::create_directories(m_dir.file("SUB"));
        // APP.LST stands at the top and also in DATA.OLD. The case that types data.old\app.lst
        // therefore names a file that exists, and its refusal comes from the point in the
        // directory's name.
        for (const char* name : {"APP.LST", "DATA.OLD/APP.LST", "SUB/INNER.LST"})
            std::ofstream(m_dir.file(name)) << "x";
        ASSERT_EQ(change_drive_and_directory(dos_path_of(m_dir.path()).c_str()), 1);
        platform::clear_message_box_answers();
    }
    void TearDown() override
    {
        platform::clear_message_box_answers();
        set_file_dialog_variant(runtime_file_dialog, GetModuleHandle(nullptr));
    }

    TempDir m_dir;
};

} // namespace

TEST_F(PacksmithFileDialog, NamesItCannotTakeKeepTheBoxWithItsMessage)
{
    // The low word of the options holds the OF_ flags, which the loop below takes out with LOWORD.
    constexpr DWORD merge = OF_EXIST | OPEN_MUST_OPEN | OPEN_OPTIONS_DISABLED;
    constexpr DWORD create = OF_CREATE | OF_WRITE;
    const struct {
        const char* name;
        DWORD options;
        // An input is TYPE_TEXT with the text to type, or a key such as VK_RETURN with no text.
        std::vector<DialogInput> inputs;
        // 1 stands for any positive result, 0 for a box that took no file.
        int result;
        std::string chosen; // relative to the directory
        bool tells;         // "Could not open file"
    } cases[] = {
        {"a list file", merge, {{TYPE_TEXT, "app.lst"}, {VK_RETURN, nullptr}}, 1, "APP.LST", false},
        {"a trailing separator enters the directory", merge | OPEN_FIELD_EMPTY,
         {{TYPE_TEXT, "sub\\"}, {VK_RETURN, nullptr}, {TYPE_TEXT, "inner.lst"}, {VK_RETURN, nullptr}}, 1,
         "SUB/INNER.LST", false},
        {"an empty name ends with 1", OF_EXIST | OPEN_FIELD_EMPTY | OPEN_EMPTY_ALLOWED, {{VK_RETURN, nullptr}}, 1, "",
         false},
        {"a directory whose name holds a point", merge,
         {{TYPE_TEXT, "data.old\\app.lst"}, {VK_RETURN, nullptr}}, 0, "", true},
        {"must-open beeps over a missing file", merge, {{TYPE_TEXT, "nosuch.lst"}, {VK_RETURN, nullptr}}, 0, "",
         false},
        {"a missing file without must-open", OF_EXIST, {{TYPE_TEXT, "nosuch.lst"}, {VK_RETURN, nullptr}}, 0, "",
         true},
        {"a new run file is made", create, {{TYPE_TEXT, "new.znr"}, {VK_RETURN, nullptr}}, 1, "NEW.ZNR", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(change_drive_and_directory(dos_path_of(m_dir.path()).c_str()), 1);
        size_t boxes = platform::shown_message_boxes().size();
        // An answer is queued even where no message is expected, so that an unexpected box fails
        // the count below instead of waiting for a button.
        platform::queue_message_box_answer(IDOK);
        char name[FILE_DIALOG_NAME_SIZE] = "";
        // The inputs have to be queued first, since run_file_dialog returns when its box has ended
        // and not before.
        queue_dialog_input(c.inputs);
        int result = run_file_dialog(0, "Merge", c.options, "*.LST", name);
        // Inputs the box did not use are dropped, or they would be typed into the box of the next
        // case.
        drain_dialog_input();
        // A result above 1 is an open file handle unless the low word is just OF_EXIST, which
        // tests for the file and leaves nothing open. The new run file is closed here.
        if (result > 1 && LOWORD(c.options) != OF_EXIST)
            _lclose(static_cast<HFILE>(result));
        // A handle such as 5 counts as 1, while 0 and negative results stay as they are, so -1
        // fails every case.
        EXPECT_EQ(result > 0 ? 1 : result, c.result);
        // Where nothing is chosen, the name has to stay empty as it was passed in.
        std::string expected = c.chosen.empty() ? "" : dos_path_of(m_dir.file(c.chosen));
        EXPECT_STRCASEEQ(name, expected.c_str()) << "the full path";
        // The test stops here if the count is wrong, because back() below needs the box to be
        // there.
        ASSERT_EQ(platform::shown_message_boxes().size(), boxes + (c.tells ? 1 : 0));
        if (c.tells) {
            const auto& box = platform::shown_message_boxes().back();
            EXPECT_EQ(box.text, "Could not open file");
            EXPECT_EQ(box.caption, "Quenloft");
            EXPECT_EQ(box.style & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        }
        platform::clear_message_box_answers();
    }
}

TEST_F(PacksmithFileDialog, ItsBoxHasItsCaptionAndASecondCallWhileItRunsGivesZero)
{
    char name[FILE_DIALOG_NAME_SIZE] = "";
    // The first function runs the box and blocks, and the second looks at it meanwhile. It has to
    // end the box, or the first never returns.
    while_dialog_runs([&] { return run_file_dialog(0, nullptr, OF_EXIST, "*.LST", name); },
                      [&](HWND dialog) {
                          ASSERT_NE(dialog, 0);
                          char caption[64] = "";
                          GetWindowText(dialog, caption, sizeof caption);
                          EXPECT_STREQ(caption, "Merge from List");
                          EXPECT_EQ(GetDlgItem(dialog, IDC_DIALOG_OPTIONS), 0) << "no options button";
                          char inner[FILE_DIALOG_NAME_SIZE] = "";
                          // The call comes from within the running box and has to return at once:
                          // a second box would wait here for input that no one sends.
                          EXPECT_EQ(run_file_dialog(0, nullptr, OF_EXIST, "*.LST", inner), 0);
                          shoot(dialog, "packsmith_file_dialog.png");
                          SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                      });
}

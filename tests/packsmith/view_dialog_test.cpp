// The viewer dialog on the headless display: it lists the run files of the
// current directory, views one with its version, members and full name,
// tells what it cannot view or save, and saves a member through the file
// dialog without ever writing the run file.
#include "file_dialog.h"
#include "packer_messages.h"
#include "packer_resources.h"
#include "run_file_writer.h"
#include "view_dialog.h"

#include "support/dialog_input.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

std::vector<std::string> items(HWND dialog, int list) { return list_box_items(dialog, list); }

std::string text_of(HWND dialog, int id)
{
    char text[256] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// Sends the click as a bare WM_COMMAND: the zero lParam stands for a button click with no control
// window. SendMessage returns only after the dialog procedure has handled it, so callers can check
// the outcome on the next line.
void press(HWND dialog, int id) { SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0); }

void choose(HWND dialog, int list, const std::string& text)
{
    // Starting at -1 searches the list from its top. The match is by prefix and ignores case, and
    // selecting this way sends the dialog no notification, so a press or double click has to
    // follow.
    SendDlgItemMessage(dialog, list, LB_SELECTSTRING, static_cast<WPARAM>(-1), pointer_to_lparam(text.c_str()));
}

void double_click(HWND dialog, int list)
{
    // The 16-bit form of the message: the list's id is in wParam, its window handle in the low
    // word of lParam and the notification code in the high word.
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(list), MAKELONG(GetDlgItem(dialog, list), LBN_DBLCLK));
}

class ViewDialog : public testing::Test {
protected:
    void SetUp() override
    {
        // The dialog lists the current directory and the save test types bare file names, so both
        // depend on this change.
        ASSERT_EQ(change_drive_and_directory(m_dir.dos_file("").c_str()), 1);
        set_packer_messages_to_standard_error(true);
        write_file_bytes(m_dir.file("MAIN.ZNL"), "main form");
        // 70000 bytes is more than a 16-bit count can hold (65535), so saving this member shows
        // that large ones are copied whole.
        write_file_bytes(m_dir.file("NOTES.TXT"), std::string(70000, 'n'));
        // GONE.TXT is listed but never created, which gives the run file one unused slot.
        write_file_bytes(m_dir.file("APP.LST"), "MAIN.ZNL\r\nGONE.TXT\r\nNOTES.TXT\r\n");
        merge_from_list_file(m_dir.dos_file("APP.LST").c_str());
        set_packer_messages_to_standard_error(false);
        // The merge has left MAIN.ZNR. A copy with one byte changed at offset 2 keeps the
        // extension, so the dialog lists it but cannot view it.
        std::string damaged = read_file_bytes(m_dir.file("MAIN.ZNR"));
        damaged[2] = '?';
        write_file_bytes(m_dir.file("BAD.ZNR"), damaged);
        std::filesystem::create_directories(m_dir.file("SUB"));
        platform::clear_message_box_answers();
        // Answers wait in the queue before any box appears; eight is more than either test needs.
        for (int i = 0; i < 8; ++i)
            platform::queue_message_box_answer(IDOK);
    }
    void TearDown() override { platform::clear_message_box_answers(); }

    // Runs the modal dialog and calls look on it while it is open. A failed assertion inside look
    // leaves look alone, so the dialog is still closed afterwards.
    void run(const std::function<void(HWND)>& look)
    {
        while_dialog_runs([] { return DialogBox(GetModuleHandle(nullptr), "DIALOG_VIEW", 0, VIEWDLGPROC); },
                          [&](HWND dialog) {
                              ASSERT_NE(dialog, 0);
                              look(dialog);
                              // DialogBox returns only when the dialog ends, so without this press
                              // the run would not finish.
                              press(dialog, IDC_VIEW_OK);
                          });
    }
    // Gives an empty string when no box has been shown, so a missing message fails the comparison
    // instead of reading from an empty list.
    std::string last_box() const
    {
        return platform::shown_message_boxes().empty() ? "" : platform::shown_message_boxes().back().text;
    }

    TempDir m_dir;
};

} // namespace

TEST_F(ViewDialog, ItViewsARunFileAndTellsWhatItCannotView)
{
    std::string dir = dos_path_of(m_dir.path());
    run([&](HWND dialog) {
        // The list is sorted and filtered: APP.LST, MAIN.ZNL and NOTES.TXT lie in the same
        // directory and must not appear.
        EXPECT_EQ(items(dialog, IDC_VIEW_FILES), (std::vector<std::string>{"BAD.ZNR", "MAIN.ZNR"}));
        EXPECT_STRCASEEQ(text_of(dialog, IDC_VIEW_DIRECTORY).c_str(), dir.c_str());
        press(dialog, IDC_VIEW_SHOW);
        EXPECT_EQ(last_box(), "No file selected for Viewing!");
        EXPECT_EQ(platform::shown_message_boxes().back().caption, "Quenloft");

        choose(dialog, IDC_VIEW_FILES, "MAIN.ZNR");
        double_click(dialog, IDC_VIEW_FILES);
        EXPECT_EQ(text_of(dialog, IDC_VIEW_VERSION), "2.1");
        EXPECT_EQ(items(dialog, IDC_VIEW_MEMBERS), (std::vector<std::string>{"MAIN.ZNL", "NOTES.TXT", ""}))
            << "the slot of the missing file stays unused";
        EXPECT_STRCASEEQ(text_of(dialog, IDC_VIEW_FULL_NAME).c_str(), (dir + "\\MAIN.ZNR").c_str());

        choose(dialog, IDC_VIEW_FILES, "BAD.ZNR");
        press(dialog, IDC_VIEW_SHOW);
        EXPECT_STRCASEEQ(last_box().c_str(), ("File '" + dir + "\\BAD.ZNR' could not be opened for viewing!").c_str());
        // MAIN.ZNR was on view until now; a failed view must clear its members and name, not leave
        // them beside the error.
        EXPECT_TRUE(items(dialog, IDC_VIEW_MEMBERS).empty());
        EXPECT_EQ(text_of(dialog, IDC_VIEW_FULL_NAME), "");

        choose(dialog, IDC_VIEW_DIRECTORIES, "[SUB]");
        double_click(dialog, IDC_VIEW_DIRECTORIES);
        EXPECT_TRUE(items(dialog, IDC_VIEW_FILES).empty());
        EXPECT_STRCASEEQ(text_of(dialog, IDC_VIEW_DIRECTORY).c_str(), (dir + "\\SUB").c_str());
    });
}

TEST_F(ViewDialog, SaveCopiesTheChosenMemberAndNeverTheRunFileOverItself)
{
    std::string run_file = read_file_bytes(m_dir.file("MAIN.ZNR"));
    run([&](HWND dialog) {
        choose(dialog, IDC_VIEW_FILES, "MAIN.ZNR");
        press(dialog, IDC_VIEW_SHOW);
        // A run file is on view but none of its members is selected.
        press(dialog, IDC_VIEW_SAVE);
        EXPECT_EQ(last_box(), "No content selected for Saving!");

        // Index 1 is NOTES.TXT, after MAIN.ZNL at 0.
        SendDlgItemMessage(dialog, IDC_VIEW_MEMBERS, LB_SETCURSEL, 1, 0);
        // The keys must be queued first, because the press does not return until the file dialog
        // it opens has closed.
        queue_dialog_input({{TYPE_TEXT, "OUT.TXT"}, {VK_RETURN, nullptr}});
        press(dialog, IDC_VIEW_SAVE);
        drain_dialog_input();
        EXPECT_EQ(read_file_bytes(m_dir.file("OUT.TXT")), std::string(70000, 'n'));

        // Typed in lower case, the name still means the MAIN.ZNR on view, so the refusal cannot
        // rest on an exact comparison of spelling.
        queue_dialog_input({{TYPE_TEXT, "main.znr"}, {VK_RETURN, nullptr}});
        press(dialog, IDC_VIEW_SAVE);
        drain_dialog_input();
        EXPECT_EQ(last_box(), "The .ZNR file Content 'NOTES.TXT' could not be saved!");
        EXPECT_EQ(platform::shown_message_boxes().back().style & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    });
    EXPECT_EQ(read_file_bytes(m_dir.file("MAIN.ZNR")), run_file);
}

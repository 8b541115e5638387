// PACKSMITH's window and merge dialogs on the headless display: /R and /C
// run their dialog and end, the window opens without an option, and the
// merge dialog lists, selects, adds and removes files, refuses what it
// cannot take with its messages and packs what was chosen.
#include "command_line.h"
#include "file_dialog.h"
#include "merge_dialogs.h"
#include "packer_messages.h"
#include "packer_resources.h"
#include "run_file_writer.h"

#include "forms/forms.h"
#include "support/child_process.h"
#include "support/dialog_input.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

std::vector<std::string> items(HWND dialog, int list) { return list_box_items(dialog, list); }

// LB_GETSELCOUNT counts in list boxes with multiple selection; one with single selection answers
// LB_ERR, which is -1.
int selected_count(HWND dialog, int list)
{
    return static_cast<int>(SendDlgItemMessage(dialog, list, LB_GETSELCOUNT, 0, 0));
}

// Sends what a click on the button would send. SendMessage returns after the dialog has handled
// it, so a test can check the outcome on the next line. It also reaches the dialog when the button
// is disabled.
void press(HWND dialog, int id) { SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), 0); }

void choose_type(HWND dialog, int index)
{
    // CB_SETCURSEL changes the selection without telling the parent, so the CBN_SELCHANGE that a
    // user's choice would cause is sent by hand. Without it the file list would stay that of the
    // former type.
    SendDlgItemMessage(dialog, IDC_MERGE_TYPE, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(dialog, WM_COMMAND, IDC_MERGE_TYPE, MAKELONG(GetDlgItem(dialog, IDC_MERGE_TYPE), CBN_SELCHANGE));
}

std::string caption_of(HWND window)
{
    char text[128] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

// The timers that answer the boxes once they are up. Each test's go with
// it: a box that never opened leaves its timer running, and that timer
// would answer the box of a test after it.
std::vector<UINT>& answer_timers()
{
    static std::vector<UINT> s_timers;
    return s_timers;
}

// The timer belongs to no window and fires from whichever message loop is running, that of a modal
// dialog included. It repeats until it is killed. A TIMERPROC is a plain function pointer, so the
// functions passed here cannot capture anything and take their values from statics.
void set_answer_timer(TIMERPROC answer) { answer_timers().push_back(SetTimer(0, 0, 1, answer)); }

// The ScriptGen dialog, once it is up, takes the entry and the format.
void answer_script_gen(int entry, int format_button)
{
    static int s_entry, s_format;
    s_entry = entry;
    s_format = format_button;
    // Has to be set before the OK that opens ScriptGen, because that press does not return until
    // ScriptGen has ended.
    set_answer_timer([](HWND, UINT, UINT id, DWORD) {
        HWND dialog = GetActiveWindow();
        // Until ScriptGen is the active window each tick does nothing, and the next one tries
        // again.
        if (caption_of(dialog) != "Select Main ZNL File")
            return;
        // Killed before the messages below, which may run a message loop in which another tick
        // would answer the dialog a second time.
        KillTimer(0, id);
        HWND forms = GetDlgItem(dialog, IDC_GEN_FORMS);
        // As with the combo box, setting the selection sends no notice, so LBN_SELCHANGE follows
        // by hand, before the Generate command uses the choice.
        SendMessage(forms, LB_SETCURSEL, static_cast<WPARAM>(s_entry), 0);
        SendMessage(dialog, WM_COMMAND, IDC_GEN_FORMS, MAKELONG(forms, LBN_SELCHANGE));
        // Checks one button and clears the others from the first id to the last, so the format has
        // to be an id in that range.
        CheckRadioButton(dialog, IDC_GEN_RUN_FILE_ONLY, IDC_GEN_BOTH, s_format);
        SendMessage(dialog, WM_COMMAND, IDC_GEN_GENERATE, 0);
    });
}

// Each test gets a directory with two forms, the module of one of them and a text file, made
// current so that the dialogs list just these. Tests start the program through run, or call the
// dialog or the main function themselves.
class MergeDialog : public testing::Test {
protected:
    void SetUp() override
    {
        // Each file holds its own name, so a member read back after packing shows which file it
        // came from.
        for (const char* name : {"MAIN.ZNL", "MAIN.ZNX", "ORDERS.ZNL", "NOTES.TXT"})
            write_file_bytes(m_dir.file(name), std::string("bytes of ") + name);
        ASSERT_EQ(change_drive_and_directory(m_dir.dos_file("").c_str()), 1);
        set_packer_messages_to_standard_error(false);
        platform::clear_message_box_answers();
        for (int i = 0; i < 8; ++i)
            platform::queue_message_box_answer(IDOK);
    }
    void TearDown() override
    {
        platform::clear_message_box_answers();
        for (UINT timer : answer_timers())
            KillTimer(0, timer);
        answer_timers().clear();
    }

    // Runs PACKSMITH on the command line, looking at its dialog once up;
    // the dialog is cancelled afterwards unless the look ends it itself.
    int run(const char* command_line, const std::function<void(HWND)>& look, bool is_ended_by_look = false)
    {
        // A copy, because PacksmithMain takes a command line it may write to. It lives until the
        // run is over.
        std::string line = command_line;
        return while_dialog_runs([&] { return PacksmithMain(GetModuleHandle(nullptr), 0, line.data(), SW_SHOW); },
                                 [&](HWND dialog) {
                                     ASSERT_NE(dialog, 0);
                                     look(dialog);
                                     // A look that ends the dialog itself passes true, so that no
                                     // Cancel goes to a window that is gone.
                                     if (!is_ended_by_look)
                                         SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                                 });
    }
    size_t boxes() const { return platform::shown_message_boxes().size(); }
    std::string last_box() const
    {
        // back() may not be called on an empty list, so no box at all gives an empty text.
        return platform::shown_message_boxes().empty() ? "" : platform::shown_message_boxes().back().text;
    }

    TempDir m_dir;
};

} // namespace

TEST_F(MergeDialog, ItListsEachTypeAllSelectedAndTellsWhatItCannotDo)
{
    EXPECT_EQ(run("/R", [&](HWND dialog) {
                  EXPECT_EQ(caption_of(dialog), "Merge Files");
                  EXPECT_EQ(SendDlgItemMessage(dialog, IDC_MERGE_TYPE, CB_GETCOUNT, 0, 0), 9);
                  // The first type is shown at the start: the two forms are listed, the module and
                  // the text file are not.
                  EXPECT_EQ(items(dialog, IDC_MERGE_FILES), (std::vector<std::string>{"MAIN.ZNL", "ORDERS.ZNL"}));
                  EXPECT_EQ(selected_count(dialog, IDC_MERGE_FILES), 2);
                  EXPECT_EQ(IsDlgButtonChecked(dialog, IDC_MERGE_AUTO_MODULE), 1u);
                  choose_type(dialog, 2);
                  EXPECT_EQ(items(dialog, IDC_MERGE_FILES), std::vector<std::string>{"NOTES.TXT"});
                  EXPECT_EQ(selected_count(dialog, IDC_MERGE_FILES), 1);
                  press(dialog, IDC_MERGE_DESELECT_ALL);
                  EXPECT_EQ(selected_count(dialog, IDC_MERGE_FILES), 0);
                  // Nothing is selected any more, so Add has nothing to take and says so.
                  press(dialog, IDC_MERGE_ADD);
                  EXPECT_EQ(last_box(), "No files avaliable to Add!");
                  choose_type(dialog, 7); // *.QRY: none here
                  press(dialog, IDC_MERGE_SELECT_ALL);
                  EXPECT_EQ(last_box(), "No files avaliable to Select!");
                  // Choosing the type again fills the list anew with every file selected, so Add
                  // now takes NOTES.TXT without another press on Select all.
                  choose_type(dialog, 2);
                  press(dialog, IDC_MERGE_ADD);
                  press(dialog, IDOK);
                  // Just the first 35 characters are compared. The list holds a text file and no
                  // form, so OK refuses and the dialog goes on.
                  EXPECT_EQ(last_box().substr(0, 35), "No .ZNL file present in the files s");
                  EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays";
              }),
              0);
    EXPECT_FALSE(IsWindow(FindWindow("PackSmith - .ZNR Files Organizer", nullptr))) << "the run ended";
}

TEST_F(MergeDialog, AddTakesEachFileOnceWithItsModuleAndRemoveTakesItBack)
{
    run("/R", [&](HWND dialog) {
        std::string dir = m_dir.dos_file("");
        // The dialog shows full names in capitals, while the temporary directory's path may have
        // small letters.
        AnsiUpper(dir.data());
        // The path may come with or without its last backslash; exactly one is needed before the
        // file names.
        if (dir.back() != '\\')
            dir += '\\';
        // Two forms are selected and three names arrive, because the automatic module option is
        // checked from the start and MAIN.ZNX lies beside MAIN.ZNL. ORDERS.ZNL has no module and
        // comes alone.
        press(dialog, IDC_MERGE_ADD);
        EXPECT_EQ(items(dialog, IDC_MERGE_SELECTED),
                  (std::vector<std::string>{dir + "MAIN.ZNL", dir + "MAIN.ZNX", dir + "ORDERS.ZNL"}))
            << "the module beside the form came with it";
        size_t before = boxes();
        press(dialog, IDC_MERGE_ADD);
        EXPECT_EQ(boxes(), before + 1) << "one message for every file already there";
        EXPECT_EQ(last_box(), "Ignoring file(s) that have already been added for .ZNR generation!");
        EXPECT_EQ(items(dialog, IDC_MERGE_SELECTED).size(), 3u);
        HWND chosen = GetDlgItem(dialog, IDC_MERGE_SELECTED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_MERGE_REMOVE)));
        // Index 2 is ORDERS.ZNL, the third name. The message that follows tells the dialog of the
        // selection, which is what enables Remove.
        SendMessage(chosen, LB_SETSEL, TRUE, 2);
        SendMessage(dialog, WM_COMMAND, IDC_MERGE_SELECTED, MAKELONG(chosen, LBN_SELCHANGE));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_MERGE_REMOVE)));
        press(dialog, IDC_MERGE_REMOVE);
        EXPECT_EQ(items(dialog, IDC_MERGE_SELECTED), (std::vector<std::string>{dir + "MAIN.ZNL", dir + "MAIN.ZNX"}));
        // The selected name went with the removal, so nothing is selected and Remove is disabled
        // again.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_MERGE_REMOVE)));
    });

    // A full name that its 128-byte slot cannot hold is refused, never cut
    // (host names may be longer than DOS names).
    std::filesystem::create_directories(m_dir.file("LONG"));
    write_file_bytes(m_dir.file("LONG/" + std::string(120, 'N') + ".ZNL"), "x");
    ASSERT_EQ(change_drive_and_directory(m_dir.dos_file("LONG").c_str()), 1);
    run("/R", [&](HWND dialog) {
        press(dialog, IDC_MERGE_ADD);
        EXPECT_TRUE(items(dialog, IDC_MERGE_SELECTED).empty());
        EXPECT_NE(last_box().find("longer than 127 characters"), std::string::npos);
    });
}

// The lists of full names scroll sideways as far as their widest name, and
// no farther once the long names are gone.
TEST_F(MergeDialog, LongNamesScrollIntoViewInTheListsOfFullNames)
{
    // The four directories alone take 58 characters, wider than the list, yet the full name still
    // has to fit its slot or Add would refuse it.
    std::string deep = "DIRECTORY.ONE/DIRECTORY.TWO/DIRECTORY.THREE/DIRECTORY.FOUR";
    std::filesystem::create_directories(m_dir.file(deep));
    write_file_bytes(m_dir.file(deep + "/MAIN.ZNL"), "x");
    ASSERT_EQ(change_drive_and_directory(m_dir.dos_file(deep).c_str()), 1);
    // Gives the upper end of the horizontal scroll range, which is 0 when there is nothing to
    // scroll.
    auto sideways_range = [](HWND dialog, int list) {
        int low = 0, high = 0;
        GetScrollRange(GetDlgItem(dialog, list), SB_HORZ, &low, &high);
        return high;
    };
    static int s_script_gen_range;
    // A static keeps its value between runs, so it is set anew. If the timer never sees ScriptGen
    // it stays -1, and the check for more than 0 fails.
    s_script_gen_range = -1;
    run("/R", [&](HWND dialog) {
        press(dialog, IDC_MERGE_ADD);
        ASSERT_EQ(items(dialog, IDC_MERGE_SELECTED).size(), 1u);
        EXPECT_GT(sideways_range(dialog, IDC_MERGE_SELECTED), 0) << "the name is longer than the list is wide";
        set_answer_timer([](HWND, UINT, UINT id, DWORD) {
            HWND script_gen = GetActiveWindow();
            if (caption_of(script_gen) != "Select Main ZNL File")
                return;
            KillTimer(0, id);
            int low = 0;
            GetScrollRange(GetDlgItem(script_gen, IDC_GEN_FORMS), SB_HORZ, &low, &s_script_gen_range);
            // Cancelling ScriptGen leads back to the merge dialog with its list unchanged, so the
            // same run can go on to remove the name.
            SendMessage(script_gen, WM_COMMAND, IDCANCEL, 0);
        });
        press(dialog, IDOK);
        EXPECT_GT(s_script_gen_range, 0) << "ScriptGen's list of forms scrolls too";
        // No selection notice is sent this time: press hands the Remove command straight to the
        // dialog, which looks at the selection in the list.
        SendDlgItemMessage(dialog, IDC_MERGE_SELECTED, LB_SETSEL, TRUE, 0);
        press(dialog, IDC_MERGE_REMOVE);
        EXPECT_EQ(sideways_range(dialog, IDC_MERGE_SELECTED), 0);
    });
}

TEST_F(MergeDialog, OkPacksTheChosenFilesWithTheMainFormFirst)
{
    // Packing ends the dialog, hence the true at the end of this call.
    run("/R", [&](HWND dialog) {
        press(dialog, IDC_MERGE_ADD);
        answer_script_gen(1, IDC_GEN_RUN_FILE_ONLY); // ORDERS.ZNL, the second form
        press(dialog, IDOK);
    }, true);
    HGLOBAL directory = 0;
    {
        char name[128];
        std::strcpy(name, m_dir.dos_file("ORDERS.ZNR").c_str());
        directory = load_run_file(name, sizeof name);
    }
    ASSERT_NE(directory, 0) << "ORDERS.ZNR, named after the main form";
    auto* header = static_cast<RunFileHeader*>(GlobalLock(directory));
    // MAIN.ZNL, MAIN.ZNX and ORDERS.ZNL. The test stops here on another count, before the first
    // entry is read.
    ASSERT_EQ(header->entries_used, 3);
    // ORDERS.ZNL stood last in the list of chosen files and comes first in the run file, because
    // it was picked as the main form.
    EXPECT_STREQ(run_file_entries(header)[0].name, "ORDERS.ZNL");
    GlobalUnlock(directory);
    for (const char* member : {"ORDERS.ZNL", "MAIN.ZNL", "MAIN.ZNX"}) {
        DWORD length = 0;
        HGLOBAL block = read_file_to_handle(member, &length);
        ASSERT_NE(block, 0) << member;
        // The text is built with the length given back, so the block needs no terminator.
        EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(block)), length), std::string("bytes of ") + member);
        GlobalUnlock(block);
        // Each block belongs to the caller, who unlocks and frees it.
        GlobalFree(block);
    }
    free_run_file_directory();
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("ORDERS.LST"))) << ".ZNR only";
    // A name without an extension gets .ZNR added.
    EXPECT_EQ(run_file_path_of("C:\\NOEXT"), "C:\\NOEXT.ZNR");
}

TEST_F(MergeDialog, TheGeneratorAndTheListModeUseTheSameDialog)
{
    run("/C", [&](HWND dialog) {
        press(dialog, IDC_MERGE_ADD);
        // Entry 0 is MAIN.ZNL, so the dispatcher written to the current directory has to hold a
        // branch for MAIN.
        answer_script_gen(0, IDC_GEN_BOTH);
        press(dialog, IDOK);
    }, true);
    EXPECT_NE(read_file_bytes(m_dir.file("CSTART.C")).find("lstrcmpi(Proc,\"MAIN\")"), std::string::npos);

    // The last line has no CR LF and still counts: two names are expected in the list.
    write_file_bytes(m_dir.file("APP.LST"), m_dir.dos_file("MAIN.ZNL") + "\r\n" + m_dir.dos_file("NOTES.TXT"));
    // The list mode is opened directly, without PacksmithMain and so without run, which is why
    // this look sends its own Cancel.
    while_dialog_runs([&] { return run_merge_dialog(0, MERGE_FROM_LIST, m_dir.dos_file("APP.LST")); },
                      [&](HWND dialog) {
                          EXPECT_EQ(caption_of(dialog), "Merge files from List");
                          EXPECT_EQ(items(dialog, IDC_MERGE_SELECTED).size(), 2u);
                          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_MERGE_REMOVE)));
                          char name[256] = "";
                          GetDlgItemText(dialog, IDC_MERGE_LIST_NAME, name, sizeof name);
                          // The dialog shows the list file's name in small letters, so the
                          // expected path is lowered before the comparison.
                          std::string lower = m_dir.dos_file("APP.LST");
                          AnsiLower(lower.data());
                          EXPECT_EQ(std::string(name), lower);
                          SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
                      });
}

// Help's Contents finds no help viewer and says so.
TEST_F(MergeDialog, WithoutAnOptionTheWindowOpensWithItsMenu)
{
    std::string line;
    // PacksmithMain stays in its message loop until the window closes, so the checks run from a
    // timer set beforehand.
    set_answer_timer([](HWND, UINT, UINT id, DWORD) {
        HWND window = FindWindow("PackSmith - .ZNR Files Organizer", nullptr);
        if (!window)
            return;
        KillTimer(0, id);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_NE(GetMenu(window), 0);
        // The count is taken first, so that the check finds exactly one message from Help.
        unsigned shown = packer_messages_shown();
        platform::queue_message_box_answer(IDOK);
        SendMessage(window, WM_COMMAND, IDM_HELP, 0);
        EXPECT_EQ(packer_messages_shown(), shown + 1);
        EXPECT_EQ(last_packer_message(), "Help file Zendrel.hlp is not available");
        // Posted and not sent, so the window closes after this function has returned to the
        // message loop.
        PostMessage(window, WM_COMMAND, IDM_EXIT, 0);
    });
    EXPECT_EQ(PacksmithMain(GetModuleHandle(nullptr), 0, line.data(), SW_SHOW), 0);
    EXPECT_FALSE(IsWindow(FindWindow("PackSmith - .ZNR Files Organizer", nullptr)));
}

// Two programs on one desktop: beside a PACKSMITH whose window is open, a
// second one started on a list file packs it, and one without a list file
// ends at once.
TEST_F(MergeDialog, BesideAnOpenWindowASecondProgramPacksAListFile)
{
    std::string packsmith = std::string(ZENDREL_BINARY_DIR) + "/bin/packsmith";
    // The programs start in the directory, where the run file goes.
    std::string here = std::filesystem::current_path().string();
    // The started programs inherit this directory, and APP.LST and the names inside it are
    // relative to it.
    std::filesystem::current_path(m_dir.path());
    pid_t first = start_program(packsmith, {});
    ASSERT_GT(first, 0);
    bool is_open = false;
    // Looks every 20 ms, at most 500 times, so it waits about ten seconds before giving up.
    for (int tries = 0; tries < 500 && !is_open; ++tries) {
        is_open = FindWindow("PackSmith - .ZNR Files Organizer", nullptr) != 0;
        if (!is_open)
            usleep(20000);
    }
    ASSERT_TRUE(is_open) << "the first window opened";
    write_file_bytes(m_dir.file("APP.LST"), "MAIN.ZNL\r\nNOTES.TXT");
    pid_t second = start_program(packsmith, {"APP.LST"});
    // The program has to end by itself before the run file is looked for. The file is named after
    // MAIN.ZNL, the one form in the list.
    EXPECT_EQ(wait_for_exit(second), 0);
    EXPECT_TRUE(std::filesystem::exists(m_dir.file("MAIN.ZNR")));
    pid_t third = start_program(packsmith, {});
    EXPECT_EQ(wait_for_exit(third), 0) << "a second window ends at once";
    // The first program still has its window open and would run on after the test.
    kill(first, SIGTERM);
    EXPECT_NE(wait_for_exit(first), -2) << "the first ends on SIGTERM";
    // The current directory belongs to the whole process, and m_dir goes away with the test, so
    // later tests need the former one back.
    std::filesystem::current_path(here);
}

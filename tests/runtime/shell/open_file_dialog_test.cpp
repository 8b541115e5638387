// The open-file dialog driven by keys on the headless display: names are
// completed with the patterns' extension, patterns and directories typed
// into the field re-list the files, and files that do not open end the
// dialog or keep it open as the options say.
#include <gtest/gtest.h>

#include "display/display_control.h"
#include "shell/dos_services.h"
#include "forms/forms.h"
#include "file_dialog.h"
#include "support/dialog_input.h"
#include "support/temp_dir.h"

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Input = testing_support::DialogInput;
// Runs the dialog against a small directory of real files and checks both its result and the name
// it leaves in the caller's buffer. The dialog does not return until it ends, so a test queues the
// keys first, then runs it, then drains the queue. The current directory is shared state that
// decides what is listed, and it is set before the dialog runs. The last test calls the name
// helpers directly, without a window.
constexpr BYTE TYPE = testing_support::TYPE_TEXT;

// AnsiLower changes the by-value copy in place, so the caller's string stays as it was. Lowering
// both sides lets paths be compared without regard to case.
std::string lower(std::string text)
{
    AnsiLower(text.data());
    return text;
}

LRESULT CALLBACK owner_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class OpenFileDialog : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"ORDERS.ZNL", "STOCK.ZNL", "README.TXT", "SUB/INNER.ZNL"}) {
            // Creates SUB for the nested file; for the plain names the parent is the temporary
            // directory itself.
            std::filesystem::create_directories(std::filesystem::path(m_dir.file(name)).parent_path());
            std::ofstream(m_dir.file(name)) << "x";
        }
        ASSERT_EQ(change_drive_and_directory(testing_support::dos_path_of(m_dir.path()).c_str()), 1);
        WNDCLASS wc{};
        wc.lpfnWndProc = owner_proc;
        wc.hInstance = GetModuleHandle(nullptr);
        wc.lpszClassName = "FileDialogOwner";
        // The result is not checked because SetUp runs for each test and registering the same
        // class again fails. A class that is really missing shows up as a null window below.
        RegisterClass(&wc);
        m_owner = CreateWindow("FileDialogOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0,
                               GetModuleHandle(nullptr), nullptr);
        ASSERT_NE(m_owner, 0);
    }
    void TearDown() override { DestroyWindow(m_owner); }

    // The DOS path of a file of the directory, in lower case.
    std::string dos(const std::string& name) const { return lower(testing_support::dos_path_of(m_dir.file(name))); }

    testing_support::TempDir m_dir;
    HWND m_owner = 0;
};

TEST_F(OpenFileDialog, KeysChooseNamesAsTheFieldAndTheOptionsSay)
{
    constexpr DWORD exists = OF_EXIST;
    const struct {
        const char* name;
        DWORD options;
        std::vector<Input> inputs;
        int result;
        std::string chosen; // relative to the directory, "" for none
    } cases[] = {
        {"a name without extension gets the patterns'", exists | OPEN_MUST_OPEN,
         {{TYPE, "orders"}, {VK_RETURN, nullptr}}, 1, "ORDERS.ZNL"},
        {"Escape cancels", exists, {{VK_ESCAPE, nullptr}}, 0, ""},
        {"a typed pattern re-lists and its extension completes names", exists | OPEN_FIELD_EMPTY,
         {{TYPE, "*.TXT"}, {VK_RETURN, nullptr}, {TYPE, "readme"}, {VK_RETURN, nullptr}}, 1, "README.TXT"},
        {"a typed directory is entered", exists | OPEN_FIELD_EMPTY,
         {{TYPE, "SUB"}, {VK_RETURN, nullptr}, {TYPE, "inner"}, {VK_RETURN, nullptr}}, 1, "SUB/INNER.ZNL"},
        {"a missing file ends the dialog with -1", exists, {{TYPE, "nosuch"}, {VK_RETURN, nullptr}}, -1,
         "NOSUCH.ZNL"},
        {"with must-open a missing file keeps the dialog open", exists | OPEN_MUST_OPEN,
         {{TYPE, "nosuch"}, {VK_RETURN, nullptr}}, 0, ""},
        {"OK on an empty field ends with 1", exists | OPEN_FIELD_EMPTY | OPEN_EMPTY_ALLOWED,
         {{VK_RETURN, nullptr}}, 1, ""},
        {"an empty field disables OK without the option", exists | OPEN_FIELD_EMPTY,
         {{VK_RETURN, nullptr}}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, so that one which enters SUB does not decide where the next one
        // starts.
        ASSERT_EQ(change_drive_and_directory(testing_support::dos_path_of(m_dir.path()).c_str()), 1);
        char name[FILE_DIALOG_NAME_SIZE] = "";
        testing_support::queue_dialog_input(c.inputs);
        int result = run_file_dialog(m_owner, "Open a form", c.options, "*.ZNL", name);
        // Keys left over from a dialog that ended early must not reach the next case.
        testing_support::drain_dialog_input();
        // Any positive result counts as 1, while 0 and -1 are compared as they are.
        EXPECT_EQ(result > 0 ? 1 : result, c.result);
        // A missing file that ends the dialog with -1 still leaves its completed name: typing
        // nosuch gives the full path of NOSUCH.ZNL.
        EXPECT_EQ(lower(name), c.chosen.empty() ? "" : dos(c.chosen));
    }
}

TEST_F(OpenFileDialog, TheStartingNameIsOfferedAndTheChosenNameFitsTheCallersBuffer)
{
    // With 20 bytes there is room for 19 characters and the NUL, so a longer full path is expected
    // cut to its first 19 characters.
    char name[20] = "STOCK.ZNL";
    testing_support::queue_dialog_input({{VK_RETURN, nullptr}});
    EXPECT_GT(run_open_file_dialog(m_owner, "*.ZNL", OF_EXIST, name, sizeof name), 0);
    testing_support::drain_dialog_input();
    EXPECT_EQ(lower(name), dos("STOCK.ZNL").substr(0, sizeof name - 1));
}

// Host names are UTF-8 and may differ in case alone: the dialog enters a
// typed directory with accented letters, and a name picked as it is listed
// opens that file, not another spelling of it.
TEST_F(OpenFileDialog, NamesOfTheHostAreEnteredAndChosenAsPicked)
{
    // The literal is split because a hex escape takes every hex digit that follows, and the e of
    // "es" is one.
    std::filesystem::create_directories(m_dir.file("Donn\xC3\xA9" "es"));
    std::ofstream(m_dir.file("Donn\xC3\xA9" "es/Notes.ZNL")) << "picked";
    std::ofstream(m_dir.file("Donn\xC3\xA9" "es/notes.znl")) << "other";
    const struct {
        const char* typed;
        // NOTES matches neither spelling exactly, and the expected choice is then notes.znl.
        const char* chosen; // host name in the directory
    } cases[] = {{"Notes.ZNL", "Notes.ZNL"}, {"notes.znl", "notes.znl"}, {"NOTES", "notes.znl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(change_drive_and_directory(testing_support::dos_path_of(m_dir.path()).c_str()), 1);
        char name[FILE_DIALOG_NAME_SIZE] = "";
        // The typed name holds the accented letter as the single byte E9, where the host name has
        // the two bytes C3 A9, and it starts with a small d.
        testing_support::queue_dialog_input(
            {{TYPE, "donn\xE9" "es"}, {VK_RETURN, nullptr}, {TYPE, c.typed}, {VK_RETURN, nullptr}});
        int result = run_file_dialog(m_owner, "Open a form", OF_EXIST | OPEN_FIELD_EMPTY, "*.ZNL", name);
        testing_support::drain_dialog_input();
        EXPECT_GT(result, 0);
        // Compared without lower, since case is all that tells the two files apart.
        EXPECT_EQ(std::string(name), testing_support::dos_path_of(m_dir.path()) + "\\Donn\xE9" "es\\" + c.chosen);
    }
}

TEST(FileDialogNames, DefaultExtensionAndWildcards)
{
    // An extension is added only when the last path part has none, so the dots of "..\\FORMS" do
    // not count. It comes from the first pattern of the list, and the pattern "*" has none to
    // give.
    const struct {
        const char* name;
        const char* patterns;
        const char* completed;
    } cases[] = {
        {"ORDERS", "*.ZNL", "ORDERS.ZNL"},
        {"ORDERS.TXT", "*.ZNL", "ORDERS.TXT"},
        {"..\\FORMS\\ORDERS", "*.ZNL;*.TXT", "..\\FORMS\\ORDERS.ZNL"},
        {".\\ORDERS", "*.ZNL", ".\\ORDERS.ZNL"},
        {"ORDERS", "*", "ORDERS"},
    };
    for (const auto& c : cases) {
        char name[FILE_DIALOG_NAME_SIZE];
        std::strcpy(name, c.name);
        add_default_extension(name, c.patterns);
        EXPECT_STREQ(name, c.completed) << c.name << " " << c.patterns;
    }
    char long_name[FILE_DIALOG_NAME_SIZE];
    // Fills the buffer up to its NUL, which leaves no room for ".ZNL"; the length must come out
    // unchanged.
    std::memset(long_name, 'A', sizeof long_name - 1);
    long_name[sizeof long_name - 1] = '\0';
    add_default_extension(long_name, "*.ZNL");
    EXPECT_EQ(std::strlen(long_name), sizeof long_name - 1) << "the name never outgrows its buffer";

    EXPECT_EQ(has_wildcards("*.ZNL"), 1);
    EXPECT_EQ(has_wildcards("ORD?.ZNL"), 1);
    EXPECT_EQ(has_wildcards("ORDERS.ZNL"), 0);
}

} // namespace

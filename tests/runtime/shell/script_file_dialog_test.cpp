// The file dialog of scripts and native handlers driven by keys on the
// headless display, from a compiled script calling FileDialog$ and from the
// C API: in each mode an existing file, a missing one, OK on an empty field
// and Cancel give the results and names of their mode, and the current
// directory is the same afterwards, even when the user changed it in the
// box.
#include "native_api.h"
#include "script/script.h"
#include "shell/dos_services.h"

#include "runtime/script/run_fixture.h"
#include "form_window_fixture.h"
#include "support/dialog_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace script_test;

namespace {

using Input = testing_support::DialogInput;
constexpr BYTE TYPE = testing_support::TYPE_TEXT;

// The current drive and directory, as "C:\DIR".
std::string current_directory()
{
    int drive = get_current_drive();
    char directory[64] = "";
    get_current_directory(drive + 1, directory);
    return std::string(1, static_cast<char>('A' + drive)) + ":\\" + directory;
}

class ScriptFileDialog : public FormWindowTest {
protected:
    void SetUp() override
    {
        FormWindowTest::SetUp();
        std::filesystem::create_directories(m_dir.file("SUB"));
        for (const char* name : {"ORDERS.ZNL", "SUB/INNER.ZNL"})
            std::ofstream(m_dir.file(name)) << "x";
        form = create_form_window(main_window, write_form("PICK.ZNL", {0, 0, 300, 200}).c_str(), FORM_OPEN_START);
        ASSERT_NE(form, 0);
        ASSERT_EQ(change_drive_and_directory(testing_support::dos_path_of(m_dir.path()).c_str()), 1);
        start = current_directory();
    }

    // The DOS path of a file of the test's directory, upper-cased as the
    // dialog gives it.
    std::string chosen(const std::string& name) const
    {
        std::string path = m_dir.dos_file(name);
        AnsiUpper(path.data());
        return path;
    }
    static std::string upper(std::string text)
    {
        AnsiUpper(text.data());
        return text;
    }

    HWND form = 0;
    std::string start;
};

const std::vector<Input> existing = {{TYPE, "orders"}, {VK_RETURN, nullptr}};
const std::vector<Input> missing = {{TYPE, "nosuch"}, {VK_RETURN, nullptr}};
const std::vector<Input> emptied = {{VK_BACK, nullptr}, {VK_RETURN, nullptr}};
const std::vector<Input> cancel = {{VK_ESCAPE, nullptr}};

// The cases of each mode: the keys, whether the result is above 0, -1, 1
// or 0, and the name left ("ORDERS.ZNL" and "NOSUCH.ZNL" stand for their
// paths in the test's directory).
const struct {
    int mode;
    const char* what;
    const std::vector<Input>* inputs;
    int result;  // 2: a value above 0 other than 1 (a file was tested)
    std::string name;
} modes[] = {
    {1, "existing", &existing, 2, "ORDERS.ZNL"},
    {1, "missing: the typed name", &missing, -1, "NOSUCH.ZNL"},
    {1, "empty: OK stays disabled", &emptied, 0, ""},
    {1, "cancel", &cancel, 0, ""},
    {2, "existing", &existing, 2, "ORDERS.ZNL"},
    {2, "missing: the box stays", &missing, 0, ""},
    {2, "empty: a single CR", &emptied, 1, "\r"},
    {2, "cancel", &cancel, 0, ""},
    {3, "existing", &existing, 2, "ORDERS.ZNL"},
    {3, "missing: the typed name", &missing, -1, "NOSUCH.ZNL"},
    {3, "empty: a single CR", &emptied, 1, "\r"},
    {3, "cancel", &cancel, 0, ""},
    {7, "existing", &existing, 2, "ORDERS.ZNL"},
    {7, "missing: the box stays", &missing, 0, ""},
    {7, "empty: OK stays disabled", &emptied, 0, ""},
    {7, "cancel", &cancel, 0, ""},
};

int result_kind(int result) { return result > 1 ? 2 : result; }

} // namespace

TEST_F(ScriptFileDialog, TheCApiGivesTheResultAndTheNameOfEachMode)
{
    for (const auto& c : modes) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.what);
        char name[256] = "";
        testing_support::queue_dialog_input(*c.inputs);
        int result = api_file_dialog(form, "Pick a form", name, "*.ZNL", static_cast<int16_t>(c.mode));
        testing_support::drain_dialog_input();
        EXPECT_EQ(result_kind(result), c.result);
        EXPECT_EQ(upper(name), c.name.size() > 1 ? chosen(c.name) : c.name);
        EXPECT_EQ(current_directory(), start);
    }
}

TEST_F(ScriptFileDialog, FileDialogOfAScriptGivesTheNameOfEachMode)
{
    for (const auto& c : modes) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.what);
        testing_support::queue_dialog_input(*c.inputs);
        Outcome out = run_main(m_dir, " n$ = FileDialog$(\"Pick\", \"\", \"*.ZNL\", " + std::to_string(c.mode) + ")\n",
                               form);
        testing_support::drain_dialog_input();
        ASSERT_EQ(out.result, 1) << out.fault;
        EXPECT_EQ(upper(out.string_of("N$")), c.name.size() > 1 ? chosen(c.name) : c.name);
        EXPECT_EQ(current_directory(), start);
    }
}

TEST_F(ScriptFileDialog, TheDirectoryChosenInTheBoxIsLeftAfterIt)
{
    char name[256] = "";
    // After the directory change the field shows the patterns: the user
    // clears them before typing the name.
    std::vector<Input> keys = {{TYPE, "SUB"}, {VK_RETURN, nullptr}, {VK_END, nullptr}};
    keys.insert(keys.end(), std::strlen("*.ZNL"), Input{VK_BACK, nullptr});
    keys.insert(keys.end(), {{TYPE, "inner"}, {VK_RETURN, nullptr}});
    testing_support::queue_dialog_input(keys);
    EXPECT_GT(api_file_dialog(form, "", name, "*.ZNL", 2), 1);
    testing_support::drain_dialog_input();
    EXPECT_EQ(upper(name), chosen("SUB/INNER.ZNL"));
    EXPECT_EQ(current_directory(), start) << "the box entered SUB";

    // The script's starting name is offered in the field.
    testing_support::queue_dialog_input({{VK_RETURN, nullptr}});
    Outcome out = run_main(m_dir, " n$ = FileDialog$(\"Pick\", \"ORDERS.ZNL\", \"*.ZNL\", 2)\n", form);
    testing_support::drain_dialog_input();
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(upper(out.string_of("N$")), chosen("ORDERS.ZNL"));
}

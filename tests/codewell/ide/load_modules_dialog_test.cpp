// The module-load dialog of Load ZNX File: outside a session it edits the
// list of modules to debug, during one it loads the newly listed modules and
// unloads the removed ones; Add refuses a name listed already, the main
// module cannot be deleted, and Cancel changes nothing.
#include "codewell/compiler/compiler_fixture.h"
#include "editor_resources.h"
#include "editor_state.h"
#include "file_dialog.h"
#include "load_modules_dialog.h"
#include "module_list.h"
#include "module_table.h"
#include "symbols.h"

#include "kernel/memory_blocks.h"
#include "support/dialog_input.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include <cctype>
#include <filesystem>
#include <fstream>

using namespace testing_support;

namespace {

// Fixture that runs the load command against the global editor state. SetUp names MAIN.ZNS in a
// temporary directory as the edited source and makes that directory current, so that bare names
// typed in the dialog are looked up there. A test works the controls inside with_dialog and reads
// the module list or the module table afterwards. The list, the debug state and the queued message
// box answers outlive a test, so SetUp and TearDown both reset them.
class LoadModulesDialog : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        g_editor.instance = GetModuleHandle(nullptr);
        g_editor.debug = DebugState{};
        // Only the name is set, no such file is written here; the dialog derives MAIN.ZNX from it
        // for the head of its list.
        std::string source = m_dir.dos_file("MAIN.ZNS");
        copy_text(g_editor.current_name, sizeof g_editor.current_name, source.c_str());
        ASSERT_EQ(change_drive_and_directory(m_dir.dos_file("").c_str()), 1);
        free_module_list();
        platform::clear_message_box_answers();
    }
    void TearDown() override
    {
        // The last test leaves its two modules loaded for this call to free, as does a session
        // test cut short by a failed assertion.
        free_all_debug_tables();
        free_module_list();
        g_editor.debug = DebugState{};
        g_editor.current_name[0] = 0;
        platform::clear_message_box_answers();
        CompilerTest::TearDown();
    }

    // Writes the source in binary mode, so its line ends stay as given, and compiles it into a
    // module beside it. A debug build carries the symbols a session needs, a release build none.
    // The build mode is global and stays set after the call.
    void compile(const std::string& name, bool debug, const char* text = "DECLARE SUB S()\nSUB S()\n x = 1\nEND SUB\n")
    {
        std::ofstream(m_dir.file(name), std::ios::binary) << text;
        set_debug_build(debug);
        ASSERT_EQ(compile_source_file(m_dir.file(name).c_str(), m_dir.file("ERR.TMP").c_str()), 0) << name;
    }
    // The module's full name as the dialog lists it.
    std::string listed(const std::string& module) const
    {
        std::string name = m_dir.dos_file(module);
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char above 127 can be.
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    }
    // Runs the command, does `in` in the dialog once it is up, and ends it
    // with `button`.
    void with_dialog(const std::function<void(HWND)>& in, int button)
    {
        // The command returns only when the dialog has ended, so the edits and the closing button
        // have to be sent from the callback.
        while_dialog_runs([] { load_znx_file(0); return 0; },
                          [&](HWND dialog) {
                              ASSERT_NE(GetDlgItem(dialog, IDC_LOADED_FILES), 0) << "the load dialog is up";
                              in(dialog);
                              SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(button), 0);
                          });
    }
    // A refused name gives no result here; the tests notice it by the beep.
    static void add(HWND dialog, const char* name)
    {
        SetDlgItemText(dialog, IDC_FILE_NAME, name);
        SendMessage(dialog, WM_COMMAND, IDC_LOAD_ADD, 0);
    }
    // Entry 0 is the main module, which Delete answers with a beep.
    static void remove_entry(HWND dialog, int index)
    {
        SendDlgItemMessage(dialog, IDC_LOADED_FILES, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // LB_SETCURSEL sends no notification, so the one a click would cause is sent by hand. The
        // code travels in the high word of lParam.
        SendMessage(dialog, WM_COMMAND, IDC_LOADED_FILES, MAKELPARAM(0, LBN_SELCHANGE));
        SendMessage(dialog, WM_COMMAND, IDC_LOAD_DELETE, 0);
    }
    static std::vector<std::string> module_list()
    {
        std::vector<std::string> names;
        for (int i = 0; i < module_list_count(); ++i)
            names.push_back(module_list_entry(i));
        return names;
    }
    // Counts the beeps since the start of the record, so tests compare it with an earlier count.
    static size_t beeps() { return platform::message_beeps().size(); }
    static bool is_enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; }

    TempDir m_dir;
};

} // namespace

TEST_F(LoadModulesDialog, OutsideASessionTheDialogEditsTheListOfModulesToDebug)
{
    std::string main_module = m_dir.dos_file("MAIN.ZNX");
    // These files hold one character and are no real modules. Outside a session their names are
    // only listed, so it is enough that they exist.
    for (const char* name : {"OTHER.ZNX", "THIRD.ZNX", "MODS/DEEP.ZNX"}) {
        std::filesystem::create_directories(std::filesystem::path(m_dir.file(name)).parent_path());
        std::ofstream(m_dir.file(name)) << "x";
    }
    with_dialog(
        [&](HWND dialog) {
            EXPECT_EQ(list_box_items(dialog, IDC_LOADED_FILES), std::vector<std::string>{main_module})
                << "the edited source's module heads the list";
            // DEEP.ZNX is absent because the file list shows the current directory alone.
            EXPECT_EQ(list_box_items(dialog, IDC_FILE_LIST), (std::vector<std::string>{"OTHER.ZNX", "THIRD.ZNX"}));
            char field[32] = "";
            GetDlgItemText(dialog, IDC_FILE_NAME, field, sizeof field);
            EXPECT_STREQ(field, "*.ZNX");
            EXPECT_TRUE(is_enabled(dialog, IDC_LOAD_ADD));
            EXPECT_FALSE(is_enabled(dialog, IDC_LOAD_DELETE));

            // The extension is added and case is ignored: "other" becomes OTHER.ZNX, which makes
            // "Other.znx" a duplicate below.
            add(dialog, "other");
            // Taken after the accepted name, so the three refusals that follow bring the count to
            // before + 1, + 2 and + 3.
            size_t before = beeps();
            add(dialog, "Other.znx");
            EXPECT_EQ(beeps(), before + 1) << "a module listed already";
            add(dialog, "missing");
            EXPECT_EQ(beeps(), before + 2) << "no such file";
            remove_entry(dialog, 0);
            EXPECT_EQ(beeps(), before + 3) << "the main module stays";

            add(dialog, "MODS\\");
            EXPECT_EQ(list_box_items(dialog, IDC_FILE_LIST), std::vector<std::string>{"DEEP.ZNX"})
                << "a directory is listed";
            // Found as MODS\DEEP.ZNX, since the name before moved the dialog into that directory.
            add(dialog, "deep");
            SetDlgItemText(dialog, IDC_FILE_NAME, "");
            EXPECT_FALSE(is_enabled(dialog, IDC_LOAD_ADD)) << "Add wants a name";
        },
        IDOK);
    EXPECT_EQ(module_list(), (std::vector<std::string>{main_module, listed("OTHER.ZNX"), listed("MODS/DEEP.ZNX")}));
    // Browsing left MODS current; without going back, THIRD would not be found in the next dialog.
    ASSERT_EQ(change_drive_and_directory(m_dir.dos_file("").c_str()), 1);

    // Entry 1 is OTHER. One addition and one removal would also leave three names, but the last
    // check of this test would then find THIRD in the list.
    with_dialog([&](HWND dialog) { add(dialog, "THIRD"); remove_entry(dialog, 1); }, IDCANCEL);
    EXPECT_EQ(module_list().size(), 3u) << "Cancel changes nothing";

    with_dialog(
        [&](HWND dialog) {
            remove_entry(dialog, 1);
            // The removal took the selection with it, so there is nothing left to delete.
            EXPECT_FALSE(is_enabled(dialog, IDC_LOAD_DELETE));
        },
        IDOK);
    EXPECT_EQ(module_list(), (std::vector<std::string>{main_module, listed("MODS/DEEP.ZNX")}));
}

TEST_F(LoadModulesDialog, DuringASessionOkLoadsNewModulesAndUnloadsRemovedOnes)
{
    compile("MAIN.ZNS", true);
    compile("OTHER.ZNS", true, "DECLARE SUB T()\nSUB T()\n y$ = \"a\"\nEND SUB\n");
    compile("PLAIN.ZNS", false);
    // The system library keeps blocks of its own from its first compile on,
    // and the layer what it loads for the first dialog it shows.
    free_compile_state();
    // Switches the command from editing the list to loading and unloading modules.
    g_editor.debug.is_debugging = true;
    with_dialog([](HWND) {}, IDCANCEL);
    // Counted after the first dialog and before the module table exists, so that the comparison at
    // the end covers the table, the modules and the dialogs between.
    uint32_t blocks_before = platform::global_blocks().live_count();
    create_module_table();
    LoadedDebugInfo main_module;
    ASSERT_EQ(load_debug_info(0, m_dir.dos_file("MAIN.ZNS").c_str(), &main_module), 1);
    // The first module added gets index 0, the main module's place. Its tables are moved into the
    // table, so main_module no longer holds them.
    ASSERT_EQ(add_debugged_module(main_module.module_file, std::move(main_module.tables)), 0);

    platform::queue_message_box_answer(IDOK);
    size_t boxes = platform::shown_message_boxes().size();
    with_dialog(
        [&](HWND dialog) {
            EXPECT_EQ(list_box_items(dialog, IDC_LOADED_FILES), std::vector<std::string>{m_dir.dos_file("MAIN.ZNX")});
            add(dialog, "OTHER");
            add(dialog, "PLAIN");
        },
        IDOK);
    // Index 0 is the main module and -1 means not found, so a module loaded later must have an
    // index above 0.
    int other = find_debugged_module(m_dir.dos_file("OTHER.ZNX"));
    ASSERT_GT(other, 0) << "a newly listed module is loaded";
    // Y$ occurs in OTHER alone, written y$ there, so finding it shows that OTHER's own symbols
    // were loaded and that names are kept in upper case.
    EXPECT_NE(find_symbol_slot(*debugged_module(other)->tables.symbols, "Y$"), -1);
    EXPECT_EQ(find_debugged_module(m_dir.dos_file("PLAIN.ZNX")), -1) << "a release build is not loaded";
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    EXPECT_EQ(platform::shown_message_boxes().back().text, "No symbolic information in " + listed("PLAIN.ZNX"));

    // Makes OTHER current, so that Cancel can be seen to leave it so and its removal further down
    // to bring back the main module.
    restore_module_tables(other);
    const ModuleDebugTables* other_tables = current_debug_tables();
    with_dialog([&](HWND dialog) { remove_entry(dialog, 1); add(dialog, "PLAIN"); }, IDCANCEL);
    EXPECT_EQ(loaded_module_count(), 2) << "Cancel changes nothing";
    EXPECT_EQ(current_debug_tables(), other_tables);

    g_editor.debug.is_runtime_in_script = true;
    // The callback fails the test if a dialog comes up at all.
    with_dialog([](HWND) { ADD_FAILURE() << "no dialog while the runtime runs a script"; }, IDCANCEL);
    g_editor.debug.is_runtime_in_script = false;

    with_dialog([&](HWND dialog) { remove_entry(dialog, 1); }, IDOK);
    EXPECT_EQ(loaded_module_count(), 1) << "a removed module is unloaded";
    EXPECT_EQ(find_debugged_module(m_dir.dos_file("OTHER.ZNX")), -1);
    EXPECT_EQ(current_debugged_module(), 0) << "the main module became current";

    free_all_debug_tables();
    EXPECT_EQ(platform::global_blocks().live_count(), blocks_before) << "every block freed";
}

TEST_F(LoadModulesDialog, ASessionTakesTheListedModulesThatHaveDebugInformation)
{
    compile("MAIN.ZNS", true);
    compile("OTHER.ZNS", true);
    compile("PLAIN.ZNS", false);
    ASSERT_TRUE(create_module_list(0));
    // One name of each sort: the module loaded already, one in lower case, one without symbols and
    // one without a file.
    for (const char* name : {"MAIN.ZNX", "other.znx", "PLAIN.ZNX", "GONE.ZNX"})
        ASSERT_TRUE(add_module_list_entry(0, m_dir.dos_file(name).c_str()));
    create_module_table();
    LoadedDebugInfo main_module;
    ASSERT_EQ(load_debug_info(0, m_dir.dos_file("MAIN.ZNS").c_str(), &main_module), 1);
    ASSERT_EQ(add_debugged_module(main_module.module_file, std::move(main_module.tables)), 0);
    // Two answers, for the two names that cannot be loaded, PLAIN and GONE.
    platform::queue_message_box_answer(IDOK);
    platform::queue_message_box_answer(IDOK);
    // The count includes the main module, though it was loaded before the call.
    EXPECT_EQ(load_listed_modules(0), 2) << "the main module and OTHER";
    EXPECT_EQ(loaded_module_count(), 2);
    EXPECT_EQ(find_debugged_module(m_dir.dos_file("OTHER.ZNX")), 1);
}

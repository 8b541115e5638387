// FORMLINK's start: the logon to the data server, the table list, the
// design area's place and the storage mode read from FORMLINK.INI.
#include "designer_driving.h"

#include "support/test_databases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using namespace formlink_testing;
using testing_support::Content;
using testing_support::Engine;
using testing_support::TestDatabase;

// Row 2 of a shipped table file: its listing statement.
std::string listing_statement(const char* table_file)
{
    // Binary mode keeps the CR of a CRLF row end on every platform, so it is cut by hand below. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(std::string(ZENDREL_SOURCE_DIR "/resources/formlink/") + table_file, std::ios::binary);
    std::string line;
    // Row 1 is read only to get past it: the second read overwrites the same string.
    std::getline(in, line);
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The design area lies below the toolbar and fills the client area; the
// toolbar is 5 pixels wider than the client area.
void expect_design_area_fills_client(HWND main)
{
    HWND area = designer().design_area;
    // An ASSERT leaves this helper only, so the calling test runs on after a failure here.
    ASSERT_TRUE(IsWindow(area));
    RECT client{}, frame{};
    GetClientRect(main, &client);
    // GetWindowRect answers in screen coordinates, so only the differences of its edges are used
    // below. The client rectangle starts at 0,0, which makes its right and bottom the width and
    // height.
    GetWindowRect(area, &frame);
    POINT place = place_of(area);
    // The size comes packed in one value, the height in the high word and the width in the low
    // word. With a client height of 400 and a toolbar of 30, the area has to be 370 high.
    int toolbar_height = HIWORD(api_get_object_size(main, "TOOLBAR"));
    EXPECT_GT(toolbar_height, 0);
    EXPECT_EQ(place.x, 0);
    EXPECT_EQ(place.y, toolbar_height);
    EXPECT_EQ(frame.right - frame.left, client.right);
    EXPECT_EQ(frame.bottom - frame.top, client.bottom - toolbar_height);
    EXPECT_EQ(LOWORD(api_get_object_size(main, "TOOLBAR")), client.right + 5);
}

// The engine is the parameter, so the test body has to hold for both SQLite and PostgreSQL and
// branches where their answers differ.
class DesignerStart : public testing::TestWithParam<Engine> {};

TEST_P(DesignerStart, TheLogonConnectsAndListsTheDatabasesTablesWithoutTheDictionarys)
{
    // Declared before the driver and so destroyed after it: the database outlives the designer
    // that is connected to it.
    TestDatabase database(GetParam(), Content::Sample);
    FormDriver driver;
    std::string logon_text;
    // Queued ahead of the logon's answers and held back until the form exists. OK closes the form,
    // so its text has to be copied out before that.
    driver.then([&] { logon_text = driver.value("logon", "TEXT_LOGON"); }, [&] { return driver.form("logon") != 0; });
    answer_logon(driver, database.connect_texts());
    ASSERT_TRUE(driver.start(designer_start()));
    EXPECT_EQ(logon_text, "Logon to Database");
    EXPECT_EQ(driver.form("logon"), 0) << "OK closes the logon form";

    HWND main = driver.form("formlink");
    ASSERT_NE(main, 0);
    EXPECT_EQ(driver.caption("formlink"), "Untitled.ZFD");
    bool is_sqlite = GetParam() == Engine::Sqlite;
    // The expected names come from running the shipped statement itself. Pinning them to four
    // literal names next keeps two empty lists from passing as equal.
    std::vector<std::string> expected =
        first_cells(database.tool(listing_statement(is_sqlite ? "SQLITE.TBL" : "PGSQL.TBL") + ";"));
    EXPECT_EQ(expected, (std::vector<std::string>{"customer", "dept", "emp", "orders"}))
        << "the statement leaves the dictionary's tables out";
    HWND list = control_of(main, "SQLLIST");
    EXPECT_EQ(list_items(list), expected);
    // List box indexes count from 0, and no selection would answer LB_ERR, which is -1.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "the first table is selected";
    EXPECT_TRUE(IsWindowEnabled(list));
    EXPECT_EQ(designer().data_connected, 1);
    // For SQLite the text only has to contain the file name, while for PostgreSQL it must equal
    // the database's name.
    std::string in_use = driver.value("formlink", "ID_DB_INUSE");
    if (is_sqlite)
        EXPECT_NE(in_use.find("SAMPLE.DB"), std::string::npos) << in_use;
    else
        EXPECT_EQ(in_use, database.name());

    expect_design_area_fills_client(main);
    // The two flags make the zero position and the zero insert-after window ignored, so only the
    // outer size changes. The area must follow the new client size, which the second check
    // measures afresh.
    driver.then([&] { SetWindowPos(main, 0, 0, 0, 520, 380, SWP_NOMOVE | SWP_NOZORDER); }).run();
    expect_design_area_fills_client(main);

    // A table window lists the table's columns in their order.
    double_click_item(driver, "formlink", "SQLLIST", 2).run();
    // Item 2 counts from 0: customer, dept, emp.
    HWND emp = driver.form("listwnd");
    ASSERT_NE(emp, 0);
    // SQL promises no row order by itself, so the information_schema query sorts by
    // ordinal_position to be comparable with the list.
    std::string columns = database.tool(is_sqlite ? "select name from pragma_table_info('emp');"
                                                  : "select column_name from information_schema.columns where "
                                                    "table_name = 'emp' order by ordinal_position;");
    EXPECT_EQ(list_items(control_of(emp, "ID_LIST")), first_cells(columns));
    // Fixes the count, so that two empty lists cannot agree.
    EXPECT_EQ(first_cells(columns).size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Engines, DesignerStart, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

TEST(DesignerLogon, EmptyTextsConnectToTheSessionLibrarysDefaultDataSource)
{
    FormDriver driver;
    answer_logon(driver, ConnectTexts{});
    ASSERT_TRUE(driver.start(designer_start()));
    EXPECT_EQ(list_items(control_of(driver.form("formlink"), "SQLLIST")),
              (std::vector<std::string>{"customer", "dept", "emp", "orders"}));
    EXPECT_NE(driver.value("formlink", "ID_DB_INUSE").find("SAMPLE.DB"), std::string::npos);
}

TEST(DesignerLogon, ConnectReplacesTheDataSessionAndItsTableList)
{
    TestDatabase other(Engine::Sqlite);
    // Two tables are created but only parts is expected in the list, so this also covers the
    // leaving out of znl_forms.
    ASSERT_EQ(other.tool("create table parts (a integer); create table znl_forms (b integer);"), "");
    FormDriver driver;
    answer_logon(driver, ConnectTexts{});
    ASSERT_TRUE(driver.start(designer_start()));
    HWND main = driver.form("formlink");
    // Shows that an open session answers nonzero. Without this, the zeros expected of the other
    // session numbers below would prove nothing.
    ASSERT_NE(api_sql_session_msg10(main, designer().data_session), 0);

    // Only queued here: the logon's answers are lined up behind it, and the one run() below
    // carries out both.
    command(driver, "IDM_CONNECT_SERVER");
    answer_logon(driver, other.connect_texts()).run();
    EXPECT_EQ(list_items(control_of(main, "SQLLIST")), std::vector<std::string>{"parts"});
    // Compared without regard to case, so a path shown in other letters still counts as the same
    // file.
    EXPECT_EQ(lstrcmpi(driver.value("formlink", "ID_DB_INUSE").c_str(), other.connect_texts().database.c_str()), 0)
        << driver.value("formlink", "ID_DB_INUSE");
    // The old session was closed first: the new one is the only one open.
    for (int16_t session = 1; session <= 9; ++session)
        EXPECT_EQ(api_sql_session_msg10(main, session) != 0, session == designer().data_session) << session;
}

TEST(DesignerLogon, ADatabaseThatCannotBeReachedIsToldAndLeavesTheListDisabled)
{
    FormDriver driver;
    // The record may already hold boxes from before, so its length is kept and only later entries
    // are compared.
    size_t boxes = platform::shown_message_boxes().size();
    answer_logon(driver, ConnectTexts{"", "", "", "C:\\NO\\SUCH\\PLACE.DB"});
    // The box comes up while the designer starts, so its answer has to be queued before start().
    driver.answer_message_box(IDOK);
    ASSERT_TRUE(driver.start(designer_start()));
    ASSERT_EQ(boxes_since(boxes), std::vector<std::string>{"No Connection to Database!"});
    EXPECT_EQ(platform::shown_message_boxes().back().caption, "Quenloft");
    HWND list = control_of(driver.form("formlink"), "SQLLIST");
    EXPECT_FALSE(IsWindowEnabled(list));
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(designer().data_connected, 0);
    EXPECT_TRUE(driver.is_running()) << "the designer runs on without a table list";
}

// No help viewer answers here, so Help says that its file cannot be shown.
TEST(DesignerHelp, ContentsSaysThatTheHelpFileIsNotAvailable)
{
    FormDriver driver;
    answer_logon(driver, ConnectTexts{});
    ASSERT_TRUE(driver.start(designer_start()));
    // Counted after the start, so that only boxes shown from here on are compared.
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    command(driver, "IDM_HELP").run();
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{"Help file Zendrel.hlp is not available"});
}

// One FORMLINK.INI text, a flag to a row, and the storage mode expected once the designer has
// started with it.
struct StorageCase {
    const char* name;
    const char* ini;
    StorageMode mode;
};

class DesignerStorage : public testing::TestWithParam<StorageCase> {};

TEST_P(DesignerStorage, TheFirstRowOfFormlinkIniWithOneSetsTheMode)
{
    FormDriver driver;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // start() reads it.
    std::ofstream(driver.directory().file("FORMLINK.INI"), std::ios::binary) << GetParam().ini;
    answer_logon(driver, ConnectTexts{});
    ASSERT_TRUE(driver.start(designer_start()));
    const StorageMode& mode = designer().storage;
    EXPECT_EQ(mode.file, GetParam().mode.file);
    EXPECT_EQ(mode.dictionary, GetParam().mode.dictionary);
    EXPECT_EQ(mode.both, GetParam().mode.both);
}

// With 1, 1, 0 the first row wins and the second is ignored, giving {1, 0, 0}. With no 1 at all
// the mode falls back to {0, 0, 1}.
INSTANTIATE_TEST_SUITE_P(Files, DesignerStorage,
                         testing::Values(StorageCase{"AllZero", "0\r\n0\r\n0\r\n", {0, 0, 1}},
                                         StorageCase{"Dictionary", "0\r\n1\r\n0\r\n", {0, 1, 0}},
                                         StorageCase{"FirstOneWins", "1\r\n1\r\n0\r\n", {1, 0, 0}}),
                         [](const testing::TestParamInfo<StorageCase>& info) { return info.param.name; });

TEST(DesignerStorage, SaveOptionsWritesTheModeBackIntoFormlinkIni)
{
    FormDriver driver;
    // The file starts with another mode than the one saved later, so an untouched file would fail
    // the comparison.
    std::ofstream(driver.directory().file("FORMLINK.INI"), std::ios::binary) << "0\r\n1\r\n0\r\n";
    answer_logon(driver, ConnectTexts{});
    ASSERT_TRUE(driver.start(designer_start()));
    driver.then([] { designer().storage = StorageMode{1, 0, 0}; });
    command(driver, "IDM_SAVE_OPTIONS").run();
    std::ifstream in(driver.directory().file("FORMLINK.INI"), std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The table file's text block ends with its NUL.
    saved.erase(std::remove(saved.begin(), saved.end(), '\0'), saved.end());
    EXPECT_EQ(first_cells(saved), (std::vector<std::string>{"1", "0", "0"}));
}

} // namespace

namespace {

TEST(DesignerDispatch, KnownFormsAnswerOneInAnyCaseAndOthersZero)
{
    // An id that no handler tells apart: only the base name decides.
    for (const char* name : {"zqabout", "PanelDel", "DDFORM", "FOption", "LOGON", "Scroll", "BUTWND", "GenForm",
                             "JoinSel", "ListWnd", "formlink"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dispatch_designer_form(0, 999, 1, name, "", ""), 1);
    }
    // "formlinks" is longer than a known name and "list" is only the beginning of one: a name must
    // match whole.
    for (const char* name : {"", "querypad", "formlinks", "list"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dispatch_designer_form(0, 999, 1, name, "", ""), 0);
    }
}

// The panel warning in its two modes: the list it shows, the buttons it
// hides and the mode its buttons leave.
TEST(DesignerSmallForms, ThePanelWarningAsksAboutKeysOrTellsOfRepeatedNames)
{
    FormDriver driver;
    answer_logon(driver, ConnectTexts{});
    ASSERT_TRUE(driver.start(designer_start()));
    HWND main = driver.form("formlink");
    HWND area = designer().design_area;
    // Mode 1 lists the names from these rows, mode 2 the one from HIDDEN_TABLE_FORM. Different
    // names in the two tables show which one was read.
    api_set_value(area, "PANEL_TABLE", "emp", 1, 1);
    api_set_value(area, "PANEL_TABLE", "emp", 1, 13);
    api_set_value(area, "PANEL_TABLE", "dept", 2, 1);
    api_set_value(area, "PANEL_TABLE", "dept", 2, 13);
    api_set_value(main, "HIDDEN_TABLE_FORM", "orders", 1, 11);

    // "mode" is set before the form opens and "left" is what dialog_mode holds after it closes: in
    // mode 1, No leaves 0 and Yes leaves 1, while OK in mode 2 leaves 2.
    const struct {
        uint16_t mode;
        const char* button;
        std::vector<std::string> listed;
        const char* hidden;
        uint16_t left;
    } cases[] = {
        {1, "ID_PANELDEL_NO", {"emp", "dept"}, "ID_PANELDEL_OK", 0},
        {1, "ID_PANELDEL_YES", {"emp", "dept"}, "ID_PANELDEL_OK", 1},
        {2, "ID_PANELDEL_OK", {"orders"}, "ID_PANELDEL_YES", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        std::vector<std::string> listed;
        bool is_hidden = false;
        std::string text;
        // The queued steps hold references to this pass's locals, so they must all be carried out
        // by the run() below, before the pass ends.
        driver.then([&] {
            designer().dialog_mode = c.mode;
            api_modalpopup(main, 70, "PANELDEL.ZNL");
        });
        // Waits for the form and copies everything out before the click, since the button closes
        // it.
        driver.then(
            [&] {
                HWND form = driver.form("paneldel");
                listed = list_items(control_of(form, "ID_PANELDEL_LIST"));
                is_hidden = !driver.is_visible("paneldel", c.hidden);
                text = driver.value("paneldel", "ID_PANELDEL_TEXT");
            },
            [&] { return driver.form("paneldel") != 0; });
        driver.click("paneldel", c.button).run();
        EXPECT_EQ(listed, c.listed);
        EXPECT_TRUE(is_hidden);
        // rfind with position 0 can match only at the very start, so this tests the beginning of
        // the text.
        EXPECT_EQ(text.rfind(c.mode == 1 ? "The Primary Keys" : "Note: Panel names", 0), 0u) << text;
        EXPECT_EQ(designer().dialog_mode, c.left);
        // The form must be gone before the next pass, or that pass's wait would be met at once by
        // the old one.
        EXPECT_EQ(driver.form("paneldel"), 0);
    }

    command(driver, "IDM_ABOUT").run();
    ASSERT_NE(driver.form("zqabout"), 0);
    driver.click("zqabout", "ID_OK").run();
    EXPECT_EQ(driver.form("zqabout"), 0);
}

} // namespace

// FORMLINK's start: the logon to the data server, the table list, the
// design area's place and the storage mode read from FORMLINK.INI.
#include "designer_driving.h"

#include "support/test_databases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace formlink_testing;
using testing_support::Content;
using testing_support::Engine;
using testing_support::TestDatabase;

// Row 2 of a shipped table file: its listing statement.
std::string listing_statement(const char* table_file)
{
    std::ifstream in(std::string(ZENDREL_SOURCE_DIR "/resources/formlink/") + table_file, std::ios::binary);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The first cell of each row the tool prints.
std::vector<std::string> first_cells(const std::string& rows)
{
    std::vector<std::string> cells;
    std::istringstream in(rows);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            cells.push_back(line.substr(0, line.find('\t')));
    }
    return cells;
}

// The design area lies below the toolbar and fills the client area; the
// toolbar is 5 pixels wider than the client area.
void expect_design_area_fills_client(HWND main)
{
    HWND area = designer().design_area;
    ASSERT_TRUE(IsWindow(area));
    RECT client{}, frame{};
    GetClientRect(main, &client);
    GetWindowRect(area, &frame);
    POINT place = place_of(area);
    int toolbar_height = HIWORD(api_get_object_size(main, "TOOLBAR"));
    EXPECT_GT(toolbar_height, 0);
    EXPECT_EQ(place.x, 0);
    EXPECT_EQ(place.y, toolbar_height);
    EXPECT_EQ(frame.right - frame.left, client.right);
    EXPECT_EQ(frame.bottom - frame.top, client.bottom - toolbar_height);
    EXPECT_EQ(LOWORD(api_get_object_size(main, "TOOLBAR")), client.right + 5);
}

class DesignerStart : public testing::TestWithParam<Engine> {};

TEST_P(DesignerStart, TheLogonConnectsAndListsTheDatabasesTablesWithoutTheDictionarys)
{
    TestDatabase database(GetParam(), Content::Sample);
    FormDriver driver;
    std::string logon_text;
    driver.then([&] { logon_text = driver.value("logon", "TEXT_LOGON"); }, [&] { return driver.form("logon") != 0; });
    answer_logon(driver, database.connect_texts());
    ASSERT_TRUE(driver.start(designer_start()));
    EXPECT_EQ(logon_text, "Logon to Database");
    EXPECT_EQ(driver.form("logon"), 0) << "OK closes the logon form";

    HWND main = driver.form("formlink");
    ASSERT_NE(main, 0);
    EXPECT_EQ(driver.caption("formlink"), "Untitled.ZFD");
    bool is_sqlite = GetParam() == Engine::Sqlite;
    std::vector<std::string> expected =
        first_cells(database.tool(listing_statement(is_sqlite ? "SQLITE.TBL" : "PGSQL.TBL") + ";"));
    EXPECT_EQ(expected, (std::vector<std::string>{"customer", "dept", "emp", "orders"}))
        << "the statement leaves the dictionary's tables out";
    HWND list = control_of(main, "SQLLIST");
    EXPECT_EQ(list_items(list), expected);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0) << "the first table is selected";
    EXPECT_TRUE(IsWindowEnabled(list));
    EXPECT_EQ(designer().data_connected, 1);
    std::string in_use = driver.value("formlink", "ID_DB_INUSE");
    if (is_sqlite)
        EXPECT_NE(in_use.find("SAMPLE.DB"), std::string::npos) << in_use;
    else
        EXPECT_EQ(in_use, database.name());

    expect_design_area_fills_client(main);
    driver.then([&] { SetWindowPos(main, 0, 0, 0, 520, 380, SWP_NOMOVE | SWP_NOZORDER); }).run();
    expect_design_area_fills_client(main);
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

TEST(DesignerLogon, ADatabaseThatCannotBeReachedIsToldAndLeavesTheListDisabled)
{
    FormDriver driver;
    size_t boxes = platform::shown_message_boxes().size();
    answer_logon(driver, ConnectTexts{"", "", "", "C:\\NO\\SUCH\\PLACE.DB"});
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

struct StorageCase {
    const char* name;
    const char* ini;
    StorageMode mode;
};

class DesignerStorage : public testing::TestWithParam<StorageCase> {};

TEST_P(DesignerStorage, TheFirstRowOfFormlinkIniWithOneSetsTheMode)
{
    FormDriver driver;
    std::ofstream(driver.directory().file("FORMLINK.INI"), std::ios::binary) << GetParam().ini;
    answer_logon(driver, ConnectTexts{});
    ASSERT_TRUE(driver.start(designer_start()));
    const StorageMode& mode = designer().storage;
    EXPECT_EQ(mode.file, GetParam().mode.file);
    EXPECT_EQ(mode.dictionary, GetParam().mode.dictionary);
    EXPECT_EQ(mode.both, GetParam().mode.both);
}

INSTANTIATE_TEST_SUITE_P(Files, DesignerStorage,
                         testing::Values(StorageCase{"AllZero", "0\r\n0\r\n0\r\n", {0, 0, 1}},
                                         StorageCase{"Dictionary", "0\r\n1\r\n0\r\n", {0, 1, 0}},
                                         StorageCase{"FirstOneWins", "1\r\n1\r\n0\r\n", {1, 0, 0}}),
                         [](const testing::TestParamInfo<StorageCase>& info) { return info.param.name; });

TEST(DesignerStorage, SaveOptionsWritesTheModeBackIntoFormlinkIni)
{
    FormDriver driver;
    std::ofstream(driver.directory().file("FORMLINK.INI"), std::ios::binary) << "0\r\n1\r\n0\r\n";
    answer_logon(driver, ConnectTexts{});
    ASSERT_TRUE(driver.start(designer_start()));
    driver.then([] { designer().storage = StorageMode{1, 0, 0}; });
    command(driver, "IDM_SAVE_OPTIONS").run();
    std::ifstream in(driver.directory().file("FORMLINK.INI"), std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The table file's text block ends with its NUL.
    saved.erase(std::remove(saved.begin(), saved.end(), '\0'), saved.end());
    EXPECT_EQ(first_cells(saved), (std::vector<std::string>{"1", "0", "0"}));
}

} // namespace

// The create-table form on a stand-in for session 1 with a profile of the
// test's own: the data types it lists, the fields each kind of type shows,
// the column editor, the statements generated from the definitions and
// their execution between the data source's change steps.
#include "builder_handover.h"
#include "data_source_profiles.h"
#include "querypad_run.h"
#include "runtime/data/session_stand_in.h"

#include "native_api.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::SentMessage;
using testing_support::SessionStandIn;
using Lines = std::vector<std::string>;

constexpr char FORM[] = "sqlcreat";

// Line 3 and 4 of the profile: after a change and after a failed one.
constexpr char AFTER_CHANGE[] = "commit work";
constexpr char AFTER_FAILURE[] = "rollback work";

class QueryPadCreateTable : public testing_support::QueryPadRun {
protected:
    void SetUp() override
    {
        start();
        keep_handler_window(BuilderForm::MainMenu, menu);
        testing_support::place_session_stand_in(1, &session);
        session.answers[SESSION_GET_KIND] = 1;
        load_profile({"char maxlength 10", "numeric precision 10", "integer", "double precision"});
    }
    void TearDown() override
    {
        forget_data_source_profile();
        QueryPadRun::TearDown();
    }

    // A profile whose data types are the lines, loaded as kind 1's; lines
    // after the next '$' line are not data types.
    void load_profile(const Lines& types)
    {
        std::ofstream profile(driver.directory().file("P.PRF"), std::ios::binary);
        profile << "[SQLITE]1,2, T, V\r\nselect name, type from catalog\r\n*\r\n" << AFTER_CHANGE << "\r\n"
                << AFTER_FAILURE << "\r\n$ data types\r\n";
        for (const std::string& type : types)
            profile << type << "\r\n";
        profile << "$\r\nnot a type\r\n";
        profile.close();
        std::ofstream(driver.directory().file("P.CMD"), std::ios::binary) << "$" << driver.directory().dos_file("P.PRF");
        ASSERT_EQ(load_profile_of_kind(driver.directory().dos_file("P.CMD").c_str(), 1), 1);
    }
    // The form opened from the main menu's Create button.
    HWND open_form()
    {
        driver.click("querypad", "create").run();
        return driver.form(FORM);
    }
    Lines items(const char* object) const { return testing_support::items_of(form, object); }
    std::string text(int16_t id) const
    {
        char value[256] = "";
        api_get_value_text(form, API_OBJECT_ID(id), value);
        return value;
    }
    bool hidden(int16_t id) const { return api_is_hidden(form, API_OBJECT_ID(id)) != 0; }
    // The length, scale and default fields that are shown, by id.
    std::vector<int> shown_fields() const
    {
        std::vector<int> shown;
        for (int16_t id : {53, 55, 64, 67, 71, 75, 76}) {
            if (!hidden(id))
                shown.push_back(id);
        }
        return shown;
    }
    // The definitions as rows of "resultable", seven cells each.
    void set_definitions(const std::vector<Lines>& rows)
    {
        api_clear(form, "resultable");
        for (size_t row = 0; row < rows.size(); ++row) {
            api_add_item(form, "resultable", "");
            for (size_t column = 0; column < rows[row].size(); ++column)
                api_set_value(form, "resultable", rows[row][column].c_str(), static_cast<int16_t>(row + 1),
                              static_cast<int16_t>(column + 1));
        }
    }
    Lines definition(int16_t row) const
    {
        Lines cells;
        for (int16_t column = 1; column <= 7; ++column) {
            char cell[256] = "";
            api_get_value(form, "resultable", cell, row, column);
            cells.push_back(cell);
        }
        return cells;
    }
    // A click on the button by its CLICK command: clicks of the driver in
    // quick succession would make a double click.
    void press(const char* button)
    {
        driver.then([this, button] { api_click(form, button); }).run();
    }
    // The statements the session was sent to run, in order.
    Lines executed() const
    {
        Lines statements;
        for (const SentMessage& sent : session.sent) {
            if (sent.message == SESSION_EXECUTE && !sent.texts.empty())
                statements.push_back(sent.texts[0]);
        }
        return statements;
    }

    SessionStandIn session;
    HWND form = 0;
};

TEST_F(QueryPadCreateTable, OpeningListsTheProfilesTypesAndPreselectsChar)
{
    form = open_form();
    ASSERT_NE(form, 0);
    EXPECT_EQ(items("fieldtype"), (Lines{"char", "numeric", "integer", "double precision"}));
    const Lines kinds[] = {{"char", "10", "MAX LENGTH"}, {"numeric", "10", "PRECISION,SCALE"},
                           {"integer", "", ""}, {"double precision", "", ""}};
    for (int16_t row = 1; row <= 4; ++row) {
        char name[256], length[256], kind[256];
        api_get_value(form, API_OBJECT_ID(63), name, row, 1);
        api_get_value(form, API_OBJECT_ID(63), length, row, 3);
        api_get_value(form, API_OBJECT_ID(63), kind, row, 6);
        EXPECT_EQ((Lines{name, length, kind}), kinds[row - 1]) << "type row " << row;
    }
    EXPECT_EQ(api_get_current_row(form, "fieldtype"), 1);
    EXPECT_EQ(text(75), "30");
    EXPECT_EQ(text(67), "10");
    EXPECT_EQ(text(61), "1");
    EXPECT_EQ(shown_fields(), (std::vector<int>{64, 67, 71, 75}));
    char focus[256] = "";
    api_get_focus_object(form, focus);
    EXPECT_STREQ(focus, "dbname");
}

TEST_F(QueryPadCreateTable, WithoutACharTypeNoTypeIsChosen)
{
    load_profile({"integer", "numeric precision 12"});
    form = open_form();
    ASSERT_NE(form, 0);
    EXPECT_EQ(items("fieldtype"), (Lines{"integer", "numeric"}));
    EXPECT_LT(api_get_current_row(form, "fieldtype"), 1);
    EXPECT_EQ(text(75), "");
}

TEST_F(QueryPadCreateTable, AChosenTypeShowsTheFieldsOfItsKind)
{
    form = open_form();
    ASSERT_NE(form, 0);
    const struct {
        int item;
        const char* length;
        const char* default_length;
        std::vector<int> shown;
    } cases[] = {
        {1, "10", "10", {53, 55, 67, 71, 75, 76}}, // numeric: precision and scale
        {2, "10", "10", {}},                       // integer: no length, fields kept
        {0, "30", "10", {64, 67, 71, 75}},         // char: a length
        {3, "30", "10", {}},                       // a name of two words, no kind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        api_display(form, API_OBJECT_ID(76), "4");
        driver.click_item(FORM, "fieldtype", c.item).run();
        EXPECT_EQ(text(75), c.length);
        EXPECT_EQ(text(67), c.default_length);
        EXPECT_EQ(shown_fields(), c.shown);
    }
    driver.click_item(FORM, "fieldtype", 1).run();
    EXPECT_EQ(text(76), "") << "a precision type starts without a scale";
}

TEST_F(QueryPadCreateTable, TheEditorStoresLoadsAndDeletesDefinitions)
{
    form = open_form();
    ASSERT_NE(form, 0);
    driver.type(FORM, "fieldname", "id").click_item(FORM, "fieldtype", 2).click(FORM, "fieldnull");
    driver.type(FORM, "indexname", "ix_id").click(FORM, "store").run();
    driver.type(FORM, "fieldname", "amount").click_item(FORM, "fieldtype", 1);
    driver.type(FORM, "scale", "2").key(VK_RETURN).run();
    driver.type(FORM, "fieldname", "name").click(FORM, "storenext").run();
    EXPECT_EQ(definition(1), (Lines{"id", "integer", "", "", "not null", "ix_id", "3"}));
    EXPECT_EQ(definition(2), (Lines{"amount", "numeric", "10", "2", "", "", "2"}));
    EXPECT_EQ(definition(3), (Lines{"name", "char", "30", "", "", "", "1"}));
    // The editor is reset for row 4: the default type, nothing checked.
    EXPECT_EQ(text(61), "4");
    EXPECT_EQ(text(73), "");
    EXPECT_EQ(api_get_check(form, "fieldnull"), 0);
    EXPECT_EQ(api_get_current_row(form, "fieldtype"), 1);

    // A click on a definition loads it, the focus going by the column.
    driver.click_cell(FORM, "resultable", 1, 6).run();
    EXPECT_EQ(text(61), "1");
    EXPECT_EQ(text(73), "id");
    EXPECT_EQ(text(80), "ix_id");
    EXPECT_EQ(api_get_check(form, "fieldnull"), 1);
    EXPECT_EQ(api_get_current_row(form, "fieldtype"), 3);
    EXPECT_EQ(shown_fields(), (std::vector<int>{}));
    char focus[256] = "";
    api_get_focus_object(form, focus);
    EXPECT_STREQ(focus, "indexname");
    driver.click_cell(FORM, "resultable", 2, 4).run();
    EXPECT_EQ(text(75), "10");
    EXPECT_EQ(text(76), "2");
    api_get_focus_object(form, focus);
    EXPECT_STREQ(focus, "scale");

    // A definition dragged onto the bin is gone, an empty row appended.
    int rows = api_get_row_count(form, "resultable");
    driver.drag_cell(FORM, "resultable", 2, 1, FORM, "bin").run();
    EXPECT_EQ(api_get_row_count(form, "resultable"), rows);
    EXPECT_EQ(definition(2)[0], "name");
    EXPECT_EQ(definition(static_cast<int16_t>(rows))[0], "");
    EXPECT_EQ(text(61), "0");
    EXPECT_EQ(text(73), "");
    // The next definition stored fills the first row without a name, not
    // the title row.
    driver.type(FORM, "fieldname", "note").click(FORM, "store").run();
    EXPECT_EQ(definition(3)[0], "note");
    char title[256] = "";
    api_get_value(form, "resultable", title, 0, 1);
    EXPECT_STREQ(title, "Column");
}

// A definition is a row of grid cells, each ending at the data separator:
// a name or index name holding one would cut the name and shift the rest
// of the row. Such a definition is not stored and the editor keeps it.
TEST_F(QueryPadCreateTable, ADefinitionHoldingTheDataSeparatorIsNotStored)
{
    form = open_form();
    ASSERT_NE(form, 0);
    const struct {
        const char* field;
        const char* text;
        const char* name;  // typed first, when the field is not the name
    } cases[] = {{"fieldname", "price;net", nullptr}, {"indexname", "ix;price", "price"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        api_display(form, "fieldname", "");
        api_display(form, "indexname", "");
        if (c.name)
            driver.type(FORM, "fieldname", c.name);
        driver.type(FORM, c.field, c.text).click(FORM, "store").run();
        EXPECT_EQ(definition(1), (Lines{"", "", "", "", "", "", ""}));
        EXPECT_EQ(text(61), "1") << "the row being edited stays";
        EXPECT_EQ(driver.value(FORM, c.field), c.text);
    }
}

TEST_F(QueryPadCreateTable, TheStatementsAreGeneratedInLines)
{
    form = open_form();
    ASSERT_NE(form, 0);
    const struct {
        const char* name;
        std::vector<Lines> definitions;
        Lines statements;
    } cases[] = {
        {"not null, then a length",
         {{"id", "integer", "", "", "not null", "", "3"}, {"name", "char", "30", "", "", "", "1"}},
         {"create table t1 (", "id integer not null,", "name char(30)", "    );"}},
        {"precision and scale", {{"amount", "numeric", "10", "2", "", "", "2"}},
         {"create table t1 (", "amount numeric(10,2)", "    );"}},
        {"a scale without a length", {{"amount", "numeric", "", "2", "", "", "2"}},
         {"create table t1 (", "amount numeric(,2)", "    );"}},
        {"an index per indexed column",
         {{"id", "integer", "", "", "", "ix1", "3"}, {"a", "integer", "", "", "", "", "3"},
          {"b", "integer", "", "", "", "ix2", "3"}},
         {"create table t1 (", "id integer,", "a integer,", "b integer", "    );", "create index ix1 on t1(id);",
          "create index ix2 on t1(b);"}},
        {"rows without a name or a type are left out",
         {{"", "integer"}, {"x", ""}, {"y", "text", "", "", "", "", "0"}, {}},
         {"create table t1 (", "y text", "    );"}},
        {"no definitions: emptied, an empty edit box's one line", {}, {""}},
    };
    api_display(form, "dbname", "t1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_definitions(c.definitions);
        api_display(form, "sqlrequest", "old text");
        press("generate");
        EXPECT_EQ(items("sqlrequest"), c.statements);
    }
    // Without a table name nothing is generated and the name takes the focus.
    api_display(form, "dbname", "");
    api_display(form, "sqlrequest", "old text");
    press("generate");
    EXPECT_EQ(items("sqlrequest"), (Lines{"old text"}));
    char focus[256] = "";
    api_get_focus_object(form, focus);
    EXPECT_STREQ(focus, "dbname");
}

TEST_F(QueryPadCreateTable, ExecutionRunsEachStatementOnceBetweenTheChangeSteps)
{
    form = open_form();
    ASSERT_NE(form, 0);
    api_display(form, "dbname", "m");
    api_display(form, "sqlrequest", "create table m (\r\na integer  \r\n    );  \r\ncreate index i on m(a);");
    press("execute");
    // Then the catalog is read again, and the insert form opens after the
    // step before a catalog read.
    EXPECT_EQ(executed(), (Lines{AFTER_CHANGE, "create table m (\r\na integer\r\n    )", "create index i on m(a)",
                                 AFTER_CHANGE, "select name, type from catalog", AFTER_CHANGE}));
    HWND insert_form = driver.form("sqlinval");
    ASSERT_NE(insert_form, 0) << "the insert form opens on the new table";
    EXPECT_EQ(driver.value("sqlinval", "titre0"), "m");
    api_close(insert_form);
    driver.run();

    // A failed statement is told, then runs the failure step and nothing
    // more.
    session.sent.clear();
    session.on_message = [&](const SentMessage& message) {
        if (message.message == SESSION_EXECUTE && !message.texts.empty() && message.texts[0].rfind("create", 0) == 0)
            session.answers[SESSION_GET_STATUS] = 19;
    };
    driver.answer_message_box(IDOK);
    press("execute");
    EXPECT_EQ(executed(), (Lines{AFTER_CHANGE, "create table m (\r\na integer\r\n    )", AFTER_FAILURE}));
    EXPECT_EQ(driver.form("sqlinval"), 0);
}

TEST_F(QueryPadCreateTable, ASessionOfKindNineCommitsAndRollsBackItself)
{
    session.answers[SESSION_GET_KIND] = 9;
    form = open_form();
    ASSERT_NE(form, 0);
    std::vector<const SentMessage*> catalogs;
    for (const SentMessage& sent : session.sent) {
        if (sent.message == SESSION_CATALOG)
            catalogs.push_back(&sent);
    }
    ASSERT_FALSE(catalogs.empty()) << "the session's own data types";
    EXPECT_EQ(catalogs.back()->texts, (Lines{"O"}));
    EXPECT_EQ(HIWORD(catalogs.back()->lparam), 10);

    api_display(form, "dbname", "");
    api_display(form, "sqlrequest", "create table k (a integer);\r\ncreate index j on k(a);");
    session.sent.clear();
    session.answers[SESSION_GET_STATUS] = 5;
    driver.answer_message_box(IDOK);
    press("execute");
    std::vector<UINT> steps;
    for (UINT message : session.messages()) {
        if (message == SESSION_COMMIT || message == SESSION_ROLLBACK || message == SESSION_EXECUTE)
            steps.push_back(message);
    }
    EXPECT_EQ(steps, (std::vector<UINT>{SESSION_COMMIT, SESSION_EXECUTE, SESSION_ROLLBACK}));
    EXPECT_EQ(executed(), (Lines{"create table k (a integer)"}));
}

} // namespace

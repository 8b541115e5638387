// A request typed into the query window runs as typed in the result window,
// which shows the rows of a view the request creates and has the catalog
// read again, and closes when the session refuses the request.
#include "query_run_fixture.h"

#include "result_window.h"

#include "user/message_box_answers.h"
#include "win/dialogs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

namespace {

using testing_support::Engine;
using testing_support::QueryRun;
using testing_support::Rows;
using Names = std::vector<std::string>;

class ResultWindow : public QueryRun {
protected:
    // The request typed into the query window, which holds a table, and
    // executed: the result window, 0 when it closed.
    HWND open_result(const std::string& request)
    {
        fill_table_slot(query, "customer", 1, "tbcols", 1);
        set_object_text(query, "sqlrequest", request.c_str());
        // A click elsewhere first: a second click on the button would make
        // a double click of the first.
        driver.click("sqlquer", "requestlabel").click("sqlquer", "exec").run();
        EXPECT_EQ(object_text(query, "sqlrequest"), request) << "run as typed";
        return driver.form("sqlresu");
    }
};

TEST_P(ResultWindow, ATypedRequestShowsItsRowsAndTitles)
{
    const std::string statement = "select name, sal as pay from emp\r\nwhere deptno = 20 or sal > 2000";
    HWND result = open_result(statement);
    ASSERT_NE(result, 0);
    EXPECT_TRUE(driver.is_visible("sqlresu", "resultable"));
    EXPECT_EQ(by_value(grid_rows(result, "resultable")), by_value(tool_rows(statement)));
    EXPECT_GT(grid_rows(result, "resultable").size(), 3u);
    EXPECT_EQ(header(result, "resultable"), (Names{"name", "pay"}));
}

// A result longer and wider than the window's grid scrolls: its scroll
// bars' ends show its last row and its last column.
TEST_P(ResultWindow, TheLastRowAndColumnOfALongWideResultCanBeReached)
{
    const std::string statement = "select e.name, e.job, e.hiredate, o.orderno, o.orderdate, o.amount, o.shipped, "
                                  "o.note, e.name as n2, e.job as j2, e.hiredate as h2, o.orderdate as d2, "
                                  "o.shipped as s2, e.name as n3 from emp e, orders o";
    HWND result = open_result(statement);
    ASSERT_NE(result, 0);
    int rows = api_get_row_count(result, "resultable");
    int columns = api_get_column_count(result, "resultable");
    ASSERT_GT(rows, 50);
    ASSERT_EQ(columns, 14);
    EXPECT_FALSE(driver.shows_cell("sqlresu", "resultable", rows, 1));
    EXPECT_TRUE(driver.scroll_to_end("sqlresu", "resultable", SB_VERT));
    EXPECT_TRUE(driver.shows_cell("sqlresu", "resultable", rows, 1));
    EXPECT_FALSE(driver.shows_cell("sqlresu", "resultable", rows, columns));
    EXPECT_TRUE(driver.scroll_to_end("sqlresu", "resultable", SB_HORZ));
    EXPECT_TRUE(driver.shows_cell("sqlresu", "resultable", rows, columns));
}

// A value holding the data separator stays in its column, and the cell
// after it keeps its place.
TEST_P(ResultWindow, AValueHoldingASemicolonStaysInItsColumn)
{
    ASSERT_EQ(database->tool("update dept set loc = 'A;B' where deptno = 10;"), "");
    const std::string statement = "select deptno, loc, code from dept where deptno = 10";
    HWND result = open_result(statement);
    ASSERT_NE(result, 0);
    EXPECT_EQ(grid_rows(result, "resultable"), (Rows{"10\tA;B\tACC"}));
}

TEST_P(ResultWindow, ACreatedViewShowsItsRowsAndIsListedInTheCatalog)
{
    const struct {
        const char* request;
        const char* listed;    // as the catalog lists it
        const char* read_back; // as a statement names it
    } views[] = {
        {" \r\n\tCreate VIEW research_pay AS\r\nselect name, sal from emp where deptno = 20", "research_pay",
         "research_pay"},
        // A quoted name keeps its blank.
        {"create view \"Research Pay\" as select name, sal from emp where deptno = 20", "Research Pay",
         "\"Research Pay\""},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.listed);
        ASSERT_FALSE(catalog_lists(view.listed));
        HWND result = open_result(view.request);
        ASSERT_NE(result, 0);
        Rows rows = tool_rows(std::string("select * from ") + view.read_back);
        EXPECT_EQ(rows.size(), 6u) << "the view exists";
        EXPECT_EQ(by_value(grid_rows(result, "resultable")), by_value(rows));
        EXPECT_EQ(header(result, "resultable"), (Names{"name", "sal"}));
        EXPECT_TRUE(catalog_lists(view.listed));
        driver.then([result] { api_close(result); }).run();
    }
}

TEST(CreatedViewName, IsTheNameAfterCreateViewUpToABlankOrParenthesisOutsideQuotes)
{
    const struct {
        const char* request;
        const char* name;
    } requests[] = {
        {"create view v as select 1", "v"},
        {"\r\n CREATE VIEW v(a, b) as select 1, 2", "v"},
        {"create view main.v as select 1", "main.v"},
        {"create view \"My \"\"Big\"\" View\" as select 1", "\"My \"\"Big\"\" View\""},
        {"create view \"my schema\".\"a view\"(a) as select 1", "\"my schema\".\"a view\""},
        {"create view \"not closed", "\"not closed"},
        {"create view .", "."},
        {"create viewer x", ""},
        {"select 1", ""},
    };
    for (const auto& request : requests) {
        SCOPED_TRACE(request.request);
        EXPECT_EQ(created_view_name(request.request), request.name);
    }
}

// A refused request closes the window with a box in the session's words;
// a request file gone closes it without one.
TEST_P(ResultWindow, ARefusedOrMissingRequestClosesTheWindow)
{
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    EXPECT_EQ(open_result("select nosuch from emp"), 0);
    EXPECT_EQ(text_of(query, "titre1"), "customer") << "the query window stays as it was";
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1) << "the refusal is told once";
    EXPECT_EQ(platform::shown_message_boxes().back().caption, "!?!");
    EXPECT_NE(platform::shown_message_boxes().back().text.find("nosuch"), std::string::npos)
        << platform::shown_message_boxes().back().text;

    std::remove(driver.directory().file("request.txt").c_str());
    api_popup(query, 253, "sqlresu");
    driver.run();
    EXPECT_EQ(platform::shown_message_boxes().size(), boxes + 1) << "no box for a request file gone";
    EXPECT_EQ(driver.form("sqlresu"), 0);
}

// The request file left read-only by an earlier run: the save says so and
// nothing runs, rather than the earlier request the file still holds.
TEST_P(ResultWindow, ARequestThatCannotBeSavedOpensNoResultWindow)
{
    std::string file = driver.directory().file("request.txt");
    std::ofstream(file, std::ios::binary) << "select 'earlier' as stale";
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    EXPECT_EQ(open_result("select name from emp"), 0);
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    EXPECT_NE(platform::shown_message_boxes().back().text.find("request.txt"), std::string::npos)
        << platform::shown_message_boxes().back().text;
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultWindow, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

} // namespace

// Executing the query window: a query built as a user builds it runs in the
// result window and shows the rows its statement gives; an empty request is
// generated first and a typed one runs as typed; the cartesian-product
// warning can stop the run.
#include "query_run_fixture.h"

#include "display/display_control.h"
#include "user/message_box_answers.h"
#include "win/dialogs.h"
#include "win/user.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Engine;
using testing_support::QueryRun;
using testing_support::Rows;
using Names = std::vector<std::string>;

constexpr char CARTESIAN_WARNING[] = "A cartesian product remains, possibly due to lack of joins! You may cancel and "
                                     "check join network before executing this costly request";

class QueryExecution : public QueryRun {
protected:
    // Executed: the rows the result window shows, which the statement left
    // in the request editor gives too when run through the engine's tool.
    Rows executed_rows()
    {
        HWND result = execute();
        EXPECT_NE(result, 0) << "the result window";
        if (!result)
            return {};
        std::string statement = request_of(query);
        Rows shown = grid_rows(result, "resultable");
        EXPECT_EQ(by_value(shown), by_value(tool_rows(statement))) << statement;
        return shown;
    }
    size_t boxes_shown() const { return platform::shown_message_boxes().size(); }
};

TEST_P(QueryExecution, AQueryBuiltAsAUserBuildsItShowsTheRowsOfItsStatement)
{
    choose_tables({"emp", "dept"});
    // The synonyms before the link: a stored link keeps its qualifiers.
    driver.click("sqlquer", "synonyms").run();
    driver.type("sqlquer", "syn1", "e").type("sqlquer", "syn2", "d").run();
    ASSERT_EQ(text_of(query, "link12"), "deptno --> deptno");
    driver.click("sqlquer", "link12").run();
    ASSERT_NE(driver.form("sqlcjoin"), 0);
    driver.click("sqlcjoin", "ok").run();
    ASSERT_EQ(joins(query), (Names{"e.deptno=d.deptno;1;2"}));

    int sal = column_of(query, "table1", "sal");
    driver.double_click_cell("sqlquer", "table1", 1, sal).run();
    ASSERT_NE(driver.form("sqlbool"), 0);
    driver.click("sqlbool", "op21").type("sqlbool", "condition", "2000").click("sqlbool", "store").run();
    ASSERT_EQ(cell(query, "table1", 1, sal), "> 2000");
    driver.click("sqlbool", "close").run();

    int dname = column_of(query, "table2", "dname");
    type_into_cell("table2", 2, dname, "= 'Research'");
    driver.run();
    ASSERT_EQ(cell(query, "table2", 2, dname), "= 'Research'");

    driver.drag_cell("sqlquer", "table1", 1, column_of(query, "table1", "name"), "sqlquer", "resultable")
        .drag_cell("sqlquer", "table2", 1, dname, "sqlquer", "resultable")
        .drag_cell("sqlquer", "table1", 1, sal, "sqlquer", "resultable")
        .click_cell("sqlquer", "resultable", 2, 3)
        .type("sqlquer", "ediresu", "Pay")
        .key(VK_RETURN)
        .run();
    ASSERT_EQ(cell(query, "resultable", 2, 3), "Pay");

    Rows shown = executed_rows();
    EXPECT_EQ(by_value(shown), by_value(tool_rows("select e.name, d.dname, e.sal from emp e, dept d where e.deptno = "
                                                  "d.deptno and (e.sal > 2000 or d.dname = 'Research')")));
    EXPECT_GT(shown.size(), 3u);
    EXPECT_EQ(header(driver.form("sqlresu"), "resultable"), (Names{"name", "dname", "Pay"}));
}

TEST_P(QueryExecution, ThreeTablesWithOneLinkAskBeforeTheyRun)
{
    choose_tables({"emp", "dept", "orders"});
    driver.click("sqlquer", "link12").run();
    driver.click("sqlcjoin", "ok").run();
    ASSERT_EQ(joins(query).size(), 1u);
    driver.drag_cell("sqlquer", "table3", 1, column_of(query, "table3", "orderno"), "sqlquer", "resultable").run();

    const struct {
        int answer;
        bool runs;
    } answers[] = {{IDCANCEL, false}, {IDOK, true}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.answer);
        size_t boxes = boxes_shown();
        driver.answer_message_box(answer.answer);
        HWND result = execute();
        ASSERT_EQ(boxes_shown(), boxes + 1);
        EXPECT_EQ(platform::shown_message_boxes().back().caption, "WARNING");
        EXPECT_EQ(platform::shown_message_boxes().back().text, CARTESIAN_WARNING);
        EXPECT_EQ(result != 0, answer.runs);
    }
    // Every order once for each pair of an employee and a department.
    HWND result = driver.form("sqlresu");
    ASSERT_NE(result, 0);
    EXPECT_EQ(grid_rows(result, "resultable"), tool_rows(request_of(query)));
    EXPECT_EQ(grid_rows(result, "resultable").size(),
              tool_rows("select o.orderno from emp e, dept d, orders o where e.deptno = d.deptno").size());
}

TEST_P(QueryExecution, ASubQueryWrittenInANestedWindowReturnsThereAndRunsInItsQuery)
{
    choose_tables({"emp"});
    driver.drag_cell("sqlquer", "table1", 1, column_of(query, "table1", "name"), "sqlquer", "resultable").run();
    int deptno = column_of(query, "table1", "deptno");
    HWND nested = open_nested_in_query(deptno, "emp.deptno");
    ASSERT_NE(nested, query);

    // The nested window: the departments in Dallas.
    write_departments_query(nested, "= 'Dallas'");
    EXPECT_EQ(driver.form("sqlquer"), query) << "the nested window closed";
    EXPECT_EQ(driver.form("sqlresu"), 0) << "and ran nothing";
    HWND form = driver.form("sqlsquer");
    ASSERT_NE(form, 0);
    std::string sub_query = object_text(form, "subqueryed");
    EXPECT_NE(sub_query.find("dept.loc = 'Dallas'"), std::string::npos) << sub_query;

    driver.click("sqlsquer", "ok").run();
    ASSERT_EQ(cell(query, "table1", 1, deptno), "subquery1");
    Rows shown = executed_rows();
    EXPECT_EQ(shown, tool_rows("select name from emp where deptno in (select deptno from dept where loc = 'Dallas')"));
    EXPECT_GT(shown.size(), 1u);
}

// The buttons' underlined letters are keys: with the focus in a grid,
// Ctrl+G generates the request, Ctrl+E executes it and, back in the query
// window, Ctrl+N starts a new query.
TEST_P(QueryExecution, TheButtonsAnswerCtrlAndTheirUnderlinedLetters)
{
    choose_tables({"dept"});
    driver.drag_cell("sqlquer", "table1", 1, column_of(query, "table1", "dname"), "sqlquer", "resultable");
    driver.click_cell("sqlquer", "table1", 0, 1).key('G', false, true).run();
    EXPECT_EQ(request_of(query).rfind("select", 0), 0u) << request_of(query);
    EXPECT_NE(request_of(query).find("dept.dname"), std::string::npos) << request_of(query);
    driver.key('E', false, true).run();
    HWND result = driver.form("sqlresu");
    ASSERT_NE(result, 0) << "Ctrl+E executed";
    EXPECT_EQ(grid_rows(result, "resultable"), tool_rows("select dname from dept"));
    driver.click("sqlresu", "close").run();
    ASSERT_EQ(driver.form("sqlresu"), HWND{0});
    driver.click_cell("sqlquer", "table1", 0, 1).key('N', false, true).run();
    EXPECT_EQ(text_of(query, "titre1"), "") << "Ctrl+N emptied the slots";
    EXPECT_EQ(api_get_column_count(query, "resultable"), 0);
}

// A sub-query typed by hand in the nested window whose line holds a ';'
// (which ends a list entry's first field) comes back whole through the
// sub-query form and runs in its query.
TEST_P(QueryExecution, ASubQueryLineHoldingASemicolonComesBackWhole)
{
    ASSERT_EQ(database->tool("update dept set loc = 'Dallas;TX' where loc = 'Dallas';"), "");
    choose_tables({"emp"});
    driver.drag_cell("sqlquer", "table1", 1, column_of(query, "table1", "name"), "sqlquer", "resultable").run();
    HWND nested = open_nested_in_query(column_of(query, "table1", "deptno"), "emp.deptno");
    ASSERT_NE(nested, query);
    set_object_text(nested, "sqlrequest", "select deptno from dept where loc = 'Dallas;TX'");
    driver.click("sqlquer", "exec").run();
    ASSERT_NE(driver.form("sqlsquer"), 0);
    driver.click("sqlsquer", "ok").run();
    EXPECT_NE(object_text(query, "sqlsubrequest").find("where loc = 'Dallas;TX'"), std::string::npos)
        << object_text(query, "sqlsubrequest");
    Rows shown = executed_rows();
    EXPECT_EQ(shown, tool_rows("select name from emp where deptno in (select deptno from dept where loc = 'Dallas;TX')"));
    EXPECT_GT(shown.size(), 1u);
}

// A "~" in a condition would be taken for an object reference and the
// statement run without what follows it: the window says so and runs
// nothing, whether the request is generated or typed.
TEST_P(QueryExecution, ARequestHoldingATildeIsRefused)
{
    choose_tables({"emp"});
    int name = column_of(query, "table1", "name");
    driver.drag_cell("sqlquer", "table1", 1, name, "sqlquer", "resultable").run();
    type_into_cell("table1", 1, name, "a~b~c");
    driver.run();
    ASSERT_EQ(cell(query, "table1", 1, name), "a~b~c");
    for (const char* typed : {"", "select name from emp where name = 'a~b'"}) {
        SCOPED_TRACE(typed);
        set_object_text(query, "sqlrequest", typed);
        size_t boxes = boxes_shown();
        driver.answer_message_box(IDOK);
        EXPECT_EQ(execute(), HWND{0});
        ASSERT_EQ(boxes_shown(), boxes + 1);
        EXPECT_EQ(platform::shown_message_boxes().back().text,
                  "The request holds a \"~\", which a statement cannot carry: nothing is run.");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryExecution, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

} // namespace

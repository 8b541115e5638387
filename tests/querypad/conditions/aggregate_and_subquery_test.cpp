// The aggregate form on the query window's result column, and the sub-query
// form that turns a condition cell of slot 1's grid into a sub-query kept
// in the window's "sqlsubrequest".
#include "query_conditions_fixture.h"

#include "aggregate_form.h"
#include "subquery_form.h"

#include <vector>

namespace {

using testing_support::QueryConditions;

// Works the two helper forms of the query window and checks what each leaves in the window's own
// grids. The aggregate tests hand the window over in a form slot, open "sqlagf" as a popup, press
// one button and read "resultable" again. The sub-query tests fill a cell of "table1", open
// "sqlsquer" on it and read both the cell, which becomes a numbered name, and the rows added to
// "sqlsubrequest". The current cell has to be set before a form opens, because it decides what the
// form works on.
class Aggregates : public QueryConditions {
protected:
    // What the query window's aggregate button does, without waiting for
    // the popup.
    HWND open_without_waiting()
    {
        // The hand-over comes before the popup, so that the form finds its caller in the slot when
        // run() works off the messages.
        set_form_slot(query, CALLER_SLOT);
        api_popup(query, 255, "sqlagf");
        driver.run();
        return driver.form("sqlagf");
    }
    void apply(const char* button)
    {
        // A fatal check leaves only this helper, and the calling test goes on with its next
        // statement.
        ASSERT_NE(open_without_waiting(), 0);
        driver.click("sqlagf", button).run();
        EXPECT_EQ(driver.form("sqlagf"), 0) << button << " closes the form";
    }
};

TEST_F(Aggregates, SumTwiceNestsAndRemoveStripsEveryCall)
{
    api_set_value(query, "resultable", "sal", 1, 1);
    api_set_position(query, "resultable", 1, 1);
    apply("sum");
    // The second call wraps what the first one stored: sal, then sum(sal), then sum(sum(sal)).
    apply("sum");
    EXPECT_EQ(text(query, "resultable"), "sum(sum(sal))");
    EXPECT_EQ(whole(query, "ediresu"), "sum(sum(sal))");
    apply("remove");
    EXPECT_EQ(text(query, "resultable"), "sal");

    // The order of the entries matters: each wraps the result of the one before, and the last
    // "remove" has to strip four nested calls at once.
    const struct {
        const char* button;
        const char* result;
    } wraps[] = {{"avg", "avg(sal)"}, {"min", "min(avg(sal))"}, {"max", "max(min(avg(sal)))"},
                 {"count", "count(max(min(avg(sal))))"}, {"remove", "sal"}};
    for (const auto& wrap : wraps) {
        apply(wrap.button);
        EXPECT_EQ(text(query, "resultable"), wrap.result) << wrap.button;
    }
}

TEST_F(Aggregates, OnAHeaderCellTheFormOnlyCloses)
{
    api_set_value(query, "resultable", "sal", 1, 1);
    api_set_value(query, "resultable", "Salary", 2, 1);
    // Row 1 of the result grid holds the expression and row 2 its header, so the current cell is
    // now one that takes no aggregate.
    api_set_position(query, "resultable", 2, 1);
    apply("sum");
    EXPECT_EQ(text(query, "resultable", 2, 1), "Salary");
    EXPECT_EQ(text(query, "resultable", 1, 1), "sal");
    apply("cancel");
}

TEST_F(Aggregates, TheQueryWindowOpensTheFormOnlyOnAnExpression)
{
    api_set_value(query, "resultable", "sal", 1, 1);
    // Row 2 is still empty here. No form opens, so the call returns at once and needs no queued
    // steps to end it.
    api_set_position(query, "resultable", 2, 1);
    open_aggregate_form(query, 255);
    driver.run();
    EXPECT_EQ(driver.form("sqlagf"), 0);

    // Modal: the form is worked while the opening call waits.
    api_set_position(query, "resultable", 1, 1);
    bool returned = false;
    // The first step blocks inside open_aggregate_form, and the later ones run during that wait.
    // The empty step carries the condition that the form is there, so the check of "returned"
    // comes while the call is still waiting.
    driver
        .then([&] {
            open_aggregate_form(query, 255);
            returned = true;
        })
        .then([] {}, [&] { return driver.form("sqlagf") != 0; })
        .then([&] { EXPECT_FALSE(returned); })
        .click("sqlagf", "max")
        .run();
    EXPECT_TRUE(returned);
    EXPECT_EQ(text(query, "resultable"), "max(sal)");
}

class SubQueries : public QueryConditions {
protected:
    HWND open_for_cell(int row, int column, const char* cell)
    {
        // Writing the cell anew on each call lets a test reopen the form on a cell that already
        // became a sub-query's name.
        api_set_value(query, "table1", cell, static_cast<int16_t>(row), static_cast<int16_t>(column));
        choose_cell(row, column);
        open_subquery_form(query, "table1");
        driver.run();
        return driver.form("sqlsquer");
    }
    std::vector<std::string> sub_requests() const
    {
        std::vector<std::string> lines;
        for (int row = 1; row <= api_get_row_count(query, "sqlsubrequest"); ++row)
            lines.push_back(text(query, "sqlsubrequest", row));
        return lines;
    }
};

TEST_F(SubQueries, EachSubQueryGetsTheNextNumberBetweenItsMarkers)
{
    HWND form = open_for_cell(1, 1, "e.deptno");
    ASSERT_NE(form, 0);
    EXPECT_EQ(whole(form, "expression"), "e.deptno");
    // A cell with an expression starts the form on "in", which has a left operand but no
    // comparison operator, so the operator list stays hidden.
    EXPECT_GT(api_get_check(form, "in"), 0);
    EXPECT_TRUE(driver.is_visible("sqlsquer", "expression"));
    EXPECT_FALSE(driver.is_visible("sqlsquer", "compoplist"));
    EXPECT_EQ(api_get_row_count(form, "compoplist"), 6);
    // The line break matters: each line of the text gets a row of its own, which makes seven rows
    // with the two markers, the opening and the brackets.
    set_object_text(form, "subqueryed", "select deptno\r\nfrom dept");
    driver.click("sqlsquer", "ok").run();
    EXPECT_EQ(driver.form("sqlsquer"), 0);
    EXPECT_EQ(text(query, "table1", 1, 1), "subquery1");
    EXPECT_EQ(sub_requests(),
              (std::vector<std::string>{"~1", "e.deptno in", "(", "select deptno", "from dept", ")", "~1"}));

    form = open_for_cell(1, 3, "e.sal");
    ASSERT_NE(form, 0);
    // "any" needs a comparison operator, and the second item of the list is "<", hence "e.sal <
    // any".
    driver.click("sqlsquer", "any").click_item("sqlsquer", "compoplist", 2).run();
    EXPECT_TRUE(driver.is_visible("sqlsquer", "compoplist"));
    set_object_text(form, "subqueryed", "select sal from emp");
    driver.click("sqlsquer", "ok").run();
    EXPECT_EQ(text(query, "table1", 1, 3), "subquery2");
    std::vector<std::string> lines = sub_requests();
    // Seven rows of the first sub-query and six of the second; the comparison below skips the
    // first seven.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()),
              (std::vector<std::string>{"~2", "e.sal < any", "(", "select sal from emp", ")", "~2"}));
}

TEST_F(SubQueries, EachWrapperOpensItsText)
{
    // With no item picked from the list, "all" compares with "=". The two exists forms drop the
    // expression.
    const struct {
        const char* button;
        const char* opening;
    } wrappers[] = {{"notin", "e.deptno not in"}, {"all", "e.deptno = all"},
                    {"exists", "exists"},         {"notexists", "not exists"}, {"in", "e.deptno in"}};
    // Earlier blocks stay in "sqlsubrequest" though their cell is overwritten, so the numbers run
    // on from 1 to 5.
    int number = 0;
    for (const auto& wrapper : wrappers) {
        SCOPED_TRACE(wrapper.button);
        ASSERT_NE(open_for_cell(1, 1, "e.deptno"), 0);
        driver.click("sqlsquer", wrapper.button).run();
        // Each box shows with its label.
        EXPECT_EQ(driver.is_visible("sqlsquer", "oplabel"), driver.is_visible("sqlsquer", "compoplist"));
        EXPECT_EQ(driver.is_visible("sqlsquer", "expressionshad"), driver.is_visible("sqlsquer", "expression"));
        set_object_text(driver.form("sqlsquer"), "subqueryed", "select 1");
        driver.click("sqlsquer", "ok").run();
        ++number;
        std::vector<std::string> lines = sub_requests();
        ASSERT_GE(lines.size(), 5u);
        // A one-line text makes a block of six rows: marker, opening, bracket, text, bracket,
        // marker. The opening is therefore fifth from the end.
        EXPECT_EQ(lines[lines.size() - 5], wrapper.opening);
        EXPECT_EQ(lines.back(), "~" + std::to_string(number));
    }
}

TEST_F(SubQueries, OkWithoutTextOrExpressionDoesNothing)
{
    HWND form = open_for_cell(1, 1, "e.deptno");
    ASSERT_NE(form, 0);
    driver.click("sqlsquer", "ok").run();
    EXPECT_NE(driver.form("sqlsquer"), 0) << "an empty sub-query is not written";

    set_object_text(form, "subqueryed", "select deptno from dept");
    // Now the text is there and the left operand is gone, so this press is refused for the other
    // reason.
    set_object_text(form, "expression", "");
    driver.click("sqlsquer", "ok").run();
    EXPECT_NE(driver.form("sqlsquer"), 0) << "in needs its left operand";
    EXPECT_EQ(api_get_row_count(query, "sqlsubrequest"), 0);
    EXPECT_EQ(text(query, "table1", 1, 1), "e.deptno");
}

TEST_F(SubQueries, WithoutAHandOverTheFormCloses)
{
    // Opened directly, with no call that hands over a window and a cell first.
    api_popup(query, 0, "sqlsquer");
    driver.run();
    EXPECT_EQ(driver.form("sqlsquer"), 0);
}

TEST_F(SubQueries, WriteOpensANestedQueryWindowInSubQueryMode)
{
    HWND form = open_for_cell(1, 1, "");
    ASSERT_NE(form, 0);
    // An empty cell offers no left operand, so the form starts on "exists", which needs none.
    EXPECT_GT(api_get_check(form, "exists"), 0);
    driver.click("sqlsquer", "write").run();
    HWND nested = driver.form("sqlquer");
    ASSERT_NE(nested, query) << "a second query window opened";
    // The nested window keeps the form's handle and the name of the edit field, which together say
    // where its text is to go.
    EXPECT_EQ(whole(nested, "returnwind"), std::to_string(form));
    EXPECT_EQ(whole(nested, "returnedit"), "subqueryed");
    EXPECT_EQ(whole(nested, "returnmode"), "-4");
    char receiving[SHARED_STRING_SIZE] = "";
    // String 5, word 9 and form slot 5 are read after the nested window has opened; values left
    // there would still be waiting for the next reader.
    fetch_shared_string(receiving, 5);
    EXPECT_STREQ(receiving, "") << "the hand-over is cleared";
    EXPECT_EQ(get_shared_word(9), 0);
    EXPECT_EQ(get_form_slot(5), 0);
    // The labels of the two boxes go with them.
    for (const char* object : {"report", "computeby", "intoview", "edcreate", "intoviewlabel", "edcreatelabel"})
        EXPECT_FALSE(driver.is_visible("sqlquer", object)) << object;
    // The same button has another caption in each mode, compared below with that of the window
    // opened from the menu.
    EXPECT_EQ(whole(nested, "exec"), "Insert subq");
    // The window opened from the main menu waits for nobody.
    EXPECT_EQ(whole(query, "returnwind"), "0");
    EXPECT_EQ(whole(query, "exec"), "&Execute");
    EXPECT_FALSE(api_is_hidden(query, "report"));
}

} // namespace

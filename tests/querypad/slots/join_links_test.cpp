// Joins between the query window's slots: the proposals on the link
// buttons, the link texts stored as "curjoins" rows, the join-link form,
// the join assistant and its operator picker.
#include "query_window_fixture.h"

#include "join_links.h"
#include "table_slots.h"

#include <gtest/gtest.h>

namespace {

using testing_support::Engine;
using testing_support::QueryWindowRun;
using Names = std::vector<std::string>;

// Joins between two table slots are made, checked and undone here by three routes: the proposal on
// the "link12" button, link texts passed straight to store_join_link, and the forms opened from
// the query window. They meet in the "curjoins" rows, which hold a condition and its two slot
// numbers, and in the button's text, which starts with "> " while the link is stored. Tests fill
// the slots first, since proposals and qualifiers come from them, then act and read both places.
// The whole set runs once for each database engine.
class JoinLinks : public QueryWindowRun {
protected:
    HWND open_assistant()
    {
        driver.drag("sqlquer", "titre1", "sqlquer", "titre2").run();
        return driver.form("sqlhjoin");
    }
};

TEST_P(JoinLinks, TheButtonProposesTheSharedColumnWhileIntoviewHoldsAValue)
{
    for (const char* intoview : {"yes", ""}) {
        SCOPED_TRACE(intoview);
        // Both slots are emptied so that the second round starts without the link the first one
        // showed, and the two tables land in slots 1 and 2 again.
        empty_table_slot(query, 1);
        empty_table_slot(query, 2);
        // The value is set before the tables are chosen, because the proposal is made while the
        // slots are filled.
        api_display(query, "intoview", intoview);
        choose_tables({"emp", "dept"});
        if (intoview[0]) {
            EXPECT_FALSE(api_is_hidden(query, "link12"));
            EXPECT_FALSE(api_is_hidden(query, "line124"));
            EXPECT_EQ(text_of(query, "link12"), "deptno --> deptno");
        } else {
            EXPECT_TRUE(api_is_hidden(query, "link12"));
        }
    }
}

TEST_P(JoinLinks, ALinkTextStoresOneRowPerPair)
{
    fill_table_slot(query, "emp", 1, "tbcols", 1);
    fill_table_slot(query, "dept", 2, "tbcols", 1);
    // Names are paired by position. A single name on the right serves all on the left, as in "a,
    // b, c --> x", while a surplus name on the right, like z in "a b --> x y z", is dropped.
    // Commas and blanks separate alike, and the names need not be columns of the tables.
    const struct {
        const char* text;
        Names rows;
    } cases[] = {
        {"a, b --> x, y", {"emp.a=dept.x;1;2", "emp.b=dept.y;1;2"}},
        {"a, b, c --> x", {"emp.a=dept.x;1;2", "emp.b=dept.x;1;2", "emp.c=dept.x;1;2"}},
        {"a b --> x y z", {"emp.a=dept.x;1;2", "emp.b=dept.y;1;2"}},
        // A name in double quotes is one name, blanks, commas and '>' and
        // all; it is written again as the statement needs it.
        {"\"line no\", \"a>b\" --> \"x \"\"y\"\"\", z",
         {"emp.\"line no\"=dept.\"x \"\"y\"\"\";1;2", "emp.\"a>b\"=dept.z;1;2"}},
        {"\"deptno\" --> deptno", {"emp.deptno=dept.deptno;1;2"}},
        // No arrow, or nothing on a side: no pairs, and nothing changes.
        {"a, b", {}},
        {"", {}},
        {">", {}},
        {"a -->", {}},
        {"--> x", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        api_clear(query, "curjoins");
        // A known text on the button shows whether a call changed it: with no pairs it must still
        // read "before", although the call returns 1 all the same.
        api_display(query, "link12", "before");
        EXPECT_EQ(store_join_link(c.text, JoinLinkMode::Store, query, 1, 2), 1);
        EXPECT_EQ(joins(query), c.rows);
        EXPECT_EQ(text_of(query, "link12"), c.rows.empty() ? "before" : std::string("> ") + c.text);
    }
}

TEST_P(JoinLinks, StoredPairsAreFoundInEitherOrderCheckedAndRemoved)
{
    fill_table_slot(query, "emp", 1, "tbcols", 1);
    fill_table_slot(query, "dept", 2, "tbcols", 1);
    store_join_link("a, b --> x, y", JoinLinkMode::Store, query, 1, 2);
    // This row is written the other way round and in another case than the link texts, to test
    // that lookups still find it.
    add_join_row(query, "DEPT.Z=emp.c", 1, 2);
    EXPECT_EQ(find_join_row(query, "emp", "b", "dept", "y", 1, 2), 2);
    EXPECT_EQ(find_join_row(query, "emp", "c", "dept", "z", 1, 2), 3) << "the other order, case ignored";
    EXPECT_EQ(find_join_row(query, "emp", "b", "dept", "y", 2, 1), 0) << "the slots in their order";
    EXPECT_EQ(store_join_link("a, b --> x, y", JoinLinkMode::Check, query, 1, 2), 1);
    // The pair c and z is found in the row "DEPT.Z=emp.c", so the check holds for all three. In
    // the next one a and x is stored but d and w is not, and one missing pair is enough for 0.
    EXPECT_EQ(store_join_link("a, b, c --> x, y, z", JoinLinkMode::Check, query, 1, 2), 1);
    EXPECT_EQ(store_join_link("a, d --> x, w", JoinLinkMode::Check, query, 1, 2), 0);
    // Only the row of this pair goes; the others stay in their order.
    EXPECT_EQ(store_join_link("b --> y", JoinLinkMode::Remove, query, 1, 2), 1);
    EXPECT_EQ(joins(query), (Names{"emp.a=dept.x;1;2", "DEPT.Z=emp.c;1;2"}));
}

TEST_P(JoinLinks, TheJoinLinkFormStoresTheProposalWithTheQualifiersAndTheBinTakesItBack)
{
    // A synonym, when there is one, replaces the table's name as the qualifier in the stored row;
    // the proposal itself shows bare column names in both cases.
    const struct {
        const char* first_synonym;
        const char* second_synonym;
        const char* row;
    } cases[] = {{"e", "d", "e.deptno=d.deptno;1;2"}, {"", "", "emp.deptno=dept.deptno;1;2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        empty_table_slot(query, 1);
        empty_table_slot(query, 2);
        choose_tables({"emp", "dept"});
        if (c.first_synonym[0]) {
            driver.click("sqlquer", "synonyms").run();
            // The synonym fields must be visible before they can be typed into, and the click
            // above is what shows them.
            ASSERT_FALSE(api_is_hidden(query, "syn2"));
            driver.type("sqlquer", "syn1", c.first_synonym).type("sqlquer", "syn2", c.second_synonym).run();
        }
        driver.click("sqlquer", "link12").run();
        HWND link_form = driver.form("sqlcjoin");
        ASSERT_NE(link_form, 0);
        EXPECT_EQ(text_of(link_form, "titre1"), "emp");
        EXPECT_EQ(cell(link_form, "keylist", 1, 1), "deptno --> deptno");
        driver.click("sqlcjoin", "ok").run();
        EXPECT_EQ(driver.form("sqlcjoin"), 0);
        EXPECT_EQ(joins(query), Names{c.row});
        EXPECT_EQ(text_of(query, "link12"), "> deptno --> deptno");

        driver.click("sqlquer", "link12").run();
        EXPECT_EQ(driver.form("sqlcjoin"), 0) << "a stored link opens nothing";
        // The button dropped onto "bin", as its drop event reaches the
        // query window's handler.
        link_button_event(query, 12, 259, EVENT_DROP, "bin");
        // Both traces of the join go together: the row is deleted, and the button returns to the
        // bare proposal, so that the link can be stored again.
        EXPECT_EQ(joins(query), Names{});
        EXPECT_EQ(text_of(query, "link12"), "deptno --> deptno");
    }
}

TEST_P(JoinLinks, TablesWithoutASharedColumnGetNoProposal)
{
    choose_tables({"dept", "customer"});
    EXPECT_TRUE(api_is_hidden(query, "link12"));
    // The button is hidden when there is nothing to propose, so it is shown by hand to let the
    // click reach it and open the form with an empty list.
    api_show(query, "link12");
    driver.click("sqlquer", "link12").run();
    HWND link_form = driver.form("sqlcjoin");
    ASSERT_NE(link_form, 0);
    EXPECT_EQ(api_get_row_count(link_form, "keylist"), 0);
    driver.click("sqlcjoin", "ok").run();
    EXPECT_NE(driver.form("sqlcjoin"), 0) << "nothing to store";
    EXPECT_EQ(joins(query), Names{});
}

TEST_P(JoinLinks, TheAssistantAddsAJoinWithThePickedOperator)
{
    choose_tables({"emp", "dept"});
    HWND assistant = open_assistant();
    ASSERT_NE(assistant, 0);
    EXPECT_EQ(text_of(assistant, "attr1"), "deptno");
    EXPECT_EQ(text_of(assistant, "attr2"), "deptno");
    driver.click("sqlhjoin", "operator").run();
    ASSERT_NE(driver.form("sqljoin"), 0);
    // Pressing "ok" before any choice has to keep the picker open, which is why the same form can
    // be used for the next click.
    driver.click("sqljoin", "ok").run();
    EXPECT_NE(driver.form("sqljoin"), 0) << "'=' alone picks nothing";
    driver.click("sqljoin", "supega").click("sqljoin", "ok").run();
    EXPECT_EQ(driver.form("sqljoin"), 0);
    EXPECT_EQ(text_of(assistant, "joinop"), ">=");
    // The picked operator replaces "=" in the proposed pair, so the stored condition reads ">="
    // between the same two columns.
    driver.click("sqlhjoin", "add").click("sqlhjoin", "ok").run();
    EXPECT_EQ(driver.form("sqlhjoin"), 0);
    EXPECT_EQ(joins(query), Names{"emp.deptno>=dept.deptno;1;2"});
}

TEST_P(JoinLinks, TheAssistantsOkUnmarksALinkWhoseRowItDeleted)
{
    choose_tables({"emp", "dept"});
    // The link is stored before the assistant opens, so that the assistant starts with one row in
    // its own "curjoins" list.
    store_join_link("deptno --> deptno", JoinLinkMode::Store, query, 1, 2);
    ASSERT_EQ(text_of(query, "link12"), "> deptno --> deptno");
    HWND assistant = open_assistant();
    ASSERT_NE(assistant, 0);
    ASSERT_EQ(api_get_row_count(assistant, "curjoins"), 1);
    driver.drag_cell("sqlhjoin", "curjoins", 1, 1, "sqlhjoin", "bin").run();
    EXPECT_EQ(api_get_row_count(assistant, "curjoins"), 0);
    EXPECT_EQ(cell(assistant, "bintable", 1, 1), "emp.deptno=dept.deptno") << "the bin keeps the row";
    // Up to here the row was taken from the assistant's list. After "ok" it is gone from the query
    // window too, and the button loses its "> ".
    driver.click("sqlhjoin", "ok").run();
    EXPECT_EQ(joins(query), Names{});
    EXPECT_EQ(text_of(query, "link12"), "deptno --> deptno");
}

TEST_P(JoinLinks, NextWalksTheAssistantsProposalsAndStartsOver)
{
    // With the same table in both slots every column is shared, which gives four proposals:
    // deptno, dname, loc and code. The fourth click therefore comes back to the first.
    fill_table_slot(query, "dept", 1, "tbcols", 1);
    fill_table_slot(query, "dept", 2, "tbcols", 1);
    HWND assistant = open_assistant();
    ASSERT_NE(assistant, 0);
    Names shown{text_of(assistant, "attr1")};
    // Clicked by the runtime's CLICK: clicks of the mouse this close
    // together would make double clicks.
    for (int i = 0; i < 4; ++i) {
        api_click(assistant, "next");
        driver.run();
        shown.push_back(text_of(assistant, "attr2"));
    }
    EXPECT_EQ(shown, (Names{"deptno", "dname", "loc", "code", "deptno"}));
}

// Each test above is run against SQLite and PostgreSQL, so expected texts must hold for both.
INSTANTIATE_TEST_SUITE_P(Engines, JoinLinks, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

} // namespace

// The update and delete forms on a copy of the sample database and on the
// PostgreSQL sample database: the statements they write under the standard
// dialects and under another dialect's name, and what they change, read
// back through the engine's own tool.
#include "change_forms_run.h"

#include "native_api.h"
#include "display/display_control.h"
#include "win/user.h"
#include "user/message_box_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::Engine;
using Lines = std::vector<std::string>;

constexpr char UPDATE_FORM[] = "sqlupdat";
constexpr char DELETE_FORM[] = "sqldelet";

class QueryPadUpdateAndDelete : public testing_support::ChangeFormsRun {
protected:
    // The update form on emp, synonym e on slot 1, dept in slot 2 with
    // synonym d joined on deptno: sal set to sal + 100 and comm to 5
    // where dname is Research.
    HWND prepare_update()
    {
        HWND form = open_on("emp", "update", UPDATE_FORM);
        if (!form)
            return 0;
        choose_slot_table(UPDATE_FORM, "titre2", "dept");
        api_display(form, "syn1", "e");
        api_display(form, "syn2", "d");
        add_join(form, "e.deptno=d.deptno", "1", "2");
        api_set_value(form, "table0", "~sal + 100", 1, column_of(form, "table0", "sal"));
        api_set_value(form, "table0", "5", 1, column_of(form, "table0", "comm"));
        api_set_value(form, "table2", "Research", 1, column_of(form, "table2", "dname"));
        return form;
    }
    // The delete form on orders, customer in slot 2 joined on custno, the
    // city Lyon.
    HWND prepare_delete()
    {
        HWND form = open_on("orders", "delete", DELETE_FORM);
        if (!form)
            return 0;
        choose_slot_table(DELETE_FORM, "titre2", "customer");
        add_join(form, "orders.custno=customer.custno", "1", "2");
        api_set_value(form, "table2", "Lyon", 1, column_of(form, "table2", "city"));
        return form;
    }
    void close(HWND form)
    {
        driver.then([form] { api_close(form); }).run();
    }
    Lines generated(HWND form)
    {
        press(form, "generate");
        return items(form, "sqlrequest");
    }
};

TEST_P(QueryPadUpdateAndDelete, TheFormsOpenOnTheTableWithItsColumnsInSlotOne)
{
    HWND update = open_on("emp", "update", UPDATE_FORM);
    ASSERT_NE(update, 0);
    EXPECT_EQ(driver.value(UPDATE_FORM, "titre0"), "emp");
    EXPECT_EQ(driver.value(UPDATE_FORM, "titre1"), "emp");
    EXPECT_EQ(cell(update, "table0", 0, 2), "name");
    EXPECT_EQ(cell(update, "table1", 0, 2), "name");
    EXPECT_TRUE(driver.is_visible(UPDATE_FORM, "table1"));
    // The value editor stores into the current cell and moves on.
    driver.type(UPDATE_FORM, "editable0", "7999").key(VK_RETURN).run();
    EXPECT_EQ(cell(update, "table0", 1, 1), "7999");
    EXPECT_EQ(api_get_current_column(update, "table0"), 2);
    close(update);

    HWND remove = open_on("orders", "delete", DELETE_FORM);
    ASSERT_NE(remove, 0);
    EXPECT_EQ(driver.value(DELETE_FORM, "fromtitre"), "orders");
    EXPECT_EQ(driver.value(DELETE_FORM, "titre1"), "orders");
    EXPECT_EQ(cell(remove, "fromtable", 0, 1), "orderno");
    EXPECT_EQ(cell(remove, "table1", 0, 1), "orderno");
}

TEST_P(QueryPadUpdateAndDelete, StatementsTakeTheStandardFormsOnTheseEnginesAndThePartsElsewhere)
{
    HWND update = prepare_update();
    ASSERT_NE(update, 0);
    const Lines conditions{"where e.deptno=d.deptno", " and  (", "        d.dname = 'Research'", "      )"};
    auto joined = [](Lines head, const Lines& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    Lines set{"set", "    sal = sal + 100", "   ,comm = 5"};
    EXPECT_EQ(generated(update),
              joined(joined(joined({"update emp AS e"}, set), joined({"where exists (select * from dept d"}, conditions)),
                     {")"}));
    load_profile("OTHERSQL");
    EXPECT_EQ(generated(update), joined(joined({"update emp"}, set), conditions));
    // Without a value there is nothing to update.
    for (int16_t column = 1; column <= api_get_column_count(update, "table0"); ++column)
        api_set_value(update, "table0", "", 1, column);
    generated(update);
    EXPECT_EQ(driver.value(UPDATE_FORM, "sqlrequest"), "");
    close(update);

    HWND remove = prepare_delete();
    ASSERT_NE(remove, 0);
    const Lines lyon{"where orders.custno=customer.custno", " and  (", "        customer.city = 'Lyon'", "      )"};
    load_profile(GetParam() == Engine::Postgresql ? "PGSQL" : "SQLITE");
    EXPECT_EQ(generated(remove),
              joined(joined({"delete from orders", "where exists (select * from customer"}, lyon), {")"}));
    load_profile("OTHERSQL");
    EXPECT_EQ(generated(remove), joined({"delete orders", "from  orders,customer"}, lyon));
    // With slot 1 alone: "delete from" on every dialect, the synonym after
    // AS on the standard ones.
    api_display(remove, "syn1", "o");
    // A press beside the title first: the next one on it would be taken
    // for the second of a double click.
    driver.click(DELETE_FORM, "wherelabel").run();
    driver.drag(DELETE_FORM, "titre2", DELETE_FORM, "bin").run();
    ASSERT_EQ(driver.value(DELETE_FORM, "titre2"), "") << "slot 2 emptied";
    EXPECT_EQ(generated(remove), Lines{"delete from orders"});
    load_profile(GetParam() == Engine::Postgresql ? "PGSQL" : "SQLITE");
    EXPECT_EQ(generated(remove), Lines{"delete from orders AS o"});
}

// After Generate the statement shows from its start, as a text set whole
// shows, though its last line is wider than the box.
TEST_P(QueryPadUpdateAndDelete, AGeneratedStatementShowsFromItsStart)
{
    HWND update = open_on("emp", "update", UPDATE_FORM);
    ASSERT_NE(update, 0);
    std::string wide(150, 'w');
    api_set_value(update, "table0", wide.c_str(), 1, column_of(update, "table0", "name"));
    Lines lines = generated(update);
    ASSERT_FALSE(lines.empty());
    ASSERT_NE(lines.back().find(wide), std::string::npos) << "the last line is the wide one";
    auto box = static_cast<HWND>(static_cast<uint16_t>(api_get_object_hwnd(update, "sqlrequest")));
    ASSERT_NE(box, 0);
    std::string request = driver.value(UPDATE_FORM, "sqlrequest");
    std::vector<uint32_t> generated_pixels, set_whole;
    int width = 0, height = 0;
    UpdateWindow(update);
    ASSERT_TRUE(platform::capture_window_pixels(update, &generated_pixels, &width, &height));
    SetWindowText(box, request.c_str());
    UpdateWindow(update);
    ASSERT_TRUE(platform::capture_window_pixels(update, &set_whole, &width, &height));
    EXPECT_TRUE(generated_pixels == set_whole) << "the generated statement is shown scrolled";
}

TEST_P(QueryPadUpdateAndDelete, ACellOfSlotOneDroppedOntoTheBinIsEmptiedInTheUpdateFormOnly)
{
    const struct {
        const char* form;
        const char* table;
        const char* target;
        bool emptied;
    } forms[] = {{UPDATE_FORM, "emp", "update", true}, {DELETE_FORM, "emp", "delete", false}};
    for (const auto& change : forms) {
        SCOPED_TRACE(change.form);
        HWND form = open_on(change.table, change.target, change.form);
        ASSERT_NE(form, 0);
        api_set_value(form, "table1", "Smith", 1, 2);
        driver.drag_cell(change.form, "table1", 1, 2, change.form, "bin").run();
        EXPECT_EQ(cell(form, "table1", 1, 2), change.emptied ? "" : "Smith");
        close(form);
    }
}

// A condition typed over a cell of a slot's grid goes into that cell. Were
// the keys to go elsewhere (the update form's value editor, which stores
// into the values to set), the statement would change every row.
TEST_P(QueryPadUpdateAndDelete, AConditionTypedIntoASlotCellGoesIntoThatCell)
{
    const struct {
        const char* form;
        const char* table;
        const char* target;
        const char* column;
        bool is_update;
    } forms[] = {{UPDATE_FORM, "emp", "update", "empno", true}, {DELETE_FORM, "orders", "delete", "orderno", false}};
    for (const auto& change : forms) {
        SCOPED_TRACE(change.form);
        HWND form = open_on(change.table, change.target, change.form);
        ASSERT_NE(form, 0);
        const int16_t column = column_of(form, "table1", change.column);
        driver.click_cell(change.form, "table1", 1, column);
        for (BYTE digit : {'5', '0', '0', '1'})
            driver.key(digit);
        driver.key(VK_TAB).run();
        EXPECT_EQ(cell(form, "table1", 1, column), "5001");
        if (change.is_update) {
            for (int16_t each = 1; each <= api_get_column_count(form, "table0"); ++each)
                EXPECT_EQ(cell(form, "table0", 1, each), "") << "value of column " << each;
            close(form);
        }
    }
    press(driver.form(DELETE_FORM), "execute");
    EXPECT_EQ(database->tool("select count(*) from orders where orderno <> 5001;"), "9\r\n");
    EXPECT_EQ(database->tool("select count(*) from orders;"), "9\r\n");
}

TEST_P(QueryPadUpdateAndDelete, AnUpdateChangesExactlyTheRowsItsConditionsName)
{
    ASSERT_EQ(database->tool("create table emp_before as select * from emp;"), "");
    HWND form = prepare_update();
    ASSERT_NE(form, 0);
    api_set_value(form, "table0", "", 1, column_of(form, "table0", "comm"));
    press(form, "execute");
    EXPECT_EQ(database->tool("select e.empno from emp e, emp_before b where e.empno = b.empno and e.sal = b.sal + 100"
                             " order by 1;"),
              database->tool("select empno from emp where deptno = 20 order by 1;"));
    EXPECT_EQ(database->tool("select count(*) from emp e, emp_before b where e.empno = b.empno and e.sal = b.sal;"),
              database->tool("select count(*) from emp where deptno <> 20;"));
    expect_result_window_shows("emp");
}

TEST_P(QueryPadUpdateAndDelete, ADeleteRemovesTheOrdersOfTheCustomersInLyonOnly)
{
    HWND form = prepare_delete();
    ASSERT_NE(form, 0);
    press(form, "execute");
    EXPECT_EQ(database->tool("select orderno from orders order by 1;"),
              "5004\r\n5005\r\n5006\r\n5007\r\n5009\r\n5010\r\n");
    expect_result_window_shows("orders");
}

TEST_P(QueryPadUpdateAndDelete, ARefusedUpdateRunsTheFailureStepAndOpensNoResultWindow)
{
    ASSERT_EQ(database->tool("create table steps (step varchar(20));"), "");
    load_profile(GetParam() == Engine::Postgresql ? "PGSQL" : "SQLITE", "insert into steps values ('change')",
                 "insert into steps values ('failure')");
    HWND form = open_on("emp", "update", UPDATE_FORM);
    ASSERT_NE(form, 0);
    // name is not null.
    api_set_value(form, "table0", "null", 1, column_of(form, "table0", "name"));
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    press(form, "execute");
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1) << "the refusal is told";
    EXPECT_EQ(platform::shown_message_boxes().back().caption, "!?!");
    EXPECT_NE(platform::shown_message_boxes().back().text.find("name"), std::string::npos)
        << "the update's own message, not the failure step's: " << platform::shown_message_boxes().back().text;
    EXPECT_EQ(database->tool("select count(*) from emp where name is null;"), "0\r\n");
    // The slot's columns were read after a change step first.
    EXPECT_EQ(database->tool("select step from steps;"), "change\r\nfailure\r\n");
    EXPECT_EQ(driver.form("sqlresu"), 0);
}

// A "~" in a condition would be read as an object reference: the city
// Ly~x~on would run as Lyon and delete its orders. The form refuses it.
TEST_P(QueryPadUpdateAndDelete, AConditionHoldingATildeRunsNothing)
{
    HWND form = prepare_delete();
    ASSERT_NE(form, 0);
    api_set_value(form, "table2", "Ly~x~on", 1, column_of(form, "table2", "city"));
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK);
    press(form, "execute");
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    EXPECT_EQ(platform::shown_message_boxes().back().text,
              "The request holds a \"~\", which a statement cannot carry: nothing is run.");
    EXPECT_EQ(database->tool("select count(*) from orders;"), "10\r\n");
    EXPECT_EQ(driver.form("sqlresu"), 0);
}

TEST_P(QueryPadUpdateAndDelete, ATableNotJoinedAsksBeforeTheStatementRuns)
{
    HWND form = prepare_delete();
    ASSERT_NE(form, 0);
    api_delete_item(form, "curjoins", 1);
    driver.answer_message_box(IDCANCEL);
    press(form, "execute");
    ASSERT_FALSE(platform::shown_message_boxes().empty());
    EXPECT_EQ(platform::shown_message_boxes().back().caption, "WARNING");
    EXPECT_EQ(platform::shown_message_boxes().back().text,
              "A cartesian product remains, possibly due to lack of joins! You may cancel and check join network "
              "before executing this costly request");
    EXPECT_EQ(database->tool("select count(*) from orders;"), "10\r\n");
    EXPECT_EQ(driver.form("sqlresu"), 0);
}

// A table and columns whose names are no plain identifiers: a blank, a
// quote, upper case.
class QueryPadChangesOfOddNames : public QueryPadUpdateAndDelete {
protected:
    void prepare_database() override
    {
        ASSERT_EQ(database->tool("CREATE TABLE \"Order Lines\" (\"line no\" integer, \"it's\" varchar(20),"
                                 " \"Qty\" integer);"
                                 "INSERT INTO \"Order Lines\" VALUES (1, 'O''Hara', 2), (2, 'O''Hara', 1),"
                                 " (3, 'Smith', 5);"),
                  "");
    }
    std::string lines() const { return database->tool("select \"line no\", \"Qty\" from \"Order Lines\" order by 1;"); }
};

TEST_P(QueryPadChangesOfOddNames, UpdateAndDeleteChangeTheRowsTheirConditionsName)
{
    HWND form = open_on("Order Lines", "update", UPDATE_FORM);
    ASSERT_NE(form, 0);
    api_set_value(form, "table0", "7", 1, column_of(form, "table0", "Qty"));
    api_set_value(form, "table1", "O'Hara", 1, column_of(form, "table1", "it's"));
    press(form, "execute");
    EXPECT_EQ(lines(), "1\t7\r\n2\t7\r\n3\t5\r\n");
    expect_result_window_shows("\"Order Lines\"");
    close(form);

    form = open_on("Order Lines", "delete", DELETE_FORM);
    ASSERT_NE(form, 0);
    api_set_value(form, "table1", "Smith", 1, column_of(form, "table1", "it's"));
    press(form, "execute");
    EXPECT_EQ(lines(), "1\t7\r\n2\t7\r\n");
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryPadChangesOfOddNames, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

INSTANTIATE_TEST_SUITE_P(Engines, QueryPadUpdateAndDelete, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

} // namespace

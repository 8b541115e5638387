// Links between table windows: a field dragged onto a field of another
// window makes a join, refused for a loop, a second source or a pair that
// exists; the join selection adds, deletes and confirms pairs; key marks;
// closing a window frees its joins; and the panel order.
#include "designer_driving.h"

#include "support/test_databases.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace formlink_testing;
using testing_support::Content;
using testing_support::Engine;
using testing_support::TestDatabase;

// The part of a JoinRecord that the tests compare as a whole, with the defaulted operator== making
// vectors of it comparable. Label, relation and button handle are left out and checked one by one.
struct JoinView {
    HWND source;
    int source_item;
    HWND destination;
    int destination_item;
    bool has_button;
    bool operator==(const JoinView&) const = default;
};

// Walks the whole capacity, because free entries can lie between used ones. The result is in the
// order of the entries, not of the drops: a pair that takes a freed entry 0 comes first although
// it was dropped last.
std::vector<JoinView> joins_in_use()
{
    std::vector<JoinView> joins;
    for (int i = 0; i < designer().join_capacity; ++i) {
        const JoinRecord* join = join_at(i);
        if (join->in_use)
            joins.push_back({join->source_window, join->source_item, join->destination_window, join->destination_item,
                             join->has_button != 0});
    }
    return joins;
}

// Copies the raw array with its free entries, so a refused drop that writes into an unused entry
// is noticed too. The explicit length keeps the zero bytes in the string.
std::string join_bytes()
{
    return std::string(reinterpret_cast<const char*>(designer().join_records),
                       static_cast<size_t>(designer().join_capacity) * JOIN_RECORD_SIZE);
}

// The item numbers chosen for a table window (its column of
// FORM_SELFIELDS_TEMP), empty cells left out.
std::vector<std::string> chosen_fields(HWND window)
{
    HWND area = designer().design_area;
    // A table window's row in HIDDEN_TABLE_FORM is also its column number in FORM_SELFIELDS_TEMP,
    // so the column moves when a window listed before it is closed.
    int column = find_table_window_row(window);
    std::vector<std::string> chosen;
    int rows = api_get_row_count(area, "FORM_SELFIELDS_TEMP");
    // Rows count from 1, and all tables share one row count, so a table with fewer chosen fields
    // has empty cells to pass over.
    for (int row = 1; row <= rows; ++row) {
        std::string text = cell(area, "FORM_SELFIELDS_TEMP", row, column);
        if (!text.empty())
            chosen.push_back(text);
    }
    return chosen;
}

// emp's fields: 1 empno, 2 name, 3 job, 4 mgr, 5 hiredate, 6 sal, 7 comm,
// 8 deptno; dept's: 1 deptno, 2 dname, 3 loc, 4 code; orders': 1 orderno,
// 2 custno, 3 empno.
enum {
    // Item numbers count from 1, as the join records and FORM_SELFIELDS_TEMP hold them. Positions
    // in a list box count from 0, which is why the tests subtract 1 there: EMP_JOB is 3 and stands
    // at position 2.
    EMP_EMPNO = 1,
    EMP_NAME = 2,
    EMP_JOB = 3,
    EMP_DEPTNO = 8,
    DEPT_DEPTNO = 1,
    DEPT_DNAME = 2,
    ORDERS_ORDERNO = 1,
    ORDERS_CUSTNO = 2,
    ORDERS_EMPNO = 3
};

// Starts each test with dept, emp and orders open and no links. The steps put into the driver are
// carried out by run(), so what a step changes can be checked only after it.
class LinkEditing : public testing::Test {
protected:
    void SetUp() override
    {
        // Created before the designer starts, so that the table list holds it from the beginning;
        // its first column has a blank in the name for the key mark test.
        ASSERT_EQ(database.tool("create table people (\"first name\" varchar(20), id integer);"), "");
        answer_logon(driver, database.connect_texts());
        ASSERT_TRUE(driver.start(designer_start()));
        main = driver.form("formlink");
        // customer, dept, emp, orders, people: open dept, emp and orders.
        for (int item : {1, 2, 3})
            double_click_item(driver, "formlink", "SQLLIST", item);
        driver.run();
        // Must hold before the handles are read: window_of_row() converts a cell with std::stoul,
        // which throws on an empty text.
        ASSERT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 3);
        dept = window_of_row(1);
        emp = window_of_row(2);
        orders = window_of_row(3);
    }
    // Column 2 holds the window handle as a decimal number.
    HWND window_of_row(int row) { return static_cast<HWND>(std::stoul(cell(main, "HIDDEN_TABLE_FORM", row, 2))); }

    // The warning a drop gives, and that it leaves the join array as it was.
    void expect_refused(HWND from, int from_item, HWND to, int to_item, const std::string& warning)
    {
        // Taken before the drop, so that the comparison covers every byte of the array and not
        // only the entries in use.
        std::string before = join_bytes();
        size_t boxes = platform::shown_message_boxes().size();
        // The answer is arranged before the drop, because the box opens while run() is still busy
        // with the drag.
        driver.answer_message_box(IDOK);
        drag_field(driver, from, from_item, to, to_item).run();
        EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{warning});
        EXPECT_EQ(platform::shown_message_boxes().back().caption, "Quenloft");
        EXPECT_EQ(join_bytes(), before) << "the join array is unchanged";
    }

    // Opens the link's join selection through its button and runs the
    // steps inside it.
    void in_join_selection(const std::function<void()>& steps)
    {
        driver.click("butwnd", "ID_BUTTON");
        // The steps that follow need the form, so the queue waits here until it is open.
        driver.then([] {}, [this] { return driver.form("joinsel") != 0; });
        // The steps are only queued by this call and carried out by the run() below. They must end
        // with OK or Cancel, since the form is expected to be gone afterwards, and whatever reads
        // the form belongs inside a then().
        steps();
        driver.run();
        EXPECT_EQ(driver.form("joinsel"), 0);
    }

    // Declared before the driver and so destroyed after it: the database is still there while the
    // driver is taken down.
    TestDatabase database{Engine::Sqlite, Content::Sample};
    FormDriver driver;
    HWND main = 0, dept = 0, emp = 0, orders = 0;
};

TEST_F(LinkEditing, ADropMakesANewLinkWithItsButtonAndAToOneRelation)
{
    // Opening the tables has already marked the design as changed, so the flag is cleared to show
    // that the drop sets it.
    designer().is_dirty = 0;
    drag_field(driver, emp, EMP_DEPTNO, dept, DEPT_DEPTNO).run();
    ASSERT_EQ(joins_in_use(), (std::vector<JoinView>{{emp, EMP_DEPTNO, dept, DEPT_DEPTNO, true}}));
    const JoinRecord* join = join_at(designer().current_join);
    EXPECT_EQ(join->relation, TO_ONE);
    EXPECT_STREQ(join->label, "");
    // The handle must also be that of the open "butwnd" form, which ties the record to the button
    // on the screen.
    EXPECT_NE(join->button_window, 0);
    EXPECT_EQ(driver.form("butwnd"), join->button_window);
    EXPECT_EQ(designer().is_dirty, 1);
    EXPECT_TRUE(chosen_fields(emp).empty()) << "without auto-select no field is chosen";
}

TEST_F(LinkEditing, ADropIsRefusedForASecondSourceALoopOrAPairThatExists)
{
    drag_field(driver, emp, EMP_DEPTNO, dept, DEPT_DEPTNO).run();
    ASSERT_EQ(joins_in_use().size(), 1u);
    {
        SCOPED_TRACE("second source");
        // dept is already the destination of emp, so orders cannot become a second source for it.
        expect_refused(orders, ORDERS_EMPNO, dept, DEPT_DEPTNO, "You cannot have two destinations for the same table !");
    }
    {
        SCOPED_TRACE("loop");
        // The link runs from emp to dept; the same fields dragged back would lead from dept to emp
        // again.
        expect_refused(dept, DEPT_DEPTNO, emp, EMP_DEPTNO, "Invalid loop condition !");
    }
    {
        SCOPED_TRACE("same pair");
        expect_refused(emp, EMP_DEPTNO, dept, DEPT_DEPTNO, "A link between the fields selected already exists!");
    }
}

TEST_F(LinkEditing, ASecondDropFromTheSameSourceAddsAPairThroughTheJoinSelection)
{
    drag_field(driver, emp, EMP_DEPTNO, dept, DEPT_DEPTNO).run();
    // The label is given before the second pair is made, so that the next opening of the form can
    // show whether it was kept.
    in_join_selection([&] { driver.type("joinsel", "ID_LABEL", "staff").click("joinsel", "ID_OK"); });
    std::vector<std::string> pairs;
    std::string label;
    drag_field(driver, emp, EMP_NAME, dept, DEPT_DNAME);
    // This time the drop itself opens the join selection, without a click on the button. The pairs
    // and the label are copied while the form is open, since OK closes it.
    driver.then(
        [&] {
            pairs = list_items(control_of(driver.form("joinsel"), "ID_CURJOINS"));
            label = driver.value("joinsel", "ID_LABEL");
        },
        [&] { return driver.form("joinsel") != 0; });
    driver.click("joinsel", "ID_OK").run();
    EXPECT_EQ(pairs, (std::vector<std::string>{"deptno = deptno", "name = dname"}));
    EXPECT_EQ(label, "staff") << "the link's label, once";
    EXPECT_STREQ(join_at(0)->label, "staff");
    // A link has one button however many pairs it holds; the first pair keeps it and the added one
    // has none.
    EXPECT_EQ(joins_in_use(), (std::vector<JoinView>{{emp, EMP_DEPTNO, dept, DEPT_DEPTNO, true},
                                                     {emp, EMP_NAME, dept, DEPT_DNAME, false}}));
    // Both name and dname are item 2. The first pair's fields, 8 in emp and 1 in dept, stay
    // unchosen because OK chooses the fields of the added pair only.
    EXPECT_EQ(chosen_fields(emp), std::vector<std::string>{"2"}) << "a confirmed pair chooses its fields";
    EXPECT_EQ(chosen_fields(dept), std::vector<std::string>{"2"});
}

TEST_F(LinkEditing, CancelDiscardsAnAddedPairAndKeepsADeletedOne)
{
    drag_field(driver, emp, EMP_DEPTNO, dept, DEPT_DEPTNO).run();
    std::vector<JoinView> one_pair = joins_in_use();
    in_join_selection([&] {
        // List positions count from 0, so name and dname, both item 2, are clicked at position 1.
        driver.click_item("joinsel", "ID_LIST_1", EMP_NAME - 1)
            .click_item("joinsel", "ID_LIST_2", DEPT_DNAME - 1)
            .click("joinsel", "ID_ADD")
            .then([&] { EXPECT_EQ(joins_in_use().size(), 2u) << "pending until OK"; })
            .click("joinsel", "ID_CANCEL");
    });
    EXPECT_EQ(joins_in_use(), one_pair);
    in_join_selection([&] {
        driver.click("joinsel", "ID_DELETE").click("joinsel", "ID_CANCEL");
    });
    EXPECT_EQ(joins_in_use(), one_pair);
    // Deleting first only marks the pair, which joins_in_use() does not show; Cancel has to take
    // the mark back as well.
    EXPECT_EQ(join_at(designer().current_join)->marked_for_deletion, 0);
}

TEST_F(LinkEditing, DeletingThePairWithTheButtonHandsTheLinkToAnotherPair)
{
    drag_field(driver, emp, EMP_DEPTNO, dept, DEPT_DEPTNO).run();
    // Kept from before the deletion, to check later that this very window was destroyed and not
    // handed on.
    HWND first_button = driver.form("butwnd");
    drag_field(driver, emp, EMP_NAME, dept, DEPT_DNAME);
    driver.click("joinsel", "ID_OK").run();
    ASSERT_EQ(joins_in_use().size(), 2u);
    EXPECT_TRUE(IsWindowEnabled(designer().design_area)) << "the join selection gives the design area back";
    in_join_selection([&] {
        // Position 0 is deptno = deptno, the pair that carries the button.
        driver.click_item("joinsel", "ID_CURJOINS", 0)
            .click("joinsel", "ID_DELETE")
            .click("joinsel", "ID_JOIN_TO_MANY")
            .type("joinsel", "ID_LABEL", "by department")
            .click("joinsel", "ID_OK");
    });
    // The remaining pair now has the button, and it must also carry the relation and label set in
    // the same visit to the form.
    ASSERT_EQ(joins_in_use(), (std::vector<JoinView>{{emp, EMP_NAME, dept, DEPT_DNAME, true}}));
    const JoinRecord* link = join_at(designer().current_join);
    EXPECT_EQ(link->relation, TO_MANY);
    EXPECT_STREQ(link->label, "by department");
    EXPECT_FALSE(IsWindow(first_button));
    EXPECT_TRUE(IsWindow(link->button_window));
    EXPECT_EQ(chosen_fields(emp), std::vector<std::string>{"2"}) << "the deleted pair's fields are released";
}

// A pair that took a free entry before the link's button: a further drop
// onto the link edits the link's own relation and label.
TEST_F(LinkEditing, APairDroppedOnALinkEditsTheRelationAndLabelOfItsButton)
{
    drag_field(driver, emp, EMP_DEPTNO, dept, DEPT_DEPTNO).run();
    drag_field(driver, emp, EMP_EMPNO, orders, ORDERS_EMPNO).run();
    // Closing dept frees entry 0, while the link from emp to orders stays in entry 1 with its
    // button. The next pair for orders then takes entry 0, so the first entry of the link is not
    // the one with the button.
    driver.then([&] { PostMessage(dept, WM_SYSCOMMAND, SC_CLOSE, 0); }).run();
    drag_field(driver, emp, EMP_NAME, orders, ORDERS_CUSTNO);
    driver.click("joinsel", "ID_JOIN_TO_MANY").type("joinsel", "ID_LABEL", "sales").click("joinsel", "ID_OK").run();
    ASSERT_TRUE(join_at(0)->in_use && !join_at(0)->has_button) << "the pair took the first entry";
    ASSERT_TRUE(join_at(1)->has_button);

    bool is_to_many = false;
    std::string label;
    drag_field(driver, emp, EMP_JOB, orders, ORDERS_ORDERNO);
    // Reads what the form shows on opening: TO_MANY and "sales" come from entry 1, so a form
    // filled from entry 0, the first pair found, would fail here.
    driver.then(
        [&] {
            is_to_many = api_get_check(driver.form("joinsel"), "ID_JOIN_TO_MANY") != 0;
            label = driver.value("joinsel", "ID_LABEL");
        },
        [&] { return driver.form("joinsel") != 0; });
    driver.click("joinsel", "ID_JOIN_TO_1").click("joinsel", "ID_OK").run();
    EXPECT_TRUE(is_to_many);
    EXPECT_EQ(label, "sales");
    EXPECT_EQ(join_at(1)->relation, TO_ONE) << "the link's button carries the new relation";
    // The relation is kept only in the entry with the button; the pair in entry 0 stays at 0 after
    // the change.
    EXPECT_EQ(join_at(0)->relation, 0);
}

TEST_F(LinkEditing, AKeyMarkTogglesAndAJoinedFieldStaysChosen)
{
    drag_field(driver, emp, EMP_DEPTNO, dept, DEPT_DEPTNO).run();
    const struct {
        int item;
        const char* name;
        // job is in no link, so unmarking it leaves nothing chosen. deptno is the link's source
        // field, so item 8 stays. job comes first because the check of deptno expects a column
        // that is empty before it.
        std::vector<std::string> chosen_after_unmarking;
    } fields[] = {{EMP_JOB, "job", {}}, {EMP_DEPTNO, "deptno", {"8"}}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        double_click_field(driver, emp, f.item).run();
        EXPECT_EQ(list_items(field_list(emp)).at(f.item - 1), std::string(f.name) + "   (PK)");
        EXPECT_EQ(chosen_fields(emp), std::vector<std::string>{std::to_string(f.item)});
        double_click_field(driver, emp, f.item).run();
        EXPECT_EQ(list_items(field_list(emp)).at(f.item - 1), f.name);
        EXPECT_EQ(chosen_fields(emp), f.chosen_after_unmarking);
    }
}

// A column whose name holds a blank keeps it whole: its key mark is cut
// alone, in the list and in the definition, which would otherwise name a
// column the table does not have.
TEST_F(LinkEditing, AFieldNameWithABlankStaysWholeThroughItsKeyMark)
{
    // people is at position 4 of the list, after customer, dept, emp and orders, and its window
    // becomes row 4 behind the three that are open.
    double_click_item(driver, "formlink", "SQLLIST", 4).run();
    HWND people = window_of_row(4);
    ASSERT_EQ(list_items(field_list(people)).at(0), "first name");
    double_click_field(driver, people, 1).run();
    EXPECT_EQ(list_items(field_list(people)).at(0), "first name   (PK)");
    double_click_field(driver, people, 1).run();
    EXPECT_EQ(list_items(field_list(people)).at(0), "first name");

    // Marked again, with a key in every other panel, it is stored under its
    // name as key 1.
    for (auto [window, item] : {std::pair{people, 1}, {dept, DEPT_DEPTNO}, {emp, EMP_EMPNO}, {orders, ORDERS_ORDERNO}})
        double_click_field(driver, window, item);
    driver.run();
    // The result 1 is expected for success; PANEL_TABLE is read only after it.
    ASSERT_EQ(build_form_definition(), 1);
    int rows = api_get_row_count(designer().design_area, "PANEL_TABLE");
    // Columns 3 and 8 of the people row are compared with the field's name and its key number.
    // Without such a row the vector stays empty and the comparison fails.
    std::vector<std::string> people_key;
    for (int row = 1; row <= rows; ++row)
        if (cell(designer().design_area, "PANEL_TABLE", row, 1) == "people")
            people_key = {cell(designer().design_area, "PANEL_TABLE", row, 3),
                          cell(designer().design_area, "PANEL_TABLE", row, 8)};
    EXPECT_EQ(people_key, (std::vector<std::string>{"first name", "1"}));
}

TEST_F(LinkEditing, ClosingATableWindowFreesItsJoinsAndTheirButtons)
{
    drag_field(driver, emp, EMP_DEPTNO, dept, DEPT_DEPTNO).run();
    drag_field(driver, emp, EMP_EMPNO, orders, ORDERS_EMPNO).run();
    ASSERT_EQ(joins_in_use().size(), 2u);
    // Read before the close, since the record is given up together with the window.
    HWND dept_button = join_at(0)->button_window;
    driver.then([&] { PostMessage(emp, WM_SYSCOMMAND, SC_CLOSE, 0); }).run();
    // emp is the source of both links, so closing this one window must free both, though dept and
    // orders stay open.
    EXPECT_TRUE(joins_in_use().empty());
    EXPECT_FALSE(IsWindow(dept_button));
    EXPECT_EQ(driver.form("butwnd"), 0);
    EXPECT_EQ(api_get_row_count(main, "HIDDEN_TABLE_FORM"), 2);
    // The rows below the closed window move up: orders was row 3 and is now row 2.
    EXPECT_EQ(cell(main, "HIDDEN_TABLE_FORM", 2, 1), "orders");
    EXPECT_EQ(designer().table_window_count, 2);
}

TEST_F(LinkEditing, ThePanelOrderPutsToOneDestinationsBeforeToManyOnes)
{
    drag_field(driver, emp, EMP_DEPTNO, dept, DEPT_DEPTNO).run();
    drag_field(driver, emp, EMP_EMPNO, orders, ORDERS_EMPNO).run();
    ASSERT_EQ(joins_in_use().size(), 2u);
    // A dropped link starts as TO_ONE, so only the dept link is changed. dept comes first both in
    // opening order and in the join array, so finding it behind orders shows that the relation
    // decides.
    join_at(0)->relation = TO_MANY;
    order_panels();
    int count = 0;
    const HWND* order = panel_order(&count);
    // panel_order() gives a pointer and a count, so the handles are copied into a vector to be
    // compared.
    EXPECT_EQ(std::vector<HWND>(order, order + count), (std::vector<HWND>{emp, orders, dept}));
}

} // namespace

// Panel requests on forms opened from form sources: paging through the
// rows fetched, details that follow their master by and-conditions or IN
// lists, what each kind of object shows, lookups, the request's events and
// the errors of the panel's own session. Paging and details run on SQLite
// and on the test run's PostgreSQL server.
#include "panel_fixture.h"

#include "runtime/script/run_fixture.h"

using panel_test::edit_box;
using panel_test::form_of;
using panel_test::lines_of;
using panel_test::object_at;
using znlsql_tests::Engine;

namespace {

// Seven rows whose ids equal their places in the order of id, so an expected row number can be
// read as an id. On three lines the pages start at rows 1, 4 and 7, and the last page holds one
// row.
const char* const people_rows = "CREATE TABLE people(id INTEGER, name VARCHAR(20));"
                                "INSERT INTO people VALUES (1, 'Ann');"
                                "INSERT INTO people VALUES (2, 'Ben');"
                                "INSERT INTO people VALUES (3, 'Cat');"
                                "INSERT INTO people VALUES (4, 'Dan');"
                                "INSERT INTO people VALUES (5, 'Eve');"
                                "INSERT INTO people VALUES (6, 'Fay');"
                                "INSERT INTO people VALUES (7, 'Gus');";

// The last row pairs order 1 with Bob, which no order does. Conditions pair by pair (order_id = 1
// and customer = 'Ada') leave it out. IN lists check each column by itself, so 1 and 'Bob' both
// pass and the row is fetched, although no master row matches it.
const char* const order_rows = "CREATE TABLE orders(id INTEGER, customer VARCHAR(20));"
                               "INSERT INTO orders VALUES (1, 'Ada');"
                               "INSERT INTO orders VALUES (2, 'Bob');"
                               "INSERT INTO orders VALUES (3, 'Cy');"
                               "CREATE TABLE lines(order_id INTEGER, customer VARCHAR(20), item VARCHAR(20));"
                               "INSERT INTO lines VALUES (1, 'Ada', 'pen');"
                               "INSERT INTO lines VALUES (1, 'Ada', 'ink');"
                               "INSERT INTO lines VALUES (2, 'Bob', 'cup');"
                               "INSERT INTO lines VALUES (3, 'Cy', 'hat');"
                               "INSERT INTO lines VALUES (1, 'Bob', 'odd');";


// What the panel tests do on a form of either engine.
class PanelForm : public sql_test::SqlForm {
public:
    // The default lets the plain fixture below run on SQLite without naming an engine; the
    // parameterised one passes its own.
    explicit PanelForm(Engine engine = Engine::Sqlite)
        : SqlForm(engine)
    {
    }

    // Must run before access(), which uses the session connected here. A failed ASSERT_NE in a
    // helper leaves just the helper, so the test's body goes on with session 0.
    void open(const std::string& source)
    {
        open_form(source, "PANELS.ZNL");
        session = connect();
        ASSERT_NE(session, 0);
    }
    // The id is the panel's, not an object's. The table comes before the keys here, the other way
    // round than in panel_access.
    DWORD access(int id, const char* name, const char* table, const char* keys = "")
    {
        return panel_access(form, id, name, session, keys, table);
    }
    PanelRecord* panel(DWORD handle) const { return find_panel_by_handle(handle); }
    // Looks the panel up and uses the record without a check, so the handle must be that of a live
    // panel.
    std::string request_text(DWORD handle) const { return object_text(form, panel(handle)->request_object); }
    // The values of the column's objects, line by line, joined by blanks.
    std::string shown(const std::string& prefix, int lines) const
    {
        // An empty line adds nothing but its separator: three empty lines give two blanks, and
        // "Gus" on the first of three gives "Gus" with two blanks after it.
        std::string out;
        for (int line = 1; line <= lines; ++line)
            out += (line > 1 ? " " : "") + value((prefix + "." + std::to_string(line)).c_str());
        return out;
    }

    int session = 0;
};

// PanelForm is no gtest fixture itself, so the same helpers can stand beside testing::Test here
// and beside TestWithParam below. Each fixture therefore has to call set_up and tear_down on its
// own.
class PanelRequests : public testing::Test, public PanelForm {
protected:
    void SetUp() override { set_up(); }
    void TearDown() override
    {
        // The veto test sets Panel, Veto and Log; they are freed here so that a later test does
        // not start with them.
        free_global_vars();
        tear_down();
    }
};

// Its tests run no script and set no global variables, so the teardown has none to free.
class PanelRequestsOnEachEngine : public testing::TestWithParam<Engine>, public PanelForm {
protected:
    // gtest sets the parameter before it constructs the fixture, so GetParam can already be used
    // here.
    PanelRequestsOnEachEngine()
        : PanelForm(GetParam())
    {
    }
    void SetUp() override { set_up(); }
    void TearDown() override { tear_down(); }
};

TEST_P(PanelRequestsOnEachEngine, PagesMoveByTheVisibleLines)
{
    tool(people_rows);
    open(form_of(lines_of("p", {"id", "name"}, 3)));
    DWORD handle = access(1, "p", "people", "id");
    ASSERT_NE(handle, 0u);
    // Without an order the database may return the rows in any sequence, and the names expected
    // line by line would not be certain.
    EXPECT_EQ(panel_set_order_by(handle, "id"), 1);
    ASSERT_EQ(panel_request(handle), 7);
    EXPECT_EQ(request_text(handle), "select \r\nid ,\r\nname\r\n from people\r\n order by id");
    EXPECT_EQ(shown("p.name", 3), "Ann Ben Cat");

    // 1, 4, 7, then one page of empty lines for new rows, and no further.
    for (int top : {4, 7, 8, 8}) {
        // The step is the three visible lines: 1 + 3 = 4 and 4 + 3 = 7. The next would be 10, but
        // the top is held at 8, one past the seven rows. The fourth call moves nothing and still
        // returns 1.
        EXPECT_EQ(panel_next(handle), 1);
        EXPECT_EQ(panel(handle)->top_row, top);
    }
    EXPECT_EQ(shown("p.name", 3), "  ");
    EXPECT_EQ(panel_last(handle), 1);
    // The last page starts at the last row itself, not at row 5, where three rows would fill the
    // lines.
    EXPECT_EQ(panel(handle)->top_row, 7);
    EXPECT_EQ(shown("p.name", 3), "Gus  ") << "the last row and two empty lines";
    // The current row is not the top row: it is 0 here while the top is 7.
    EXPECT_EQ(panel_current_row(handle), 0);

    EXPECT_EQ(panel_goto_row(handle, 2), 2);
    // A full page back from row 2 would start at 2 - 3 = -1, so the top is held at 1.
    EXPECT_EQ(panel_prior(handle), 1);
    EXPECT_EQ(panel(handle)->top_row, 1);
    EXPECT_EQ(panel_goto_row(handle, 0), 1) << "row 0 moves nothing";
    EXPECT_EQ(panel_goto_row(handle, -5), 1);
    EXPECT_EQ(panel_goto_row(handle, 99), 7) << "at most the last row";

    panel_set_options(handle, 0x21);
    // Back to row 1, so that the same steps run again under the new option: 4, 7, and then 7 where
    // it was 8 before.
    panel_first(handle);
    for (int top : {4, 7, 7}) {
        panel_next(handle);
        EXPECT_EQ(panel(handle)->top_row, top) << "option 0x20 stops at the last row";
    }

    EXPECT_EQ(panel_clear(handle), 1);
    EXPECT_EQ(panel(handle)->row_count, 0);
    EXPECT_EQ(shown("p.name", 3), "  ");
    // The clear dropped the rows but not the request, which runs again without being set up anew.
    // The lines then show rows 1 to 3, although the top was at 7 before the clear.
    EXPECT_EQ(panel_rerun(handle), 7);
    EXPECT_EQ(shown("p.id", 3), "1 2 3");
}

// Two masters of different height over the same tables, each with its own detail on one form. The
// prefixes one, e, m and d keep the four panels' objects apart.
TEST_P(PanelRequestsOnEachEngine, DetailsFollowTheirMaster)
{
    tool(order_rows);
    std::vector<std::string> names = lines_of("m", {"id", "customer"}, 3);
    for (const std::string& name : lines_of("d", {"order_id", "customer", "item"}, 3))
        names.push_back(name);
    // Names without a line number give a panel of one visible line, which is what makes the first
    // master use plain conditions instead of lists.
    for (const char* name : {"one.id", "one.customer", "e.order_id", "e.customer", "e.item"})
        names.push_back(name);
    open(form_of(names));

    // A master of one line: one condition per link pair.
    DWORD one = access(1, "one", "orders");
    DWORD single = access(2, "e", "lines");
    ASSERT_EQ(panel_link(one, single, "id;customer", "order_id;customer"), 1);
    // Puts "ink" before "pen", although "pen" was inserted first.
    panel_set_order_by(single, "item");
    // The master's request also runs that of its linked detail: the checks below read the detail's
    // text and rows without a request of its own. The result, 3, counts the master's rows alone.
    ASSERT_EQ(panel_request(one), 3);
    EXPECT_EQ(request_text(single),
              "select \r\norder_id ,\r\ncustomer ,\r\nitem\r\n from lines\r\n where order_id = 1\r\n"
              " and customer ='Ada'\r\n order by item");
    // The pen and ink of order 1 and Ada; the row of order 1 and Bob fails the second condition.
    EXPECT_EQ(panel(single)->row_count, 2);
    EXPECT_EQ(value("e.item"), "ink");
    // With one visible line a page is one row, so the master moves to order 2 of Bob and the
    // detail is fetched again.
    panel_next(one);
    EXPECT_EQ(value("e.item"), "cup");
    panel_last(one);
    // From row 3, the last, on to row 4, which holds nothing.
    panel_next(one);
    EXPECT_EQ(value("one.id"), "") << "the page of empty lines";
    EXPECT_EQ(panel(single)->row_count, 0) << "a master line without a value clears the detail";
    EXPECT_EQ(value("e.item"), "");

    // A master of three lines: one IN list per pair, and each detail line
    // shows the row of the master's row on its line.
    DWORD master = access(3, "m", "orders");
    DWORD detail = access(4, "d", "lines");
    ASSERT_EQ(panel_link(master, detail, "id;customer", "order_id;customer"), 1);
    panel_set_order_by(detail, "order_id, item");
    panel_set_order_by(master, "id");
    // Both orders are set before this call because it runs the two requests, master and detail.
    ASSERT_EQ(panel_request(master), 3);
    EXPECT_EQ(request_text(detail), "select \r\norder_id ,\r\ncustomer ,\r\nitem\r\n from lines\r\n"
                                    " where order_id in (  1\r\n, 2\r\n, 3\r\n)\r\n"
                                    " and customer in ( 'Ada'\r\n,'Bob'\r\n,'Cy'\r\n)\r\n order by order_id, item");
    // All rows of the table, the one of order 1 and Bob included, since both of its values are in
    // the lists.
    EXPECT_EQ(panel(detail)->row_count, 5);
    EXPECT_EQ(shown("d.item", 3), "ink cup hat");

    // Empty master lines are left out of the lists.
    panel_set_where(master, "id < 3");
    // Orders 1 and 2 remain, so the lists hold 1, 2 and Ada, Bob. That lets in pen, ink, cup and
    // odd, four rows, and leaves out hat.
    ASSERT_EQ(panel_request(master), 2);
    EXPECT_EQ(panel(detail)->row_count, 4);
    EXPECT_EQ(shown("d.item", 3), "ink cup ");
}

INSTANTIATE_TEST_SUITE_P(Engines, PanelRequestsOnEachEngine, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         znlsql_tests::engine_name);

TEST_F(PanelRequests, ObjectsShowTheirCellsByKind)
{
    // The first row has a value for each kind of object. The others matter just for their mark, so
    // the rest of their cells is NULL.
    tool("CREATE TABLE marks(v VARCHAR(5), born DATE, amount VARCHAR(10), city VARCHAR(10));"
         "INSERT INTO marks VALUES ('1', '2020-12-31', '1,234', 'Lyon');"
         "INSERT INTO marks VALUES ('Y', NULL, NULL, NULL);"
         "INSERT INTO marks VALUES ('y', NULL, NULL, NULL);"
         "INSERT INTO marks VALUES ('T', NULL, NULL, NULL);"
         "INSERT INTO marks VALUES ('t', NULL, NULL, NULL);"
         "INSERT INTO marks VALUES (' x', NULL, NULL, NULL);"
         "INSERT INTO marks VALUES ('0', NULL, NULL, NULL);"
         "INSERT INTO marks VALUES ('N', NULL, NULL, NULL);");
    std::string source = form_of({});
    const char* check = "style 105\nstyle.button_type 2\nstyle.window_style 0x40010003\ndata \"\"\n";
    // The buttons take ids 2 to 9, which is why the next objects start at 10. Eight lines for
    // eight rows show every mark at once, while the boxes of one line show the first row.
    for (int line = 1; line <= 8; ++line)
        source += object_at("Button", 1 + line, "k.v." + std::to_string(line), check);
    source += object_at("InputBox", 10, "k.born", "style 406\nstyle.input_type 0x10\nstyle.max_length 10\n") +
              object_at("InputBox", 11, "k.amount", "style 406\nstyle.input_type 0x4\nstyle.max_length 10\n") +
              object_at("ListBox", 12, "k.city",
                        "style 105\nstyle.window_style 0x40A10001\ndata \"Paris\\r\\nLyon\\r\\nNice\"\n");
    open(source);
    DWORD handle = access(1, "k", "marks");
    ASSERT_NE(handle, 0u);
    ASSERT_EQ(panel_request(handle), 8);
    std::string checks;
    for (int line = 1; line <= 8; ++line)
        checks += api_get_check(form, ("k.v." + std::to_string(line)).c_str()) ? '1' : '0';
    // The table store's cell reader skips a cell's leading blanks, so " x"
    // reaches its button as "x".
    EXPECT_EQ(checks, "11111000") << "1, Y, y, T and t check a button";
    EXPECT_EQ(value("k.born"), "12/31/20") << "in the [intl] date order, as the date box lays it out";
    // The box may pad the number on the left, so the blanks are cut off before comparing. A value
    // of nothing but blanks would make substr throw.
    std::string amount = value("k.amount");
    EXPECT_EQ(amount.substr(amount.find_first_not_of(' ')), "1234") << "a number box takes no thousands separators";
    // List lines count from 1, so Lyon after Paris is 2, and 0 after the clear means that no line
    // is selected.
    EXPECT_EQ(api_get_current_row(form, "k.city"), 2);
    EXPECT_EQ(panel_clear(handle), 1);
    EXPECT_EQ(api_get_check(form, "k.v.1"), 0);
    EXPECT_EQ(api_get_current_row(form, "k.city"), 0);
}

TEST_F(PanelRequests, LookupsFollowTheFirstLine)
{
    tool(people_rows);
    open(form_of(lines_of("p", {"id", "name"}, 3), "object Table 20 \"ids\"\nrect 300 10 500 200\nstyle 722\n"
                                                   "style.row_count 0\nstyle.column_count 1\n\n"));
    DWORD handle = access(1, "p", "people");
    panel_set_order_by(handle, "id");
    // The text by itself would select all seven ids. The filter column narrows it to the name on
    // the panel's first line: Ann gives 1, and after panel_last Gus gives 7.
    ASSERT_EQ(panel_add_lookup(handle, 0, "name", "ids", "'select id from people'"), 1);
    ASSERT_EQ(panel_request(handle), 7);
    EXPECT_EQ(value("ids"), "1\r\n");
    EXPECT_EQ(object_text(form, panel(handle)->request_object), "select \r\nid ,\r\nname\r\n from people\r\n order by id")
        << "the request object holds the request again";
    panel_last(handle);
    EXPECT_EQ(value("ids"), "7\r\n");
    // From row 7 to the empty page at row 8, where the first line has no name to filter by.
    panel_next(handle);
    EXPECT_EQ(value("ids"), "") << "an empty filter empties the target and runs nothing";
}

TEST_F(PanelRequests, AVetoedRequestLeavesTheRows)
{
    tool(people_rows);
    script_test::compile_script(dir, "PANELS", panel_test::event_script);
    // The mask 0x800 is 2048, the group of all events checked here: 2048 (0x800) and 2064 (0x810)
    // around a request, and 2052 (0x804) for a clear.
    open(form_of(lines_of("p", {"id", "name"}, 2), panel_test::panel_object(20, "p", "0x800")));
    DWORD handle = access(1, "p", "people");
    // The script reads this handle to know which panel's event to cancel.
    set_global_number("Panel", handle);
    // No event has number 0, so nothing is vetoed yet.
    set_global_number("Veto", 0);
    panel_set_order_by(handle, "id");
    ASSERT_EQ(panel_request(handle), 7);
    // A panel event names no object, so nothing follows the colon.
    EXPECT_EQ(script_test::global_text("Log"), "2048: 2064: ");
    // Moves to rows 3 and 4, so that the check for "Cat Dan" also shows that the veto kept the
    // position.
    panel_next(handle);
    set_global_number("Veto", 2048);
    set_global_string("Log", "");
    // Had the request run, it would have fetched just rows 6 and 7, so a count of 7 shows that it
    // did not.
    panel_set_where(handle, "id > 5");
    EXPECT_EQ(panel_request(handle), 0);
    EXPECT_EQ(script_test::global_text("Log"), "2048: ");
    EXPECT_EQ(panel(handle)->row_count, 7);
    EXPECT_EQ(shown("p.name", 2), "Cat Dan");

    set_global_number("Veto", 2052);
    EXPECT_EQ(panel_clear(handle), 0);
    EXPECT_EQ(panel(handle)->row_count, 7) << "a vetoed clear leaves the rows too";
}

TEST_F(PanelRequests, APanelReportsTheErrorsOfItsOwnSession)
{
    tool(people_rows);
    open(form_of({"p.name"}));
    // open() has connected session 1; the panel gets this second one, so the two can differ in
    // status.
    int second = connect();
    ASSERT_EQ(second, 2);
    DWORD handle = panel_access(form, 1, "p", second, "", "people");
    ASSERT_NE(handle, 0u);
    // The table has no such column, so the statement fails in the database.
    panel_set_where(handle, "nothing = 1");
    // Leaves session 1 with a statement that worked, so an error reported there could come just
    // from mixing up the sessions.
    execute_sql(form, session, "", "select 1", 0);
    EXPECT_EQ(panel_request(handle), 0);
    LONG error = panel_last_error(handle);
    EXPECT_NE(error, 0);
    EXPECT_EQ(error, session_status(form, second));
    EXPECT_EQ(first_session_status(form), 0) << "session 1 had no error to report";
    // An empty text takes the condition away; the request that then succeeds also resets the
    // panel's error.
    panel_set_where(handle, "");
    EXPECT_EQ(panel_request(handle), 7);
    EXPECT_EQ(panel_last_error(handle), 0);
}

TEST_F(PanelRequests, ScriptsReachTheRequestBuiltIns)
{
    tool(people_rows);
    open(form_of(lines_of("p", {"id", "name"}, 3)));
    std::string main = " w = " + std::to_string(form) + "\n s = " + std::to_string(session) + "\n";
    // The calls build on each other: FormGotoRow(0) answers 5 because PanelGotoRow went there, and
    // the row count is 0 because PanelClear came before it. FormGotoRow takes no handle and still
    // moves this panel.
    script_test::Outcome out = script_test::run_main(dir,
                                                     main + " h = PanelAccess(w, 1, \"p\", s, \"id\", \"people\")\n"
                                                            " o = PanelSetOrderBy(h, \"id\")\n"
                                                            " n = PanelRequest(h)\n x = PanelNext(h)\n"
                                                            " t1 = PanelGotoRow(h, 5)\n t2 = FormGotoRow(0)\n"
                                                            " l = PanelLast(h)\n t3 = FormGotoRow(2)\n"
                                                            " f = PanelFirst(h)\n pr = PanelPrior(h)\n"
                                                            " c = PanelClear(h)\n rc = PanelRowCount(h)\n"
                                                            " b = PanelBuildSelect(h)\n r = PanelRunRequest(h)\n"
                                                            " rr = PanelRerunRequest(h)\n q = PanelQueryByForm(h)\n"
                                                            " st = PanelState(h)\n",
                                                     form);
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("N"), 7);
    EXPECT_EQ(out.long_of("X"), 1);
    EXPECT_EQ(out.long_of("T1"), 5);
    EXPECT_EQ(out.long_of("T2"), 5);
    EXPECT_EQ(out.long_of("T3"), 2);
    EXPECT_EQ(out.long_of("F"), 1);
    EXPECT_EQ(out.long_of("PR"), 1);
    EXPECT_EQ(out.long_of("C"), 1);
    EXPECT_EQ(out.long_of("RC"), 0);
    EXPECT_EQ(out.long_of("B"), 1);
    // Building and running as two calls fetches the same rows as the one PanelRequest.
    EXPECT_EQ(out.long_of("R"), 7);
    EXPECT_EQ(out.long_of("RR"), 7);
    EXPECT_EQ(out.long_of("Q"), 1);
    // Query by form is the last call on a panel with seven rows, so the state shows both the mode
    // and the clear it makes.
    EXPECT_EQ(out.long_of("ST"), PANEL_QUERY_MODE | PANEL_CLEARED);
}

} // namespace

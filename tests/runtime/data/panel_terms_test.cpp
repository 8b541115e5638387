// Where terms of panel objects over a SQLite table of every column family,
// and query by form: what the user types becomes the conditions of the
// next request, and outside query by form a number column takes nothing
// but numbers.
#include "panel_fixture.h"

#include "controls/controls.h"

using panel_test::edit_box;
using panel_test::object_at;

namespace {

// Ends after object 1, so the objects appended to it start at id 2.
const char* const terms_form =
    "caption \"Terms\"\nposition 10 10\nsize 600 700\n\nobject MenuItem 1 \"Main\"\n\n";

// Opens one panel over a table with a column of each type and lets a test build the term of a
// single column, without a request, from what its object holds at the moment.
class PanelTerms : public sql_test::SqlFormTest {
protected:
    void SetUp() override
    {
        SqlFormTest::SetUp();
        // Row 2 is the one that the queries below look for: it alone has a quantity over 5, a date
        // after 2020 and flag 0. Row 1 alone has a due date.
        tool("CREATE TABLE items(id INTEGER, name VARCHAR(40), qty INTEGER, flag BIT, ok BOOLEAN, born DATE, "
             "note TEXT, due DATE);"
             "INSERT INTO items VALUES (1, 'abc', 5, 1, 1, '2020-12-31', 'x', '2020-12-31');"
             "INSERT INTO items VALUES (2, 'abd', 7, 0, 0, '2021-01-02', 'y', NULL);"
             "INSERT INTO items VALUES (3, 'O''Brien', 5, 1, 0, NULL, 'z', NULL);");
        // The date box has id 6, which the tests pass as "6" to switch its input control.
        std::string source = std::string(terms_form) + edit_box(2, "t.name") + edit_box(3, "t.qty") +
                             object_at("Button", 4, "t.flag",
                                       "style 105\nstyle.button_type 2\nstyle.window_style 0x40010003\ndata \"Flag\"\n") +
                             edit_box(5, "t.ok") +
                             object_at("InputBox", 6, "t.born", "style 406\nstyle.input_type 0x10\nstyle.max_length 10\n") +
                             object_at("EditBox", 7, "t.note", "style 105\nstyle.window_style 0x40B100C4\n") +
                             object_at("DataField", 8, "t.due", "style 242\nstyle.value_type 4\nstyle.max_length 10\n");
        open_form(source, "TERMS.ZNL");
        session = connect();
        ASSERT_NE(session, 0);
        // Needs the form and the session, and binds the objects by the prefix "t.".
        handle = panel_access(form, 1, "t", session, "id", "items");
        ASSERT_NE(handle, 0u);
    }

    // Gives back the text and, through result, the kind of term, since a refused term may leave a
    // part of its text behind.
    std::string term(const char* column, int query_mode, int* result) const
    {
        PanelRecord* panel = find_panel_by_handle(handle);
        std::string text;
        *result = build_where_term(panel, find_panel_column(panel, column), &text, query_mode, 0);
        return text;
    }

    int session = 0;
    DWORD handle = 0;
};

TEST_F(PanelTerms, TypedValuesBecomeTermsByColumnType)
{
    // Pairs of apostrophes stand for one, lone ones are doubled.
    std::string lone_apostrophes;
    // 127 pairs and a last letter make 255 characters with 127 lone apostrophes. Doubling them
    // gives 255 + 127 = 382 characters, so the term grows well beyond what was typed.
    for (int i = 0; i < 127; ++i)
        lone_apostrophes += "a'";
    lone_apostrophes += "a";
    std::string doubled;
    for (int i = 0; i < 127; ++i)
        doubled += "a''";
    doubled += "a";
    const struct {
        const char* column;
        std::string typed;
        int query_mode;
        std::string term;
        int result;
    } cases[] = {
        {"name", "ab*", 1, "like 'ab%'", TERM_LIKE},
        {"name", "ab*", 0, "='ab*'", TERM_PLAIN},
        {"name", "*b*", 1, "like '%b%'", TERM_LIKE},
        {"name", ">=B", 1, ">= 'B'", TERM_PLAIN},
        {"name", "<>B", 1, "<> 'B'", TERM_PLAIN},
        {"name", ">=B", 0, "='>=B'", TERM_PLAIN},
        {"name", "O'Brien", 0, "='O''Brien'", TERM_PLAIN},
        {"name", "'O''Brien'", 0, "='O''Brien'", TERM_PLAIN},
        {"name", "~upper(name)", 1, "=upper(name)", TERM_PLAIN},
        {"name", "~upper(name)", 0, "='~t.name~'", TERM_PLAIN}, // sent by reference, as typed
        {"name", "  ", 0, "=''", TERM_PLAIN},
        {"name", "", 1, "", TERM_EMPTY},
        // Quoted by its first and last apostrophe.
        {"name", std::string(255, '\''), 0, "=" + std::string(256, '\''), TERM_PLAIN},
        {"name", lone_apostrophes, 0, "='" + doubled + "'", TERM_PLAIN},
        {"qty", "<> 5", 1, "<>5", TERM_PLAIN},
        {"qty", "5", 0, "= 5", TERM_PLAIN},
        {"qty", "   ", 0, "= 0", TERM_PLAIN},
        {"qty", "-1.5e3", 0, "= -1.5e3", TERM_PLAIN},
        {"qty", ">= 10", 0, ">=10", TERM_PLAIN},
        {"qty", "5 or 1=1", 1, "= 5 or 1=1", TERM_PLAIN},
        {"qty", "5 or 1=1", 0, "= ", TERM_REFUSED},
        {"qty", "1e", 0, "= ", TERM_REFUSED},
        {"qty", "0x10", 0, "= ", TERM_REFUSED},
        {"ok", "y", 0, "= TRUE", TERM_PLAIN},
        {"ok", "no", 0, "= FALSE", TERM_PLAIN},
        {"note", "one\r\ntwo", 0, "='~t.note~'", TERM_PLAIN},
        {"note", "one line\r\n", 0, "='one line'", TERM_PLAIN},
        {"note", std::string(256, 'a'), 0, "='~t.note~'", TERM_PLAIN},
    };
    // Query mode decides how text is read: ">=B" is an operator and a value in mode 1 but plain
    // text in mode 0. A number column takes operators in both modes, yet in mode 0 what follows
    // must be a whole number text, so "1e" and "0x10" are refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.typed.substr(0, 20) + " query mode " + std::to_string(c.query_mode));
        // The value goes through the form's object, as typing would, rather than straight to the
        // function.
        set_value((std::string("t.") + c.column).c_str(), c.typed);
        // Set anew for each case, so that a result left from the one before cannot pass for this
        // one's.
        int result = -2;
        std::string text = term(c.column, c.query_mode, &result);
        EXPECT_EQ(result, c.result);
        // For a refused term the result alone counts; the "= " in the table is not compared.
        if (c.result != TERM_REFUSED) {
            EXPECT_EQ(text, c.term);
        }
    }
}

TEST_F(PanelTerms, ButtonsAndDatesTakeTheirColumnsForms)
{
    int result = 0;
    api_setcheck(form, "t.flag", "");
    EXPECT_EQ(term("flag", 0, &result), "= 1");
    api_uncheck(form, "t.flag");
    EXPECT_EQ(term("flag", 0, &result), "= 0");

    // The display order of dates ([intl] iDate) back into the session's.
    date_order = 1;
    // Day first under this order: 31/12/2020 becomes 2020-12-31.
    api_add_item(form, "t.born", "31/12/2020");
    EXPECT_EQ(term("born", 0, &result), "='2020-12-31'");
    EXPECT_EQ(result, TERM_PLAIN);
    api_add_item(form, "t.born", "");
    EXPECT_EQ(term("born", 0, &result), "");
    EXPECT_EQ(result, TERM_EMPTY);
    // Month first again for the rest of the test. No ASSERT stands between the change and this
    // line, so it is reached even when a check fails.
    date_order = 0;

    // A Data Field of dates shows the fetched date in its display form and
    // gives it back in the session's.
    panel_set_order_by(handle, "id");
    // The order by id brings row 1 to the line, the one row with a due date.
    ASSERT_EQ(panel_request(handle), 3);
    char shown[256] = "";
    get_object_value(form, "t.due", shown, FIELD_DISPLAY_FORM, 1);
    EXPECT_NE(std::string(shown), "");
    // The exact display form is left open; it just has to differ from the session's, which has
    // hyphens.
    EXPECT_EQ(std::string(shown).find('-'), std::string::npos) << shown;
    EXPECT_EQ(term("due", 0, &result), "='2020-12-31'");

    PanelRecord* panel = find_panel_by_handle(handle);
    const struct {
        const char* column;
        int unquoted;
    } columns[] = {{"qty", 1}, {"name", 0}, {"flag", 1}, {"ok", 0}, {"born", 0}, {"note", 0}};
    // BIT goes unquoted like a number, but BOOLEAN does not count as unquoted, although its terms
    // are the words TRUE and FALSE.
    for (const auto& c : columns)
        EXPECT_EQ(column_is_unquoted(panel, find_panel_column(panel, c.column)), c.unquoted) << c.column;
}

// A date typed after an operator in query by form is compared in the
// session's form too, not as the text shown.
TEST_F(PanelTerms, ADateAfterAnOperatorTakesTheSessionsForm)
{
    ASSERT_EQ(panel_query_by_form(handle), 1);
    // With input control off the box keeps its text as typed, so an operator can stand before the
    // date.
    disable_field_control(form, "6");
    int result = 0;
    const std::pair<const char*, const char*> typed[] = {
        {">12/31/20", "> '2020-12-31'"}, {"<=01/02/21", "<= '2021-01-02'"}, {"12/31/20", "='2020-12-31'"}};
    for (auto [date, expected] : typed) {
        SCOPED_TRACE(date);
        api_add_item(form, "t.born", date);
        EXPECT_EQ(term("born", 1, &result), expected);
    }
    api_add_item(form, "t.born", ">12/31/20");
    // Row 1 is dated 2020-12-31 and is not later, and row 3 has no date, so row 2 remains. The
    // unchecked button adds flag = 0, which row 2 meets too.
    EXPECT_EQ(panel_request(handle), 1);
    EXPECT_EQ(value("t.name"), "abd");
}

TEST_F(PanelTerms, QueryByFormFetchesWhatTheUserTyped)
{
    ASSERT_EQ(panel_request(handle), 3);
    EXPECT_EQ(panel_query_by_form(handle), 1);
    PanelRecord* panel = find_panel_by_handle(handle);
    EXPECT_NE(panel->state & PANEL_QUERY_MODE, 0);
    EXPECT_EQ(panel->row_count, 0) << "the panel is cleared for the conditions";
    EXPECT_EQ(value("t.name"), "");
    // The call returns the former setting but also switches the control on, so the next line has
    // to switch it off again.
    EXPECT_EQ(enable_field_control(form, "6"), 0) << "the date box's input control was off";
    disable_field_control(form, "6");

    // "ab*" fits rows 1 and 2, and ">5" leaves row 2 with its quantity of 7.
    set_value("t.name", "ab*");
    set_value("t.qty", ">5");
    EXPECT_EQ(panel_request(handle), 1);
    panel = find_panel_by_handle(handle);
    EXPECT_EQ(panel->state & PANEL_QUERY_MODE, 0) << "the request leaves query by form";
    EXPECT_EQ(value("t.name"), "abd");
    EXPECT_EQ(enable_field_control(form, "6"), 1) << "and switches input control back on";
    // Columns whose objects were left empty (ok, born, note, due) give no condition at all.
    EXPECT_EQ(object_text(form, panel->request_object),
              "select \r\nname ,\r\nqty ,\r\nflag ,\r\nok ,\r\nborn ,\r\nnote ,\r\ndue\r\n from items\r\n"
              " where name like 'ab%'\r\n and qty >5\r\n and flag = 0")
        << "a check button always gives a condition";
}

TEST_F(PanelTerms, ANumberColumnOutsideQueryByFormRefusesOtherText)
{
    // A detail keyed by the master's quantity: its request must not carry
    // what was typed there.
    std::string source = std::string(terms_form) + edit_box(2, "m.qty") + edit_box(3, "d.qty") + edit_box(4, "d.name");
    // The form from SetUp goes first, and its panel with it; the inherited handle is not used
    // after this.
    DestroyWindow(form);
    open_form(source, "LINK.ZNL");
    session = connect();
    DWORD master = panel_access(form, 1, "m", session, "", "items");
    DWORD detail = panel_access(form, 2, "d", session, "", "items");
    ASSERT_EQ(panel_link(master, detail, "qty", "qty"), 1);
    // Also fetches the detail, whose condition is the quantity 5 of the master's first row.
    ASSERT_EQ(panel_request(master), 3);
    EXPECT_EQ(value("d.name"), "abc");

    // The session's status stays that of the failed statement before: the
    // refused request never reached it.
    execute_sql(form, session, "", "select nothing from nowhere", 0);
    LRESULT status = session_status(form, session);
    ASSERT_NE(status, 0);
    // Changes just the text in the master's object, not the fetched row. The detail's term is
    // built from the object, so taken over as typed it would make a condition true for every row.
    set_value("m.qty", "5 or 1=1");
    EXPECT_EQ(panel_request(detail), 0);
    PanelRecord* panel = find_panel_by_handle(detail);
    // The error is the panel's own and comes from no database call. The detail is emptied as well,
    // so that no rows of the former master value stay on show.
    EXPECT_EQ(panel->last_error, PANEL_VALUE_NOT_A_NUMBER);
    EXPECT_EQ(panel->row_count, 0);
    EXPECT_EQ(value("d.name"), "");
    EXPECT_EQ(session_status(form, session), status);
}

} // namespace

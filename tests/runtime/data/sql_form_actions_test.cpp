// The FORM commands and SQLACCESS of object actions on forms whose Edit
// Boxes are named by the columns of a table, the database read back by its
// engine's own tool: requests by the key field or by the filled fields,
// paging that wraps around, inserts, updates by the keys a row was fetched
// with, deletes, the errors they keep, their events and vetoes, and table
// names too long for them. The main paths run on SQLite and on the test
// run's PostgreSQL server.
#include "panel_fixture.h"

#include "controls/controls.h"
#include "data/panel_commands.h"
#include "runtime/script/run_fixture.h"
#include "user/message_box_answers.h"

using panel_test::edit_box;
using panel_test::form_of;
using znlsql_tests::Engine;

namespace {

const char* const people_rows = "CREATE TABLE people(id INTEGER PRIMARY KEY, name VARCHAR(20), qty INTEGER);"
                                "INSERT INTO people VALUES (1, 'Ann', 5);"
                                "INSERT INTO people VALUES (2, 'Ben', 7);"
                                "INSERT INTO people VALUES (3, 'Cat', 9);";

// The head of a form source: its caption, place and size, and the Main
// object.
std::string form_head(const char* caption)
{
    return std::string("caption \"") + caption + "\"\nposition 10 10\nsize 600 300\n\nobject MenuItem 1 \"Main\"\n\n";
}

// An integer Data Field of 11 digits, holding its null.
std::string integer_field(int id, const char* name)
{
    return panel_test::object_at("DataField", id, name,
                                 "style 242\nstyle.value_type 1\nstyle.max_length 11\nstyle.value x\"ffffff7f00000000\"\n");
}

class FormActions : public sql_test::SqlForm {
public:
    explicit FormActions(Engine engine = Engine::Sqlite)
        : SqlForm(engine)
    {
    }

    // A form of the Edit Boxes id, name and qty (with `lines` lines of
    // them: "id.1" ...), made panel 1 over people by SQLACCESS on session 1.
    void open_people(int lines = 1, const std::string& more = "")
    {
        tool(people_rows);
        std::vector<std::string> names;
        for (int line = 1; line <= lines; ++line)
            for (const char* column : {"id", "name", "qty"})
                names.push_back(lines == 1 ? column : std::string(column) + "." + std::to_string(line));
        open_form(form_of(names, more), "PEOPLE.ZNL");
        ASSERT_EQ(connect(), 1);
        ASSERT_EQ(run(ActionCode::SqlAccess, "id", "people"), 1);
        ASSERT_NE(panel(), nullptr);
    }

    int run(ActionCode code, const char* first = "", const char* second = "")
    {
        return execute_system_action(form, 0, code_of(code), 0, first, second);
    }
    PanelRecord* panel() const { return find_panel(form, FORM_PANEL_ID); }
    DWORD handle() const { return panel_handle(form, FORM_PANEL_ID); }
    std::string request_text() const { return object_text(form, panel()->request_object); }
    // The three fields of the first line.
    void fill(const std::string& id, const std::string& name, const std::string& qty) const
    {
        set_value("id", id);
        set_value("name", name);
        set_value("qty", qty);
    }
    std::string shown() const { return value("id") + " " + value("name") + " " + value("qty"); }
    // The text an object shows (a Data Field's display form).
    std::string displayed(const char* name) const
    {
        char text[256] = "";
        get_object_value(form, name, text, FIELD_DISPLAY_FORM, 1);
        return text;
    }
    // What the user's typing does: the object gets the text and the form
    // window tells the panel.
    void type(const char* name, const std::string& text) const
    {
        set_value(name, text);
        FormObject object{};
        copy_form_object(form, index_of(name), &object);
        note_bound_object_changed(LOWORD(object.panel_link), HIWORD(object.panel_link), object.id, 0);
    }
    std::string rows() const { return tool("SELECT id, name, qty FROM people ORDER BY id;"); }
};

class SqlFormActions : public testing::Test, public FormActions {
protected:
    void SetUp() override { set_up(); }
    void TearDown() override
    {
        free_global_vars();
        tear_down();
    }
};

class SqlFormActionsOnEachEngine : public testing::TestWithParam<Engine>, public FormActions {
protected:
    SqlFormActionsOnEachEngine()
        : FormActions(GetParam())
    {
    }
    void SetUp() override { set_up(); }
    void TearDown() override { tear_down(); }
};

TEST_P(SqlFormActionsOnEachEngine, RequestsByTheKeyOrTheFilledFieldsAndPagesAround)
{
    open_people();
    EXPECT_EQ(panel()->options, FORM_PANEL_OPTIONS);

    // No field filled: the whole table.
    EXPECT_EQ(run(ActionCode::FormRequest), 1);
    EXPECT_EQ(request_text(), "select \r\nid ,\r\nname ,\r\nqty\r\n from people");
    EXPECT_EQ(panel()->row_count, 3);
    EXPECT_EQ(shown(), "1 Ann 5");
    // Past the last row comes row 1, before row 1 the last row.
    for (const char* expected : {"2 Ben 7", "3 Cat 9", "1 Ann 5"}) {
        run(ActionCode::FormNext);
        EXPECT_EQ(shown(), expected);
    }
    run(ActionCode::FormPrior);
    EXPECT_EQ(shown(), "3 Cat 9");
    run(ActionCode::FormFirst);
    EXPECT_EQ(shown(), "1 Ann 5");
    run(ActionCode::FormLast);
    EXPECT_EQ(shown(), "3 Cat 9");

    // The key field chooses the row, whatever the other fields say.
    fill("2", "Cat", "");
    run(ActionCode::FormRequest);
    EXPECT_EQ(request_text(), "select \r\nid ,\r\nname ,\r\nqty\r\n from people\r\n where id = 2");
    EXPECT_EQ(shown(), "2 Ben 7");
    // Without it, the filled fields do, in query form.
    fill("", "C*", "");
    run(ActionCode::FormRequest);
    EXPECT_EQ(request_text(), "select \r\nid ,\r\nname ,\r\nqty\r\n from people\r\n where name like 'C%'");
    EXPECT_EQ(panel()->row_count, 1);
    EXPECT_EQ(shown(), "3 Cat 9");
    fill("", "", ">6");
    run(ActionCode::FormRequest);
    EXPECT_EQ(panel()->row_count, 2);

    run(ActionCode::FormClear);
    EXPECT_EQ(panel()->row_count, 0);
    EXPECT_EQ(shown(), "  ");
}

TEST_P(SqlFormActionsOnEachEngine, UpdatesInsertsAndDeletesGoStraightToTheDatabase)
{
    open_people();
    tool("CREATE TABLE orders(person INTEGER REFERENCES people(id));");
    if (GetParam() == Engine::Sqlite)
        execute_sql(form, 1, "", "PRAGMA foreign_keys = ON", 0);

    // Nothing shown: the update inserts, then fetches the new row by its key.
    fill("4", "Dan", "2");
    EXPECT_EQ(run(ActionCode::FormUpdate), 1);
    EXPECT_EQ(rows(), "1\tAnn\t5\r\n2\tBen\t7\r\n3\tCat\t9\r\n4\tDan\t2\r\n");
    EXPECT_EQ(panel()->row_count, 1);
    EXPECT_EQ(shown(), "4 Dan 2");

    // A fetched row is updated by the key it was fetched with, so its key
    // may change too, and read back.
    fill("1", "", "");
    run(ActionCode::FormRequest);
    fill("10", "Anna", "");
    EXPECT_EQ(run(ActionCode::FormUpdate), 1);
    EXPECT_EQ(rows(), "2\tBen\t7\r\n3\tCat\t9\r\n4\tDan\t2\r\n10\tAnna\t\r\n");
    EXPECT_EQ(table_cell_text(form, index_of("_HIDTBL_1"), 1, 2), "Anna");
    EXPECT_EQ(panel_last_error(handle()), 0);

    // A row the database keeps: it stays on the form, and the error is
    // the panel's.
    tool("INSERT INTO orders VALUES (10);");
    EXPECT_EQ(run(ActionCode::FormDelete), 1);
    EXPECT_EQ(rows(), "2\tBen\t7\r\n3\tCat\t9\r\n4\tDan\t2\r\n10\tAnna\t\r\n");
    EXPECT_EQ(panel()->row_count, 1);
    EXPECT_EQ(shown(), "10 Anna ");
    EXPECT_NE(panel_last_error(handle()), 0);

    // A row deleted leaves the form; the next one takes its place.
    fill("", "", "");
    run(ActionCode::FormRequest);
    ASSERT_EQ(panel()->row_count, 4);
    EXPECT_EQ(run(ActionCode::FormDelete), 1);
    EXPECT_EQ(rows(), "3\tCat\t9\r\n4\tDan\t2\r\n10\tAnna\t\r\n");
    EXPECT_EQ(panel()->row_count, 3);
    EXPECT_EQ(shown(), "3 Cat 9");
    EXPECT_EQ(panel_last_error(handle()), 0);

    // An insert keeps no row on the form.
    fill("5", "Eve", "");
    EXPECT_EQ(run(ActionCode::FormInsert), 1);
    EXPECT_EQ(panel()->row_count, 0);
    EXPECT_EQ(panel()->has_rows, 0);
    EXPECT_EQ(tool("SELECT name FROM people WHERE id = 5;"), "Eve\r\n");
}

// The programs see a text in Windows-1252, so a letter it lacks shows as
// "?": a column the user left alone keeps what the database holds, in an
// Edit Box as in a Data Field.
TEST_P(SqlFormActionsOnEachEngine, AnUpdateLeavesTheColumnsItDidNotChangeAsTheDatabaseHoldsThem)
{
    tool("CREATE TABLE towns(id INTEGER PRIMARY KEY, name VARCHAR(20), alias VARCHAR(20), qty INTEGER);"
         "INSERT INTO towns VALUES (1, '\xC5\x81\xC3\xB3" "d\xC5\xBA', '\xE6\x97\xA5', 5);");
    open_form(form_of({"id", "name"}, panel_test::object_at("DataField", 4, "alias", "style 242\nstyle.max_length 20\n") +
                                          edit_box(5, "qty")),
              "TOWNS.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "id", "towns"), 1);
    set_value("id", "1");
    run(ActionCode::FormRequest);
    ASSERT_EQ(value("name"), "?\xF3" "d?");
    set_value("qty", "6");
    EXPECT_EQ(run(ActionCode::FormUpdate), 1);
    EXPECT_EQ(tool("SELECT name, alias, qty FROM towns;"), "\xC5\x81\xC3\xB3" "d\xC5\xBA\t\xE6\x97\xA5\t6\r\n");
}

// A request that the database refuses (here a column another program
// dropped) leaves the form as empty as one that finds no row: a box says
// why, so that the user does not take it for no row.
TEST_P(SqlFormActionsOnEachEngine, ARefusedRequestSaysWhy)
{
    open_people();
    size_t boxes = platform::shown_message_boxes().size();
    fill("99", "", "");
    run(ActionCode::FormRequest);
    EXPECT_EQ(panel()->row_count, 0);
    EXPECT_EQ(platform::shown_message_boxes().size(), boxes) << "no row found is no refusal";
    tool("ALTER TABLE people DROP COLUMN qty;");
    fill("", "", "");
    run(ActionCode::FormRequest);
    EXPECT_EQ(panel()->row_count, 0);
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    EXPECT_NE(platform::shown_message_boxes().back().text.find("qty"), std::string::npos)
        << platform::shown_message_boxes().back().text;
}

// A value that a Data Field cannot hold (a date the calendar lacks, as
// PostgreSQL's infinity, a date before Christ, a whole number past 32
// bits) is shown as it stands, where the field kept the value of the row
// shown before it, or showed the year as one after Christ; an update of
// another column leaves it as the database holds it.
TEST_P(SqlFormActionsOnEachEngine, ADataFieldShowsAValueItCannotHoldAsItStands)
{
    const char* endless = GetParam() == Engine::Postgresql ? "infinity" : "someday";
    tool(std::string("CREATE TABLE plans(id INTEGER PRIMARY KEY, name VARCHAR(20), due DATE, big BIGINT);"
                     "INSERT INTO plans VALUES (1, 'near', '2020-01-31', 1);"
                     "INSERT INTO plans VALUES (2, 'far', '") +
         endless + "', 5000000000);"
                   "INSERT INTO plans VALUES (3, 'ancient', '0044-03-15 BC', 3);");
    open_form(form_of({"id", "name"}, panel_test::object_at("DataField", 4, "due",
                                                           "style 242\nstyle.value_type 4\nstyle.max_length 10\n") +
                                          integer_field(5, "big")),
              "PLANS.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "id", "plans"), 1);
    run(ActionCode::FormRequest);
    ASSERT_EQ(displayed("due"), "31/JAN/20");
    ASSERT_EQ(displayed("big"), "1");
    run(ActionCode::FormNext);
    ASSERT_EQ(value("name"), "far");
    EXPECT_EQ(displayed("due"), endless);
    EXPECT_EQ(displayed("big"), "5000000000");
    set_value("name", "farther");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(tool("SELECT name, due, big FROM plans WHERE id = 2;"),
              std::string("farther\t") + endless + "\t5000000000\r\n");
    run(ActionCode::FormNext);
    EXPECT_EQ(displayed("due"), "0044-03-15 BC");
    run(ActionCode::FormFirst);
    EXPECT_EQ(displayed("due"), "31/JAN/20") << "a value the field holds reads again";
}

// A date box shows days after Christ: a date before Christ shows empty, as
// a date that is no day does, not with its year taken for one after
// Christ, and an update of another column leaves it as it is.
TEST_P(SqlFormActionsOnEachEngine, ADateBoxShowsNoDateBeforeChrist)
{
    tool("CREATE TABLE reigns(id INTEGER PRIMARY KEY, name VARCHAR(20), day DATE);"
         "INSERT INTO reigns VALUES (1, 'Caesar', '0044-03-15 BC');"
         "INSERT INTO reigns VALUES (2, 'Titus', '0079-06-24');"
         "INSERT INTO reigns VALUES (3, 'Nobody', 'infinity');");
    open_form(form_of({"id", "name"}, panel_test::object_at("InputBox", 4, "day",
                                                           "style 406\nstyle.input_type 0x10\nstyle.max_length 10\n")),
              "REIGNS.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "id", "reigns"), 1);
    run(ActionCode::FormRequest);
    EXPECT_EQ(value("day"), "");
    set_value("name", "Julius");
    EXPECT_EQ(run(ActionCode::FormUpdate), 1);
    EXPECT_EQ(tool("SELECT name, day FROM reigns WHERE id = 1;"), "Julius\t0044-03-15 BC\r\n");
    run(ActionCode::FormNext);
    EXPECT_EQ(value("day"), "06/24/79");
    run(ActionCode::FormNext);
    EXPECT_EQ(value("day"), "");
}

// A date box shows two-digit years: an update keeps the century of a date
// left alone and writes the one typed.
TEST_P(SqlFormActionsOnEachEngine, AnUpdateKeepsTheCenturyOfADateBoxLeftAlone)
{
    tool("CREATE TABLE born(id INTEGER PRIMARY KEY, name VARCHAR(20), day DATE);"
         "INSERT INTO born VALUES (1, 'Ada', '1815-12-10');");
    open_form(form_of({"id", "name"}, panel_test::object_at("InputBox", 4, "day",
                                                           "style 406\nstyle.input_type 0x10\nstyle.max_length 10\n")),
              "BORN.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "id", "born"), 1);
    run(ActionCode::FormRequest);
    ASSERT_EQ(value("day"), "12/10/15") << "the date box shows the last two digits of the year";
    set_value("name", "Ada L");
    EXPECT_EQ(run(ActionCode::FormUpdate), 1);
    EXPECT_EQ(tool("SELECT name, day FROM born;"), "Ada L\t1815-12-10\r\n");
    set_value("day", "12/10/25");
    EXPECT_EQ(run(ActionCode::FormUpdate), 1);
    EXPECT_EQ(tool("SELECT name, day FROM born;"), "Ada L\t2025-12-10\r\n");
    // A date box's text that is no date in month-day order is refused, not
    // stored as it is shown.
    set_value("day", "31/12/99");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(panel_last_error(handle()), PANEL_VALUE_NOT_A_NUMBER);
    EXPECT_EQ(value("day"), "31/12/99") << "the refused text stays to be mended";
    EXPECT_EQ(tool("SELECT day FROM born;"), "2025-12-10\r\n");
    set_value("id", "2");
    set_value("day", "31/12/99");
    run(ActionCode::FormInsert);
    EXPECT_EQ(panel_last_error(handle()), PANEL_VALUE_NOT_A_NUMBER);
    EXPECT_EQ(tool("SELECT id, name, day FROM born;"), "1\tAda L\t2025-12-10\r\n");
}

// A key with a letter that Windows-1252 lacks reaches the form as "?", so
// the statements it keys match no row: the update and the delete say so,
// the update keeping the typing, and the row stays on the form.
TEST_P(SqlFormActionsOnEachEngine, AnUpdateOrDeleteWhoseKeyMatchesNoRowKeepsTheRowAndSaysSo)
{
    tool("CREATE TABLE towns(code VARCHAR(10) PRIMARY KEY, name VARCHAR(20));"
         "INSERT INTO towns VALUES ('\xC5\x81od', 'Lodz');");
    open_form(form_of({"code", "name"}), "TOWNS.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "code", "towns"), 1);
    run(ActionCode::FormRequest);
    ASSERT_EQ(value("code"), "?od");
    set_value("name", "changed");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(panel_last_error(handle()), PANEL_NO_ROW_MATCHED);
    EXPECT_EQ(value("name"), "changed");
    run(ActionCode::FormDelete);
    EXPECT_EQ(panel_last_error(handle()), PANEL_NO_ROW_MATCHED);
    EXPECT_EQ(panel()->row_count, 1);
    EXPECT_EQ(value("code"), "?od");
    EXPECT_EQ(tool("SELECT name FROM towns;"), "Lodz\r\n");
}

// Another program deleted the row shown: the update matches none, so the
// typing stays to be sent again (as a new row, say) and a box says why; a
// delete matches none either, and says so too.
TEST_P(SqlFormActionsOnEachEngine, AnUpdateOrDeleteOfARowAnotherProgramDeletedSaysSo)
{
    open_people();
    run(ActionCode::FormRequest);
    ASSERT_EQ(shown(), "1 Ann 5");
    tool("DELETE FROM people WHERE id = 1;");
    set_value("name", "Annie");
    size_t boxes = platform::shown_message_boxes().size();
    run(ActionCode::FormUpdate);
    EXPECT_EQ(panel_last_error(handle()), PANEL_NO_ROW_MATCHED);
    EXPECT_EQ(shown(), "1 Annie 5");
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    EXPECT_EQ(platform::shown_message_boxes().back().text, "Row 1 Modified By Concurrent application\nError: -1");
    EXPECT_EQ(rows(), "2\tBen\t7\r\n3\tCat\t9\r\n");
    run(ActionCode::FormDelete);
    EXPECT_EQ(panel_last_error(handle()), PANEL_NO_ROW_MATCHED);
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 2);
    EXPECT_EQ(platform::shown_message_boxes().back().text, "Row 1 Modified By Concurrent application\nError: -1");
}

// The form's key names its rows as a column of a longer key does (a form
// generated from a table keys by its first column): an update or a delete
// whose key matches several rows changes none, and says so, where it
// changed or deleted the other rows of the key too.
TEST_P(SqlFormActionsOnEachEngine, AKeyOfSeveralRowsChangesNone)
{
    tool("CREATE TABLE lines(code INTEGER, line INTEGER, qty INTEGER, PRIMARY KEY(code, line));"
         "INSERT INTO lines VALUES (7, 1, 10), (7, 2, 20), (8, 1, 30);");
    open_form(form_of({"code", "line", "qty"}), "LINES.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "code", "lines"), 1);
    run(ActionCode::FormRequest);
    ASSERT_EQ(value("line"), "1");
    const char* const all_rows = "7\t1\t10\r\n7\t2\t20\r\n8\t1\t30\r\n";
    for (ActionCode command : {ActionCode::FormUpdate, ActionCode::FormDelete}) {
        SCOPED_TRACE(code_of(command));
        set_value("qty", "11");
        size_t boxes = platform::shown_message_boxes().size();
        run(command);
        if (command == ActionCode::FormUpdate) {
            EXPECT_EQ(value("qty"), "11") << "the typing stays";
        }
        EXPECT_EQ(tool("SELECT code, line, qty FROM lines ORDER BY code, line;"), all_rows);
        ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
        EXPECT_EQ(platform::shown_message_boxes().back().text, "The key of row 1 names 2 rows: nothing was changed");
        EXPECT_EQ(value("line"), "1");
        EXPECT_EQ(panel()->row_count, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SqlFormActionsOnEachEngine, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         znlsql_tests::engine_name);

class SqlFormActionsOnPostgresql : public testing::Test, public FormActions {
protected:
    SqlFormActionsOnPostgresql()
        : FormActions(Engine::Postgresql)
    {
    }
    void SetUp() override { set_up(); }
    void TearDown() override { tear_down(); }

    // The user's typing into a Data Field's editor, taken as leaving the
    // field takes it.
    void type_into_editor(const char* name, const char* text)
    {
        int index = index_of(name);
        HWND editor = open_field_editor(form, index);
        ASSERT_NE(editor, 0);
        SetWindowText(editor, text);
        SendMessage(editor, EM_SETMODIFY, 1, 0);
        FormObject object{};
        copy_form_object(form, index, &object);
        commit_field_editor(form, object.panel_link, index, object.id);
    }
};

// A real Data Field holds a double, which keeps some 16 digits: the digits
// typed go into the statement as they were typed, so that an exact column
// stores them all, also when only a digit past the double's changed.
TEST_F(SqlFormActionsOnPostgresql, TypedDecimalsAreStoredAsTyped)
{
    tool("CREATE TABLE ledger(id INTEGER PRIMARY KEY, amount NUMERIC(18,4));"
         "INSERT INTO ledger VALUES (1, 1);");
    open_form(form_head("Ledger") + integer_field(2, "id") +
                  panel_test::object_at("DataField", 3, "amount",
                                        "style 242\nstyle.value_type 2\nstyle.max_length 20\n"
                                        "style.value x\"ffffffffffffef7f\"\n"),
              "LEDGER.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "id", "ledger"), 1);
    run(ActionCode::FormRequest);
    type_into_editor("amount", "12345678901234.5678");
    EXPECT_EQ(run(ActionCode::FormUpdate), 1);
    EXPECT_EQ(tool("SELECT amount FROM ledger;"), "12345678901234.5678\r\n");
    type_into_editor("amount", "12345678901234.5679");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(tool("SELECT amount FROM ledger;"), "12345678901234.5679\r\n");

    set_value("id", "2");
    set_value("amount", "-9876543210987.6543");
    EXPECT_EQ(run(ActionCode::FormInsert), 1);
    EXPECT_EQ(tool("SELECT amount FROM ledger WHERE id = 2;"), "-9876543210987.6543\r\n");
    EXPECT_EQ(panel_last_error(handle()), 0);
}

// SQLite counts the changes of a view's INSTEAD OF triggers apart from its
// statement's: an update and a delete through such a view matched their
// rows all the same.
TEST_F(SqlFormActions, AViewWhoseTriggersChangeItsRowsTakesUpdatesAndDeletes)
{
    tool(std::string(people_rows) +
         "CREATE VIEW folk AS SELECT id, name, qty FROM people;"
         "CREATE TRIGGER folk_update INSTEAD OF UPDATE ON folk BEGIN"
         " UPDATE people SET name = new.name, qty = new.qty WHERE id = old.id; END;"
         "CREATE TRIGGER folk_delete INSTEAD OF DELETE ON folk BEGIN DELETE FROM people WHERE id = old.id; END;");
    open_form(form_of({"id", "name", "qty"}), "FOLK.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "id", "folk"), 1);
    run(ActionCode::FormRequest);
    set_value("name", "Anna");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(panel_last_error(handle()), 0);
    EXPECT_EQ(shown(), "1 Anna 5");
    run(ActionCode::FormDelete);
    EXPECT_EQ(panel_last_error(handle()), 0);
    EXPECT_EQ(panel()->row_count, 2);
    EXPECT_EQ(rows(), "2\tBen\t7\r\n3\tCat\t9\r\n");
}

TEST_F(SqlFormActions, UpdatesWriteEachLineThatShowsARow)
{
    open_people(2);
    run(ActionCode::FormRequest);
    EXPECT_EQ(value("name.2"), "Ben");
    set_value("name.1", "Anna");
    set_value("name.2", "Benny");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(rows(), "1\tAnna\t5\r\n2\tBenny\t7\r\n3\tCat\t9\r\n");
    // The second page: row 3 and a line without a row, which is not sent.
    run(ActionCode::FormNext);
    EXPECT_EQ(value("name.1"), "Cat");
    set_value("name.1", "Cathy");
    set_value("id.2", "8");
    set_value("name.2", "Nobody");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(rows(), "1\tAnna\t5\r\n2\tBenny\t7\r\n3\tCathy\t9\r\n");
    run(ActionCode::FormNext);
    EXPECT_EQ(value("name.1"), "Anna") << "past the last page comes the first";
}

// An update writes every column from its object: a Data Field gives the
// value it holds, whole, not the text it shows, or, left alone, the value
// fetched, so columns the user left alone keep their values.
TEST_F(SqlFormActions, DataFieldsGiveTheirValuesNotTheirShownTexts)
{
    tool("CREATE TABLE gauges(id INTEGER PRIMARY KEY, ratio REAL, pin VARCHAR(8), note VARCHAR(20), "
         "body VARCHAR(1000), big INTEGER);"
         "INSERT INTO gauges VALUES (1, 1234.56789, 'abc', 'old', substr(replace(hex(zeroblob(200)), '0', 'b'), 1, 299) || 'E',"
         " 2147483647);");
    // A number shown rounded in grouped digits; a password shown as "#".
    std::string source = form_head("Gauges") +
                         integer_field(2, "id") +
                         panel_test::object_at("DataField", 3, "ratio",
                                               "style 242\nstyle.value_type 2\nstyle.max_length 15\n"
                                               "style.format_parameter 2\nstyle.format_variant 1\n"
                                               "style.value x\"ffffffffffffef7f\"\n") +
                         panel_test::object_at("DataField", 4, "pin",
                                               "style 242\nstyle.max_length 8\nstyle.format_family 4\n") +
                         edit_box(5, "note") +
                         panel_test::object_at("DataField", 6, "body", "style 242\nstyle.max_length 255\n") +
                         panel_test::object_at("DataField", 7, "big", "style 242\nstyle.value_type 1\n"
                                                                  "style.value x\"ffffff7f00000000\"\n");
    open_form(source, "GAUGES.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "id", "gauges"), 1);
    run(ActionCode::FormRequest);
    ASSERT_EQ(value("note"), "old");
    ASSERT_EQ(displayed("ratio"), "1,234.6");
    ASSERT_EQ(displayed("pin"), "###");
    set_value("note", "new");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(tool("SELECT ratio, pin, note, length(body), substr(body, 299), big FROM gauges;"),
              "1234.56789\tabc\tnew\t300\tbE\t2147483647\r\n")
        << "a text longer than a read by name gives, and an integer that the field's null stands for";
}

// A binary column shows its bytes as hexadecimal text, which an update or
// insert would write back as a number or refuse: they leave it alone.
TEST_F(SqlFormActions, BinaryColumnsKeepTheirBytes)
{
    tool("CREATE TABLE files(id INTEGER PRIMARY KEY, data BLOB, note VARCHAR(20));"
         "INSERT INTO files VALUES (1, x'1234', 'one');"
         "INSERT INTO files VALUES (2, x'00FF', 'two');");
    open_form(form_of({"id", "data", "note"}), "FILES.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "id", "files"), 1);
    run(ActionCode::FormRequest);
    ASSERT_EQ(value("data"), "1234");
    set_value("note", "uno");
    run(ActionCode::FormUpdate);
    run(ActionCode::FormNext);
    ASSERT_EQ(value("data"), "00FF");
    set_value("note", "dos");
    run(ActionCode::FormUpdate);
    run(ActionCode::FormClear);
    set_value("id", "3");
    set_value("data", "ABCD");
    set_value("note", "tres");
    run(ActionCode::FormInsert);
    EXPECT_EQ(tool("SELECT id, quote(data), note FROM files ORDER BY id;"),
              "1\tX'1234'\tuno\r\n2\tX'00FF'\tdos\r\n3\tNULL\ttres\r\n");
}

TEST_F(SqlFormActions, FailuresAreKeptAsTheLastErrorAndSendNothingMore)
{
    open_people();
    // A key the table has already.
    fill("1", "Twin", "");
    EXPECT_EQ(run(ActionCode::FormInsert), 1);
    EXPECT_NE(panel_last_error(handle()), 0);
    // A number column takes only a number: nothing is sent.
    fill("6", "Fay", "5 or 1=1");
    run(ActionCode::FormInsert);
    EXPECT_EQ(panel_last_error(handle()), PANEL_VALUE_NOT_A_NUMBER);
    EXPECT_EQ(request_text().find("Fay"), std::string::npos) << "the statement was not written";
    fill("1", "", "");
    run(ActionCode::FormRequest);
    set_value("qty", "x");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(panel_last_error(handle()), PANEL_VALUE_NOT_A_NUMBER);
    EXPECT_EQ(rows(), "1\tAnn\t5\r\n2\tBen\t7\r\n3\tCat\t9\r\n");
    // The next command starts without an error.
    run(ActionCode::FormRequest);
    EXPECT_EQ(panel_last_error(handle()), 0);
}

// An update the database refuses (a row another program holds, a lost
// connection) or a value the update refuses leaves the typed values on the
// form, so that the user can send them again, and a refusal by the database
// says why in a box. The row table keeps the row as fetched: the next
// update still finds the row by the key it was fetched with.
TEST_F(SqlFormActions, AnUpdateThatFailsKeepsTheTypedValuesAndSaysWhy)
{
    open_people();
    tool("CREATE TRIGGER held BEFORE UPDATE ON people BEGIN SELECT RAISE(ABORT, 'held by another program'); END;");
    run(ActionCode::FormRequest);
    fill("9", "Anna", "6");
    size_t boxes = platform::shown_message_boxes().size();
    run(ActionCode::FormUpdate);
    EXPECT_NE(panel_last_error(handle()), 0);
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    EXPECT_NE(platform::shown_message_boxes().back().text.find("held by another program"), std::string::npos);
    EXPECT_EQ(shown(), "9 Anna 6");
    EXPECT_EQ(rows(), "1\tAnn\t5\r\n2\tBen\t7\r\n3\tCat\t9\r\n");

    tool("DROP TRIGGER held;");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(panel_last_error(handle()), 0);
    EXPECT_EQ(rows(), "2\tBen\t7\r\n3\tCat\t9\r\n9\tAnna\t6\r\n");

    // A value that is no number is refused before anything is sent.
    fill("9", "Annie", "x");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(panel_last_error(handle()), PANEL_VALUE_NOT_A_NUMBER);
    EXPECT_EQ(shown(), "9 Annie x");

    // An insert the database refuses says why too; its values stay.
    fill("2", "Twin", "1");
    boxes = platform::shown_message_boxes().size();
    run(ActionCode::FormInsert);
    EXPECT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    EXPECT_EQ(shown(), "2 Twin 1");
}

// FORMUPDATE writes every column: a check box or a List Box that shows its
// fetched value as well as it can (a NULL unchecked, a city it does not
// list unselected) keeps what the database holds.
TEST_F(SqlFormActions, ChecksAndListsLeftAloneKeepValuesTheyCannotShow)
{
    tool("CREATE TABLE tags(id INTEGER PRIMARY KEY, name VARCHAR(20), city VARCHAR(20), flag VARCHAR(5));"
         "INSERT INTO tags VALUES (1, 'Ann', 'Rome', NULL);"
         "INSERT INTO tags VALUES (2, 'Ben', 'Lyon', 'Y');");
    std::string source = form_head("Tags") + edit_box(2, "id") + edit_box(3, "name") +
                         panel_test::object_at("ListBox", 4, "city",
                                               "style 105\nstyle.window_style 0x40A10001\ndata \"Paris\\r\\nLyon\\r\\nNice\"\n") +
                         panel_test::object_at("Button", 5, "flag",
                                               "style 105\nstyle.button_type 2\nstyle.window_style 0x40010003\ndata \"\"\n");
    open_form(source, "TAGS.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "id", "tags"), 1);
    // A check box always gives a condition: the rows are asked for by key.
    for (const char* row : {"1 Anna", "2 Benny"}) {
        set_value("id", std::string(row, 1));
        set_value("name", "");
        run(ActionCode::FormRequest);
        ASSERT_EQ(panel()->row_count, 1);
        set_value("name", row + 2);
        run(ActionCode::FormUpdate);
        EXPECT_EQ(panel_last_error(handle()), 0);
    }
    EXPECT_EQ(tool("SELECT id, name, quote(city), quote(flag) FROM tags ORDER BY id;"),
              "1\tAnna\t'Rome'\tNULL\r\n2\tBenny\t'Lyon'\t'Y'\r\n");
    // A choice of the user's is written.
    api_uncheck(form, "flag");
    api_set_position(form, "city", 1, 1);
    run(ActionCode::FormUpdate);
    EXPECT_EQ(tool("SELECT quote(city), quote(flag) FROM tags WHERE id = 2;"), "'Paris'\t'0'\r\n");
}

// Each line that fails keeps its typing; the command says why once.
TEST_F(SqlFormActions, AnUpdateOfSeveralLinesThatFailSaysWhyOnce)
{
    open_people(2);
    tool("CREATE TRIGGER held BEFORE UPDATE ON people BEGIN SELECT RAISE(ABORT, 'held'); END;");
    run(ActionCode::FormRequest);
    set_value("name.1", "Anna");
    set_value("name.2", "Benny");
    size_t boxes = platform::shown_message_boxes().size();
    run(ActionCode::FormUpdate);
    EXPECT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    EXPECT_EQ(value("name.1") + " " + value("name.2"), "Anna Benny");
}

// A Data Field tells the panel of the user's typing: the value it keeps
// after a failed update stays the user's, and the next update sends it.
TEST_F(SqlFormActions, AFailedUpdateKeepsADataFieldTyped)
{
    tool("CREATE TABLE notes(id INTEGER PRIMARY KEY, body VARCHAR(20));"
         "INSERT INTO notes VALUES (1, 'old');"
         "CREATE TRIGGER held BEFORE UPDATE ON notes BEGIN SELECT RAISE(ABORT, 'held'); END;");
    open_form(form_head("Notes") + integer_field(2, "id") +
                  panel_test::object_at("DataField", 3, "body", "style 242\nstyle.max_length 20\n"),
              "NOTES.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "id", "notes"), 1);
    run(ActionCode::FormRequest);
    type("body", "new");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(value("body"), "new");
    tool("DROP TRIGGER held;");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(panel_last_error(handle()), 0);
    EXPECT_EQ(tool("SELECT body FROM notes;"), "new\r\n");
}

// SQLite keeps any text in a column of a number type: a fetched value of
// such a column that is no number never becomes part of an update's
// statement, where "1 or 1=1" would change every row. The update is
// refused, as a typed value that is no number is.
TEST_F(SqlFormActions, AFetchedValueThatIsNoNumberIsNeverWrittenIntoAStatement)
{
    tool("CREATE TABLE tags(id INTEGER, name VARCHAR(20), qty INTEGER);"
         "INSERT INTO tags VALUES ('1 or 1=1', 'odd', 5);"
         "INSERT INTO tags VALUES (2, 'two', '0, name = ''lost''');"
         "INSERT INTO tags VALUES (3, 'three', 9);");
    std::string source = form_head("Tags") +
                         integer_field(2, "id") +
                         edit_box(3, "name") +
                         integer_field(4, "qty");
    open_form(source, "TAGS.ZNL");
    ASSERT_EQ(connect(), 1);
    ASSERT_EQ(run(ActionCode::SqlAccess, "id", "tags"), 1);
    const std::string before = tool("SELECT id, name, qty FROM tags ORDER BY name;");
    run(ActionCode::FormRequest);
    // A key that is no number refuses the update.
    set_value("name", "changed");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(panel_last_error(handle()), PANEL_VALUE_NOT_A_NUMBER);
    EXPECT_EQ(tool("SELECT id, name, qty FROM tags ORDER BY name;"), before);
    // A column left alone keeps its text as the database holds it.
    run(ActionCode::FormNext);
    set_value("name", "second");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(panel_last_error(handle()), 0);
    EXPECT_EQ(tool("SELECT name, qty FROM tags WHERE id = 2;"), "second\t0, name = 'lost'\r\n");
    run(ActionCode::FormNext);
    // A row of numbers is written as before.
    set_value("name", "third");
    run(ActionCode::FormUpdate);
    EXPECT_EQ(panel_last_error(handle()), 0);
    EXPECT_EQ(tool("SELECT name FROM tags WHERE id = 3;"), "third\r\n");
}

// A "~" in a typed text would start an object reference when the statement
// is sent: the text is stored as typed, not with another object's value.
TEST_F(SqlFormActions, TextsWithTildesAreStoredAsTyped)
{
    open_people();
    run(ActionCode::FormRequest);
    set_value("name", "a~qty~b");
    run(ActionCode::FormUpdate);
    fill("4", "~~x~", "");
    run(ActionCode::FormInsert);
    EXPECT_EQ(rows(), "1\ta~qty~b\t5\r\n2\tBen\t7\r\n3\tCat\t9\r\n4\t~~x~\t\r\n");
}

TEST_F(SqlFormActions, TheStatementOptionRunsBeforeOrAfterTheCommand)
{
    open_people();
    fill("4", "dan", "");
    run(ActionCode::FormInsert, "1/B", "UPDATE people SET name = upper(name)");
    fill("5", "eve", "");
    run(ActionCode::FormInsert, "1 /a", "UPDATE people SET name = upper(name) WHERE id = 5");
    EXPECT_EQ(tool("SELECT name FROM people WHERE id > 3 ORDER BY id;"), "dan\r\nEVE\r\n");
}

TEST_F(SqlFormActions, EventsComeBeforeEachStatementAndAVetoSkipsIt)
{
    script_test::compile_script(dir, "PEOPLE", panel_test::event_script);
    open_people(1, panel_test::panel_object(20, "people", "0x800"));
    set_global_number("Panel", static_cast<int32_t>(handle()));
    set_global_string("Log", "");
    const struct {
        ActionCode command;
        int veto;
        const char* log;
        const char* rows;
    } cases[] = {
        {ActionCode::FormInsert, 2051, "2051: ", "1\tAnn\t5\r\n2\tBen\t7\r\n3\tCat\t9\r\n"},
        {ActionCode::FormRequest, 2048, "2048: ", nullptr},  // the request goes ahead
        {ActionCode::FormUpdate, 2049, "2049: ", "1\tAnn\t5\r\n2\tBen\t7\r\n3\tCat\t9\r\n"},
        {ActionCode::FormDelete, 2050, "2050: ", "1\tAnn\t5\r\n2\tBen\t7\r\n3\tCat\t9\r\n"},
        {ActionCode::FormDelete, 0, "2050: ", "2\tBen\t7\r\n3\tCat\t9\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        if (c.command == ActionCode::FormRequest)
            fill("", "", "");
        else
            fill("1", "Zed", "1");
        set_global_number("Veto", c.veto);
        set_global_string("Log", "");
        run(c.command);
        EXPECT_EQ(script_test::global_text("Log"), c.log);
        if (c.rows)
            EXPECT_EQ(rows(), c.rows);
        else
            EXPECT_EQ(panel()->row_count, 3);
    }
}

TEST_F(SqlFormActions, TableNamesLongerThanFortyNineCharactersAreRefused)
{
    const std::string longest(49, 'n');
    const std::string too_long(50, 'l');
    tool("CREATE TABLE " + longest + "(id INTEGER); INSERT INTO " + longest + " VALUES (1);"
         "CREATE TABLE " + too_long + "(id INTEGER); INSERT INTO " + too_long + " VALUES (1);");
    open_form(form_of({"id"}), "LONG.ZNL");
    ASSERT_EQ(connect(), 1);
    EXPECT_EQ(run(ActionCode::SqlAccess, "id", too_long.c_str()), 1);
    EXPECT_EQ(panel(), nullptr);
    ASSERT_NE(form_panel_access(form, "id", longest.c_str()), 0u);
    run(ActionCode::FormRequest);
    EXPECT_EQ(panel()->row_count, 1);

    // A panel that a script made over the longer name: the commands send
    // nothing on it.
    ASSERT_NE(panel_access(form, FORM_PANEL_ID, "", 1, "id", too_long.c_str()), 0u);
    set_value("id", "2");
    for (ActionCode command : {ActionCode::FormRequest, ActionCode::FormInsert, ActionCode::FormUpdate}) {
        run(command);
        EXPECT_EQ(request_text().find(too_long), std::string::npos);
    }
    EXPECT_EQ(tool("SELECT count(*) FROM " + too_long + ";"), "1\r\n");
}

} // namespace

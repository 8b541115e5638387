// Pending changes of panels over SQLite tables, the database read back by
// the sqlite3 tool after each apply: what a user's edits note, the
// statements they become, the concurrency check, the modes and options,
// vetoes and failed entries; and the main paths on the test run's
// PostgreSQL server with psql.
#include "panel_fixture.h"

#include "runtime/script/run_fixture.h"
#include "user/message_box_answers.h"

#include <algorithm>
#include <cctype>

using panel_test::form_of;
using panel_test::lines_of;
using znlsql_tests::Engine;

namespace {

const char* const people_rows = "CREATE TABLE people(id INTEGER PRIMARY KEY, name VARCHAR(20), qty INTEGER, note TEXT);"
                                "INSERT INTO people VALUES (1, 'Ann', 10, '');"
                                "INSERT INTO people VALUES (2, 'Ben', 20, '');"
                                "INSERT INTO people VALUES (3, 'Cat', 30, '');"
                                "INSERT INTO people VALUES (4, 'Dan', 40, '');";


class PanelChangeForm : public sql_test::SqlForm {
public:
    explicit PanelChangeForm(Engine engine = Engine::Sqlite)
        : SqlForm(engine)
    {
    }

    // A panel "p" of `lines` lines over the table that the statements make,
    // its rows fetched in id order.
    void open_panel(const std::string& rows_made, const char* table, const std::vector<std::string>& columns,
                    int lines, int rows, const std::string& more = "", const char* keys = "id")
    {
        tool(rows_made);
        open_form(form_of(lines_of("p", columns, lines), more), "PEOPLE.ZNL");
        session = connect();
        ASSERT_NE(session, 0);
        handle = panel_access(form, 1, "p", session, keys, table);
        ASSERT_NE(handle, 0u);
        panel_set_order_by(handle, "id");
        ASSERT_EQ(panel_request(handle), rows) << panel_last_error(handle);
    }
    // A panel "p" of three lines over people.
    void open_people(const std::string& more = "", const char* keys = "id")
    {
        open_panel(people_rows, "people", {"id", "name", "qty", "note"}, 3, 4, more, keys);
    }
    PanelRecord* panel() const { return find_panel_by_handle(handle); }
    // What the user's typing does: the object gets the text and the form
    // window tells the panel.
    int type(const char* name, const std::string& text) const
    {
        set_value(name, text);
        return note(name);
    }
    // What the form window tells the panel when the user changes an object
    // in place (a selection, a check).
    int note(const char* name) const
    {
        FormObject object{};
        copy_form_object(form, index_of(name), &object);
        return note_bound_object_changed(LOWORD(object.panel_link), HIWORD(object.panel_link), object.id, 0);
    }
    void focus(const char* name) const
    {
        FormObject object{};
        copy_form_object(form, index_of(name), &object);
        panel()->focused_object = static_cast<int16_t>(object.id);
    }
    int operation(int entry) { return pending_change(panel(), entry)->operation; }
    std::string request_text() const { return object_text(form, panel()->request_object); }
    std::string rows() const { return tool("SELECT id, name, qty FROM people ORDER BY id;"); }

    int session = 0;
    DWORD handle = 0;
};

class PanelChanges : public testing::Test, public PanelChangeForm {
protected:
    void SetUp() override { set_up(); }
    void TearDown() override
    {
        platform::clear_message_box_answers();
        free_global_vars();
        tear_down();
    }
};

class PanelChangesOnEachEngine : public testing::TestWithParam<Engine>, public PanelChangeForm {
protected:
    PanelChangesOnEachEngine()
        : PanelChangeForm(GetParam())
    {
    }
    void SetUp() override { set_up(); }
    void TearDown() override { tear_down(); }
};

const char* const four_rows = "1\tAnn\t10\r\n2\tBen\t20\r\n3\tCat\t30\r\n4\tDan\t40\r\n";

TEST_P(PanelChangesOnEachEngine, EditsBecomeUpdatesInsertsAndDeletes)
{
    open_people();
    // Two edits on one line make one update.
    EXPECT_EQ(type("p.name.1", "Anna"), 1);
    EXPECT_EQ(type("p.qty.1", "11"), 1);
    ASSERT_EQ(pending_count(panel()), 1);
    EXPECT_EQ(operation(1), static_cast<int>(ChangeKind::Update));
    EXPECT_NE(panel()->state & PANEL_CHANGES_PENDING, 0);
    // A line after the last row is a new row.
    panel_last(handle);
    EXPECT_EQ(type("p.id.2", "5"), 1);
    EXPECT_EQ(type("p.name.2", "Eve"), 1);
    // Deleting a fetched row.
    panel_first(handle);
    EXPECT_EQ(pending_count(panel()), 0) << "moving the page applied the changes";
    EXPECT_EQ(rows(), "1\tAnna\t11\r\n2\tBen\t20\r\n3\tCat\t30\r\n4\tDan\t40\r\n5\tEve\t\r\n");
    focus("p.name.2");
    EXPECT_EQ(panel_delete_row(handle), 1);
    EXPECT_EQ(panel()->row_count, 4);
    EXPECT_EQ(value("p.name.2"), "Cat");
    EXPECT_EQ(panel_apply(handle, 0), 1);
    EXPECT_EQ(rows(), "1\tAnna\t11\r\n3\tCat\t30\r\n4\tDan\t40\r\n5\tEve\t\r\n");
    EXPECT_EQ(panel()->state & PANEL_CHANGES_PENDING, 0);
}

// A table and columns whose names SQL reads only between double quotes: a
// blank, capitals (which PostgreSQL would fold written bare), a reserved
// word.
TEST_P(PanelChangesOnEachEngine, NamesWithBlanksCapitalsAndReservedWordsAreQuoted)
{
    open_panel("CREATE TABLE \"my people\"(id INTEGER PRIMARY KEY, \"Full Name\" VARCHAR(20), \"Qty\" INTEGER,"
               " \"order\" INTEGER);"
               "INSERT INTO \"my people\" VALUES (1, 'Ann', 10, 1);"
               "INSERT INTO \"my people\" VALUES (2, 'Ben', 20, 2);",
               "my people", {"id", "Full Name", "Qty", "order"}, 2, 2);
    EXPECT_EQ(value("p.Full Name.2"), "Ben");

    EXPECT_EQ(type("p.Full Name.1", "Anna"), 1);
    EXPECT_EQ(type("p.Qty.2", "21"), 1);
    EXPECT_EQ(type("p.order.2", "3"), 1);
    EXPECT_EQ(panel_apply(handle, 0), 1) << panel_last_error(handle);
    const char* const rows = "SELECT id, \"Full Name\", \"Qty\", \"order\" FROM \"my people\" ORDER BY id;";
    EXPECT_EQ(tool(rows), "1\tAnna\t10\t1\r\n2\tBen\t21\t3\r\n");

    focus("p.id.1");
    EXPECT_EQ(panel_delete_row(handle), 1);
    EXPECT_EQ(panel_apply(handle, 0), 1) << panel_last_error(handle);
    EXPECT_EQ(tool(rows), "2\tBen\t21\t3\r\n");
}

// A column name as long as PostgreSQL keeps one (63 characters) binds its
// objects by the whole name and goes whole into the statements.
TEST_P(PanelChangesOnEachEngine, ALongColumnNameBindsFetchesAndUpdates)
{
    const std::string name = "number_of_items_that_were_shipped_to_this_customer_in_last_year";
    ASSERT_EQ(name.size(), 63u);
    open_panel("CREATE TABLE longs(id INTEGER PRIMARY KEY, " + name + " VARCHAR(20));"
               "INSERT INTO longs VALUES (1, 'Ann');",
               "longs", {"id", name}, 1, 1);
    const std::string object = "p." + name + ".1";
    EXPECT_EQ(value(object.c_str()), "Ann");
    EXPECT_EQ(type(object.c_str(), "Anna"), 1);
    EXPECT_EQ(panel_apply(handle, 0), 1) << panel_last_error(handle);
    EXPECT_EQ(tool("SELECT id, " + name + " FROM longs;"), "1\tAnna\r\n");
}

// A key list names such a column whole.
TEST_P(PanelChangesOnEachEngine, ALongColumnNameIsAKey)
{
    const std::string key = "number_of_the_order_line_that_was_shipped_to_this_customer_ever";
    ASSERT_EQ(key.size(), 63u);
    open_panel("CREATE TABLE longs(" + key + " INTEGER PRIMARY KEY, id INTEGER, name VARCHAR(20));"
               "INSERT INTO longs VALUES (7, 1, 'Ann');",
               "longs", {key, "id", "name"}, 1, 1, "", key.c_str());
    EXPECT_EQ(panel()->key_column_count, 1);
    EXPECT_EQ(type("p.name.1", "Anna"), 1);
    EXPECT_EQ(panel_apply(handle, 0), 1) << panel_last_error(handle);
    EXPECT_EQ(tool("SELECT " + key + ", name FROM longs;"), "7\tAnna\r\n");
}

// The programs see a text in Windows-1252, so a letter it lacks shows as
// "?": an update writes the columns the user changed and leaves the others
// as the database holds them.
TEST_P(PanelChangesOnEachEngine, AnUpdateLeavesTheColumnsLeftAloneAsTheDatabaseHoldsThem)
{
    open_people();
    tool("UPDATE people SET name = '\xC5\x81\xC3\xB3" "d\xC5\xBA' WHERE id = 1;");
    ASSERT_EQ(panel_rerun(handle), 4);
    ASSERT_EQ(value("p.name.1"), "?\xF3" "d?");
    EXPECT_EQ(type("p.qty.1", "11"), 1);
    EXPECT_EQ(panel_apply(handle, 0), 1) << panel_last_error(handle);
    EXPECT_EQ(tool("SELECT name, qty FROM people WHERE id = 1;"), "\xC5\x81\xC3\xB3" "d\xC5\xBA\t11\r\n");
}

// A date box shows two-digit years: a date of another century that the
// user left alone keeps it when another column of its row changes.
TEST_P(PanelChangesOnEachEngine, ADateBoxLeftAloneKeepsItsCentury)
{
    tool("CREATE TABLE born(id INTEGER PRIMARY KEY, name VARCHAR(20), day DATE);"
         "INSERT INTO born VALUES (1, 'Ada', '1815-12-10');");
    open_form(form_of({"b.id", "b.name"}, panel_test::object_at("InputBox", 4, "b.day",
                                                               "style 406\nstyle.input_type 0x10\nstyle.max_length 10\n")),
              "BORN.ZNL");
    session = connect();
    handle = panel_access(form, 1, "b", session, "id", "born");
    ASSERT_EQ(panel_request(handle), 1);
    ASSERT_EQ(value("b.day"), "12/10/15") << "the date box shows the last two digits of the year";
    EXPECT_EQ(type("b.name", "Ada L"), 1);
    EXPECT_EQ(panel_apply(handle, 0), 1) << panel_last_error(handle);
    EXPECT_EQ(tool("SELECT name, day FROM born;"), "Ada L\t1815-12-10\r\n");
    EXPECT_EQ(type("b.day", "12/10/25"), 1);
    EXPECT_EQ(panel_apply(handle, 0), 1) << panel_last_error(handle);
    EXPECT_EQ(tool("SELECT name, day FROM born;"), "Ada L\t2025-12-10\r\n") << "a date the user types is written";
    // A text that is no date in month-day order is refused, not stored as
    // it is shown.
    EXPECT_EQ(type("b.day", "31/12/99"), 1);
    EXPECT_EQ(panel_apply(handle, 0), 0);
    EXPECT_EQ(panel_last_error(handle), PANEL_VALUE_NOT_A_NUMBER);
    EXPECT_EQ(tool("SELECT name, day FROM born;"), "Ada L\t2025-12-10\r\n");
    EXPECT_EQ(value("b.day"), "12/10/25") << "the row shows the database's date again";
    // In year-month-day order the century leaves the front.
    date_order = 2;
    ASSERT_EQ(panel_rerun(handle), 1);
    EXPECT_EQ(value("b.day"), "25/12/10");
    date_order = 0;
}

// A key with a letter that Windows-1252 lacks reaches the panel as "?", so
// the statements it keys match no row: the apply fails with the panel's
// error, and the edited row shows again what the database holds.
TEST_P(PanelChangesOnEachEngine, AChangeWhoseKeyMatchesNoRowFailsTheApply)
{
    open_panel("CREATE TABLE towns(id VARCHAR(10) PRIMARY KEY, name VARCHAR(20));"
               "INSERT INTO towns VALUES ('A', 'Aachen');"
               "INSERT INTO towns VALUES ('\xC5\x81', 'Lodz');",
               "towns", {"id", "name"}, 2, 2);
    ASSERT_EQ(value("p.id.2"), "?");
    EXPECT_EQ(type("p.name.2", "changed"), 1);
    EXPECT_EQ(panel_apply(handle, 0), 0);
    EXPECT_EQ(panel_last_error(handle), PANEL_NO_ROW_MATCHED);
    EXPECT_EQ(value("p.name.2"), "Lodz");
    focus("p.name.2");
    EXPECT_EQ(panel_delete_row(handle), 1);
    EXPECT_EQ(panel_apply(handle, 0), 0);
    EXPECT_EQ(panel_last_error(handle), PANEL_NO_ROW_MATCHED);
    EXPECT_EQ(tool("SELECT name FROM towns ORDER BY id;"), "Aachen\r\nLodz\r\n");
    // The row that was not deleted is back on the form.
    EXPECT_EQ(panel()->row_count, 2);
    EXPECT_EQ(value("p.name.2"), "Lodz");
}

// The concurrency check compares the row with what the database held when
// the row was first changed: a row that this panel updated before, with a
// value the database keeps in another form (011 as 11), is no concurrent
// change.
TEST_P(PanelChangesOnEachEngine, ARowUpdatedBeforeIsNoConcurrentChange)
{
    open_people();
    panel_set_options(handle, 0x201);
    EXPECT_EQ(type("p.qty.1", "011"), 1);
    EXPECT_EQ(panel_apply(handle, 0), 1) << panel_last_error(handle);
    size_t shown = platform::shown_message_boxes().size();
    EXPECT_EQ(type("p.name.1", "Anna"), 1);
    platform::queue_message_box_answer(IDOK);
    EXPECT_EQ(panel_apply(handle, 0), 1) << panel_last_error(handle);
    EXPECT_EQ(platform::shown_message_boxes().size(), shown);
    EXPECT_EQ(rows(), "1\tAnna\t11\r\n2\tBen\t20\r\n3\tCat\t30\r\n4\tDan\t40\r\n");
    platform::clear_message_box_answers();
}

// A change that the database does not take is undone, so that the rows show
// what it holds; the user, who sees the typing go, is told why, also when
// the apply is the panel's own, as the next page is shown: once for a page
// whose rows the database refused, the row's own box for a row that
// another program deleted.
TEST_P(PanelChangesOnEachEngine, AChangeTheDatabaseDoesNotTakeIsTold)
{
    open_panel("CREATE TABLE stock(id INTEGER PRIMARY KEY, name VARCHAR(20), qty INTEGER CHECK (qty >= 0));"
               "INSERT INTO stock VALUES (1, 'Ann', 10);"
               "INSERT INTO stock VALUES (2, 'Ben', 20);",
               "stock", {"id", "name", "qty"}, 3, 2);
    const struct {
        const char* meanwhile;
        std::vector<std::pair<const char*, const char*>> typed;
        const char* told;
    } cases[] = {
        {"", {{"p.qty.1", "-5"}, {"p.qty.2", "-6"}}, "check constraint"},
        {"DELETE FROM stock WHERE id = 1;", {{"p.name.1", "Annie"}},
         "row 1 modified by concurrent application\nerror: -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        panel_first(handle);
        for (const auto& [name, text] : c.typed)
            type(name, text);
        tool(c.meanwhile);
        size_t shown = platform::shown_message_boxes().size();
        panel_next(handle);
        ASSERT_EQ(platform::shown_message_boxes().size(), shown + 1);
        std::string text = platform::shown_message_boxes().back().text;
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_NE(text.find(c.told), std::string::npos) << text;
        EXPECT_EQ(tool("SELECT count(*) FROM stock WHERE qty < 0 OR name = 'Annie';"), "0\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PanelChangesOnEachEngine, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         znlsql_tests::engine_name);

TEST_F(PanelChanges, NotingFollowsTheRowsFate)
{
    script_test::compile_script(dir, "PEOPLE", panel_test::event_script);
    open_people(panel_test::panel_object(40, "p", "0x2800"));
    set_global_number("Panel", handle);
    set_global_number("Veto", 0);
    set_global_string("Log", "");
    // An edited row deleted before the apply becomes a delete.
    type("p.name.1", "Anna");
    type("p.qty.1", "11");
    focus("p.qty.1");
    EXPECT_EQ(panel_delete_row(handle), 1);
    ASSERT_EQ(pending_count(panel()), 1);
    EXPECT_EQ(operation(1), static_cast<int>(ChangeKind::Delete));
    EXPECT_EQ(script_test::global_text("Log"), "8209: 8211: ");
    // A new row deleted before the apply sends nothing.
    set_global_string("Log", "");
    panel_last(handle);
    EXPECT_EQ(script_test::global_text("Log"), "2050: 2066: ") << "the page move applied the delete";
    set_global_string("Log", "");
    type("p.name.2", "Zed");
    EXPECT_EQ(script_test::global_text("Log"), "8210: 8209: ");
    focus("p.name.2");
    EXPECT_EQ(panel_delete_row(handle), 1);
    EXPECT_EQ(pending_count(panel()), 0);
    set_global_string("Log", "");
    EXPECT_EQ(panel_apply(handle, 0), 1);
    EXPECT_EQ(script_test::global_text("Log"), "");
    EXPECT_EQ(rows(), "2\tBen\t20\r\n3\tCat\t30\r\n4\tDan\t40\r\n");

    // Option 0x10 refuses deletes; option 0x40 notes nothing.
    panel_set_options(handle, 0x11);
    panel_first(handle);
    focus("p.name.1");
    EXPECT_EQ(panel_delete_row(handle), 0);
    panel_set_options(handle, 0x41);
    EXPECT_EQ(type("p.name.1", "X"), 0);
    EXPECT_EQ(pending_count(panel()), 0);
}

TEST_F(PanelChanges, StatementsKeyByTheSavedValues)
{
    tool("CREATE TABLE notes(code VARCHAR(5), body TEXT);"
         "INSERT INTO notes VALUES (NULL, 'none');"
         "INSERT INTO notes VALUES ('b', 'bee');");
    open_form(form_of({"n.code", "n.body"}), "NOTES.ZNL");
    session = connect();
    handle = panel_access(form, 1, "n", session, "code", "notes");
    panel_set_order_by(handle, "code");
    ASSERT_EQ(panel_request(handle), 2);
    std::string long_text(300, 'x');
    long_text += "'~end";
    type("n.body", long_text);
    EXPECT_EQ(panel_apply(handle, 0), 1);
    EXPECT_EQ(request_text(), "update notes set  code = code,body = '~_HIDTBL_1(1,2)~' where code IS NULL")
        << "an empty key is matched by IS NULL, a long value goes by its cell";
    EXPECT_EQ(tool("SELECT length(body), substr(body, 300) FROM notes WHERE code IS NULL;"), "305\tx'~end\r\n");
}

// A Data Field holds a text longer than a read by name gives: the row
// changed in another column keeps it whole.
TEST_F(PanelChanges, ALongTextOfADataFieldIsWrittenWhole)
{
    tool("CREATE TABLE notes(id INTEGER PRIMARY KEY, body VARCHAR(1000), tag VARCHAR(5));"
         "INSERT INTO notes VALUES (1, substr(replace(hex(zeroblob(200)), '0', 'b'), 1, 299) || 'E', 'a');");
    open_form(form_of({"n.id", "n.tag"}, panel_test::object_at("DataField", 4, "n.body", "style 242\nstyle.max_length 255\n")),
              "NOTES.ZNL");
    session = connect();
    handle = panel_access(form, 1, "n", session, "id", "notes");
    ASSERT_EQ(panel_request(handle), 1);
    type("n.tag", "b");
    EXPECT_EQ(panel_apply(handle, 0), 1);
    EXPECT_EQ(tool("SELECT length(body), substr(body, 299), tag FROM notes;"), "300\tbE\tb\r\n");
}

// A Data Field cannot show every value: the null of an integer field
// stands for 2147483647. A row changed in another column keeps it as the
// database holds it, also when the same object was edited on the row shown
// before; what the user does change is written.
TEST_F(PanelChanges, ColumnsTheUserDidNotChangeKeepTheirFetchedValues)
{
    tool("CREATE TABLE nums(id INTEGER PRIMARY KEY, big INTEGER, tag VARCHAR(5));"
         "INSERT INTO nums VALUES (1, 5, 'a');"
         "INSERT INTO nums VALUES (2, 2147483647, 'b');");
    open_form(form_of({"n.id", "n.tag"}, panel_test::object_at("DataField", 4, "n.big", "style 242\nstyle.value_type 1\n")),
              "NUMS.ZNL");
    session = connect();
    handle = panel_access(form, 1, "n", session, "id", "nums");
    panel_set_order_by(handle, "id");
    ASSERT_EQ(panel_request(handle), 2);
    type("n.big", "6");
    EXPECT_EQ(panel_apply(handle, 0), 1);
    ASSERT_EQ(panel_next(handle), 1);
    type("n.tag", "x");
    EXPECT_EQ(panel_apply(handle, 0), 1);
    EXPECT_EQ(tool("SELECT id, big, tag FROM nums ORDER BY id;"), "1\t6\ta\r\n2\t2147483647\tx\r\n");
}

// A check box shows a NULL or a 'Y' as unchecked or checked, and a List Box
// shows no selection for a value it does not list: left so while another
// column of the row changes, they keep what the database holds; what the
// user does change in them is written.
TEST_F(PanelChanges, ChecksAndListsLeftAloneKeepValuesTheyCannotShow)
{
    tool("CREATE TABLE tags(id INTEGER PRIMARY KEY, name VARCHAR(20), city VARCHAR(20), flag VARCHAR(5),"
         " town VARCHAR(20));"
         "INSERT INTO tags VALUES (1, 'Ann', 'Rome', NULL, 'Oslo');"
         "INSERT INTO tags VALUES (2, 'Ben', 'Lyon', 'Y', 'Lyon');");
    open_form(form_of({"t.id", "t.name"},
                      panel_test::object_at("ListBox", 4, "t.city",
                                            "style 105\nstyle.window_style 0x40A10001\ndata \"Paris\\r\\nLyon\\r\\nNice\"\n") +
                          panel_test::object_at("Button", 5, "t.flag",
                                                "style 105\nstyle.button_type 2\nstyle.window_style 0x40010003\ndata \"\"\n") +
                          panel_test::object_at("Table", 6, "t.town",
                                                "style 722\nstyle.row_count 2\nstyle.column_count 1\n"
                                                "data \"Paris\\rLyon\"\n")),
              "TAGS.ZNL");
    session = connect();
    handle = panel_access(form, 1, "t", session, "id", "tags");
    panel_set_order_by(handle, "id");
    ASSERT_EQ(panel_request(handle), 2);
    EXPECT_EQ(type("t.name", "Anna"), 1);
    EXPECT_EQ(panel_apply(handle, 0), 1) << panel_last_error(handle);
    ASSERT_EQ(panel_next(handle), 1);
    EXPECT_EQ(type("t.name", "Benny"), 1);
    EXPECT_EQ(panel_apply(handle, 0), 1) << panel_last_error(handle);
    EXPECT_EQ(tool("SELECT id, name, quote(city), quote(flag), town FROM tags ORDER BY id;"),
              "1\tAnna\t'Rome'\tNULL\tOslo\r\n2\tBenny\t'Lyon'\t'Y'\tLyon\r\n");

    // The user's own choices are written.
    api_set_position(form, "t.city", 3, 1);
    api_uncheck(form, "t.flag");
    EXPECT_EQ(note("t.city"), 1);
    EXPECT_EQ(note("t.flag"), 1);
    EXPECT_EQ(panel_apply(handle, 0), 1) << panel_last_error(handle);
    EXPECT_EQ(tool("SELECT quote(city), quote(flag) FROM tags WHERE id = 2;"), "'Nice'\t'0'\r\n");
}

TEST_F(PanelChanges, BinaryColumnsAreLeftAsTheDatabaseHoldsThem)
{
    tool("CREATE TABLE files(id INTEGER PRIMARY KEY, data BLOB, note VARCHAR(20));"
         "INSERT INTO files VALUES (1, x'1234', 'one');"
         "INSERT INTO files VALUES (2, x'00FF', 'two');");
    open_form(form_of(lines_of("f", {"id", "data", "note"}, 3)), "FILES.ZNL");
    session = connect();
    handle = panel_access(form, 1, "f", session, "id", "files");
    panel_set_order_by(handle, "id");
    ASSERT_EQ(panel_request(handle), 2);
    ASSERT_EQ(value("f.data.1"), "1234");
    type("f.note.1", "uno");
    type("f.note.2", "dos");
    type("f.id.3", "3");
    type("f.data.3", "ABCD");
    type("f.note.3", "tres");
    EXPECT_EQ(panel_apply(handle, 0), 1);
    EXPECT_EQ(tool("SELECT id, quote(data), note FROM files ORDER BY id;"),
              "1\tX'1234'\tuno\r\n2\tX'00FF'\tdos\r\n3\tNULL\ttres\r\n");
}

TEST_F(PanelChanges, AConcurrentChangeIsShownAndReverted)
{
    open_people();
    panel_set_options(handle, 0x201);
    const struct {
        const char* meanwhile;
        const char* message;
    } cases[] = {
        {"UPDATE people SET qty = 99 WHERE id = 1;", "Row 1 Modified By Concurrent application\nError: 0"},
        {"DELETE FROM people WHERE id = 1;", "Row 1 Modified By Concurrent application\nError: -1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meanwhile);
        panel_first(handle);
        type("p.name.1", "Anna");
        tool(c.meanwhile);
        size_t shown = platform::shown_message_boxes().size();
        platform::queue_message_box_answer(IDOK);
        // The update was refused: the apply fails, though no statement did.
        EXPECT_EQ(panel_apply(handle, 0), 0);
        ASSERT_EQ(platform::shown_message_boxes().size(), shown + 1);
        const platform::ShownMessageBox& box = platform::shown_message_boxes().back();
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.owner, HWND{0});
        EXPECT_NE(box.style & MB_TASKMODAL, 0u);
        EXPECT_EQ(tool("SELECT count(*) FROM people WHERE name = 'Anna';"), "0\r\n");
    }
}

TEST_F(PanelChanges, RevertVetoesAndFailures)
{
    script_test::compile_script(dir, "PEOPLE", panel_test::event_script);
    open_people(panel_test::panel_object(40, "p", "0x800"));
    set_global_number("Panel", handle);
    set_global_number("Veto", 0);
    // Mode 3 sends nothing and shows every edited row as the database has it.
    type("p.name.1", "Anna");
    type("p.name.2", "Benny");
    EXPECT_EQ(panel_apply(handle, 3), 1);
    EXPECT_EQ(value("p.name.1"), "Ann");
    EXPECT_EQ(value("p.name.2"), "Ben");
    EXPECT_EQ(rows(), four_rows);
    // A vetoed update is undone.
    set_global_number("Veto", 2049);
    type("p.name.1", "Anna");
    EXPECT_EQ(panel_apply(handle, 0), 1);
    EXPECT_EQ(value("p.name.1"), "Ann");
    EXPECT_EQ(rows(), four_rows);
    set_global_number("Veto", 0);
    // A number column takes only numbers: that entry fails and is undone,
    // the others are applied. A failing insert keeps the first error.
    type("p.qty.1", "5 or 1=1");
    type("p.name.2", "Benny");
    panel_last(handle);
    EXPECT_EQ(panel()->last_error, PANEL_VALUE_NOT_A_NUMBER);
    EXPECT_EQ(rows(), "1\tAnn\t10\r\n2\tBenny\t20\r\n3\tCat\t30\r\n4\tDan\t40\r\n");
    type("p.id.2", "4");
    type("p.name.2", "Twin");
    type("p.name.1", "Danny");
    EXPECT_EQ(panel_apply(handle, 0), 0);
    constexpr LONG SQLITE_PRIMARY_KEY_VIOLATED = 1555;
    EXPECT_EQ(panel_last_error(handle), SQLITE_PRIMARY_KEY_VIOLATED) << "the insert's, not the update's after it";
    EXPECT_EQ(rows(), "1\tAnn\t10\r\n2\tBenny\t20\r\n3\tCat\t30\r\n4\tDanny\t40\r\n");
    EXPECT_EQ(panel()->row_count, 4) << "the refused insert left the rows";
}

TEST_F(PanelChanges, ANewDetailRowCarriesItsMastersKey)
{
    tool("CREATE TABLE orders(id INTEGER, customer VARCHAR(20));"
         "INSERT INTO orders VALUES (7, 'Ada');"
         "CREATE TABLE lines(order_id INTEGER, item VARCHAR(20));"
         "INSERT INTO lines VALUES (7, 'pen');");
    std::vector<std::string> names = {"m.id", "m.customer"};
    for (const std::string& name : lines_of("d", {"order_id", "item"}, 2))
        names.push_back(name);
    open_form(form_of(names), "ORDERS.ZNL");
    session = connect();
    DWORD master = panel_access(form, 1, "m", session, "id", "orders");
    handle = panel_access(form, 2, "d", session, "order_id;item", "lines");
    ASSERT_EQ(panel_link(master, handle, "id", "order_id"), 1);
    ASSERT_EQ(panel_request(master), 1);
    EXPECT_EQ(value("d.item.1"), "pen");
    type("d.item.2", "ink");
    EXPECT_EQ(value("d.order_id.2"), "7");
    EXPECT_EQ(panel_apply(handle, 0), 1);
    EXPECT_EQ(tool("SELECT order_id, item FROM lines ORDER BY item;"), "7\tink\r\n7\tpen\r\n");
}

TEST_F(PanelChanges, ScriptsDeleteAndApply)
{
    open_people();
    focus("p.name.1");
    std::string main = " h = " + std::to_string(handle) + "\n";
    script_test::Outcome out =
        script_test::run_main(dir, main + " d = PanelDeleteRow(h)\n a = PanelApplyChanges(h, 0)\n", form);
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("D"), 1);
    EXPECT_EQ(out.long_of("A"), 1);
    EXPECT_EQ(rows(), "2\tBen\t20\r\n3\tCat\t30\r\n4\tDan\t40\r\n");
}

} // namespace

// The insert form's 1,000 rows: typed into "table0" through the C API, made
// into INSERT statements and run on a SQLite session through the form's
// Generate and Execute, against the same statements run straight through
// the SQLite library, each in a transaction of its own as the session runs
// them, both timed in the same run. Counter x_sqlite: the builder's time
// per row over the library's.
#include "builder_handlers.h"
#include "support/bench_files.h"
#include "support/sqlite_database.h"
#include "support/sqlite_session.h"
#include "support/table_form.h"

#include "data/data_access.h"
#include "native_api.h"
#include "object_styles.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// type_rows casts each row number to int16_t, so this must stay at or below 32767.
constexpr int ROWS = 1000;
constexpr int16_t GENERATE_ID = 6;
constexpr int16_t EXECUTE_ID = 7;
// The name is also spelled out in the CREATE TABLE, DELETE and count statements below, so a change
// here has to be made there too.
constexpr char TABLE[] = "measures";


// The form's other objects, each with its control.
void add_insert_form_objects(bench_support::TableForm* bench)
{
    // The window styles of the form's objects: a list box, multi-line and
    // one-line edit boxes.
    constexpr DWORD LIST = 0x40A10001, LINES = 0x40A100C4, LINE = 0x40810080;
    const struct {
        ObjectKind kind;
        const char* name;
        DWORD window_style;
    } objects[] = {
        {ObjectKind::EditBox, "titre0", LINE},       {ObjectKind::ListBox, "sqlrequest", LIST},
        {ObjectKind::EditBox, "input", LINE},        {ObjectKind::EditBox, "sqlrequest2", LINES},
        {ObjectKind::Table, "sqllisret", 0},
    };
    for (const auto& object : objects) {
        // The record goes in by address, so the handle is read again from bench->record afterwards
        // instead of being kept from before the call.
        int index = append_form_object(&bench->record, static_cast<WORD>(object.kind), object.name);
        HGLOBAL style = 0;
        if (object.kind == ObjectKind::Table) {
            init_table_style(bench->record, index);
        } else {
            // GHND zero-fills the block, so each style field except window_style starts at 0.
            style = GlobalAlloc(GHND, sizeof(ControlStyle));
            LockedBlock<ControlStyle>(style)->window_style = object.window_style;
        }
        LockedBlock<FormRecord> form_block(bench->record);
        FormObject& entry = form_objects(form_block.get())[index];
        // For the Table, style is still 0 here, and the one from init_table_style must not be
        // overwritten.
        if (style)
            entry.style = style;
        entry.rect = RECT{0, 0, 200, 100};
        entry.control = create_object_control(entry, bench->form, entry.rect, TRUE);
    }
}

void type_rows(HWND form)
{
    // Rows of the previous pass go first; otherwise the new ones would be appended below them
    // while the values were written to rows 1 to ROWS.
    while (api_get_row_count(form, "table0") > 0)
        api_delete_item(form, "table0", 1);
    for (int row = 1; row <= ROWS; ++row) {
        // The empty row has to exist before its cells are set. Row 7 gets "7", "O'Neil 7" and
        // "7.25"; the apostrophe must be doubled in the generated SQL for the statement to parse.
        api_add_item(form, "table0", "");
        std::string id = std::to_string(row);
        api_set_value(form, "table0", id.c_str(), static_cast<int16_t>(row), 1);
        api_set_value(form, "table0", ("O'Neil " + id).c_str(), static_cast<int16_t>(row), 2);
        api_set_value(form, "table0", (id + ".25").c_str(), static_cast<int16_t>(row), 3);
    }
}

// Rebuilds the statements from the lines of "sqlrequest": lines are joined with a newline until
// one ends in ';'. Three lines of which only the third ends so give one statement. Text after the
// last such line is dropped, and the typed labels hold no semicolon that could end a statement
// early.
std::vector<std::string> statements_of(HWND form)
{
    std::vector<std::string> statements;
    std::string statement;
    for (int16_t line = 1; line <= api_get_row_count(form, "sqlrequest"); ++line) {
        char text[256] = "";
        api_get_value(form, "sqlrequest", text, line, 1);
        statement += statement.empty() ? "" : "\n";
        statement += text;
        if (!statement.empty() && statement.back() == ';') {
            statements.push_back(statement);
            statement.clear();
        }
    }
    return statements;
}

// Each statement alone, so each in a transaction of its own.
int run_through_library(sqlite3* db, const std::vector<std::string>& statements)
{
    // A failing statement is not counted and the rest still run, so failures show as a
    // library_rows below ROWS.
    int ran = 0;
    for (const std::string& statement : statements)
        ran += sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 1 : 0;
    return ran;
}

// Gives 0 when the query cannot be prepared or stepped, the same as for an empty table.
int count_rows(sqlite3* db)
{
    sqlite3_stmt* query = nullptr;
    int rows = 0;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM measures", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        rows = sqlite3_column_int(query, 0);
    // Finalizing a null statement does nothing, so the failure path needs no check; an unfinalized
    // one would keep sqlite3_close from closing the connection.
    sqlite3_finalize(query);
    return rows;
}

} // namespace

static void BM_InsertFormRows(benchmark::State& state)
{
    static const bench_support::SqliteDatabase database(
        "insert", "CREATE TABLE measures (id INTEGER, label VARCHAR(40), amount NUMERIC(10,2));");
    bench_support::TableForm bench("table0", 640, 480);
    bench.show_table();
    add_insert_form_objects(&bench);
    int session = database.is_made ? bench_support::connect_sqlite_session(bench.form, database.database) : 0;
    if (session != 1) {
        state.SkipWithError("no session on the generated database");
        return;
    }
    api_display(bench.form, "titre0", TABLE);
    const char* const columns[] = {"id", "label", "amount"};
    for (int16_t column = 1; column <= 3; ++column) {
        api_add_column(bench.form, "table0", columns[column - 1]);
        // Row 0 holds the column's name, above the data rows that type_rows numbers from 1.
        api_set_value(bench.form, "table0", columns[column - 1], 0, column);
    }
    api_sql_query_to_object(bench.form, 1, TABLE, "sqllisret", 2);
    sqlite3* db = nullptr;
    // A connection separate from the builder's session, so count_rows sees only what that session
    // has committed.
    sqlite3_open(database.database.c_str(), &db);
    double building = 0;
    double library = 0;
    int stored = 0, library_stored = 0;
    for (auto _ : state) {
        // Typing the rows and emptying the table stay outside the timed part.
        type_rows(bench.form);
        sqlite3_exec(db, "DELETE FROM measures", nullptr, nullptr, nullptr);
        auto start = std::chrono::steady_clock::now();
        // Generate must come before Execute, which runs the statements it made.
        handle_insert_form(bench.form, GENERATE_ID, 1, "", "");
        handle_insert_form(bench.form, EXECUTE_ID, 1, "", "");
        building += bench_support::seconds_since(start);
        stored = count_rows(db);
        // Read back after the clock has stopped, so neither side pays for it.
        std::vector<std::string> statements = statements_of(bench.form);
        // The library must start from an empty table as the builder did; the builder's rows are
        // already counted in stored.
        sqlite3_exec(db, "DELETE FROM measures", nullptr, nullptr, nullptr);
        start = std::chrono::steady_clock::now();
        library_stored = run_through_library(db, statements);
        library += bench_support::seconds_since(start);
    }
    sqlite3_close(db);
    state.counters["rows_stored"] = stored;
    state.counters["library_rows"] = library_stored;
    // Both totals cover the same rows, so their quotient is also the ratio per row: 3 s against
    // 1.5 s gives 2.0.
    state.counters["x_sqlite"] = library > 0 ? building / library : 0;
    close_session(bench.form, session);
}
BENCHMARK(BM_InsertFormRows)->Unit(benchmark::kMillisecond)->Iterations(2);

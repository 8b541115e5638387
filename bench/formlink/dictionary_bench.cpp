// The designer's data dictionary on SQLite: a design of 20 panels of 20
// fields each saved under one name and loaded back, against the same
// statements run directly through the SQLite library on a second copy of
// the dictionary, each in its own transaction as the designer brackets
// them, every result row's columns read. Both timed in the same run.
// Counter x_sqlite: the designer's time per statement over the library's.
#include "dictionary.h"
#include "support/bench_files.h"
#include "support/sqlite_session.h"
#include "support/table_form.h"

#include "designer_parts.h"
#include "native_api.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int PANELS = 20;
constexpr int FIELDS = 20;

// Holds the statements of a single pass. It lives at namespace scope because the observer,
// keep_statement, is a plain function with no state of its own to keep them in.
std::vector<std::string> s_statements;
void keep_statement(const std::string& statement) { s_statements.push_back(statement); }

struct DictionaryCopies {
    // The process id keeps the directories of two running benchmarks apart. Both database paths
    // are built from dir, so dir must stay declared before them.
    std::string dir = bench_support::host_temp_file(("zendrel-bench-dictionary-" + std::to_string(getpid())).c_str());
    std::string designer_database = dir + "/designer.db";
    std::string library_database = dir + "/library.db";
    bool is_made = false;

    DictionaryCopies()
    {
        std::filesystem::create_directories(dir);
        // The final 0 leaves a value that the environment already holds in place, here and for the
        // next variable.
        setenv("ZENDREL_DISPLAY", "headless", 0);
        setenv("ZENDREL_WINDIR", (dir + "/windows").c_str(), 0);
        std::ifstream script(ZENDREL_SAMPLE_DIRECTORY "/dictionary.sql");
        std::string sql{std::istreambuf_iterator<char>(script), {}};
        // A script that cannot be opened reads as an empty string, which leaves is_made false, and
        // the benchmark is then skipped with an error.
        is_made = !sql.empty();
        for (const std::string* file : {&designer_database, &library_database}) {
            sqlite3* db = nullptr;
            // After a first failure is_made stops any later open, so db can still be null at the
            // close below; sqlite3_close accepts null.
            is_made = is_made && sqlite3_open(file->c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close(db);
        }
    }
    ~DictionaryCopies()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

void put(HWND form, int row, int column, const std::string& text)
{
    api_set_value(form, "PANEL_TABLE", text.c_str(), static_cast<int16_t>(row), static_cast<int16_t>(column));
}

// A chain of panels p1 -> p2 -> ... -> p20 in the four sections.
void fill_definition(HWND form)
{
    // The row number runs on through all four sections: 20 panels of 20 fields fill rows 1 to 400,
    // the "~~" separators take rows 401, 421 and 442, and the last section ends at row 461.
    int row = 0;
    for (int panel = 1; panel <= PANELS; ++panel) {
        for (int field = 1; field <= FIELDS; ++field) {
            ++row;
            // Within a panel, the field cell and the eighth cell are the ones that vary; the
            // eighth is "1" for field 1 and empty for the other 19.
            const std::string cells[] = {"p" + std::to_string(panel), "t" + std::to_string(panel),
                                         "f" + std::to_string(field), "4", "10", "10", "0",
                                         field == 1 ? "1" : "", "1", "1", "", "0"};
            for (int column = 0; column < 12; ++column)
                put(form, row, column + 1, cells[column]);
        }
    }
    put(form, ++row, 1, "~~");
    put(form, row, 2, "1");
    // One row for each neighbouring pair, so 20 panels give 19 rows, from p1 and p2 to p19 and
    // p20.
    for (int panel = 1; panel < PANELS; ++panel) {
        const std::string cells[] = {"p" + std::to_string(panel), "p" + std::to_string(panel + 1), "f1", "f2", "2",
                                     "1,", "2,"};
        ++row;
        for (int column = 0; column < 7; ++column)
            put(form, row, column + 1, cells[column]);
    }
    put(form, ++row, 1, "~~");
    for (int panel = 1; panel <= PANELS; ++panel) {
        ++row;
        // The numbers differ in every cell: panel 1 gets 11 to 14, panel 20 gets 201 to 204.
        for (int column = 1; column <= 4; ++column)
            put(form, row, column, std::to_string(panel * 10 + column));
    }
    put(form, ++row, 1, "~~");
    for (int panel = 1; panel < PANELS; ++panel) {
        const std::string cells[] = {"t" + std::to_string(panel), "t" + std::to_string(panel + 1), "1", "2", "1",
                                     "2", "link"};
        ++row;
        for (int column = 0; column < 7; ++column)
            put(form, row, column + 1, cells[column]);
    }
}

// The statements through the library, each between BEGIN and COMMIT, the
// columns of every row read.
void replay(sqlite3* db, const std::vector<std::string>& statements)
{
    // The sum has no meaning of its own; handing it to DoNotOptimize keeps the column reads from
    // being dropped as unused work.
    size_t bytes = 0;
    for (const std::string& text : statements) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, text.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                for (int column = 0; column < sqlite3_column_count(statement); ++column)
                    bytes += static_cast<size_t>(sqlite3_column_bytes(statement, column));
            sqlite3_finalize(statement);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    benchmark::DoNotOptimize(bytes);
}

} // namespace

static void BM_DictionarySaveAndLoad(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count; the databases are made once and removed at exit.
    static const DictionaryCopies copies;
    bench_support::TableForm bench("PANEL_TABLE", 640, 480);
    for (const char* table : {"DD_TEMP", "DD_TEMP_2", "DD_TEMP_3"})
        init_table_style(bench.record, append_form_object(&bench.record, static_cast<WORD>(ObjectKind::Table), table));
    for (int i = 0; i < 3; ++i)
        api_add_column(bench.form, "PANEL_TABLE", "");
    DesignerState& d = designer();
    d = DesignerState{};
    d.main_form = d.design_area = bench.form;
    // Session 0 stands for failure, whether the copies were not made or the connection was
    // refused, and the check below then skips the run.
    d.dictionary_session =
        copies.is_made ? static_cast<int16_t>(bench_support::connect_sqlite_session(bench.form, copies.designer_database))
                       : 0;
    sqlite3* db = nullptr;
    if (d.dictionary_session == 0 || sqlite3_open(copies.library_database.c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("no dictionary to save in");
        sqlite3_close(db);
        return;
    }
    dd_load_table_names();
    fill_definition(bench.form);
    // Observing starts after the table names are loaded and the form is filled, so nothing those
    // two steps run can end up in the replayed list.
    observe_dictionary_statements(keep_statement);
    double designing = 0, replaying = 0;
    size_t statements = 0;
    int stored = 0;
    for (auto _ : state) {
        // Without this the replay would repeat earlier passes as well. Clearing keeps the vector's
        // capacity, though copying each statement into it still counts in the designer's time.
        s_statements.clear();
        auto start = std::chrono::steady_clock::now();
        stored = dd_save_form("bench") + dd_load_form(0, "bench");
        designing += bench_support::seconds_since(start);
        start = std::chrono::steady_clock::now();
        replay(db, s_statements);
        replaying += bench_support::seconds_since(start);
        statements = s_statements.size();
    }
    observe_dictionary_statements(nullptr);
    sqlite3_close(db);
    state.counters["statements"] = static_cast<double>(statements);
    state.counters["stored_and_loaded"] = stored;
    state.counters["definition_rows"] = api_get_row_count(bench.form, "PANEL_TABLE");
    // Both sides are charged for the same list, so the ratio of the totals is also the ratio per
    // statement: 30 ms against 10 ms gives 3.
    state.counters["x_sqlite"] = replaying > 0 ? designing / replaying : 0;
    // The session number is kept in the designer's state, so it has to be closed before that state
    // is reset.
    close_session(bench.form, d.dictionary_session);
    d = DesignerState{};
}
// The milliseconds reported cover the replay too, since it runs inside the timed loop; x_sqlite is
// what separates the two.
BENCHMARK(BM_DictionarySaveAndLoad)->Unit(benchmark::kMillisecond);

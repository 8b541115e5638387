// The builder's catalog of a SQLite database of 2,000 tables: the catalog
// request of the SQLite profile run into "DBTABLES" and the table list built
// from it, against the same statement run through the SQLite library
// reading each row's texts (the name and the type), both timed in the same run. Counter
// x_sqlite: the builder's time per entry over the library's.
#include "builder_handover.h"
#include "catalog_lists.h"
#include "data_source_profiles.h"
#include "support/bench_files.h"
#include "support/sqlite_database.h"
#include "support/sqlite_library.h"
#include "support/sqlite_session.h"
#include "support/table_form.h"

#include "data/data_access.h"
#include "native_api.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

namespace {

constexpr int TABLES = 2000;

// The tables' script.
std::string catalog_script()
{
    std::string sql = "BEGIN;";
    for (int i = 0; i < TABLES; ++i)
        sql += "CREATE TABLE customer_orders_" + std::to_string(i) + "(id INTEGER, name TEXT);";
    return sql + "COMMIT;";
}

} // namespace

static void BM_CatalogTableList(benchmark::State& state)
{
    static const bench_support::SqliteDatabase database("catalog", catalog_script());
    bench_support::TableForm bench(CATALOG_OBJECT, 640, 480);
    append_form_object(&bench.record, static_cast<WORD>(ObjectKind::ListBox), "tables");
    std::string commands = bench_support::dos_path_of(bench_support::program_directory() + "/QUERYPAD.CMD");
    int session = database.is_made ? bench_support::connect_sqlite_session(bench.form, database.database) : 0;
    if (session != 1 || !load_profile_of_kind(commands.c_str(), api_sql_session_msg10(bench.form, 1))) {
        state.SkipWithError("no session on the generated database, or no profile beside the program");
        return;
    }
    keep_handler_window(BuilderForm::MainMenu, bench.form);
    char statement[PROFILE_LINE_SIZE];
    copy_profile_line(CATALOG_REQUEST_LINE, statement);
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    double building = 0;
    double reading = 0;
    int entries = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        load_catalog_profile();
        build_table_list(bench.form, "tables", catalog_table_letter(), catalog_view_letter());
        building += bench_support::seconds_since(start);
        start = std::chrono::steady_clock::now();
        entries = bench_support::library_rows(db, statement);
        reading += bench_support::seconds_since(start);
    }
    sqlite3_close(db);
    state.counters["entries"] = entries;
    state.counters["catalog_rows"] = api_get_row_count(bench.form, CATALOG_OBJECT);
    state.counters["list_bytes"] = api_get_value_length(bench.form, "tables");
    state.counters["x_sqlite"] = reading > 0 ? building / reading : 0;
    forget_data_source_profile();
    close_session(bench.form, session);
}
BENCHMARK(BM_CatalogTableList)->Unit(benchmark::kMillisecond);

// A query's rows fetched into a Table object of a form against the sqlite3
// tool, both timed in the same run: execute_sql without a row limit bringing
// 100,000 rows (an integer key, a text, an integer, a real and a date) from
// a SQLite file until the table's content and row index stand, and the tool
// writing the same rows with the same separators (TAB, CR LF) to a file.
// Counter x_sqlite3: the fetch's time over the tool's (2.0: twice as slow).
#include "data/data_access.h"

#include "platform/libs/znlsql/session_rows.h"
#include "support/sqlite_rows.h"
#include "support/sqlite_session.h"
#include "support/table_form.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// The rows of the table's content, counted from its text.
DWORD content_rows(const bench_support::TableForm& bench)
{
    FormObject table{};
    copy_form_object(bench.form, bench.index, &table);
    DWORD rows = 0;
    if (HGLOBAL index = build_row_index(table.data, &rows))
        GlobalFree(index);
    return rows;
}

// The size of the table's content block.
size_t content_bytes(const bench_support::TableForm& bench)
{
    FormObject table{};
    copy_form_object(bench.form, bench.index, &table);
    return table.data ? GlobalSize(table.data) : 0;
}

} // namespace

static void BM_SqlFetchIntoTable(benchmark::State& state)
{
    const bench_support::SqliteRowsFiles& f = bench_support::sqlite_rows_files();
    bench_support::TableForm bench("Rows", 640, 480);
    bench.show_table();
    int session = f.is_made ? bench_support::connect_sqlite_session(bench.form, f.database) : 0;
    if (session != 1) {
        state.SkipWithError("no session on the sqlite3 tool's database");
        return;
    }
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        execute_sql(bench.form, session, "Rows", bench_support::sqlite_rows_query, 0);
    double seconds = bench_support::seconds_since(start);
    state.counters["rows"] = static_cast<double>(content_rows(bench));
    close_session(bench.form, session);
    bench_support::compare_with_tool(state, seconds, content_bytes(bench), f.tool(), f.output, "x_sqlite3");
}
BENCHMARK(BM_SqlFetchIntoTable)->Unit(benchmark::kMillisecond)->Iterations(10);

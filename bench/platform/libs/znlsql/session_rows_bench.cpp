// A session's rows text against the sqlite3 tool, both timed in the same
// run: SESSION_EXECUTE producing the text of 100,000 rows (an integer key, a
// text, an integer, a real and a date) from a SQLite file, and the tool
// writing the same rows with the same separators (TAB, CR LF) to a file.
// Counter x_sqlite3: the session's time over the tool's (2.0: twice as slow).
#include "session_rows.h"

#include "support/sqlite_rows.h"

static void BM_SessionRowsText(benchmark::State& state)
{
    const bench_support::SqliteRowsFiles& f = bench_support::sqlite_rows_files();
    std::string block = bench_support::dos_path_of(f.database) + '\0' + '\0' + '\0' + '\0';
    HWND session = f.is_made ? bench_support::connected_session(block) : 0;
    if (session == 0) {
        state.SkipWithError("no session on the sqlite3 tool's database");
        return;
    }
    size_t bytes = 0;
    double seconds = bench_support::seconds_of_rows_text(state, session, bench_support::sqlite_rows_query, &bytes);
    bench_support::compare_with_tool(state, seconds, bytes, f.tool(), f.output, "x_sqlite3");
}
BENCHMARK(BM_SessionRowsText)->Unit(benchmark::kMillisecond)->Iterations(10);

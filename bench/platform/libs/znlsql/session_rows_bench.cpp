// A session's rows text against the sqlite3 tool, both timed in the same
// run: SESSION_EXECUTE producing the text of 100,000 rows (an integer key, a
// text, an integer, a real and a date) from a SQLite file, and the tool
// writing the same rows with the same separators (TAB, CR LF) to a file.
// Counter x_sqlite3: the session's time over the tool's (2.0: twice as slow).
#include "session_rows.h"

#include <unistd.h>

#include <cstdlib>

namespace {

constexpr int row_count = 100000;
constexpr const char* query = "SELECT id, name, qty, price, day FROM t";

// The database the sqlite3 tool makes, in a directory of the benchmark's
// that goes with the object at exit.
struct Files {
    std::string dir = bench_support::host_temp_file(("zendrel-bench-znlsql-" + std::to_string(getpid())).c_str());
    std::string database = dir + "/rows.db";
    std::string output = dir + "/rows.txt";
    bool is_made = false;

    Files()
    {
        std::filesystem::create_directories(dir);
        setenv("ZENDREL_DISPLAY", "headless", 0);
        setenv("ZENDREL_WINDIR", (dir + "/windows").c_str(), 0);
        std::string sql = "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL, day DATE);"
                          "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                          std::to_string(row_count) +
                          ") INSERT INTO t SELECT k, 'customer ' || k, k % 97, k * 1.25,"
                          " date('2000-01-01', '+' || (k % 9000) || ' days') FROM n;";
        is_made = bench_support::spawn_and_wait({"sqlite3", database, sql});
    }
    ~Files()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

const Files& files()
{
    static Files s_files;
    return s_files;
}

} // namespace

static void BM_SessionRowsText(benchmark::State& state)
{
    const Files& f = files();
    std::string block = bench_support::dos_path_of(f.database) + '\0' + '\0' + '\0' + '\0';
    HWND session = f.is_made ? bench_support::connected_session(block) : 0;
    if (session == 0) {
        state.SkipWithError("no session on the sqlite3 tool's database");
        return;
    }
    size_t bytes = 0;
    double seconds = bench_support::seconds_of_rows_text(state, session, query, &bytes);
    bench_support::compare_with_tool(state, seconds, bytes,
                                     {"sqlite3", "-separator", "\t", "-newline", "\r\n", f.database, query}, f.output,
                                     "x_sqlite3");
}
BENCHMARK(BM_SessionRowsText)->Unit(benchmark::kMillisecond)->Iterations(10);

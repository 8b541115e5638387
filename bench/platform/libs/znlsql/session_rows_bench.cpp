// A session's rows text against the sqlite3 tool, both timed in the same
// run: SESSION_EXECUTE producing the text of 100,000 rows (an integer key, a
// text, an integer, a real and a date) from a SQLite file, and the tool
// writing the same rows with the same separators (TAB, CR LF) to a file.
// Counter x_sqlite3: the session's time over the tool's (2.0: twice as slow).
#include <windows.h>
#include <znlsql/znlsql.h>

#include <benchmark/benchmark.h>

#include "support/spawn.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int row_count = 100000;
constexpr const char* query = "SELECT id, name, qty, price, day FROM t";

struct Files {
    std::string dir, database, output;
};

const Files& files()
{
    static Files f = [] {
        Files made;
        made.dir = "/tmp/zendrel-bench-znlsql-" + std::to_string(getpid());
        std::filesystem::create_directories(made.dir);
        made.database = made.dir + "/rows.db";
        made.output = made.dir + "/rows.txt";
        setenv("ZENDREL_DISPLAY", "headless", 0);
        setenv("ZENDREL_WINDIR", (made.dir + "/windows").c_str(), 0);
        std::string sql = "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL, day DATE);"
                          "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                          std::to_string(row_count) +
                          ") INSERT INTO t SELECT k, 'customer ' || k, k % 97, k * 1.25,"
                          " date('2000-01-01', '+' || (k % 9000) || ' days') FROM n;";
        if (!bench_support::spawn_and_wait({"sqlite3", made.database, sql}))
            made.database.clear();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(files().dir, ignored);
        });
        return made;
    }();
    return f;
}

HGLOBAL text_block(const char* text)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(std::strlen(text) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(handle)), text);
    GlobalUnlock(handle);
    return handle;
}

// A connected session window, or 0.
HWND connected_session(const std::string& database)
{
    HWND session = znlsql_create_session(0);
    std::string dos = "C:" + database;
    for (char& c : dos)
        if (c == '/')
            c = '\\';
    std::string block = dos + '\0' + '\0' + '\0' + '\0';
    if (SendMessage(session, SESSION_CONNECT, 0, pointer_to_lparam(block.c_str())) == 0) {
        DestroyWindow(session);
        return 0;
    }
    return session;
}

} // namespace

static void BM_SessionRowsText(benchmark::State& state)
{
    const Files& f = files();
    HWND session = f.database.empty() ? 0 : connected_session(f.database);
    if (session == 0) {
        state.SkipWithError("no session on the sqlite3 tool's database");
        return;
    }
    HGLOBAL statement = text_block(query);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 6);
    static_cast<HGLOBAL*>(GlobalLock(block))[1] = statement;
    GlobalUnlock(block);
    size_t bytes = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        DWORD pair = static_cast<DWORD>(SendMessage(session, SESSION_EXECUTE, 0, MAKELONG(block, 0)));
        bytes = GlobalSize(LOWORD(pair));
        GlobalFree(LOWORD(pair));
        GlobalFree(HIWORD(pair));
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    GlobalFree(block);
    GlobalFree(statement);
    DestroyWindow(session);
    start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        if (!bench_support::spawn_and_wait({"sqlite3", "-separator", "\t", "-newline", "\r\n", f.database, query},
                                           f.output)) {
            state.SkipWithError("the sqlite3 tool cannot be run");
            return;
        }
    double tool = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["tool_bytes"] = static_cast<double>(std::filesystem::file_size(f.output));
    state.counters["x_sqlite3"] = tool > 0 ? seconds / tool : 0;
}
BENCHMARK(BM_SessionRowsText)->Unit(benchmark::kMillisecond)->Iterations(10);

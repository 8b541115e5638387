// The query window's Execute on a SQLite database of 10,000 orders joined
// to their customers: QUERYPAD's own run file played by the runtime in this
// process, the join typed into the request editor, and the time from the
// press on "exec" until the rows stand in the result window's grid; against
// the same statement run through the SQLite library reading every cell as
// text, both timed in the same run. The popups open without the zoom
// outline, as in the tests. Counter x_sqlite: the builder's time over the
// library's.
#include "builder_dispatch.h"
#include "object_text.h"
#include "support/bench_files.h"
#include "support/sqlite_database.h"
#include "support/sqlite_library.h"

#include "form_window_words.h"
#include "native_api.h"
#include "shell/main_window.h"
#include "shell/runtime_state.h"
#include "shell/shell.h"

#include "win/kernel_files.h"
#include "win/user.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace {

constexpr int ORDERS = 10000;
constexpr int CUSTOMERS = 500;
constexpr char MENU_CAPTION[] = "QUERYPAD";
constexpr char QUERY_CAPTION[] = "Query";
constexpr char RESULT_CAPTION[] = "Result";
constexpr char STATEMENT[] = "select o.orderno, c.name, c.city, o.orderdate, o.amount\r\n"
                             "from orders o, customer c\r\nwhere o.custno = c.custno";

std::string orders_script()
{
    return "CREATE TABLE customer (custno integer PRIMARY KEY, name varchar(80), city varchar(80));"
           "CREATE TABLE orders (orderno integer PRIMARY KEY, custno integer, orderdate date,"
           " amount numeric(10,2));"
           "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
           std::to_string(CUSTOMERS) +
           ") INSERT INTO customer SELECT k, 'customer ' || k, 'city ' || (k % 40) FROM n;"
           "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
           std::to_string(ORDERS) +
           ") INSERT INTO orders SELECT k, 1 + k % " + std::to_string(CUSTOMERS) +
           ", date('2020-01-01', '+' || (k % 900) || ' days'), (k % 1000) * 1.25 FROM n;";
}

// Dispatches what the queue holds; false once the program ended.
bool pump_until(const std::function<bool()>& done)
{
    auto start = std::chrono::steady_clock::now();
    while (!done()) {
        MSG msg;
        if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return false;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        } else if (bench_support::seconds_since(start) > 60) {
            return false;
        }
    }
    return true;
}

// The form window of the caption; 0 when none is open.
HWND form_titled(const char* caption) { return FindWindow(FORM_WINDOW_CLASS, caption); }

} // namespace

static void BM_QueryWindowExecute(benchmark::State& state)
{
    static const bench_support::SqliteDatabase database("orders", orders_script());
    if (!database.is_made) {
        state.SkipWithError("the orders database was not made");
        return;
    }
    // The request file goes to the current directory.
    chdir(database.dir.c_str());
    _dos_chdir(bench_support::dos_path_of(database.dir).c_str());
    start_query_builder();
    std::string run_file = bench_support::dos_path_of(bench_support::program_directory() + "/QUERYPAD.ZNR");
    int exit_status = 0;
    if (!start_runtime(RuntimeBuild{"querypad", 1}, GetModuleHandle(nullptr), 0, run_file.data(), &exit_status)) {
        state.SkipWithError("QUERYPAD's run file did not open beside the benchmark");
        return;
    }
    // The zoom outline that opens a popup is an effect of the screen, not
    // of the query: off, as in the tests.
    api_set_zoom_switch(0);
    HWND menu = 0;
    pump_until([&] { return (menu = form_titled(MENU_CAPTION)) != 0; });
    HWND query = 0;
    if (menu && api_sql_open_session(menu, "", "", "", bench_support::dos_path_of(database.database).c_str()) == 1) {
        api_click(menu, "query");
        pump_until([&] { return (query = form_titled(QUERY_CAPTION)) != 0; });
    }
    if (!query) {
        state.SkipWithError("no session on the orders database, or no query window");
        shutdown_runtime();
        return;
    }
    set_object_text(query, "sqlrequest", STATEMENT);
    sqlite3* db = nullptr;
    sqlite3_open_v2(database.database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    double executing = 0;
    double reading = 0;
    int shown_rows = 0;
    int library = 0;
    for (auto _ : state) {
        HWND result = 0;
        auto start = std::chrono::steady_clock::now();
        api_click(query, "exec");
        bool shown = pump_until([&] {
            result = form_titled(RESULT_CAPTION);
            return result && !api_is_hidden(result, "resultable");
        });
        executing += bench_support::seconds_since(start);
        shown_rows = shown ? api_get_row_count(result, "resultable") : 0;
        if (result) {
            api_close(result);
            pump_until([] { return form_titled(RESULT_CAPTION) == 0; });
        }
        start = std::chrono::steady_clock::now();
        library = bench_support::library_rows(db, STATEMENT);
        reading += bench_support::seconds_since(start);
    }
    sqlite3_close(db);
    state.counters["rows"] = shown_rows;
    state.counters["library_rows"] = library;
    state.counters["x_sqlite"] = reading > 0 ? executing / reading : 0;
    if (shown_rows != library)
        state.SkipWithError("the result window does not show the statement's rows");
    DestroyWindow(main_window);
    pump_until([] { return !IsWindow(main_window); });
    shutdown_runtime();
}
// One call, a fixed number of runs: the runtime starts once in a process.
BENCHMARK(BM_QueryWindowExecute)->Iterations(5)->Unit(benchmark::kMillisecond);

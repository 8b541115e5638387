// The SQLite file of the benchmarks that read query results: 100,000 rows
// of an integer key, a text, an integer, a real and a date, made once per
// run by the sqlite3 tool in a temporary directory that goes at exit; the
// query that reads them all and the tool's command that writes the same
// rows with TAB and CR LF.
#pragma once

#include "support/bench_files.h"
#include "support/spawn.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench_support {

inline constexpr int sqlite_row_count = 100000;
inline constexpr const char* sqlite_rows_query = "SELECT id, name, qty, price, day FROM t";

struct SqliteRowsFiles {
    std::string dir = host_temp_file(("zendrel-bench-sqlite-rows-" + std::to_string(getpid())).c_str());
    std::string database = dir + "/rows.db";
    std::string output = dir + "/rows.txt";
    bool is_made = false;

    SqliteRowsFiles()
    {
        std::filesystem::create_directories(dir);
        setenv("ZENDREL_DISPLAY", "headless", 0);
        setenv("ZENDREL_WINDIR", (dir + "/windows").c_str(), 0);
        std::string sql = "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL, day DATE);"
                          "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < " +
                          std::to_string(sqlite_row_count) +
                          ") INSERT INTO t SELECT k, 'customer ' || k, k % 97, k * 1.25,"
                          " date('2000-01-01', '+' || (k % 9000) || ' days') FROM n;";
        is_made = spawn_and_wait({"sqlite3", database, sql});
    }
    ~SqliteRowsFiles()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // The sqlite3 tool writing every row of the query with TAB and CR LF.
    std::vector<std::string> tool() const
    {
        return {"sqlite3", "-separator", "\t", "-newline", "\r\n", database, sqlite_rows_query};
    }
};

inline const SqliteRowsFiles& sqlite_rows_files()
{
    static SqliteRowsFiles s_files;
    return s_files;
}

} // namespace bench_support

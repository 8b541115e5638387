// The peer of the builder's benchmarks: a statement run through the SQLite
// library itself, every cell of every row read as text.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstddef>

namespace bench_support {

// The number of rows; 0 when the statement does not prepare.
inline int library_rows(sqlite3* db, const char* statement)
{
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, statement, -1, &query, nullptr) != SQLITE_OK)
        return 0;
    int rows = 0;
    size_t bytes = 0;
    int columns = sqlite3_column_count(query);
    while (sqlite3_step(query) == SQLITE_ROW) {
        for (int column = 0; column < columns; ++column) {
            if (sqlite3_column_text(query, column))
                bytes += static_cast<size_t>(sqlite3_column_bytes(query, column));
        }
        ++rows;
    }
    sqlite3_finalize(query);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

} // namespace bench_support

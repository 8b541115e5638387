// SQL session 1 of a benchmark's form, connected to a SQLite file.
#pragma once

#include "support/bench_files.h"

#include "data/data_access.h"

#include <string>

namespace bench_support {

// The session's number (1 for the first), 0 when it did not connect.
inline int connect_sqlite_session(HWND form, const std::string& database)
{
    std::string path = dos_path_of(database);
    const char* const texts[4] = {"SQLITE", "", "", path.c_str()};
    char block[znlsql::connect_block_bytes];
    build_connect_block(texts, block);
    return open_session(form, 0, block);
}

} // namespace bench_support

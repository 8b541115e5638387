// A SQLite database file of a benchmark, made by a script in a temporary
// directory of its own, with the headless display, a Windows directory and
// a desktop there for the runtime; the directory goes with it.
#pragma once

#include "support/bench_files.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace bench_support {

struct SqliteDatabase {
    std::string dir;
    std::string database;
    bool is_made = false;

    SqliteDatabase(const std::string& name, const std::string& script)
        : dir(host_temp_file(("zendrel-bench-" + name + "-" + std::to_string(getpid())).c_str())),
          database(dir + "/" + name + ".db")
    {
        std::filesystem::create_directories(dir);
        setenv("ZENDREL_DISPLAY", "headless", 0);
        setenv("ZENDREL_WINDIR", (dir + "/windows").c_str(), 0);
        setenv("ZENDREL_DESKTOP", (dir + "/desktop").c_str(), 0);
        sqlite3* db = nullptr;
        if (sqlite3_open(database.c_str(), &db) == SQLITE_OK)
            is_made = sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
    }
    ~SqliteDatabase()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;
};

} // namespace bench_support

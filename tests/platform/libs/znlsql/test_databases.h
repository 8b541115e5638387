// The databases the session tests run on (support/test_databases.h), and
// the base of the tests that run on each engine.
#pragma once

#include "session_driver.h"
#include "support/test_databases.h"

namespace znlsql_tests {

using testing_support::Engine;
using testing_support::engine_name;
using testing_support::postgresql_server;
using testing_support::PostgresqlServer;
using testing_support::TestDatabase;

// The statuses of PostgreSQL's SQLSTATEs, read in base 36 as the library's
// header says.
constexpr int32_t postgresql_unique_violation = 3505685;      // 23505
constexpr int32_t postgresql_undefined_table = 6844177;       // 42P01
constexpr int32_t postgresql_syntax_error = 6819553;          // 42601
constexpr int32_t postgresql_in_failed_transaction = 3624914; // 25P02
constexpr int32_t postgresql_lock_not_available = 8663763;    // 55P03
constexpr int32_t postgresql_read_only_transaction = 3592518; // 25006

// The base of the tests that run on each engine: the test's database and a
// session connected to it by connect().
struct OnEachEngine : testing::TestWithParam<Engine> {
    explicit OnEachEngine(testing_support::Content content = testing_support::Content::Empty)
        : database(GetParam(), content)
    {
    }
    TestDatabase database;

    bool on_postgresql() const { return GetParam() == Engine::Postgresql; }
    // What the engine of the test says or takes, where the two differ.
    template <typename T>
    T either(T sqlite, T postgresql) const
    {
        return on_postgresql() ? postgresql : sqlite;
    }
    std::string either(const char* sqlite, const char* postgresql) const
    {
        return on_postgresql() ? postgresql : sqlite;
    }
    std::string tool(const std::string& sql) const { return database.tool(sql); }
    LRESULT connect(const SessionDriver& session) const { return session.connect_with(database.connect_block()); }
};

} // namespace znlsql_tests

#define ON_EACH_ENGINE(suite)                                                                                 \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, testing::Values(znlsql_tests::Engine::Sqlite,                     \
                                                            znlsql_tests::Engine::Postgresql),                \
                             znlsql_tests::engine_name)

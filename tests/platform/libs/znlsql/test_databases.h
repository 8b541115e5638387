// The databases the session tests run on, one of each engine: a SQLite
// file made by the sqlite3 tool in a temporary directory, or a database of
// its own on the test run's PostgreSQL server (which ctest starts, see
// tests/support/postgresql_server), made and dropped with psql. Each
// engine's own tool reads and writes the database beside the session, with
// TAB between cells and CR LF after each row.
#pragma once

#include "session_driver.h"

#include <unistd.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace znlsql_tests {

enum class Engine { Sqlite, Postgresql };

// The statuses of PostgreSQL's SQLSTATEs, read in base 36 as the library's
// header says.
constexpr int32_t postgresql_unique_violation = 3505685;      // 23505
constexpr int32_t postgresql_undefined_table = 6844177;       // 42P01
constexpr int32_t postgresql_syntax_error = 6819553;          // 42601
constexpr int32_t postgresql_in_failed_transaction = 3624914; // 25P02
constexpr int32_t postgresql_lock_not_available = 8663763;    // 55P03
constexpr int32_t postgresql_read_only_transaction = 3592518; // 25006

inline std::string engine_name(const testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgresql";
}
inline void PrintTo(Engine engine, std::ostream* out) { *out << (engine == Engine::Sqlite ? "SQLite" : "PostgreSQL"); }

// The test run's PostgreSQL server, from the state file its fixture wrote.
struct PostgresqlServer {
    std::string host, port, user, password;
    std::string address() const { return host + ":" + port; }
};

// The server; a failure of the calling test when it is not running, which
// says how to start it. PostgreSQL tests never pass without their server.
inline const PostgresqlServer* postgresql_server()
{
    static const PostgresqlServer s_server = [] {
        PostgresqlServer server;
        std::ifstream state(ZENDREL_POSTGRESQL_STATE);
        for (std::string line; std::getline(state, line);) {
            size_t equals = line.find('=');
            std::string key = line.substr(0, equals), value = line.substr(equals + 1);
            if (key == "host")
                server.host = value;
            else if (key == "port")
                server.port = value;
            else if (key == "user")
                server.user = value;
            else if (key == "password")
                server.password = value;
        }
        return server;
    }();
    if (s_server.port.empty()) {
        ADD_FAILURE() << "no PostgreSQL test server: " ZENDREL_POSTGRESQL_STATE " is missing. Run the tests with"
                         " ctest, whose fixture postgresql_server_start starts the server";
        return nullptr;
    }
    return &s_server;
}

// One database of the engine, made for one test and gone with it.
class TestDatabase {
public:
    explicit TestDatabase(Engine engine)
        : m_engine(engine)
    {
        if (engine == Engine::Sqlite) {
            m_name = dir.file("test.db");
            tool("PRAGMA user_version = 1;");
            return;
        }
        const PostgresqlServer* server = postgresql_server();
        if (!server)
            return;
        static int s_made = 0;
        m_name = "zendrel_" + std::to_string(getpid()) + "_" + std::to_string(++s_made);
        m_password_file = dir.file("pgpass");
        std::ofstream(m_password_file) << "*:*:*:*:" << server->password << "\n";
        chmod(m_password_file.c_str(), 0600);
        std::string made = psql("postgres", "CREATE DATABASE " + m_name + " STRATEGY FILE_COPY;");
        EXPECT_EQ(made, "") << "the test's database";
    }
    ~TestDatabase()
    {
        if (m_engine == Engine::Postgresql && !m_password_file.empty())
            psql("postgres", "DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE);");
    }
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Engine engine() const { return m_engine; }
    // The SQLite file's host path, or the PostgreSQL database's name.
    const std::string& name() const { return m_name; }

    // The engine's tool run on the database: sqlite3 or psql, whose output
    // ends every row with CR LF as the tool on SQLite does.
    std::string tool(const std::string& sql) const
    {
        return m_engine == Engine::Sqlite ? sqlite3_output(m_name, sql) : psql(m_name, sql);
    }

    // The connect block of the database: on PostgreSQL as the server's
    // superuser unless a user is named.
    std::string connect_block(const std::string& user = "", const std::string& password = "") const
    {
        if (m_engine == Engine::Sqlite)
            return znlsql_tests::connect_block(testing_support::dos_path_of(m_name));
        const PostgresqlServer* server = postgresql_server();
        if (!server)
            return znlsql_tests::connect_block("", "127.0.0.1:1");
        return znlsql_tests::connect_block(m_name, server->address(), user.empty() ? server->user : user,
                                           user.empty() ? server->password : password);
    }

    // A script for psql; its file lives in the test's directory.
    std::string psql(const std::string& database, const std::string& sql) const
    {
        const PostgresqlServer* server = postgresql_server();
        if (!server)
            return "(no server)";
        static int s_scripts = 0;
        std::string script = dir.file("script" + std::to_string(++s_scripts) + ".sql");
        std::ofstream(script, std::ios::binary) << sql;
        std::string out = command_output("PGPASSFILE='" + m_password_file + "' psql -X -q -A -t -F \"\t\" -R \"\r\n\"" +
                                         " -v ON_ERROR_STOP=1 -h " + server->host + " -p " + server->port + " -U " +
                                         server->user + " -d " + database + " -f '" + script + "' 2>&1");
        std::remove(script.c_str());
        // The last row of a result ends with LF alone.
        if (!out.empty() && out.back() == '\n' && (out.size() < 2 || out[out.size() - 2] != '\r'))
            out.insert(out.size() - 1, "\r");
        return out;
    }

    testing_support::TempDir dir;

private:
    Engine m_engine;
    std::string m_name;
    std::string m_password_file;
};

// The base of the tests that run on each engine: the test's database and a
// session connected to it by connect().
struct OnEachEngine : testing::TestWithParam<Engine> {
    TestDatabase database{GetParam()};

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

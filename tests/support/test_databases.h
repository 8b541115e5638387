// The databases tests run on, one of each engine and each the test's own: a
// SQLite file in a temporary directory, or a database of its own on the
// test run's PostgreSQL server (which ctest starts, see
// tests/support/postgresql_server), made and dropped with psql. A database
// is empty, or holds the sample database of resources/sample (on SQLite a
// copy of the SAMPLE.DB the build makes, on PostgreSQL the same two
// scripts loaded). Each engine's own tool reads and writes the database
// beside the program under test, with TAB between cells and CR LF after
// each row.
//
// Test programs that use PostgreSQL are marked POSTGRESQL in their
// CMakeLists (zendrel_test), which gives them the server's state file.
#pragma once

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#ifndef ZENDREL_POSTGRESQL_STATE
#define ZENDREL_POSTGRESQL_STATE "(this test program is not marked POSTGRESQL in its CMakeLists)"
#endif

namespace testing_support {

// What a command prints, standard error too.
inline std::string command_output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// What the sqlite3 tool prints for an SQL script run on a database (which
// it creates when it is missing), with TAB between cells and CR LF after
// each row. The script's name holds the process: tests that run at once
// read the one sample database.
inline std::string sqlite3_output(const std::string& database, const std::string& sql)
{
    static int s_scripts = 0;
    std::string script = database + ".script" + std::to_string(getpid()) + "-" + std::to_string(++s_scripts);
    std::ofstream(script, std::ios::binary) << sql;
    std::string out = command_output("sqlite3 -batch -separator \"\t\" -newline \"\r\n\" '" + database + "' < '" +
                                     script + "' 2>&1");
    std::remove(script.c_str());
    return out;
}

// The lines of a text whose lines end with CR LF (the last one may not), as
// the engines' tools print rows and lists hold entries.
inline std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

enum class Engine { Sqlite, Postgresql };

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

// The four texts that connect a session of the SQL library, as SQLCONNECT
// and the C API take them.
struct ConnectTexts {
    std::string server, user, password, database;
    // The session library's connect block: the texts in its order.
    std::string block() const { return database + '\0' + password + '\0' + user + '\0' + server + '\0'; }
};

// The sample database that the build makes beside the programs, and its
// two scripts.
inline std::string sample_database_file() { return ZENDREL_BINARY_DIR "/bin/SAMPLE.DB"; }
inline std::string sample_script(const std::string& name) { return ZENDREL_SOURCE_DIR "/resources/sample/" + name; }

enum class Content { Empty, Sample };

// One database of the engine, made for one test and gone with it.
class TestDatabase {
public:
    explicit TestDatabase(Engine engine, Content content = Content::Empty)
        : m_engine(engine)
    {
        if (engine == Engine::Sqlite) {
            m_name = dir.file(content == Content::Sample ? "SAMPLE.DB" : "test.db");
            if (content == Content::Sample)
                copy_sample_file();
            else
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
        if (content == Content::Sample) {
            for (const char* script : {"sample.sql", "dictionary.sql"})
                EXPECT_EQ(psql_file(m_name, sample_script(script)), "") << "loading " << script;
        }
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

    // The connect texts of the database: on PostgreSQL as the server's
    // superuser unless a user is named.
    ConnectTexts connect_texts(const std::string& user = "", const std::string& password = "") const
    {
        if (m_engine == Engine::Sqlite)
            return {"", "", "", dos_path_of(m_name)};
        const PostgresqlServer* server = postgresql_server();
        if (!server)
            return {"127.0.0.1:1", "", "", ""};
        return {server->address(), user.empty() ? server->user : user, user.empty() ? server->password : password,
                m_name};
    }
    std::string connect_block(const std::string& user = "", const std::string& password = "") const
    {
        return connect_texts(user, password).block();
    }

    // A script for psql; its file lives in the test's directory.
    std::string psql(const std::string& database, const std::string& sql) const
    {
        static int s_scripts = 0;
        std::string script = dir.file("script" + std::to_string(++s_scripts) + ".sql");
        std::ofstream(script, std::ios::binary) << sql;
        std::string out = psql_file(database, script);
        std::remove(script.c_str());
        return out;
    }
    // psql on a script file, stopping at its first error.
    std::string psql_file(const std::string& database, const std::string& script) const
    {
        const PostgresqlServer* server = postgresql_server();
        if (!server)
            return "(no server)";
        std::string out = command_output("PGPASSFILE='" + m_password_file + "' psql -X -q -A -t -F \"\t\" -R \"\r\n\"" +
                                         " -v ON_ERROR_STOP=1 -h " + server->host + " -p " + server->port + " -U " +
                                         server->user + " -d " + database + " -f '" + script + "' 2>&1");
        // The last row of a result ends with LF alone.
        if (!out.empty() && out.back() == '\n' && (out.size() < 2 || out[out.size() - 2] != '\r'))
            out.insert(out.size() - 1, "\r");
        return out;
    }

    TempDir dir;

private:
    void copy_sample_file() const
    {
        std::ifstream in(sample_database_file(), std::ios::binary);
        if (!in) {
            ADD_FAILURE() << sample_database_file() << " is missing: the build makes it (target sample_database)";
            return;
        }
        std::ofstream out(m_name, std::ios::binary);
        out << in.rdbuf();
    }

    Engine m_engine;
    std::string m_name;
    std::string m_password_file;
};

} // namespace testing_support

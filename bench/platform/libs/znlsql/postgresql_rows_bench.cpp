// A PostgreSQL session's rows text against psql, both timed in the same run
// on the tests' server (tests/support/postgresql_server, started here and
// stopped at exit): SESSION_EXECUTE producing the text of 100,000 rows (an
// integer key, a text, an integer, a real and a date), and psql exporting
// the same rows unaligned with TAB between cells (-A -t -F) to a file.
// Counter x_psql: the session's time over psql's (2.0: twice as slow).
#include "session_rows.h"

#include <unistd.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace {

constexpr int row_count = 100000;
constexpr const char* query = "SELECT id, name, qty, price, day FROM t ORDER BY id";
constexpr const char* database = "bench";

std::string state_value(const std::string& state, const std::string& key)
{
    std::ifstream in(state);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return "";
}

// The server with the benchmark's database, and the benchmark's files; the
// server stops and the files go with the object at exit.
struct Server {
    std::string dir = bench_support::host_temp_file(("zendrel-bench-postgresql-" + std::to_string(getpid())).c_str());
    std::string state = dir + "/server.state";
    std::string output = dir + "/rows.txt";
    std::string host, port, user, password;
    bool is_running = false;

    Server();
    ~Server()
    {
        bench_support::spawn_and_wait({ZENDREL_POSTGRESQL_SERVER_SCRIPT, "stop", state});
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // psql on the server as its superuser, the password from the password
    // file this benchmark names in PGPASSFILE.
    std::vector<std::string> psql(const std::string& on_database, std::vector<std::string> arguments) const
    {
        std::vector<std::string> command = {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", host,
                                            "-p",   port, "-U", user, "-d", on_database};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return command;
    }
};

Server::Server()
{
    std::filesystem::create_directories(dir);
    setenv("ZENDREL_DISPLAY", "headless", 0);
    setenv("ZENDREL_WINDIR", (dir + "/windows").c_str(), 0);
    if (!bench_support::spawn_and_wait({ZENDREL_POSTGRESQL_SERVER_SCRIPT, "start", state}))
        return;
    host = state_value(state, "host");
    port = state_value(state, "port");
    user = state_value(state, "user");
    password = state_value(state, "password");
    std::string password_file = dir + "/pgpass";
    std::ofstream(password_file) << "*:*:*:*:" << password << "\n";
    chmod(password_file.c_str(), 0600);
    setenv("PGPASSFILE", password_file.c_str(), 1);
    std::string fill = "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price DOUBLE PRECISION,"
                       " day DATE); INSERT INTO t SELECT k, 'customer ' || k, k % 97, k * 1.25, DATE '2000-01-01' + k % 9000"
                       " FROM generate_series(1, " +
                       std::to_string(row_count) + ") AS k; ANALYZE t;";
    is_running = bench_support::spawn_and_wait(psql("postgres", {"-c", std::string("CREATE DATABASE ") + database})) &&
                 bench_support::spawn_and_wait(psql(database, {"-c", fill}));
}

const Server& server()
{
    static Server s_server;
    return s_server;
}

} // namespace

static void BM_PostgresqlSessionRowsText(benchmark::State& state)
{
    const Server& s = server();
    std::string block = std::string(database) + '\0' + s.password + '\0' + s.user + '\0' + s.host + ":" + s.port + '\0';
    HWND session = s.is_running ? bench_support::connected_session(block) : 0;
    if (session == 0) {
        state.SkipWithError("no session on the test server");
        return;
    }
    size_t bytes = 0;
    double seconds = bench_support::seconds_of_rows_text(state, session, query, &bytes);
    bench_support::compare_with_tool(state, seconds, bytes, s.psql(database, {"-A", "-t", "-F", "\t", "-c", query}),
                                     s.output, "x_psql");
}
BENCHMARK(BM_PostgresqlSessionRowsText)->Unit(benchmark::kMillisecond)->Iterations(10);

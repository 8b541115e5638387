// The library's settings in ZNLSQL.INI (the Windows directory): data
// sources, the session kind of each backend and the busy time-out. The
// sections and keys are described in znlsql/znlsql.h.
#pragma once

#include <optional>
#include <string>

struct DataSource {
    std::string server;
    std::string database;
    std::string user;
};

// The section of data source n: "Default" for 0, else "DataSource<n>".
std::string data_source_section(int n);

// Data source n (0 the default); nothing when its section names neither a
// server nor a database.
std::optional<DataSource> read_data_source(int n);

enum class Engine { Sqlite, Postgresql };

// Whether a connect's server text names SQLite: empty or "SQLITE", any case.
bool names_sqlite(const std::string& server);

// The session kind of the engine's sessions.
int session_kind_of(Engine engine);

// Milliseconds a statement waits for a locked database (at most 65,535).
int busy_time_out_ms();

// Seconds a PostgreSQL connect waits for its server (0: no limit of ours).
int connect_time_out_s();

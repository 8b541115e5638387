// Connecting a session: to a data source of the settings or from a connect
// block, and choosing the data source.
#include "session.h"

#include "postgresql_backend.h"
#include "settings.h"
#include "sqlite_backend.h"
#include "znlsql/znlsql.h"

#include "win/kernel_files.h"
#include "win/modules.h"

#include <algorithm>
#include <cstring>

namespace {

struct ConnectRequest {
    std::string database;
    std::string password;
    std::string user;
    std::string server;
};

// The four texts of a connect block, each within its limit; false when a
// text runs past its limit.
bool read_connect_block(const char* block, ConnectRequest* out)
{
    if (!block)
        return false;
    // The order of the texts in the block: each starts right after the NUL of the one before, so
    // changing this order changes what callers must send.
    std::string* texts[4] = {&out->database, &out->password, &out->user, &out->server};
    for (int i = 0; i < 4; ++i) {
        // Looks at one byte more than the limit. With a limit of 8, eight characters and a NUL
        // give 8 and pass, while nine characters give 9 and fail, with nothing read beyond the
        // ninth.
        size_t length = strnlen(block, znlsql::connect_text_limits[i] + 1);
        if (length > znlsql::connect_text_limits[i])
            return false;
        texts[i]->assign(block, length);
        block += length + 1;
    }
    return true;
}

// A database file named in the settings without drive or leading backslash
// lies in the program's directory.
std::string database_of_settings(const std::string& name)
{
    // "C:data.db" counts as having a drive and is returned as it stands, though it isn't rooted.
    bool has_drive = name.size() >= 2 && name[1] == ':';
    bool is_rooted = !name.empty() && (name[0] == '\\' || name[0] == '/');
    if (has_drive || is_rooted)
        return name;
    char program[DOS_MAX_PATH] = {};
    GetModuleFileName(GetModuleHandle(nullptr), program, sizeof program);
    const char* last = std::strrchr(program, '\\');
    // Keeps the program's path up to and including its last backslash: with "C:\APP\RUN.EXE", the
    // name "data.db" becomes "C:\APP\data.db". Without a backslash the name comes back alone.
    return std::string(program, last ? last + 1 - program : 0) + name;
}

// The session takes the backend a connect made: 1, or 0 with the status of
// the connect's error when it made none.
LRESULT take_connection(Session& session, std::unique_ptr<Backend> backend, const BackendError& error, Engine engine,
                        const std::string& database)
{
    // Kind and database are set only together with a backend, which keeps the session's first
    // invariant. On failure the session stays unconnected, as connect emptied it beforehand.
    if (!backend) {
        fail(session, error);
        return 0;
    }
    session.backend = std::move(backend);
    session.kind = session_kind_of(engine);
    session.database = database;
    succeed(session);
    return 1;
}

LRESULT connect_sqlite_file(Session& session, const std::string& database)
{
    HostFile file;
    if (host_file_of_dos_path(database.c_str(), &file) != 0) {
        fail_with(session, ZNLSQL_BAD_PATH, database);
        return 0;
    }
    // A mistyped name is reported as not found here and never reaches connect_sqlite. The backend
    // opens file.host, while the caller sees file.dos, both in the error and as the database name.
    if (!file.exists) {
        fail_with(session, ZNLSQL_DATABASE_NOT_FOUND, file.dos);
        return 0;
    }
    BackendError error;
    std::unique_ptr<Backend> backend = connect_sqlite(file.host, backend_options(session), &error);
    return take_connection(session, std::move(backend), error, Engine::Sqlite, file.dos);
}

LRESULT connect_postgresql_database(Session& session, const ConnectRequest& request)
{
    PostgresqlConnect server{request.server, request.database, request.user, request.password,
                             connect_time_out_s()};
    BackendError error;
    std::unique_ptr<Backend> backend = connect_postgresql(server, backend_options(session), &error);
    return take_connection(session, std::move(backend), error, Engine::Postgresql, request.database);
}

LRESULT connect(Session& session, const ConnectRequest& request)
{
    // The old connection ends before the new one is tried, so a failed connect leaves none. For
    // SQLite only the database text is used; user and password are ignored.
    disconnect(session);
    if (names_sqlite(request.server))
        return connect_sqlite_file(session, request.database);
    return connect_postgresql_database(session, request);
}

} // namespace

// Results go before the backend they came from. The status, the options and the chosen data source
// are left alone, so callers that report a failure set it after this call.
void disconnect(Session& session)
{
    drop_all_results(session);
    session.backend.reset();
    session.kind = 0;
    session.database.clear();
}

LRESULT connect_default(Session& session)
{
    std::optional<DataSource> source = read_data_source(session.data_source);
    if (!source) {
        disconnect(session);
        fail_with(session, ZNLSQL_NO_DATA_SOURCE, "[" + data_source_section(session.data_source) + "]");
        return 0;
    }
    ConnectRequest request;
    request.server = source->server;
    request.user = source->user;
    // Only a SQLite database is a file to be placed in the program's directory; for another server
    // the name is passed unchanged. The request's password stays empty.
    request.database = names_sqlite(source->server) ? database_of_settings(source->database) : source->database;
    return connect(session, request);
}

LRESULT connect_from_block(Session& session, const char* block)
{
    ConnectRequest request;
    // A block that can't be read also ends the current connection, so a reply of 0 means the same
    // here as after a failed connect.
    if (!read_connect_block(block, &request)) {
        disconnect(session);
        fail_with(session, ZNLSQL_BAD_CONNECT_BLOCK);
        return 0;
    }
    // A logon form left empty: the data source of the settings.
    if (request.server.empty() && request.user.empty() && request.password.empty() && request.database.empty())
        return connect_default(session);
    return connect(session, request);
}

// Only records the choice: an existing connection goes on, and the next connect_default uses the
// new source. A refused number keeps the earlier choice and leaves the status unchanged.
LRESULT choose_data_source(Session& session, int n)
{
    if (n < 0 || !read_data_source(n))
        return 0;
    session.data_source = n;
    return 1;
}

LRESULT copy_database_name(const Session& session, char* buffer)
{
    if (!session.backend || !buffer)
        return 0;
    // The message carries no size, so the caller's buffer must hold 256 bytes. A name of 300
    // characters is cut to 255 and the NUL. When 0 is returned the buffer isn't written.
    constexpr size_t buffer_bytes = 256;
    size_t length = std::min(session.database.size(), buffer_bytes - 1);
    std::memcpy(buffer, session.database.data(), length);
    buffer[length] = '\0';
    return 1;
}

// The PostgreSQL backend: connecting, running statements and the options.
//
// Every statement goes through PQexecParams (one statement per call, which
// the server also insists on) with its host variables rewritten into
// numbered parameters and bound as text; binary values are bound after the
// server has said what each parameter is, as bytea bytes or as text.
// Results come whole from the server and are kept (a cursor's open result
// is a PGresult). A failed statement inside a transaction leaves the
// transaction failed until it is rolled back, as PostgreSQL does; a commit
// of such a transaction rolls it back and fails.
#include "postgresql_backend.h"
#include "postgresql_connection.h"
#include "postgresql_text.h"

#include "znlsql/znlsql.h"

#include "win/kernel_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Oid of bytea, whose binary values are the bytes themselves.
constexpr Oid bytea_oid = 17;

// The session's settings of every connection: UTF-8 (converted to and from
// Windows-1252 at the session's boundary), ISO dates, bytea as hex, and
// standard strings whatever the server's own setting: the system quotes a
// text by doubling its apostrophes and reads '...' without backslash
// escapes, so a backslash must never end a literal or hide a quote.
constexpr const char* connection_settings =
    "-c DateStyle=ISO,YMD -c bytea_output=hex -c IntervalStyle=postgres -c standard_conforming_strings=on";

// libpq's messages run over several lines with tabs: one line of single
// blanks, the password (should a message ever hold it) masked.
std::string message_line(const char* message, const std::string& password)
{
    std::string line;
    for (const char* p = message ? message : ""; *p; ++p) {
        bool is_blank = *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r';
        if (!is_blank)
            line += *p;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    if (!password.empty())
        for (size_t at = line.find(password); at != std::string::npos; at = line.find(password, at))
            line.replace(at, password.size(), "****");
    return utf8_to_ansi(line);
}

// "host", "host:port", "[address]:port"; an address with several colons
// and no brackets is a host without a port.
void split_server(const std::string& server, std::string* host, std::string* port)
{
    if (!server.empty() && server[0] == '[') {
        size_t close = server.find(']');
        *host = server.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        if (close != std::string::npos && close + 1 < server.size() && server[close + 1] == ':')
            *port = server.substr(close + 2);
        return;
    }
    size_t colon = server.find(':');
    if (colon != std::string::npos && server.find(':', colon + 1) == std::string::npos) {
        *host = server.substr(0, colon);
        *port = server.substr(colon + 1);
        return;
    }
    *host = server;
}

void ignore_notice(void*, const char*) noexcept {}

bool starts_with(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The rows a command tag reports as inserted, changed or deleted; other
// commands (a SELECT counts the rows it read) change none.
long rows_changed_by(PGresult* result)
{
    const char* tag = PQcmdStatus(result);
    bool changes = starts_with(tag, "INSERT") || starts_with(tag, "UPDATE") || starts_with(tag, "DELETE") ||
                   starts_with(tag, "MERGE");
    return changes ? std::atol(PQcmdTuples(result)) : 0;
}

// The values of the parameters, in libpq's arrays; the strings own the
// bytes.
struct BoundValues {
    std::vector<std::string> owned;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    bool has_binary = false;
};

// The value of each parameter of the text; false with *error set when a
// host variable has no value.
bool bind_values(const PostgresqlText& text, const Statement& statement, BoundValues* out, BackendError* error)
{
    for (const HostVariableUse& use : text.parameters) {
        if (use.k == 0 || use.k > statement.host_variables.size() || !statement.host_variables[use.k - 1]) {
            *error = library_error(ZNLSQL_MISSING_HOST_VARIABLE, utf8_to_ansi(use.written));
            return false;
        }
        const HostValue& value = *statement.host_variables[use.k - 1];
        out->owned.push_back(value.bytes);
        out->formats.push_back(value.is_binary ? 1 : 0);
        out->has_binary = out->has_binary || value.is_binary;
    }
    for (const std::string& owned : out->owned) {
        out->values.push_back(owned.c_str());
        out->lengths.push_back(static_cast<int>(owned.size()));
    }
    return true;
}

// With binary values the server says first what each parameter is: bytea
// takes the bytes as they are, any other type the bytes read as
// Windows-1252 text (in text form, which every type reads; a NUL, which no
// text holds, goes as it is, for the server to refuse).
PgResult run_with_binary_values(PGconn* connection, const std::string& text, BoundValues& bound)
{
    int count = static_cast<int>(bound.values.size());
    PgResult prepared(PQprepare(connection, "", text.c_str(), count, nullptr));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        return prepared;
    PgResult described(PQdescribePrepared(connection, ""));
    if (PQresultStatus(described.get()) != PGRES_COMMAND_OK)
        return described;
    for (int i = 0; i < count; ++i) {
        if (bound.formats[i] == 0 || PQparamtype(described.get(), i) == bytea_oid)
            continue;
        bound.owned[i] = ansi_to_utf8(bound.owned[i]);
        bound.values[i] = bound.owned[i].c_str();
        bound.lengths[i] = static_cast<int>(bound.owned[i].size());
        bound.formats[i] = bound.owned[i].find('\0') == std::string::npos ? 0 : 1;
    }
    return PgResult(
        PQexecPrepared(connection, "", count, bound.values.data(), bound.lengths.data(), bound.formats.data(), 0));
}

} // namespace

BackendError PostgresqlBackend::error_of(const PGresult* result) const
{
    const char* sqlstate = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    int32_t status = status_of_sqlstate(sqlstate);
    if (status == status_of_sqlstate("57014") && m_options.statement_time_out_s > 0)
        return library_error(ZNLSQL_TIMED_OUT, std::to_string(m_options.statement_time_out_s));
    if (status == 0) {
        // Failures of the client or the connection carry no SQLSTATE.
        std::string text = message_line(result ? PQresultErrorMessage(result) : PQerrorMessage(m_connection), "");
        if (text.empty())
            text = message_line(PQerrorMessage(m_connection), "");
        if (PQstatus(m_connection) == CONNECTION_BAD)
            return library_error(ZNLSQL_CONNECTION_FAILED, text);
        return BackendError{ZNLSQL_UNEXPLAINED_FAILURE, text};
    }
    std::string text = message_line(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY), "");
    const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL);
    if (detail)
        text += " " + message_line(detail, "");
    return BackendError{status, text};
}

PgResult PostgresqlBackend::run_own(const char* sql, std::initializer_list<std::string_view> parameters,
                                    BackendError* error)
{
    std::vector<std::string> owned(parameters.begin(), parameters.end());
    std::vector<const char*> values;
    for (const std::string& value : owned)
        values.push_back(value.c_str());
    PgResult result(PQexecParams(m_connection, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                 nullptr, 0));
    ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        *error = error_of(result.get());
        return nullptr;
    }
    return result;
}

bool PostgresqlBackend::execute(const Statement& statement, std::unique_ptr<QueryResult>* result, BackendError* error)
{
    result->reset();
    m_rows_changed = 0;
    PostgresqlText text = read_postgresql_text(statement.text);
    if (text.has_more) {
        *error = library_error(ZNLSQL_SEVERAL_STATEMENTS);
        return false;
    }
    if (text.is_empty) {
        *error = library_error(ZNLSQL_EMPTY_STATEMENT);
        return false;
    }
    if (!text.own_parameter.empty()) {
        *error = library_error(ZNLSQL_MISSING_HOST_VARIABLE, text.own_parameter);
        return false;
    }
    BoundValues bound;
    if (!bind_values(text, statement, &bound, error))
        return false;
    bool had_failed = PQtransactionStatus(m_connection) == PQTRANS_INERROR;
    PgResult ran = bound.has_binary
                       ? run_with_binary_values(m_connection, text.text, bound)
                       : PgResult(PQexecParams(m_connection, text.text.c_str(), static_cast<int>(bound.values.size()),
                                               nullptr, bound.values.data(), bound.lengths.data(),
                                               bound.formats.data(), 0));
    ExecStatusType status = PQresultStatus(ran.get());
    if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) {
        // The server waits for the copy's data: end it, so that nothing is
        // copied and the connection takes statements again.
        if (status == PGRES_COPY_OUT) {
            char* buffer = nullptr;
            while (PQgetCopyData(m_connection, &buffer, 0) > 0)
                PQfreemem(buffer);
        } else {
            PQputCopyEnd(m_connection, "COPY with the client is not available");
        }
        while (PGresult* rest = PQgetResult(m_connection))
            PQclear(rest);
        *error = library_error(ZNLSQL_COPY_NOT_AVAILABLE);
        return false;
    }
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        *error = error_of(ran.get());
        return false;
    }
    m_rows_changed = rows_changed_by(ran.get());
    bool rolled_back = std::strcmp(PQcmdStatus(ran.get()), "ROLLBACK") == 0;
    if (rolled_back && m_options_set_in_transaction && !send_options(error))
        return false;
    if (!in_transaction())
        m_options_set_in_transaction = false;
    if (had_failed && rolled_back && text.first_word != "ROLLBACK" && text.first_word != "ABORT") {
        *error = library_error(ZNLSQL_ROLLED_BACK);
        return false;
    }
    if (status == PGRES_TUPLES_OK && PQnfields(ran.get()) > 0)
        *result = make_postgresql_result(std::move(ran));
    return true;
}

bool PostgresqlBackend::send_options(BackendError* error)
{
    // lock_timeout 0 waits for ever, where a busy time-out of 0 waits not
    // at all: 1 ms is as near as PostgreSQL comes.
    std::string lock_ms = std::to_string(std::max(1, m_options.busy_time_out_ms));
    std::string statement_ms = std::to_string(m_options.statement_time_out_s * 1000L);
    PgResult set = run_own("SELECT set_config('lock_timeout', $1, false), set_config('statement_timeout', $2, false),"
                           " set_config('default_transaction_read_only', $3, false)",
                           {lock_ms, statement_ms, m_options.is_read_only ? "on" : "off"}, error);
    if (set && in_transaction())
        m_options_set_in_transaction = true;
    return set != nullptr;
}

bool PostgresqlBackend::apply_options(const BackendOptions& options, BackendError* error)
{
    BackendOptions before = m_options;
    m_options = options;
    if (send_options(error))
        return true;
    m_options = before;
    return false;
}

std::unique_ptr<Backend> connect_postgresql(const PostgresqlConnect& request, const BackendOptions& options,
                                            BackendError* error)
{
    std::string host, port;
    split_server(ansi_to_utf8(request.server), &host, &port);
    std::string database = ansi_to_utf8(request.database);
    std::string user = ansi_to_utf8(request.user);
    std::string password = ansi_to_utf8(request.password);
    std::string time_out = std::to_string(request.connect_time_out_s);
    std::vector<const char*> keywords = {"host", "dbname", "user", "client_encoding", "options", "connect_timeout"};
    std::vector<const char*> values = {host.c_str(), database.c_str(), user.c_str(), "UTF8", connection_settings,
                                       time_out.c_str()};
    if (!port.empty()) {
        keywords.push_back("port");
        values.push_back(port.c_str());
    }
    if (!password.empty()) {
        keywords.push_back("password");
        values.push_back(password.c_str());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // expand_dbname 0: a database name is only a name, never a connection string.
    PGconn* connection = PQconnectdbParams(keywords.data(), values.data(), 0);
    if (!connection) {
        *error = library_error(ZNLSQL_OUT_OF_MEMORY);
        return nullptr;
    }
    if (PQstatus(connection) != CONNECTION_OK) {
        *error = library_error(ZNLSQL_CONNECTION_FAILED, message_line(PQerrorMessage(connection), password));
        PQfinish(connection);
        return nullptr;
    }
    PQsetNoticeProcessor(connection, ignore_notice, nullptr);
    auto backend = std::make_unique<PostgresqlBackend>(connection);
    if (!backend->apply_options(options, error))
        return nullptr;
    return backend;
}

// Reading ZNLSQL.INI; see settings.h. Every value is read when it is needed,
// so a change of the file takes effect at the next connect.
#include "settings.h"

#include "win/kernel_text.h"
#include "win/profile.h"

namespace {

constexpr const char* settings_file = "ZNLSQL.INI";

std::string read_text(const char* section, const char* key)
{
    char buffer[256] = {};
    GetPrivateProfileString(section, key, "", buffer, sizeof buffer, settings_file);
    return buffer;
}

// Kinds 2 and 9 make callers write SQL that neither engine accepts, and 0
// means "not connected".
bool is_usable_kind(int kind) { return kind > 0 && kind <= 32767 && kind != 2 && kind != 9; }

} // namespace

std::string data_source_section(int n) { return n == 0 ? "Default" : "DataSource" + std::to_string(n); }

std::optional<DataSource> read_data_source(int n)
{
    std::string name = data_source_section(n);
    DataSource source;
    source.server = read_text(name.c_str(), "Server");
    source.database = read_text(name.c_str(), "Database");
    source.user = read_text(name.c_str(), "User");
    if (source.server.empty() && source.database.empty())
        return std::nullopt;
    return source;
}

bool names_sqlite(const std::string& server) { return server.empty() || lstrcmpi(server.c_str(), "SQLITE") == 0; }

int session_kind_of(Engine engine)
{
    const char* key = engine == Engine::Sqlite ? "SQLite" : "PostgreSQL";
    int standard = engine == Engine::Sqlite ? 1 : 3;
    int kind = GetPrivateProfileInt("Kinds", key, standard, settings_file);
    return is_usable_kind(kind) ? kind : standard;
}

int busy_time_out_ms()
{
    return GetPrivateProfileInt("Options", "BusyTimeout", 5000, settings_file);
}

int connect_time_out_s()
{
    int seconds = GetPrivateProfileInt("Options", "ConnectTimeout", 10, settings_file);
    return seconds < 0 ? 0 : seconds;
}

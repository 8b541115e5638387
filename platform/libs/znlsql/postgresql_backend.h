// The PostgreSQL backend: a session's connection to one database of a
// PostgreSQL server, through libpq.
#pragma once

#include "backend.h"

#include <memory>
#include <string>

struct PostgresqlConnect {
    std::string server;   // "host", "host:port" or "[address]:port" (Windows-1252)
    std::string database; // Windows-1252, as the caller gave them
    std::string user;
    std::string password; // empty: libpq's password file gives it
    int connect_time_out_s = 0;
};

// Connects with libpq's keyword arrays (never a joined connection string,
// so no text adds connection options), in UTF-8 with ISO dates, and
// applies the options. Returns nothing with *error set when the server
// cannot be reached or refuses; the error text never holds the password.
std::unique_ptr<Backend> connect_postgresql(const PostgresqlConnect& request, const BackendOptions& options,
                                            BackendError* error);

// The session status of a SQLSTATE: its five characters read as a number
// in base 36 (digits, then A to Z). Errors (classes 02 and up) give 93,312
// or more, above every SQLite code. 0 for a text that is no SQLSTATE.
int32_t status_of_sqlstate(const char* sqlstate);

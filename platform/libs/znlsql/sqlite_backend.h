// The SQLite backend: a session's connection to one database file.
#pragma once

#include "backend.h"

#include <memory>
#include <string>

// Opens the database file at a host path for reading and writing (a file
// that cannot be written is opened for reading) and checks that it is a
// database. A missing file is never created. Statements wait up to
// `busy_time_out_ms` for a database that another connection holds locked.
// Returns nothing with *error set when the file cannot be opened or read.
std::unique_ptr<Backend> connect_sqlite(const std::string& host_path, int busy_time_out_ms, BackendError* error);

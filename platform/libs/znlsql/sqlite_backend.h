// The SQLite backend: a session's connection to one database file.
#pragma once

#include "backend.h"

#include <memory>
#include <string>

// Opens the database file at a host path for reading and writing (a file
// that cannot be written is opened for reading), checks that it is a
// database and applies the options. A missing file is never created.
// Returns nothing with *error set when the file cannot be opened or read.
std::unique_ptr<Backend> connect_sqlite(const std::string& host_path, const BackendOptions& options,
                                        BackendError* error);

// What a column declared with a type (as SQLite keeps the declaration)
// holds: the type of the table by the declared name, or by SQLite's
// affinity rules for a name the table lacks, with the precision, length
// and scale the declaration gives or the type's own. 64-bit integers (any
// integer type but SMALLINT and TINYINT) have precision 19; a column
// without a type is TEXT.
ColumnEntry sqlite_column_type(std::string_view declared);

// The trace file "Codewell.trc": the report that a compilation with errors
// leaves for the user, written from its error records.
//
// Layout (CODEWELL's strings 74 to 78, no terminating NUL):
//   a header naming the source, one entry per record (with the include
//   file's name when the record comes from a ".INC" file), the error count
//   and a closing line without line end.
#pragma once

#include "compile_errors.h"

// Writes the trace file `trace_name` for the compilation of `source_path`
// from its records. Nothing is written when there are no records or the file
// cannot be created; false then.
bool write_trace_file(const char* source_path, const char* trace_name, const ErrorRecord* records, int count);

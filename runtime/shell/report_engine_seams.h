// What the shell needs from the report engine, which is not built yet. Each
// function does nothing until the engine lands; then its body calls the
// engine, and callers stay as they are.
#pragma once

// Hands the field separator of data rows to the report engine, which keeps
// it for the rows it reads.
void report_engine_set_data_separator(char separator);

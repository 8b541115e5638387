// The statement of a ParameterBlock (znlsql/znlsql.h) with its host
// variables.
#pragma once

#include "backend.h"
#include "win/types.h"

// Reads the block into *out, its texts converted to UTF-8. False when the
// handle names no block, the count is negative or runs past the block, or
// the statement's handle names no block.
bool read_parameter_block(HGLOBAL handle, Statement* out);

// The value that each token and grammar symbol carries: the text of an
// identifier or string constant, the value of a number, and for type
// declarations the type code and declared length. A token also carries the
// source line it ends on.
#pragma once

#include <cstdint>

struct ParserValue {
    char text[128];
    int32_t integer;
    double real;
    int type;
    int length;
    int line;
};

// Parses the current source to its end: 0 when it was accepted, 1 when the
// compilation was aborted or the parser overflowed.
int parse_program();

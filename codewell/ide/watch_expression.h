// References to record elements and array elements in watches, Quick
// Watch and Modify Variable: NAME.ELEMENT.SUB, NAME(I, 2), NAME(I + 1).ELEMENT.
//
//   reference := name { "." name }
//   name      := IDENTIFIER [ "(" index { "," index } ")" ]
//   index     := an integer expression of constants (decimal, or hexadecimal
//                after "&H"), number variables and references of the
//                module, "+", "-", "*", "/", MOD, "\", "^", unary "-" and
//                "+", and parentheses
//
// The reference resolves to a place in the runtime's variables block: the
// first name is a local of the procedure the runtime stands in (for a
// record path, a record local), else a variable of the module; each dot
// adds the element's offset within its record; an array reference adds
// the element's offset (the last index varies fastest) and must keep every
// index within its declared bounds. A name inside an index must be an
// offered variable holding a number; its current value is used. All
// arithmetic is 32-bit integer, wrapping; "/" and "\" by 0 give 0, MOD by
// 0 too, and "^" goes through a real power.
#pragma once

#include "lexer.h"
#include "watch_lookup.h"

#include <cstddef>
#include <cstdint>

// The character read past the end of a reference.
inline constexpr int watch_end_of_input = 26;

// The scanner's state over one reference: the text (already upper case),
// the position, and the name or number of the last token.
struct WatchScanner {
    const char* text = "";
    size_t position = 0;
    char name[max_identifier_letters + 2] = "";
    int32_t number = 0;
};

// The next token: TOKEN_IDENTIFIER (a letter, then letters, digits and
// "_", 20 of them kept, with a suffix "#", "$" or "%"), TOKEN_INT_CONST,
// TOKEN_MOD for the word MOD, TOKEN_HEX for an "&" that starts no number,
// watch_end_of_input at the end, and any other character as itself; blanks
// are skipped.
int scan_watch_token(WatchScanner& scanner);

// Why a reference did not resolve.
enum class WatchParse {
    accepted,
    syntax_error,
    not_resolved,  // a name, element or array that does not exist, an index
                   // outside its bounds, a string or real in an index
};

// Resolves the reference (any case) to the place of its value.
WatchParse parse_watch_expression(const WatchScope& scope, const char* text, ValuePlace* place);

// Whether a watch text is a reference for the parser rather than a name.
bool is_watch_reference(const char* text);

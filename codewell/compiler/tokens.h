// The grammar's tokens. A single character that is a token keeps its
// character code and end of input is 0; every other token has a number from
// 258 to 329 and a name, the text that syntax errors show, which is also the
// compiler's string of the same id (so the keywords are the names of their
// tokens). grammar.y declares the same names and numbers and checks them
// against this table.
#pragma once

// X(name, code, text): the name as the grammar writes it.
#define FOR_EACH_TOKEN(X) \
    X(AS_DOT, 258, ".AS")                 \
    X(AS, 259, "AS")                      \
    X(CALL, 260, "CALL")                  \
    X(CASE, 261, "CASE")                  \
    X(DECLARE, 262, "DECLARE")            \
    X(DIM, 263, "DIM")                    \
    X(DO, 264, "DO")                      \
    X(ELSE, 265, "ELSE")                  \
    X(ELSEIF, 266, "ELSEIF")              \
    X(END, 267, "END")                    \
    X(ENDIF, 268, "ENDIF")                \
    X(ENDSELECT, 269, "ENDSELECT")        \
    X(EXIT, 270, "EXIT")                  \
    X(FOR, 271, "FOR")                    \
    X(FUNCTION, 272, "FUNCTION")          \
    X(GOTO, 273, "GOTO")                  \
    X(GO, 274, "GO")                      \
    X(IF, 275, "IF")                      \
    X(IS, 276, "IS")                      \
    X(LOOP, 277, "LOOP")                  \
    X(NEXT, 278, "NEXT")                  \
    X(REM, 279, "REM")                    \
    X(SELECT, 280, "SELECT")              \
    X(SHARED, 281, "SHARED")              \
    X(STEP, 282, "STEP")                  \
    X(STOP, 283, "STOP")                  \
    X(SUB, 284, "SUB")                    \
    X(THEN, 285, "THEN")                  \
    X(TO, 286, "TO")                      \
    X(UNTIL, 287, "UNTIL")                \
    X(WEND, 288, "WEND")                  \
    X(WHILE, 289, "WHILE")                \
    X(TYPE, 290, "TYPE")                  \
    X(IDENTIFIER, 291, "IDENTIFIER")      \
    X(INT_CONST, 292, "INT_CONST")        \
    X(REAL_CONST, 293, "REAL_CONST")      \
    X(STRING_CONST, 294, "STRING_CONST")  \
    X(INTEGER, 295, "INTEGER")            \
    X(REAL, 296, "REAL")                  \
    X(STRING, 297, "STRING")              \
    X(PLUS_OP, 298, "'+'")                \
    X(MINUS_OP, 299, "'-'")               \
    X(TIMES_OP, 300, "'*'")               \
    X(DIVIDE_OP, 301, "'/'")              \
    X(AND, 302, "AND")                    \
    X(CAT, 303, "CAT")                    \
    X(NEQV, 304, "NEQV")                  \
    X(EQ, 305, "'='")                     \
    X(GE, 306, "'>='")                    \
    X(GT, 307, "'>'")                     \
    X(LE, 308, "'<='")                    \
    X(LT, 309, "'<'")                     \
    X(NE, 310, "'<>'")                    \
    X(MOD, 311, "MOD")                    \
    X(OR, 312, "OR")                      \
    X(XOR, 313, "XOR")                    \
    X(IMP, 314, "IMP")                    \
    X(UMINUS, 315, "Unary '-'")           \
    X(UPLUS, 316, "Unary '+'")            \
    X(NOT, 317, "NOT")                    \
    X(POWER_OP, 318, "'^'")               \
    X(IDIV_OP, 319, "'\\'")               \
    X(EQV, 320, "EQV")                    \
    X(LONG, 321, "LONG")                  \
    X(LIB, 322, "LIB")                    \
    X(HEX, 323, "&H")                     \
    X(INCLUDE, 324, "INCLUDE")            \
    X(CONST, 325, "CONST")                \
    X(BYTE, 326, "BYTE")                  \
    X(VARADS, 327, "VARADS")              \
    X(EXTERN, 328, "EXTERN")              \
    X(LIBC, 329, "LIBC")                 

enum Token : int {
    TOKEN_END_OF_INPUT = 0,
    TOKEN_ERROR = 256,  // the parser's own error token, never read from the source
#define X(name, code, text) TOKEN_##name = code,
    FOR_EACH_TOKEN(X)
#undef X
    FIRST_KEYWORD_TOKEN = TOKEN_AS_DOT,
    LAST_KEYWORD_TOKEN = TOKEN_LIBC,
};

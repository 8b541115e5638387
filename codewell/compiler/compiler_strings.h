// CODEWELL's string table as the compiler uses it: the error messages, the
// texts used as their arguments, the token names shown in syntax errors and
// the captions of the compiler's message boxes. A string's id is its number
// in the table; the token names have the ids of their tokens (258 to 329).
#pragma once

#include <cstdint>
#include <string_view>

// X(id, text)
#define FOR_EACH_COMPILER_STRING(X)                                   \
    X(0, "internal stack overflow : %s")                              \
    X(1, "stack overflow : %s")                                       \
    X(2, "Syntax Error : %s")                                         \
    X(5, "invalid label : %s")                                        \
    X(6, "identifier cannot end with %, #, or $ : %s")                \
    X(7, "invalid record name : %s")                                  \
    X(8, "invalid type : %s")                                         \
    X(9, "invalid record element name : %s")                          \
    X(10, "invalid use of identifier : %s")                           \
    X(11, "invalid use of integer : %s")                              \
    X(12, "invalid use of real : %s")                                 \
    X(13, "invalid use of string : %s")                               \
    X(14, "invalid use of char : %s")                                 \
    X(15, "invalid use of reserved word : %s")                              \
    X(16, "invalid use of SUB name : %s")                             \
    X(17, "invalid use of FUNCTION name : %s")                        \
    X(18, "invalid use of reserved FUNCTION name : %s")               \
    X(19, "invalid use of reserved command name : %s")                \
    X(20, "invalid use of label : %s")                                \
    X(21, "invalid use of record name : %s")                          \
    X(22, "invalid use of record definition name : %s")               \
    X(23, "missing parameter(s) : %s")                                \
    X(24, "incompatible type : %s")                                   \
    X(25, "too many parameters : %s")                                 \
    X(27, "label already defined : %s")                               \
    X(28, "undefined label : %s")                                     \
    X(30, "too many identifiers")                                     \
    X(31, "not enough memory")                                        \
    X(32, "FOR identifier must be INTEGER type : %s")                 \
    X(33, "double definition : %s")                                   \
    X(34, "undefined SUB or FUNCTION : %s")                           \
    X(35, "undefined FUNCTION : %s")                                  \
    X(36, "undefined SUB : %s")                                       \
    X(37, "SUB or FUNCTION double definition : %s")                   \
    X(38, "invalid SUB or FUNCTION END")                              \
    X(39, "SUB or FUNCTION already has a body : %s")                  \
    X(40, "parameter identifier already defined : %s")                \
    X(41, "SUB or FUNCTION has no body : %s")                         \
    X(42, "invalid EXIT SUB or FUNCTION statement")                   \
    X(43, "double definition record name : %s")                       \
    X(44, "undefined record name : %s")                               \
    X(45, "double definition record element name : %s")               \
    X(46, "undefined record element name : %s")                       \
    X(47, "expecting : %s")                                           \
    X(48, "recursion not allowed : %s")                               \
    X(49, "parameter cannot be an expression : %s")                   \
    X(51, "invalid include file name : %s")                           \
    X(52, "invalid use of const name : %s")                           \
    X(53, "invalid expression")                                       \
    X(54, "litteral string delimiter")                                \
    X(55, "decimal point in hexa value")                              \
    X(56, "too many parameters, max = %d")                            \
    X(57, "integer %ld")                                              \
    X(58, "real %lg")                                                 \
    X(59, "string '%s'")                                              \
    X(60, "record : %s")                                              \
    X(61, "identifier : %s")                                          \
    X(62, "double definition : '%s'")                                 \
    X(63, "const : '%s'")                                             \
    X(115, "no prototype given for %s ")                              \
    X(116, "%s already defined as LIB SUB or FUNCTION")               \
    X(117, "parameter %d : %s")                                       \
    X(118, "@, used only within prototype declaration")               \
    X(119, "function %s")                                             \
    X(120, "string length must be less than 257")                     \
    X(121, "recursive definition is not allowed")                     \
    X(122, "no record type definition given for %s")                  \
    X(123, "record element : %s")                                     \
    X(125, "Zendrel Compiler")                                        \
    X(127, "Zendrel Compiler - (untitled)")                           \
    X(143, "simplify your program please")                            \
    X(144, "max of %d errors exceeded")                               \
    X(145, "Compilation Aborted")                                     \
    X(146, "unexpected end of file")                                  \
    X(148, "Cannot open file %s")                                     \
    X(149, "%s : %s extension expected")                              \
    X(150, "Codewell")                                                \
    X(151, "Codewell.trc")                                            \
    X(152, "Zendrel")                                                 \
    X(155, "Ferrovat.dll")                                            \
    X(156, "expecting an integer positive constant")                  \
    X(157, "expecting an integer constant")                           \
    X(158, "invalid array definition : %s")                           \
    X(159, "invalid bound value")                                     \
    X(160, "can't have more than %d dimensions")                      \
    X(161, "double definition Array name : %s")                       \
    X(162, "invalid use of ARRAY name : %s")                          \
    X(163, "Dimension %d : %s")                                       \
    X(164, "too many dimensions : %s")                                \
    X(165, "missing dimension(s) : %s")                               \
    X(166, "Data segment exceeds 64 K Bytes")                         \
    X(167, "Record size exceeds 32 K Bytes")                          \
    X(168, "Array size exceeds 32 K Bytes : %s")                      \
    X(169, "Code segment exceeds 64 K Bytes")                         \
    X(171, "byte %d")                                                 \
    X(172, "can not get the address of a function")                   \
    X(185, "Zendrel Debugger")                                        \
    X(258, ".AS") X(259, "AS") X(260, "CALL") X(261, "CASE")          \
    X(262, "DECLARE") X(263, "DIM") X(264, "DO") X(265, "ELSE")       \
    X(266, "ELSEIF") X(267, "END") X(268, "ENDIF")                    \
    X(269, "ENDSELECT") X(270, "EXIT") X(271, "FOR")                  \
    X(272, "FUNCTION") X(273, "GOTO") X(274, "GO") X(275, "IF")       \
    X(276, "IS") X(277, "LOOP") X(278, "NEXT") X(279, "REM")          \
    X(280, "SELECT") X(281, "SHARED") X(282, "STEP") X(283, "STOP")   \
    X(284, "SUB") X(285, "THEN") X(286, "TO") X(287, "UNTIL")         \
    X(288, "WEND") X(289, "WHILE") X(290, "TYPE")                     \
    X(291, "IDENTIFIER") X(292, "INT_CONST") X(293, "REAL_CONST")     \
    X(294, "STRING_CONST") X(295, "INTEGER") X(296, "REAL")           \
    X(297, "STRING") X(298, "'+'") X(299, "'-'") X(300, "'*'")        \
    X(301, "'/'") X(302, "AND") X(303, "CAT") X(304, "NEQV")          \
    X(305, "'='") X(306, "'>='") X(307, "'>'") X(308, "'<='")         \
    X(309, "'<'") X(310, "'<>'") X(311, "MOD") X(312, "OR")           \
    X(313, "XOR") X(314, "IMP") X(315, "Unary '-'")                   \
    X(316, "Unary '+'") X(317, "NOT") X(318, "'^'") X(319, "'\\'")    \
    X(320, "EQV") X(321, "LONG") X(322, "LIB") X(323, "&H")           \
    X(324, "INCLUDE") X(325, "CONST") X(326, "BYTE")                  \
    X(327, "VARADS") X(328, "EXTERN") X(329, "LIBC")

// The text of a string id, or an empty view when the id has none.
std::string_view compiler_string(int id);

// load_string_resource: the string (at most 255 characters and a NUL) into a
// 256-byte buffer; an unknown id gives the empty string. Returns its length.
int load_string_resource(char* buffer, int id);

// format_string_resource: the string formatted with one text into a 256-byte
// buffer. Returns the length.
int format_string_resource(char* buffer, int id, const char* text);

// One message format with its arguments. Only the directives %s, %d, %ld and
// %lg are replaced, in order, by the given arguments; any other "%" stands
// for itself. The result is cut to size - 1 characters.
struct MessageArgument {
    bool is_text;
    const char* text;
    double number;
};
int format_message(char* out, int size, std::string_view format, const MessageArgument* arguments, int count);

// CODEWELL's string table: the compiler's error messages, the texts used as
// their arguments, the captions of its message boxes and the texts of the
// trace file; the names of the tokens (258 to 329) come from the token
// table. A string's id is its number in the table.
#pragma once

#include "tokens.h"

#include <cstdint>
#include <string_view>

// X(name, id, text)
#define FOR_EACH_COMPILER_STRING(X) \
    X(InternalStackOverflow, 0, "internal stack overflow : %s")                            \
    X(StackOverflow, 1, "stack overflow : %s")                                             \
    X(SyntaxError, 2, "Syntax Error : %s")                                                 \
    X(InvalidLabel, 5, "invalid label : %s")                                               \
    X(IdentifierEndsWithTypeMark, 6, "identifier cannot end with %, #, or $ : %s")         \
    X(InvalidRecordName, 7, "invalid record name : %s")                                    \
    X(InvalidType, 8, "invalid type : %s")                                                 \
    X(InvalidRecordElementName, 9, "invalid record element name : %s")                     \
    X(InvalidUseOfIdentifier, 10, "invalid use of identifier : %s")                        \
    X(InvalidUseOfInteger, 11, "invalid use of integer : %s")                              \
    X(InvalidUseOfReal, 12, "invalid use of real : %s")                                    \
    X(InvalidUseOfString, 13, "invalid use of string : %s")                                \
    X(InvalidUseOfChar, 14, "invalid use of char : %s")                                    \
    X(InvalidUseOfReservedWord, 15, "invalid use of reserved word : %s")                   \
    X(InvalidUseOfSubName, 16, "invalid use of SUB name : %s")                             \
    X(InvalidUseOfFunctionName, 17, "invalid use of FUNCTION name : %s")                   \
    X(InvalidUseOfReservedFunctionName, 18, "invalid use of reserved FUNCTION name : %s")  \
    X(InvalidUseOfReservedCommandName, 19, "invalid use of reserved command name : %s")    \
    X(InvalidUseOfLabel, 20, "invalid use of label : %s")                                  \
    X(InvalidUseOfRecordName, 21, "invalid use of record name : %s")                       \
    X(InvalidUseOfRecordDefinitionName, 22, "invalid use of record definition name : %s")  \
    X(MissingParameters, 23, "missing parameter(s) : %s")                                  \
    X(IncompatibleType, 24, "incompatible type : %s")                                      \
    X(TooManyParameters, 25, "too many parameters : %s")                                   \
    X(LabelAlreadyDefined, 27, "label already defined : %s")                               \
    X(UndefinedLabel, 28, "undefined label : %s")                                          \
    X(TooManyIdentifiers, 30, "too many identifiers")                                      \
    X(NotEnoughMemory, 31, "not enough memory")                                            \
    X(ForIdentifierNotInteger, 32, "FOR identifier must be INTEGER type : %s")             \
    X(DoubleDefinition, 33, "double definition : %s")                                      \
    X(UndefinedSubOrFunction, 34, "undefined SUB or FUNCTION : %s")                        \
    X(UndefinedFunction, 35, "undefined FUNCTION : %s")                                    \
    X(UndefinedSub, 36, "undefined SUB : %s")                                              \
    X(ProcedureDoubleDefinition, 37, "SUB or FUNCTION double definition : %s")             \
    X(InvalidProcedureEnd, 38, "invalid SUB or FUNCTION END")                              \
    X(ProcedureAlreadyHasBody, 39, "SUB or FUNCTION already has a body : %s")              \
    X(ParameterAlreadyDefined, 40, "parameter identifier already defined : %s")            \
    X(ProcedureHasNoBody, 41, "SUB or FUNCTION has no body : %s")                          \
    X(InvalidExitProcedure, 42, "invalid EXIT SUB or FUNCTION statement")                  \
    X(RecordNameDoubleDefinition, 43, "double definition record name : %s")                \
    X(UndefinedRecordName, 44, "undefined record name : %s")                               \
    X(RecordElementDoubleDefinition, 45, "double definition record element name : %s")     \
    X(UndefinedRecordElementName, 46, "undefined record element name : %s")                \
    X(Expecting, 47, "expecting : %s")                                                     \
    X(RecursionNotAllowed, 48, "recursion not allowed : %s")                               \
    X(ParameterIsExpression, 49, "parameter cannot be an expression : %s")                 \
    X(InvalidIncludeFileName, 51, "invalid include file name : %s")                        \
    X(InvalidUseOfConstName, 52, "invalid use of const name : %s")                         \
    X(InvalidExpression, 53, "invalid expression")                                         \
    X(StringDelimiter, 54, "litteral string delimiter")                                    \
    X(DecimalPointInHexValue, 55, "decimal point in hexa value")                           \
    X(TooManyParametersMax, 56, "too many parameters, max = %d")                           \
    X(IntegerOperand, 57, "integer %ld")                                                   \
    X(RealOperand, 58, "real %lg")                                                         \
    X(StringOperand, 59, "string '%s'")                                                    \
    X(RecordOperand, 60, "record : %s")                                                    \
    X(IdentifierOperand, 61, "identifier : %s")                                            \
    X(QuotedDoubleDefinition, 62, "double definition : '%s'")                              \
    X(ConstOperand, 63, "const : '%s'")                                                    \
    X(SaveButton, 64, "&Save")                                                             \
    X(OpenButton, 65, "&Open")                                                             \
    X(CompileButton, 66, "&Compile")                                                       \
    X(TraceHeader, 74, "--- Zendrel Compiler ---\r\nCompilation messages for %s\r\n\r\n")         \
    X(TraceIncludeRecord, 75, "*** [Line:%d,Col:%d] in include file : %s\r\n    %s\r\n\r\n")   \
    X(TraceRecord, 76, "*** [Line:%d,Col:%d]\r\n    %s\r\n\r\n")                              \
    X(TraceErrorCount, 77, "\r\n---> %d Error(s) in source program %s\r\n")                  \
    X(TraceEnd, 78, "end of compilation messages")                                         \
    X(NoPrototype, 115, "no prototype given for %s ")                                      \
    X(AlreadyLibraryProcedure, 116, "%s already defined as LIB SUB or FUNCTION")           \
    X(ParameterNumber, 117, "parameter %d : %s")                                           \
    X(AtOutsidePrototype, 118, "@, used only within prototype declaration")                \
    X(FunctionOperand, 119, "function %s")                                                 \
    X(StringLengthTooLong, 120, "string length must be less than 257")                     \
    X(RecursiveDefinition, 121, "recursive definition is not allowed")                     \
    X(NoRecordTypeDefinition, 122, "no record type definition given for %s")               \
    X(RecordElementOperand, 123, "record element : %s")                                    \
    X(CompilerCaption, 125, "Zendrel Compiler")                                            \
    X(UntitledCaption, 127, "Zendrel Compiler - (untitled)")                               \
    X(SimplifyProgram, 143, "simplify your program please")                                \
    X(TooManyErrors, 144, "max of %d errors exceeded")                                     \
    X(CompilationAborted, 145, "Compilation Aborted")                                      \
    X(UnexpectedEndOfFile, 146, "unexpected end of file")                                  \
    X(CannotOpenFile, 148, "Cannot open file %s")                                          \
    X(ExtensionExpected, 149, "%s : %s extension expected")                                \
    X(CodewellName, 150, "Codewell")                                                       \
    X(TraceFileName, 151, "Codewell.trc")                                                  \
    X(ZendrelName, 152, "Zendrel")                                                         \
    X(SystemLibraryName, 155, "Ferrovat.dll")                                              \
    X(ExpectingPositiveIntegerConstant, 156, "expecting an integer positive constant")     \
    X(ExpectingIntegerConstant, 157, "expecting an integer constant")                      \
    X(InvalidArrayDefinition, 158, "invalid array definition : %s")                        \
    X(InvalidBoundValue, 159, "invalid bound value")                                       \
    X(TooManyDimensionsMax, 160, "can't have more than %d dimensions")                     \
    X(ArrayNameDoubleDefinition, 161, "double definition Array name : %s")                 \
    X(InvalidUseOfArrayName, 162, "invalid use of ARRAY name : %s")                        \
    X(DimensionNumber, 163, "Dimension %d : %s")                                           \
    X(TooManyDimensions, 164, "too many dimensions : %s")                                  \
    X(MissingDimensions, 165, "missing dimension(s) : %s")                                 \
    X(DataSegmentTooLarge, 166, "Data segment exceeds 64 K Bytes")                         \
    X(RecordTooLarge, 167, "Record size exceeds 32 K Bytes")                               \
    X(ArrayTooLarge, 168, "Array size exceeds 32 K Bytes : %s")                            \
    X(CodeSegmentTooLarge, 169, "Code segment exceeds 64 K Bytes")                         \
    X(ByteOperand, 171, "byte %d")                                                         \
    X(FunctionAddress, 172, "can not get the address of a function")                       \
    X(IncludeAlreadyOpen, 173, "%s is already being read")                                 \
    X(IncludeTooDeep, 174, "include files nested more than %d deep : %s")                  \
    X(CharacterCode, 175, "character %d")                                                  \
    X(DebuggerCaption, 185, "Zendrel Debugger")                                           

enum class CompilerString : int {
#define X(name, id, text) name = id,
    FOR_EACH_COMPILER_STRING(X)
#undef X
};

// The text of a string, or an empty view when the table has none for it.
std::string_view compiler_string(CompilerString id);
// The name of a token (258 to 329) as syntax errors show it, or an empty
// view for any other token.
std::string_view token_text(int token);

// load_string_resource: the string (at most 255 characters and a NUL) into a
// 256-byte buffer. Returns its length.
int load_string_resource(char* buffer, CompilerString id);

// format_string_resource: the string formatted with one text into a 256-byte
// buffer. Returns the length.
int format_string_resource(char* buffer, CompilerString id, const char* text);

// One message format with its arguments. Only the directives %s, %d, %ld and
// %lg are replaced, in order, by the given arguments; any other "%" stands
// for itself. The result is cut to size - 1 characters.
struct MessageArgument {
    bool is_text;
    const char* text;
    double number;
};
int format_message(char* out, int size, std::string_view format, const MessageArgument* arguments, int count);

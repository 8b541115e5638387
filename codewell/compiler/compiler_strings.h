// CODEWELL's one string table: the compiler's error messages, the texts used
// as their arguments, the captions of its message boxes, the texts of the
// trace file, and the texts of the editor and the debugger; the names of the
// tokens (258 to 329) come from the token table. A string's id is its number
// in the table.
#pragma once

#include "tokens.h"

#include <cstdint>
#include <string_view>

// X(name, id, text)
#define FOR_EACH_COMPILER_STRING(X) \
    X(InternalStackOverflow, 0, "internal stack overflow : %s")                                     \
    X(StackOverflow, 1, "stack overflow : %s")                                                      \
    X(SyntaxError, 2, "Syntax Error : %s")                                                          \
    X(InvalidLabel, 5, "invalid label : %s")                                                        \
    X(IdentifierEndsWithTypeMark, 6, "identifier cannot end with %, #, or $ : %s")                  \
    X(InvalidRecordName, 7, "invalid record name : %s")                                             \
    X(InvalidType, 8, "invalid type : %s")                                                          \
    X(InvalidRecordElementName, 9, "invalid record element name : %s")                              \
    X(InvalidUseOfIdentifier, 10, "invalid use of identifier : %s")                                 \
    X(InvalidUseOfInteger, 11, "invalid use of integer : %s")                                       \
    X(InvalidUseOfReal, 12, "invalid use of real : %s")                                             \
    X(InvalidUseOfString, 13, "invalid use of string : %s")                                         \
    X(InvalidUseOfChar, 14, "invalid use of char : %s")                                             \
    X(InvalidUseOfReservedWord, 15, "invalid use of reserved word : %s")                            \
    X(InvalidUseOfSubName, 16, "invalid use of SUB name : %s")                                      \
    X(InvalidUseOfFunctionName, 17, "invalid use of FUNCTION name : %s")                            \
    X(InvalidUseOfReservedFunctionName, 18, "invalid use of reserved FUNCTION name : %s")           \
    X(InvalidUseOfReservedCommandName, 19, "invalid use of reserved command name : %s")             \
    X(InvalidUseOfLabel, 20, "invalid use of label : %s")                                           \
    X(InvalidUseOfRecordName, 21, "invalid use of record name : %s")                                \
    X(InvalidUseOfRecordDefinitionName, 22, "invalid use of record definition name : %s")           \
    X(MissingParameters, 23, "missing parameter(s) : %s")                                           \
    X(IncompatibleType, 24, "incompatible type : %s")                                               \
    X(TooManyParameters, 25, "too many parameters : %s")                                            \
    X(LabelAlreadyDefined, 27, "label already defined : %s")                                        \
    X(UndefinedLabel, 28, "undefined label : %s")                                                   \
    X(TooManyIdentifiers, 30, "too many identifiers")                                               \
    X(NotEnoughMemory, 31, "not enough memory")                                                     \
    X(ForIdentifierNotInteger, 32, "FOR identifier must be INTEGER type : %s")                      \
    X(DoubleDefinition, 33, "double definition : %s")                                               \
    X(UndefinedSubOrFunction, 34, "undefined SUB or FUNCTION : %s")                                 \
    X(UndefinedFunction, 35, "undefined FUNCTION : %s")                                             \
    X(UndefinedSub, 36, "undefined SUB : %s")                                                       \
    X(ProcedureDoubleDefinition, 37, "SUB or FUNCTION double definition : %s")                      \
    X(InvalidProcedureEnd, 38, "invalid SUB or FUNCTION END")                                       \
    X(ProcedureAlreadyHasBody, 39, "SUB or FUNCTION already has a body : %s")                       \
    X(ParameterAlreadyDefined, 40, "parameter identifier already defined : %s")                     \
    X(ProcedureHasNoBody, 41, "SUB or FUNCTION has no body : %s")                                   \
    X(InvalidExitProcedure, 42, "invalid EXIT SUB or FUNCTION statement")                           \
    X(RecordNameDoubleDefinition, 43, "double definition record name : %s")                         \
    X(UndefinedRecordName, 44, "undefined record name : %s")                                        \
    X(RecordElementDoubleDefinition, 45, "double definition record element name : %s")              \
    X(UndefinedRecordElementName, 46, "undefined record element name : %s")                         \
    X(Expecting, 47, "expecting : %s")                                                              \
    X(RecursionNotAllowed, 48, "recursion not allowed : %s")                                        \
    X(ParameterIsExpression, 49, "parameter cannot be an expression : %s")                          \
    X(InvalidIncludeFileName, 51, "invalid include file name : %s")                                 \
    X(InvalidUseOfConstName, 52, "invalid use of const name : %s")                                  \
    X(InvalidExpression, 53, "invalid expression")                                                  \
    X(StringDelimiter, 54, "litteral string delimiter")                                             \
    X(DecimalPointInHexValue, 55, "decimal point in hexa value")                                    \
    X(TooManyParametersMax, 56, "too many parameters, max = %d")                                    \
    X(IntegerOperand, 57, "integer %ld")                                                            \
    X(RealOperand, 58, "real %lg")                                                                  \
    X(StringOperand, 59, "string '%s'")                                                             \
    X(RecordOperand, 60, "record : %s")                                                             \
    X(IdentifierOperand, 61, "identifier : %s")                                                     \
    X(QuotedDoubleDefinition, 62, "double definition : '%s'")                                       \
    X(ConstOperand, 63, "const : '%s'")                                                             \
    X(SaveButton, 64, "&Save")                                                                      \
    X(OpenButton, 65, "&Open")                                                                      \
    X(CompileButton, 66, "&Compile")                                                                \
    X(NotFound, 67, "not found <%s>")                                                               \
    X(StatusPosition, 68, "[L:%d C:%d]")                                                            \
    X(StatusErrorPosition, 69, "[L:%d C:%d] %s")                                                    \
    X(ReplaceCaption, 70, "Replace")                                                                \
    X(FindCaption, 71, "Find")                                                                      \
    X(FindNextCaption, 72, "Find Next")                                                             \
    X(FindPriorCaption, 73, "Find Prior")                                                           \
    X(TraceHeader, 74, "--- Zendrel Compiler ---\r\nCompilation messages for %s\r\n\r\n")           \
    X(TraceIncludeRecord, 75, "*** [Line:%d,Col:%d] in include file : %s\r\n    %s\r\n\r\n")        \
    X(TraceRecord, 76, "*** [Line:%d,Col:%d]\r\n    %s\r\n\r\n")                                    \
    X(TraceErrorCount, 77, "\r\n---> %d Error(s) in source program %s\r\n")                         \
    X(TraceEnd, 78, "end of compilation messages")                                                  \
    X(NoMoreMessages, 79, "no more compilation messages")                                           \
    X(NoProcedureName, 80, "No SUB or FUNCTION name specified")                                     \
    X(NoHelpForEntry, 81, "No Help available for this entry")                                       \
    X(SyntaxHelpCaption, 82, "Syntax Help")                                                         \
    X(FunctionLabel, 83, "Function :")                                                              \
    X(FunctionGenCaption, 84, "Function Gen")                                                       \
    X(SubLabel, 85, "Sub name:")                                                                    \
    X(SubGenCaption, 86, "Sub Gen")                                                                 \
    X(FunctionTemplateHead, 89, "DECLARE FUNCTION %s ()\r\nFUNCTION %s ()\r\n")                     \
    X(FunctionTemplateEnd, 90, "%s\r\nEND FUNCTION\r\n")                                            \
    X(SubTemplateHead, 91, "DECLARE SUB %s ()\r\nSUB %s ()\r\n")                                    \
    X(EventSubTemplateHead, 92, "DECLARE SUB %s (Event, p1$, p2$)\r\nSUB %s (Event, p1$, p2$)\r\n") \
    X(SubTemplateEnd, 93, "%s\r\nEND SUB\r\n")                                                      \
    X(IfThenSnippet, 94, "if () then\r\n")                                                          \
    X(EndIfSnippet, 95, "%send if")                                                                 \
    X(IfSnippet, 96, "if ()\r\n")                                                                   \
    X(ThenSnippet, 97, "%sthen\r\n")                                                                \
    X(ElseSnippet, 98, "%selse\r\n")                                                                \
    X(ForSnippet, 99, "for i= to\r\n")                                                              \
    X(NextSnippet, 100, "%snext i")                                                                 \
    X(WhileSnippet, 101, "while ()\r\n")                                                            \
    X(WendSnippet, 102, "%swend")                                                                   \
    X(SelectCaseSnippet, 103, "select case (%s)\r\n")                                               \
    X(CaseSnippet, 104, "%scase\r\n")                                                               \
    X(CaseElseSnippet, 105, "%scase else\r\n")                                                      \
    X(EndSelectSnippet, 106, "%send select")                                                        \
    X(DoUntilSnippet, 107, "do until()\r\n")                                                        \
    X(LoopSnippet, 108, "%sloop")                                                                   \
    X(DoSnippet, 109, "do\r\n")                                                                     \
    X(LoopUntilSnippet, 110, "%sloop until()")                                                      \
    X(NoSearchString, 111, "No string to search for")                                               \
    X(ReplaceComplete, 112, "Replace complete")                                                     \
    X(OneReplaced, 113, "one occurrence replaced")                                                  \
    X(ManyReplaced, 114, "%d occurrences replaced")                                                 \
    X(NoPrototype, 115, "no prototype given for %s ")                                               \
    X(AlreadyLibraryProcedure, 116, "%s already defined as LIB SUB or FUNCTION")                    \
    X(ParameterNumber, 117, "parameter %d : %s")                                                    \
    X(AtOutsidePrototype, 118, "@, used only within prototype declaration")                         \
    X(FunctionOperand, 119, "function %s")                                                          \
    X(StringLengthTooLong, 120, "string length must be less than 257")                              \
    X(RecursiveDefinition, 121, "recursive definition is not allowed")                              \
    X(NoRecordTypeDefinition, 122, "no record type definition given for %s")                        \
    X(RecordElementOperand, 123, "record element : %s")                                             \
    X(ErrorOpening, 124, "Error %d opening %s.")                                                    \
    X(CompilerCaption, 125, "Zendrel Compiler")                                                     \
    X(TitledCaption, 126, "Zendrel Compiler - %s")                                                  \
    X(UntitledCaption, 127, "Zendrel Compiler - (untitled)")                                        \
    X(CreateNewFile, 128, "%s not found;%cCreate a new file?")                                      \
    X(CannotOpenSourceFile, 129, "Cannot open file")                                                \
    X(FileTooLarge, 130, "File too Large, Not enough memory to load %s.")                           \
    X(CannotPrint, 131, "Cannot print %s")                                                          \
    X(CannotStartPrintJob, 132, "Cannot start print job")                                           \
    X(FileCompileTitle, 133, "File Compile")                                                        \
    X(ZnsExtensionExpected, 134, ".ZNS extension expected for source file")                         \
    X(CompilationErrors, 136, "compilation complete : %d Error(s) in source program")               \
    X(CompilationNormal, 137, "compilation terminated normally")                                    \
    X(SaveAsTitle, 138, "Save As")                                                                  \
    X(OverwriteFile, 139, "OverWrite existing file %s")                                             \
    X(SaveChanges, 140, "Save current changes: %s")                                                 \
    X(CannotWriteTo, 141, "Cannot write to %s.")                                                    \
    X(ErrorWritingTo, 142, "Error writing to %s.")                                                  \
    X(SimplifyProgram, 143, "simplify your program please")                                         \
    X(TooManyErrors, 144, "max of %d errors exceeded")                                              \
    X(CompilationAborted, 145, "Compilation Aborted")                                               \
    X(UnexpectedEndOfFile, 146, "unexpected end of file")                                           \
    X(CannotOpenFile, 148, "Cannot open file %s")                                                   \
    X(ExtensionExpected, 149, "%s : %s extension expected")                                         \
    X(CodewellName, 150, "Codewell")                                                                \
    X(TraceFileName, 151, "Codewell.trc")                                                           \
    X(ZendrelName, 152, "Zendrel")                                                                  \
    X(InsufficientMemory, 154, "insufficient memory to continue.")                                  \
    X(SystemLibraryName, 155, "Ferrovat.dll")                                                       \
    X(ExpectingPositiveIntegerConstant, 156, "expecting an integer positive constant")              \
    X(ExpectingIntegerConstant, 157, "expecting an integer constant")                               \
    X(InvalidArrayDefinition, 158, "invalid array definition : %s")                                 \
    X(InvalidBoundValue, 159, "invalid bound value")                                                \
    X(TooManyDimensionsMax, 160, "can't have more than %d dimensions")                              \
    X(ArrayNameDoubleDefinition, 161, "double definition Array name : %s")                          \
    X(InvalidUseOfArrayName, 162, "invalid use of ARRAY name : %s")                                 \
    X(DimensionNumber, 163, "Dimension %d : %s")                                                    \
    X(TooManyDimensions, 164, "too many dimensions : %s")                                           \
    X(MissingDimensions, 165, "missing dimension(s) : %s")                                          \
    X(DataSegmentTooLarge, 166, "Data segment exceeds 64 K Bytes")                                  \
    X(RecordTooLarge, 167, "Record size exceeds 32 K Bytes")                                        \
    X(ArrayTooLarge, 168, "Array size exceeds 32 K Bytes : %s")                                     \
    X(CodeSegmentTooLarge, 169, "Code segment exceeds 64 K Bytes")                                  \
    X(ByteOperand, 171, "byte %d")                                                                  \
    X(FunctionAddress, 172, "can not get the address of a function")                                \
    X(DebugCannotOpen, 173, "Cannot open %s")                                                       \
    X(DebugCannotOpenModule, 174, "Cannot open %s, Stop Debugging !")                               \
    X(ModuleOldVersion, 175, "ZNX file is old version, Recompile first..")                          \
    X(NoSymbolicInformation, 176, "No symbolic information in %s")                                  \
    X(InvalidBreakpoint, 177, "%d is a invalid break point")                                        \
    X(RuntimeNotFound, 178, "Can't find ZENDREL.EXE")                                               \
    X(NotAVariable, 179, "%s is not a variable !")                                                  \
    X(CannotModifyVariable, 180, "This Variable can't be modified!")                                \
    X(NotInContext, 181, "Not in Context !!")                                                       \
    X(WatchCaption, 182, "ZNL Compiler - Watch Variables")                                          \
    X(CannotExecuteRuntime, 183, "Can't execute ZENDREL.EXE")                                       \
    X(ScriptsQueueProcessing, 184, "Scripts Queue Processing!  (Continue)")                         \
    X(DebuggerCaption, 185, "Zendrel Debugger")                                                     \
    X(ScriptTerminated, 186, "Script Terminated Normally !")                                        \
    X(FileChanged, 187, "File '%s' has been changed, Reload it ?")                                  \
    X(StopDebuggingFirst, 188, "Please Stop Debugging First !")                                     \
    X(AskStopDebugging, 189, "Do you want to stop debugging ?")                                     \
    X(InformationNotLoaded, 191, "%s information is not loaded !")                                  \
    X(HelpNotAvailable, 192, "Help file %s is not available")                                       \
    X(SyntaxFileExists, 200, "Syntax File Already Exists. Do You Wish To Continue")                 \
    X(GenerateSyntaxFileCaption, 201, "Generate Syntax File")                                       \
    X(SyntaxFileCreated, 202, "Syntax File '%s' is created !")                                      \
    X(TypeHead, 203, "TYPE %s")                                                                     \
    X(TypeEnd, 204, "\r\nEND TYPE\r\n")                                                             \
    X(DimStatement, 205, "DIM %s as %s\r\n")                                                        \
    X(DeclareSubLib, 206, "DECLARE SUB %s LIB \"%s %s\"\r\n")                                       \
    X(DeclareFunctionLib, 207, "DECLARE FUNCTION %s LIB \"%s %s\"\r\n")                             \
    X(ExternDeclareSub, 208, "EXTERN DECLARE SUB %s \"%s\"\r\n")                                    \
    X(ExternDeclareFunction, 209, "EXTERN DECLARE FUNCTION %s \"%s\"\r\n")                          \
    X(ConstStatement, 210, "CONST %s = %s\r\n")                                                     \
    X(CaseLine, 211, "  case %s\r\n")                                                               \
    X(IncludeLine, 212, "$include : \"%s\"\r\n")                                                    \
    X(DeclareZnxDllCaption, 213, "Declare ZNX-DLL Gen.")                                            \
    X(ZnxDllFileLabel, 214, "ZNX-DLL Filename (*.ZNX)  :")                                          \
    X(ConstStringStatement, 215, "CONST %s = \"%s\"\r\n")                                           \
    X(BoundsText, 216, "%s TO %s")                                                                  \
    X(LengthLabel, 217, "&Length :")                                                                \
    X(RecordNameLabel, 218, "&Record Name :")                                                       \
    X(IncludeAlreadyOpen, 240, "%s is already being read")                                          \
    X(IncludeTooDeep, 241, "include files nested more than %d deep : %s")                           \
    X(CharacterCode, 242, "character %d")                                                           \
    X(NotAvailable, 243, "%s is not available.")                                                    \
    X(SystemLibraryMissing, 244, "The system library %s is missing or incomplete.")

// The method generator's kinds of event handler and their event names,
// numbered above the token names.
#define FOR_EACH_EVENT_NAME_STRING(X) \
    X(KindGeneral, 490, "GENERAL")                                                                  \
    X(KindWindow, 491, "WINDOW(Main)")                                                              \
    X(KindTable, 492, "TABLE")                                                                      \
    X(KindMenu, 493, "MENU")                                                                        \
    X(KindPanel, 494, "PANEL")                                                                      \
    X(EvnClick, 500, "EVN_CLICK")                                                                   \
    X(EvnDoubleclick, 501, "EVN_DOUBLECLICK")                                                       \
    X(EvnGetfocus, 502, "EVN_GETFOCUS")                                                             \
    X(EvnLosefocus, 503, "EVN_LOSEFOCUS")                                                           \
    X(EvnEditchange, 504, "EVN_EDITCHANGE")                                                         \
    X(EvnDrag, 505, "EVN_DRAG")                                                                     \
    X(EvnDdelinkupdate, 506, "EVN_DDELINKUPDATE")                                                   \
    X(EvnReturn, 507, "EVN_RETURN")                                                                 \
    X(EvnTab, 508, "EVN_TAB")                                                                       \
    X(EvnShifttab, 509, "EVN_SHIFTTAB")                                                             \
    X(EvnDrop, 510, "EVN_DROP")                                                                     \
    X(EvnOpen, 520, "EVN_OPEN")                                                                     \
    X(EvnClose, 521, "EVN_CLOSE")                                                                   \
    X(EvnDestroy, 522, "EVN_DESTROY")                                                               \
    X(EvnWinclick, 523, "EVN_WINCLICK")                                                             \
    X(EvnWindblclick, 524, "EVN_WINDBLCLICK")                                                       \
    X(EvnLbuttondown, 525, "EVN_LBUTTONDOWN")                                                       \
    X(EvnLbuttonup, 526, "EVN_LBUTTONUP")                                                           \
    X(EvnRbuttondown, 527, "EVN_RBUTTONDOWN")                                                       \
    X(EvnRbuttonup, 528, "EVN_RBUTTONUP")                                                           \
    X(EvnResize, 529, "EVN_RESIZE")                                                                 \
    X(EvnSizeiconic, 530, "EVN_SIZEICONIC")                                                         \
    X(EvnSizefullscreen, 531, "EVN_SIZEFULLSCREEN")                                                 \
    X(EvnMove, 532, "EVN_MOVE")                                                                     \
    X(EvnPaint, 533, "EVN_PAINT")                                                                   \
    X(EvnUserevent, 534, "EVN_USEREVENT")                                                           \
    X(EvnTableinput, 550, "EVN_TABLEINPUT")                                                         \
    X(EvnStartedit, 551, "EVN_STARTEDIT")                                                           \
    X(MenuEvnClick, 560, "EVN_CLICK")                                                               \
    X(EvnMenuselection, 561, "EVN_MENUSELECTION")                                                   \
    X(EvnBeforeupdate, 570, "EVN_BEFOREUPDATE")                                                     \
    X(EvnBeforedelete, 571, "EVN_BEFOREDELETE")                                                     \
    X(EvnBeforeinsert, 572, "EVN_BEFOREINSERT")                                                     \
    X(EvnAfterupdate, 573, "EVN_AFTERUPDATE")                                                       \
    X(EvnAfterdelete, 574, "EVN_AFTERDELETE")                                                       \
    X(EvnAfterinsert, 575, "EVN_AFTERINSERT")                                                       \
    X(EvnBeforeclear, 576, "EVN_BEFORECLEAR")                                                       \
    X(EvnAfterclear, 577, "EVN_AFTERCLEAR")                                                         \
    X(EvnBeforequery, 578, "EVN_BEFOREQUERY")                                                       \
    X(EvnAfterquery, 579, "EVN_AFTERQUERY")                                                         \
    X(EvnEnterform, 580, "EVN_ENTERFORM")                                                           \
    X(EvnLeaveform, 581, "EVN_LEAVEFORM")                                                           \
    X(EvnEnterpanel, 582, "EVN_ENTERPANEL")                                                         \
    X(EvnLeavepanel, 583, "EVN_LEAVEPANEL")                                                         \
    X(EvnEnterrow, 584, "EVN_ENTERROW")                                                             \
    X(EvnLeaverow, 585, "EVN_LEAVEROW")                                                             \
    X(EvnEnterfield, 586, "EVN_ENTERFIELD")                                                         \
    X(EvnLeavefield, 587, "EVN_LEAVEFIELD")                                                         \
    X(EvnModifyrow, 588, "EVN_MODIFYROW")                                                           \
    X(EvnNewrow, 589, "EVN_NEWROW")                                                                 \
    X(EvnRemoverow, 590, "EVN_REMOVEROW")

// Gives the strings their numbers and declares the calls that fetch and format them. The row
// macros are the single source: expanded here they become enumerators, and expanded in the table
// they become entries of id and text, so one added row serves both. Callers name a string by its
// enumerator, then either take the raw text or have its directives filled from an array of
// MessageArgument. Rows must stay in ascending id order, and message ids must stay below the first
// token's, because the messages, tokens and event names are joined into one sorted table.
enum class CompilerString : int {
// Takes only the name and the number from a row; the text is left out, so changing a wording
// changes no enumerator. Values are explicit, which lets the numbering have gaps, such as the one
// between 2 and 5, and removing a row does not shift the ones after it. The first row has the
// value 0, so a zero-initialized CompilerString is a real message, "internal stack overflow : %s",
// and cannot stand for "no string". X must be undefined afterwards, since the table defines it
// again with a different body.
#define X(name, id, text) name = id,
    // Both lists go into the same enum, so the calls that take a CompilerString accept event names
    // as well as messages. This also means a name may occur only once across the two lists, while
    // a text may repeat: EvnClick (500) and MenuEvnClick (560) both read "EVN_CLICK", so a text
    // alone does not tell which id it came from. Token names get no enumerators here; they are
    // found by token code through token_text. With int as the fixed underlying type, any int can
    // be cast to this enum, and one without a row, such as 3, yields an empty view.
    FOR_EACH_COMPILER_STRING(X)
    FOR_EACH_EVENT_NAME_STRING(X)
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

// One message format with its arguments. Only the directives %s, %d, %ld,
// %lg and %c (a number as one character) are replaced, in order, by the given arguments; any other "%" stands
// for itself. The result is cut to size - 1 characters.
struct MessageArgument {
    // Tells whether `text` is the value that counts, but only %s looks at it. The directive in the
    // format decides which field is read: %s takes `text` if this is true and otherwise prints
    // nothing, while %d, %ld, %lg and %c take `number` without checking this flag. A mismatch is
    // therefore not reported. A text argument matched with %d prints its number, which is 0 when
    // it came from text_argument, and a number matched with %s leaves an empty place in the
    // message.
    bool is_text;
    // A borrowed pointer to a NUL-terminated string, not a copy. The characters must stay alive
    // and unchanged until format_message returns, which matters when the argument array is built
    // in one statement and used in a later one. Null is allowed and prints as nothing under %s.
    const char* text;
    // One double carries integers, reals and character codes alike, so an argument does not record
    // which of them was meant. A 32-bit long fits exactly, because a double holds whole numbers up
    // to 2 to the power of 53 without loss. The integer directives cut the fraction off, whereas
    // %lg shows it: 2.5 prints as 2 under %d and as 2.5 under %lg.
    double number;
};
// Walks the format once from left to right, and each directive uses up the next argument, so the
// array must follow the order of the directives in the text. StatusErrorPosition, "[L:%d C:%d]
// %s", with the numbers 12 and 5 and the text "Find" gives "[L:12 C:5] Find". Spare arguments are
// ignored, and with a `count` of 0 `arguments` is not read and may be null. `size` counts the NUL
// and must be at least 1, as the NUL is written in every case. `out` must not overlap the format
// or an argument's text, because it is written while they are still being read.
int format_message(char* out, int size, std::string_view format, const MessageArgument* arguments, int count);
// Keeps the pointer only. The c_str() of a temporary string is good when the argument is made and
// used within one full expression, but it dangles if the argument is stored in an array first and
// formatted in a later statement. The number is set to 0, so under %d this argument shows as "0",
// and under %c it puts a NUL character into the result.
inline MessageArgument text_argument(const char* text) { return {true, text, 0}; }
inline MessageArgument number_argument(long number) { return {false, nullptr, static_cast<double>(number)}; }

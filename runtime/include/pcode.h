// The p-code of compiled script modules: the instruction set, the value type
// codes, the operator codes, and the byte layouts of the ".ZNX" module file,
// shared by the compiler that writes modules, the runtime that loads and
// executes them and the debugger that reads their debug tables.
//
// All integers are little-endian; the records below are packed images of
// their bytes in the file and in shared blocks.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

static_assert(std::endian::native == std::endian::little,
              "module records are read and written as little-endian images");

// X(mnemonic, opcode)
#define FOR_EACH_OPCODE(X) \
    X(LABEL, 0)            \
    X(PUSH_LONG, 1)        \
    X(PUSH_REAL, 2)        \
    X(PUSH_STRING, 3)      \
    X(PUSH_FIXSTR, 4)      \
    X(PUSH_RECORD, 5)      \
    X(STORE_LONG, 6)       \
    X(STORE_REAL, 7)       \
    X(STORE_STRING, 8)     \
    X(STORE_FIXSTR, 9)     \
    X(STORE_RECORD, 10)    \
    X(JUMP, 11)            \
    X(JUMP_IF_FALSE, 12)   \
    X(OPERATOR, 13)        \
    X(RETURN, 14)          \
    X(CALL_FUNCTION, 15)   \
    X(CALL_COMMAND, 16)    \
    X(STOP, 17)            \
    X(POP, 18)             \
    X(PUSH_INT, 19)        \
    X(STORE_INT, 20)       \
    X(CALL_DLL, 21)        \
    X(PUSH_BYTE, 22)       \
    X(STORE_BYTE, 23)      \
    X(PUSH_ADDRESS, 24)    \
    X(PUSH_SIZE, 25)       \
    X(CALL_EXTERN, 26)     \
    X(INC_LONG, 27)        \
    X(INC_REAL, 28)        \
    X(INC_INT, 29)         \
    X(INC_BYTE, 30)        \
    X(CHECK_INDEX, 31)

enum class Opcode : uint8_t {
#define X(name, code) name = code,
    FOR_EACH_OPCODE(X)
#undef X
};

inline constexpr const char* opcode_names[] = {
#define X(name, code) #name,
    FOR_EACH_OPCODE(X)
#undef X
};
inline constexpr int opcode_count = static_cast<int>(std::size(opcode_names));

// The aux byte of an instruction: what its operand addresses.
enum class OperandArea : uint8_t {
    ModuleData = 0,  // constants; also the plain operand of jumps, operators, calls
    Immediate = 1,   // the operand is the value itself (PUSH_LONG inside SIZEOF)
    LocalCall = 2,   // JUMP that calls a procedure of the module; CALL_EXTERN
    GlobalData = 8,  // variables, temporaries, parameter and result slots
    Indirect = 9,    // a 32-bit global temporary holds the global-data offset
};

// Value types of the script language and their codes in files and tables.
// X(name, code, bytes in the global data area)
#define FOR_EACH_VALUE_TYPE(X) \
    X(Long, 1, 4)              \
    X(String, 2, 256)          \
    X(Real, 3, 8)              \
    X(Record, 9, 0)            \
    X(Integer, 10, 2)          \
    X(Byte, 16, 1)

enum class ValueType : uint8_t {
#define X(name, code, bytes) name = code,
    FOR_EACH_VALUE_TYPE(X)
#undef X
};

// The byte size of a scalar type code; 0 for records and unknown codes.
constexpr int type_size(int type)
{
    switch (type) {
#define X(name, code, bytes) \
    case code: return bytes;
        FOR_EACH_VALUE_TYPE(X)
#undef X
    }
    return 0;
}

// Operator codes of OPERATOR (the compiler's token numbers).
// X(name, code)
#define FOR_EACH_OPERATOR(X) \
    X(Add, 298)              \
    X(Subtract, 299)         \
    X(Multiply, 300)         \
    X(Divide, 301)           \
    X(And, 302)              \
    X(Concatenate, 303)      \
    X(NotEqv, 304)           \
    X(Equal, 305)            \
    X(GreaterEqual, 306)     \
    X(Greater, 307)          \
    X(LessEqual, 308)        \
    X(Less, 309)             \
    X(NotEqual, 310)         \
    X(Mod, 311)              \
    X(Or, 312)               \
    X(Xor, 313)              \
    X(Imp, 314)              \
    X(Negate, 315)           \
    X(UnaryPlus, 316)        \
    X(Not, 317)              \
    X(Power, 318)            \
    X(IntegerDivide, 319)    \
    X(Eqv, 320)

enum class OperatorCode : uint16_t {
#define X(name, code) name = code,
    FOR_EACH_OPERATOR(X)
#undef X
};

#pragma pack(push, 1)

//   OFFSET  SIZE  DESCRIPTION
//      0     1    opcode
//      1     1    aux (OperandArea)
//      2     2    operand
struct Instruction {
    uint8_t opcode;
    uint8_t aux;
    uint16_t operand;
};
static_assert(sizeof(Instruction) == 4);

//      0     4    size in bytes
//      4     4    offset from the start of the file
struct SectionEntry {
    uint32_t size;
    uint32_t offset;
};
static_assert(sizeof(SectionEntry) == 8);

// Sections of the module directory.
enum class ModuleSection : uint8_t {
    ModuleData = 0,
    GlobalData = 1,
    Code = 2,
    Events = 3,
    Procedures = 4,
    Debug = 8,
};

inline constexpr int16_t module_version_release = 200;
inline constexpr int16_t module_version_debug = -200;

//      0     2    -2
//      2     2    -1
//      4     4    "ZNX" and a NUL
//      8     2    version: 200 release, -200 debug build
//     10     2    1
//     12     4    0, 0
//     16    80    ten SectionEntry records
struct ModuleFileHeader {
    int16_t marker1;
    int16_t marker2;
    char magic[4];
    int16_t version;
    int16_t one;
    int16_t reserved[2];
    SectionEntry sections[10];
};
static_assert(sizeof(ModuleFileHeader) == 96 && offsetof(ModuleFileHeader, sections) == 16);

//      0    22    procedure name, NUL-terminated
//     22     2    entry instruction index
//     24     2    parameter count
struct EventEntry {
    char name[22];
    int16_t entry;
    int16_t parameter_count;
};
static_assert(sizeof(EventEntry) == 26);

struct ProcParameter {
    int16_t type;
    uint8_t by_reference;
};
static_assert(sizeof(ProcParameter) == 3);

//      0   128    library text, or NAME@MODULE.ZNX
//    128     2    result type (0 for a SUB)
//    130     1    parameter count
//    131     1    library kind: 0 LIB, 1 LIBC, 2 EXTERN
//    132    48    16 parameter descriptions
struct ProcEntry {
    char text[128];
    int16_t result_type;
    uint8_t parameter_count;
    uint8_t library_kind;
    ProcParameter parameters[16];
};
static_assert(sizeof(ProcEntry) == 180 && offsetof(ProcEntry, parameters) == 132);

//      0     2    200
//      2     4    0, 0
//      6    80    ten SectionEntry records of the debug tables
struct DebugSectionHeader {
    int16_t version;
    int16_t reserved[2];
    SectionEntry tables[10];
};
static_assert(sizeof(DebugSectionHeader) == 86);

// Tables of the debug section.
enum class DebugTable : uint8_t {
    Lines = 0,
    Symbols = 1,
    SymbolOrigins = 2,
    RecordTypes = 3,
    RecordElements = 4,
    Arrays = 5,
    SourceFiles = 6,
    Parameters = 7,
    Procedures = 8,
};

// One entry per instruction in debug builds. Flag 2 marks the last
// instruction of a statement (the compiler's); flag 1 is a breakpoint (the
// debugger's).
struct LineEntry {
    uint8_t flags;
    uint8_t source_file;
    int16_t line;
};
static_assert(sizeof(LineEntry) == 4);
inline constexpr uint8_t line_statement_mark = 2;
inline constexpr uint8_t line_breakpoint = 1;

struct SymbolEntry {
    char name[22];
    int16_t value;
    int16_t kind;
    int16_t link;
};
static_assert(sizeof(SymbolEntry) == 28);

struct RecordTypeEntry {
    char name[22];
    int16_t size;
    int16_t first_element;  // a handle while compiling; nonzero in a file when elements follow
};
static_assert(sizeof(RecordTypeEntry) == 26);

struct RecordElement {
    char name[22];
    int16_t next;  // a handle while compiling; nonzero in a file when another follows
    int16_t type;
    int16_t size;
    int16_t record_type;
};
static_assert(sizeof(RecordElement) == 30);

struct ArrayBounds {
    int16_t lower;
    int16_t upper;
};

struct ArrayDescriptor {
    int16_t element_count;  // -1 when the product exceeds 32,767
    int16_t element_type;
    int16_t element_size;
    int16_t record_type;
    int16_t dimension_count;
    ArrayBounds bounds[5];
    int16_t reserved;
};
static_assert(sizeof(ArrayDescriptor) == 32 && offsetof(ArrayDescriptor, bounds) == 10);

// The bounds of one dimension of an array, in the module data, that
// CHECK_INDEX holds the index on top of the value stack to: an index
// outside them ends the run, naming the array, where its element's offset
// would have led a load or a store to other variables.
//      0     2    lower bound
//      2     2    upper bound
//      4     1    the dimension (1 to 5)
//      5     1    the array's dimension count
//      6    22    the array's name, NUL-terminated
struct IndexBounds {
    int16_t lower;
    int16_t upper;
    uint8_t dimension;
    uint8_t dimension_count;
    char array[22];
};
static_assert(sizeof(IndexBounds) == 28);

struct ParameterEntry {
    char name[22];
    int16_t type;
    int16_t record_type;
    int16_t offset;
    int16_t by_reference;
};
static_assert(sizeof(ParameterEntry) == 30);

struct ProcedureRecord {
    char name[22];
    uint16_t library_text;  // handle of the library text, 0 for a procedure of the module
    uint8_t parameter_count;
    uint8_t library_kind;
    int16_t first_parameter;
    int16_t entry;
    uint16_t waiting_calls;  // handle of the call jumps waiting for the entry
    int16_t waiting_count;
    int16_t waiting_capacity;
    int16_t return_slot;
};
static_assert(sizeof(ProcedureRecord) == 38 && offsetof(ProcedureRecord, entry) == 28);

#pragma pack(pop)

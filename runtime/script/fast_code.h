// The translated form of a module's code that the instruction loop runs
// outside debug mode: operations with their operands resolved, one dispatch
// each, typed by what the p-code pushed.
//
// The translator follows the value stack through each stretch of straight
// code. A value pushed from a data area stays where it is (a pending value)
// until an instruction consumes it; an operator on pending values becomes one
// operation that reads its operands in place and writes its result into a
// temporary, or straight into the variable that stores it; a comparison
// consumed by a conditional jump becomes one compare-and-branch. Values go
// onto the value stack itself only where something else reads it: a built-in,
// a command, a DLL call, a call of another module, a jump to code that finds
// them there. A jump that carries pending values, and a call of a procedure
// of the module, continue the translation at their target, so a loop's test
// and a short procedure's prologue, body and epilogue run in the caller's
// stretch.
//
// Invariants that make the two forms give the same results:
// 1. At every instruction index where the translation has no pending value
//    (an entry), the value stack, the data areas and the registers are what
//    the instruction loop would have at that index; the loop may switch
//    between the forms there.
// 2. A pending value that lives in a data area is copied into its temporary
//    before any operation writes the bytes it reads.
// 3. The value stack's top stays within value_stack_bytes - pending_slack
//    whenever the translated form runs, and the pending values of a stretch
//    never take more than pending_slack bytes: every push of the stretch
//    would have fitted, so none faults. An operation that leaves the stack
//    above that limit hands the run to the instruction loop.
// 4. An operation that finds anything it does not handle (a type it was not
//    translated for, an address outside its area, an empty stack) pushes the
//    pending values it would have left and hands the run to the instruction
//    loop at its instruction, which does what the instruction does, faults
//    included.
#pragma once

#include "script/interpreter.h"

#include <deque>
#include <memory>
#include <vector>

// Operations. Operands: dst, a and b point into a data area, a temporary or
// the translation's own constants; they are 32-bit integers or doubles as the
// name says (Int a 16-bit and Byte an 8-bit integer in a data area). Long,
// Double, Compare and Branch operations apply their operator to a and b; a
// Branch goes to target when its comparison does not hold, else to next.
#define FOR_EACH_LONG_OPERATION(X) \
    X(Add) X(Subtract) X(Multiply) X(Divide) X(Mod) X(And) X(Or) X(Xor) X(Power)
#define FOR_EACH_DOUBLE_OPERATION(X) \
    X(Add) X(Subtract) X(Multiply) X(Divide) X(IntegerDivide) X(Mod) X(Power) X(And) X(Or) X(Xor)
#define FOR_EACH_COMPARISON(X) \
    X(Equal) X(GreaterEqual) X(Greater) X(LessEqual) X(Less) X(NotEqual)

#define FAST_LONG_KIND(name) X(Long##name)
#define FAST_DOUBLE_KIND(name) X(Double##name)
#define FAST_COMPARE_KINDS(name) X(CompareLong##name) X(CompareDouble##name) X(BranchLong##name) X(BranchDouble##name)

#define FOR_EACH_FAST_KIND(X)                                                                          \
    /* control: target and next are positions, snapshot a pending list */                              \
    X(Goto)            /* to target */                                                                  \
    X(Slow)            /* the instruction loop goes on at index */                                      \
    X(Generic)         /* the instruction at index, then on at the entry of the next index */           \
    X(Builtin)         /* the same for the built-in function `token` called at index */                 \
    X(Flush)           /* pushes the snapshot */                                                        \
    X(Enter)           /* a jump to the procedure entry target index: the control-procedure guard */    \
                       /* and, for a call (token 1), the chain of procedure calls */                    \
    X(Leave)           /* a return: leaves the innermost control procedure */                           \
    X(End)             /* pushes the snapshot; the run ends */                                          \
    X(ReturnLong)      /* return to the low word of int a, the snapshot pushed first; target the */     \
                       /* snapshot with a when the return cannot be made here */                        \
    X(ReturnDouble)    /* the same with real a, truncated */                                            \
    X(ReturnFromStack) /* the same with the popped top entry */                                         \
    X(JumpIfZero)      /* to target when the low 32 bits at a are 0, else to next */                    \
    X(JumpIfZeroFromStack) /* the same with the popped top entry */                                     \
    /* moves and conversions into dst */                                                                \
    X(MoveLong) X(MoveDouble) X(LongToDouble) X(DoubleToLong) X(LongToInt) X(LongToByte)              \
    X(DoubleToInt) X(DoubleToByte) X(IntToLong) X(ByteToLong)                                          \
    /* indirect: a is the cell; loads write the temporary dst, stores read b */                        \
    X(LoadLong) X(LoadInt) X(LoadByte) X(LoadDouble) X(LoadString)                                     \
    X(StoreLong) X(StoreInt) X(StoreByte) X(StoreDouble) X(StoreString)                                \
    /* the top entry of the value stack popped into the variable dst */                                \
    X(PopLong) X(PopInt) X(PopByte) X(PopDouble) X(PopString)                                          \
    X(IncLong) X(IncDouble) X(IncInt) X(IncByte)                                                       \
    X(CheckIndex)      /* int a within the IndexBounds at b, else the instruction loop at index */     \
    FOR_EACH_LONG_OPERATION(FAST_LONG_KIND)                                                            \
    FOR_EACH_DOUBLE_OPERATION(FAST_DOUBLE_KIND)                                                        \
    X(NegateLong) X(NegateDouble) X(NotLong) X(NotDouble)                                              \
    FOR_EACH_COMPARISON(FAST_COMPARE_KINDS)                                                            \
    /* strings: a and b with at most limit_a and limit_b characters */                                 \
    X(StringCopy)      /* at most target characters of a and a NUL to dst */                            \
    X(StringConcat)    /* a then b, cut to 255 characters, into the temporary dst */                    \
    X(StringAppend)    /* b appended to the string dst (limit_a) in place, cut to 255 characters */     \
    X(StringCompare)   /* dst = 1 when operator token holds for the collation of a and b */             \
    X(StringBranch)    /* to target when it does not hold, else to next */                              \
    /* the value stack's own entries, when no value is pending */                                       \
    X(StackOperator)   /* operator token on the top entries */                                          \
    X(StackPop)        /* drops the top entry */

enum class FastKind : uint8_t {
#define X(name) name,
    FOR_EACH_FAST_KIND(X)
#undef X
};

struct FastOp {
    const void* handler;  // the loop's case for the kind, set when the loop first runs the code
    FastKind kind;
    BYTE push_kind;  // the last-push kind to set when leaving the stretch here; 0 none
    BYTE limit_a;
    BYTE limit_b;
    int32_t index;   // the instruction this operation starts, or goes on at
    BYTE* dst;
    const BYTE* a;
    const BYTE* b;
    int32_t target;
    int32_t next;
    int32_t snapshot;  // the pending values to push when handing over, -1 none
    WORD token;        // the operator of string and stack operations; 1 for an Enter that calls
};

// Where a pending value lives, for the lists that are pushed when the run is
// handed over.
enum class ValueHome : uint8_t { Constants, Variables, Number, Text, Own };

struct PendingImage {
    char type;         // 'N', 'D' or 'C'
    ValueHome home;
    BYTE limit;        // strings: most characters read
    WORD offset;       // in the area, the temporary's slot, or the own constant's index
};

inline constexpr int max_pending_values = 32;
// Room kept on the value stack for the pending values of one stretch.
inline constexpr WORD pending_slack = 1100;
inline constexpr WORD fast_stack_limit = value_stack_bytes - pending_slack;

// One slot per pending value, and one more for a conversion beside them.
struct FastTemporaries {
    alignas(8) BYTE numbers[max_pending_values + 1][8];
    char strings[max_pending_values + 1][max_script_string + 1];
};

// An operand that points into a data area, remade when the area moves.
struct Relocation {
    uint32_t op;
    uint8_t field;  // 0 dst, 1 a, 2 b
    ValueHome home;
    WORD offset;
};

struct FastCode {
    // What the translation was made from.
    HGLOBAL code_block;
    HGLOBAL constants_block;
    HGLOBAL variables_block;
    std::vector<Instruction> code;
    std::vector<BYTE> constants;  // when constant values were used
    bool uses_constant_values;
    DWORD constants_size;
    DWORD variables_size;
    WORD data_base;
    BYTE* constants_base;  // where the areas were when the operands were made
    BYTE* variables_base;

    std::vector<FastOp> ops;
    std::vector<int32_t> entries;  // per instruction index: its position, -1 none
    std::vector<Relocation> relocations;
    std::vector<PendingImage> images;
    std::vector<std::pair<uint32_t, uint16_t>> snapshots;  // first image, count
    std::deque<int32_t> own_constants;  // a deque: their addresses stay
    bool cases_set = false;             // every operation's handler is set
    FastTemporaries temporaries;
};

// Translates the code of the run's module (its areas locked) into `fast`,
// whose identity fields are set (fast_translate.cpp).
void translate_fast_code(FastCode* fast, const ScriptRun& run, HGLOBAL events);

// The translation of the module's code for a run whose areas are locked, made
// or taken from the translations kept for modules run before; nullptr when
// the module has no code.
std::shared_ptr<FastCode> fast_code_for(const ScriptModule& module, const ScriptRun& run);

// Runs the translation from position `pos`. 1 when the run ended (index -1)
// or goes on instruction by instruction at run->index; 0 after a fault, with
// run->fault set.
int run_fast_code(ScriptRun* run, FastCode* fast, int32_t pos);

// The position of the entry at the run's index when the translation may run
// there, else -1.
int32_t fast_entry(const FastCode& fast, const ScriptRun& run);

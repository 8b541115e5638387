// The loop over a module's translated operations (see fast_code.h): one
// short case per kind, written in the order of the kinds' table. An
// operation that cannot finish hands the run to the instruction loop at its
// instruction, after pushing the values the translation had pending there.
// A move from one place of a data area to another may find the two
// overlapping (a long stored two bytes below where it was read): moves
// between places are memmove.
#include "script/fast_code.h"

#include "script/call_chain.h"
#include "script/control_guard.h"
#include "script/debugger_link.h"
#include "script/operator_rules.h"
#include "shell/shell.h"
#include "win/kernel_text.h"

#include <cstring>

namespace {

constexpr WORD return_marker = 0xFFFF;

// Operands hold their values as little-endian images, at any alignment.
template <typename T>
T load(const BYTE* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void store(BYTE* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

const BYTE* image_pointer(const ScriptRun& run, const FastCode& fast, const PendingImage& image)
{
    switch (image.home) {
    case ValueHome::Constants: return run.constants + image.offset;
    case ValueHome::Variables: return run.variables + image.offset;
    case ValueHome::Number: return fast.temporaries.numbers[image.offset];
    case ValueHome::Text: return reinterpret_cast<const BYTE*>(fast.temporaries.strings[image.offset]);
    case ValueHome::Own: return reinterpret_cast<const BYTE*>(&fast.own_constants[image.offset]);
    }
    return nullptr;
}

// Pushes the pending values of a snapshot. They fit: the stack's top was
// within fast_stack_limit when they became pending.
void push_snapshot(ScriptRun* run, const FastCode& fast, int32_t shot)
{
    if (shot < 0)
        return;
    auto [first, count] = fast.snapshots[shot];
    for (uint32_t i = first; i < first + count; ++i) {
        const PendingImage& image = fast.images[i];
        const BYTE* p = image_pointer(*run, fast, image);
        switch (image.type) {
        case 'N': vm_push_long(run->stack, load<int32_t>(p)); break;
        case 'D': vm_push_double(run->stack, load<double>(p)); break;
        default:
            vm_push_string(run->stack, reinterpret_cast<const char*>(p),
                           strnlen(reinterpret_cast<const char*>(p), image.limit));
        }
    }
}

// The address an indirect operand uses: the cell's low word plus the data
// base; false when `width` bytes there leave the variables area.
bool indirect_target(const ScriptRun& run, const BYTE* cell, DWORD width, BYTE** out)
{
    WORD low;
    std::memcpy(&low, cell, 2);
    DWORD offset = DWORD{low} + run.data_base;
    if (offset > run.variables_size || width > run.variables_size - offset)
        return false;
    *out = run.variables + offset;
    return true;
}

// A string of at most `limit` characters at p, terminated in place or
// copied with its NUL into `spare`.
const char* bounded_text(const BYTE* p, BYTE limit, char spare[max_script_string + 1])
{
    const auto* text = reinterpret_cast<const char*>(p);
    size_t length = strnlen(text, limit);
    if (length < limit)
        return text;
    std::memcpy(spare, text, length);
    spare[length] = 0;
    return spare;
}

bool texts_compare(const FastOp& op)
{
    char left[max_script_string + 1];
    char right[max_script_string + 1];
    int sign = lstrcmp(bounded_text(op.a, op.limit_a, left), bounded_text(op.b, op.limit_b, right));
    return comparison_holds(static_cast<OperatorCode>(op.token), sign);
}

// The text of b (at most limit_b characters) after `length` characters
// already at dst, cut to 255 characters in all.
void append_text(BYTE* dst, size_t length, const BYTE* b, BYTE limit_b)
{
    size_t room = max_script_string - length;
    size_t added = strnlen(reinterpret_cast<const char*>(b), limit_b < room ? limit_b : room);
    std::memmove(dst + length, b, added);
    dst[length + added] = 0;
}

// The instruction index whose entry is position `pos`, -1 when none is. A
// position can start several indexes (a label and the instruction after
// it); each is the same place to go on from.
int32_t index_of_entry(const int32_t* entries, int32_t count, int32_t pos)
{
    for (int32_t i = 0; i < count; ++i)
        if (entries[i] == pos)
            return i;
    return -1;
}

// The number in the top entry as a 32-bit integer; false for a string.
bool top_as_long(const ValueStack* stack, int32_t* value)
{
    char type = vm_type_at(stack, 0);
    if (type == 'N')
        *value = load<int32_t>(vm_payload_at(stack, 0));
    else if (type == 'D')
        *value = truncate_to_long(load<double>(vm_payload_at(stack, 0)));
    else
        return false;
    return true;
}

// The two top entries combined by a binary operator, when neither is a
// string: false leaves them for the instruction loop.
bool stack_operator(ValueStack* stack, OperatorCode op)
{
    char ta = vm_type_at(stack, 1), tb = vm_type_at(stack, 0);
    if (ta == 'C' || tb == 'C')
        return false;
    const BYTE* a = vm_payload_at(stack, 1);
    const BYTE* b = vm_payload_at(stack, 0);
    bool longs = ta == 'N' && tb == 'N';
    int32_t long_result = 0;
    double double_result = 0;
    bool is_long = true;
    if (is_comparison(op)) {
        int sign = longs ? compare_longs(load<int32_t>(a), load<int32_t>(b))
                         : compare_doubles(number_as_double(a, ta), number_as_double(b, tb));
        long_result = comparison_holds(op, sign);
    } else if (is_zero_operator(op)) {
        long_result = 0;
    } else if (longs) {
        long_result = long_operator(op, load<int32_t>(a), load<int32_t>(b));
    } else {
        double_result = double_operator(op, number_as_double(a, ta), number_as_double(b, tb));
        is_long = false;
    }
    vm_drop_entry(stack);
    vm_drop_entry(stack);
    return is_long ? vm_push_long(stack, long_result) : vm_push_double(stack, double_result);
}

} // namespace

// How often a run's jumps back ask whether code still runs free (a
// debugger's breakpoint, the end of the session): asking at each one would
// cost a loop more than its own work.
constexpr unsigned back_jump_question_mask = 0xFF;

int run_fast_code(ScriptRun* run, FastCode* fast, int32_t pos)
{
    // Each operation holds the address of its case, and each case ends with
    // its own jump to the next one, as Lua's loop does with its jump table:
    // the processor predicts each case's successor on its own.
    static const void* const cases[] = {
#define X(name) &&case_##name,
        FOR_EACH_FAST_KIND(X)
#undef X
    };
    if (!fast->cases_set) {
        for (FastOp& each : fast->ops)
            each.handler = cases[static_cast<int>(each.kind)];
        fast->cases_set = true;
    }
    const FastOp* const ops = fast->ops.data();
    const int32_t* const entries = fast->entries.data();
    const auto code_count = static_cast<int32_t>(run->code_count);
    ValueStack* const stack = run->stack;
    const FastOp* op = ops + pos;
    unsigned back_jumps = 0;

// Leaving the stretch: the last-push kind as the instructions left it.
#define LEAVING() \
    if (op->push_kind) \
        last_push_kind = op->push_kind
// The instruction loop takes over at the operation's instruction.
#define HAND_OVER()                                  \
    do {                                             \
        LEAVING();                                   \
        push_snapshot(run, *fast, op->snapshot);     \
        run->index = op->index;                      \
        return 1;                                    \
    } while (0)
#define NEXT() goto* op->handler
#define CASE(name) case_##name:
// On at the entry of an instruction index, or in the instruction loop there.
#define GO_TO_INDEX(i)                                                                                \
    do {                                                                                              \
        int32_t at_ = (i);                                                                            \
        if (at_ >= 0 && at_ < code_count && entries[at_] >= 0 && stack->top <= fast_stack_limit &&   \
            code_runs_free()) {                                                                       \
            op = ops + entries[at_];                                                                  \
            NEXT();                                                                                   \
        }                                                                                             \
        run->index = at_;                                                                             \
        return 1;                                                                                     \
    } while (0)
// A jump to position p. Every 256th jump back (every loop has one) of a
// debugged run, or of any run once the host has asked the program to end,
// asks whether code still runs free: a breakpoint set while a go run loops,
// or the end of the session while a loop waits for no message, hands the
// run to the instruction loop at the target, which jumps go to by its
// instruction index (an entry), and the loop stops at the breakpoint or
// ends the run.
#define JUMP(p)                                                                    \
    do {                                                                           \
        const FastOp* to_ = ops + (p);                                             \
        if (to_ <= op && (debug_mode || host_end_was_asked) &&                     \
            (++back_jumps & back_jump_question_mask) == 0 &&                       \
            !code_runs_free()) {                                                   \
            int32_t at_ = index_of_entry(entries, code_count, static_cast<int32_t>(to_ - ops)); \
            if (at_ >= 0) {                                                        \
                run->index = at_;                                                  \
                return 1;                                                          \
            }                                                                      \
        }                                                                          \
        op = to_;                                                                  \
        NEXT();                                                                    \
    } while (0)
#define LONG_CASE(name)                                                                      \
    case_Long##name:                                                               \
        store<int32_t>(op->dst, long_operator(OperatorCode::name, load<int32_t>(op->a), load<int32_t>(op->b))); \
        ++op;                                                                                \
        NEXT();
#define DOUBLE_CASE(name)                                                                             \
    case_Double##name:                                                                      \
        store<double>(op->dst, double_operator(OperatorCode::name, load<double>(op->a), load<double>(op->b))); \
        ++op;                                                                                         \
        NEXT();
#define COMPARE_CASES(name)                                                                              \
    case_CompareLong##name:                                                                    \
        store<int32_t>(op->dst, comparison_holds(OperatorCode::name, compare_longs(load<int32_t>(op->a), load<int32_t>(op->b)))); \
        ++op;                                                                                            \
        NEXT();                                                                                        \
    case_CompareDouble##name:                                                                  \
        store<int32_t>(op->dst,                                                                              \
                   comparison_holds(OperatorCode::name, compare_doubles(load<double>(op->a), load<double>(op->b)))); \
        ++op;                                                                                            \
        NEXT();                                                                                        \
    case_BranchLong##name:                                                                     \
        LEAVING();                                                                                       \
        JUMP(comparison_holds(OperatorCode::name, compare_longs(load<int32_t>(op->a), load<int32_t>(op->b))) \
                 ? op->next                                                                              \
                 : op->target);                                                                          \
    case_BranchDouble##name:                                                                   \
        LEAVING();                                                                                       \
        JUMP(comparison_holds(OperatorCode::name, compare_doubles(load<double>(op->a), load<double>(op->b))) \
                 ? op->next                                                                              \
                 : op->target);

// Indirect loads and stores of a T in the variables area, through a
// register: a load writes the temporary dst widened to Wide, a store reads b.
#define INDIRECT_LOAD(name, T, Wide)                                     \
    case_##name: {                                                       \
        BYTE* at;                                                        \
        if (!indirect_target(*run, op->a, sizeof(T), &at))               \
            HAND_OVER();                                                 \
        store<Wide>(op->dst, static_cast<Wide>(load<T>(at)));            \
        ++op;                                                            \
        NEXT();                                                          \
    }
#define INDIRECT_STORE(name, T)                                          \
    case_##name: {                                                       \
        BYTE* at;                                                        \
        if (!indirect_target(*run, op->a, sizeof(T), &at))               \
            HAND_OVER();                                                 \
        store<T>(at, load<T>(op->b));                                    \
        ++op;                                                            \
        NEXT();                                                          \
    }

    NEXT();
    {
        {
        CASE(CheckIndex) {
            int32_t index = load<int32_t>(op->a);
            if (index < load<int16_t>(op->b + offsetof(IndexBounds, lower)) ||
                index > load<int16_t>(op->b + offsetof(IndexBounds, upper)))
                HAND_OVER();
            ++op;
            NEXT();
        }
        CASE(Goto)
            LEAVING();
            JUMP(op->target);
        CASE(Slow)
            LEAVING();
            run->index = op->index;
            return 1;
        CASE(Generic)
        CASE(Builtin) {
            LEAVING();
            run->index = op->index;
            if (!(op->kind == FastKind::Builtin ? step_function_call(run, op->token) : step_instruction(run)))
                return 0;
            if (!code_runs_free()) {
                debugger_step(run);
                return 1;
            }
            if (run->index == -1)
                return 1;
            if (run->index == op->index + 1 && op->next >= 0 && stack->top <= fast_stack_limit) {
                op = ops + op->next;
                NEXT();
            }
            GO_TO_INDEX(run->index);
        }
        CASE(Flush)
            push_snapshot(run, *fast, op->snapshot);
            if (stack->top > fast_stack_limit) {
                LEAVING();
                run->index = op->index;
                return 1;
            }
            ++op;
            NEXT();
        CASE(Enter)
            // A call the chain refuses faults in the instruction loop. (One
            // the field procedures' guard ends there ends the run all the
            // same, and the chain goes with the run.)
            if (op->token && !try_enter_called_procedure(run, op->target, op->index))
                HAND_OVER();
            run->index = op->target;
            if (!enter_control_proc(run, op->target)) {
                LEAVING();
                push_snapshot(run, *fast, op->snapshot);
                run->index = -1;
                return 1;
            }
            ++op;
            NEXT();
        CASE(Leave)
            leave_control_proc(run);
            leave_called_procedure(run);
            ++op;
            NEXT();
        CASE(End)
            LEAVING();
            push_snapshot(run, *fast, op->snapshot);
            run->executed = op->index;
            run->index = -1;
            return 1;
        CASE(ReturnLong)
        CASE(ReturnDouble) {
            int32_t value =
                op->kind == FastKind::ReturnLong ? load<int32_t>(op->a) : truncate_to_long(load<double>(op->a));
            auto word = static_cast<WORD>(value);
            if (word != return_marker && word >= code_count) {
                LEAVING();
                push_snapshot(run, *fast, op->target);
                run->index = op->index;
                return 1;
            }
            leave_control_proc(run);
            leave_called_procedure(run);
            LEAVING();
            push_snapshot(run, *fast, op->snapshot);
            run->executed = op->index;
            if (word == return_marker) {
                run->index = -1;
                return 1;
            }
            GO_TO_INDEX(word);
        }
        CASE(ReturnFromStack) {
            if (stack->count == 0 || vm_type_at(stack, 0) != 'N')
                HAND_OVER();
            auto word = static_cast<WORD>(load<int32_t>(vm_payload_at(stack, 0)));
            if (word != return_marker && word >= code_count)
                HAND_OVER();
            leave_control_proc(run);
            leave_called_procedure(run);
            vm_drop_entry(stack);
            LEAVING();
            run->executed = op->index;
            if (word == return_marker) {
                run->index = -1;
                return 1;
            }
            GO_TO_INDEX(word);
        }
        CASE(JumpIfZero)
            LEAVING();
            JUMP(load<int32_t>(op->a) == 0 ? op->target : op->next);
        CASE(JumpIfZeroFromStack) {
            if (stack->count == 0)
                HAND_OVER();
            // The low 32 bits of the payload, zero-filled past its end.
            WORD length = vm_length_at(stack, 0);
            uint32_t low = 0;
            std::memcpy(&low, vm_payload_at(stack, 0), length < 4 ? length : 4);
            vm_drop_entry(stack);
            LEAVING();
            JUMP(low == 0 ? op->target : op->next);
        }
        CASE(MoveLong)
            std::memmove(op->dst, op->a, 4);
            ++op;
            NEXT();
        CASE(MoveDouble)
            std::memmove(op->dst, op->a, 8);
            ++op;
            NEXT();
        CASE(LongToDouble)
            store<double>(op->dst, load<int32_t>(op->a));
            ++op;
            NEXT();
        CASE(DoubleToLong)
            store<int32_t>(op->dst, truncate_to_long(load<double>(op->a)));
            ++op;
            NEXT();
        CASE(LongToInt)
            std::memmove(op->dst, op->a, 2);
            ++op;
            NEXT();
        CASE(LongToByte)
            op->dst[0] = op->a[0];
            ++op;
            NEXT();
        CASE(DoubleToInt) {
            int32_t v = truncate_to_long(load<double>(op->a));
            std::memcpy(op->dst, &v, 2);
            ++op;
            NEXT();
        }
        CASE(DoubleToByte)
            op->dst[0] = static_cast<BYTE>(truncate_to_long(load<double>(op->a)));
            ++op;
            NEXT();
        CASE(IntToLong) {
            int16_t v;
            std::memcpy(&v, op->a, 2);
            store<int32_t>(op->dst, v);
            ++op;
            NEXT();
        }
        CASE(ByteToLong)
            store<int32_t>(op->dst, op->a[0]);
            ++op;
            NEXT();
            INDIRECT_LOAD(LoadLong, int32_t, int32_t)
            INDIRECT_LOAD(LoadInt, int16_t, int32_t)
            INDIRECT_LOAD(LoadByte, uint8_t, int32_t)
            INDIRECT_LOAD(LoadDouble, double, double)
        CASE(LoadString) {
            // PUSH_STRING (target 0) reads to the end of the area; a fixed
            // field (target 1) must lie in it whole.
            BYTE* at;
            if (!indirect_target(*run, op->a, op->target ? op->limit_a : 0, &at))
                HAND_OVER();
            DWORD room = run->variables_size - static_cast<DWORD>(at - run->variables);
            size_t limit = op->target ? op->limit_a : room < op->limit_a ? room : op->limit_a;
            size_t length = strnlen(reinterpret_cast<const char*>(at), limit);
            std::memcpy(op->dst, at, length);
            op->dst[length] = 0;
            ++op;
            NEXT();
        }
            INDIRECT_STORE(StoreLong, int32_t)
            INDIRECT_STORE(StoreInt, int16_t)
            INDIRECT_STORE(StoreByte, uint8_t)
            INDIRECT_STORE(StoreDouble, double)
        CASE(StoreString) {
            size_t length = strnlen(reinterpret_cast<const char*>(op->b), op->limit_b);
            if (length > static_cast<size_t>(op->target))
                length = static_cast<size_t>(op->target);
            BYTE* at;
            if (!indirect_target(*run, op->a, static_cast<DWORD>(length + 1), &at))
                HAND_OVER();
            std::memmove(at, op->b, length);
            at[length] = 0;
            ++op;
            NEXT();
        }
        CASE(PopLong)
        CASE(PopInt)
        CASE(PopByte) {
            int32_t value;
            if (stack->count == 0 || !top_as_long(stack, &value))
                HAND_OVER();
            vm_drop_entry(stack);
            std::memcpy(op->dst, &value, op->kind == FastKind::PopLong ? 4 : op->kind == FastKind::PopInt ? 2 : 1);
            ++op;
            NEXT();
        }
        CASE(PopDouble) {
            if (stack->count == 0 || vm_type_at(stack, 0) == 'C')
                HAND_OVER();
            store<double>(op->dst, number_as_double(vm_payload_at(stack, 0), vm_type_at(stack, 0)));
            vm_drop_entry(stack);
            ++op;
            NEXT();
        }
        CASE(PopString) {
            if (stack->count == 0 || vm_type_at(stack, 0) != 'C')
                HAND_OVER();
            WORD length = vm_length_at(stack, 0);
            const BYTE* text = vm_payload_at(stack, 0);
            size_t characters = strnlen(reinterpret_cast<const char*>(text), length);
            std::memmove(op->dst, text, characters);
            op->dst[characters] = 0;
            vm_drop_entry(stack);
            ++op;
            NEXT();
        }
        CASE(IncLong)
            store<int32_t>(op->dst, static_cast<int32_t>(static_cast<uint32_t>(load<int32_t>(op->dst)) + 1u));
            ++op;
            NEXT();
        CASE(IncDouble)
            store<double>(op->dst, load<double>(op->dst) + 1.0);
            ++op;
            NEXT();
        CASE(IncInt) {
            uint16_t v;
            std::memcpy(&v, op->dst, 2);
            v = static_cast<uint16_t>(v + 1);
            std::memcpy(op->dst, &v, 2);
            ++op;
            NEXT();
        }
        CASE(IncByte)
            op->dst[0] = static_cast<BYTE>(op->dst[0] + 1);
            ++op;
            NEXT();
            FOR_EACH_LONG_OPERATION(LONG_CASE)
            FOR_EACH_DOUBLE_OPERATION(DOUBLE_CASE)
            FOR_EACH_COMPARISON(COMPARE_CASES)
        CASE(NegateLong)
            store<int32_t>(op->dst, wrap_to_long(-static_cast<int64_t>(load<int32_t>(op->a))));
            ++op;
            NEXT();
        CASE(NegateDouble)
            store<double>(op->dst, -load<double>(op->a));
            ++op;
            NEXT();
        CASE(NotLong)
            store<int32_t>(op->dst, load<int32_t>(op->a) == 0);
            ++op;
            NEXT();
        CASE(NotDouble)
            store<int32_t>(op->dst, truncate_to_long(load<double>(op->a)) == 0);
            ++op;
            NEXT();
        CASE(StringCopy) {
            size_t length = strnlen(reinterpret_cast<const char*>(op->a), op->limit_a);
            if (length > static_cast<size_t>(op->target))
                length = static_cast<size_t>(op->target);
            std::memmove(op->dst, op->a, length);
            op->dst[length] = 0;
            ++op;
            NEXT();
        }
        CASE(StringConcat) {
            size_t length = strnlen(reinterpret_cast<const char*>(op->a), op->limit_a);
            if (op->dst != op->a)
                std::memmove(op->dst, op->a, length);
            append_text(op->dst, length, op->b, op->limit_b);
            ++op;
            NEXT();
        }
        CASE(StringAppend)
            append_text(op->dst, strnlen(reinterpret_cast<const char*>(op->dst), op->limit_a), op->b, op->limit_b);
            ++op;
            NEXT();
        CASE(StringCompare)
            store<int32_t>(op->dst, texts_compare(*op));
            ++op;
            NEXT();
        CASE(StringBranch)
            LEAVING();
            JUMP(texts_compare(*op) ? op->next : op->target);
        CASE(StackOperator)
            if (stack->count < 2 || !stack_operator(stack, static_cast<OperatorCode>(op->token)))
                HAND_OVER();
            ++op;
            NEXT();
        CASE(StackPop)
            if (stack->count == 0)
                HAND_OVER();
            vm_drop_entry(stack);
            ++op;
            NEXT();
        }
    }
#undef NEXT
#undef CASE
#undef LEAVING
#undef HAND_OVER
#undef GO_TO_INDEX
#undef JUMP
#undef LONG_CASE
#undef DOUBLE_CASE
#undef COMPARE_CASES
#undef INDIRECT_LOAD
#undef INDIRECT_STORE
}

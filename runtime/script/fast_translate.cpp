// The translator of a module's code into operations (see fast_code.h).
//
// One pass over the instructions keeps the pending values of the stretch
// being translated. Where no value is pending, the index is an entry. A jump
// target is reached with no value pending: values that flow into it are
// pushed first. A jump that carries pending values, or calls a procedure of
// the module, goes on translating at its target (a thread) until no value is
// pending and no called procedure is still open, up to a budget; a RETURN
// whose return index is known there (the caller stored it a few operations
// before) goes on at the return point.
#include "script/fast_code.h"

#include "forms/forms.h"
#include "script/operator_rules.h"

#include <algorithm>
#include <cstring>

namespace {

// One budget serves a whole chain of threads. The outermost follow sets it and each instruction
// translated in any thread of the chain takes one, so 96 are translated and the 97th ends the
// thread with a Goto to its entry.
constexpr int thread_budget = 96;       // instructions one thread may take
constexpr int max_inline_depth = 4;     // procedures open at once in a thread
// A soft limit that may_grow checks before a thread starts or goes on. The plain pass over the
// instructions doesn't ask it, since every index has to be translated once.
constexpr int ops_per_instruction = 8;  // threads stop growing the code past this
// A return index with this low word ends the run instead of naming an instruction. The value -1
// and the value 65535 both give it, as only 16 bits are compared.
constexpr WORD return_marker = 0xFFFF;
// Strings are counted at their greatest size, header and NUL included, because their real length
// isn't known until the code runs.
constexpr WORD most_text_bytes = entry_header_bytes + max_script_string + 1;
constexpr int32_t no_position = -1;

// A binary operation stays a node until something needs its value. That lets a store give it the
// variable as its destination, or a conditional jump merge with its comparison, with no temporary
// in between. Operands are places, so nodes do not nest.
enum class Node : uint8_t { None, Long, Double, CompareLong, CompareDouble, Concat, CompareText };

// The offset counts bytes in the two data areas but elements in the temporaries and the own
// constants. Equality compares home and offset, which is how claim and store_text notice that an
// operand is the very place about to be written.
struct Place {
    ValueHome home;
    WORD offset;
    bool operator==(const Place&) const = default;
};

// A value of the stack that the translation has not pushed: where it can be
// read, or the operation that makes it (its operands are places).
struct Pending {
    // 'N' is a 32-bit integer, 'D' a double and 'C' a string. While node is not None, place and
    // limit mean nothing yet; force fills them in.
    char type;
    Place place;
    BYTE limit;  // a string in a place: the most characters it has
    Node node;
    OperatorCode op;
    Place left, right;
    BYTE left_limit, right_limit;
    WORD left_width, right_width;  // bytes of the operands, for overlaps
    WORD bytes;                    // the most its entry takes on the value stack
};

// Transferred means that control does not simply fall through to the next index with the pending
// values kept. translate_all then resets its state, and a thread ends there.
enum class Flow { Continue, Transferred };

// Tells which member of an operation holds an instruction index that resolve_indexes must still
// replace with an operation position.
enum class Field : uint8_t { Target, Next };

WORD width_of(char type)
{
    return type == 'D' ? 8 : 4;
}

// The total of these sizes is held within pending_slack, so that a snapshot can be pushed with no
// check for each value. A string costs the full 255 characters here even when its limit is small.
WORD entry_bytes(char type)
{
    return type == 'C' ? most_text_bytes : type == 'D' ? double_entry_bytes : long_entry_bytes;
}

// binary turns IntegerDivide into Divide and Concatenate into Add before two integers become a
// node, so the operators looked up here are those of the long operations' table.
FastKind long_kind(OperatorCode op)
{
    switch (op) {
#define X(name) \
    case OperatorCode::name: return FastKind::Long##name;
        FOR_EACH_LONG_OPERATION(X)
#undef X
    default: return FastKind::LongAdd;
    }
}

FastKind double_kind(OperatorCode op)
{
    switch (op) {
#define X(name) \
    case OperatorCode::name: return FastKind::Double##name;
        FOR_EACH_DOUBLE_OPERATION(X)
#undef X
    default: return FastKind::DoubleAdd;
    }
}

// Each comparison has four kinds, by operand type and by use. The Compare kinds write 1 or 0 to a
// destination; the Branch kinds jump on the result and write nothing.
FastKind compare_kind(OperatorCode op, bool doubles, bool branch)
{
    switch (op) {
#define X(name)                                                                                   \
    case OperatorCode::name:                                                                      \
        return branch ? (doubles ? FastKind::BranchDouble##name : FastKind::BranchLong##name)     \
                      : (doubles ? FastKind::CompareDouble##name : FastKind::CompareLong##name);
        FOR_EACH_COMPARISON(X)
#undef X
    default: return FastKind::CompareLongEqual;
    }
}

// Whether the module may write its constants area: then their values are
// not known when translating.
bool writes_constants(const Instruction* code, DWORD count)
{
    // One such instruction anywhere in the module is enough, reached or not. The scan does not
    // follow control, so it errs towards reading constants when the code runs. Operands in the
    // variables area are skipped, whatever the opcode.
    for (DWORD i = 0; i < count; ++i) {
        if (addresses_variables(code[i].aux))
            continue;
        switch (static_cast<Opcode>(code[i].opcode)) {
        case Opcode::PUSH_RECORD:
        case Opcode::STORE_LONG:
        case Opcode::STORE_REAL:
        case Opcode::STORE_STRING:
        case Opcode::STORE_FIXSTR:
        case Opcode::STORE_RECORD:
        case Opcode::STORE_INT:
        case Opcode::STORE_BYTE:
        case Opcode::PUSH_ADDRESS:
        case Opcode::INC_LONG:
        case Opcode::INC_REAL:
        case Opcode::INC_INT:
        case Opcode::INC_BYTE: return true;
        default: break;
        }
    }
    return false;
}

class Translator {
public:
    Translator(FastCode& fast, const ScriptRun& run, HGLOBAL events)
        : m_fast(fast), m_code(run.code), m_count(static_cast<int>(run.code_count)), m_constants(run.constants),
          m_constants_size(run.constants_size), m_variables(run.variables), m_variables_size(run.variables_size)
    {
        // One element more than there are instructions, so the index just past the last one is
        // valid too.
        m_is_target.assign(m_count + 1, false);
        m_is_procedure.assign(m_count + 1, false);
        // Targets have to be known before translating starts. A backward jump is met only after
        // its target has been translated, and by then it would be too late to flush the values
        // pending there.
        for (int i = 0; i < m_count; ++i) {
            auto op = static_cast<Opcode>(m_code[i].opcode);
            if ((op == Opcode::JUMP || op == Opcode::JUMP_IF_FALSE) && m_code[i].operand < m_count) {
                m_is_target[m_code[i].operand] = true;
                // A jump marked LocalCall makes its target a procedure for every other jump to it
                // as well, so a plain JUMP to the same index also gets an Enter operation.
                if (op == Opcode::JUMP && m_code[i].aux == static_cast<BYTE>(OperandArea::LocalCall))
                    m_is_procedure[m_code[i].operand] = true;
            }
        }
        // Event procedures are started from outside the code, so no jump need point at them; their
        // entries come from the event table. Each record is copied out, which puts no demand on
        // its alignment, and entries outside the code are passed over.
        LockedBlock<const BYTE> table(events);
        DWORD entries = script_block_size(events) / sizeof(EventEntry);
        for (DWORD e = 0; table && e < entries; ++e) {
            EventEntry entry;
            std::memcpy(&entry, table.get() + e * sizeof entry, sizeof entry);
            if (entry.entry >= 0 && entry.entry < m_count)
                m_is_procedure[entry.entry] = true;
        }
        m_fast.own_constants.push_back(0);  // the integer 0 and the empty string
    }

    // Translates each index once in order, with threads adding private copies of some stretches on
    // the way. References between operations stay instruction indexes until the last step, because
    // a forward target has no entry yet.
    void translate_all()
    {
        m_fast.entries.assign(m_count, no_position);
        for (int i = 0; i < m_count; ++i) {
            if (m_is_target[i]) {
                // The flush comes before the entry is recorded, so it belongs to the fall-through
                // path alone. A jump arriving here has its values on the stack already and starts
                // after the Flush.
                if (!m_pending.empty())
                    flush(i);
                // Other paths reach this index with other values in the variables, so nothing
                // learnt on the way here holds any longer.
                m_known.clear();
            }
            // With values pending there is no entry: code arriving from elsewhere would not have
            // them in the places the next operations read.
            if (m_pending.empty())
                m_fast.entries[i] = position();
            if (translate(i) == Flow::Transferred)
                reset();
        }
        // Code that runs off the end leaves through a Goto to index m_count, which has no entry
        // and so becomes a Slow operation handing the run over there.
        flush(m_count);
        goto_index(m_count);
        resolve_indexes();
    }

private:
    // Emitting.

    int32_t position() const { return static_cast<int32_t>(m_fast.ops.size()); }

    // Returns a position, not a reference, since the next emit may move the vector's elements. The
    // operation carries the push kind as it stood before the current instruction, because handlers
    // set m_push_kind after emitting.
    int32_t emit(FastKind kind, int index)
    {
        FastOp op{};
        op.kind = kind;
        op.push_kind = m_push_kind;
        op.index = index;
        // Zero is a valid position and a valid snapshot, so unused fields need -1. push_snapshot
        // takes a negative number as nothing to push.
        op.target = op.next = op.snapshot = no_position;
        m_fast.ops.push_back(op);
        return position() - 1;
    }

    BYTE* pointer(Place p)
    {
        switch (p.home) {
        case ValueHome::Constants: return m_constants + p.offset;
        case ValueHome::Variables: return m_variables + p.offset;
        case ValueHome::Number: return m_fast.temporaries.numbers[p.offset];
        case ValueHome::Text: return reinterpret_cast<BYTE*>(m_fast.temporaries.strings[p.offset]);
        case ValueHome::Own: return reinterpret_cast<BYTE*>(&m_fast.own_constants[p.offset]);
        }
        return nullptr;
    }

    // Field 0 is dst, 1 is a and 2 is b. The address is stored ready to use; for the two data
    // areas, home and offset are noted as well, from which it can be worked out again against
    // another base. An operand set without this function would have no such record.
    void operand(int32_t pos, uint8_t field, Place p)
    {
        FastOp& op = m_fast.ops[pos];
        BYTE* at = pointer(p);
        if (field == 0)
            op.dst = at;
        else if (field == 1)
            op.a = at;
        else
            op.b = at;
        if (p.home == ValueHome::Constants || p.home == ValueHome::Variables)
            m_fast.relocations.push_back({static_cast<uint32_t>(pos), field, p.home, p.offset});
    }

    int32_t emit3(FastKind kind, int index, Place dst, Place a, Place b)
    {
        int32_t pos = emit(kind, index);
        operand(pos, 0, dst);
        operand(pos, 1, a);
        operand(pos, 2, b);
        return pos;
    }

    int32_t emit_ab(FastKind kind, int index, Place a, Place b)
    {
        int32_t pos = emit(kind, index);
        operand(pos, 1, a);
        operand(pos, 2, b);
        return pos;
    }

    int32_t emit2(FastKind kind, int index, Place dst, Place a)
    {
        int32_t pos = emit(kind, index);
        operand(pos, 0, dst);
        operand(pos, 1, a);
        return pos;
    }

    // A field that names an instruction index until the end, when it gets
    // the index's entry (or an operation that hands the run over there).
    void index_reference(int32_t pos, Field field, int index)
    {
        (field == Field::Target ? m_fast.ops[pos].target : m_fast.ops[pos].next) = index;
        // The field holds an instruction index from here until resolve_indexes runs. Enter's
        // target and the target of the Return kinds are not registered, since the loop uses them
        // as an instruction index and a snapshot number.
        m_index_references.push_back({pos, field});
    }

    void goto_index(int index) { index_reference(emit(FastKind::Goto, index), Field::Target, index); }

    // Must run once, after every entry is set: a second pass would take the positions it wrote for
    // instruction indexes. All references to the same index without an entry share one Slow
    // operation.
    void resolve_indexes()
    {
        std::vector<int32_t> slow(m_count + 1, no_position);
        for (auto [pos, field] : m_index_references) {
            int32_t& slot = field == Field::Target ? m_fast.ops[pos].target : m_fast.ops[pos].next;
            int index = slot;
            // An index has no entry when values were pending there in the plain pass. Index
            // m_count lies outside the entries, so it is tested first.
            if (index < m_count && m_fast.entries[index] != no_position) {
                slot = m_fast.entries[index];
                continue;
            }
            if (slow[index] == no_position) {
                // The jump that leads here has already set the last push kind while running; zero
                // makes the Slow operation leave it alone.
                m_push_kind = 0;
                // This emit may move the operations, which leaves slot dangling. The field is
                // therefore looked up afresh for the assignment below.
                slow[index] = emit(FastKind::Slow, index);
            }
            (field == Field::Target ? m_fast.ops[pos].target : m_fast.ops[pos].next) = slow[index];
        }
    }

    // Places and pending values.

    bool direct_place(const Instruction& ins, DWORD width, Place* out) const
    {
        if (is_indirect(ins.aux))
            return false;
        bool variables = addresses_variables(ins.aux);
        DWORD size = variables ? m_variables_size : m_constants_size;
        // The offset is compared first so that the subtraction cannot wrap. In an area of 100
        // bytes, offset 98 with width 4 fails because 4 > 2. Width 0 asks only that the start is
        // not past the end.
        if (!(variables ? m_variables : m_constants) || ins.operand > size || width > size - ins.operand)
            return false;
        *out = {variables ? ValueHome::Variables : ValueHome::Constants, ins.operand};
        return true;
    }

    // The most characters a string read at the place can have.
    BYTE text_limit(const Instruction& ins) const
    {
        // Call it after direct_place has accepted the operand, or the subtraction could wrap. In
        // an area of 300 bytes, offset 290 gives 10 characters and offset 10 gives 255.
        DWORD size = addresses_variables(ins.aux) ? m_variables_size : m_constants_size;
        return static_cast<BYTE>(std::min<DWORD>(size - ins.operand, max_script_string));
    }

    // The cell of an indirect operand into the variables area.
    bool indirect_cell(const Instruction& ins, Place* cell) const
    {
        // The cell itself must lie in the area with four bytes. Where it points is not known here;
        // the indirect operations test that when they run. Indirect operands into the constants
        // area fail here and end up in generic.
        if (!is_indirect(ins.aux) || !addresses_variables(ins.aux) || !m_variables ||
            ins.operand + 4u > m_variables_size)
            return false;
        *cell = {ValueHome::Variables, ins.operand};
        return true;
    }

    int top() const { return static_cast<int>(m_pending.size()) - 1; }

    // Room for one more pending value of the type, pushing the others when
    // there is none.
    void make_room(char type, int index)
    {
        // Callers ask before they compute a slot or look at top(), because a flush empties the
        // pending values and so changes both. The count limit also bounds the slot numbers, as a
        // value's slot is its depth.
        if (static_cast<int>(m_pending.size()) == max_pending_values ||
            m_pending_bytes + entry_bytes(type) > pending_slack)
            flush(index);
    }

    void push(Pending p)
    {
        // The size is kept in the value, so pop takes off exactly what was added, even when
        // to_double has changed the type in between.
        p.bytes = entry_bytes(p.type);
        m_pending_bytes = static_cast<WORD>(m_pending_bytes + p.bytes);
        m_pending.push_back(p);
    }

    void push_place(char type, Place place, BYTE limit = 0)
    {
        Pending p{};
        p.type = type;
        p.place = place;
        p.limit = limit;
        push(p);
    }

    Pending pop()
    {
        Pending p = m_pending.back();
        m_pending.pop_back();
        m_pending_bytes = static_cast<WORD>(m_pending_bytes - p.bytes);
        return p;
    }

    // The temporary of a pending value is numbered by its depth, so values at different depths
    // cannot share one. A node at depth d may read slot d and slot d + 1, where its two operands
    // were before they were joined.
    Place number_slot(int d) const { return {ValueHome::Number, static_cast<WORD>(d)}; }
    Place text_slot(int d) const { return {ValueHome::Text, static_cast<WORD>(d)}; }

    // Before temporary `slot` is written: an operation below that still
    // reads it is made first.
    void claim(Place slot)
    {
        int d = slot.offset;
        // Only the neighbour below can still read this slot. For a * b + c * d, the right operand
        // of the first node may sit in slot 1 while a new value is about to be built at depth 1.
        // Forcing the neighbour claims its own slot in turn, so the check runs down the stack as
        // far as needed.
        if (d > 0 && d - 1 <= top()) {
            const Pending& below = m_pending[d - 1];
            if (below.node != Node::None && (below.left == slot || below.right == slot))
                force(d - 1);
        }
    }

    // The destination may be a temporary or the final variable; the caller must first have saved
    // the pending values that read it. Limits and token are filled in for each node kind, though
    // only the text kinds use them.
    void emit_node(const Pending& p, Place dst, int index)
    {
        int32_t pos = no_position;
        switch (p.node) {
        case Node::None: return;
        case Node::Long: pos = emit3(long_kind(p.op), index, dst, p.left, p.right); break;
        case Node::Double: pos = emit3(double_kind(p.op), index, dst, p.left, p.right); break;
        case Node::CompareLong: pos = emit3(compare_kind(p.op, false, false), index, dst, p.left, p.right); break;
        case Node::CompareDouble: pos = emit3(compare_kind(p.op, true, false), index, dst, p.left, p.right); break;
        case Node::Concat: pos = emit3(FastKind::StringConcat, index, dst, p.left, p.right); break;
        case Node::CompareText: pos = emit3(FastKind::StringCompare, index, dst, p.left, p.right); break;
        }
        m_fast.ops[pos].limit_a = p.left_limit;
        m_fast.ops[pos].limit_b = p.right_limit;
        m_fast.ops[pos].token = static_cast<WORD>(p.op);
    }

    // Makes the operation of pending value d, into its temporary.
    void force(int d)
    {
        Pending& p = m_pending[d];
        if (p.node == Node::None)
            return;
        Place slot = p.type == 'C' ? text_slot(d) : number_slot(d);
        // Comes before the operation is emitted, so that a node below reads its operand before
        // this slot is overwritten.
        claim(slot);
        Pending made = m_pending[d];
        emit_node(made, slot, m_index);
        Pending& now = m_pending[d];
        // From here on the value is an ordinary place. The pending value keeps its depth, so the
        // order of the values on the stack is unchanged.
        now.node = Node::None;
        now.place = slot;
        now.limit = max_script_string;
    }

    void force_all()
    {
        // Goes from the bottom up, so when a slot is claimed the neighbour below has already been
        // made and needs nothing more.
        for (int d = 0; d <= top(); ++d)
            force(d);
    }

    // The images of the pending values below `count`, which are all places.
    int32_t snapshot(int count)
    {
        // Call force_all first: an image records only a place, and a node has none yet. The images
        // describe the stack as it must look when the instruction loop takes over, lowest value
        // first.
        if (count <= 0)
            return no_position;
        auto first = static_cast<uint32_t>(m_fast.images.size());
        for (int d = 0; d < count; ++d) {
            const Pending& p = m_pending[d];
            m_fast.images.push_back({p.type, p.place.home, p.limit, p.place.offset});
        }
        m_fast.snapshots.push_back({first, static_cast<uint16_t>(count)});
        return static_cast<int32_t>(m_fast.snapshots.size()) - 1;
    }

    // Pushes every pending value; the instruction loop takes over at
    // `resume` when that leaves too little room on the stack.
    void flush(int resume)
    {
        // The index in `resume` must be one where the pushed values are all that is owed. Before
        // an instruction that is its own index; after an Enter or a Leave it is the destination,
        // since running the jump or return again would repeat that step. Known variables survive,
        // as a flush writes only to the stack.
        if (m_pending.empty())
            return;
        force_all();
        int32_t pos = emit(FastKind::Flush, resume);
        m_fast.ops[pos].snapshot = snapshot(static_cast<int>(m_pending.size()));
        m_pending.clear();
        m_pending_bytes = 0;
    }

    static bool overlaps(Place p, WORD width, ValueHome home, WORD offset, WORD bytes)
    {
        // Both ranges are half-open. A value at offset 10 with width 4 overlaps a write of 2 bytes
        // at 12 but not one at 14. The sums are made in int, so they do not wrap at 65536.
        return p.home == home && p.offset < offset + bytes && offset < p.offset + width;
    }

    WORD place_width(const Pending& p) const
    {
        // The NUL is counted with the text, so a string with limit 10 takes 11 bytes.
        return p.type == 'C' ? static_cast<WORD>(p.limit + 1) : width_of(p.type);
    }

    // Pending values below `count` that read [offset, offset + bytes) of the
    // area are copied into their temporaries before the area is written.
    void protect(ValueHome home, WORD offset, WORD bytes, int count)
    {
        // A pending value stands for what the variable held when it was pushed. Without the copy,
        // pushing x, storing to x and then using the pushed value would give the new x. `count`
        // leaves out the value being stored, which the store reads itself.
        for (int d = 0; d < count; ++d) {
            Pending& p = m_pending[d];
            if (p.node != Node::None) {
                if (overlaps(p.left, p.left_width, home, offset, bytes) ||
                    overlaps(p.right, p.right_width, home, offset, bytes))
                    force(d);
                continue;
            }
            if (!overlaps(p.place, place_width(p), home, offset, bytes))
                continue;
            Place slot = p.type == 'C' ? text_slot(d) : number_slot(d);
            // Slot d may still be the right operand of the node at d - 1, made when that node's
            // operands were popped and before this value took the same depth.
            claim(slot);
            Pending& now = m_pending[d];
            int32_t pos = emit2(now.type == 'C'   ? FastKind::StringCopy
                                : now.type == 'D' ? FastKind::MoveDouble
                                                  : FastKind::MoveLong,
                                m_index, slot, now.place);
            m_fast.ops[pos].limit_a = now.limit;
            // The copy is cut at 255 characters, while limit_a keeps it from reading past the
            // source's own limit.
            m_fast.ops[pos].target = max_script_string;
            now.place = slot;
        }
        // What was known about the written bytes goes too. A caller that knows the new value adds
        // it after this call, so an offset has at most one known value.
        forget(home, offset, bytes);
    }

    // For a store through a register: its target is not known until it runs, so each value that
    // reads the area counts as overlapped.
    void protect_all(ValueHome home, int count) { protect(home, 0, 0xFFFF, count); }

    // Known values: 32-bit variables that hold a value the translation knows.

    void forget(ValueHome home, WORD offset, WORD bytes)
    {
        if (home != ValueHome::Variables)
            return;
        // A known value covers four bytes, and touching one of them drops it. With offset 8 known,
        // a one-byte write at 11 removes it, since 8 < 12 and 11 < 12.
        std::erase_if(m_known, [&](const auto& k) { return k.first < offset + bytes && offset < k.first + 4; });
    }

    bool constant_of(const Pending& p, int32_t* value) const
    {
        // Nodes and doubles are not evaluated here; a sum of two known integers counts as unknown.
        // This is how RETURN, CHECK_INDEX and the fixed-length string instructions learn their
        // values.
        if (p.node != Node::None || p.type != 'N')
            return false;
        switch (p.place.home) {
        case ValueHome::Own: *value = m_fast.own_constants[p.place.offset]; return true;
        case ValueHome::Constants:
            // When the module may write its constants, a value read now could differ from the one
            // the running code finds.
            if (!m_fast.uses_constant_values)
                return false;
            std::memcpy(value, m_constants + p.place.offset, 4);
            return true;
        case ValueHome::Variables:
            for (const auto& [offset, known] : m_known) {
                if (offset == p.place.offset) {
                    *value = known;
                    return true;
                }
            }
            return false;
        default: return false;
        }
    }

    Place own_constant(int32_t value)
    {
        // Equal values share one element, so repeated sizes don't make the table grow.
        for (size_t i = 0; i < m_fast.own_constants.size(); ++i) {
            if (m_fast.own_constants[i] == value)
                return {ValueHome::Own, static_cast<WORD>(i)};
        }
        m_fast.own_constants.push_back(value);
        return {ValueHome::Own, static_cast<WORD>(m_fast.own_constants.size() - 1)};
    }

    void reset()
    {
        // After a transfer the state is that of the thread or jump just finished, not of the next
        // index in the plain pass, which is reached with everything on the stack and nothing
        // known.
        m_pending.clear();
        m_pending_bytes = 0;
        m_known.clear();
        m_push_kind = 0;
        m_inline_depth = 0;
        m_in_thread = false;
    }

    // A module of 100 instructions stops starting and extending threads at 1056 operations; the
    // fixed 256 leaves small modules some room.
    bool may_grow() const { return m_fast.ops.size() < static_cast<size_t>(m_count) * ops_per_instruction + 256; }

    // The instructions.

    // Pushes what is pending and lets the instruction loop's own code run
    // the instruction; the translation goes on at the next index's entry.
    Flow generic(int index, FastKind kind = FastKind::Generic, WORD token = 0)
    {
        // The instruction loop's code takes its operands from the real stack, so nothing may stay
        // pending. A handler that falls back to this must do so before it has emitted part of the
        // instruction.
        flush(index);
        int32_t pos = emit(kind, index);
        m_fast.ops[pos].token = token;
        m_fast.ops[pos].next = index + 1;
        // Cleared after the emit, so this operation still passes on the kind pushed before it and
        // later ones leave alone what the instruction loop set. Known values go because the
        // instruction may write variables.
        m_push_kind = 0;
        m_known.clear();
        if (index + 1 <= m_count)
            m_index_references.push_back({pos, Field::Next});
        return Flow::Transferred;
    }

    Flow push_number(const Instruction& ins, int index, char type, DWORD width, FastKind load)
    {
        // make_room comes first because the slots below are numbered from top(). Three ways
        // follow: a wide direct operand costs no operation, a narrow one is widened into a
        // temporary at once, and an indirect one is loaded with a snapshot to fall back on.
        make_room(type, index);
        Place place;
        Place cell;
        bool narrow = width < 4;
        if (direct_place(ins, width, &place) && !narrow) {
            push_place(type, place);
        } else if (direct_place(ins, width, &place)) {
            Place slot = number_slot(top() + 1);
            claim(slot);
            emit2(width == 2 ? FastKind::IntToLong : FastKind::ByteToLong, index, slot, place);
            push_place('N', slot);
        } else if (indirect_cell(ins, &cell)) {
            // The load can fail its range test and hand over, and the snapshot for that can hold
            // only places. It covers the values below, as the instruction loop will run this push
            // itself.
            force_all();
            Place slot = number_slot(top() + 1);
            claim(slot);
            int32_t pos = emit2(load, index, slot, cell);
            m_fast.ops[pos].snapshot = snapshot(top() + 1);
            push_place(type, slot);
        } else {
            return generic(index);
        }
        // Set last, so a load that hands over reports the push before this one.
        m_push_kind = ins.opcode;
        return Flow::Continue;
    }

    Flow push_text(const Instruction& ins, int index, int32_t fixed_length)
    {
        BYTE limit = fixed_length >= 0 ? static_cast<BYTE>(std::min(fixed_length, max_script_string)) : 255;
        make_room('C', index);
        Place place;
        Place cell;
        // For PUSH_STRING only the start must lie in the area, hence width 0; the limit then ends
        // the string at the end of the area or at 255 characters.
        if (direct_place(ins, fixed_length >= 0 ? limit : 0, &place)) {
            push_place('C', place, fixed_length >= 0 ? limit : text_limit(ins));
        } else if (indirect_cell(ins, &cell)) {
            force_all();
            Place slot = text_slot(top() + 1);
            claim(slot);
            int32_t pos = emit2(FastKind::LoadString, index, slot, cell);
            m_fast.ops[pos].limit_a = limit;
            m_fast.ops[pos].target = fixed_length >= 0;
            m_fast.ops[pos].snapshot = snapshot(top() + 1);
            push_place('C', slot, max_script_string);
        } else {
            return generic(index);
        }
        m_push_kind = ins.opcode;
        return Flow::Continue;
    }

    // PUSH_FIXSTR: the length on top must be known.
    Flow push_fixed_text(const Instruction& ins, int index)
    {
        int32_t length;
        // The room is tested with the length still counted, so the test errs on the strict side.
        // make_room is not used, since its flush would push the length that this function needs to
        // read.
        if (m_pending.empty() || !constant_of(m_pending.back(), &length) || length < 0 ||
            m_pending_bytes + most_text_bytes > pending_slack)
            return generic(index);
        Place place;
        Place cell;
        BYTE limit = static_cast<BYTE>(std::min(length, max_script_string));
        if (!direct_place(ins, limit, &place) && !indirect_cell(ins, &cell))
            return generic(index);
        if (indirect_cell(ins, &cell)) {
            // The length goes on the snapshot: the loop's own code pops it.
            force_all();
            int32_t shot = snapshot(top() + 1);
            pop();
            Place slot = text_slot(top() + 1);
            claim(slot);
            int32_t pos = emit2(FastKind::LoadString, index, slot, cell);
            m_fast.ops[pos].limit_a = limit;
            m_fast.ops[pos].target = 1;
            m_fast.ops[pos].snapshot = shot;
            push_place('C', slot, max_script_string);
        } else {
            // The length is used up by the translation: no operation is emitted, and it survives
            // only as the limit of the pending string.
            pop();
            push_place('C', place, limit);
        }
        m_push_kind = ins.opcode;
        return Flow::Continue;
    }

    // Chosen by the bytes written and the type of the value: width 8 takes a converted or plain
    // double, 4 a plain or truncated integer, and 1 and 2 keep the low bytes.
    FastKind move_kind(DWORD width, char type) const
    {
        switch (width) {
        case 1: return type == 'N' ? FastKind::LongToByte : FastKind::DoubleToByte;
        case 2: return type == 'N' ? FastKind::LongToInt : FastKind::DoubleToInt;
        case 8: return type == 'N' ? FastKind::LongToDouble : FastKind::MoveDouble;
        default: return type == 'N' ? FastKind::MoveLong : FastKind::DoubleToLong;
        }
    }

    // STORE_LONG, STORE_REAL, STORE_INT and STORE_BYTE.
    Flow store_number(const Instruction& ins, int index, DWORD width, FastKind pop_kind, FastKind indirect_kind)
    {
        Place place;
        Place cell;
        bool direct = direct_place(ins, width, &place);
        // Nothing pending means the value is already on the real stack. The Pop kinds take it from
        // there and hand over if it is missing or has a type they don't take; no snapshot is
        // needed.
        if (m_pending.empty()) {
            if (!direct)
                return generic(index);
            m_known.clear();
            operand(emit(pop_kind, index), 0, place);
            return Flow::Continue;
        }
        const Pending value = m_pending.back();
        if (value.type == 'C')
            return generic(index);
        if (direct) {
            // The values below are saved before the variable changes. top() leaves out the stored
            // value itself, whose operation reads its operands before it writes.
            protect(place.home, place.offset, static_cast<WORD>(width), top());
            int32_t known;
            bool is_constant = width == 4 && constant_of(value, &known);
            // A node whose result has the type and width of the variable is made straight into it:
            // c = a + b becomes one LongAdd with dst c. Any other value goes through a place and a
            // move that converts it.
            bool fits = (value.node == Node::Long && width == 4) || (value.node == Node::Double && width == 8) ||
                        ((value.node == Node::CompareLong || value.node == Node::CompareDouble ||
                          value.node == Node::CompareText) && width == 4);
            if (fits) {
                emit_node(value, place, index);
            } else {
                force(top());
                emit2(move_kind(width, m_pending.back().type), index, place, m_pending.back().place);
            }
            pop();
            // Learnt only after protect has dropped the old value. This is how a return index
            // stored by a caller is known again at the RETURN of a procedure translated in the
            // same thread.
            if (is_constant && place.home == ValueHome::Variables)
                m_known.push_back({place.offset, known});
            return Flow::Continue;
        }
        if (!indirect_cell(ins, &cell))
            return generic(index);
        force_all();
        protect_all(ValueHome::Variables, top());
        m_known.clear();
        // Includes the stored value, because on a hand-over the instruction loop runs the whole
        // store again and pops it. It is taken after protect_all, so the images name the places
        // the values have been copied to.
        int32_t shot = snapshot(top() + 1);
        char wanted = width == 8 ? 'D' : 'N';
        if (m_pending.back().type != wanted) {
            // Beside the snapshot, which still reads the value as it was.
            Place slot = number_slot(top() + 1);
            emit2(wanted == 'D' ? FastKind::LongToDouble : FastKind::DoubleToLong, index, slot,
                  m_pending.back().place);
            m_pending.back().place = slot;
        }
        int32_t pos = emit_ab(indirect_kind, index, cell, m_pending.back().place);
        m_fast.ops[pos].snapshot = shot;
        pop();
        return Flow::Continue;
    }

    // STORE_STRING (fixed_length -1) and STORE_FIXSTR.
    Flow store_text(const Instruction& ins, int index, bool fixed)
    {
        // A fixed length counts the NUL: 11 gives 10 characters and a write of 11 bytes. Without
        // one, 256 stands for 255 characters and their NUL.
        int32_t length = max_script_string + 1;
        int value_at = top();
        if (fixed) {
            if (m_pending.size() < 2 || !constant_of(m_pending.back(), &length))
                return generic(index);
            value_at = top() - 1;
        }
        if (value_at < 0) {
            Place place;
            // A string on the real stack may have 255 characters, so the place needs 256 bytes
            // before the end of the area; PopString has no limit of its own.
            if (fixed || !direct_place(ins, max_script_string + 1, &place))
                return generic(index);
            m_known.clear();
            operand(emit(FastKind::PopString, index), 0, place);
            return Flow::Continue;
        }
        if (m_pending[value_at].type != 'C')
            return generic(index);
        if (length <= 0) {  // both popped, nothing written
            pop();
            pop();
            return Flow::Continue;
        }
        auto characters = static_cast<int32_t>(std::min(length - 1, max_script_string));
        Place place;
        Place cell;
        if (direct_place(ins, static_cast<DWORD>(characters + 1), &place)) {
            if (fixed)
                pop();
            protect(place.home, place.offset, static_cast<WORD>(characters + 1), top());
            const Pending value = m_pending.back();
            // s = s + t adds t behind the text already there, with no temporary. It is kept to
            // STORE_STRING, as the append cuts at 255 characters and not at a fixed length.
            if (!fixed && value.node == Node::Concat && value.left == place) {
                int32_t pos = emit(FastKind::StringAppend, index);
                operand(pos, 0, place);
                operand(pos, 2, value.right);
                m_fast.ops[pos].limit_a = value.left_limit;
                m_fast.ops[pos].limit_b = value.right_limit;
            } else {
                // A concatenation is built in its temporary and then copied. For s = t + s,
                // writing s directly would destroy the right operand before it was read.
                force(top());
                int32_t pos = emit2(FastKind::StringCopy, index, place, m_pending.back().place);
                m_fast.ops[pos].limit_a = m_pending.back().limit;
                m_fast.ops[pos].target = characters;
            }
            pop();
            return Flow::Continue;
        }
        if (!indirect_cell(ins, &cell))
            return generic(index);
        force_all();
        protect_all(ValueHome::Variables, value_at);
        m_known.clear();
        // For STORE_FIXSTR this is taken while the length is still pending: the instruction loop
        // pops both length and text when it runs the store.
        int32_t shot = snapshot(top() + 1);
        if (fixed)
            pop();
        int32_t pos = emit_ab(FastKind::StoreString, index, cell, m_pending.back().place);
        m_fast.ops[pos].limit_b = m_pending.back().limit;
        m_fast.ops[pos].target = characters;
        m_fast.ops[pos].snapshot = shot;
        pop();
        return Flow::Continue;
    }

    Flow increment(const Instruction& ins, int index, DWORD width, FastKind kind)
    {
        Place place;
        if (!direct_place(ins, width, &place))
            return generic(index);
        // Here the top value is saved as well, unlike in a store, since an increment pops nothing.
        // Push x, then INC x: the pushed value must stay the old x. A known value is forgotten,
        // not counted up.
        protect(place.home, place.offset, static_cast<WORD>(width), top() + 1);
        operand(emit(kind, index), 0, place);
        return Flow::Continue;
    }

    // CHECK_INDEX: an index the translation knows is held to its bounds
    // here when their values are known too; any other is checked where it
    // is, and one outside them hands the run to the instruction loop, which
    // ends it.
    Flow check_index(const Instruction& ins, int index)
    {
        Place bounds_place;
        if (m_pending.empty() || m_pending.back().type != 'N' ||
            !direct_place(ins, sizeof(IndexBounds), &bounds_place) || bounds_place.home != ValueHome::Constants)
            return generic(index);
        int32_t known;
        if (m_fast.uses_constant_values && constant_of(m_pending.back(), &known)) {
            IndexBounds bounds;
            std::memcpy(&bounds, m_constants + ins.operand, sizeof bounds);
            // Both bounds are inclusive. An index within them costs no operation; in either case
            // it stays pending, as the check does not pop it.
            return known >= bounds.lower && known <= bounds.upper ? Flow::Continue : generic(index);
        }
        force_all();
        int32_t pos = emit_ab(FastKind::CheckIndex, index, m_pending.back().place, bounds_place);
        m_fast.ops[pos].snapshot = snapshot(top() + 1);
        return Flow::Continue;
    }

    // The not-taken way of a conditional jump: the next operation, or in a
    // thread the next index's entry.
    void branch_ways(int32_t pos, int index, WORD target)
    {
        index_reference(pos, Field::Target, target);
        // In a thread the operation emitted next belongs to other code, because the thread ends at
        // the branch. Outside one, the next index is translated right behind the branch, so
        // position + 1 is its start.
        if (m_in_thread)
            index_reference(pos, Field::Next, index + 1);
        else
            m_fast.ops[pos].next = pos + 1;
    }

    Flow jump_if_false(const Instruction& ins, int index)
    {
        WORD target = ins.operand;
        if (target >= m_count || (!m_pending.empty() && m_pending.back().type == 'C'))
            return generic(index);
        // Values below the condition go onto the stack for both ways, the
        // condition with them.
        if (m_pending.size() > 1)
            flush(index);
        if (m_pending.empty()) {
            branch_ways(emit(FastKind::JumpIfZeroFromStack, index), index, target);
        } else {
            const Pending& c = m_pending.back();
            int32_t pos;
            // A comparison merges with the jump: for a < b one Branch operation tests both
            // operands, going on when it holds and to the target when it does not. No 1 or 0 is
            // stored.
            if (c.node == Node::CompareLong || c.node == Node::CompareDouble || c.node == Node::CompareText) {
                pos = emit_ab(c.node == Node::CompareText ? FastKind::StringBranch
                                                          : compare_kind(c.op, c.node == Node::CompareDouble, true),
                              index, c.left, c.right);
                m_fast.ops[pos].limit_a = c.left_limit;
                m_fast.ops[pos].limit_b = c.right_limit;
                m_fast.ops[pos].token = static_cast<WORD>(c.op);
            } else {
                force(top());
                pos = emit(FastKind::JumpIfZero, index);
                operand(pos, 1, m_pending.back().place);
            }
            pop();
            branch_ways(pos, index, target);
        }
        // The branch sets the last push kind itself on both ways, so later operations need not
        // repeat it.
        m_push_kind = 0;
        return m_in_thread ? Flow::Transferred : Flow::Continue;
    }

    // Converts pending value d to a double in its temporary.
    void to_double(int d)
    {
        force(d);
        if (m_pending[d].type != 'N')
            return;
        Place slot = number_slot(d);
        claim(slot);
        emit2(FastKind::LongToDouble, m_index, slot, m_pending[d].place);
        m_pending[d].place = slot;
        m_pending[d].type = 'D';
    }

    Flow unary(int index, OperatorCode op)
    {
        if (m_pending.empty() || m_pending.back().type == 'C')
            return generic(index);
        // Unary operators are made at once, not kept as a node, and their result replaces the
        // operand at the same depth.
        force(top());
        Place slot = number_slot(top());
        claim(slot);
        bool is_long = m_pending.back().type == 'N';
        FastKind kind = op == OperatorCode::Not ? (is_long ? FastKind::NotLong : FastKind::NotDouble)
                                                : (is_long ? FastKind::NegateLong : FastKind::NegateDouble);
        emit2(kind, index, slot, m_pending.back().place);
        m_pending.back().place = slot;
        m_pending.back().type = op == OperatorCode::Not || is_long ? 'N' : 'D';
        // Not turns a double into an integer, so the byte count is corrected by taking off the old
        // size and adding the new one.
        m_pending_bytes = static_cast<WORD>(m_pending_bytes - m_pending.back().bytes);
        m_pending.back().bytes = entry_bytes(m_pending.back().type);
        m_pending_bytes = static_cast<WORD>(m_pending_bytes + m_pending.back().bytes);
        return Flow::Continue;
    }

    // A binary operator on the two top pending values.
    Flow binary(int index, OperatorCode op)
    {
        int a = top() - 1, b = top();
        char ta = m_pending[a].type, tb = m_pending[b].type;
        bool texts = ta == 'C' || tb == 'C';
        // Strings can be joined, or compared with each other. Other mixes, such as a string plus a
        // number, are left to the instruction loop.
        if (texts && op != OperatorCode::Concatenate && !(is_comparison(op) && ta == 'C' && tb == 'C'))
            return generic(index);
        // The result is 0 for any numbers, so the operands are dropped without being computed.
        if (is_zero_operator(op)) {
            pop();
            pop();
            push_place('N', own_constant(0));
            return Flow::Continue;
        }
        // A node's operands must be places, so an operand that is itself a node is made now. In (a
        // + b) * c the sum goes into a temporary and the product becomes the new node.
        force(a);
        force(b);
        Pending node{};
        node.op = op;
        if (texts) {
            // A number counts as the empty string.
            for (int d : {a, b}) {
                if (m_pending[d].type != 'C') {
                    m_pending[d].place = own_constant(0);
                    m_pending[d].limit = 0;
                }
            }
            node.node = op == OperatorCode::Concatenate ? Node::Concat : Node::CompareText;
            node.type = op == OperatorCode::Concatenate ? 'C' : 'N';
        } else if (ta == 'N' && tb == 'N') {
            node.node = is_comparison(op) ? Node::CompareLong : Node::Long;
            node.type = 'N';
            // Between integers both division operators use the same long operation, and the
            // concatenation operator on two numbers adds them.
            if (op == OperatorCode::IntegerDivide)
                node.op = OperatorCode::Divide;
            if (op == OperatorCode::Concatenate)
                node.op = OperatorCode::Add;
        } else {
            to_double(a);
            to_double(b);
            node.node = is_comparison(op) ? Node::CompareDouble : Node::Double;
            node.type = is_comparison(op) ? 'N' : 'D';
            if (op == OperatorCode::Concatenate)
                node.op = OperatorCode::Add;
        }
        node.left = m_pending[a].place;
        node.right = m_pending[b].place;
        node.left_limit = m_pending[a].limit;
        node.right_limit = m_pending[b].limit;
        // Kept because the operands leave the pending list here; protect needs the widths later to
        // tell whether a write touches them.
        node.left_width = place_width(m_pending[a]);
        node.right_width = place_width(m_pending[b]);
        pop();
        pop();
        push(node);
        return Flow::Continue;
    }

    Flow operation(int index, WORD token)
    {
        // A token outside the operators' range does nothing and leaves the pending values as they
        // are.
        if (token < static_cast<WORD>(OperatorCode::Add) || token > static_cast<WORD>(OperatorCode::Eqv))
            return Flow::Continue;
        auto op = static_cast<OperatorCode>(token);
        if (op == OperatorCode::UnaryPlus)
            return Flow::Continue;
        if (op == OperatorCode::Negate || op == OperatorCode::Not)
            return unary(index, op);
        if (m_pending.size() >= 2)
            return binary(index, op);
        // With fewer than two values pending, at least one operand is on the real stack. The
        // pending one is pushed above it and the operator works there, or hands over if one is
        // missing or is a string.
        flush(index);
        int32_t pos = emit(FastKind::StackOperator, index);
        m_fast.ops[pos].token = token;
        return Flow::Continue;
    }

    // A JUMP: a call of a procedure of the module, or a jump that carries
    // pending values, goes on at the target; any other jump goes there.
    Flow jump(const Instruction& ins, int index)
    {
        WORD target = ins.operand;
        if (target >= m_count)
            return generic(index);
        bool is_call = ins.aux == static_cast<BYTE>(OperandArea::LocalCall);
        if (m_is_procedure[target]) {
            // Enter can refuse the call and hand the run over, so the pending values must be
            // places for its snapshot. Token 1 marks a call, which is added to the call chain; a
            // plain jump to a procedure gets 0.
            force_all();
            int32_t pos = emit(FastKind::Enter, index);
            m_fast.ops[pos].target = target;
            m_fast.ops[pos].snapshot = snapshot(top() + 1);
            m_fast.ops[pos].token = is_call ? 1 : 0;
        }
        // A call is followed even with nothing pending, since its RETURN may then be resolved. The
        // budget is tested only inside a thread, as outside one follow sets a new one.
        bool follows = (!m_pending.empty() || is_call) && may_grow() && (!m_in_thread || m_budget > 0) &&
                       (!is_call || m_inline_depth < max_inline_depth);
        if (!follows) {
            // Resumes at the target and not at this instruction: Enter may already have run, and
            // the jump must not enter the procedure twice.
            flush(target);
            goto_index(target);
            return Flow::Transferred;
        }
        if (is_call)
            ++m_inline_depth;
        follow(target);
        return Flow::Transferred;
    }

    Flow return_from(int index)
    {
        if (m_pending.empty()) {
            emit(FastKind::ReturnFromStack, index);
            return Flow::Transferred;
        }
        if (m_pending.back().type == 'C')
            return generic(index);
        int32_t value;
        // A known return index needs no test when the code runs: Leave closes the procedure and
        // the translation goes straight on at the return point.
        if (constant_of(m_pending.back(), &value)) {
            auto word = static_cast<WORD>(value);
            if (word != return_marker && word >= m_count)
                return generic(index);
            emit(FastKind::Leave, index);
            pop();
            if (word == return_marker) {
                force_all();
                int32_t pos = emit(FastKind::End, index);
                m_fast.ops[pos].snapshot = snapshot(top() + 1);
                return Flow::Transferred;
            }
            // The count can be zero already when the RETURN belongs to a procedure that was not
            // entered in this thread.
            if (m_inline_depth > 0)
                --m_inline_depth;
            if (!may_grow() || (m_in_thread && m_budget <= 0)) {
                flush(word);
                goto_index(word);
                return Flow::Transferred;
            }
            follow(word);
            return Flow::Transferred;
        }
        force_all();
        // Two snapshots are needed. If the index turns out invalid, the instruction loop must find
        // it on the stack and run the RETURN itself, so target names the snapshot that includes
        // it; a good return pushes only the values below it.
        int32_t whole = snapshot(top() + 1);
        Pending v = pop();
        int32_t pos = emit(v.type == 'D' ? FastKind::ReturnDouble : FastKind::ReturnLong, index);
        operand(pos, 1, v.place);
        m_fast.ops[pos].snapshot = snapshot(top() + 1);
        m_fast.ops[pos].target = whole;
        return Flow::Transferred;
    }

    Flow stop(int index)
    {
        // The run ends here, but the values still pending are pushed so that the stack holds them
        // afterwards.
        force_all();
        int32_t pos = emit(FastKind::End, index);
        m_fast.ops[pos].snapshot = snapshot(top() + 1);
        return Flow::Transferred;
    }

    Flow pop_value(int index)
    {
        // A pending value is dropped without any operation, and a node dropped this way is not
        // computed at all.
        if (m_pending.empty())
            emit(FastKind::StackPop, index);
        else
            pop();
        return Flow::Continue;
    }

    Flow translate(int index)
    {
        // Helpers such as force and protect emit operations without being given an index; they use
        // this one.
        m_index = index;
        const Instruction& ins = m_code[index];
        // An unknown opcode produces no operation and leaves the pending values untouched.
        if (ins.opcode >= opcode_count)
            return Flow::Continue;
        switch (static_cast<Opcode>(ins.opcode)) {
        case Opcode::LABEL:
            // A return may come here from anywhere; a thread comes by its one way.
            if (!m_in_thread)
                m_known.clear();
            return Flow::Continue;
        case Opcode::PUSH_LONG:
            if (ins.aux == static_cast<BYTE>(OperandArea::Immediate))
                return generic(index);
            return push_number(ins, index, 'N', 4, FastKind::LoadLong);
        case Opcode::PUSH_REAL: return push_number(ins, index, 'D', 8, FastKind::LoadDouble);
        case Opcode::PUSH_STRING: return push_text(ins, index, -1);
        case Opcode::PUSH_FIXSTR: return push_fixed_text(ins, index);
        case Opcode::STORE_LONG: return store_number(ins, index, 4, FastKind::PopLong, FastKind::StoreLong);
        case Opcode::STORE_REAL: return store_number(ins, index, 8, FastKind::PopDouble, FastKind::StoreDouble);
        case Opcode::STORE_STRING: return store_text(ins, index, false);
        case Opcode::STORE_FIXSTR: return store_text(ins, index, true);
        case Opcode::JUMP: return jump(ins, index);
        case Opcode::JUMP_IF_FALSE: return jump_if_false(ins, index);
        case Opcode::OPERATOR: return operation(index, ins.operand);
        case Opcode::RETURN: return return_from(index);
        case Opcode::STOP: return stop(index);
        case Opcode::POP: return pop_value(index);
        case Opcode::PUSH_INT: return push_number(ins, index, 'N', 2, FastKind::LoadInt);
        case Opcode::STORE_INT: return store_number(ins, index, 2, FastKind::PopInt, FastKind::StoreInt);
        case Opcode::PUSH_BYTE: return push_number(ins, index, 'N', 1, FastKind::LoadByte);
        case Opcode::STORE_BYTE: return store_number(ins, index, 1, FastKind::PopByte, FastKind::StoreByte);
        case Opcode::PUSH_SIZE:
            make_room('N', index);
            // The operand is the value itself, so it becomes a constant the translation knows,
            // ready to serve as the length of a fixed string.
            push_place('N', own_constant(ins.operand));
            return Flow::Continue;
        case Opcode::INC_LONG: return increment(ins, index, 4, FastKind::IncLong);
        case Opcode::INC_REAL: return increment(ins, index, 8, FastKind::IncDouble);
        case Opcode::INC_INT: return increment(ins, index, 2, FastKind::IncInt);
        case Opcode::INC_BYTE: return increment(ins, index, 1, FastKind::IncByte);
        case Opcode::CHECK_INDEX: return check_index(ins, index);
        case Opcode::PUSH_RECORD:
        case Opcode::STORE_RECORD:
        case Opcode::CALL_COMMAND:
        case Opcode::CALL_DLL:
        case Opcode::PUSH_ADDRESS:
        case Opcode::CALL_EXTERN: return generic(index);
        case Opcode::CALL_FUNCTION: return generic(index, FastKind::Builtin, ins.operand);
        }
        return Flow::Continue;
    }

    // Goes on translating at `from` with what is pending (a thread).
    void follow(int from)
    {
        // A jump met in a thread calls this again from translate. The inner thread shares the
        // budget, and the outer loop ends when it returns, because the jump reports Transferred.
        bool was_in_thread = m_in_thread;
        if (!m_in_thread)
            m_budget = thread_budget;
        m_in_thread = true;
        for (int i = from;; ++i) {
            // Also what stops a loop that carries a pending value round: the thread would copy its
            // body again and again until the budget is gone, and then rejoins the plain code.
            if (i >= m_count || --m_budget < 0 || !may_grow()) {
                flush(i);
                goto_index(i);
                break;
            }
            if (translate(i) == Flow::Transferred)
                break;
            // Nothing is carried any more, so the plain translation of the next index serves as
            // well. While a called procedure is open the thread goes on, to reach its RETURN with
            // the return index still known.
            if (m_pending.empty() && m_inline_depth == 0) {
                goto_index(i + 1);
                break;
            }
        }
        m_in_thread = was_in_thread;
    }

    FastCode& m_fast;
    const Instruction* m_code;
    int m_count;
    BYTE* m_constants;
    DWORD m_constants_size;
    BYTE* m_variables;
    DWORD m_variables_size;
    std::vector<bool> m_is_target;
    std::vector<bool> m_is_procedure;
    std::vector<Pending> m_pending;
    WORD m_pending_bytes = 0;
    // Offsets in the variables area with the 32-bit value each holds at this point of the
    // translation.
    std::vector<std::pair<WORD, int32_t>> m_known;
    // The opcode of the latest push, copied into each operation so that the loop can set
    // last_push_kind on leaving; 0 leaves that as it is.
    BYTE m_push_kind = 0;
    int m_index = 0;
    int m_inline_depth = 0;
    bool m_in_thread = false;
    int m_budget = 0;
    std::vector<std::pair<int32_t, Field>> m_index_references;
};

} // namespace

void translate_fast_code(FastCode* fast, const ScriptRun& run, HGLOBAL events)
{
    // Set before translating, because constant_of and check_index read it to decide whether
    // constants may be built into the operations.
    fast->uses_constant_values = !writes_constants(run.code, run.code_count);
    // The bases that the stored operand addresses were computed from. The relocations give home
    // and offset for each of them.
    fast->constants_base = run.constants;
    fast->variables_base = run.variables;
    // Operations, images, snapshots, relocations and own constants are appended and not cleared
    // here, and only the entries are assigned afresh, so `fast` should come in empty.
    Translator translator(*fast, run, events);
    translator.translate_all();
}

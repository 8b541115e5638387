/*
 * Keeps the compiler's knowledge of types and turns it into code: it settles what type and offset
 * a name has, lays out TYPE records and DIM arrays, and emits the instructions that reach array
 * elements and record fields. The parser's actions call in here piece by piece, so each construct
 * is a sequence of begin, add and end calls that hand their partial results on through g_types. An
 * element reference raises the array level, folds its indices into one number on the run-time
 * stack and parks the resulting address in a temporary cell; the access or address call then works
 * through that cell and drops the level again. Operand types are checked against one running
 * expression type, which has to be reset between expressions. Errors are recorded and compilation
 * goes on, with fault flags that keep a broken definition or path from being used further.
 */
#include "types.h"

#include "block_values.h"

#include "compile_errors.h"
#include "compile_state.h"
#include "compiler_strings.h"
#include "compiler_text.h"
#include "emitter.h"
#include "procedures.h"
#include "symbols.h"

#include <cstdio>
#include <cstring>

TypesState g_types;

namespace {

constexpr int max_dimensions = 5;
// The largest value an int16_t holds, which is how descriptors store counts and sizes. An element
// count may equal it, but a record, array or variable must stay below it in bytes.
constexpr int max_object_size = 32767;

// True for a name without a type mark such as # or $, which records, their elements and record
// variables require. An empty name gives false.
bool ends_with_letter_or_digit(const char* name)
{
    size_t n = std::strlen(name);
    if (n == 0)
        return false;
    char last = name[n - 1];
    return is_ansi_letter(last) || (last >= '0' && last <= '9');
}

bool is_integer_type(int type) { return type == kind_long || type == kind_integer || type == kind_byte; }

// The value of an integer CONST, read back from the module data.
bool integer_constant_value(const char* name, int32_t* value)
{
    // On a false result *value is left as the caller set it, which set_bound_constant relies on to
    // go on with 0.
    if (symbol_kind(g_compile.symbols, name) != kind_const)
        return false;
    int type = suffix_type(name);
    int offset = symbol_value(g_compile.symbols, name);
    if (type == kind_long) {
        *value = read_module_long(offset);
        return true;
    }
    if (type == kind_integer && offset + 2 <= g_emitter.module_data_size) {
        *value = read_block_word(g_emitter.module_data, static_cast<WORD>(offset));
        return true;
    }
    return false;
}

// Null when the name is not a DIMmed array. The pointer goes into the g_types.arrays vector, so it
// must not be kept across add_dim_name, which may move the vector's contents.
ArrayDescriptor* array_of(const char* name)
{
    int slot = find_symbol_slot(g_compile.symbols, name);
    if (slot < 0 || g_compile.symbols.slots[slot].kind != kind_array)
        return nullptr;
    int link = g_compile.symbols.slots[slot].link;
    if (link < 0 || link >= static_cast<int>(g_types.arrays.size()))
        return nullptr;
    return &g_types.arrays[link];
}

// The bounds of dimension `index` of the array, in the module data once
// for every check of it; -1 when the data has no room.
int index_bounds_offset(const char* name, const ArrayDescriptor& a, int index)
{
    // The key is the descriptor's position in g_types.arrays and the 1-based dimension, so the
    // reference passed in must be an element of that vector and not a copy.
    auto key = std::make_pair(static_cast<int>(&a - g_types.arrays.data()), index);
    auto known = g_types.index_bounds.find(key);
    if (known != g_types.index_bounds.end())
        return known->second;
    IndexBounds bounds{};
    bounds.lower = a.bounds[index - 1].lower;
    bounds.upper = a.bounds[index - 1].upper;
    bounds.dimension = static_cast<uint8_t>(index);
    bounds.dimension_count = static_cast<uint8_t>(a.dimension_count);
    int slot = find_symbol_slot(g_compile.symbols, name);
    copy_text(bounds.array, sizeof bounds.array, slot >= 0 ? g_compile.symbols.slots[slot].name : name);
    int offset = add_module_data(&bounds, sizeof bounds);
    // A failed -1 is remembered too, so later references to the same dimension do not try to add
    // the data again.
    g_types.index_bounds.emplace(key, offset);
    return offset;
}

// The index just pushed is held to its dimension's bounds when the run
// reaches it; a literal is held to them here, and one within them costs
// nothing at run time.
bool emit_index_check(const char* name, const ArrayDescriptor& a, int index, bool is_literal, int32_t literal)
{
    // For bounds 1 TO 5 a literal 3 is settled here and returns false; a literal 7, or an index
    // computed at run time, goes on to CHECK_INDEX and returns true.
    const ArrayBounds& b = a.bounds[index - 1];
    if (is_literal && literal >= b.lower && literal <= b.upper)
        return false;
    int offset = index_bounds_offset(name, a, index);
    if (offset >= 0)
        emit_op(Opcode::CHECK_INDEX, offset);
    // True tells the caller to leave a literal as it was pushed, because the check compares the
    // index before the lower bound is taken off.
    return true;
}

// The offset cell of a nesting level belongs to the procedure being
// compiled: the element an assignment stores into keeps its place while the
// right side calls a procedure that reaches elements of its own, or waits
// in a built-in while an event procedure does.
std::string offset_temporary(int level)
{
    char name[32];
    int procedure = g_procedures.current;
    if (procedure >= 0)
        std::snprintf(name, sizeof name, "$Off%d.%d", level, procedure);
    else
        std::snprintf(name, sizeof name, "$Off%d", level);
    return name;
}

}  // namespace

// A name without a mark is a long, and so is an empty one.
int suffix_type(const char* name)
{
    size_t n = std::strlen(name);
    char last = n ? name[n - 1] : 0;
    return last == '#' ? kind_real : last == '$' ? kind_string : last == '%' ? kind_integer : kind_long;
}

// A parameter of the current procedure hides a global symbol of the same name. Functions and
// unknown names take their type from the suffix; for other symbols the kind itself is returned, so
// an array gives kind_array and not its element type.
int name_type(const char* name)
{
    if (const ParameterEntry* p = current_parameter(name))
        return p->type;
    int kind = symbol_kind(g_compile.symbols, name);
    if (kind == kind_empty || kind == kind_function || kind == kind_extern_function)
        return suffix_type(name);
    return kind;
}

// Looks at parameters first, as name_type does, so that type and offset come from the same object.
int name_offset(const char* name)
{
    if (const ParameterEntry* p = current_parameter(name))
        return p->offset;
    return symbol_value(g_compile.symbols, name);
}

// The link of a record variable is the index of its record type. The name of the type itself is
// entered with link -1 by end_record_type, so it gives -1 here just as an unknown name does.
int record_type_of_name(const char* name)
{
    int slot = find_symbol_slot(g_compile.symbols, name);
    if (slot < 0)
        return -1;
    const SymbolEntry& e = g_compile.symbols.slots[slot];
    if (e.kind == kind_record)
        return e.link;
    if (e.kind == kind_array && e.link >= 0 && e.link < static_cast<int>(g_types.arrays.size()))
        return g_types.arrays[e.link].record_type;
    return -1;
}

int name_record_type(const char* name)
{
    if (const ParameterEntry* p = current_parameter(name))
        return p->record_type;
    return record_type_of_name(name);
}

// Also finds the type still being defined, since begin_record_type adds it at once;
// set_element_type uses this to detect a record that contains itself.
int find_record_type(const char* name)
{
    for (size_t i = 0; i < g_types.record_types.size(); ++i)
        if (names_equal(g_types.record_types[i].name, name))
            return static_cast<int>(i);
    return -1;
}

int record_type_size(int index)
{
    if (index < 0 || index >= static_cast<int>(g_types.record_types.size()))
        return 0;
    return g_types.record_types[index].size;
}

// Merges one operand into the running type, where 0 means that nothing has been taken yet. Numeric
// types mix freely and the latest one stands: a long followed by a real leaves real. Strings go
// only with strings, and records only with the same record type. A type of 0 is accepted over
// anything and opens the expression again. A refused operand leaves the running type as it was.
bool take_operand_type(int type, int record_type)
{
    auto& t = g_types;
    int c = t.expression_type;
    bool accepted;
    if (type == kind_record) {
        accepted = c == 0 || (c == kind_record && t.expression_record == record_type);
        if (accepted) {
            t.expression_type = kind_record;
            t.expression_record = record_type;
        }
    } else {
        accepted = c == 0 || type == 0 || type == c || (type != kind_string && c != kind_string && c != kind_record);
        if (accepted) {
            t.expression_type = type;
            t.expression_record = -1;
        }
    }
    return accepted;
}

bool check_operand_type(int type, int record_type, const char* text)
{
    if (take_operand_type(type, record_type))
        return true;
    record_compile_error(CompilerString::IncompatibleType, text);
    return false;
}

// As check_operand_type, but the name is first put into the message text text_id, so that the
// error can say what sort of operand it was.
bool check_named_operand_type(int type, int record_type, CompilerString text_id, const char* name)
{
    if (take_operand_type(type, record_type))
        return true;
    char text[256];
    format_string_resource(text, text_id, name);
    record_compile_error(CompilerString::IncompatibleType, text);
    return false;
}

// After this the first operand of any type is accepted, so it has to run wherever a new expression
// starts.
void reset_expression_type()
{
    g_types.expression_type = 0;
    g_types.expression_record = -1;
}

void set_expression_type(int type, int record_type)
{
    g_types.expression_type = type;
    g_types.expression_record = record_type;
}

// TYPE definitions.

void begin_record_type(const char* name)
{
    auto& t = g_types;
    t.record_faulty = false;
    t.current_record = -1;
    if (int kind = symbol_kind(g_compile.symbols, name)) {
        report_symbol_misuse(name, kind);
        t.record_faulty = true;
    }
    if (!ends_with_letter_or_digit(name)) {
        record_compile_error(CompilerString::InvalidRecordName, name);
        record_compile_error(CompilerString::IdentifierEndsWithTypeMark, name);
        t.record_faulty = true;
    }
    if (find_record_type(name) >= 0) {
        record_compile_error(CompilerString::RecordNameDoubleDefinition, name);
        t.record_faulty = true;
    }
    if (t.record_faulty)
        return;
    RecordType r{};
    copy_text(r.name, sizeof r.name, name);
    // Added before its elements are known; it stays the last entry until end_record_type, which is
    // why that can remove it with pop_back.
    t.record_types.push_back(r);
    t.current_record = static_cast<int>(t.record_types.size()) - 1;
}

void begin_record_element(const char* name)
{
    auto& t = g_types;
    // Emptied first, so that set_element_type skips the type of an element whose name was refused.
    t.element_name[0] = 0;
    if (t.record_faulty)
        return;
    if (!ends_with_letter_or_digit(name)) {
        record_compile_error(CompilerString::InvalidRecordElementName, name);
        record_compile_error(CompilerString::IdentifierEndsWithTypeMark, name);
        t.record_faulty = true;
        return;
    }
    for (const auto& e : t.record_types[t.current_record].elements)
        if (names_equal(e.name, name)) {
            // A repeated element is dropped but does not spoil the record: the first one of that
            // name stays.
            record_compile_error(CompilerString::RecordElementDoubleDefinition, name);
            return;
        }
    copy_text(t.element_name, sizeof t.element_name, name);
}

// The name has two meanings: with a string type it is a CONST that gives the length, and with type
// 0 it is the record type of the element. A negative length with no name means that the string has
// no stated length and takes the size type_size gives.
void set_element_type(int type, int length, const char* name)
{
    auto& t = g_types;
    if (t.record_faulty || !t.element_name[0])
        return;
    int size = type_size(type);
    int nested = -1;
    if (type == kind_string && (length >= 0 || name)) {
        int32_t n = length;
        if (name) {
            if (!integer_constant_value(name, &n) || n <= 0) {
                record_error_text(CompilerString::InvalidType, CompilerString::ExpectingPositiveIntegerConstant, "");
                return;
            }
        }
        if (n > 256) {
            record_error_text(CompilerString::InvalidType, CompilerString::StringLengthTooLong, "");
            return;
        }
        // A literal length of 0 still takes one byte; a CONST length must be positive and was
        // checked above.
        size = n == 0 ? 1 : n;
    } else if (type == 0) {
        nested = find_record_type(name);
        if (nested == t.current_record) {
            record_error_text(CompilerString::UndefinedRecordName, CompilerString::RecursiveDefinition, "");
            t.record_faulty = true;
            return;
        }
        if (nested < 0) {
            record_compile_error(CompilerString::UndefinedRecordName, name);
            t.record_faulty = true;
            return;
        }
        type = kind_record;
        // The nested type has been ended already, so its size is final. The only unfinished type
        // is the current one, and that was refused above.
        size = t.record_types[nested].size;
    }
    RecordElement e{};
    copy_text(e.name, sizeof e.name, t.element_name);
    e.type = static_cast<int16_t>(type);
    e.size = static_cast<int16_t>(size);
    e.record_type = static_cast<int16_t>(nested);
    t.record_types[t.current_record].elements.push_back(e);
}

void end_record_type()
{
    auto& t = g_types;
    // Nothing was added when begin_record_type refused the name, so there is nothing to remove.
    if (t.current_record < 0)
        return;
    RecordType& r = t.record_types[t.current_record];
    long size = 0;
    // Elements follow one another without padding: strings of 10 and 20 bytes make a record of 30.
    // add_field adds up the same sizes in the same order, so the two must change together.
    for (const auto& e : r.elements)
        size += e.size;
    // A record must fit the data allocator, which refuses 32,767 bytes.
    if (t.record_faulty || size >= max_object_size) {
        if (!t.record_faulty)
            record_compile_error(CompilerString::RecordTooLarge, "");
        t.record_types.pop_back();
        t.current_record = -1;
        return;
    }
    r.size = static_cast<int>(size);
    // Entered as a symbol so that a later DIM of the same name finds it and is refused.
    enter_symbol(r.name, kind_record, 0, -1);
    t.current_record = -1;
}

// DIM statements.

void begin_dim() { g_types.dim_list.clear(); }

// Queues a name until end_dim knows its type. With bounds it also gets an empty descriptor, which
// the bound calls that follow fill; it is held by index because the vector may move.
void add_dim_name(const char* name, bool with_bounds)
{
    auto& t = g_types;
    int descriptor = -1;
    if (with_bounds) {
        ArrayDescriptor a{};
        a.record_type = -1;
        t.arrays.push_back(a);
        descriptor = static_cast<int>(t.arrays.size()) - 1;
        t.dim_usable = true;
    }
    t.dim_list.push_back({name, descriptor});
}

void set_bound_sign(int sign) { g_types.bound_sign = sign; }

// A sign of 0 negates: sign 0 and literal 5 give -5. The sign must therefore be set before the
// value.
void set_bound_literal(int32_t value) { g_types.bound_value = g_types.bound_sign ? value : -value; }

void set_bound_constant(const char* name)
{
    int32_t value = 0;
    if (!integer_constant_value(name, &value))
        record_error_text(CompilerString::InvalidType, CompilerString::ExpectingIntegerConstant, "");
    g_types.bound_value = g_types.bound_sign ? value : -value;
}

int32_t bound_value() { return g_types.bound_value; }

// Holds the lower bound until set_upper_bound completes the dimension. A plain variable has no
// descriptor and is passed over.
void set_lower_bound()
{
    auto& t = g_types;
    if (t.dim_list.empty() || t.dim_list.back().descriptor < 0)
        return;
    ArrayDescriptor& a = t.arrays[t.dim_list.back().descriptor];
    const char* name = t.dim_list.back().name.c_str();
    t.lower_bound = t.bound_value;
    if (a.dimension_count >= max_dimensions) {
        record_error_number_text(CompilerString::InvalidArrayDefinition, CompilerString::TooManyDimensionsMax,
                                 max_dimensions, "");
        // Makes set_upper_bound ignore this dimension; otherwise it would count and store a sixth
        // one.
        t.dim_usable = false;
        (void)name;
        return;
    }
    if (t.lower_bound < 0)
        record_error_text(CompilerString::InvalidArrayDefinition, CompilerString::InvalidBoundValue, "");
}

void set_upper_bound()
{
    auto& t = g_types;
    if (t.dim_list.empty() || t.dim_list.back().descriptor < 0 || !t.dim_usable)
        return;
    ArrayDescriptor& a = t.arrays[t.dim_list.back().descriptor];
    int32_t upper = t.bound_value;
    // The dimension counts even when its bounds turn out to be invalid, so later references with
    // the right number of indices do not report a second error.
    int d = a.dimension_count++;
    a.bounds[d] = {static_cast<int16_t>(t.lower_bound), static_cast<int16_t>(upper)};
    if (upper < 0 || upper < t.lower_bound) {
        record_error_text(CompilerString::InvalidArrayDefinition, CompilerString::InvalidBoundValue, "");
        return;
    }
    long dimension_size = static_cast<long>(upper) - t.lower_bound + 1;
    // The count is the product over the dimensions: 0 TO 9 and 1 TO 5 give 10, then 50. A count
    // beyond 32,767, such as 200 by 200, becomes -1 and stays so through further dimensions, until
    // end_dim reports the array as too large.
    if (d == 0)
        a.element_count = dimension_size > max_object_size ? -1 : static_cast<int16_t>(dimension_size);
    else if (a.element_count != -1) {
        long product = a.element_count * dimension_size;
        a.element_count = product > max_object_size ? -1 : static_cast<int16_t>(product);
    }
}

// Defines the queued names. A record name overrides the type and size; a type of 0 without one
// lets each name's own suffix decide. One bad name is skipped and the others are still defined,
// while an unknown record type drops the whole list.
void end_dim(int type, int size, const char* record_name)
{
    auto& t = g_types;
    int record = -1;
    if (record_name) {
        record = find_record_type(record_name);
        if (record < 0) {
            if (int kind = symbol_kind(g_compile.symbols, record_name))
                report_symbol_misuse(record_name, kind);
            record_error_text(CompilerString::UndefinedRecordName, CompilerString::NoRecordTypeDefinition, record_name);
            t.dim_list.clear();
            return;
        }
        type = kind_record;
        size = t.record_types[record].size;
    }
    for (const auto& item : t.dim_list) {
        const char* name = item.name.c_str();
        int item_type = type, item_size = size;
        if (type == 0) {
            item_type = suffix_type(name);
            item_size = type_size(item_type);
        }
        if (int kind = symbol_kind(g_compile.symbols, name)) {
            if (kind == kind_record)
                record_compile_error(CompilerString::RecordNameDoubleDefinition, name);
            else if (kind == kind_array)
                record_compile_error(CompilerString::ArrayNameDoubleDefinition, name);
            report_symbol_misuse(name, kind);
            continue;
        }
        if (item_type == kind_record && !ends_with_letter_or_digit(name)) {
            record_compile_error(CompilerString::IdentifierEndsWithTypeMark, name);
            continue;
        }
        // Read before the allocation, because the end of the data so far is where the new object
        // starts.
        int offset = g_emitter.global_data_size;
        if (item.descriptor >= 0) {
            ArrayDescriptor& a = t.arrays[item.descriptor];
            a.element_type = static_cast<int16_t>(item_type);
            a.element_size = static_cast<int16_t>(item_size);
            a.record_type = static_cast<int16_t>(record);
            // 50 elements of 4 bytes need 200 bytes. Computed as a long, since the product may
            // exceed the 16-bit fields.
            long bytes = static_cast<long>(a.element_count) * item_size;
            // The data allocator refuses 32,767 bytes: so does DIM.
            if (a.element_count == -1 || bytes >= max_object_size) {
                record_compile_error(CompilerString::ArrayTooLarge, name);
                continue;
            }
            if (!alloc_global_data(static_cast<int>(bytes)))
                continue;
            enter_symbol(name, kind_array, offset, item.descriptor);
        } else {
            if (item_size >= max_object_size || !alloc_global_data(item_size))
                continue;
            // The last argument depends on the kind: the descriptor index for an array, the record
            // type index for a record, the size in bytes for others. record_type_of_name and
            // array_of read it back on that basis.
            enter_symbol(name, item_type, offset, item_type == kind_record ? record : item_size);
        }
    }
    t.dim_list.clear();
}

// Array elements.

void begin_array_reference()
{
    ++g_types.array_level;
    reset_expression_type();
}

// Called after the code for each index, counted from 1. It takes off the lower bound, multiplies
// by the number of elements in the later dimensions and adds the result to the sum of the earlier
// indices. With bounds 0 TO 9 and 1 TO 5, a(3,2) gives 3 * 5 = 15, then 15 + (2 - 1) = 16.
void emit_dimension_index(const char* name, int index)
{
    const ArrayDescriptor* a = array_of(name);
    // Emits nothing for a surplus index; end_array_reference reports the wrong count.
    if (!a || index > a->dimension_count) {
        reset_expression_type();
        return;
    }
    int type = g_types.expression_type;
    if (!is_integer_type(type)) {
        char text[256];
        MessageArgument args[2] = {{false, nullptr, static_cast<double>(index)}, {true, name, 0}};
        format_message(text, sizeof text, compiler_string(CompilerString::DimensionNumber), args, 2);
        record_compile_error(CompilerString::IncompatibleType, text);
    }
    int lower = a->bounds[index - 1].lower;
    int last = last_instruction_index();
    const Instruction* in = instruction_at(last);
    // A literal index is recognised when the last instruction is the literal's own push from the
    // module data, so its value can be read and changed there. An expression that ends in an
    // operator does not qualify.
    bool is_literal = in && last == g_emitter.last_literal && in->opcode == static_cast<uint8_t>(Opcode::PUSH_LONG) &&
                      in->aux == static_cast<uint8_t>(OperandArea::ModuleData);
    bool checked = emit_index_check(name, *a, index, is_literal, is_literal ? read_module_long(in->operand) : 0);
    if (is_literal && !checked) {
        // The lower bound is taken off in the constant itself, which saves an addition at run
        // time: with lower bound 1 a literal 2 becomes 1.
        write_module_long(in->operand, read_module_long(in->operand) - lower);
    } else if (lower != 0) {
        // Comes after the bounds check, which needs the index as the program wrote it.
        emit_plain_long_constant(-lower);
        emit_plain_operator(OperatorCode::Add);
    }
    if (index < a->dimension_count) {
        long product = 1;
        for (int d = index; d < a->dimension_count; ++d)
            product *= a->bounds[d].upper - a->bounds[d].lower + 1;
        emit_plain_long_constant(static_cast<int32_t>(product));
        emit_plain_operator(OperatorCode::Multiply);
    }
    // The sum of the earlier dimensions lies beneath this term on the run-time stack.
    if (index > 1)
        emit_plain_operator(OperatorCode::Add);
    reset_expression_type();
}

// Turns the element number on the stack into a data offset and stores it in the level's cell:
// element 16 of 4 bytes in an array at 100 gives 16 * 4 + 100 = 164. With the wrong number of
// indices an error is recorded and nothing is stored.
void end_array_reference(const char* name, int count)
{
    const ArrayDescriptor* a = array_of(name);
    if (!a)
        return;
    if (count > a->dimension_count) {
        record_compile_error(CompilerString::TooManyDimensions, name);
    } else if (count < a->dimension_count) {
        record_compile_error(CompilerString::MissingDimensions, name);
    } else {
        emit_plain_long_constant(a->element_size);
        emit_plain_operator(OperatorCode::Multiply);
        emit_plain_long_constant(symbol_value(g_compile.symbols, name));
        emit_plain_operator(OperatorCode::Add);
        emit_variable_access(offset_temporary(g_types.array_level).c_str(), VariableAccess::Store, true);
    }
    reset_expression_type();
}

namespace {

// Depends on the current array level, so it must be read before leave_array_level.
int current_offset_temporary() { return symbol_value(g_compile.symbols, offset_temporary(g_types.array_level).c_str()); }

void leave_array_level()
{
    if (--g_types.array_level < -1) {
        g_types.array_level = -1;
        record_compile_error(CompilerString::InternalStackOverflow, "");
    }
}

// Push or store of a value of a type at an operand.
void emit_typed_access(int type, int size, int offset, OperandArea aux, VariableAccess mode)
{
    if (mode == VariableAccess::Push) {
        switch (type) {
        case kind_long: emit_instruction(Opcode::PUSH_LONG, offset, aux); break;
        case kind_string:
            emit_fixstr_push(size, offset, aux);
            note_sizeof_string(size);
            break;
        case kind_real: emit_instruction(Opcode::PUSH_REAL, offset, aux); break;
        case kind_record: emit_record_push(size, offset, aux); break;
        case kind_integer: emit_instruction(Opcode::PUSH_INT, offset, aux); break;
        case kind_byte: emit_instruction(Opcode::PUSH_BYTE, offset, aux); break;
        }
        return;
    }
    switch (type) {
    case kind_long: emit_instruction(Opcode::STORE_LONG, offset, aux); break;
    case kind_string: emit_fixstr_store(size, offset, aux); break;
    case kind_real: emit_instruction(Opcode::STORE_REAL, offset, aux); break;
    case kind_record: emit_record_store(size, offset, aux); break;
    case kind_integer: emit_instruction(Opcode::STORE_INT, offset, aux); break;
    case kind_byte: emit_instruction(Opcode::STORE_BYTE, offset, aux); break;
    }
    mark_last();
}

}  // namespace

// The operand is the offset cell, and Indirect makes the instruction use the offset held in it.
// The level is left even when the name is no array, to match begin_array_reference.
void emit_element_access(const char* name, VariableAccess mode)
{
    const ArrayDescriptor* a = array_of(name);
    if (a) {
        if (mode == VariableAccess::Push)
            check_operand_type(a->element_type, a->record_type, name);
        emit_typed_access(a->element_type, a->element_size, current_offset_temporary(), OperandArea::Indirect, mode);
        if (mode == VariableAccess::Store) {
            fix_store_lines();
            reset_expression_type();
        }
    }
    leave_array_level();
}

void emit_element_address(const char* name)
{
    int kind = symbol_kind(g_compile.symbols, name);
    if (kind == kind_function || kind == kind_extern_function) {
        record_compile_error(CompilerString::FunctionAddress, "");
    } else if (kind == kind_array) {
        emit_instruction(Opcode::PUSH_ADDRESS, current_offset_temporary(), OperandArea::Indirect);
    } else if (kind != kind_empty) {
        report_symbol_misuse(name, kind);
    }
    leave_array_level();
    reset_expression_type();
}

// Field paths.

void begin_field_path(const char* name)
{
    auto& t = g_types;
    t.path_faulty = false;
    t.path_offset = 0;
    t.path_type = 0;
    t.path_size = 0;
    t.path_field_record = -1;
    t.path_record = name_record_type(name);
    if (t.path_record < 0) {
        report_symbol_misuse(name, name_type(name));
        record_compile_error(CompilerString::UndefinedRecordName, name);
        t.path_faulty = true;
    }
}

// Steps into one field: finds it in path_record, adds its offset and makes it the path's result.
// If a record has a 10-byte string and then a nested record whose second field starts at 4, that
// field ends up at 10 + 4 = 14.
void add_field(const char* name)
{
    auto& t = g_types;
    copy_text(t.path_field, sizeof t.path_field, name);
    if (t.path_faulty)
        return;
    if (t.path_record < 0 || t.path_record >= static_cast<int>(t.record_types.size())) {
        record_compile_error(CompilerString::UndefinedRecordElementName, name);
        t.path_faulty = true;
        return;
    }
    const RecordType& r = t.record_types[t.path_record];
    if (r.elements.empty()) {
        record_compile_error(CompilerString::UndefinedRecordElementName, name);
        t.path_faulty = true;
        return;
    }
    int offset = 0;
    for (const auto& e : r.elements) {
        if (names_equal(e.name, name)) {
            t.path_offset += offset;
            t.path_type = e.type;
            t.path_size = e.size;
            t.path_field_record = e.record_type;
            // Only a record field can be followed by another; -1 makes the next add_field report
            // an undefined element.
            t.path_record = e.type == kind_record ? e.record_type : -1;
            return;
        }
        offset += e.size;
    }
    report_symbol_misuse(name, name_type(name));
    record_compile_error(CompilerString::InvalidRecordElementName, name);
    t.path_faulty = true;
}

namespace {

// Moves the offset in the cell on to the field at run time. The stack ends as it began, so a value
// waiting there to be stored is not disturbed. The cell itself changes, so this must be emitted
// once per reference.
void add_field_offset_to_element(int offset)
{
    int temp = current_offset_temporary();
    emit_instruction(Opcode::PUSH_LONG, temp, OperandArea::GlobalData);
    emit_plain_long_constant(offset);
    emit_plain_operator(OperatorCode::Add);
    emit_instruction(Opcode::STORE_LONG, temp, OperandArea::GlobalData);
}

}  // namespace

void emit_field_access(const char* name, VariableAccess mode, bool element)
{
    auto& t = g_types;
    if (t.path_faulty) {
        // The level was raised by the reference, so it is lowered even though no code is emitted.
        if (element)
            leave_array_level();
        return;
    }
    if (mode == VariableAccess::Push) {
        check_named_operand_type(t.path_type, t.path_field_record, CompilerString::RecordElementOperand, t.path_field);
    } else {
        fix_push_line();
    }
    if (element) {
        add_field_offset_to_element(t.path_offset);
        emit_typed_access(t.path_type, t.path_size, current_offset_temporary(), OperandArea::Indirect, mode);
        leave_array_level();
    } else {
        // For a plain record the field's place is known now, so its offset is added here and costs
        // nothing at run time.
        emit_typed_access(t.path_type, t.path_size, name_offset(name) + t.path_offset, OperandArea::GlobalData, mode);
    }
    if (mode == VariableAccess::Store) {
        // The store is emitted after the next statement's first token was
        // read; it belongs to the line of the value stored.
        if (element)
            fix_store_lines();
        else
            set_instruction_line(last_instruction_index(), g_compile.lexer.last_token_line);
        reset_expression_type();
    }
}

// Makes the field's type the running type, so that the operands of the value to be stored are
// checked against it.
void prepare_field_store(bool)
{
    auto& t = g_types;
    if (!t.path_faulty)
        set_expression_type(t.path_type, t.path_field_record);
}

void emit_field_address(const char* name, bool element)
{
    auto& t = g_types;
    if (!t.path_faulty) {
        if (element) {
            add_field_offset_to_element(t.path_offset);
            emit_instruction(Opcode::PUSH_ADDRESS, current_offset_temporary(), OperandArea::Indirect);
        } else {
            emit_instruction(Opcode::PUSH_ADDRESS, name_offset(name) + t.path_offset, OperandArea::GlobalData);
        }
    }
    if (element)
        leave_array_level();
    reset_expression_type();
}

// Leaves the array descriptors and stored index bounds in place; afterwards no record type is
// found by name and record_type_size gives 0.
void free_record_chains()
{
    g_types.record_types.clear();
    g_types.dim_list.clear();
}

// A single bound is the upper one and the lower is 1: a(10) has elements 1 to 10. Both setters
// read bound_value, so the upper value is set aside while the 1 goes through.
void set_single_bound()
{
    int32_t upper = g_types.bound_value;
    g_types.bound_value = 1;
    set_lower_bound();
    g_types.bound_value = upper;
    set_upper_bound();
}

// The name is a record type when type is 0, and a CONST length when the type is a string. A
// negative length with no name means no length was stated. A bad length clears the list, so none
// of the DIM's names are defined.
void end_dim_as(int type, int length, const char* name)
{
    if (type == 0)
        return end_dim(0, 0, name);
    int size = type_size(type);
    if (type == kind_string && (length >= 0 || name)) {
        int32_t n = length;
        if (name && (!integer_constant_value(name, &n) || n <= 0)) {
            record_error_text(CompilerString::InvalidType, CompilerString::ExpectingPositiveIntegerConstant, "");
            g_types.dim_list.clear();
            return;
        }
        if (n > 256) {
            record_error_text(CompilerString::InvalidType, CompilerString::StringLengthTooLong, "");
            g_types.dim_list.clear();
            return;
        }
        size = n == 0 ? 1 : n;
    }
    end_dim(type, size, nullptr);
}

// The counterpart of prepare_field_store for a whole element; the running type is left alone when
// the name is no array.
void prepare_element_store(const char* name)
{
    if (const ArrayDescriptor* a = array_of(name))
        set_expression_type(a->element_type, a->record_type);
}

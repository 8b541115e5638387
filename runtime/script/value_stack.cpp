// The value stack (see value_stack.h).
#include "script/value_stack.h"

#include <cmath>
#include <cstring>

// Keeps typed script values back to back in a block the caller provides. A push appends a header
// and payload at top and records the entry's offset; a pop takes the last offset back as the new
// top, so no entry is ever searched for. The reset must come before any push, since it attaches
// the block; it does not clear the bytes. The conversion functions turn a popped payload into the
// number type the caller wants.
void vm_reset_stack(ValueStack* stack, BYTE* block)
{
    stack->bytes = block;
    stack->count = 0;
    stack->top = 0;
}

bool vm_push_value(ValueStack* stack, const void* payload, WORD length, char type)
{
    // Tested before anything is written, so a refused push changes nothing. With top at 2990 an
    // integer fits (2990 + 3 + 4 = 2997), but a double does not (3001).
    if (length > max_script_string + 1 || stack->top + sizeof(ValueStackEntry) + length > value_stack_bytes)
        return false;
    BYTE* at = stack->bytes + stack->top;
    ValueStackEntry entry{length, type};
    // Copied bytewise because entries follow each other without padding and may start at odd
    // offsets.
    std::memcpy(at, &entry, sizeof entry);
    std::memcpy(at + sizeof entry, payload, length);
    stack->offsets[stack->count++] = stack->top;
    stack->top = static_cast<WORD>(stack->top + sizeof entry + length);
    return true;
}

bool vm_push_long(ValueStack* stack, int32_t value)
{
    return vm_push_value(stack, &value, 4, 'N');
}

bool vm_push_double(ValueStack* stack, double value)
{
    return vm_push_value(stack, &value, 8, 'D');
}

bool vm_push_string(ValueStack* stack, const char* text, size_t length)
{
    char buffer[max_script_string + 1];
    // Longer text is cut, not refused; with its NUL the payload is then at most 256 bytes, the
    // most vm_push_value takes.
    if (length > max_script_string)
        length = max_script_string;
    std::memcpy(buffer, text, length);
    buffer[length] = 0;
    return vm_push_value(stack, buffer, static_cast<WORD>(length + 1), 'C');
}

namespace {

// Removes the top entry; its offset and header.
bool pop_entry(ValueStack* stack, WORD* offset, ValueStackEntry* entry)
{
    if (stack->count == 0)
        return false;
    *offset = stack->offsets[--stack->count];
    std::memcpy(entry, stack->bytes + *offset, sizeof *entry);
    // The popped bytes stay in the block until the next push overwrites them, which lets the
    // callers copy the payload after this returns.
    stack->top = *offset;
    return true;
}

} // namespace

bool vm_pop_value(ValueStack* stack, ScriptValue* value)
{
    WORD offset;
    ValueStackEntry entry;
    if (!pop_entry(stack, &offset, &entry))
        return false;
    value->type = entry.type;
    value->length = entry.length;
    std::memcpy(value->payload, stack->bytes + offset + sizeof entry, entry.length);
    // A terminating NUL for a string, and zeros to the width of a number.
    size_t filled = entry.length < 8 ? 8 : entry.length + 1u;
    // A 4-byte integer gets four zeros, and a full 256-byte string one, which exactly fills the
    // 257-byte payload.
    std::memset(value->payload + entry.length, 0, filled - entry.length);
    return true;
}

int32_t truncate_to_long(double value)
{
    // The negated test also catches NaN, for which every comparison is false; converting such
    // values to an integer would be undefined.
    if (!(std::fabs(value) < 9223372036854775808.0))
        return 0;
    // Going through unsigned types keeps the low 32 bits: 4294967301.0 gives 5, and -1.9 gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value))));
}

double number_as_double(const BYTE payload[8], char type)
{
    if (type == 'N') {
        int32_t v;
        std::memcpy(&v, payload, 4);
        return v;
    }
    double d;
    std::memcpy(&d, payload, 8);
    return d;
}

int32_t number_as_long(const BYTE payload[8], char type)
{
    if (type == 'N') {
        int32_t v;
        std::memcpy(&v, payload, 4);
        return v;
    }
    return truncate_to_long(number_as_double(payload, type));
}

bool vm_pop_number(ValueStack* stack, BYTE out[8], char* type)
{
    WORD offset;
    ValueStackEntry entry;
    if (!pop_entry(stack, &offset, &entry))
        return false;
    // Never copies more than out holds: a longer string gives its first 8 bytes, a shorter one is
    // filled with zeros.
    size_t width = entry.type == 'N' ? 4 : entry.length < 8 ? entry.length : 8;
    std::memcpy(out, stack->bytes + offset + sizeof entry, width);
    std::memset(out + width, 0, 8 - width);
    *type = entry.type;
    return true;
}

bool vm_pop_long(ValueStack* stack, int32_t* value)
{
    BYTE payload[8];
    char type;
    if (!vm_pop_number(stack, payload, &type))
        return false;
    *value = number_as_long(payload, type);
    return true;
}

bool vm_pop_two_numbers(ValueStack* stack, BYTE a[8], BYTE b[8], char* type_a, char* type_b)
{
    // Checked first so that a lone entry is not popped and lost. After pushing 7 and then 2, a is
    // 7 and b is 2.
    if (stack->count < 2)
        return false;
    return vm_pop_number(stack, b, type_b) && vm_pop_number(stack, a, type_a);
}

// The value stack of a script run: entries back to back in a 3,000-byte
// block, each a 2-byte payload length, a type letter and the payload.
//   "N" a 32-bit signed integer (4 bytes)
//   "D" an IEEE double (8 bytes)
//   "C" a string of at most 255 characters with its NUL (length + 1 bytes)
// The stack keeps the entry count and the top offset (where the next entry
// goes) and, beside the block, the offset of each entry so that a pop does
// not walk the entries. Pushes that do not fit and pops of an empty stack
// fail and leave the stack as it was.
//
// The operations are inline: the instruction loop executes them in place.
// Everything that reads the block (built-ins, DLL calls, the debugger) sees
// the entries as laid out above.
#pragma once

#include "win/types.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "stack payloads are little-endian images");

inline constexpr WORD value_stack_bytes = 3000;
inline constexpr int max_script_string = 255;

#pragma pack(push, 1)
//   OFFSET SIZE  FIELD
//      0     2   payload length L
//      2     1   type letter
//      3     L   payload
struct ValueStackEntry {
    WORD length;
    char type;
};
#pragma pack(pop)
static_assert(sizeof(ValueStackEntry) == 3);
inline constexpr WORD entry_header_bytes = sizeof(ValueStackEntry);
inline constexpr WORD long_entry_bytes = entry_header_bytes + 4;
inline constexpr WORD double_entry_bytes = entry_header_bytes + 8;

struct ValueStack {
    BYTE* bytes;  // the locked value-stack block
    WORD count;
    WORD top;
    WORD offsets[value_stack_bytes / sizeof(ValueStackEntry)];
};

// A popped value; the payload is followed by zeros, at least one and at
// least to 8 bytes, so a string payload is always terminated and a short
// payload reads as a zero-filled number.
struct ScriptValue {
    char type;
    WORD length;
    BYTE payload[max_script_string + 2];
};

inline void vm_reset_stack(ValueStack* stack, BYTE* block)
{
    stack->bytes = block;
    stack->count = 0;
    stack->top = 0;
}

// The type letter and the payload of the entry `depth` below the top (0 the
// top one); the caller makes sure the stack holds that many entries.
inline char vm_type_at(const ValueStack* stack, int depth)
{
    return static_cast<char>(stack->bytes[stack->offsets[stack->count - 1 - depth] + 2]);
}
inline BYTE* vm_payload_at(const ValueStack* stack, int depth)
{
    return stack->bytes + stack->offsets[stack->count - 1 - depth] + entry_header_bytes;
}
inline WORD vm_length_at(const ValueStack* stack, int depth)
{
    WORD length;
    std::memcpy(&length, stack->bytes + stack->offsets[stack->count - 1 - depth], 2);
    return length;
}

// Writes an entry whose payload the caller fills: the payload's address, or
// nullptr when the entry does not fit (a payload above 256 bytes never does).
inline BYTE* vm_push_entry(ValueStack* stack, WORD length, char type)
{
    if (length > max_script_string + 1 || stack->top + entry_header_bytes + length > value_stack_bytes)
        return nullptr;
    BYTE* at = stack->bytes + stack->top;
    std::memcpy(at, &length, 2);
    at[2] = static_cast<BYTE>(type);
    stack->offsets[stack->count++] = stack->top;
    stack->top = static_cast<WORD>(stack->top + entry_header_bytes + length);
    return at + entry_header_bytes;
}

inline bool vm_push_value(ValueStack* stack, const void* payload, WORD length, char type)
{
    BYTE* at = vm_push_entry(stack, length, type);
    if (at)
        std::memcpy(at, payload, length);
    return at != nullptr;
}

inline bool vm_push_long(ValueStack* stack, int32_t value)
{
    return vm_push_value(stack, &value, 4, 'N');
}

inline bool vm_push_double(ValueStack* stack, double value)
{
    return vm_push_value(stack, &value, 8, 'D');
}

// Pushes at most 255 characters of the text as "C".
inline bool vm_push_string(ValueStack* stack, const char* text, size_t length)
{
    if (length > max_script_string)
        length = max_script_string;
    BYTE* at = vm_push_entry(stack, static_cast<WORD>(length + 1), 'C');
    if (!at)
        return false;
    std::memcpy(at, text, length);
    at[length] = 0;
    return true;
}

// Removes the top entry; its offset, or -1 on an empty stack.
inline int vm_drop_entry(ValueStack* stack)
{
    if (stack->count == 0)
        return -1;
    WORD offset = stack->offsets[--stack->count];
    stack->top = offset;
    return offset;
}

// Each pop fails on an empty stack.
inline bool vm_pop_value(ValueStack* stack, ScriptValue* value)
{
    int offset = vm_drop_entry(stack);
    if (offset < 0)
        return false;
    const BYTE* at = stack->bytes + offset;
    std::memcpy(&value->length, at, 2);
    value->type = static_cast<char>(at[2]);
    std::memcpy(value->payload, at + entry_header_bytes, value->length);
    // A terminating NUL for a string, and zeros to the width of a number.
    size_t filled = value->length < 8 ? 8 : value->length + 1u;
    std::memset(value->payload + value->length, 0, filled - value->length);
    return true;
}

// A double truncated toward zero to a 64-bit integer, its low 32 bits kept;
// values beyond the 64-bit range (and NaN) give the integer indefinite, whose
// low bits are 0.
inline int32_t truncate_to_long(double value)
{
    if (!(std::fabs(value) < 9223372036854775808.0))
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value))));
}

// The value as a double: "N" converted exactly, else the payload's 8 bytes.
inline double number_as_double(const BYTE payload[8], char type)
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

// The value as a 32-bit integer: "N" as is, else truncated from a double.
inline int32_t number_as_long(const BYTE payload[8], char type)
{
    if (type == 'N') {
        int32_t v;
        std::memcpy(&v, payload, 4);
        return v;
    }
    return truncate_to_long(number_as_double(payload, type));
}

// An "N" gives its value in the first four bytes, any other entry its
// payload (first 8 bytes, zero-filled).
inline bool vm_pop_number(ValueStack* stack, BYTE out[8], char* type)
{
    int offset = vm_drop_entry(stack);
    if (offset < 0)
        return false;
    const BYTE* at = stack->bytes + offset;
    WORD length;
    std::memcpy(&length, at, 2);
    *type = static_cast<char>(at[2]);
    size_t width = *type == 'N' ? 4 : length < 8 ? length : 8;
    std::memcpy(out, at + entry_header_bytes, width);
    std::memset(out + width, 0, 8 - width);
    return true;
}

// "N" gives its value, any other entry is read as a double and truncated.
inline bool vm_pop_long(ValueStack* stack, int32_t* value)
{
    BYTE payload[8];
    char type;
    if (!vm_pop_number(stack, payload, &type))
        return false;
    *value = number_as_long(payload, type);
    return true;
}

// b is the top entry, a the one below it.
inline bool vm_pop_two_numbers(ValueStack* stack, BYTE a[8], BYTE b[8], char* type_a, char* type_b)
{
    if (stack->count < 2)
        return false;
    return vm_pop_number(stack, b, type_b) && vm_pop_number(stack, a, type_a);
}

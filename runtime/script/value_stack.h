// The value stack of a script run: entries back to back in a 3,000-byte
// block, each a 2-byte payload length, a type letter and the payload.
//   "N" a 32-bit signed integer (4 bytes)
//   "D" an IEEE double (8 bytes)
//   "C" a string of at most 255 characters with its NUL (length + 1 bytes)
// The stack keeps the entry count and the top offset (where the next entry
// goes) and, beside the block, the offset of each entry so that a pop does
// not walk the entries. Pushes that do not fit and pops of an empty stack
// fail and leave the stack as it was.
#pragma once

#include "win/types.h"

#include <cstdint>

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

void vm_reset_stack(ValueStack* stack, BYTE* block);

// false when the entry does not fit (a payload above 256 bytes never does).
bool vm_push_value(ValueStack* stack, const void* payload, WORD length, char type);
bool vm_push_long(ValueStack* stack, int32_t value);
bool vm_push_double(ValueStack* stack, double value);
// Pushes at most 255 characters of the text as "C".
bool vm_push_string(ValueStack* stack, const char* text, size_t length);

// Each pop fails on an empty stack.
bool vm_pop_value(ValueStack* stack, ScriptValue* value);
// "N" gives its value, any other entry is read as a double and truncated.
bool vm_pop_long(ValueStack* stack, int32_t* value);
// An "N" gives its value in the first four bytes, any other entry its
// payload (first 8 bytes, zero-filled).
bool vm_pop_number(ValueStack* stack, BYTE out[8], char* type);
// b is the top entry, a the one below it.
bool vm_pop_two_numbers(ValueStack* stack, BYTE a[8], BYTE b[8], char* type_a, char* type_b);

// A double truncated toward zero to a 64-bit integer, its low 32 bits kept;
// values beyond the 64-bit range (and NaN) give the integer indefinite, whose
// low bits are 0.
int32_t truncate_to_long(double value);
// The value as a double: "N" converted exactly, else the payload's 8 bytes.
double number_as_double(const BYTE payload[8], char type);
// The value as a 32-bit integer: "N" as is, else truncated from a double.
int32_t number_as_long(const BYTE payload[8], char type);

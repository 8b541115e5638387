// The program-wide reference stack: pairs of a data offset and a byte count
// pushed by PUSH_RECORD and taken by STORE_RECORD and by calls that pass
// variables by reference. It holds 15 pairs; a push onto a full stack is
// ignored.
#pragma once

#include <cstdint>

struct ReferencePair {
    int32_t offset;
    int32_t size;
};

inline constexpr int reference_stack_pairs = 15;

void push_reference(int32_t offset, int32_t size);
// false when the stack is empty.
bool pop_reference(ReferencePair* pair);
void clear_references();

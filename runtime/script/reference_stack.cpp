// The reference stack (see reference_stack.h).
#include "script/reference_stack.h"

namespace {

// Keeps pairs in a fixed array, last in, first out; s_count is both the depth and the index of the
// next free place.
ReferencePair s_pairs[reference_stack_pairs];
int s_count = 0;

} // namespace

void push_reference(int32_t offset, int32_t size)
{
    if (s_count < reference_stack_pairs)
        s_pairs[s_count++] = {offset, size};
}

bool pop_reference(ReferencePair* pair)
{
    if (s_count == 0)
        return false;
    *pair = s_pairs[--s_count];
    return true;
}

void clear_references()
{
    s_count = 0;
}

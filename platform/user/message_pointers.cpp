// Pointers in 32-bit lParams.
//
// A pointer into a global block travels as its far pointer, so scripts and
// records can hold it. Any other pointer gets an alias: a far pointer whose
// selector is one reserved global block of the layer (one byte long, so no
// real far pointer into it has an offset above 1) and whose offset numbers
// a slot of the alias table. The same pointer keeps its alias while it is in
// the table; when the table is full the oldest slot is given again.
#include <cstring>
#include <unordered_map>
#include <vector>

#include "win/kernel_memory.h"
#include "win/messages.h"

namespace {

constexpr WORD first_alias = 2;
constexpr uint32_t alias_count = 0x10000 - first_alias;

struct AliasTable {
    WORD selector = 0;
    std::vector<const void*> slots = std::vector<const void*>(alias_count, nullptr);
    std::unordered_map<const void*, WORD> by_pointer;
    uint32_t next = 0;
};

AliasTable& aliases()
{
    static AliasTable* s_table = new AliasTable();
    if (!s_table->selector)
        s_table->selector = GlobalAlloc(GMEM_FIXED, 1);
    return *s_table;
}

} // namespace

LPARAM pointer_to_lparam(const void* pointer)
{
    if (!pointer)
        return 0;
    if (FarPtr far = native_to_far(pointer))
        return static_cast<LPARAM>(far);
    AliasTable& t = aliases();
    if (!t.selector)
        return 0;
    if (auto found = t.by_pointer.find(pointer); found != t.by_pointer.end())
        return static_cast<LPARAM>(MAKEFARPTR(t.selector, found->second));
    uint32_t slot = t.next;
    t.next = (t.next + 1) % alias_count;
    if (const void* old = t.slots[slot])
        t.by_pointer.erase(old);
    t.slots[slot] = pointer;
    WORD offset = static_cast<WORD>(slot + first_alias);
    t.by_pointer.emplace(pointer, offset);
    return static_cast<LPARAM>(MAKEFARPTR(t.selector, offset));
}

DWORD lparam_buffer_room(LPARAM value, DWORD wanted)
{
    if (!lparam_to_pointer(value))
        return 0;
    FarPtr far = static_cast<FarPtr>(value);
    if (SELECTOROF(far) == aliases().selector)
        return wanted;
    return std::min(wanted, far_room(far));
}

std::string lparam_to_text(LPARAM value)
{
    const auto* text = static_cast<const char*>(lparam_to_pointer(value));
    if (!text)
        return {};
    return std::string(text, strnlen(text, lparam_buffer_room(value, 0xFFFFFFFFu)));
}

void* lparam_to_buffer(LPARAM value, DWORD bytes)
{
    return lparam_buffer_room(value, bytes) >= bytes ? lparam_to_pointer(value) : nullptr;
}

void* lparam_to_pointer(LPARAM value)
{
    FarPtr far = static_cast<FarPtr>(value);
    if (far == 0)
        return nullptr;
    AliasTable& t = aliases();
    if (t.selector && SELECTOROF(far) == t.selector && OFFSETOF(far) >= first_alias)
        return const_cast<void*>(t.slots[OFFSETOF(far) - first_alias]);
    return far_to_native(far, 0);
}

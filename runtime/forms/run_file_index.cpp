// Member names of a run file's directory (see run_file_index.h).
#include "forms/run_file_index.h"

#include "win/kernel_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t name_field = sizeof RunFileEntry::name;

// Each character of the code page in upper case: names are compared through
// it, a directory of many members being searched for every file looked up.
const std::array<char, 256>& upper_case_table()
{
    static const std::array<char, 256> table = [] {
        std::array<char, 256> made{};
        for (size_t c = 0; c < made.size(); ++c)
            made[c] = static_cast<char>(c);
        AnsiUpperBuff(made.data(), static_cast<UINT>(made.size()));
        return made;
    }();
    return table;
}

char upper(char c) { return upper_case_table()[static_cast<unsigned char>(c)]; }

} // namespace

bool is_member_named(const char* entry_name, std::string_view name)
{
    if (name.size() > name_field)
        return false;
    // Most entries differ from the name within a few characters, so the
    // comparison stops there rather than measuring each entry's name first.
    for (size_t i = 0; i < name.size(); ++i)
        if (entry_name[i] == '\0' || upper(entry_name[i]) != upper(name[i]))
            return false;
    return name.size() == name_field || entry_name[name.size()] == '\0';
}

bool RunFileIndex::comes_before(const Key& a, const Key& b)
{
    int order = std::memcmp(a.name.data(), b.name.data(), name_field);
    return order != 0 ? order < 0 : a.slot < b.slot;
}

void RunFileIndex::build(const RunFileEntry* entries, WORD used)
{
    m_keys.clear();
    m_keys.reserve(used);
    for (WORD slot = 0; slot < used; ++slot) {
        if (!entries[slot].in_use)
            continue;
        Key key{{}, slot};
        for (size_t i = 0; i < name_field && entries[slot].name[i] != '\0'; ++i)
            key.name[i] = upper(entries[slot].name[i]);
        m_keys.push_back(key);
    }
    std::sort(m_keys.begin(), m_keys.end(), comes_before);
}

int RunFileIndex::find(std::string_view name) const
{
    if (name.size() > name_field)
        return -1;
    // A NUL inside the name would end a slot's name there: no slot has it.
    if (name.find('\0') != std::string_view::npos)
        return -1;
    Key wanted{{}, 0};
    for (size_t i = 0; i < name.size(); ++i)
        wanted.name[i] = upper(name[i]);
    auto first = std::lower_bound(m_keys.begin(), m_keys.end(), wanted, comes_before);
    if (first == m_keys.end() || std::memcmp(first->name.data(), wanted.name.data(), name_field) != 0)
        return -1;
    return first->slot;
}

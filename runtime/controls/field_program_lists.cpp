// The lists of one generation of field procedures: the text buffer, the
// referenced procedure names, and the procedure names of fields.
#include "controls/field_program.h"

#include "forms/forms.h"

#include "win/kernel_text.h"
#include "win/user.h"

#include <cstdio>
#include <cstring>

namespace {

// Holds what one generation of field procedures builds up: the script text and the list of
// procedure names, each in a movable global block that grows on demand and is locked only within a
// call. Names are added as they are called or generated, and at the end the list is written out as
// declarations. Generation and run time share the naming function, so both find the same
// procedure.
constexpr DWORD text_growth = 1024;
constexpr WORD name_growth = 10;

#pragma pack(push, 1)
struct ReferencedName {
    char name[FIELD_PROCEDURE_NAME_SIZE];
    WORD is_generated;
};
#pragma pack(pop)

// Grows a movable block (0: a new one) to `size` bytes, zero-filled; false
// with the block left as it was when memory is short.
bool grow_block(HGLOBAL* block, DWORD size)
{
    // Growing may give another handle, so the caller's handle is replaced, but only on success;
    // after a failure the old block still holds its data.
    HGLOBAL grown = *block ? GlobalReAlloc(*block, size, GMEM_MOVEABLE | GMEM_ZEROINIT)
                           : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!grown)
        return false;
    *block = grown;
    return true;
}

} // namespace

void field_procedure_name(const char* prefix, std::string_view name, WORD id, char* out)
{
    if (name.empty() || name.size() > FIELD_NAME_LIMIT) {
        // An id of 42 with the prefix "E_" gives "E_00042".
        std::snprintf(out, FIELD_PROCEDURE_NAME_SIZE, "%s%05d", prefix, id);
        return;
    }
    size_t length = std::strlen(prefix);
    std::memcpy(out, prefix, length);
    for (char c : name)
        out[length++] = c == '.' ? '_' : c;
    out[length] = '\0';
}

GeneratedText::GeneratedText()
{
    if (grow_block(&m_block, text_growth))
        m_capacity = text_growth;
}

GeneratedText::~GeneratedText()
{
    if (m_block)
        GlobalFree(m_block);
}

bool GeneratedText::append(std::string_view text)
{
    if (!m_block)
        return false;
    // Counts the NUL: 1,000 bytes held and 100 to add need 1,101, so the capacity goes from 1,024
    // to 2,048.
    DWORD needed = m_length + static_cast<DWORD>(text.size()) + 1;
    if (needed > m_capacity) {
        DWORD capacity = m_capacity;
        while (capacity < needed)
            capacity += text_growth;
        if (capacity > GLOBAL_MAX_BLOCK || !grow_block(&m_block, capacity))
            return false;
        m_capacity = capacity;
    }
    // Locked only after any growth, since growing can move the block.
    LockedBlock<char> bytes(m_block);
    if (!bytes)
        return false;
    std::memcpy(bytes.get() + m_length, text.data(), text.size());
    m_length += static_cast<DWORD>(text.size());
    bytes.get()[m_length] = '\0';
    return true;
}

std::string GeneratedText::text() const
{
    LockedBlock<const char> bytes(m_block);
    return bytes ? std::string(bytes.get(), m_length) : std::string();
}

ReferencedNames::~ReferencedNames()
{
    if (m_block)
        GlobalFree(m_block);
}

bool ReferencedNames::add(const char* name, bool generated)
{
    if (m_count == m_capacity) {
        WORD capacity = static_cast<WORD>(m_capacity + name_growth);
        if (!grow_block(&m_block, capacity * DWORD{sizeof(ReferencedName)}))
            return false;
        m_capacity = capacity;
    }
    LockedBlock<ReferencedName> entries(m_block);
    if (!entries)
        return false;
    for (WORD i = 0; i < m_count; ++i) {
        if (lstrcmpi(entries.get()[i].name, name) == 0) {
            // The mark is never cleared, so a name may be called before or after its procedure is
            // generated.
            entries.get()[i].is_generated |= generated ? 1 : 0;
            return true;
        }
    }
    ReferencedName& entry = entries.get()[m_count++];
    // Copies at most 31 characters; the closing NUL comes from the zero-filled block.
    std::strncpy(entry.name, name, sizeof entry.name - 1);
    entry.is_generated = generated ? 1 : 0;
    return true;
}

bool ReferencedNames::write_declarations(GeneratedText& out) const
{
    LockedBlock<const ReferencedName> entries(m_block);
    // Room for the longer format: two names of 31 characters and 35 characters of fixed text make
    // 97, plus the NUL.
    char line[3 * FIELD_PROCEDURE_NAME_SIZE + 64];
    for (WORD i = 0; i < m_count && entries; ++i) {
        const ReferencedName& entry = entries.get()[i];
        if (entry.is_generated)
            wsprintf(line, "DECLARE SUB %s()\r\n", entry.name);
        else
            wsprintf(line, "\r\nDECLARE SUB %s()\r\nSUB %s()\r\nEND SUB\r\n", entry.name, entry.name);
        if (!out.append(line))
            return false;
    }
    // An empty list has no block to lock and still succeeds; a failed lock with names listed does
    // not.
    return static_cast<bool>(entries) || m_count == 0;
}

// A form's list of edit templates (EditTemplateList): a shareable movable global block of
// 31-byte entries, each a NUL-terminated template of at most 30 characters.
// The list ends at the first empty entry, and an empty entry always follows
// the last one. A new list holds the four default templates.
#include "controls/input_box.h"

#include "forms/forms.h"

#include "win/kernel_memory.h"

#include <cstring>

namespace {

constexpr DWORD ENTRY_SIZE = 31;
constexpr const char* DEFAULT_TEMPLATES[] = {"XXXXXXXXXX", "(999)999-9999", "999-99-9999", "UU 99999"};
constexpr DWORD NEW_LIST_ENTRIES = 5;

struct TemplateEntry {
    char text[ENTRY_SIZE];
};
static_assert(sizeof(TemplateEntry) == ENTRY_SIZE);

int capacity(const LockedBlock<TemplateEntry>& list) { return static_cast<int>(list.size() / ENTRY_SIZE); }

// The number of entries before the first empty one.
int entry_count(const LockedBlock<TemplateEntry>& list)
{
    int count = 0;
    while (count < capacity(list) && list.get()[count].text[0])
        ++count;
    return count;
}

void store(TemplateEntry& entry, const char* text)
{
    std::memset(entry.text, 0, ENTRY_SIZE);
    std::strncpy(entry.text, text, ENTRY_SIZE - 1);
}

HGLOBAL new_template_list()
{
    HGLOBAL list = GlobalAlloc(GHND | GMEM_SHARE, NEW_LIST_ENTRIES * ENTRY_SIZE);
    LockedBlock<TemplateEntry> entries(list);
    if (!entries)
        return 0;
    int index = 0;
    for (const char* text : DEFAULT_TEMPLATES)
        store(entries.get()[index++], text);
    return list;
}

} // namespace

BOOL get_edit_template(HGLOBAL list, int index, LPSTR buffer)
{
    buffer[0] = 0;
    LockedBlock<TemplateEntry> entries(list);
    if (!entries || index < 0 || index >= entry_count(entries))
        return FALSE;
    std::memcpy(buffer, entries.get()[index].text, ENTRY_SIZE);
    buffer[ENTRY_SIZE - 1] = 0;
    return TRUE;
}

int add_edit_template(HGLOBAL* list, LPCSTR text)
{
    if (!*list)
        *list = new_template_list();
    if (!*list)
        return 0;
    int count = 0;
    {
        LockedBlock<TemplateEntry> entries(*list);
        if (!entries)
            return 0;
        count = entry_count(entries);
        for (int i = 0; i < count; ++i)
            if (std::strncmp(entries.get()[i].text, text, ENTRY_SIZE - 1) == 0)
                return i;
        if (count + 2 <= capacity(entries)) {
            store(entries.get()[count], text);
            return count;
        }
    }
    HGLOBAL grown = GlobalReAlloc(*list, (count + 2) * ENTRY_SIZE, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!grown)
        return 0;
    *list = grown;
    LockedBlock<TemplateEntry> entries(*list);
    if (!entries)
        return 0;
    store(entries.get()[count], text);
    std::memset(entries.get()[count + 1].text, 0, ENTRY_SIZE);
    return count;
}

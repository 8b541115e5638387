// The ten index slots and the operations on their character keys.
//
// Keys travel in the code page of the table the index was made over (the
// OEM set for an index that does not name it), blank-padded to the index's
// key length, and come back in the Windows set without their trailing
// blanks. Every key operation reads the index's description first and
// refuses an index whose keys are not characters.
#include "data/dbf_slots.h"

#include <algorithm>
#include <cstring>

namespace {

struct DbfIndexSlot {
    WORD handle;
    DbfCodePage code_page;
};

DbfIndexSlot index_slots[dbf_slot_count];

const DbfIndexSlot* index_slot(int index)
{
    return index >= 1 && index <= dbf_slot_count && index_slots[index - 1].handle ? &index_slots[index - 1] : nullptr;
}

WORD index_handle(int index)
{
    const DbfIndexSlot* slot = index_slot(index);
    return slot ? slot->handle : 0;
}

struct IndexDescription {
    char key_type = 0;
    char expression[dbf_text_size] = {};
    WORD keys_per_page = 0;
    WORD key_length = 0;
};

bool describe_index(WORD handle, IndexDescription* description)
{
    return handle && xb_describe_index(handle, &description->key_type, description->expression,
                                       &description->keys_per_page, &description->key_length) == XB_OK;
}

// The index slot with character keys, and its key length.
const DbfIndexSlot* character_index(int index, WORD* key_length)
{
    const DbfIndexSlot* slot = index_slot(index);
    IndexDescription description;
    if (!slot || !describe_index(slot->handle, &description) || description.key_type != 'C' ||
        description.key_length >= XB_KEY_TEXT_SIZE)
        return nullptr;
    *key_length = description.key_length;
    return slot;
}

// The key as the index holds it: in its code page, blank-padded to the key
// length (a longer key is cut); false for a key its code page cannot hold.
bool stored_key(const DbfIndexSlot& slot, const char* key, WORD key_length, std::string* stored)
{
    std::string text;
    if (!ansi_to_dbf_text(slot.code_page, key, &text))
        return false;
    stored->assign(key_length + 1u, '\0');
    xb_store_text(stored->data(), 'L', key_length, text.c_str());
    stored->resize(key_length);
    return true;
}

// The key given out by XBLINK into the buffer: its trailing blanks
// removed and in the Windows set; an all-blank key becomes one blank when
// `keep_one_blank`.
void give_key(const DbfIndexSlot& slot, const char* key, WORD key_length, char* buffer, bool keep_one_blank)
{
    std::string text(key, strnlen(key, key_length));
    trim_trailing_blanks(&text);
    if (text.empty() && keep_one_blank)
        text = " ";
    std::strcpy(buffer, dbf_text_to_ansi(slot.code_page, text).c_str());
}

// The code page of the index's keys.
DbfCodePage key_code_page(WORD handle)
{
    BYTE driver = 0;
    return xb_index_language(handle, &driver) == XB_OK ? dbf_code_page(driver) : DbfCodePage::Oem;
}

// Adds or deletes a key by `change` (xb_add_key, xb_delete_key).
template <typename Change>
int change_key(int index, const char* key, int32_t record, Change change)
{
    WORD key_length = 0;
    const DbfIndexSlot* slot = character_index(index, &key_length);
    std::string stored;
    return slot && stored_key(*slot, key, key_length, &stored) &&
           change(slot->handle, stored.c_str(), static_cast<DWORD>(record)) == XB_OK;
}

} // namespace

int dbf_open_index(const char* file_name)
{
    DbfIndexSlot* free_slot = std::find_if(std::begin(index_slots), std::end(index_slots),
                                           [](const DbfIndexSlot& slot) { return slot.handle == 0; });
    if (free_slot == std::end(index_slots))
        return 0;
    WORD handle = 0;
    xb_begin_operation();
    if (xb_open_index(file_name, dbf_open_mode, &handle) != XB_OK || !handle)
        return 0;
    *free_slot = DbfIndexSlot{handle, key_code_page(handle)};
    return static_cast<int>(free_slot - index_slots) + 1;
}

void dbf_close_index(int index)
{
    if (WORD handle = index_handle(index)) {
        xb_close_index(handle);
        index_slots[index - 1] = DbfIndexSlot{};
    }
}

void dbf_close_all_indexes()
{
    for (int i = 1; i <= dbf_slot_count; ++i)
        dbf_close_index(i);
}

int dbf_create_index(const char* table_file, const char* index_file, WORD field, char key_type)
{
    // XBLINK takes the field number as a byte: a larger one would name
    // another field.
    if (field > 0xFF)
        return 0;
    xb_begin_operation();
    return xb_create_index(table_file, index_file, static_cast<BYTE>(field), key_type) == XB_OK ? 1 : 0;
}

int dbf_add_key(int index, const char* key, int32_t record)
{
    return change_key(index, key, record, xb_add_key);
}

int dbf_delete_key(int index, const char* key, int32_t record)
{
    return change_key(index, key, record, xb_delete_key);
}

int dbf_index_move(int index, char* buffer, char letter)
{
    buffer[0] = '\0';
    WORD key_length = 0;
    const DbfIndexSlot* slot = character_index(index, &key_length);
    if (!slot)
        return 0;
    WORD handle = slot->handle;
    char key[XB_KEY_TEXT_SIZE] = {};
    DWORD record = 0;
    int moved = XB_BAD_ARGUMENT;
    switch (letter) {
    case 'C': moved = xb_current_key(handle, key, &record); break;
    case 'F': moved = xb_go_top(handle) == XB_OK ? xb_next_key(handle, key, &record) : XB_NO_KEY; break;
    case 'N': moved = xb_next_key(handle, key, &record); break;
    case 'L': moved = xb_go_bottom(handle) == XB_OK ? xb_prior_key(handle, key, &record) : XB_NO_KEY; break;
    case 'P': moved = xb_prior_key(handle, key, &record); break;
    }
    if (moved != XB_OK)
        return 0;
    give_key(*slot, key, key_length, buffer, true);
    return 1;
}

int dbf_index_seek(int index, const char* key, char* buffer)
{
    buffer[0] = '\0';
    WORD key_length = 0;
    const DbfIndexSlot* slot = character_index(index, &key_length);
    std::string stored;
    if (!slot || !stored_key(*slot, key, key_length, &stored))
        return 0;
    DWORD record = 0;
    int sought = xb_seek_key(slot->handle, stored.c_str(), &record);
    char found[XB_KEY_TEXT_SIZE] = {};
    if ((sought != XB_OK && sought != XB_NEXT_KEY) || xb_current_key(slot->handle, found, &record) != XB_OK)
        return 0;
    give_key(*slot, found, key_length, buffer, false);
    return 1;
}

int32_t dbf_index_recno(int index)
{
    WORD handle = index_handle(index);
    char key[XB_KEY_TEXT_SIZE];
    DWORD record = 0;
    return handle && xb_current_key(handle, key, &record) == XB_OK ? static_cast<int32_t>(record) : 0;
}

int dbf_index_expression(int index, char* buffer)
{
    buffer[0] = '\0';
    IndexDescription description;
    if (!describe_index(index_handle(index), &description))
        return 0;
    std::memcpy(buffer, description.expression, strnlen(description.expression, dbf_text_size - 1));
    buffer[strnlen(description.expression, dbf_text_size - 1)] = '\0';
    return 1;
}

int dbf_index_key_length(int index)
{
    IndexDescription description;
    return describe_index(index_handle(index), &description) ? description.key_length : 0;
}

int dbf_index_request(int index, WORD number)
{
    WORD handle = index_handle(index);
    return handle ? xb_lock_index(handle, number) : 1;
}

int dbf_index_release(int index, WORD number)
{
    WORD handle = index_handle(index);
    return handle ? xb_release(1, handle, number) : 1;
}

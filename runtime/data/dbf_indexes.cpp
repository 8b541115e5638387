// The ten index slots and the operations on their character keys.
//
// Keys travel in the OEM set blank-padded to the index's key length and
// come back in the Windows set without their trailing blanks. Every key
// operation reads the index's description first and refuses an index whose
// keys are not characters.
#include "data/dbf_slots.h"

#include <algorithm>
#include <cstring>

namespace {

WORD index_slots[dbf_slot_count];

WORD index_handle(int index)
{
    return index >= 1 && index <= dbf_slot_count ? index_slots[index - 1] : 0;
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

// The handle of an index slot with character keys, and its key length.
WORD character_index(int index, WORD* key_length)
{
    WORD handle = index_handle(index);
    IndexDescription description;
    if (!describe_index(handle, &description) || description.key_type != 'C' ||
        description.key_length >= XB_KEY_TEXT_SIZE)
        return 0;
    *key_length = description.key_length;
    return handle;
}

// The key as the index holds it: in the OEM set, blank-padded to the key
// length (a longer key is cut).
std::string stored_key(const char* key, WORD key_length)
{
    std::string padded(key_length + 1u, '\0');
    xb_store_text(padded.data(), 'L', key_length, ansi_to_oem_text(key).c_str());
    padded.resize(key_length);
    return padded;
}

// The key given out by XBLINK into the buffer: its trailing blanks
// removed and in the Windows set; an all-blank key becomes one blank when
// `keep_one_blank`.
void give_key(const char* key, WORD key_length, char* buffer, bool keep_one_blank)
{
    std::string text(key, strnlen(key, key_length));
    trim_trailing_blanks(&text);
    if (text.empty() && keep_one_blank)
        text = " ";
    std::strcpy(buffer, oem_to_ansi_text(text).c_str());
}

} // namespace

int dbf_open_index(const char* file_name)
{
    WORD* free_slot = std::find(std::begin(index_slots), std::end(index_slots), WORD{0});
    if (free_slot == std::end(index_slots))
        return 0;
    WORD handle = 0;
    xb_begin_operation();
    if (xb_open_index(file_name, dbf_open_mode, &handle) != XB_OK || !handle)
        return 0;
    *free_slot = handle;
    return static_cast<int>(free_slot - index_slots) + 1;
}

void dbf_close_index(int index)
{
    if (WORD handle = index_handle(index)) {
        xb_close_index(handle);
        index_slots[index - 1] = 0;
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
    WORD key_length = 0;
    WORD handle = character_index(index, &key_length);
    return handle && xb_add_key(handle, stored_key(key, key_length).c_str(), static_cast<DWORD>(record)) == XB_OK;
}

int dbf_delete_key(int index, const char* key, int32_t record)
{
    WORD key_length = 0;
    WORD handle = character_index(index, &key_length);
    return handle && xb_delete_key(handle, stored_key(key, key_length).c_str(), static_cast<DWORD>(record)) == XB_OK;
}

int dbf_index_move(int index, char* buffer, char letter)
{
    buffer[0] = '\0';
    WORD key_length = 0;
    WORD handle = character_index(index, &key_length);
    if (!handle)
        return 0;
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
    give_key(key, key_length, buffer, true);
    return 1;
}

int dbf_index_seek(int index, const char* key, char* buffer)
{
    buffer[0] = '\0';
    WORD key_length = 0;
    WORD handle = character_index(index, &key_length);
    DWORD record = 0;
    if (!handle)
        return 0;
    int sought = xb_seek_key(handle, stored_key(key, key_length).c_str(), &record);
    char found[XB_KEY_TEXT_SIZE] = {};
    if ((sought != XB_OK && sought != XB_NEXT_KEY) || xb_current_key(handle, found, &record) != XB_OK)
        return 0;
    give_key(found, key_length, buffer, false);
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

// Whether the query's tables are all joined (see select_generator.h): the
// first used slot starts the joined set in the second list, the other used
// slots wait in the first list, and a pass moves every waiting slot that a
// "curjoins" row links to a joined one, until none waits or a pass moves
// none.
#include "select_generator.h"

#include "builder_utilities.h"
#include "join_links.h"
#include "list_fields.h"
#include "table_slots.h"

#include "native_api.h"

#include <strings.h>

namespace {

constexpr size_t FIELD_SIZE = 256;

std::string entry_of(HWND window, const char* list, int16_t row)
{
    char text[FIELD_SIZE] = "";
    api_get_value(window, list, text, row, 1);
    return text;
}

bool are_joined(HWND window, const std::string& a, const std::string& b)
{
    const char* joins = builder_object_name(BuilderObject::CurrentJoins);
    char first[FIELD_SIZE], second[FIELD_SIZE];
    int16_t rows = api_get_row_count(window, joins);
    for (int16_t row = 1; row <= rows; ++row) {
        read_list_field(window, joins, row, JOIN_FIRST_SLOT_FIELD, first);
        read_list_field(window, joins, row, JOIN_SECOND_SLOT_FIELD, second);
        if ((strcasecmp(first, a.c_str()) == 0 && strcasecmp(second, b.c_str()) == 0) ||
            (strcasecmp(first, b.c_str()) == 0 && strcasecmp(second, a.c_str()) == 0))
            return true;
    }
    return false;
}

bool is_joined_to_list(HWND window, const std::string& slot, const char* list)
{
    int16_t rows = api_get_row_count(window, list);
    for (int16_t row = 1; row <= rows; ++row) {
        if (are_joined(window, slot, entry_of(window, list, row)))
            return true;
    }
    return false;
}

} // namespace

int check_join_network(HWND window, const char* first_list, const char* second_list)
{
    api_clear(window, first_list);
    api_clear(window, second_list);
    char title[SLOT_TEXT_SIZE];
    bool is_first_used = true;
    for (int slot = FIRST_TABLE_SLOT; slot <= LAST_TABLE_SLOT; ++slot) {
        if (read_slot_title(window, slot, title) <= 0)
            continue;
        api_add_item(window, is_first_used ? second_list : first_list, std::to_string(slot).c_str());
        is_first_used = false;
    }
    bool moved = true;
    while (moved && api_get_row_count(window, first_list) > 0) {
        moved = false;
        for (int16_t row = 1; row <= api_get_row_count(window, first_list);) {
            std::string slot = entry_of(window, first_list, row);
            if (!is_joined_to_list(window, slot, second_list)) {
                ++row;
                continue;
            }
            api_delete_item(window, first_list, row);
            api_add_item(window, second_list, slot.c_str());
            moved = true;
        }
    }
    return api_get_row_count(window, first_list) <= 0 ? 1 : 0;
}

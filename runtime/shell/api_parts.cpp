// What the files of the native handlers' C API share (see api_parts.h).
#include "shell/api_parts.h"

#include "shell/object_actions.h"

#include <cstdint>
#include <string>

namespace {

// The first address above the ids: a far pointer's offset is 16 bits.
constexpr uintptr_t first_text_address = 0x10000;

bool is_object_id(const char* name)
{
    auto value = reinterpret_cast<uintptr_t>(name);
    // Null stays out of the id range because callers use it for the empty name. The ids are
    // therefore 0x0001 to 0xFFFF, and 0x10000 already counts as a text.
    return value != 0 && value < first_text_address;
}

} // namespace

int32_t api_not_available(HWND form, const char* function)
{
    report_not_available(form, (std::string("The function ") + function).c_str());
    return 0;
}

NameOrId api_object_name(const char* name)
{
    if (is_object_id(name))
        return NameOrId::object_id(static_cast<WORD>(reinterpret_cast<uintptr_t>(name)));
    return NameOrId(name);
}

const char* api_name_text(HWND form, const char* name, char* buffer)
{
    if (!is_object_id(name))
        return name ? name : "";
    // Emptied before the lookup, so the result is a readable text even if no name is written.
    buffer[0] = '\0';
    get_object_name(form, find_object_by_name(form, api_object_name(name), nullptr, nullptr), buffer,
                    ACTION_TEXT_SIZE);
    return buffer;
}

const char* api_field_selector(HWND form, const char* name, char* buffer)
{
    const char* selector = api_name_text(form, name, buffer);
    // The id test separates two kinds of empty result: null or an empty text passes through as a
    // selector, while an id that yields no name becomes nullptr.
    return is_object_id(name) && selector[0] == '\0' ? nullptr : selector;
}

int16_t api_run_command(HWND form, ActionCode code, NameOrId first, const char* second)
{
    return static_cast<int16_t>(
        execute_system_action(form, 0, static_cast<WORD>(code), 0, first, second ? second : ""));
}

int16_t api_set_switch(WORD* word, int16_t on)
{
    // Read before the write, since the caller gets the old setting back.
    WORD previous = *word;
    *word = on != 0 ? 1 : 0;
    return static_cast<int16_t>(previous);
}

// The file dialog of the context file, for writing and for reading.
#include "query_context_names.h"

#include "native_api.h"

#include <cstring>

namespace {

constexpr char CONTEXT_TITLE[] = "Context File...";
constexpr char CONTEXT_PATTERN[] = "*.ZCX";
constexpr char CONTEXT_EXTENSION[] = ".ZCX";

bool has_extension(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    return dot && !std::strpbrk(dot, "\\:/");
}

} // namespace

bool choose_context_file(HWND window, char* name, int mode)
{
    name[0] = '\0';
    int result = api_file_dialog(window, CONTEXT_TITLE, name, CONTEXT_PATTERN, static_cast<int16_t>(mode));
    // -1: a name typed for a file that does not exist yet, which a save
    // takes; a single CR: OK on an empty field.
    if ((result <= 0 && result != -1) || !name[0] || name[0] == '\r')
        return false;
    if (!has_extension(name) && std::strlen(name) + std::strlen(CONTEXT_EXTENSION) < CONTEXT_NAME_SIZE)
        std::strcat(name, CONTEXT_EXTENSION);
    return true;
}

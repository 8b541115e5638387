// Feeds arbitrary bytes to the profile functions as an INI file: every
// section and key the file names is read back, the key lists of its
// sections are taken, and one value is written and read again, so the line
// splitter, the section and key finders and the writer meet damaged lines.
#include "fuzz_files.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The NUL-separated names of a list GetPrivateProfileString gives.
template <typename Visit> void each_name(const char* list, int length, Visit visit)
{
    for (int at = 0; at < length && list[at]; at += static_cast<int>(std::strlen(list + at)) + 1)
        visit(list + at);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string name = write_fuzz_input("FUZZ.INI", data, size);
    if (name.empty())
        return 0;
    char keys[4096];
    char value[256];
    // Sections come from the lines that open one; their keys from the list.
    std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t open = text.find('['); open != std::string::npos; open = text.find('[', open + 1)) {
        size_t close = text.find_first_of("]\r\n", open + 1);
        std::string section = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        if (section.find('\0') != std::string::npos)
            continue;
        int length = GetPrivateProfileString(section.c_str(), nullptr, "", keys, sizeof keys, name.c_str());
        each_name(keys, length, [&](const char* key) {
            GetPrivateProfileString(section.c_str(), key, "default", value, sizeof value, name.c_str());
            GetPrivateProfileInt(section.c_str(), key, 7, name.c_str());
        });
    }
    WritePrivateProfileString("Fuzz", "Key", "value", name.c_str());
    GetPrivateProfileString("Fuzz", "Key", "", value, sizeof value, name.c_str());
    WritePrivateProfileString("Fuzz", nullptr, nullptr, name.c_str());
    return 0;
}

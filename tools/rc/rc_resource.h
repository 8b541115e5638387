// What the resource compiler produces: resources with their Win16 binary
// images, and the failure that stops a compile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rc {

// A resource type or name: a number, or an upper-case name.
struct ResourceId {
    uint16_t number = 0;
    std::string name; // empty for a number

    bool operator==(const ResourceId&) const = default;
};

inline constexpr uint16_t RT_CURSOR = 1, RT_BITMAP = 2, RT_ICON = 3, RT_MENU = 4, RT_DIALOG = 5,
                          RT_STRING = 6, RT_ACCELERATOR = 9, RT_RCDATA = 10, RT_GROUP_CURSOR = 12,
                          RT_GROUP_ICON = 14;

// Memory flags: moveable, pure, discardable unless the script says else.
inline constexpr uint16_t default_memory_flags = 0x1030;

struct Resource {
    ResourceId type;
    ResourceId name;
    uint16_t flags = default_memory_flags;
    std::vector<uint8_t> bytes;
};

// Where a compile stopped and why.
struct Failure {
    std::string file;
    int line = 0;
    std::string message;
};

// Little-endian appends to a resource image.
inline void put_byte(std::vector<uint8_t>& out, uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
inline void put_word(std::vector<uint8_t>& out, uint32_t v)
{
    put_byte(out, v & 0xFF);
    put_byte(out, (v >> 8) & 0xFF);
}
inline void put_dword(std::vector<uint8_t>& out, uint32_t v)
{
    put_word(out, v & 0xFFFF);
    put_word(out, v >> 16);
}
inline void put_string(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

} // namespace rc

// A byte builder for form-file images of any version, written field by field
// from the file layout (not by the runtime's writer), so tests can make the
// files of older versions and damaged files.
#pragma once

#include "win/types.h"

#include <cstring>
#include <string>
#include <vector>

class FormImageBuilder {
public:
    // Header offsets of the file layout.
    static constexpr size_t VERSION = 41, OPTIONS = 43, WINDOW_X = 45, WINDOW_CX = 49, EXTENT_CX = 53,
                            CAPACITY = 59, LAST_ID = 61, COUNT = 63, ARRAY_OFFSET = 81, BLOCK_A = 87,
                            MENU = 95, COLOR = 107, TEMPLATES = 111, CHECK = 121, PROCEDURES = 123,
                            RESERVED_133 = 133, RESERVED_146 = 146, RESERVED_150 = 150, STYLE = 154,
                            NAMES = 158, ICON = 166, RESERVED_176 = 176;
    // Entry offsets, current (82 bytes) and old (72 bytes).
    static constexpr size_t ENTRY = 82, OLD_ENTRY = 72;

    // A header of the version with room for `capacity` entries of the
    // version's size right behind it.
    FormImageBuilder(WORD version, WORD capacity, WORD count)
        : m_version(version)
        , m_capacity(capacity)
    {
        m_bytes.assign(184 + capacity * entry_size(), 0);
        set16(VERSION, version);
        set16(CAPACITY, capacity);
        set16(COUNT, count);
        set16(LAST_ID, count);
        set16(CHECK, 9999);
        set32(ARRAY_OFFSET, 184);
    }

    size_t entry_size() const { return m_version >= 6 ? ENTRY : OLD_ENTRY; }
    size_t entry(int index) const { return 184 + index * entry_size(); }

    void set8(size_t offset, BYTE value) { grow(offset + 1), m_bytes[offset] = value; }
    void set16(size_t offset, WORD value) { put(offset, &value, 2); }
    void set32(size_t offset, DWORD value) { put(offset, &value, 4); }
    void set_text(size_t offset, const std::string& text) { put(offset, text.c_str(), text.size() + 1); }
    void put(size_t offset, const void* data, size_t size)
    {
        grow(offset + size);
        std::memcpy(m_bytes.data() + offset, data, size);
    }

    // Appends a block and stores its offset and length at `pair`.
    void add_block(size_t pair, const std::vector<BYTE>& block)
    {
        set32(pair, static_cast<DWORD>(m_bytes.size()));
        set32(pair + 4, static_cast<DWORD>(block.size()));
        m_bytes.insert(m_bytes.end(), block.begin(), block.end());
    }

    // Object fields; for old entries the style, data and action pairs are at
    // 48, 56 and 64, for current ones at 58, 66 and 74.
    size_t style_pair(int index) const { return entry(index) + (m_version >= 6 ? 58 : 48); }
    size_t data_pair(int index) const { return entry(index) + (m_version >= 6 ? 66 : 56); }
    size_t action_pair(int index) const { return entry(index) + (m_version >= 6 ? 74 : 64); }

    // An object entry with id, kind and rectangle (twips).
    void set_object(int index, WORD id, WORD kind, RECT r)
    {
        size_t e = entry(index);
        if (m_version >= 6) {
            set16(e + 0, id);
            set16(e + 10, kind);
            put(e + 22, &r, 8);
            set16(e + 34, 0xFFFF);
        } else {
            set16(e + 16, id);
            set16(e + 18, kind);
            put(e + 28, &r, 8);
        }
    }

    std::vector<BYTE>& bytes() { return m_bytes; }

private:
    void grow(size_t size)
    {
        if (m_bytes.size() < size)
            m_bytes.resize(size, 0);
    }

    WORD m_version;
    WORD m_capacity;
    std::vector<BYTE> m_bytes;
};

// Bytes of a little-endian value, for building blocks.
template <typename T>
std::vector<BYTE> bytes_of(const T& value)
{
    std::vector<BYTE> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

inline std::vector<BYTE> text_bytes(const std::string& text)
{
    return std::vector<BYTE>(text.c_str(), text.c_str() + text.size() + 1);
}

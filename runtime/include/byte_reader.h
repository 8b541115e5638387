// The one bounded little-endian reader and its writer, for every file image
// the runtime parses or builds (form files, run files). A read never passes
// the end of its bytes: each function that reads returns false, and leaves
// the position alone, when the bytes are not there.
#pragma once

#include "win/types.h"

#include <cstring>
#include <span>
#include <string_view>
#include <vector>

class ByteReader {
public:
    explicit ByteReader(std::span<const BYTE> bytes)
        : m_bytes(bytes)
    {
    }

    size_t size() const { return m_bytes.size(); }
    size_t position() const { return m_position; }
    size_t remaining() const { return m_bytes.size() - m_position; }

    // Whether `length` bytes at `offset` lie inside the bytes (no overflow).
    bool contains(uint64_t offset, uint64_t length) const
    {
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }

    bool seek(uint64_t offset)
    {
        if (offset > m_bytes.size())
            return false;
        m_position = static_cast<size_t>(offset);
        return true;
    }

    // The `length` bytes at `offset`, or an empty span with false.
    bool slice(uint64_t offset, uint64_t length, std::span<const BYTE>* out) const
    {
        if (!contains(offset, length))
            return false;
        *out = m_bytes.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
        return true;
    }

    bool read(void* out, size_t length)
    {
        if (length > remaining())
            return false;
        std::memcpy(out, m_bytes.data() + m_position, length);
        m_position += length;
        return true;
    }

    bool u8(BYTE* out) { return read(out, 1); }
    bool u16(WORD* out) { return read(out, 2); }
    bool u32(DWORD* out) { return read(out, 4); }

    // A packed record copied whole.
    template <typename T>
    bool record(T* out)
    {
        return read(out, sizeof(T));
    }

    // A NUL-terminated string from the position; false when no NUL comes
    // before the end. The position moves past the NUL.
    bool c_string(std::string_view* out)
    {
        const BYTE* start = m_bytes.data() + m_position;
        const void* nul = std::memchr(start, 0, remaining());
        if (!nul)
            return false;
        size_t length = static_cast<size_t>(static_cast<const BYTE*>(nul) - start);
        *out = std::string_view(reinterpret_cast<const char*>(start), length);
        m_position += length + 1;
        return true;
    }

private:
    std::span<const BYTE> m_bytes;
    size_t m_position = 0;
};

// Builds a little-endian image in memory; offsets are positions in it.
class ByteWriter {
public:
    size_t size() const { return m_bytes.size(); }
    const std::vector<BYTE>& bytes() const { return m_bytes; }
    std::vector<BYTE>& bytes() { return m_bytes; }

    void append(const void* data, size_t length)
    {
        const BYTE* p = static_cast<const BYTE*>(data);
        m_bytes.insert(m_bytes.end(), p, p + length);
    }
    void append_zeros(size_t length) { m_bytes.insert(m_bytes.end(), length, 0); }
    void u8(BYTE value) { append(&value, 1); }
    void u16(WORD value) { append(&value, 2); }
    void u32(DWORD value) { append(&value, 4); }
    // The text and its NUL.
    void c_string(std::string_view text)
    {
        append(text.data(), text.size());
        u8(0);
    }
    template <typename T>
    void record(const T& value)
    {
        append(&value, sizeof(T));
    }
    // Overwrites bytes already written; the range must lie inside the image.
    void patch(size_t offset, const void* data, size_t length)
    {
        std::memcpy(m_bytes.data() + offset, data, length);
    }

private:
    std::vector<BYTE> m_bytes;
};

// The one bounded little-endian reader and its writer, for every file image
// the system parses or builds: form files, run files and modules, pictures,
// metafiles, resources, and the image files of the resource compiler. A
// read never passes the end of its bytes: each function that reads returns
// false, and leaves the position alone, when the bytes are not there.
//
// It needs nothing of the layer but fixed-width integers, so build tools
// that do not link the layer use it too.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

// Fields are copied as they lie: the images are little-endian, as the host.
static_assert(std::endian::native == std::endian::little);

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes)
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
    bool slice(uint64_t offset, uint64_t length, std::span<const uint8_t>* out) const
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

    bool u8(uint8_t* out) { return read(out, 1); }
    bool u16(uint16_t* out) { return read(out, 2); }
    bool u32(uint32_t* out) { return read(out, 4); }

    // A field at a fixed offset, the position left alone; false when it
    // does not lie inside the bytes.
    bool u16_at(uint64_t offset, uint16_t* out) const { return copy_at(offset, out, 2); }
    bool u32_at(uint64_t offset, uint32_t* out) const { return copy_at(offset, out, 4); }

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
        const uint8_t* start = m_bytes.data() + m_position;
        const void* nul = std::memchr(start, 0, remaining());
        if (!nul)
            return false;
        size_t length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - start);
        *out = std::string_view(reinterpret_cast<const char*>(start), length);
        m_position += length + 1;
        return true;
    }

private:
    bool copy_at(uint64_t offset, void* out, size_t length) const
    {
        if (!contains(offset, length))
            return false;
        std::memcpy(out, m_bytes.data() + offset, length);
        return true;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
};

// Builds a little-endian image in memory; offsets are positions in it.
class ByteWriter {
public:
    size_t size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& bytes() const { return m_bytes; }
    std::vector<uint8_t>& bytes() { return m_bytes; }

    void append(const void* data, size_t length)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + length);
    }
    void append_zeros(size_t length) { m_bytes.insert(m_bytes.end(), length, 0); }
    void u8(uint8_t value) { append(&value, 1); }
    void u16(uint16_t value) { append(&value, 2); }
    void u32(uint32_t value) { append(&value, 4); }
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
    std::vector<uint8_t> m_bytes;
};

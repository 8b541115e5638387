// Reading and writing the metafile layout (see metafile_format.h).
#include "gdi/metafile_format.h"

#include "byte_reader.h"

namespace platform {
namespace {

// A DWORD size and a WORD function, the three WORDs that the smallest record consists of.
constexpr size_t RECORD_HEADER_BYTES = 6;

} // namespace

// The records are views into `bytes`, which must outlive `out`. On a bad record the ones read
// before it stay in `out`, although the result is false.
bool parse_metafile(std::span<const uint8_t> bytes, ParsedMetafile& out, std::string& error)
{
    out = ParsedMetafile{};
    ByteReader reader(bytes);
    size_t at = 0;
    DWORD key = 0;
    if (bytes.size() >= sizeof(PlaceableHeader) && reader.u32_at(0, &key) && key == PLACEABLE_KEY)
        at = sizeof(PlaceableHeader);
    out.bits_offset = at;
    if (!reader.seek(at) || !reader.record(&out.header)) {
        error = "metafile header: " + std::to_string(bytes.size() - at) + " bytes, 18 needed";
        return false;
    }
    const METAHEADER& h = out.header;
    if ((h.mtType != 1 && h.mtType != 2) || h.mtHeaderSize != sizeof(METAHEADER) / 2) {
        error = "metafile header: type " + std::to_string(h.mtType) + ", header size " +
                std::to_string(h.mtHeaderSize) + " (need type 1 or 2, size 9)";
        return false;
    }
    at += sizeof(METAHEADER);
    DWORD words = 0;
    WORD function = 0;
    // Fewer than six bytes left ends the loop, which accepts a metafile without an end record.
    while (reader.u32_at(at, &words) && reader.u16_at(at + 4, &function)) {
        if (function == 0)
            return true;
        // Below 3 words the parameter length would underflow, and a size of 0 would never advance.
        // Comparing in words avoids overflow from doubling a huge size.
        if (words < RECORD_HEADER_BYTES / 2 || words > (bytes.size() - at) / 2) {
            error = "metafile record at byte " + std::to_string(at) + ": size of " + std::to_string(words) +
                    " words runs past the end (" + std::to_string(bytes.size() - at) + " bytes left)";
            return false;
        }
        size_t length = static_cast<size_t>(words) * 2;
        out.records.push_back(MetaRecordView{at - out.bits_offset, function,
                                             bytes.subspan(at + RECORD_HEADER_BYTES, length - RECORD_HEADER_BYTES)});
        at += length;
    }
    return true;
}

// Reserves the header's place at the front, to be patched by finish().
MetafileWriter::MetafileWriter() { m_bytes.append_zeros(sizeof(METAHEADER)); }

void MetafileWriter::begin_record(WORD function)
{
    // Remembered so end_record() can find the size field; records therefore cannot be nested.
    m_record_start = m_bytes.size();
    m_bytes.u32(0); // the size, filled in by end_record()
    m_bytes.u16(function);
}

void MetafileWriter::add_word(WORD value) { m_bytes.u16(value); }

void MetafileWriter::add_bytes(const void* data, size_t length)
{
    // The pad byte keeps record sizes whole in WORDs: 3 bytes take up 4.
    m_bytes.append(data, length);
    if (length % 2)
        m_bytes.u8(0);
}

void MetafileWriter::end_record()
{
    // The size covers the record header too: two parameter words make 6 + 4 = 10 bytes, so 5.
    DWORD words = static_cast<DWORD>((m_bytes.size() - m_record_start) / 2);
    m_bytes.patch(m_record_start, &words, sizeof words);
    if (words > m_max_record)
        m_max_record = words;
}

std::vector<uint8_t> MetafileWriter::finish(WORD type)
{
    // The end record goes in before the header is built, so the total counts it: an empty metafile
    // is 18 + 6 = 24 bytes, or 12 words.
    begin_record(0);
    end_record();
    METAHEADER header{type, sizeof(METAHEADER) / 2, 0x0300, static_cast<DWORD>(m_bytes.size() / 2), m_objects,
                      m_max_record, 0};
    m_bytes.patch(0, &header, sizeof(header));
    std::vector<uint8_t> bits;
    // Moves the bytes out before the writer is reset for another metafile.
    bits.swap(m_bytes.bytes());
    *this = MetafileWriter();
    return bits;
}

} // namespace platform

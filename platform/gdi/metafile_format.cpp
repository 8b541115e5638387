// Reading and writing the metafile layout (see metafile_format.h).
#include "gdi/metafile_format.h"

#include <cstring>

namespace platform {
namespace {

constexpr size_t RECORD_HEADER_BYTES = 6;

DWORD read_dword(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }

void put_word_at(std::vector<uint8_t>& bytes, size_t at, WORD value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put_dword_at(std::vector<uint8_t>& bytes, size_t at, DWORD value)
{
    put_word_at(bytes, at, static_cast<WORD>(value));
    put_word_at(bytes, at + 2, static_cast<WORD>(value >> 16));
}

} // namespace

bool parse_metafile(std::span<const uint8_t> bytes, ParsedMetafile& out, std::string& error)
{
    out = ParsedMetafile{};
    size_t at = 0;
    if (bytes.size() >= sizeof(PlaceableHeader) && read_dword(bytes.data()) == PLACEABLE_KEY)
        at = sizeof(PlaceableHeader);
    out.bits_offset = at;
    if (bytes.size() - at < sizeof(METAHEADER)) {
        error = "metafile header: " + std::to_string(bytes.size() - at) + " bytes, 18 needed";
        return false;
    }
    std::memcpy(&out.header, bytes.data() + at, sizeof(METAHEADER));
    const METAHEADER& h = out.header;
    if ((h.mtType != 1 && h.mtType != 2) || h.mtHeaderSize != sizeof(METAHEADER) / 2) {
        error = "metafile header: type " + std::to_string(h.mtType) + ", header size " +
                std::to_string(h.mtHeaderSize) + " (need type 1 or 2, size 9)";
        return false;
    }
    at += sizeof(METAHEADER);
    while (bytes.size() - at >= RECORD_HEADER_BYTES) {
        DWORD words = read_dword(bytes.data() + at);
        WORD function = static_cast<WORD>(bytes[at + 4] | (bytes[at + 5] << 8));
        if (function == 0)
            return true;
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

MetafileWriter::MetafileWriter() { m_bytes.resize(sizeof(METAHEADER)); }

void MetafileWriter::begin_record(WORD function)
{
    m_record_start = m_bytes.size();
    m_bytes.resize(m_bytes.size() + RECORD_HEADER_BYTES);
    put_word_at(m_bytes, m_record_start + 4, function);
}

void MetafileWriter::add_word(WORD value)
{
    m_bytes.push_back(static_cast<uint8_t>(value));
    m_bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void MetafileWriter::add_bytes(const void* data, size_t length)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + length);
    if (length % 2)
        m_bytes.push_back(0);
}

void MetafileWriter::end_record()
{
    DWORD words = static_cast<DWORD>((m_bytes.size() - m_record_start) / 2);
    put_dword_at(m_bytes, m_record_start, words);
    if (words > m_max_record)
        m_max_record = words;
}

std::vector<uint8_t> MetafileWriter::finish(WORD type)
{
    begin_record(0);
    end_record();
    METAHEADER header{type, sizeof(METAHEADER) / 2, 0x0300, static_cast<DWORD>(m_bytes.size() / 2), m_objects,
                      m_max_record, 0};
    std::memcpy(m_bytes.data(), &header, sizeof(header));
    std::vector<uint8_t> bits;
    bits.swap(m_bytes);
    *this = MetafileWriter();
    return bits;
}

} // namespace platform

// The byte layout of Windows metafiles, read and written.
//
// Layout (all little-endian):
//   [placeable header, 22 bytes, first DWORD 0x9AC6CDD7 - files only]
//   METAHEADER, 18 bytes: type 1 or 2, header size 9 (WORDs), version,
//       size of the whole metafile in WORDs, objects, largest record, 0
//   records: DWORD size in WORDs (at least 3), WORD function, WORD params...
//   the end record: size 3, function 0
// The reader refuses a metafile whose header is wrong or whose records run
// past the bytes; it stops at the end record, or at the end of the bytes
// when a file lacks one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "byte_reader.h"
#include "win/metafile.h"

static_assert(std::endian::native == std::endian::little);

namespace platform {

inline constexpr DWORD PLACEABLE_KEY = 0x9AC6CDD7u;

#pragma pack(push, 1)
struct PlaceableHeader {
    DWORD key;
    WORD metafile; // 0 in files
    int16_t left, top, right, bottom;
    WORD units_per_inch;
    DWORD reserved;
    WORD checksum; // XOR of the ten WORDs before it
};
#pragma pack(pop)
static_assert(sizeof(PlaceableHeader) == 22);

// One record: its function and its parameters (the WORDs after the
// six-byte record header).
struct MetaRecordView {
    size_t offset = 0; // of the record header from the start of the metafile bits
    WORD function = 0;
    std::span<const uint8_t> params;

    size_t param_words() const { return params.size() / 2; }
    // Parameter word `i` (0 when past the end), as unsigned or signed.
    WORD word(size_t i) const { return i < param_words() ? static_cast<WORD>(params[2 * i] | (params[2 * i + 1] << 8)) : 0; }
    int16_t sword(size_t i) const { return static_cast<int16_t>(word(i)); }
    DWORD dword(size_t i) const { return word(i) | (static_cast<DWORD>(word(i + 1)) << 16); }
};

struct ParsedMetafile {
    METAHEADER header{};
    std::vector<MetaRecordView> records; // without the end record
    size_t bits_offset = 0; // 22 when a placeable header came first
};

// Reads the metafile in `bytes` (its records point into them); false, with
// `error` naming the fault and where, when the metafile is damaged.
[[nodiscard]] bool parse_metafile(std::span<const uint8_t> bytes, ParsedMetafile& out, std::string& error);

// Builds metafile bits record by record; the header's size, object count
// and largest record are filled in by finish().
class MetafileWriter {
public:
    MetafileWriter();
    void begin_record(WORD function);
    void add_word(WORD value);
    void add_dword(DWORD value) { add_word(static_cast<WORD>(value)); add_word(static_cast<WORD>(value >> 16)); }
    // Bytes padded to a whole number of WORDs.
    void add_bytes(const void* data, size_t length);
    void end_record();
    void set_object_count(WORD count) { m_objects = count; }
    // The bits with the end record; `type` 1 memory, 2 disk.
    std::vector<uint8_t> finish(WORD type);

private:
    ByteWriter m_bytes;
    size_t m_record_start = 0;
    DWORD m_max_record = 0;
    WORD m_objects = 0;
};

} // namespace platform

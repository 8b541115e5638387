// Run files of format "2.1" built in memory from members given by name and
// bytes, for the tests that read members of a loaded run file.
#pragma once

#include "run_file.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using RunFileMembers = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// The members lie one after the other behind four directory slots; the
// length recorded for the first may be cut to test its bound.
inline std::vector<uint8_t> run_file_bytes(const RunFileMembers& members, DWORD cut_first_by = 0)
{
    const WORD slots = 4;
    std::vector<uint8_t> bytes(sizeof(RunFileHeader) + slots * sizeof(RunFileEntry), 0);
    RunFileHeader header{};
    header.header_size = RUN_FILE_HEADER_SIZE;
    std::memcpy(header.signature, RUN_FILE_SIGNATURE, sizeof RUN_FILE_SIGNATURE);
    header.format = RUN_FILE_FORMAT_MEMBERS;
    header.entries_used = static_cast<WORD>(members.size());
    header.entries_allocated = slots;
    header.extra_offset = -1;
    std::memcpy(bytes.data(), &header, sizeof header);
    for (size_t i = 0; i < members.size(); ++i) {
        RunFileEntry entry{};
        entry.in_use = 1;
        std::strncpy(entry.name, members[i].first.c_str(), sizeof entry.name - 1);
        entry.offset = static_cast<LONG>(bytes.size());
        entry.length = static_cast<LONG>(members[i].second.size() - (i == 0 ? cut_first_by : 0));
        std::memcpy(&bytes[sizeof header + i * sizeof entry], &entry, sizeof entry);
        bytes.insert(bytes.end(), members[i].second.begin(), members[i].second.end());
    }
    return bytes;
}

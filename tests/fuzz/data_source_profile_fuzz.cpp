// Feeds arbitrary bytes to QUERYPAD's data-source profile reader twice: as
// the command file, whose entry of each session kind is looked up and
// loaded, and as the profile that a command file names, whose catalog,
// statement and data-type lines are read by number as the builder reads
// them, with the dialect of its first line.
#include "data_source_profiles.h"

#include "fuzz_files.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input = write_fuzz_input("FUZZ.CMD", data, size);
    if (input.empty())
        return 0;
    char entry[COMMAND_ENTRY_SIZE];
    for (int kind = 0; kind <= 10; ++kind) {
        read_command_file_entry_from(input.c_str(), kind, entry);
        load_profile_of_kind(input.c_str(), kind);
    }
    static const std::string command_file = [] {
        const char text[] = "$ FUZZ.PRF\r\n";
        return write_fuzz_input("NAMES.CMD", reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
    }();
    write_fuzz_input("FUZZ.PRF", data, size);
    if (!load_profile_of_kind(command_file.c_str(), 1))
        return 0;
    char line[PROFILE_LINE_SIZE];
    for (int n = 0; n < 8; ++n)
        read_profile_line(n);
    for (int n = FIRST_DATA_TYPE_LINE; n < FIRST_DATA_TYPE_LINE + 40; ++n)
        copy_profile_line(n, line);
    builder_dialect();
    forget_data_source_profile();
    return 0;
}

// The file that a fuzz target writes each input to, for the readers that
// take a file name: one name in a directory of the run's own, removed when
// the run ends.
#pragma once

#include "support/temp_dir.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The DOS name of the file, or an empty name when the input could not be
// written.
inline std::string write_fuzz_input(const char* name, const uint8_t* data, size_t size)
{
    static testing_support::TempDir s_dir;
    FILE* file = std::fopen(s_dir.file(name).c_str(), "wb");
    if (!file)
        return "";
    bool is_written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && is_written ? s_dir.dos_file(name) : "";
}

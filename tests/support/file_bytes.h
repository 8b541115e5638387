// A host file's bytes read whole, and written whole, for tests.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

// The file's bytes; empty when it cannot be read.
inline std::string read_file_bytes(const std::string& host)
{
    std::ifstream in(host, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Replaces the file's contents with the bytes.
inline void write_file_bytes(const std::string& host, const std::string& bytes)
{
    std::ofstream(host, std::ios::binary | std::ios::trunc) << bytes;
}

} // namespace testing_support

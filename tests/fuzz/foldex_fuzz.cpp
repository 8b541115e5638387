// Feeds arbitrary bytes to FOLDEX's expander as a compressed file, so the
// gzip header, data and trailer checks meet damaged and cut-short members.
#include "fuzz_files.h"
#include "gzip_streams.h"

#include <windows.h>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input = write_fuzz_input("FUZZ.GZ", data, size);
    std::string output = write_fuzz_input("FUZZ.OUT", nullptr, 0);
    if (input.empty() || output.empty())
        return 0;
    HFILE source = _lopen(input.c_str(), OF_READ);
    HFILE destination = _lopen(output.c_str(), OF_WRITE);
    if (source != HFILE_ERROR && destination != HFILE_ERROR) {
        foldex::StreamError error;
        foldex::expand_stream(source, destination, &error);
    }
    if (source != HFILE_ERROR)
        _lclose(source);
    if (destination != HFILE_ERROR)
        _lclose(destination);
    return 0;
}

// Feeds arbitrary bytes, as a file, to PACKSMITH's run-file viewer: a file
// it reads has its slots listed as the View dialog lists them, and each
// member in use is extracted into a file, which is removed again.
#include "fuzz_files.h"
#include "run_file_contents.h"

#include "win/kernel_files.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string run_file = write_fuzz_input("FUZZ.ZNR", data, size);
    static const std::string target = write_fuzz_input("MEMBER.OUT", nullptr, 0);
    if (run_file.empty())
        return 0;
    RunFileContents contents;
    if (!read_run_file_contents(run_file.c_str(), &contents))
        return 0;
    std::string listed = run_file_version_text(contents.header());
    for (WORD i = 0; i < contents.header().entries_allocated; ++i)
        listed += std::string("\n") + contents.entry(i).name;
    for (WORD i = 0; i < contents.header().entries_used; ++i) {
        std::string name = contents.entry(i).name;
        if (contents.entry(i).in_use && extract_run_file_member(run_file.c_str(), name.c_str(), target.c_str())) {
            OFSTRUCT of{};
            OpenFile(target.c_str(), &of, OF_DELETE);
        }
    }
    return 0;
}

// Feeds arbitrary bytes, as a file, to the run-file reader; whatever it
// accepts is looked up by every name its directory holds.
#include "forms/forms.h"

#include "win/kernel_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

// Each input overwrites one file and loads its directory into the global current_run_file, which
// stays set through the lookups and is released before returning.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The process id keeps fuzzers running side by side from overwriting each other's file.
    static const std::string name = "C:\\tmp\\zendrel_run_file_fuzz_" + std::to_string(getpid()) + ".ZNR";
    OFSTRUCT of{};
    HFILE file = OpenFile(name.c_str(), &of, OF_CREATE | OF_WRITE);
    _hwrite(file, data, static_cast<LONG>(size));
    _lclose(file);
    char buffer[128];
    // std::string::copy adds no terminator, so the next line must.
    name.copy(buffer, name.size());
    buffer[name.size()] = '\0';
    std::string error;
    current_run_file = read_run_file_directory(buffer, sizeof buffer, &error);
    if (!current_run_file)
        return 0;
    auto* header = static_cast<RunFileHeader*>(GlobalLock(current_run_file));
    std::string names;
    // A name may fill its 13 bytes without a NUL, hence strnlen.
    for (WORD i = 0; i < header->entries_used; ++i)
        names += std::string(run_file_entries(header)[i].name, strnlen(run_file_entries(header)[i].name, 13)) + '\n';
    GlobalUnlock(current_run_file);
    // "A\nBC\n" yields "A", then "BC"; the search from 5 finds nothing and ends the loop.
    for (size_t at = 0, end; (end = names.find('\n', at)) != std::string::npos; at = end + 1) {
        DWORD length = 0;
        HGLOBAL member = read_file_to_handle(names.substr(at, end - at).c_str(), &length);
        if (member)
            GlobalFree(member);
    }
    free_run_file_directory();
    return 0;
}

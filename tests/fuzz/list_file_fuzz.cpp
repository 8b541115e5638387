// Feeds arbitrary bytes to PACKSMITH's list-file reader: the file is loaded,
// its lines walked and counted, each line read by number and cut into the
// names a run file gives its members and itself.
#include "fuzz_files.h"
#include "list_file.h"

#include "win/kernel_memory.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string dos = write_fuzz_input("FUZZ.LST", data, size);
    if (dos.empty())
        return 0;
    ListFileError error = ListFileError::None;
    HGLOBAL list = load_list_file(dos.c_str(), &error);
    if (!list)
        return 0;
    int entries = count_list_entries(list);
    int lines = 0;
    std::string line, name;
    for (ListCursor cursor; next_list_line(list, &cursor, &line); ++lines) {
        file_name_of_path(line, &name, 1);
        file_name_of_path(line, &name, 2);
    }
    std::string last;
    read_list_line(list, lines, &last);
    if (entries > lines)
        __builtin_trap(); // every entry is a line
    GlobalFree(list);
    return 0;
}

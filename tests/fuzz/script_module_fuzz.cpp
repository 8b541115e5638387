// Feeds arbitrary bytes to both module readers, the one over a block and the
// one over a file; they must agree on whether the bytes are a module.
#include "script/script_module.h"

#include "win/kernel_files.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "C:\\TMP\\FUZZ" + std::to_string(getpid()) + ".ZNX";
    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(size ? size : 1));
    if (size)
        std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    ScriptModule from_image, from_file;
    int image_result = read_znx_image_block(block, &from_image);
    GlobalFree(block);

    OFSTRUCT of{};
    HFILE file = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
    if (file == HFILE_ERROR)
        return 0;
    _lwrite(file, data, static_cast<UINT>(size));
    _lclose(file);
    int file_result = read_znx_file(path.c_str(), &from_file);
    free_script_module(&from_image);
    free_script_module(&from_file);
    if (image_result != file_result)
        std::abort();
    return 0;
}

// The C API's services for native handlers: the outside compressor.
#include "native_api.h"

#include "script/script.h"

int16_t api_compress(const char* source, const char* destination, const char* extra) noexcept
{
    return run_compressor(source, destination, extra, 0) == 0 ? 1 : 0;
}

int16_t api_expand(const char* source, const char* destination, const char* extra) noexcept
{
    return run_compressor(source, destination, extra, 1) == 0 ? 1 : 0;
}

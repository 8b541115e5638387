// Feeds arbitrary bytes to ZNFILEIO's PCX decoder and makes a bitmap and a
// palette of every packed DIB it returns, as LOAD and picture cells do.
#include "forms/forms.h"

#include <znfileio.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HGLOBAL dib = znfileio::decode_pcx_picture(znfileio::pcx_as_packed_dib, std::span<const BYTE>(data, size));
    DWORD pair = bitmap_value_from_dib(dib);
    DeleteObject(LOWORD(pair));
    DeleteObject(HIWORD(pair));
    return 0;
}

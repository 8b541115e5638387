// Feeds arbitrary bytes to the layer's icon-file reader at every index its
// directory claims (the first sixteen), and makes, draws and destroys an
// icon of each image it accepts, as ExtractIcon and a minimized form do.
#include "fuzz_canvas.h"
#include "user/cursors.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HDC canvas = fuzz_canvas(32, 32);
    std::span<const uint8_t> file(data, size);
    UINT claimed = size >= 6 ? static_cast<UINT>(data[4] | (data[5] << 8)) : 1;
    for (UINT index = 0; index < claimed && index < 16; ++index) {
        platform::CursorImage image;
        if (platform::read_icon_file_image(file, index, &image) != platform::IconFileImage::Found)
            continue;
        HICON icon = platform::create_icon_object(std::move(image));
        DrawIcon(canvas, 0, 0, icon);
        DestroyIcon(icon);
    }
    return 0;
}

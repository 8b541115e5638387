// PNG files of captured pixels, through libpng.
#include "display/png_writer.h"

#include <cstdio>
#include <png.h>

namespace platform {

// Checks the size and opens the file before packing the pixels into RGB bytes for libpng; a failed
// write or close removes the file, even one that stood at the path before.
bool write_png(const char* path, const std::vector<uint32_t>& pixels, int width, int height)
{
    if (!path || width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height)
        return false;
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        // The top byte is dropped: 0x00123456 becomes 0x12, 0x34, 0x56.
        rgb[i * 3] = static_cast<uint8_t>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
    }
    bool ok = png_image_write_to_stdio(&image, file, 0, rgb.data(), width * 3, nullptr) != 0;
    // fclose stands first so that it runs even after a failed write; it can itself fail while
    // flushing buffered data.
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        std::remove(path);
    return ok;
}

} // namespace platform

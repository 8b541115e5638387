// PNG output of a surface through libpng, one row at a time.
#include "gdi/surface_png.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace platform {

bool write_surface_png(const Surface& surface, const char* path)
{
    if (!surface.pixels || surface.width <= 0 || surface.height <= 0 || !path)
        return false;
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    std::vector<png_byte> row(static_cast<size_t>(surface.width) * 3);
    // libpng reports errors by longjmp; nothing with a destructor lives
    // between here and the writes below except `row`, made before.
    if (ok && setjmp(png_jmpbuf(png)) != 0)
        ok = false;
    else if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width), static_cast<png_uint_32>(surface.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < surface.height; ++y) {
            const uint32_t* pixels = surface.row(y);
            for (int x = 0; x < surface.width; ++x) {
                row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(pixels[x] >> 16);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(pixels[x] >> 8);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(pixels[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(file) == 0 && ok;
}

} // namespace platform

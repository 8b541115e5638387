// PNG output of a surface through libpng, one row at a time. libpng is
// opened at the first capture (kernel/lazy_libraries.h).
#include "gdi/surface_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "kernel/lazy_libraries.h"

namespace platform {

namespace {

#define FOR_EACH_PNG_FUNCTION(X)                                                                           \
    X(png_create_write_struct) X(png_create_info_struct) X(png_set_longjmp_fn) X(png_init_io)              \
    X(png_set_IHDR) X(png_write_info) X(png_write_row) X(png_write_end) X(png_destroy_write_struct)

struct PngFunctions {
    FOR_EACH_PNG_FUNCTION(LAZY_FUNCTION_MEMBER)
};

const PngFunctions* png_functions()
{
    static PngFunctions table;
    static const PngFunctions* bound =
        bind_function_table(host_library(ZENDREL_PNG_SONAME), {FOR_EACH_PNG_FUNCTION(LAZY_FUNCTION_NAME)}, table);
    return bound;
}

} // namespace

bool write_surface_png(const Surface& surface, const char* path)
{
    const PngFunctions* lib = png_functions();
    if (!lib || !surface.pixels || surface.width <= 0 || surface.height <= 0 || !path)
        return false;
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    png_structp png = lib->png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? lib->png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    std::vector<png_byte> row(static_cast<size_t>(surface.width) * 3);
    // libpng reports errors by longjmp; nothing with a destructor lives
    // between here and the writes below except `row`, made before. (This
    // is what png_jmpbuf does, through the bound function.)
    if (ok && setjmp(*lib->png_set_longjmp_fn(png, longjmp, sizeof(jmp_buf))) != 0)
        ok = false;
    else if (ok) {
        lib->png_init_io(png, file);
        lib->png_set_IHDR(png, info, static_cast<png_uint_32>(surface.width), static_cast<png_uint_32>(surface.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        lib->png_write_info(png, info);
        for (int y = 0; y < surface.height; ++y) {
            const uint32_t* pixels = surface.row(y);
            for (int x = 0; x < surface.width; ++x) {
                row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(pixels[x] >> 16);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(pixels[x] >> 8);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(pixels[x]);
            }
            lib->png_write_row(png, row.data());
        }
        lib->png_write_end(png, nullptr);
    }
    lib->png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return std::fclose(file) == 0 && ok;
}

} // namespace platform

// Writes the seed corpora of the picture readers' fuzz targets, one folder a
// target below the directory it is given:
//   bitmap_block/   BMP files of both headers at 1, 4, 8 and 24 bits, as
//                   ppmtobmp writes them, and a bitmap in the old raw format
//   pcx/            PCX files of every layout ppmtopcx writes
//   picture_block/  a bitmap and a metafile picture block (kind byte first)
//   form_file/      a form holding both pictures
//   icon_file/      an icon file of 16 x 16 and 32 x 32 images at 1, 4 and
//                   8 bits, as ppmtowinicon writes it
// The BMP, PCX and icon files come from netpbm, so the fuzzers start from what
// other programs write. Usage: fuzz_seeds <directory>; it ends with 1 when
// a seed cannot be made.
#include "forms/forms.h"
#include "shell/shell.h"
#include "support/icon_files.h"
#include "support/ppm_files.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::run_tool;

bool write_seed(const fs::path& path, const std::vector<BYTE>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<BYTE> read_seed(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The sample picture of that many colours, as a PPM in `directory`.
fs::path source_picture(const fs::path& directory, int colours)
{
    fs::path path = directory / ("source" + std::to_string(colours) + ".ppm");
    testing_support::write_ppm(path.string(), testing_support::sample_picture(colours, 21, 11));
    return path;
}

bool netpbm_seeds(const fs::path& seeds, const fs::path& scratch)
{
    const struct {
        const char* options;
        int colours;
        const char* name;
    } bmp[] = {
        {"-windows -bpp 1", 2, "windows1.bmp"}, {"-windows -bpp 4", 16, "windows4.bmp"},
        {"-windows -bpp 8", 200, "windows8.bmp"}, {"-windows -bpp 24", 1000, "windows24.bmp"},
        {"-os2 -bpp 1", 2, "os2_1.bmp"},         {"-os2 -bpp 4", 16, "os2_4.bmp"},
        {"-os2 -bpp 8", 200, "os2_8.bmp"},       {"-os2 -bpp 24", 1000, "os2_24.bmp"},
    }, pcx[] = {
        {"-planes 1", 2, "planes1.pcx"}, {"-planes 4", 16, "planes4.pcx"}, {"-packed", 4, "packed2.pcx"},
        {"-packed", 16, "packed4.pcx"},  {"-8bit", 200, "8bit.pcx"},       {"-24bit", 1000, "24bit.pcx"},
    };
    for (const auto& seed : bmp)
        if (!run_tool("ppmtobmp " + std::string(seed.options) + " '" + source_picture(scratch, seed.colours).string() +
                      "' > '" + (seeds / "bitmap_block" / seed.name).string() + "'"))
            return false;
    for (const auto& seed : pcx)
        if (!run_tool("ppmtopcx " + std::string(seed.options) + " '" + source_picture(scratch, seed.colours).string() +
                      "' > '" + (seeds / "pcx" / seed.name).string() + "'"))
            return false;
    return testing_support::write_icon_file((seeds / "icon_file" / "depths.ico").string(),
                                            {{16, 2}, {16, 16}, {16, 256}, {32, 2}, {32, 16}, {32, 256}});
}

// The old raw format: the 16-byte header, then the bitmap's bits.
std::vector<BYTE> raw_bitmap_block(HBITMAP bitmap)
{
    BITMAP shape{};
    GetObject(bitmap, sizeof shape, &shape);
    std::vector<BYTE> bits(static_cast<size_t>(shape.bmWidthBytes) * shape.bmHeight);
    GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
    ByteWriter out;
    out.u16(1);
    out.u16(static_cast<WORD>(shape.bmWidth));
    out.u16(static_cast<WORD>(shape.bmHeight));
    out.u16(static_cast<WORD>(shape.bmWidthBytes));
    out.u8(shape.bmPlanes);
    out.u8(shape.bmBitsPixel);
    out.append_zeros(6);
    out.append(bits.data(), bits.size());
    return out.bytes();
}

// A Picture/Text Box with the bitmap and a Button with a metafile picture.
HGLOBAL form_with_pictures(DWORD bitmap_pair, HGLOBAL metafile_picture)
{
    HGLOBAL record = new_form_record();
    int box = append_form_object(&record, static_cast<WORD>(ObjectKind::PictureTextBox), "Picture");
    int button = append_form_object(&record, static_cast<WORD>(ObjectKind::Button), "Drawing");
    LockedBlock<FormRecord> form(record);
    FormObject* objects = form_objects(form.get());
    objects[box].sub_kind = PICTURE_BITMAP;
    objects[box].data = LOWORD(bitmap_pair);
    objects[box].auxiliary = HIWORD(bitmap_pair);
    objects[button].sub_kind = PICTURE_METAFILE;
    objects[button].data = metafile_picture;
    return record;
}

HGLOBAL sample_metafile_picture()
{
    HDC recorder = CreateMetaFile(nullptr);
    Rectangle(recorder, 1, 2, 300, 200);
    Ellipse(recorder, 20, 30, 250, 180);
    TextOut(recorder, 10, 10, "Seed", 4);
    METAFILEPICT header{MM_ANISOTROPIC, 300, 200, CloseMetaFile(recorder)};
    HGLOBAL block = GlobalAlloc(GHND, sizeof header);
    *static_cast<METAFILEPICT*>(GlobalLock(block)) = header;
    GlobalUnlock(block);
    return block;
}

bool runtime_seeds(const fs::path& seeds)
{
    std::vector<BYTE> bmp = read_seed(seeds / "bitmap_block" / "windows4.bmp");
    DWORD bitmap = bitmap_from_block(bmp);
    if (!LOWORD(bitmap))
        return false;
    if (!write_seed(seeds / "bitmap_block" / "raw.blk", raw_bitmap_block(LOWORD(bitmap))))
        return false;
    HGLOBAL record = form_with_pictures(bitmap, sample_metafile_picture());
    ByteWriter form_image;
    std::string error;
    bool written = write_form_image(record, form_image, &error) &&
                   write_seed(seeds / "form_file" / "pictures.znl", form_image.bytes());
    for (int i = 0; written && i < 2; ++i) {
        LockedBlock<FormRecord> form(record);
        const FormObject& object = form_objects(form.get())[i];
        ByteWriter block;
        block.u8(static_cast<BYTE>(picture_kind(object.sub_kind)));
        written = write_picture_block(block, object, true, &error) &&
                  write_seed(seeds / "picture_block" / (i == 0 ? "bitmap.blk" : "metafile.blk"), block.bytes());
    }
    free_form_record(record);
    if (!written)
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <directory>\n");
        return 2;
    }
    create_runtime_heaps();
    screen_dpi_x = screen_dpi_y = 96;
    fs::path seeds = argv[1];
    for (const char* target : {"bitmap_block", "pcx", "picture_block", "form_file", "icon_file"})
        fs::create_directories(seeds / target);
    fs::path scratch = seeds / "sources";
    fs::create_directories(scratch);
    bool made = netpbm_seeds(seeds, scratch) && runtime_seeds(seeds);
    fs::remove_all(scratch);
    if (!made) {
        std::fprintf(stderr, "fuzz_seeds: a seed could not be made\n");
        return 1;
    }
    return 0;
}

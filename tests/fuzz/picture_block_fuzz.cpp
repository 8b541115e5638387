// Feeds arbitrary bytes to the reader of form-file picture blocks: the first
// byte picks the picture kind (even: bitmap, odd: metafile picture), the
// rest is the block. Whatever it reads is written back, in the form-file
// layout or as SAVE writes it, and the form-file block read again.
#include "forms/forms.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    WORD kind = data[0] % 2 ? PICTURE_METAFILE : PICTURE_BITMAP;
    std::span<const BYTE> block(data + 1, size - 1);
    HGLOBAL picture = 0, palette = 0;
    std::string error;
    if (!read_picture_block(block, kind, &picture, &palette, &error) || !picture)
        return 0;
    FormObject object{};
    object.sub_kind = kind;
    object.data = picture;
    object.auxiliary = palette;
    for (bool in_form_file : {true, false}) {
        ByteWriter out;
        if (!write_picture_block(out, object, in_form_file, &error) || !in_form_file)
            continue;
        HGLOBAL again = 0, again_palette = 0;
        if (read_picture_block(out.bytes(), kind, &again, &again_palette, &error))
            free_data_handle(again, again_palette, kind);
    }
    free_data_handle(object.data, object.auxiliary, kind);
    return 0;
}

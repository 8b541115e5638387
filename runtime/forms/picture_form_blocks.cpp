// The picture blocks of form files and object files: a bitmap as its BMP
// file image, a metafile picture as its 8-byte header (mapping mode,
// extents, a handle word that readers ignore; form files only) followed by
// the metafile bits;
// and the pictures read by name from members and files.
#include "forms/picture_files.h"

#include "forms/locked_block.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/metafile.h"

#include <cstring>

namespace {

// A metafile picture block around the metafile; 0 (the metafile deleted)
// when memory fails.
HGLOBAL metafile_picture_block(const METAFILEPICT& header, HMETAFILE metafile)
{
    if (!metafile)
        return 0;
    HGLOBAL block = GlobalAlloc(GHND, sizeof(METAFILEPICT));
    if (LockedBlock<METAFILEPICT> picture(block); picture) {
        *picture = header;
        picture->hMF = metafile;
        return block;
    }
    DeleteMetaFile(metafile);
    return 0;
}

} // namespace

void delete_metafile_value(HMETAFILE metafile) { DeleteMetaFile(metafile); }

BOOL read_picture_block(std::span<const BYTE> block, WORD picture_kind, HGLOBAL* data, HGLOBAL* palette,
                        std::string* error)
{
    *data = 0;
    *palette = 0;
    if (picture_kind == PICTURE_BITMAP) {
        DWORD pair = bitmap_from_block(block);
        *data = LOWORD(pair);
        *palette = HIWORD(pair);
        return TRUE;
    }
    if (picture_kind != PICTURE_METAFILE) {
        *error = "the picture kind is unknown";
        return FALSE;
    }
    METAFILEPICT header{};
    if (block.size() < sizeof header)
        return TRUE;
    std::memcpy(&header, block.data(), sizeof header);
    *data = metafile_picture_block(header, metafile_from_block(block.subspan(sizeof header)));
    return TRUE;
}

BOOL write_picture_block(ByteWriter& out, const FormObject& object, bool in_form_file, std::string* error)
{
    if (picture_kind(object.sub_kind) == PICTURE_BITMAP) {
        std::vector<BYTE> image = bmp_image_of_bitmap(object.data, object.auxiliary);
        if (image.empty()) {
            *error = "the bitmap cannot be written";
            return FALSE;
        }
        out.append(image.data(), image.size());
        return TRUE;
    }
    LockedBlock<METAFILEPICT> picture(object.data);
    if (!picture || picture.size() < sizeof(METAFILEPICT)) {
        *error = "the metafile picture is damaged";
        return FALSE;
    }
    // The metafile is turned into its bits for the write and back into a
    // metafile afterwards; the header keeps the new handle.
    HGLOBAL bits = GetMetaFileBits(picture->hMF);
    bool written = false;
    if (LockedBlock<const BYTE> bytes(bits); bytes) {
        // A handle means nothing in a file: its word is written as 0, so
        // the same form always saves to the same bytes.
        METAFILEPICT header = *picture;
        header.hMF = 0;
        if (in_form_file)
            out.record(header);
        out.append(bytes.get(), bytes.size());
        written = true;
    }
    picture->hMF = bits ? SetMetaFileBits(bits) : 0;
    if (!written)
        *error = "the metafile picture is damaged";
    return written;
}

HGLOBAL read_metafile_picture(HFILE file, LONG length)
{
    METAFILEPICT header{MM_ANISOTROPIC, 0, 0, 0};
    return metafile_picture_block(header, read_metafile_block(file, length));
}

DWORD read_bitmap_file(HFILE file, LONG length) { return read_bitmap_block(file, length); }

// Pictures: BMP files and packed DIBs, the old raw bitmap format, metafile
// blocks, PCX files, and the conversions between DIBs, bitmaps and palettes
// that the form files, the picture files, SAVE/LOAD and the clipboard share.
//
// A packed DIB is one movable global block: a 40-byte BITMAPINFOHEADER, its
// colour table of RGBQUADs, then the bits. Core (12-byte) headers are widened
// to this form when read; nothing in memory carries a core header. A bitmap
// value travels as a pair: bitmap in the low word, palette (0 = none) in the
// high word.
#pragma once

#include "byte_reader.h"
#include "form_record.h"

#include "win/gdi_bitmaps.h"
#include "win/types.h"

#include <span>
#include <string>
#include <vector>

inline constexpr WORD BMP_FILE_TYPE = 0x4D42; // "BM"
inline constexpr DWORD PLACEABLE_METAFILE_KEY = 0x9AC6CDD7;
inline constexpr DWORD PLACEABLE_METAFILE_HEADER_SIZE = 22;

inline DWORD picture_pair(HBITMAP bitmap, HPALETTE palette)
{
    return static_cast<DWORD>(bitmap) | (static_cast<DWORD>(palette) << 16);
}

// The sizes of the headers that begin with the 40-byte BITMAPINFOHEADER's
// fields: 40 itself and the longer ones that tools write today (52 and 56
// with colour masks, 108 and 124 with colour spaces). A BMP file's header of
// a longer size is read as its first 40 bytes; its further fields are not
// read (colour spaces are not managed).
inline bool is_info_header_size(DWORD size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Colours of a 40-byte header (its biClrUsed when not 0) or a 12-byte core
// header, by bit count otherwise: 1 -> 2, 4 -> 16, 8 -> 256, anything else 0.
// The header is read from its first bytes; an unknown size gives 0.
DWORD dib_colour_count(const void* header);
// The colour table's bytes: count x 4 (40-byte header) or count x 3 (core).
DWORD dib_colour_table_size(const void* header);

// Where the parts of a packed DIB lie. The rows are what width, height and
// bit count need (whole 32-bit words per row), whatever biSizeImage says.
struct DibLayout {
    DWORD colours;     // entries of the colour table
    DWORD table_size;  // its bytes (RGBQUADs)
    DWORD rows_size;   // bytes of the rows
    DWORD bits_offset; // the header and the table
};
// The layout of a 40-byte header whose fields the layer can hold: width and
// height (of either sign) from 1 to BITMAP_MAX_SIDE, 1, 4, 8 or 24 bits per
// pixel, at most the colours that the bit count indexes (256 for 24 bits).
// FALSE for any other header, and when header, table and rows together pass
// GLOBAL_MAX_BLOCK; every size is computed in 64 bits, so none wraps.
BOOL dib_layout(const BITMAPINFOHEADER& header, DibLayout* layout);

// A packed DIB made from the image of a BMP file (file header first): room
// for the rows that the header's fields need, or for biSizeImage bytes when
// that is more, and biSizeImage set to that room. Bits that the image lacks
// stay zero (black in a picture whose first colour is black). Run-length
// coded bits (BI_RLE8, BI_RLE4) are expanded into a plain DIB. 0 for a short
// or unknown header, one that dib_layout refuses, a biSizeImage that takes
// the block past GLOBAL_MAX_BLOCK, or when memory fails.
HGLOBAL packed_dib_from_bmp_image(std::span<const BYTE> image);
// The device-dependent bitmap of a packed DIB for the screen, the palette
// (0 = none) realised while it is made; 0 for a 0 block, a header that
// dib_layout refuses, or a block too short for the header, colour table and
// rows.
HBITMAP bitmap_from_dib(HGLOBAL dib, HPALETTE palette);
// The bitmap value of a packed DIB, which it frees: pair (bitmap, palette
// from its colour table), or 0.
DWORD bitmap_value_from_dib(HGLOBAL dib);
// A palette from the DIB's colour table; for a 24-bit DIB without one the
// fixed 256-colour palette; otherwise, and for a DIB that bitmap_from_dib
// would refuse, 0.
HPALETTE palette_from_dib(HGLOBAL dib);
// A packed DIB of the bitmap with the given compression and bit count (0 =
// the bitmap's planes x bits per pixel), through the palette (0 = the stock
// default palette); 0 on failure.
HGLOBAL dib_from_bitmap(HBITMAP bitmap, DWORD compression, WORD bit_count, HPALETTE palette);
// StretchDIBits of a packed DIB; with a 0 block the destination gets a
// PatBlt with the raster operation. A DIB that bitmap_from_dib would refuse
// draws nothing (FALSE).
BOOL draw_dib(HDC hdc, int x, int y, int width, int height, HGLOBAL dib, int xsource, int ysource, int source_width,
              int source_height, DWORD rop);
// A new palette with the same entries; 0 for 0 entries.
HPALETTE copy_palette(HPALETTE palette);

// A bitmap block in memory: a BMP file image, or the old raw format (16-byte
// header, then device-dependent bits). Pair (bitmap, palette); 0 when it
// holds no picture.
DWORD bitmap_from_block(std::span<const BYTE> block);
// The metafile of a metafile block in memory (a placeable header in front is
// skipped); 0 when it is not a metafile or memory fails.
HMETAFILE metafile_from_block(std::span<const BYTE> block);
// The BMP file image of a bitmap (file header, then the packed DIB, whose
// allocated size the file size counts); empty when it cannot be made.
std::vector<BYTE> bmp_image_of_bitmap(HBITMAP bitmap, HPALETTE palette);

// The same from an open file at its position.
DWORD read_bitmap_block(HFILE file, LONG size);
HMETAFILE read_metafile_block(HFILE file, LONG size);
// The packed-DIB block of header and colour table, the file left at the
// bits; 0 on a short read or an unknown header size.
HGLOBAL read_dib_header(HFILE file);
// The bitmap of a BMP file at the position (file -1 = none); its palette
// through `palette`.
HBITMAP read_dib_file(HFILE file, HPALETTE* palette);
// Writes the bitmap as a BMP file; the file size written into its header, 0
// when nothing was written (file -1, bitmap 0, or failure).
DWORD write_bmp_file(HFILE file, HBITMAP bitmap, HPALETTE palette);

// A PCX file (run-file member or disk file), decoded by ZNFILEIO, as a pair
// (bitmap, palette), or 0 when it cannot be read or is not a PCX picture.
DWORD load_pcx_file(const char* name);

// Pictures in form files: a bitmap block (sub-kind 2) or a metafile picture
// (sub-kind 3). Reading gives the data handle and, for a bitmap, its
// palette (a block that holds no picture gives 0 handles); writing appends
// the block: in a form file a metafile picture keeps its 8-byte header, in an
// object file (SAVE) only the metafile's bits are written. Both answer FALSE
// with the reason when the picture is damaged or cannot be written.
BOOL read_picture_block(std::span<const BYTE> block, WORD picture_kind, HGLOBAL* data, HGLOBAL* palette,
                        std::string* error);
BOOL write_picture_block(ByteWriter& out, const FormObject& object, bool in_form_file, std::string* error);

// A metafile picture (an 8-byte block: mapping mode, extents, metafile) or a
// bitmap (the bitmap in the low word, its palette in the high word) read
// from an open file at its position; 0 when it holds no picture.
HGLOBAL read_metafile_picture(HFILE file, LONG length);
DWORD read_bitmap_file(HFILE file, LONG length);

// Deletes the metafile of a metafile value.
void delete_metafile_value(HMETAFILE metafile);

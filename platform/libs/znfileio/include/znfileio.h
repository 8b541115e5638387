// ZNFILEIO: transfers of blocks larger than 64 KB between files and memory,
// and PCX pictures decoded into packed DIBs.
//
// The programs import it by ordinal:
// - Ordinals 2 and 3 read and write a 32-bit count of bytes between an open
//   file and a buffer (file handle, buffer, count). They are the layer's
//   _hread and _hwrite (win/kernel_files.h), which move counts of any size
//   already; callers use those directly.
// - Ordinal 4 is decode_pcx_picture. It takes the PCX file's bytes where the
//   ordinal takes its name: the caller reads the file from wherever it keeps
//   it (a member of a run file or a file on disk), of which this library
//   knows nothing.
#pragma once

#include <windows.h>

#include <span>

namespace znfileio {

// The first argument of ordinal 4 is the clipboard format of the picture it
// returns. 8 (CF_DIB), a packed DIB, is the one form it makes: a movable
// global block holding a 40-byte BITMAPINFOHEADER (biClrUsed and
// biSizeImage filled in), its colour table of RGBQUADs, then the rows, bottom
// row first, each padded to a whole 32-bit word.
inline constexpr WORD pcx_as_packed_dib = CF_DIB;

// Ordinal 4: the picture of a PCX file in the form `format` names. Layouts:
// 1 bit in 1 to 4 planes and 2 or 4 bits in one plane (colours from the
// header's map; a monochrome picture whose two colours are both black is
// black and white), 8 bits in one plane (256 colours behind the 0x0C mark
// that ends the file) and 8 bits in 3 planes (red, green and blue lines, a
// 24-bit DIB). The DIB has 1 bit per pixel for monochrome, 4 for up to 16
// colours, else 8 or 24. Returns 0 for a format other than CF_DIB, for bytes
// that are not a run-length coded PCX picture of these layouts or end before
// its last line, for a picture wider or taller than BITMAP_MAX_SIDE or whose
// DIB passes GLOBAL_MAX_BLOCK, and when memory fails.
HGLOBAL decode_pcx_picture(WORD format, std::span<const BYTE> file);

} // namespace znfileio

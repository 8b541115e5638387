// Clipboard formats whose handles are not global blocks: bitmaps, palettes
// and metafile pictures are program-local objects, so the clipboard keeps
// them as shareable blocks that any program can turn back into an object.
//
// Block layouts (little-endian):
//   CF_BITMAP        int16 width, int16 height, uint8 planes, uint8 bits per
//                    pixel, then width * height 32-bit pixels, top row first
//   CF_PALETTE       uint16 number of entries
//   CF_METAFILEPICT  METAFILEPICT (hMF 0), then the metafile's bits
#pragma once

#include "win/types.h"

namespace platform {

bool is_object_format(UINT format);

// A shareable block holding a copy of the object `data` of format; 0 when
// data is no object of that format or no block can be had.
HGLOBAL object_to_shared_block(UINT format, HANDLE data);
// A new object of this program from a block made by object_to_shared_block;
// 0 when the block is damaged or no object can be made.
HANDLE object_from_shared_block(UINT format, HGLOBAL block);
// Deletes an object of format that the clipboard holds in this program.
void delete_clipboard_object(UINT format, HANDLE object);

} // namespace platform

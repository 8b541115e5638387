// PCX pictures by name: the file's bytes (a run-file member or a disk file)
// decoded by ZNFILEIO into a packed DIB, and the bitmap and palette made
// from it.
#include "forms/picture_files.h"

#include "forms/locked_block.h"
#include "forms/run_file_reader.h"
#include "forms/wait_cursor.h"

#include "win/kernel_memory.h"

#include <znfileio.h>

#include <algorithm>

DWORD load_pcx_file(const char* name)
{
    HCURSOR previous = show_wait_cursor();
    DWORD length = 0;
    HGLOBAL file = read_file_to_handle(name, &length);
    HGLOBAL dib = 0;
    if (LockedBlock<const BYTE> bytes(file); bytes)
        dib = znfileio::decode_pcx_picture(znfileio::pcx_as_packed_dib,
                                           std::span(bytes.get(), std::min<DWORD>(length, bytes.size())));
    GlobalFree(file);
    // The library need not count the colours of its DIB; the palette does.
    if (LockedBlock<BITMAPINFOHEADER> header(dib); header && header.size() >= sizeof(BITMAPINFOHEADER) &&
                                                     header->biClrUsed == 0)
        header->biClrUsed = dib_colour_count(header.get());
    DWORD pair = bitmap_value_from_dib(dib);
    restore_cursor(previous);
    return pair;
}

// Feeds arbitrary bytes to the metafile reader and plays whatever it
// accepts onto a small colour bitmap, so every record handler meets damaged
// parameters, objects and DIBs.
#include "fuzz_canvas.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HDC canvas = fuzz_canvas(64, 48);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size ? size : 1));
    if (!block)
        return 0;
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    HMETAFILE metafile = SetMetaFileBits(block);
    if (!metafile) {
        GlobalFree(block);
        return 0;
    }
    int saved = SaveDC(canvas);
    PlayMetaFile(canvas, metafile);
    RestoreDC(canvas, saved);
    DeleteMetaFile(metafile);
    return 0;
}

// Release of typed values.
#include "shell/typed_values.h"

#include "shell/form_seams.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"

#include <cstring>

// Frees a value by the means its type needs: GDI deletion for a bitmap and its palette, metafile
// and header block for a metafile, plain global memory otherwise.
void free_data_handle(HGLOBAL data, HGLOBAL palette, WORD type)
{
    if (!data && !palette)
        return;
    if (type == VALUE_BITMAP) {
        if (data)
            DeleteObject(data);
        if (palette)
            DeleteObject(palette);
        return;
    }
    if (type == VALUE_METAFILE) {
        HMETAFILE metafile = 0;
        if (auto* header = static_cast<const BYTE*>(GlobalLock(data))) {
            // The metafile's handle lies at byte 6; in a shorter block it stays 0 and only the
            // block is freed.
            if (GlobalSize(data) >= 8)
                std::memcpy(&metafile, header + 6, sizeof metafile);
            GlobalUnlock(data);
        }
        GlobalFree(data);
        if (metafile)
            delete_metafile_value(metafile);
        return;
    }
    if (data)
        GlobalFree(data);
}

// Picture and text files drawn by name into a rectangle (the picture cells
// of tables).
#include "forms/forms.h"

#include "shell/file_loaders.h"
#include "shell/object_drawing.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/metafile.h"
#include "win/user.h"

#include <cstring>

namespace {

enum class PictureFile { Text, Metafile, Bitmap, Pcx };

struct PictureExtension {
    const char* extension;
    PictureFile kind;
};

constexpr PictureExtension picture_extensions[] = {
    {".TXT", PictureFile::Text},
    {".WMF", PictureFile::Metafile},
    {".BMP", PictureFile::Bitmap},
    {".PCX", PictureFile::Pcx},
};

constexpr COLORREF DEFAULT_TEXT_COLOUR = 0xFF000000;

void draw_text_file(HDC hdc, const char* name, RECT rect, COLORREF colour)
{
    HGLOBAL text = load_text_file(name);
    if (LockedBlock<const char> chars(text); chars) {
        int saved = SaveDC(hdc);
        SetTextColor(hdc, colour == DEFAULT_TEXT_COLOUR ? GetSysColor(COLOR_WINDOWTEXT) : colour);
        DrawText(hdc, chars.get(), -1, &rect, DT_NOPREFIX);
        RestoreDC(hdc, saved);
    }
    GlobalFree(text);
}

void draw_bitmap_value(HDC hdc, DWORD pair, const RECT& rect)
{
    HBITMAP bitmap = LOWORD(pair);
    HPALETTE palette = HIWORD(pair);
    if (bitmap) {
        HCURSOR previous = show_wait_cursor();
        draw_bitmap_fitted(hdc, bitmap, palette, rect.left, rect.top, rect.right - rect.left - 1,
                           rect.bottom - rect.top - 1, TRUE, SRCCOPY);
        restore_cursor(previous);
    }
    DeleteObject(bitmap);
    DeleteObject(palette);
}

void draw_metafile_file(HDC hdc, const char* name, const RECT& rect)
{
    HGLOBAL block = load_metafile_picture(name);
    if (LockedBlock<const METAFILEPICT> picture(block); picture) {
        int saved = SaveDC(hdc);
        set_metafile_mapping(hdc, *picture, POINT{rect.left, rect.top}, POINT{rect.right, rect.bottom});
        PlayMetaFile(hdc, picture->hMF);
        RestoreDC(hdc, saved);
    }
    free_data_handle(block, 0, VALUE_METAFILE);
}

} // namespace

void draw_picture_file(HDC hdc, const char* name, const RECT& rect, COLORREF text_colour)
{
    size_t length = std::strlen(name);
    if (length <= 4)
        return;
    for (const PictureExtension& entry : picture_extensions) {
        if (lstrcmpi(name + length - 4, entry.extension) != 0)
            continue;
        switch (entry.kind) {
        case PictureFile::Text:
            draw_text_file(hdc, name, rect, text_colour);
            return;
        case PictureFile::Metafile:
            draw_metafile_file(hdc, name, rect);
            return;
        case PictureFile::Bitmap:
            draw_bitmap_value(hdc, load_bitmap_file(name), rect);
            return;
        case PictureFile::Pcx:
            draw_bitmap_value(hdc, load_pcx_file(name), rect);
            return;
        }
    }
}

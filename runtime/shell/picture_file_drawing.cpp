// Picture and text files drawn by name into a rectangle (the picture cells
// of tables), on the screen or on a printer during a band.
#include "forms/forms.h"

#include "shell/file_loaders.h"
#include "shell/form_printing.h"
#include "shell/object_drawing.h"

#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/metafile.h"
#include "win/user.h"

#include <cstring>

namespace {

// Draws a file according to the extension at the end of its name. draw_file looks the extension
// up, checks on a printer whether the current band takes that kind, and hands over to the text,
// metafile or bitmap drawer. The drawers also release what was loaded, once the drawing is done.
// An unknown extension draws nothing.
enum class PictureFile { Text, Metafile, Bitmap, Pcx };

struct PictureExtension {
    // Compared with the last four characters of the name, so an entry has to be a dot and three
    // letters.
    const char* extension;
    PictureFile kind;
};

constexpr PictureExtension picture_extensions[] = {
    {".TXT", PictureFile::Text},
    {".WMF", PictureFile::Metafile},
    {".BMP", PictureFile::Bitmap},
    {".PCX", PictureFile::Pcx},
};

// RGB() leaves the high byte 0, so this value cannot be mistaken for a real black, RGB(0, 0, 0).
constexpr COLORREF DEFAULT_TEXT_COLOUR = 0xFF000000;

// Where the file is drawn: a printer draws texts only in bands that take
// text and pictures only in bands that take graphics, bitmaps through the
// printer's bitmap drawer and metafiles into device coordinates.
enum class Device { Screen, Printer };

void draw_text_file(HDC hdc, const char* name, RECT rect, COLORREF colour)
{
    HGLOBAL text = load_text_file(name);
    // The lock lives in the scope of the if, so it ends before the block is freed below.
    if (LockedBlock<const char> chars(text); chars) {
        int saved = SaveDC(hdc);
        SetTextColor(hdc, colour == DEFAULT_TEXT_COLOUR ? GetSysColor(COLOR_WINDOWTEXT) : colour);
        DrawText(hdc, chars.get(), -1, &rect, DT_NOPREFIX);
        RestoreDC(hdc, saved);
    }
    GlobalFree(text);
}

// Owns both handles of the pair, the bitmap in the low word and the palette in the high word, and
// deletes them after drawing.
void draw_bitmap_value(HDC hdc, DWORD pair, const RECT& rect, Device device)
{
    HBITMAP bitmap = LOWORD(pair);
    HPALETTE palette = HIWORD(pair);
    if (bitmap) {
        HCURSOR previous = show_wait_cursor();
        auto draw = device == Device::Printer ? print_bitmap : draw_bitmap_fitted;
        draw(hdc, bitmap, palette, rect.left, rect.top, rect.right - rect.left - 1, rect.bottom - rect.top - 1, TRUE,
             SRCCOPY);
        restore_cursor(previous);
    }
    DeleteObject(bitmap);
    DeleteObject(palette);
}

void draw_metafile_file(HDC hdc, const char* name, const RECT& rect, Device device)
{
    HGLOBAL block = load_metafile_picture(name);
    if (LockedBlock<const METAFILEPICT> picture(block); picture) {
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        // The viewport set below is in device units; a printer rectangle is in logical units and
        // needs converting first.
        if (device == Device::Printer)
            LPtoDP(hdc, corners, 2);
        int saved = SaveDC(hdc);
        set_metafile_mapping(hdc, *picture, corners[0], corners[1]);
        PlayMetaFile(hdc, picture->hMF);
        RestoreDC(hdc, saved);
    }
    free_data_handle(block, 0, VALUE_METAFILE);
}

void draw_file(HDC hdc, const char* name, const RECT& rect, COLORREF text_colour, Device device)
{
    size_t length = std::strlen(name);
    // Leaves at least one character before the extension, and keeps name + length - 4 from
    // pointing before the start of a short name.
    if (length <= 4)
        return;
    for (const PictureExtension& entry : picture_extensions) {
        if (lstrcmpi(name + length - 4, entry.extension) != 0)
            continue;
        bool is_text = entry.kind == PictureFile::Text;
        if (device == Device::Printer) {
            // Noted before the band test, so a picture counts even in a band that skips it.
            if (!is_text)
                pictures_seen = 1;
            if (!(is_text ? band_takes_text : band_takes_graphics))
                return;
        }
        switch (entry.kind) {
        case PictureFile::Text:
            draw_text_file(hdc, name, rect, text_colour);
            return;
        case PictureFile::Metafile:
            draw_metafile_file(hdc, name, rect, device);
            return;
        case PictureFile::Bitmap:
            draw_bitmap_value(hdc, load_bitmap_file(name), rect, device);
            return;
        case PictureFile::Pcx:
            draw_bitmap_value(hdc, load_pcx_file(name), rect, device);
            return;
        }
    }
}

} // namespace

void draw_picture_file(HDC hdc, const char* name, const RECT& rect, COLORREF text_colour)
{
    draw_file(hdc, name, rect, text_colour, Device::Screen);
}

void print_picture_file(HDC hdc, const char* name, const RECT& rect, COLORREF text_colour)
{
    draw_file(hdc, name, rect, text_colour, Device::Printer);
}

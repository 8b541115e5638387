// Bitmaps fitted into a rectangle and metafiles played into one (see
// object_drawing.h). A colour bitmap is stretched in colour on any device:
// the blit converts between formats, so no monochrome copy of its raw bits
// (which would garble it) is ever made.
#include "shell/object_drawing.h"

#include "forms/forms.h"

#include "win/gdi_bitmaps.h"

// Fits bitmaps into a rectangle and plays metafiles into one. With fit set a picture is shrunk but
// not enlarged; without it, it fills the box. draw_bitmap_fitted gets the size and palette from
// bitmap_to_draw and the destination from place_picture, then stretches through a memory DC.
// play_metafile_picture converts the rectangle to device units before set_metafile_mapping changes
// the mapping it depends on.
PicturePlacement place_picture(int picture_width, int picture_height, const PicturePlacement& box, BOOL fit)
{
    // Shrink to the width, then to the height, with 32-bit products; centre
    // what is narrower or lower.
    PicturePlacement p = box;
    if (!fit || picture_width <= 0 || picture_height <= 0)
        return p;
    if (picture_width <= box.width) {
        p.width = picture_width;
        p.height = picture_height;
        p.x = box.x + (box.width - picture_width) / 2;
    } else {
        p.width = box.width;
        // A 400 x 300 picture in a width of 200 gets 300 * 200 / 400 = 150; the product 60000
        // would overflow a 16-bit int.
        p.height = static_cast<int>(LONG{picture_height} * box.width / picture_width);
        p.x = box.x;
    }
    if (p.height <= box.height) {
        p.y = box.y + (box.height - p.height) / 2;
        return p;
    }
    p.height = box.height;
    // Starts again from the picture's own size to keep its proportions: 100 x 400 in 200 x 200
    // gives a width of 100 * 200 / 400 = 50, with 75 left on each side.
    p.width = static_cast<int>(LONG{picture_width} * box.height / picture_height);
    p.y = box.y;
    p.x = p.width < box.width ? box.x + (box.width - p.width) / 2 : box.x;
    return p;
}

bool bitmap_to_draw(HBITMAP bitmap, HPALETTE* palette, BITMAP* info)
{
    if (!*palette)
        *palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    return bitmap && GetObject(bitmap, sizeof *info, info) != 0;
}

void draw_bitmap_fitted(HDC hdc, HBITMAP bitmap, HPALETTE palette, int x, int y, int width, int height, BOOL fit,
                        DWORD rop)
{
    BITMAP info{};
    if (!bitmap_to_draw(bitmap, &palette, &info))
        return;
    PicturePlacement dest = place_picture(info.bmWidth, info.bmHeight, {x, y, width, height}, fit);

    HPALETTE old_palette = SelectPalette(hdc, palette, FALSE);
    RealizePalette(hdc);
    bool is_monochrome = info.bmPlanes == 1 && info.bmBitsPixel == 1;
    // BLACKONWHITE keeps the black lines of a monochrome picture when rows are merged;
    // COLORONCOLOR simply drops rows, as combining colour bits would change the colours.
    int old_mode = SetStretchBltMode(hdc, is_monochrome ? BLACKONWHITE : COLORONCOLOR);
    HDC memory = CreateCompatibleDC(hdc);
    HPALETTE memory_palette = SelectPalette(memory, palette, FALSE);
    HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
    StretchBlt(hdc, dest.x, dest.y, dest.width, dest.height, memory, 0, 0, info.bmWidth, info.bmHeight, rop);
    SelectObject(memory, old_bitmap);
    SelectPalette(memory, memory_palette, FALSE);
    DeleteDC(memory);
    SetStretchBltMode(hdc, old_mode);
    SelectPalette(hdc, old_palette, FALSE);
}

// The corners must be in device units. The mode is set first, because the viewport extent counts
// only in MM_ISOTROPIC and MM_ANISOTROPIC.
void set_metafile_mapping(HDC hdc, const METAFILEPICT& picture, POINT top_left, POINT bottom_right)
{
    SetMapMode(hdc, picture.mm);
    SetViewportOrg(hdc, top_left.x, top_left.y);
    SetViewportExt(hdc, bottom_right.x - top_left.x - 1, bottom_right.y - top_left.y - 1);
    SetWindowOrg(hdc, 0, 0);
}

void play_metafile_picture(HDC hdc, HGLOBAL picture_block, const RECT& rect)
{
    LockedBlock<METAFILEPICT> picture{picture_block};
    if (!picture || picture.size() < sizeof(METAFILEPICT))
        return;
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    LPtoDP(hdc, corners, 2);
    int saved = SaveDC(hdc);
    set_metafile_mapping(hdc, *picture, corners[0], corners[1]);
    PlayMetaFile(hdc, picture->hMF);
    RestoreDC(hdc, saved);
}

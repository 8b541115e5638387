// GDI: bitmaps, DIBs and palettes.
#pragma once

#include "win/kernel_memory.h"
#include "win/types.h"

#pragma pack(push, 1)
struct BITMAP {
    int16_t bmType;
    int16_t bmWidth;
    int16_t bmHeight;
    int16_t bmWidthBytes; // bytes per row of the bits, rounded up to a WORD
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    FarPtr bmBits; // 0 from GetObject: the layer keeps the bits itself
};
#pragma pack(pop)
static_assert(sizeof(BITMAP) == 14);
typedef BITMAP* LPBITMAP;

// Bits (when given) are rows of bmWidthBytes, top row first; 1-bit rows hold
// 1 for white; 24/32-bit rows hold blue, green, red (and a fourth byte).
// 0 for a size of 0 or above 32767, or a format other than 1x1 or 1x32.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_pixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bitmap);
// A bitmap in the DC's format: colour for a display or a memory DC holding a
// colour bitmap, monochrome for a memory DC holding its initial 1x1 bitmap.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int xsource, int ysource, DWORD rop);

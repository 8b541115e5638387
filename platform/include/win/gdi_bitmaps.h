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

// Device-independent bitmaps. A packed DIB is a BITMAPINFOHEADER (or the
// older BITMAPCOREHEADER), its colour table, then the bits: rows bottom-up,
// each padded to a whole DWORD.
#pragma pack(push, 1)
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

struct RGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
};
static_assert(sizeof(RGBTRIPLE) == 3);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // negative: rows top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct BITMAPCOREHEADER {
    DWORD bcSize;
    WORD bcWidth;
    WORD bcHeight;
    WORD bcPlanes;
    WORD bcBitCount;
};
static_assert(sizeof(BITMAPCOREHEADER) == 12);

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct BITMAPCOREINFO {
    BITMAPCOREHEADER bmciHeader;
    RGBTRIPLE bmciColors[1];
};

struct BITMAPFILEHEADER {
    WORD bfType; // "BM"
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
static_assert(sizeof(PALETTEENTRY) == 4);

struct LOGPALETTE {
    WORD palVersion; // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};
#pragma pack(pop)
typedef BITMAPINFO* LPBITMAPINFO;
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;
typedef LOGPALETTE* LPLOGPALETTE;
typedef PALETTEENTRY* LPPALETTEENTRY;

#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L

#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

#define CBM_INIT 0x04L

// The widest or tallest bitmap or DIB the layer makes: the records that carry
// a side (BITMAP, BITMAPCOREHEADER) hold it as a signed 16-bit count.
#define BITMAP_MAX_SIDE 32767

#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

// Bitmaps. GetBitmapBits and SetBitmapBits use CreateBitmap's layout.
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);
// A size in 0.1 mm that the bitmap carries for programs; GDI does not use it.
DWORD SetBitmapDimension(HBITMAP bitmap, int width, int height);
DWORD GetBitmapDimension(HBITMAP bitmap);
HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height);
// A BITMAP resource of the instance (a packed DIB) as a bitmap for the
// screen; 0 when there is no such resource or it is not a DIB.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// Blits. Stretch modes say how rows and columns that a shrink drops are merged.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int xsource, int ysource,
                int source_width, int source_height, DWORD rop);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);

// DIBs. `usage` says whether the colour table holds colours or indices into
// the DC's palette. Scan lines count from the bottom of the DIB.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Without `bits`, fills in the header's image size and colour table only.
// Returns the scan lines copied, 0 on failure.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int xsource, int ysource, UINT start,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int xsource, int ysource, int source_width,
                  int source_height, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

// Palettes (version 0x300). The screen shows every colour exactly.
HPALETTE CreatePalette(const LOGPALETTE* palette);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
void AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
BOOL ResizePalette(HPALETTE palette, UINT count);
// 0xFFFF for a bad palette.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL force_background);
// Realising a window's palette in the foreground makes it the system
// palette; when that changes it, every top-level window gets
// WM_PALETTECHANGED with the realising window. Returns the entries mapped.
UINT RealizePalette(HDC hdc);
int UpdateColors(HDC hdc);
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);

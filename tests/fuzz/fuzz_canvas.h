// The canvas that fuzz targets draw what they read onto: a memory DC with a
// colour bitmap of the screen selected, made once and kept for the run.
#pragma once

#include <windows.h>

inline HDC fuzz_canvas(int width, int height)
{
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    SelectObject(dc, CreateCompatibleBitmap(screen, width, height));
    DeleteDC(screen);
    return dc;
}

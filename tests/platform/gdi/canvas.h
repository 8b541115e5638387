// A memory DC on a colour bitmap for GDI tests, with pixel grids as text:
// each pixel becomes one character by its colour, rows joined by '\n'.
#pragma once

#include <map>
#include <string>

#include "win/gdi.h"
#include "win/gdi_bitmaps.h"

struct Canvas {
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ previous = 0;
    int width = 0;
    int height = 0;

    Canvas(int w, int h, COLORREF background = RGB(255, 255, 255)) : width(w), height(h)
    {
        HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, w, h);
        DeleteDC(screen);
        previous = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(background);
        RECT all{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas()
    {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // '.' white, '#' black, 'g' light gray, 'r' red, 'b' blue, others '?'
    // (extra colours by `names`).
    std::string grid(const std::map<COLORREF, char>& names = {}) const
    {
        std::map<COLORREF, char> all{{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'}, {RGB(192, 192, 192), 'g'},
                                     {RGB(255, 0, 0), 'r'},     {RGB(0, 0, 255), 'b'}};
        for (const auto& [color, name] : names)
            all[color] = name;
        std::string out;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                auto it = all.find(GetPixel(dc, x, y));
                out += it == all.end() ? '?' : it->second;
            }
            out += '\n';
        }
        return out;
    }
};

// Rows given one string each, joined as Canvas::grid gives them.
inline std::string rows(std::initializer_list<const char*> lines)
{
    std::string out;
    for (const char* line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

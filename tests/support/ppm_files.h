// Pictures exchanged with netpbm's tools as binary PPM files (P6, 255
// levels), and sample pictures of a given number of colours for the tools
// to turn into other formats.
#pragma once

#include "win/gdi.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// Pixels as rows from the top, each pixel 0x00BBGGRR.
using PixelRows = std::vector<std::vector<COLORREF>>;

// A picture that uses `colours` distinct colours (at most 256) in turn, or
// for more than 256 a field of many colours.
inline PixelRows sample_picture(int colours, int width, int height)
{
    PixelRows rows(height, std::vector<COLORREF>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int i = (x + y * width) % colours;
            rows[y][x] = colours > 256 ? RGB(x * 12, y * 23, (x * 7 + y * 13) % 256)
                                       : RGB((i * 37) % 256, (i * 91 + 50) % 256, (i * 53 + 20) % 256);
        }
    return rows;
}

inline void write_ppm(const std::string& path, const PixelRows& rows)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << rows[0].size() << " " << rows.size() << "\n255\n";
    for (const auto& row : rows)
        for (COLORREF colour : row)
            out << static_cast<char>(GetRValue(colour)) << static_cast<char>(GetGValue(colour))
                << static_cast<char>(GetBValue(colour));
}

// The pixels of a binary PPM; empty when the file is none.
inline PixelRows read_ppm(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, levels = 0;
    if (!(in >> magic >> width >> height >> levels) || magic != "P6" || levels != 255 || width <= 0 || height <= 0)
        return {};
    in.get(); // the one blank after the header
    PixelRows rows(height, std::vector<COLORREF>(width));
    for (auto& row : rows)
        for (COLORREF& colour : row) {
            unsigned char rgb[3];
            if (!in.read(reinterpret_cast<char*>(rgb), 3))
                return {};
            colour = RGB(rgb[0], rgb[1], rgb[2]);
        }
    return rows;
}

// Runs a command line of the tools through the shell, what they say on
// standard error thrown away; true when it ends with status 0.
inline bool run_tool(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

} // namespace testing_support

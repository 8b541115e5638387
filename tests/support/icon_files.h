// Icon files (".ICO") made by netpbm's ppmtowinicon from sample pictures,
// and their pixels as ImageMagick reads them.
#pragma once

#include "support/ppm_files.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// One image of an icon file: its side and the colours of its picture, by
// which ppmtowinicon chooses 1 bit per pixel (2 colours), 4 (16) or 8 (256).
struct IconPicture {
    int side;
    int colours;
};

// Whether the pixel of the images' transparency mask lets the screen show:
// a diagonal stripe of every fifth pixel.
inline bool is_transparent_in_mask(int x, int y) { return (x + y) % 5 == 0; }

// Writes the icon file with one image a picture, in order, each with its
// transparency mask; false when the tool failed. The tool's sources, written
// beside the file, are removed again.
inline bool write_icon_file(const std::string& path, const std::vector<IconPicture>& pictures)
{
    std::string arguments;
    std::vector<std::string> sources;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const IconPicture& picture = pictures[i];
        std::string stem = path + "." + std::to_string(i);
        write_ppm(stem + ".ppm", sample_picture(picture.colours, picture.side, picture.side));
        std::ofstream mask(stem + ".pgm", std::ios::binary);
        mask << "P5\n" << picture.side << " " << picture.side << "\n255\n";
        for (int y = 0; y < picture.side; ++y)
            for (int x = 0; x < picture.side; ++x)
                mask << static_cast<char>(is_transparent_in_mask(x, y) ? 0 : 255);
        mask.close();
        arguments += " '" + stem + ".ppm' '" + stem + ".pgm'";
        sources.insert(sources.end(), {stem + ".ppm", stem + ".pgm"});
    }
    bool made = run_tool("ppmtowinicon -andpgms -truetransparent -output='" + path + "'" + arguments);
    for (const std::string& source : sources)
        std::remove(source.c_str());
    return made;
}

// An image as ImageMagick reads it (a file name, with "[index]" for one
// image of several): `side` x `side` pixels, rows from the top, 0xAARRGGBB
// with its transparency, or 0x00RRGGBB with transparency ignored; empty when
// it cannot.
inline std::vector<uint32_t> pixels_by_imagemagick(const std::string& image, int side, bool with_alpha)
{
    std::string format = with_alpha ? " -depth 8 rgba:-" : " -alpha off -depth 8 rgb:-";
    size_t channels = with_alpha ? 4 : 3;
    std::vector<uint32_t> pixels;
    FILE* pipe = popen(("convert '" + image + "'" + format + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return pixels;
    unsigned char c[4] = {0, 0, 0, 0};
    while (pixels.size() < static_cast<size_t>(side * side) && std::fread(c, 1, channels, pipe) == channels)
        pixels.push_back((static_cast<uint32_t>(with_alpha ? c[3] : 0) << 24) | (c[0] << 16) | (c[1] << 8) | c[2]);
    pclose(pipe);
    if (pixels.size() != static_cast<size_t>(side * side))
        pixels.clear();
    return pixels;
}

// Image `index` of an icon file as ImageMagick reads it, with transparency.
inline std::vector<uint32_t> icon_pixels_by_imagemagick(const std::string& path, int index, int side)
{
    return pixels_by_imagemagick(path + "[" + std::to_string(index) + "]", side, true);
}

} // namespace testing_support

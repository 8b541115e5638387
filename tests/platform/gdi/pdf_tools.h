// The printer tests' look at PDF files through poppler-utils: the output
// of a command, the files of a job directory, and a page as pixels.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline std::string output_of(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[256];
    while (fgets(buffer, sizeof(buffer), pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

inline std::vector<std::string> pdf_files(const std::string& dir)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        files.push_back(entry.path().string());
    return files;
}

// The page count pdfinfo reads, -1 when it reads none.
inline int pdf_page_count(const std::string& file)
{
    std::string info = output_of("pdfinfo '" + file + "' 2>&1");
    size_t pages = info.find("Pages:");
    return pages == std::string::npos ? -1 : std::atoi(info.c_str() + pages + 6);
}

// One page rendered by pdftoppm at `dpi`, as a binary PPM in memory.
struct PageImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // 0x00RRGGBB, or -1 outside the image.
    long pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return -1;
        size_t at = (static_cast<size_t>(y) * width + x) * 3;
        return (static_cast<long>(rgb[at]) << 16) | (rgb[at + 1] << 8) | rgb[at + 2];
    }
};

inline PageImage render_pdf_page(const std::string& file, int page, int dpi, const std::string& scratch_dir)
{
    std::string base = scratch_dir + "/page";
    std::string n = std::to_string(page);
    std::system(("pdftoppm -r " + std::to_string(dpi) + " -f " + n + " -l " + n + " -singlefile '" + file + "' '" +
                 base + "'")
                    .c_str());
    PageImage image;
    std::ifstream in(base + ".ppm", std::ios::binary);
    std::string magic;
    int max = 0;
    if (!(in >> magic >> image.width >> image.height >> max) || magic != "P6" || max != 255)
        return PageImage{};
    in.get(); // the one blank after the header
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
    return in ? image : PageImage{};
}

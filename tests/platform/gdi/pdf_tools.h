// The printer tests' look at PDF files through poppler-utils: the output
// of a command, the files of a job directory, and a page as pixels.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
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
    // Whether the pixel is blank paper, give or take what scaling blurs.
    bool is_paper(int x, int y) const
    {
        long p = pixel(x, y);
        return p >= 0 && (p >> 16) > 0xF0 && ((p >> 8) & 0xFF) > 0xF0 && (p & 0xFF) > 0xF0;
    }
    // The darkest of the pixel and its neighbours along both axes: a line
    // one point wide may fall between two pixels.
    long darkest_near(int x, int y) const
    {
        long darkest = 0xFFFFFF;
        int brightness = 3 * 255;
        for (auto [dx, dy] : {std::pair{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
            long p = pixel(x + dx, y + dy);
            int b = p < 0 ? 3 * 255 : static_cast<int>((p >> 16) + ((p >> 8) & 0xFF) + (p & 0xFF));
            if (b < brightness) {
                brightness = b;
                darkest = p;
            }
        }
        return darkest;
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

// One word of a PDF as pdftotext -bbox places it: its box in points from
// the top-left corner of its page (pages count from 1).
struct PdfWord {
    std::string text;
    int page = 0;
    double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};

inline std::vector<PdfWord> pdf_words(const std::string& file)
{
    std::vector<PdfWord> words;
    std::string html = output_of("pdftotext -bbox '" + file + "' -");
    static const std::regex item(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    int page = 0;
    for (std::sregex_iterator at(html.begin(), html.end(), item), end; at != end; ++at) {
        const std::smatch& m = *at;
        if (!m[1].matched) {
            ++page;
            continue;
        }
        words.push_back({m[5].str(), page, std::stod(m[1].str()), std::stod(m[2].str()), std::stod(m[3].str()),
                         std::stod(m[4].str())});
    }
    return words;
}

// The page size line of pdfinfo ("Page size: 612 x 792 pts (letter)"), "" when it has none.
inline std::string pdf_page_size(const std::string& file)
{
    std::string info = output_of("pdfinfo '" + file + "'");
    size_t at = info.find("Page size:");
    return at == std::string::npos ? std::string() : info.substr(at, info.find('\n', at) - at);
}

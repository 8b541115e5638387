// The picture of a chart document: a bar for each row, as high as the
// row's first numeric cell, recorded as a metafile with the layer's GDI and
// sent as the clipboard sends pictures: the data's value is the handle of a
// METAFILEPICT block (MM_ANISOTROPIC, 50 by 30 mm suggested). The picture
// block and the metafile's bits live in shareable blocks, so the client
// plays it by the handle in the picture.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "server.h"
#include "win/dde.h"
#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/metafile.h"

namespace ddeserver {
namespace {

constexpr int chart_extent = 1000; // logical units of the picture's window
constexpr int16_t suggested_width = 5000, suggested_height = 3000; // 0.01 mm

double row_value(const std::vector<std::string>& row)
{
    for (const std::string& cell : row) {
        char* end = nullptr;
        double value = std::strtod(cell.c_str(), &end);
        if (!cell.empty() && *end == 0)
            return value;
    }
    return 0;
}

HMETAFILE record_chart(const Document& document)
{
    HDC dc = CreateMetaFile(nullptr);
    if (!dc)
        return 0;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, chart_extent, chart_extent);
    double highest = 0;
    for (const auto& row : document.cells)
        highest = std::max(highest, row_value(row));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 128));
    HGDIOBJ old = SelectObject(dc, brush);
    int bars = static_cast<int>(document.cells.size());
    for (int i = 0; i < bars && highest > 0; ++i) {
        int height = static_cast<int>(row_value(document.cells[i]) / highest * chart_extent);
        int left = i * chart_extent / bars;
        Rectangle(dc, left, chart_extent - std::max(height, 0), left + chart_extent / bars - 2, chart_extent);
    }
    SelectObject(dc, old);
    DeleteObject(brush);
    return CloseMetaFile(dc);
}

// The metafile moved into a shareable block; 0 when no memory is left.
HMETAFILE shareable_copy(HMETAFILE metafile)
{
    HGLOBAL bits = GetMetaFileBits(metafile);
    DWORD size = bits ? GlobalSize(bits) : 0;
    HGLOBAL shared = size ? GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size) : 0;
    void* to = shared ? GlobalLock(shared) : nullptr;
    void* from = to ? GlobalLock(bits) : nullptr;
    if (from)
        std::memcpy(to, from, size);
    if (to)
        GlobalUnlock(shared);
    if (from)
        GlobalUnlock(bits);
    if (bits)
        GlobalFree(bits);
    if (!from) {
        if (shared)
            GlobalFree(shared);
        return 0;
    }
    return SetMetaFileBits(shared);
}

} // namespace

HGLOBAL make_chart_data_block(const Document& document, WORD flags, UINT format)
{
    HMETAFILE metafile = record_chart(document);
    HMETAFILE shared = metafile ? shareable_copy(metafile) : 0;
    if (!shared)
        return 0;
    HGLOBAL picture = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, sizeof(METAFILEPICT));
    HGLOBAL block = picture ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE,
                                          DDE_BLOCK_HEADER_SIZE + sizeof(HGLOBAL))
                            : 0;
    BYTE* bytes = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
    void* picture_bytes = bytes ? GlobalLock(picture) : nullptr;
    if (!picture_bytes) {
        if (bytes)
            GlobalUnlock(block);
        DeleteMetaFile(shared);
        for (HGLOBAL made : {block, picture})
            if (made)
                GlobalFree(made);
        return 0;
    }
    METAFILEPICT value {MM_ANISOTROPIC, suggested_width, suggested_height, shared};
    std::memcpy(picture_bytes, &value, sizeof value);
    GlobalUnlock(picture);
    DDEDATA head {flags, static_cast<int16_t>(format), {0}};
    std::memcpy(bytes, &head, DDE_BLOCK_HEADER_SIZE);
    std::memcpy(bytes + DDE_BLOCK_HEADER_SIZE, &picture, sizeof picture);
    GlobalUnlock(block);
    return block;
}

} // namespace ddeserver

// Metafile handles: a metafile is the global block of its bits (see
// win/metafile.h), so its handle is that block's. Disk metafiles are read
// whole into such a block; a metafile DC writes its file when closed.
#include <cstring>
#include <memory>

#include "gdi/dc.h"
#include "gdi/metafile_format.h"
#include "gdi/metafile_recorder.h"
#include "win/kernel_files.h"
#include "win/kernel_memory.h"
#include "win/metafile.h"

using namespace platform;

namespace {

constexpr WORD MEMORY_METAFILE = 1;
constexpr WORD DISK_METAFILE = 2;

// A new block holding `bytes`; 0 when there is no memory.
HGLOBAL block_of(std::span<const uint8_t> bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes.size()));
    void* p = block ? GlobalLock(block) : nullptr;
    if (!p) {
        GlobalFree(block);
        return 0;
    }
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

// Whether the block holds metafile bits (without a placeable header).
bool holds_metafile(HGLOBAL block)
{
    const auto* p = block ? static_cast<const uint8_t*>(GlobalLock(block)) : nullptr;
    if (!p)
        return false;
    ParsedMetafile parsed;
    std::string error;
    bool ok = parse_metafile(std::span(p, GlobalSize(block)), parsed, error) && parsed.bits_offset == 0;
    GlobalUnlock(block);
    return ok;
}

bool write_file(LPCSTR file, std::span<const uint8_t> bytes)
{
    HFILE out = _lcreat(file, 0);
    if (out == HFILE_ERROR)
        return false;
    bool written = _hwrite(out, bytes.data(), static_cast<LONG>(bytes.size())) == static_cast<LONG>(bytes.size());
    return _lclose(out) != HFILE_ERROR && written;
}

} // namespace

namespace platform {

// The bits of a metafile handle, locked; unlock_metafile releases them.
std::span<const uint8_t> lock_metafile(HMETAFILE metafile)
{
    if (!holds_metafile(metafile))
        return {};
    return std::span(static_cast<const uint8_t*>(GlobalLock(metafile)), GlobalSize(metafile));
}

void unlock_metafile(HMETAFILE metafile) { GlobalUnlock(metafile); }

} // namespace platform

HDC CreateMetaFile(LPCSTR file)
{
    HDC hdc = add_dc(DcKind::Information);
    if (Dc* dc = dc_from_handle(hdc))
        dc->device = std::make_unique<MetafileRecorder>(file ? file : "");
    return hdc;
}

HMETAFILE CloseMetaFile(HDC hdc)
{
    Dc* dc = dc_from_handle(hdc);
    auto* recorder = dc ? dynamic_cast<MetafileRecorder*>(dc->device.get()) : nullptr;
    if (!recorder)
        return 0;
    bool on_disk = !recorder->file().empty();
    std::vector<uint8_t> bits = recorder->finish(on_disk ? DISK_METAFILE : MEMORY_METAFILE);
    std::string file = recorder->file();
    DeleteDC(hdc);
    if (on_disk && !write_file(file.c_str(), bits))
        return 0;
    return block_of(bits);
}

HMETAFILE GetMetaFile(LPCSTR file)
{
    HFILE in = file ? _lopen(file, OF_READ) : HFILE_ERROR;
    if (in == HFILE_ERROR)
        return 0;
    LONG size = _llseek(in, 0, 2);
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    bool read = size > 0 && _llseek(in, 0, 0) == 0 && _hread(in, bytes.data(), size) == size;
    _lclose(in);
    ParsedMetafile parsed;
    std::string error;
    if (!read || !parse_metafile(bytes, parsed, error))
        return 0;
    // The handle holds the bits from the METAHEADER on, up to the size the
    // header gives when the file has bytes beyond it.
    std::span<const uint8_t> bits = std::span(bytes).subspan(parsed.bits_offset);
    size_t declared = static_cast<size_t>(parsed.header.mtSize) * 2;
    if (declared >= sizeof(METAHEADER) && declared < bits.size())
        bits = bits.first(declared);
    return block_of(bits);
}

HMETAFILE CopyMetaFile(HMETAFILE metafile, LPCSTR file)
{
    std::span<const uint8_t> bits = lock_metafile(metafile);
    if (bits.empty())
        return 0;
    HMETAFILE copy = 0;
    if (!file) {
        copy = block_of(bits);
    } else if (write_file(file, bits)) {
        copy = GetMetaFile(file);
    }
    unlock_metafile(metafile);
    return copy;
}

BOOL DeleteMetaFile(HMETAFILE metafile)
{
    if (!holds_metafile(metafile))
        return FALSE;
    return GlobalFree(metafile) == 0 ? TRUE : FALSE;
}

HGLOBAL GetMetaFileBits(HMETAFILE metafile) { return holds_metafile(metafile) ? metafile : 0; }

HMETAFILE SetMetaFileBits(HGLOBAL bits) { return holds_metafile(bits) ? bits : 0; }

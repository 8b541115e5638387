// The device of a metafile DC (CreateMetaFile): it writes each call it takes
// as a metafile record; CloseMetaFile takes the finished bits. Regions are
// recorded as they stand (clipping regions are in device units).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gdi/device.h"
#include "gdi/metafile_format.h"

namespace platform {

class MetafileRecorder final : public DcDevice {
public:
    // `file`: the DOS file that CloseMetaFile writes, empty for memory.
    explicit MetafileRecorder(std::string file);
    LONG take_call(Dc& dc, const DeviceCallArgs& args) noexcept override;
    const std::string& file() const { return m_file; }
    std::vector<uint8_t> finish(WORD type);

private:
    struct Slot {
        HGDIOBJ handle = 0;
        std::vector<uint8_t> description;
    };

    void record(WORD function, std::initializer_list<WORD> words, const std::vector<uint8_t>& tail = {});
    void record_reversed(WORD function, const DeviceCallArgs& args, size_t dword_index);
    std::optional<std::pair<WORD, std::vector<uint8_t>>> creation_of(HGDIOBJ handle);
    int slot_of(HGDIOBJ handle);
    LONG select(HGDIOBJ handle, WORD function);
    LONG record_blit(const DeviceCallArgs& args, bool stretched);
    LONG record_text(const DeviceCallArgs& args);
    LONG record_points(WORD function, const DeviceCallArgs& args);
    static LONG dib_lines(const BITMAPINFO* info);

    std::string m_file;
    MetafileWriter m_writer;
    std::vector<Slot> m_slots;
    HGDIOBJ m_selected[4] = {}; // pen, brush, font, palette
};

} // namespace platform

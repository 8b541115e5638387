// The global blocks of a ParsedReport made from the parsed records, and
// freed again. Fonts stand in the array at their slot (slot n at index
// n - 1); a slot the text left out is an empty entry.
#include "report_blocks.h"

#include "win/kernel_memory.h"

#include <cstring>

namespace {

// Tracks the blocks made so far so that a failure frees them all.
class BlockMaker {
public:
    ~BlockMaker()
    {
        // Runs on each way out of make_report_blocks, so its early return of 0 needs no cleanup of
        // its own.
        if (!m_kept)
            for (HGLOBAL block : m_blocks)
                GlobalFree(block);
    }
    // A new block holding the bytes; 0 when memory is short (and every
    // later call fails too).
    HGLOBAL make(const void* bytes, size_t size)
    {
        // An empty array gives 0 without setting m_failed, so a report without fonts or breaks
        // still succeeds. Callers must ask failed(), not test the handle.
        if (m_failed || size == 0)
            return 0;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(size));
        void* data = block ? GlobalLock(block) : nullptr;
        if (!data) {
            if (block)
                GlobalFree(block);
            m_failed = true;
            return 0;
        }
        std::memcpy(data, bytes, size);
        GlobalUnlock(block);
        m_blocks.push_back(block);
        return block;
    }
    template <typename Record>
    HGLOBAL make_array(const std::vector<Record>& records)
    {
        return make(records.data(), records.size() * sizeof(Record));
    }
    bool failed() const { return m_failed; }
    void keep() { m_kept = true; }

private:
    std::vector<HGLOBAL> m_blocks;
    bool m_failed = false;
    bool m_kept = false;
};

template <typename Record>
bool read_record(HGLOBAL block, Record* record)
{
    const void* data = block ? GlobalLock(block) : nullptr;
    if (!data)
        return false;
    // A block smaller than the record is refused, so the copy never reads past its end. The record
    // is copied out so that the block can be unlocked here and freed later.
    bool fits = GlobalSize(block) >= sizeof(Record);
    if (fits)
        std::memcpy(record, data, sizeof(Record));
    GlobalUnlock(block);
    return fits;
}

} // namespace

// Builds from the inside out: a block that holds handles is filled only once the blocks they name
// exist, and the ParsedReport itself comes last.
HGLOBAL make_report_blocks(const ParsedRecords& records)
{
    BlockMaker maker;
    ParsedReport report{};
    std::vector<ReportFontEntry> fonts;
    for (const ParsedFont& font : records.fonts) {
        // Slots may come in any order, but must be at least 1. Slot 3 and then slot 1 give three
        // entries, with index 1 left empty; a repeated slot keeps its last entry.
        if (static_cast<size_t>(font.slot) > fonts.size())
            fonts.resize(font.slot);
        fonts[font.slot - 1] = font.entry;
    }
    report.font_count = static_cast<int16_t>(fonts.size());
    report.fonts = maker.make_array(fonts);
    if (records.page)
        report.page = maker.make(&*records.page, sizeof(ReportPage));
    if (records.has_columns) {
        ReportColumns columns{records.title_font, records.title_alignment,
                              static_cast<int16_t>(records.columns.size()), maker.make_array(records.columns)};
        report.columns = maker.make(&columns, sizeof(columns));
    }
    std::vector<ReportBreak> breaks;
    for (const ParsedBreak& parsed : records.breaks) {
        ReportBreak head = parsed.head;
        head.item_count = static_cast<int16_t>(parsed.items.size());
        head.items = maker.make_array(parsed.items);
        breaks.push_back(head);
    }
    report.break_count = static_cast<int16_t>(breaks.size());
    report.breaks = maker.make_array(breaks);
    HGLOBAL block = maker.make(&report, sizeof(report));
    // One check is enough, since a failed make() makes all later ones fail.
    if (maker.failed())
        return 0;
    maker.keep();
    return block;
}

// Reads the handles out of each block before freeing it, as they can't be reached afterwards. When
// the outer block can't be read, nothing is freed.
void free_parsed_report_blocks(HGLOBAL block)
{
    ParsedReport report{};
    if (!read_record(block, &report))
        return;
    ReportColumns columns{};
    if (read_record(report.columns, &columns) && columns.columns)
        GlobalFree(columns.columns);
    if (report.breaks) {
        for (int i = 0; i < report.break_count; ++i) {
            ReportBreak b{};
            const auto* all = static_cast<const ReportBreak*>(GlobalLock(report.breaks));
            // Entry i must lie wholly inside the block. When break_count claims more entries than
            // it holds, b stays zeroed and there are no items to free.
            if (all && GlobalSize(report.breaks) >= (i + 1) * sizeof(ReportBreak))
                std::memcpy(&b, all + i, sizeof(b));
            if (all)
                GlobalUnlock(report.breaks);
            if (b.items)
                GlobalFree(b.items);
        }
    }
    for (HGLOBAL h : {report.fonts, report.page, report.columns, report.breaks})
        if (h)
            GlobalFree(h);
    GlobalFree(block);
}

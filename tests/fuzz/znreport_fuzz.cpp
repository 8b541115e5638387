// Feeds arbitrary bytes to the report engine as a description: the parse
// must refuse it (0) or give a record whose blocks all free again; a text
// that parses is also laid out over a few rows, as the printer would.
#include "report_layout.h"
#include "znreport/znreport.h"

#include "win/kernel_memory.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size + 1));
    if (!text)
        return 0;
    auto* bytes = static_cast<char*>(GlobalLock(text));
    std::memcpy(bytes, data, size);
    bytes[size] = '\0';
    GlobalUnlock(text);
    free_parsed_report_blocks(znr_parse_description(text));
    GlobalFree(text);

    ReportLayout layout;
    if (layout_from_description(std::string_view(reinterpret_cast<const char*>(data), size), &layout)) {
        FontMeasure measures[REPORT_FONT_MAX];
        for (FontMeasure& m : measures)
            m = {40, 20, 32};
        std::string rows = "a\t1\t2.5\r\na\t3\tx\r\nb\t\t-4\r\n";
        lay_out_pages(layout, split_report_rows(rows, 10), measures, PageArea{300, 300, 2250, 3000});
    }
    return 0;
}

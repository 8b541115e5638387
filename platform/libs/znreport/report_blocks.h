// The records of a parse held in memory, and their moves into and out of
// the global blocks of a ParsedReport.
#pragma once

#include "znreport/znreport.h"

#include <optional>
#include <string_view>
#include <vector>

struct ParsedFont {
    int slot; // 1 to 4
    ReportFontEntry entry;
};

struct ParsedBreak {
    ReportBreak head; // items and item_count are set when the blocks are made
    std::vector<ReportBreakItem> items;
};

struct ParsedRecords {
    std::vector<ParsedFont> fonts;        // in the order of the text
    std::optional<ReportPage> page;       // absent without a PAGE section
    bool has_columns = false;             // a COLUMNS section was read
    int16_t title_font = 1;
    uint8_t title_alignment = REPORT_ALIGN_RIGHT;
    std::vector<ReportColumn> columns;
    std::vector<ParsedBreak> breaks;
};

// A new ParsedReport holding the records; 0 when memory is short (nothing
// is left allocated).
HGLOBAL make_report_blocks(const ParsedRecords& records);
// Parses a description (see znreport.h) into the records: false when the
// text cannot be read.
bool parse_report_description(std::string_view text, ParsedRecords* records);

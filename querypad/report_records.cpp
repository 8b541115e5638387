// The parsed report of ZNREPORT ordinal 3, read field by field. Each read
// locks the blocks it needs only for its length, and trusts no count: an
// array is read only as far as its block holds whole records.
#include "report_layout.h"

#include "forms/forms.h"

#include "win/kernel_memory.h"

#include <algorithm>
#include <cstring>

namespace {

// The record's fields, copied out; zero when the block is missing or short.
ParsedReport record_of(HGLOBAL report)
{
    LockedBlock<ParsedReport> record(report);
    return record && record.size() >= sizeof(ParsedReport) ? *record : ParsedReport{};
}

// The page of the record, or what a description without one prints with.
ReportPage page_of(HGLOBAL report)
{
    LockedBlock<ReportPage> page(record_of(report).page);
    if (!page || page.size() < sizeof(ReportPage))
        return default_report_page();
    ReportPage copy = *page;
    copy.header[sizeof copy.header - 1] = '\0';
    copy.footer[sizeof copy.footer - 1] = '\0';
    return copy;
}

// The columns record; a record without one has titles in font 1,
// right-aligned.
ReportColumns columns_of(HGLOBAL report)
{
    LockedBlock<ReportColumns> columns(record_of(report).columns);
    if (!columns || columns.size() < sizeof(ReportColumns))
        return ReportColumns{1, REPORT_ALIGN_RIGHT, 0, 0};
    return *columns;
}

// Calls `take` with each whole record of the array block, at most `count`,
// until it answers true; whether one did.
template <typename Record, typename Take>
bool find_in_array(HGLOBAL block, int count, Take take)
{
    LockedBlock<Record> array(block);
    int whole = std::min<int>(count, static_cast<int>(array.size() / sizeof(Record)));
    for (int i = 0; i < whole; ++i) {
        Record copy = array.get()[i];
        if (take(i, copy))
            return true;
    }
    return false;
}

// A column whose number is 0 or below prints the data cell of its place
// in the description, and is found with that number: reading may move it,
// and it is saved with the number of the cell it printed.
bool find_column(HGLOBAL report, ReportColumn* found, bool (*matches)(const ReportColumn&, int*), int k)
{
    ReportColumns columns = columns_of(report);
    return find_in_array<ReportColumn>(columns.columns, columns.count, [&](int place, ReportColumn& column) {
        if (!matches(column, &k))
            return false;
        if (column.number < 1)
            column.number = static_cast<int16_t>(place + 1);
        column.title[sizeof column.title - 1] = '\0';
        *found = column;
        return true;
    });
}

// The index of the first break at or after `start` on the column.
int find_break(HGLOBAL report, int column, int start)
{
    ParsedReport record = record_of(report);
    int found = -1;
    find_in_array<ReportBreak>(record.breaks, record.break_count, [&](int i, const ReportBreak& entry) {
        if (i < start || entry.column != column)
            return false;
        found = i;
        return true;
    });
    return found;
}

bool break_at(HGLOBAL report, int index, ReportBreak* found)
{
    ParsedReport record = record_of(report);
    return find_in_array<ReportBreak>(record.breaks, record.break_count, [&](int i, const ReportBreak& entry) {
        if (i != index)
            return false;
        *found = entry;
        return true;
    });
}

} // namespace

bool report_is_portrait(HGLOBAL report) { return page_of(report).orientation == 0; }
bool report_unit_is_inch(HGLOBAL report) { return page_of(report).unit == 0; }

ReportMargins get_report_margins(HGLOBAL report)
{
    ReportPage page = page_of(report);
    return {page.left_margin, page.top_margin, page.right_margin, page.bottom_margin};
}

std::string get_report_header_text(HGLOBAL report) { return page_of(report).header; }
std::string get_report_footer_text(HGLOBAL report) { return page_of(report).footer; }
int16_t get_report_header_font(HGLOBAL report) { return page_of(report).header_font; }
int16_t get_report_footer_font(HGLOBAL report) { return page_of(report).footer_font; }
int16_t get_report_header_alignment(HGLOBAL report) { return page_of(report).header_alignment; }
int16_t get_report_footer_alignment(HGLOBAL report) { return page_of(report).footer_alignment; }
int16_t get_report_title_font(HGLOBAL report) { return columns_of(report).title_font; }
int16_t get_report_title_alignment(HGLOBAL report) { return columns_of(report).title_alignment; }

bool find_sorted_report_column(HGLOBAL report, int position, ReportColumn* column)
{
    return find_column(
        report, column, [](const ReportColumn& c, int* k) { return c.sort_position == *k; }, position);
}

bool find_unsorted_report_column(HGLOBAL report, int k, ReportColumn* column)
{
    return find_column(
        report, column, [](const ReportColumn& c, int* left) { return c.sort_position == 0 && --*left == 0; }, k);
}

int find_report_break_on_column(HGLOBAL report, int column) { return find_break(report, column, 0); }
int find_report_total_break(HGLOBAL report, int start) { return find_break(report, WHOLE_REPORT, start); }

int get_report_break_count(HGLOBAL report) { return std::max<int>(record_of(report).break_count, 0); }

int16_t get_report_break_font(HGLOBAL report, int index)
{
    ReportBreak entry{};
    return break_at(report, index, &entry) ? entry.font : 1;
}

int16_t get_report_break_column(HGLOBAL report, int index)
{
    ReportBreak entry{};
    return break_at(report, index, &entry) ? entry.column : WHOLE_REPORT;
}

bool report_break_has_item(HGLOBAL report, int index, int k)
{
    ReportBreakItem item{};
    return get_report_break_item(report, index, k, &item);
}

bool get_report_break_item(HGLOBAL report, int index, int k, ReportBreakItem* item)
{
    ReportBreak entry{};
    if (k < 0 || !break_at(report, index, &entry))
        return false;
    return find_in_array<ReportBreakItem>(entry.items, entry.item_count, [&](int i, ReportBreakItem& found) {
        if (i != k)
            return false;
        found.text[sizeof found.text - 1] = '\0';
        *item = found;
        return true;
    });
}

// Layouts from a description or a titles line (see report_layout.h).
#include "report_blocks.h"
#include "report_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr const char* DESCRIPTION_FACE = "Arial";
constexpr const char* LISTING_FACE = "Courier New";
constexpr int DEFAULT_POINTS = 10;
constexpr int SMALLEST_LISTING_POINTS = 6;
// The widest column and the largest font printed: a description may ask
// for more than any page holds.
constexpr float MAX_WIDTH = 1000.0f;
constexpr int MAX_POINTS = 720;
constexpr double LISTING_CHAR_WIDTH = 0.6; // of the font's size

int font_slot(int number) { return number >= 1 && number <= REPORT_FONT_MAX ? number : 1; }

// The data cell of a column: its number counts from 1; a column without
// one prints the cell of its place.
size_t column_cell(const ReportColumn& column, size_t place)
{
    return column.number >= 1 ? static_cast<size_t>(column.number - 1) : place;
}

} // namespace

bool layout_from_description(std::string_view description, ReportLayout* layout)
{
    ParsedRecords records;
    if (!parse_report_description(description, &records))
        return false;
    ReportLayout result;
    for (ReportFont& font : result.fonts)
        font = {DESCRIPTION_FACE, DEFAULT_POINTS, 0};
    for (const ParsedFont& parsed : records.fonts) {
        ReportFont& font = result.fonts[parsed.slot - 1];
        if (parsed.entry.face[0])
            font.face = parsed.entry.face;
        if (parsed.entry.size > 0)
            font.points = std::min<int>(parsed.entry.size, MAX_POINTS);
        font.style = parsed.entry.style;
    }
    if (records.page)
        result.page = *records.page;
    result.page.header_font = static_cast<int16_t>(font_slot(result.page.header_font));
    result.page.footer_font = static_cast<int16_t>(font_slot(result.page.footer_font));
    result.title_font = font_slot(records.title_font);
    result.title_alignment = records.title_alignment;
    for (size_t i = 0; i < records.columns.size(); ++i) {
        const ReportColumn& c = records.columns[i];
        float width = c.width; // a packed field: read by value
        result.columns.push_back(
            {column_cell(c, i), c.title, font_slot(c.font), c.alignment, std::clamp(width, 0.0f, MAX_WIDTH)});
    }
    // Breaks on columns nest as the rows are sorted: by the sort keys of
    // their columns, the first outermost, then the breaks on columns that
    // do not sort, by their numbers. A column's number need not follow its
    // key (the report builder keeps a column's number through a save).
    std::vector<const ParsedBreak*> on_columns;
    for (const ParsedBreak& b : records.breaks) {
        if (b.head.column == 0)
            result.totals.push_back({0, font_slot(b.head.font), b.items});
        else if (b.head.column > 0)
            on_columns.push_back(&b);
    }
    auto nesting = [&](const ParsedBreak* b) {
        int key = INT16_MAX + 1;
        for (size_t i = 0; i < records.columns.size(); ++i) {
            int16_t position = records.columns[i].sort_position; // a packed field: read by value
            if (column_cell(records.columns[i], i) + 1 == static_cast<size_t>(b->head.column) && position > 0)
                key = std::min<int>(key, position);
        }
        return std::make_pair(key, static_cast<int>(b->head.column));
    };
    std::stable_sort(on_columns.begin(), on_columns.end(),
                     [&](const ParsedBreak* a, const ParsedBreak* b) { return nesting(a) < nesting(b); });
    for (const ParsedBreak* b : on_columns)
        result.breaks.push_back({static_cast<size_t>(b->head.column - 1), font_slot(b->head.font), b->items});
    *layout = std::move(result);
    return true;
}

ReportLayout layout_from_titles(const ReportRow& titles, const std::vector<ReportRow>& rows)
{
    ReportLayout layout;
    for (ReportFont& font : layout.fonts)
        font = {LISTING_FACE, DEFAULT_POINTS, 0};
    layout.page.header_font = layout.page.footer_font = 1;
    for (size_t i = 0; i < titles.size(); ++i) {
        size_t width = titles[i].size();
        for (const ReportRow& row : rows)
            if (i < row.size())
                width = std::max(width, row[i].size());
        layout.columns.push_back({i, std::string(titles[i]), 1, REPORT_ALIGN_LEFT,
                                  std::min(static_cast<float>(width), MAX_WIDTH)});
    }
    return layout;
}

namespace {

// The characters a listing's line takes: its columns and one between each
// two.
double listing_characters(const ReportLayout& layout)
{
    double characters = 0;
    for (const LayoutColumn& column : layout.columns)
        characters += column.width + 1;
    return characters - 1;
}

// Narrows the widest columns to the largest common width at which the line
// takes at most the characters; no column gets narrower than its title.
void narrow_widest_columns(ReportLayout* layout, double characters)
{
    auto line_at = [&](float cap) {
        double total = 0;
        for (const LayoutColumn& column : layout->columns)
            total += std::max(static_cast<float>(column.title.size()), std::min(column.width, cap)) + 1;
        return total - 1;
    };
    float low = 0, high = MAX_WIDTH; // line_at(high) does not fit
    while (high - low > 1) {
        float middle = std::floor((low + high) / 2);
        (line_at(middle) <= characters ? low : high) = middle;
    }
    for (LayoutColumn& column : layout->columns)
        column.width = std::max(static_cast<float>(column.title.size()), std::min(column.width, low));
}

} // namespace

void fit_listing_to_width(ReportLayout* layout, double width_points)
{
    double characters = listing_characters(*layout);
    if (characters <= 0)
        return;
    int fitting = static_cast<int>(width_points / (characters * LISTING_CHAR_WIDTH));
    int points = std::clamp(fitting, SMALLEST_LISTING_POINTS, DEFAULT_POINTS);
    for (ReportFont& font : layout->fonts)
        font.points = points;
    double room = width_points / (SMALLEST_LISTING_POINTS * LISTING_CHAR_WIDTH);
    if (characters > room)
        narrow_widest_columns(layout, room);
}

// Reading a report description into the layout: the file is parsed whole by
// the report engine (ZNREPORT ordinal 3), and the record it gives is copied
// into the report form's objects. Sorted columns come first in their key
// order, the others after them in the file's order; break rows on sorted
// columns follow their columns, those on the whole report come after. What
// the objects have no place for is kept for the save (report_kept_columns).
#include "report_layout.h"

#include "builder_utilities.h"
#include "list_transfer.h"

#include "native_api.h"
#include "script/script.h"
#include "shell/shell.h"

#include "win/kernel_memory.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// Where each column of the record now stands in the layout: its number in
// the description, by report position (from 1).
using ColumnPlaces = std::vector<int16_t>;

int16_t place_of(const ColumnPlaces& places, int16_t number)
{
    auto found = std::find(places.begin(), places.end(), number);
    return found == places.end() ? 0 : static_cast<int16_t>(found - places.begin() + 1);
}

void set_cell(const char* object, int16_t row, int16_t column, const std::string& text)
{
    api_set_value(report_form_window(), object, text.c_str(), row, column);
}

void display(const char* object, const std::string& text) { api_display(report_form_window(), object, text.c_str()); }

std::string formatted_margin(float margin)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(margin));
    return text;
}

// The drawing flags of an alignment code: centre and right change places.
int16_t drawing_flags(int16_t alignment)
{
    switch (alignment) {
    case REPORT_ALIGN_RIGHT: return 2;
    case REPORT_ALIGN_CENTER: return 1;
    }
    return alignment;
}

void load_page(HGLOBAL report)
{
    HWND form = report_form_window();
    display(LAYOUT_ORIENTATION, report_is_portrait(report) ? "P" : "L");
    ReportMargins margins = get_report_margins(report);
    display(LAYOUT_LEFT_MARGIN, formatted_margin(margins.left));
    display(LAYOUT_TOP_MARGIN, formatted_margin(margins.top));
    display(LAYOUT_RIGHT_MARGIN, formatted_margin(margins.right));
    display(LAYOUT_BOTTOM_MARGIN, formatted_margin(margins.bottom));
    display(LAYOUT_UNIT, report_unit_is_inch(report) ? "I" : "C");
    display(LAYOUT_HEADER, get_report_header_text(report));
    display(LAYOUT_FOOTER, get_report_footer_text(report));
    int16_t header_alignment = get_report_header_alignment(report);
    display(LAYOUT_HEADER_STYLE, style_text(get_report_header_font(report), header_alignment));
    api_set_text_format(form, LAYOUT_HEADER, drawing_flags(header_alignment));
    int16_t footer_alignment = get_report_footer_alignment(report);
    display(LAYOUT_FOOTER_STYLE, style_text(get_report_footer_font(report), footer_alignment));
    api_set_text_format(form, LAYOUT_FOOTER, drawing_flags(footer_alignment));
    display(LAYOUT_TITLE_STYLE, style_text(get_report_title_font(report), get_report_title_alignment(report)));
}

// Appends the column to the layout; its order text when it is one of the
// first eight sorted columns.
void append_column(const ReportColumn& column, int16_t sort_position, ColumnPlaces* places)
{
    HWND form = report_form_window();
    api_add_column(form, LAYOUT_TABLE, "");
    api_add_column(form, LAYOUT_STYLES, "");
    api_add_column(form, LAYOUT_ORDER, "");
    places->push_back(column.number);
    auto place = static_cast<int16_t>(places->size());
    set_cell(LAYOUT_TABLE, TITLE_ROW, place, column.title);
    set_cell(LAYOUT_TABLE, 0, place, "");
    set_cell(LAYOUT_STYLES, TITLE_ROW, place, style_text(column.font, column.alignment));
    api_set_column_width(form, LAYOUT_TABLE, place, report_chars_to_pixels(column.width, column.font));
    if (sort_position >= 1 && sort_position <= MAX_BREAK_ROWS)
        set_cell(LAYOUT_ORDER, TITLE_ROW, place, column.sort_direction == 1 ? "ASC" : "DESC");
}

// The aggregate tag of an item kind: "[sum]" ...; empty for a label or an
// unknown kind.
std::string aggregate_tag(int16_t kind)
{
    static constexpr struct {
        ReportItemKind kind;
        const char* word;
    } words[] = {
#define X(name, code, word) {ReportItemKind::name, word},
        FOR_EACH_REPORT_ITEM_KIND(X)
#undef X
    };
    for (const auto& entry : words) {
        if (entry.kind == ReportItemKind::Label || static_cast<int16_t>(entry.kind) != kind)
            continue;
        std::string tag = std::string("[") + entry.word + "]";
        for (char& c : tag)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return tag;
    }
    return {};
}

// The break's items into break row r: a label replaces the label of its
// cell and gives the cell's style its alignment; an aggregate puts its tag
// after the cell's label and the tags before it.
void load_break_items(HGLOBAL report, int index, int16_t break_row, const ColumnPlaces& places)
{
    auto row = static_cast<int16_t>(break_row + 1);
    ReportBreakItem item{};
    for (int k = 0; get_report_break_item(report, index, k, &item); ++k) {
        int16_t place = place_of(places, item.column);
        if (place == 0)
            continue;
        BreakCell cell = split_break_cell(layout_text(LAYOUT_TABLE, row, place));
        if (item.kind == static_cast<int16_t>(ReportItemKind::Label)) {
            cell.label = item.text;
            set_cell(LAYOUT_STYLES, row, place, style_text(0, item.alignment));
        } else {
            std::string tag = aggregate_tag(item.kind);
            if (tag.empty())
                continue;
            cell.tags.push_back(tag);
        }
        set_cell(LAYOUT_TABLE, row, place, join_break_cell(cell));
    }
}

// The breaks that no break row took: those on columns that are not sorted
// (or beyond the eighth sorted one, or a second break on one).
std::vector<KeptBreak> breaks_without_row(HGLOBAL report, const std::vector<bool>& loaded)
{
    std::vector<KeptBreak> kept;
    for (int index = 0; index < get_report_break_count(report); ++index) {
        int16_t column = get_report_break_column(report, index);
        if (loaded[static_cast<size_t>(index)] || column == WHOLE_REPORT)
            continue;
        KeptBreak b{column, get_report_break_font(report, index), {}};
        ReportBreakItem item{};
        for (int k = 0; get_report_break_item(report, index, k, &item); ++k)
            b.items.push_back(item);
        kept.push_back(std::move(b));
    }
    return kept;
}

// Fills the break rows; the breaks that none took are kept for the save.
void load_breaks(HGLOBAL report, int16_t sorted, const ColumnPlaces& places)
{
    std::vector<bool> loaded(static_cast<size_t>(get_report_break_count(report)), false);
    int16_t on_columns = std::min(sorted, MAX_BREAK_ROWS);
    // A sorted column need not have a break (the layout writes no break row
    // that holds only its marker): the breaks on the whole report are the
    // breaks that no sorted column took.
    int breaks_on_columns = 0;
    for (int16_t k = 1; k <= on_columns; ++k) {
        int index = find_report_break_on_column(report, places[static_cast<size_t>(k - 1)]);
        if (index < 0)
            continue;
        ++breaks_on_columns;
        loaded[static_cast<size_t>(index)] = true;
        set_cell(LAYOUT_BREAK_FONTS, TITLE_ROW, k, std::to_string(get_report_break_font(report, index)));
        load_break_items(report, index, k, places);
    }
    int next = 0;
    int breaks = get_report_break_count(report);
    for (int j = 1; j <= breaks - breaks_on_columns && j <= MAX_BREAK_ROWS - sorted; ++j) {
        int index = find_report_total_break(report, next);
        if (index < 0)
            break;
        next = index + 1;
        loaded[static_cast<size_t>(index)] = true;
        auto break_row = static_cast<int16_t>(sorted + j);
        set_cell(LAYOUT_BREAK_FONTS, TITLE_ROW, break_row, std::to_string(get_report_break_font(report, index)));
        load_break_items(report, index, break_row, places);
    }
    for (int16_t b = 1; b <= on_columns; ++b) {
        auto row = static_cast<int16_t>(b + 1);
        set_cell(LAYOUT_TABLE, row, b, ">> " + layout_text(LAYOUT_TABLE, row, b));
    }
    keep_report_columns(places, breaks_without_row(report, loaded));
}

void fill_empty_styles()
{
    HWND form = report_form_window();
    int16_t columns = api_get_column_count(form, LAYOUT_TABLE);
    int16_t rows = api_get_row_count(form, LAYOUT_TABLE);
    for (int16_t row = 1; row <= rows; ++row) {
        for (int16_t column = 1; column <= columns; ++column) {
            if (layout_text(LAYOUT_STYLES, row, column).empty())
                set_cell(LAYOUT_STYLES, row, column, style_text(1, REPORT_ALIGN_LEFT));
        }
    }
}

} // namespace

void clear_report_form()
{
    HWND form = report_form_window();
    for (const char* table : {LAYOUT_BREAK_FONTS, LAYOUT_TABLE, LAYOUT_STYLES, LAYOUT_ORDER})
        delete_all_columns(form, table);
    forget_report_columns();
    display(LAYOUT_HEADER, "");
    display(LAYOUT_FOOTER, "");
}

void reset_break_fonts()
{
    HWND form = report_form_window();
    for (int16_t k = api_get_column_count(form, LAYOUT_BREAK_FONTS); k < MAX_BREAK_ROWS; ++k)
        api_add_column(form, LAYOUT_BREAK_FONTS, "");
    for (int16_t k = 1; k <= MAX_BREAK_ROWS; ++k)
        set_cell(LAYOUT_BREAK_FONTS, TITLE_ROW, k, "1");
}

void load_report_into_forms(HGLOBAL report)
{
    reset_break_fonts();
    load_report_fonts(report);
    load_page(report);
    ColumnPlaces places;
    ReportColumn column{};
    int16_t sorted = 0;
    while (find_sorted_report_column(report, sorted + 1, &column))
        append_column(column, ++sorted, &places);
    for (int k = 1; find_unsorted_report_column(report, k, &column); ++k)
        append_column(column, 0, &places);
    load_breaks(report, sorted, places);
    fill_empty_styles();
}

void open_report_description()
{
    char name[REPORT_FILE_NAME_SIZE] = "";
    if (api_file_dialog(report_form_window(), "Report File", name, "*.ZNF", FILE_DIALOG_MUST_OPEN) <= 0 || !name[0])
        return;
    begin_wait_cursor();
    clear_report_form();
    HGLOBAL text = load_text_file(name);
    HGLOBAL report = text ? znr_parse_description(text) : 0;
    if (text)
        GlobalFree(text);
    if (report) {
        load_report_into_forms(report);
        free_parsed_report_blocks(report);
        keep_report_file(name);
    }
    end_wait_cursor();
}

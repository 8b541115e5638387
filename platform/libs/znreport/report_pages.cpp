// The pages of a report (see report_layout.h): the rows flow down the
// printable area between the header and titles at the top and the footer
// at the bottom; the groups of each break end with its line, whose
// aggregates cover the rows of the group.
#include "report_layout.h"

#include "exact_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// The most decimals an aggregate keeps: a double holds no more digits.
constexpr int MAX_DECIMALS = 15;

bool has_exponent(std::string_view cell) { return cell.find_first_of("eE") != std::string_view::npos; }

// The decimals a number cell is written with: the digits after its point,
// none for a number with an exponent.
int written_decimals(std::string_view cell)
{
    if (has_exponent(cell))
        return 0;
    size_t point = cell.find('.');
    if (point == std::string_view::npos)
        return 0;
    size_t digits = point + 1;
    while (digits < cell.size() && cell[digits] >= '0' && cell[digits] <= '9')
        ++digits;
    return std::min(static_cast<int>(digits - point - 1), MAX_DECIMALS);
}

// An aggregate as its cells are written: with their most decimals, so that
// a maximum reads as its cell and a sum of thousandths keeps them. Cells of
// whole numbers give a whole number, or two decimals for a fraction (an
// average). A whole number past the 17 digits a double shows takes the
// exponent form, as cells of that size are written; so does every
// aggregate of cells of which one is written with an exponent, whose
// decimals say nothing of its size (a sum of 1.5e-07 and 2.5e-07 would
// print 0.00). The value is a long double: a sum of doubles may pass the
// largest double, and a fixed form as many digits as the cells are long.
std::string format_number(long double value, int decimals, bool exponent)
{
    auto printed = [](const char* format, int precision, long double number) {
        std::string text(static_cast<size_t>(std::snprintf(nullptr, 0, format, precision, number)), '\0');
        std::snprintf(text.data(), text.size() + 1, format, precision, number);
        return text;
    };
    if (exponent)
        return printed("%.*Lg", 15, value);
    if (decimals > 0)
        return printed("%.*Lf", decimals, value);
    if (value != std::floor(value))
        return printed("%.*Lf", 2, value);
    if (std::fabs(value) < 1e17L)
        return printed("%.*Lf", 0, value);
    return printed("%.*Lg", 15, value);
}

// A cell's date as sessions write one, without its blanks: "YYYY-MM-DD",
// a time after a blank or a "T" allowed; empty for any other text. Such
// texts sort as their dates do.
std::string_view iso_date(std::string_view cell)
{
    size_t first = cell.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    std::string_view text = cell.substr(first, cell.find_last_not_of(' ') - first + 1);
    constexpr std::string_view shape = "dddd-dd-dd";
    if (text.size() < shape.size())
        return {};
    if (text.size() > shape.size() && text[shape.size()] != ' ' && text[shape.size()] != 'T')
        return {};
    for (size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == 'd' ? text[i] < '0' || text[i] > '9' : text[i] != shape[i])
            return {};
    return text;
}

// The running aggregate of one item over a group. While every number cell
// is written in plain decimals, the sum, the maximum and the minimum are
// kept exactly as well, and print so: a sum of big integers past 2^53 keeps
// its last digit.
struct Aggregate {
    long double sum = 0;
    double maximum = 0;
    double minimum = 0;
    std::optional<ExactDecimal> exact_sum, exact_maximum, exact_minimum;
    bool is_exact = true;
    int numbers = 0;
    int values = 0; // the cells that are not empty: what a count counts
    int decimals = 0; // the most of the number cells
    bool exponent = false; // a number cell is written with one
    // The latest and the earliest date of the cells, while every other cell
    // is empty: a column of dates has no number, but a maximum and a
    // minimum.
    std::string latest, earliest;
    bool only_dates = true;

    void add(std::string_view cell)
    {
        if (cell.find_first_not_of(' ') != std::string_view::npos)
            ++values;
        std::optional<double> value = cell_number(cell);
        if (!value) {
            add_date(cell);
            return;
        }
        std::string printed = printed_cell(cell);
        decimals = std::max(decimals, written_decimals(printed));
        exponent = exponent || has_exponent(cell);
        maximum = numbers ? std::max(maximum, *value) : *value;
        minimum = numbers ? std::min(minimum, *value) : *value;
        sum += *value;
        add_exact(printed);
        ++numbers;
    }
    void add_exact(std::string_view printed)
    {
        std::optional<ExactDecimal> value = is_exact ? exact_decimal(printed) : std::nullopt;
        if (value && numbers) {
            std::optional<int> above = exact_compare(*value, *exact_maximum);
            std::optional<int> below = exact_compare(*value, *exact_minimum);
            exact_sum = exact_sum_of(*exact_sum, *value);
            if (above && *above > 0)
                exact_maximum = value;
            if (below && *below < 0)
                exact_minimum = value;
            is_exact = exact_sum && above && below;
        } else if (value) {
            exact_sum = exact_maximum = exact_minimum = value;
        } else {
            is_exact = false;
        }
    }
    void add_date(std::string_view cell)
    {
        std::string_view date = iso_date(cell);
        if (date.empty()) {
            only_dates = only_dates && cell.find_first_not_of(' ') == std::string_view::npos;
            return;
        }
        if (latest.empty() || date > latest)
            latest = date;
        if (earliest.empty() || date < earliest)
            earliest = date;
    }
    // The date of a maximum or minimum of cells without numbers; empty when
    // they are not all dates.
    std::string date_text(const std::string& date) const { return only_dates ? date : std::string(); }
    std::string number_text(const std::optional<ExactDecimal>& exact, long double value) const
    {
        return is_exact ? exact_text(*exact, decimals) : format_number(value, decimals, exponent);
    }
    // An average of whole numbers that is no whole number takes two
    // decimals, as format_number gives it.
    std::string average_text() const
    {
        std::optional<ExactDecimal> average;
        if (is_exact)
            average = exact_quotient(*exact_sum, numbers, decimals > 0 || exact_sum->units % numbers == 0 ? decimals : 2);
        return average ? exact_text(*average, 0) : format_number(sum / numbers, decimals, exponent);
    }
    // The printed value; empty where no cell held a number.
    std::string text(ReportItemKind kind) const
    {
        switch (kind) {
        case ReportItemKind::Label: return {};
        case ReportItemKind::Count: return std::to_string(values);
        case ReportItemKind::Sum: return numbers ? number_text(exact_sum, sum) : std::string();
        case ReportItemKind::Average: return numbers ? average_text() : std::string();
        case ReportItemKind::Maximum: return numbers ? number_text(exact_maximum, maximum) : date_text(latest);
        case ReportItemKind::Minimum: return numbers ? number_text(exact_minimum, minimum) : date_text(earliest);
        }
        return {};
    }
};

// A cell's line breaks (lone LFs) print as blanks on the row's one line.
std::string one_line(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

struct ColumnBox {
    int left, right;
};

class PageWriter {
public:
    PageWriter(const ReportLayout& layout, const FontMeasure (&measures)[REPORT_FONT_MAX], const PageArea& area)
        : m_layout(layout), m_measures(measures), m_area(area)
    {
        // A column box ends at the right margin: what lies beyond it would
        // print in the margin or off the paper, a number there cut by the
        // paper's edge. A column that starts past the margin prints nothing.
        int x = area.left;
        for (const LayoutColumn& column : layout.columns) {
            int char_width = measure(column.font).char_width;
            int width = static_cast<int>(std::max(column.width, 0.0f) * char_width);
            m_boxes.push_back({std::min(x, area.right), std::min(x + width, area.right)});
            x = std::min(x + width + char_width, area.right); // one character between columns
            take_row_font(column.font);
        }
        take_row_font(1);
        m_row_height = m_row_ascent + m_row_below;
        m_body_top = area.top;
        if (layout.page.header[0])
            m_body_top += 2 * measure(layout.page.header_font).line_height;
        m_body_top += measure(layout.title_font).line_height;
        m_body_bottom = area.bottom;
        if (layout.page.footer[0])
            m_body_bottom -= 2 * measure(layout.page.footer_font).line_height;
    }

    bool has_columns() const { return !m_boxes.empty(); }
    // Whether a page holds at least one row.
    bool holds_a_row() const { return m_body_top + m_row_height <= m_body_bottom; }

    void add_row(const ReportRow& row)
    {
        int y = next_line(m_row_height);
        for (size_t i = 0; i < m_layout.columns.size(); ++i) {
            const LayoutColumn& column = m_layout.columns[i];
            if (column.cell < row.size())
                put(i, y, y + m_row_ascent, column.font, column.alignment, one_line(printed_cell(row[column.cell])));
        }
    }

    // The line of a break: its labels and the aggregates of its group, then
    // a blank line. The items of one column share its box, joined by a
    // blank in their order: a label keeps its alignment, aggregates alone
    // take the column's.
    void add_break(const LayoutBreak& group, const std::vector<Aggregate>& aggregates)
    {
        struct Cell {
            std::string text;
            uint8_t alignment;
            bool has_label = false;
        };
        std::vector<std::optional<Cell>> cells(m_layout.columns.size());
        for (size_t k = 0; k < group.items.size(); ++k) {
            const ReportBreakItem& item = group.items[k];
            size_t place = 0;
            if (!column_place(item.column, &place))
                continue;
            auto kind = static_cast<ReportItemKind>(item.kind);
            std::string text = kind == ReportItemKind::Label ? std::string(item.text) : aggregates[k].text(kind);
            std::optional<Cell>& cell = cells[place];
            if (!cell)
                cell = Cell{{}, m_layout.columns[place].alignment};
            if (kind == ReportItemKind::Label && !cell->has_label) {
                cell->alignment = item.alignment;
                cell->has_label = true;
            }
            if (!text.empty())
                cell->text += (cell->text.empty() ? "" : " ") + text;
        }
        int y = next_line(std::max(m_row_height, measure(group.font).line_height));
        for (size_t place = 0; place < cells.size(); ++place)
            if (cells[place])
                put(place, y, y + measure(group.font).ascent, group.font, cells[place]->alignment,
                    std::move(cells[place]->text));
        m_y += m_row_height; // the blank line, dropped at the foot of a page
    }

    std::vector<PrintedPage> take_pages() { return std::move(m_pages); }

private:
    const FontMeasure& measure(int slot) const { return m_measures[slot - 1]; }

    // A row's line is as high as its fonts' highest ascent and their
    // deepest part below the baseline.
    void take_row_font(int slot)
    {
        const FontMeasure& font = measure(slot);
        m_row_ascent = std::max(m_row_ascent, font.ascent);
        m_row_below = std::max(m_row_below, font.line_height - font.ascent);
    }

    // The place of the column that an item names by its number.
    bool column_place(int number, size_t* place) const
    {
        for (size_t i = 0; i < m_layout.columns.size(); ++i)
            if (m_layout.columns[i].cell + 1 == static_cast<size_t>(number)) {
                *place = i;
                return true;
            }
        return false;
    }

    void put(size_t place, int y, int baseline, int font, uint8_t alignment, std::string text)
    {
        if (text.empty() || m_boxes[place].left >= m_boxes[place].right)
            return;
        m_pages.back().push_back({m_boxes[place].left, m_boxes[place].right, y, baseline,
                                  static_cast<uint8_t>(font), alignment, std::move(text)});
    }

    // The top of a new line of the height, on a new page when it does not
    // fit on this one.
    int next_line(int height)
    {
        if (m_pages.empty() || m_y + height > m_body_bottom)
            start_page();
        int y = m_y;
        m_y += height;
        return y;
    }

    void put_across(int y, int font, uint8_t alignment, const char* text)
    {
        m_pages.back().push_back(
            {m_area.left, m_area.right, y, y + measure(font).ascent, static_cast<uint8_t>(font), alignment, text});
    }

    void start_page()
    {
        m_pages.emplace_back();
        const ReportPage& page = m_layout.page;
        if (page.header[0])
            put_across(m_area.top, page.header_font, page.header_alignment, page.header);
        if (page.footer[0])
            put_across(m_area.bottom - measure(page.footer_font).line_height, page.footer_font,
                       page.footer_alignment, page.footer);
        int titles_y = m_body_top - measure(m_layout.title_font).line_height;
        for (size_t i = 0; i < m_layout.columns.size(); ++i)
            put(i, titles_y, titles_y + measure(m_layout.title_font).ascent, m_layout.title_font,
                m_layout.title_alignment, m_layout.columns[i].title);
        m_y = m_body_top;
    }

    const ReportLayout& m_layout;
    const FontMeasure (&m_measures)[REPORT_FONT_MAX];
    PageArea m_area;
    std::vector<ColumnBox> m_boxes;
    int m_row_ascent = 0;
    int m_row_below = 0;
    int m_row_height = 0;
    int m_body_top = 0;
    int m_body_bottom = 0;
    int m_y = 0;
    std::vector<PrintedPage> m_pages;
};

// The aggregates of one break, one per item.
struct OpenGroup {
    const LayoutBreak* group;
    std::vector<Aggregate> aggregates;

    void add(const ReportRow& row)
    {
        static const std::string_view no_cell;
        for (size_t k = 0; k < group->items.size(); ++k) {
            size_t cell = static_cast<size_t>(std::max<int>(group->items[k].column, 1) - 1);
            aggregates[k].add(cell < row.size() ? row[cell] : no_cell);
        }
    }
    void restart() { aggregates.assign(group->items.size(), Aggregate{}); }
};

std::string_view cell_of(const ReportRow& row, size_t cell) { return cell < row.size() ? row[cell] : std::string_view(); }

} // namespace

bool page_holds_a_row(const ReportLayout& layout, const FontMeasure (&measures)[REPORT_FONT_MAX],
                      const PageArea& area)
{
    return PageWriter(layout, measures, area).holds_a_row();
}

std::vector<PrintedPage> lay_out_pages(const ReportLayout& layout, const std::vector<ReportRow>& rows,
                                       const FontMeasure (&measures)[REPORT_FONT_MAX], const PageArea& area)
{
    PageWriter writer(layout, measures, area);
    if (!writer.has_columns() || !writer.holds_a_row() || rows.empty())
        return {};
    std::vector<OpenGroup> groups; // the breaks on columns, then the totals
    for (const LayoutBreak& b : layout.breaks)
        groups.push_back({&b, std::vector<Aggregate>(b.items.size())});
    for (const LayoutBreak& b : layout.totals)
        groups.push_back({&b, std::vector<Aggregate>(b.items.size())});
    size_t column_breaks = layout.breaks.size();
    // Ends the groups of breaks `from` and deeper, the deepest first.
    auto end_groups = [&](size_t from) {
        for (size_t level = column_breaks; level-- > from;) {
            writer.add_break(*groups[level].group, groups[level].aggregates);
            groups[level].restart();
        }
    };
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r > 0) {
            size_t changed = column_breaks;
            for (size_t level = 0; level < column_breaks && changed == column_breaks; ++level)
                if (cell_of(rows[r], layout.breaks[level].cell) != cell_of(rows[r - 1], layout.breaks[level].cell))
                    changed = level;
            end_groups(changed);
        }
        writer.add_row(rows[r]);
        for (OpenGroup& group : groups)
            group.add(rows[r]);
    }
    end_groups(0);
    for (size_t level = column_breaks; level < groups.size(); ++level)
        writer.add_break(*groups[level].group, groups[level].aggregates);
    return writer.take_pages();
}

namespace {

// The runs of columns of a listing (see lay_out_listing_pages), measured as
// PageWriter places them: a box as wide as the column's characters, one
// character between two boxes.
std::vector<ReportLayout> listing_column_runs(const ReportLayout& layout,
                                              const FontMeasure (&measures)[REPORT_FONT_MAX], const PageArea& area)
{
    std::vector<ReportLayout> runs;
    int x = area.left;
    for (const LayoutColumn& column : layout.columns) {
        int char_width = measures[column.font - 1].char_width;
        int width = static_cast<int>(std::max(column.width, 0.0f) * char_width);
        if (runs.empty() || (!runs.back().columns.empty() && x + width > area.right)) {
            runs.push_back(layout);
            runs.back().columns.clear();
            x = area.left;
        }
        runs.back().columns.push_back(column);
        x += width + char_width;
    }
    return runs;
}

} // namespace

std::vector<PrintedPage> lay_out_listing_pages(const ReportLayout& layout, const std::vector<ReportRow>& rows,
                                               const FontMeasure (&measures)[REPORT_FONT_MAX],
                                               const PageArea& area)
{
    std::vector<std::vector<PrintedPage>> runs;
    for (const ReportLayout& run : listing_column_runs(layout, measures, area))
        runs.push_back(lay_out_pages(run, rows, measures, area));
    // Every run has the same rows in the same line heights, so the same
    // number of pages.
    std::vector<PrintedPage> pages;
    for (size_t page = 0; !runs.empty() && page < runs[0].size(); ++page)
        for (std::vector<PrintedPage>& run : runs)
            if (page < run.size())
                pages.push_back(std::move(run[page]));
    return pages;
}

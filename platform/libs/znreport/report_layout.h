// What a report prints with: its page, fonts, columns and breaks, made
// from a description or from a line of column titles, and the pages of
// text that the rows fill.
#pragma once

#include "report_rows.h"
#include "znreport/znreport.h"

#include <string>
#include <vector>

struct ReportFont {
    std::string face;
    int points = 10;
    uint8_t style = 0; // FOR_EACH_REPORT_FONT_STYLE flags
};

struct LayoutColumn {
    size_t cell; // the data cell the column prints (from 0)
    std::string title;
    int font;    // slot 1 to 4
    uint8_t alignment;
    float width; // in characters of its font (see FontMeasure)
};

struct LayoutBreak {
    size_t cell; // the data cell whose change ends a group; unused for totals
    int font;
    std::vector<ReportBreakItem> items;
};

struct ReportLayout {
    ReportPage page = default_report_page();
    ReportFont fonts[REPORT_FONT_MAX];
    int title_font = 1;
    uint8_t title_alignment = REPORT_ALIGN_LEFT;
    std::vector<LayoutColumn> columns;
    std::vector<LayoutBreak> breaks; // on columns, the outermost first
    std::vector<LayoutBreak> totals; // on the whole report, printed at its end
};

// The layout of a description: false when it cannot be read. Fonts the
// description leaves out are Arial at 10 points; font numbers outside 1 to
// 4 print in font 1.
bool layout_from_description(std::string_view description, ReportLayout* layout);
// A plain listing: one left-aligned column per title, in Courier New at 10
// points, as wide as the title with its padding or as its widest cell in
// the rows when that is wider (the titles a session sends are not padded
// to their values).
ReportLayout layout_from_titles(const ReportRow& titles, const std::vector<ReportRow>& rows);

// Makes a listing's font smaller (down to 6 points) until its columns,
// with one character between them, fit in the width in points; Courier
// New's characters are 0.6 of its size wide. Columns that are still too
// wide at 6 points are narrowed, the widest first, but never below their
// titles.
void fit_listing_to_width(ReportLayout* layout, double width_points);

// Device measures of a font slot: the line's height holds the font's
// ascent (above the baseline), descent and external leading; a character
// of a column's width is as wide as the font's average character or its
// digit, the wider.
struct FontMeasure {
    int line_height;
    int char_width;
    int ascent;
};

// The printable area of a page in device units.
struct PageArea {
    int left, top, right, bottom;
};

// One text of a page: drawn on the baseline in the box from left to right
// with its alignment, clipped to the box's sides below the line's top y.
// The texts of one line share its baseline, whatever their fonts.
struct PageText {
    int left, right, y, baseline;
    uint8_t font; // slot 1 to 4
    uint8_t alignment;
    std::string text;
};
using PrintedPage = std::vector<PageText>;

// The pages of a listing: its columns in runs, in their order, each run as
// many columns as fit across the area (a column wider than the area stands
// alone in its run and is cut at the margin). Each page of rows prints as
// one page per run, the first run's first, so that columns that do not fit
// beside the others print on the pages that follow instead of not at all.
std::vector<PrintedPage> lay_out_listing_pages(const ReportLayout& layout, const std::vector<ReportRow>& rows,
                                               const FontMeasure (&measures)[REPORT_FONT_MAX],
                                               const PageArea& area);

// Whether a page of the area holds one row of the layout below its header
// and column titles and above its footer.
bool page_holds_a_row(const ReportLayout& layout, const FontMeasure (&measures)[REPORT_FONT_MAX],
                      const PageArea& area);

// The pages of the rows: header, column titles and footer on every page,
// the rows, each break's line when its group ends and the totals at the
// end. Empty when the layout has no column or the area holds no row.
std::vector<PrintedPage> lay_out_pages(const ReportLayout& layout, const std::vector<ReportRow>& rows,
                                       const FontMeasure (&measures)[REPORT_FONT_MAX], const PageArea& area);

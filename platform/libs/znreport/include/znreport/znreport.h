// ZNREPORT, the report engine: its ordinals and the records of a parsed
// report description.
//
// A report description is a text of sections, each a keyword at the start
// of a line followed by lines that begin with a TAB:
//
//        REPORT   LAYOUT
//   FONTS
//   \t1 "Arial" 10 BOLD                  slot, face, size in points, style words
//   PAGE
//   \tPORTRAIT | \tLANDSCAPE
//   \tMARGINS left top right bottom
//   \tINCH | \tCM
//   \tHEADER                             then \t\t"text" and \t\tFONT n ALIGN
//   \tFOOTER                             the same
//   COLUMNS
//   \tFONT n ALIGN                       the column titles
//   \tp "title" FONT n ALIGN WIDTH w [ASC|DESC k]
//   COMPUTES
//   \tBREAK ON column FONT [n]           column 0: the whole report
//   \t\tLABEL ON column "label" ALIGN
//   \t\tSUM|AVG|MAX|MIN|COUNT ON column
//
// ALIGN is LEFT, RIGHT or CENTER. A quoted text runs to the last double
// quote of its line, so a text that holds a double quote reads back whole.
// Blank lines are skipped; any section may be missing.
#pragma once

#include "win/types.h"

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little);

// Limits of what a parse carries over; longer texts are cut, further fonts,
// breaks and columns dropped.
inline constexpr int REPORT_TEXT_MAX = 127;
inline constexpr int REPORT_LABEL_MAX = 63;
inline constexpr int REPORT_FONT_MAX = 4;
inline constexpr int REPORT_BREAK_MAX = 8;
inline constexpr int REPORT_COLUMN_MAX = 255;
// The largest number a description holds either way (margins, widths,
// sizes): a line with a larger one, or with no finite number, is refused.
inline constexpr double REPORT_NUMBER_LIMIT = 1e6;

// Alignment codes.
inline constexpr BYTE REPORT_ALIGN_LEFT = 0;
inline constexpr BYTE REPORT_ALIGN_RIGHT = 1;
inline constexpr BYTE REPORT_ALIGN_CENTER = 2;

// Font style flags.
#define FOR_EACH_REPORT_FONT_STYLE(X) \
    X(Bold, 1, "BOLD")                \
    X(Underline, 2, "UNDERLINE")      \
    X(Italic, 4, "ITALIC")            \
    X(Strikeout, 8, "STRIKEOUT")

enum ReportFontStyle : uint8_t {
#define X(name, flag, word) REPORT_FONT_##name = flag,
    FOR_EACH_REPORT_FONT_STYLE(X)
#undef X
};

// Kinds of break items, with the word of each in a description (a label has
// its own line form).
#define FOR_EACH_REPORT_ITEM_KIND(X) \
    X(Label, 1, "LABEL")             \
    X(Sum, 2, "SUM")                 \
    X(Average, 3, "AVG")             \
    X(Maximum, 4, "MAX")             \
    X(Minimum, 5, "MIN")             \
    X(Count, 6, "COUNT")

enum class ReportItemKind : int16_t {
#define X(name, code, word) name = code,
    FOR_EACH_REPORT_ITEM_KIND(X)
#undef X
};

#pragma pack(push, 1)
// The record of a parse, a moveable global block; every handle in it is a
// moveable global block of its own.
//   OFFSET  SIZE
//      0     2    number of fonts
//      2     2    handle of the ReportFontEntry array
//      4     2    handle of the ReportPage record, 0 when absent
//      6     2    handle of the ReportColumns record, 0 when absent
//      8     2    number of breaks
//     10     2    handle of the ReportBreak array, 0 when absent
struct ParsedReport {
    int16_t font_count;
    HGLOBAL fonts;
    HGLOBAL page;
    HGLOBAL columns;
    int16_t break_count;
    HGLOBAL breaks;
};
static_assert(sizeof(ParsedReport) == 12 && offsetof(ParsedReport, breaks) == 10);

//   0 face (32, zero-terminated), 32 size in points, 34 style flags
struct ReportFontEntry {
    char face[32];
    int16_t size;
    uint8_t style;
};
static_assert(sizeof(ReportFontEntry) == 35 && offsetof(ReportFontEntry, style) == 34);

//   0 unit (0 inch, other centimetre), 2 orientation (0 portrait, other
//   landscape), 4/8/12/16 left, top, right, bottom margin, 20 header text,
//   148 header font, 150 header alignment, 151 footer text, 279 footer
//   font, 281 footer alignment
struct ReportPage {
    int16_t unit;
    int16_t orientation;
    float left_margin;
    float top_margin;
    float right_margin;
    float bottom_margin;
    char header[128];
    int16_t header_font;
    uint8_t header_alignment;
    char footer[128];
    int16_t footer_font;
    uint8_t footer_alignment;
};
static_assert(sizeof(ReportPage) == 282 && offsetof(ReportPage, header) == 20 &&
              offsetof(ReportPage, header_font) == 148 && offsetof(ReportPage, footer) == 151 &&
              offsetof(ReportPage, footer_alignment) == 281);

//   0 title font, 2 title alignment, 3 number of columns, 5 handle of the
//   ReportColumn array
struct ReportColumns {
    int16_t title_font;
    uint8_t title_alignment;
    int16_t count;
    HGLOBAL columns;
};
static_assert(sizeof(ReportColumns) == 7 && offsetof(ReportColumns, columns) == 5);

//   0 column number, 2 title, 130 font, 132 alignment, 133 width in
//   characters, 137 sort direction (1 ascending), 138 sort position (0 none)
struct ReportColumn {
    int16_t number;
    char title[128];
    int16_t font;
    uint8_t alignment;
    float width;
    uint8_t sort_direction;
    int16_t sort_position;
};
static_assert(sizeof(ReportColumn) == 140 && offsetof(ReportColumn, width) == 133 &&
              offsetof(ReportColumn, sort_position) == 138);

//   0 column number (0 the whole report), 2 font, 4 number of items, 6
//   handle of the ReportBreakItem array
struct ReportBreak {
    int16_t column;
    int16_t font;
    int16_t item_count;
    HGLOBAL items;
};
static_assert(sizeof(ReportBreak) == 8 && offsetof(ReportBreak, items) == 6);

//   0 kind (ReportItemKind), 2 column number, 4 label (64), 68 alignment
struct ReportBreakItem {
    int16_t kind;
    int16_t column;
    char text[64];
    uint8_t alignment;
};
static_assert(sizeof(ReportBreakItem) == 69 && offsetof(ReportBreakItem, alignment) == 68);
#pragma pack(pop)

// What a description without a PAGE section prints with: portrait, inch,
// margins of 1, no header or footer, fonts 1, centred.
ReportPage default_report_page();

// Ordinal 3: parses the description in the text block (which stays the
// caller's) into a new ParsedReport. 0 when the text cannot be read (no
// block, an unknown section or line, a number or quote missing, a font
// slot outside 1 to 4) or memory is short; nothing is left allocated then.
extern "C" HGLOBAL WINAPI znr_parse_description(HGLOBAL text) noexcept;

// Frees a ParsedReport with every block it holds; 0 is skipped.
void free_parsed_report_blocks(HGLOBAL report);

// Ordinal 6: the character that separates cells of the data besides TAB.
// Returns the previous one.
extern "C" LONG WINAPI znr_set_data_separator(WORD separator) noexcept;

// Ordinal 4: prints at most `maximum_rows` rows of the data (rows ended by
// CR, an LF after it skipped; cells split at TAB or the data separator) on
// the printer of WIN.INI [windows] "device". flag 1: `second` is a report
// description; flag 0: it is one line of column titles separated by TAB,
// each padded to its column's width. The blocks stay the caller's. Returns
// the number of pages printed, 0 when nothing was printed (no data, no
// rows, a description that cannot be read, no printer, a failed job, which
// is dropped with ABORTDOC, a layout whose pages hold no row). A layout
// whose one row with the page's header, titles and footer is taller than a
// page is refused in a message box owned by `window`, the job's owner.
extern "C" int WINAPI znr_print_report(HWND window, HGLOBAL data, HGLOBAL second, int16_t maximum_rows,
                                       int16_t flag) noexcept;

inline constexpr int ZNREPORT_FLAG_TITLES = 0;
inline constexpr int ZNREPORT_FLAG_DESCRIPTION = 1;

// Page printing for scripts: one job at a time per program, on the printer
// of WIN.INI [windows] "device". Positions and sizes are twips (16-bit)
// from the top-left corner inside the margins (a position beyond 32767
// twips, after a line taller than the page, reads as 32767); the right and bottom
// margins equal the left and top ones. The current position is the printer
// DC's own (MoveTo, in device units from that corner), so whatever draws
// through the DC of ordinal 11 and moves it shares it with the scripts.
// Shapes are outlines one point wide; text prints on a transparent
// background; a job starts in Arial at 10 points, in black. Every ordinal
// but 9 does nothing without a running job and gives 0.
inline constexpr int PAGE_JOB_TEXT_MAX = 255; // characters of a text argument read
inline constexpr int PAGE_JOB_POINTS_MAX = 720;

// The ordinals: number, function, (arguments): result.
#define FOR_EACH_ZNREPORT_ORDINAL(X) \
    X(3, znr_parse_description) \
        /* (text block): the parsed report block */ \
    X(4, znr_print_report) \
        /* (window, data, second, rows, flag): pages printed */ \
    X(6, znr_set_data_separator) \
        /* (character): the previous one */ \
    X(9, znr_start_page_job) \
        /* (window, document name, orientation 0 portrait 1 landscape, left and */ \
        /* top margin): 1; 0 when a job runs, the margins leave no room or the */ \
        /* printer cannot be opened */ \
    X(10, znr_end_page_job) \
        /* (window): the pages printed */ \
    X(11, znr_page_job_dc) \
        /* (): the printer DC of the job */ \
    X(12, znr_page_text_extent) \
        /* (text, n; 0 all): MAKELONG(width, height) of the first n characters in */ \
        /* the font */ \
    X(13, znr_page_position) \
        /* (): MAKELONG(x, y) */ \
    X(14, znr_page_size) \
        /* (): MAKELONG(width, height) inside the margins */ \
    X(15, znr_page_move) \
        /* (x, y): the previous position */ \
    X(16, znr_page_rectangle) \
        /* (left, top, right, bottom): 1 */ \
    X(17, znr_page_line) \
        /* (x, y) from the position, which moves there: 1 */ \
    X(18, znr_page_font) \
        /* (face, points, FOR_EACH_REPORT_FONT_STYLE flags): 1; 0 for a face the */ \
        /* printer lacks or a size outside 1 to PAGE_JOB_POINTS_MAX */ \
    X(19, znr_page_text) \
        /* (text) at the position, which moves right by its width: 1 */ \
    X(20, znr_page_line_text) \
        /* (text, REPORT_ALIGN_ code; others left) between the margins at the */ \
        /* position's height; the position goes to the start of the next line: 1 */ \
    X(21, znr_page_ellipse) \
        /* (width, height) with its top-left corner at the position: 1 */ \
    X(22, znr_page_new_page) \
        /* (): the position goes to 0, 0: 1 */ \
    X(23, znr_page_colour) \
        /* (red, green, blue) of text and lines: 1 */ \
    X(24, znr_abort_page_job) \
        /* (): no file is left: 1 */

extern "C" {
// The window that starts or ends a job is not read.
LONG WINAPI znr_start_page_job(HWND window, LPCSTR document, WORD orientation, WORD left_margin,
                               WORD top_margin) noexcept;
// Prints the page in hand and ends the job; 0 when the job failed (its
// file is dropped).
LONG WINAPI znr_end_page_job(HWND window) noexcept;
LONG WINAPI znr_page_job_dc() noexcept;
LONG WINAPI znr_page_text_extent(LPCSTR text, WORD count) noexcept;
LONG WINAPI znr_page_position() noexcept;
LONG WINAPI znr_page_size() noexcept;
LONG WINAPI znr_page_move(WORD x, WORD y) noexcept;
LONG WINAPI znr_page_rectangle(WORD left, WORD top, WORD right, WORD bottom) noexcept;
LONG WINAPI znr_page_line(WORD x, WORD y) noexcept;
LONG WINAPI znr_page_font(LPCSTR face, WORD points, WORD style) noexcept;
LONG WINAPI znr_page_text(LPCSTR text) noexcept;
LONG WINAPI znr_page_line_text(LPCSTR text, WORD alignment) noexcept;
LONG WINAPI znr_page_ellipse(WORD width, WORD height) noexcept;
// Ends the page in hand; 0 when the printer stopped the job (dropped).
LONG WINAPI znr_page_new_page() noexcept;
LONG WINAPI znr_page_colour(WORD red, WORD green, WORD blue) noexcept;
LONG WINAPI znr_abort_page_job() noexcept;
}

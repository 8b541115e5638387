// The report layout of the report form "sqlrep": the objects that hold it,
// the texts of its cells and styles, the widths of its columns, and the
// report description (".ZNF") that it is written to and read from.
//
// There is no layout record of the builder's own: the layout lives in the
// report form's objects, which every operation here reads and writes by name
// on the report form window that the form's handler kept last
// (report_form_window). Rows and columns count from 1; row 1 of "table"
// holds the column titles and rows 2 to 9 the break rows 1 to 8.
#pragma once

#include "znreport/znreport.h"

#include "win/types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- The layout objects

inline constexpr const char* LAYOUT_TABLE = "table";           // the layout grid
inline constexpr const char* LAYOUT_STYLES = "styles";         // "font alignment" of titles and label cells
inline constexpr const char* LAYOUT_ORDER = "order";           // row 1: "ASC", "DESC" or nothing
inline constexpr const char* LAYOUT_BREAK_FONTS = "computefonts"; // row 1, columns 1-8: fonts of break rows
inline constexpr const char* LAYOUT_TITLE_STYLE = "titlestyle";
inline constexpr const char* LAYOUT_HEADER_STYLE = "headerstyle";
inline constexpr const char* LAYOUT_FOOTER_STYLE = "footerstyle";
inline constexpr const char* LAYOUT_HEADER = "pageheader";
inline constexpr const char* LAYOUT_FOOTER = "pagefooter";
inline constexpr const char* LAYOUT_ORIENTATION = "orientation"; // "P" portrait, else landscape
inline constexpr const char* LAYOUT_UNIT = "measurement";        // "I" inch, else centimetre
inline constexpr const char* LAYOUT_LEFT_MARGIN = "lmargin";
inline constexpr const char* LAYOUT_RIGHT_MARGIN = "rmargin";
inline constexpr const char* LAYOUT_TOP_MARGIN = "tmargin";
inline constexpr const char* LAYOUT_BOTTOM_MARGIN = "bmargin";
inline constexpr const char* LAYOUT_DESCRIPTION = "tempo"; // the description, one item a line

inline constexpr int16_t TITLE_ROW = 1;
// Break rows 1 to 8 stand in rows 2 to 9 of "table"; a break row beyond the
// sorted columns breaks on the whole report.
inline constexpr int16_t MAX_BREAK_ROWS = 8;
inline constexpr int16_t WHOLE_REPORT = 0;
// The longest texts the report engine keeps of a column title, the page
// header or footer, and a break label: the property forms let the user
// type no more, which a save and a reopen would lose.
inline constexpr int REPORT_TITLE_LIMIT = sizeof(ReportColumn::title) - 1;
inline constexpr int REPORT_PAGE_TEXT_LIMIT = sizeof(ReportPage::header) - 1;
inline constexpr int REPORT_LABEL_LIMIT = sizeof(ReportBreakItem::text) - 1;

// The report form window as its handler was last entered; 0 before.
HWND report_form_window();

// The text of the object (an Edit Box, a Picture/Text Box, a table cell),
// at most 255 characters; empty when the object yields nothing.
std::string layout_text(const char* object, int16_t row = 1, int16_t column = 1);

// ---- Break cells

// A break cell holds up to three parts in this order: the marker ">> ", a
// label and the aggregate tags in brackets ("[sum]" ...). Only brackets
// that name an aggregate make a tag: a label may end in other brackets
// ("Total [EUR]"). A cell has one tag as the builder makes it; one read
// from a description that asks for several aggregates of a column holds
// them all, in the description's order.
inline constexpr const char* BREAK_MARKER = ">>";
struct BreakCell {
    std::string marker; // ">>" or empty
    std::string label;
    std::vector<std::string> tags; // the bracketed tags that end the cell
};
BreakCell split_break_cell(const std::string& text);
// The cell's text again: the marker and one blank, the label, the tags.
std::string join_break_cell(const BreakCell& cell);
// The description's word of an aggregate tag ("[sum]" and "[ Sum ]" give
// "SUM"); empty for brackets that name no aggregate.
std::string aggregate_word(const std::string& tag);
// Whether every non-empty cell of break row k (row k + 1) is only the
// marker (">>" or ">> ", case ignored).
bool break_row_is_empty(int16_t break_row);
// The number of non-empty cells in row 1 of "order": the sorted columns,
// which always stand leftmost.
int16_t count_sorted_columns();

// ---- Styles: "font alignment", two decimals and one blank

enum class StyleSource {
    Titles = 0,     // "titlestyle"
    Header = 1,     // "headerstyle"
    Footer = 2,     // "footerstyle"
    Column = 3,     // "styles" row 1 at the column
    Cell = 4,       // style_alignment: "styles" at (row, column); style_font_number: row 1
    BreakFont = 5,  // style_font_number: "computefonts" row 1 at the column
};
// The font number of a style text (1 for an empty text) and its
// alignment code (0 without one).
int16_t style_text_font(const std::string& style);
int16_t style_text_alignment(const std::string& style);
// The style's font number: 1 for an empty text.
int16_t style_font_number(StyleSource source, int16_t column = 1);
// The style's alignment code: 0 for an empty text, -1 for BreakFont.
int16_t style_alignment(StyleSource source, int16_t row = 1, int16_t column = 1);
// "LEFT" (0), "RIGHT" (1), "CENTER" (any other code).
const char* alignment_word(int code);
// "%d %d" of the font and alignment.
std::string style_text(int font, int alignment);

// ---- Column widths

// The average character width of report font slot 1 to 4 (another slot
// counts as 1) in screen pixels; 0 while no printer width is known.
int16_t font_slot_char_width(int slot);
// The width in whole characters; 12 when the slot's width is 0.
int16_t pixels_to_report_chars(int pixels, int slot);
// The integer part of the characters in pixels; 50 when the slot's width
// is 0.
int16_t report_chars_to_pixels(double characters, int slot);

// ---- The report font slots

// Report font slot 1 to 4 (another slot counts as 1), and its new font
// (the face cut to 31 characters).
const ReportFontEntry& report_font_slot(int slot);
void set_report_font_slot(int slot, const ReportFontEntry& font);
// Every slot "Helv" 10, with the styles normal, bold, italic, bold italic.
void reset_font_slots_to_defaults();
// Every slot the first face of the font list's current range at its first
// point size, with the styles above; 0 (and nothing changed) when the range
// is empty or there is no list.
int reset_font_slots_to_first_face();
// The printer range selected and the slots reset to its first face; 0
// without a font list.
int refresh_font_slots();
// The slots reset to the first face, then at most four fonts of a parsed
// report copied into slots 1 to 4 in their order; 0 when the record has
// none. The fonts are copied while no font list is built too, so that a
// description read and saved again keeps them.
int load_report_fonts(HGLOBAL report);

// The report font dialog "RptFontDlg" over the window, modal: the user
// gives each slot a face, a point size and a style. The dialog offers the
// printer's faces when the screen flag is 0, else the screen's, and lets
// the user switch when both kinds are listed. 0 without a font list, else
// the dialog's result (1 OK, 2 Cancel).
int run_report_font_dialog(HWND window, int printer_flag, int screen_flag);
// Its dialog procedure.
BOOL CALLBACK RPTFONTDLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) noexcept;

// ---- The parsed report (ZNREPORT ordinal 3), read field by field

// Each accessor locks the record's blocks only for its read; a record
// without a page takes portrait, inch, margins of 1, empty texts, fonts 1,
// centred; without columns the titles take font 1, right-aligned.
bool report_is_portrait(HGLOBAL report);
bool report_unit_is_inch(HGLOBAL report);
struct ReportMargins {
    float left, top, right, bottom;
};
ReportMargins get_report_margins(HGLOBAL report);
std::string get_report_header_text(HGLOBAL report);
std::string get_report_footer_text(HGLOBAL report);
int16_t get_report_header_font(HGLOBAL report);
int16_t get_report_footer_font(HGLOBAL report);
int16_t get_report_header_alignment(HGLOBAL report);
int16_t get_report_footer_alignment(HGLOBAL report);
int16_t get_report_title_font(HGLOBAL report);
int16_t get_report_title_alignment(HGLOBAL report);
// The column with sort position k (1, 2 ...), or the k-th column without a
// sort position (from 1); false when there is none.
bool find_sorted_report_column(HGLOBAL report, int position, ReportColumn* column);
bool find_unsorted_report_column(HGLOBAL report, int k, ReportColumn* column);
// The index (from 0) of the first break on the column number; -1 for none.
int find_report_break_on_column(HGLOBAL report, int column);
// The index of the first break on the whole report at or after `start`;
// -1 for none.
int find_report_total_break(HGLOBAL report, int start);
int get_report_break_count(HGLOBAL report);
// The font of the break at the index; 1 when there is none.
int16_t get_report_break_font(HGLOBAL report, int index);
// The column number of the break at the index; WHOLE_REPORT when there is
// none.
int16_t get_report_break_column(HGLOBAL report, int index);
// Whether the break has an item k (from 0), and the item.
bool report_break_has_item(HGLOBAL report, int index, int k);
bool get_report_break_item(HGLOBAL report, int index, int k, ReportBreakItem* item);

// ---- The description

// Empties "tempo" and appends the description of the layout to it, a line
// an item, under the hourglass.
void write_report_layout();
// Deletes every column of "computefonts", "table", "styles" and "order" and
// empties the header and the footer.
void clear_report_form();
// The eight break rows' fonts in "computefonts" become font 1.
void reset_break_fonts();
// Fills the layout objects from a parsed report.
void load_report_into_forms(HGLOBAL report);
// Asks for a description ("Report File", "*.ZNF"), clears the form and
// loads the file into it; the caption and the current file name change
// only when the file was read.
void open_report_description();

// ---- What a description read carries beyond the layout's objects

// A break on a column that is not sorted, as read: the grid has no row for
// it, and it is written back as it came.
struct KeptBreak {
    int16_t column; // its number in the description
    int16_t font;
    std::vector<ReportBreakItem> items;
};
// The columns' numbers in the description read, by place, and its breaks on
// columns that are not sorted; forgotten when the form is cleared.
void keep_report_columns(std::vector<int16_t> numbers, std::vector<KeptBreak> breaks);
void forget_report_columns();
// The number that the column at the place is written with: the one it was
// read with, else its place.
int16_t report_column_number(int16_t place);
const std::vector<KeptBreak>& kept_report_breaks();

// ---- The report form's description file

// A file name as the file dialog gives it, its NUL included.
inline constexpr size_t REPORT_FILE_NAME_SIZE = 128;

// The file the layout was last opened from or saved as; empty for a new
// layout, which forget_report_file makes it.
const std::string& current_report_file();
void forget_report_file();
// The file becomes the current file name, and the caption "Report " with
// the name, cut to 79 characters in all.
void keep_report_file(const char* name);
// What became of a save: the file written, the name dialog cancelled, or a
// file that SAVE could not write (told by SAVE, or not made at all).
enum class ReportSave { Written, Cancelled, Failed };
// Writes the layout and saves it under the current file name; without one,
// as save_report_description_as.
ReportSave save_report_description();
// Asks for a name ("Save As...", the current file's directory), saves the
// layout under it and, only when the file was written, makes it the
// current file name and the caption.
ReportSave save_report_description_as();
// When the layout has columns, asks "Save Report Description ?" and saves
// on OK; then closes the report form, unless the save failed: the layout
// stays open to be saved elsewhere.
void confirm_save_report();

// ---- The report form's handler (report_form.cpp)

// Whether the header form edits the page header (1) or the page footer (0),
// as the report form's button that opened it says.
int get_header_flag();
// With the current cell of "table" (row and column not 0), the report form
// goes into the caller slot and the column form "sqlcol" (row 1, a title)
// or the label form "sqllab" (a break cell) opens modally at object 1.
void open_cell_form();
// Each column's character width (font_slot_char_width of its font) kept
// before the fonts change; after the change each column whose character
// width changed is rescaled so that it keeps its width in characters.
void keep_column_char_widths();
void rescale_column_widths();
// Asks for a query file ("*.qry", "Query File"), writes the layout to
// "tempo.znf" in the current directory and prints the file's statement on
// session 1 with it, at most `maximum_rows` rows (0: the report engine's
// 32,000); "tempo.znf" is deleted again. A cancelled dialog prints and
// writes nothing.
void print_query_file(int16_t maximum_rows);

// ---- A new layout from the query (report_from_query.cpp)

// The query window a new layout was last built from; 0 before.
HWND report_query_window();
// A report column's width in characters (at most 50) and its alignment
// code, from the declaration of the query's result column (see the file).
struct ColumnFormat {
    int16_t width;
    int16_t alignment;
};
ColumnFormat default_column_format(HWND query, int16_t column);
// Event 1 of the report form's open object: with a query window in the
// caller slot (taken and cleared), the layout is made anew from its result
// columns and the current file name forgotten; without one nothing changes.
// Event 2 (the form closes) releases the printer font list.
void build_layout_from_query(WORD event);

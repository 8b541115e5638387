// The data of a report: rows of cells, and the separator that splits cells
// besides TAB.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using ReportRow = std::vector<std::string_view>;

// The data separator of ordinal 6 (0: TAB only).
char report_data_separator();

// At most `maximum` rows of the text: rows end at CR (an LF after it is
// skipped, a lone LF stays in its cell) or, in a text without any CR, at
// LF; cells split at TAB or the data separator. The views point into the text. A last row without its CR
// counts; an empty last line does not.
std::vector<ReportRow> split_report_rows(std::string_view text, int maximum);

// The cells of one line split at TAB only (the titles line), its CR LF cut.
ReportRow split_titles(std::string_view line);

// The decimal number a cell holds (an exponent allowed), blanks around it
// allowed; none for any other text.
std::optional<double> cell_number(std::string_view cell);
// A cell as it prints. A fraction written with more significant digits
// than the 15 a double holds, as the double's own shortest text (a session
// gives a sum of decimal amounts as 31897.720000000005), prints at 15
// (31897.72); any other text prints as it is: an exact decimal that no
// double writes, a whole number, a number with an exponent. Only the print
// rounds: the cell is not changed.
std::string printed_cell(std::string_view cell);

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

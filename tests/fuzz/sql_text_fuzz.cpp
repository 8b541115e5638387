// Feeds arbitrary bytes to the SQL library's two readers of text it did not
// make: the statement scanner that rewrites host variables for PostgreSQL
// (the user's statement) and the rows text built from a server's values.
// The input is one statement, and also rows of values: byte 0xFE ends a
// row, 0xFF a value, 0xFD makes the next value a BLOB and 0xFC a NULL.
// Whatever a server sends, the rows text must keep its shape: one CR a row,
// right before its LF, no NUL, and a TAB only between the cells of a row.
#include "libs/znlsql/postgresql_text.h"
#include "libs/znlsql/row_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The rows text's invariant, or a crash for the fuzzer.
void check_rows_text(const RowText& rows, const std::vector<size_t>& cells_per_row)
{
    const std::string& text = rows.text();
    size_t row = 0, tabs = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\0')
            __builtin_trap();
        if (c == '\t')
            ++tabs;
        if (c != '\r')
            continue;
        if (i + 1 >= text.size() || text[i + 1] != '\n' || row >= cells_per_row.size())
            __builtin_trap();
        if (tabs + 1 != cells_per_row[row])
            __builtin_trap();
        ++row, tabs = 0, ++i;
    }
    if (row != rows.row_count() || row != cells_per_row.size())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    PostgresqlText statement = read_postgresql_text(input);
    if (statement.text.size() > 2 * input.size() + 16)
        __builtin_trap(); // "$m" is never much longer than ":HVk"

    RowText rows;
    std::vector<std::string> names;
    std::vector<size_t> cells_per_row;
    size_t cells = 0;
    CellKind kind = CellKind::Text;
    std::string value;
    auto add_value = [&] {
        rows.add(CellView{kind, value});
        names.push_back(value);
        ++cells;
        kind = CellKind::Text;
        value.clear();
    };
    for (char c : input) {
        switch (static_cast<unsigned char>(c)) {
        case 0xFC: kind = CellKind::Null; break;
        case 0xFD: kind = CellKind::Blob; break;
        case 0xFF: add_value(); break;
        case 0xFE:
            add_value();
            rows.end_row();
            cells_per_row.push_back(cells);
            cells = 0;
            break;
        default: value += c;
        }
    }
    check_rows_text(rows, cells_per_row);
    std::string titles = titles_line(names, rows.widths());
    if (titles.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        __builtin_trap();
    return 0;
}

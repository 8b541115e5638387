// Reading the rows of a result into the rows text, and the reply blocks of
// the data requests.
#include "session.h"

#include "global_blocks.h"
#include "row_text.h"
#include "znlsql/znlsql.h"

#include "win/kernel_memory.h"

#include <optional>

namespace {

void store_row(const QueryResult& result, int columns, std::vector<StoredCell>& out)
{
    out.resize(static_cast<size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        CellView cell = result.cell(column);
        out[column].kind = cell.kind;
        out[column].bytes.assign(cell.bytes);
    }
}

// The most bytes the current row can add to the rows text: a text never
// grows in Windows-1252, a BLOB doubles in hexadecimal, each cell adds its
// TAB and the row its CR LF.
size_t most_row_bytes(const QueryResult& result, int columns)
{
    size_t bytes = 2;
    for (int column = 0; column < columns; ++column) {
        CellView cell = result.cell(column);
        bytes += 1 + (cell.kind == CellKind::Blob ? 2 : 1) * cell.bytes.size();
    }
    return bytes;
}

} // namespace

bool read_rows(Session& session, QueryResult& result, WORD maximum_rows, RowText& rows,
               std::vector<StoredCell>* current, bool* at_end, std::vector<StoredCell>* held)
{
    *at_end = false;
    int columns = result.column_count();
    BackendError error;
    for (size_t read = 0; maximum_rows == 0 || read < maximum_rows; ++read) {
        FetchOutcome outcome = result.next_row(&error);
        if (outcome == FetchOutcome::End) {
            *at_end = true;
            return true;
        }
        if (outcome == FetchOutcome::Failed) {
            fail(session, error);
            return false;
        }
        // A row that may not fit the block is read after a mark, so that
        // the rows before it stay whole.
        std::optional<RowText::Mark> mark;
        if (rows.text().size() + most_row_bytes(result, columns) >= GLOBAL_MAX_BLOCK)
            mark = rows.mark();
        for (int column = 0; column < columns; ++column)
            rows.add(result.cell(column));
        rows.end_row();
        if (rows.text().size() >= GLOBAL_MAX_BLOCK) {
            if (mark) {
                // A row that would fit a block of its own waits for the
                // next fetch; a larger one can never come.
                bool fits_alone = rows.text().size() - mark->text_size < GLOBAL_MAX_BLOCK;
                rows.back_to(*mark);
                if (held && mark->rows > 0 && fits_alone)
                    store_row(result, columns, *held);
            }
            fail_with(session, ZNLSQL_RESULT_TOO_LARGE);
            return false;
        }
        if (current)
            store_row(result, columns, *current);
    }
    return true;
}

std::vector<std::string> column_names(const QueryResult& result)
{
    std::vector<std::string> names;
    for (int column = 0; column < result.column_count(); ++column)
        names.push_back(result.column_name(column));
    return names;
}

LRESULT reply_rows(Session& session, const RowText& rows, const std::vector<std::string>& titles, bool with_titles,
                   TitlePadding padding)
{
    bool has_rows = rows.row_count() > 0;
    HGLOBAL rows_block = has_rows ? new_text_block(rows.text()) : 0;
    HGLOBAL titles_block = with_titles ? new_text_block(titles_line(titles, padding == TitlePadding::ToColumnWidths ? rows.widths()
                                                                                             : std::vector<size_t>())) : 0;
    if ((has_rows && rows_block == 0) || (with_titles && titles_block == 0)) {
        GlobalFree(rows_block);
        GlobalFree(titles_block);
        fail_with(session, ZNLSQL_OUT_OF_MEMORY);
        return 0;
    }
    return MAKELONG(rows_block, titles_block);
}

// Query results and object values printed through the report engine
// ZNREPORT: its ordinal 6 takes the data separator before every print,
// ordinal 4 prints the data with a report description or with a line of
// column titles. Without the engine nothing is printed (result 0).
//
// A session's rows separate their cells by TAB, and a value may hold the
// runtime's data separator (";"): the engine gets TAB as the separator of
// their cells, so that such a value prints whole in its column instead of
// pushing the cells after it into the next columns. A Table's cells print
// as the Table shows them: split at its own cell separator, TAB alone while
// it keeps a session's values whole; the heading mark of a row and the
// colour code of a cell are not printed, as the Table does not show them.
// The values of other objects (list items, texts) hold fields joined by the
// data separator, which the engine gets for them.
#include "controls/controls.h"
#include "data/session_windows.h"
#include "forms/forms.h"
#include "script/script.h"

#include "win/kernel_memory.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr WORD PRINT_ORDINAL = 4;
constexpr WORD WITH_TITLES = 0;
constexpr WORD WITH_DESCRIPTION = 1;
// The request asks the session for its rows with this high word.
constexpr WORD QUERY_REPORT_REQUEST = 32767;
constexpr int DEFAULT_MAXIMUM_ROWS = 32000;
// The titles line of an object other than a Table: 30 blanks.
constexpr int BLANK_TITLE_WIDTH = 30;
// The titles line of a file: "A" to "J", each followed by 9 blanks.
constexpr int FILE_TITLE_COUNT = 10;
constexpr int FILE_TITLE_PADDING = 9;
// The separator of a session's rows' cells.
constexpr char TAB_CELL_SEPARATOR = '\t';

// The first byte of a heading row, and the colour code that may start a
// cell after its blanks: the mark and two colour indexes.
constexpr char HEADING_ROW_MARK = 0x03;
constexpr char COLOUR_CODE_MARK = 0x1B;
constexpr size_t COLOUR_CODE_INDEXES = 2;

using PrintEntry = LONG(WINAPI*)(HWND, HGLOBAL, HGLOBAL, int16_t, int16_t);

// The whole description file, 0 without a name or when it cannot be read.
HGLOBAL load_description(const char* file_name)
{
    return file_name && file_name[0] ? load_text_file(file_name) : 0;
}

// Hands the data to the engine with the description (or, without one, the
// titles): the engine's result, 0 when neither is there or the engine is
// not loaded. The blocks stay the caller's.
int print_with_engine(HWND form_window, HGLOBAL data, char separator, HGLOBAL description, HGLOBAL titles,
                      int maximum_rows)
{
    report_engine_set_data_separator(separator);
    FARPROC entry = report_engine_entry(PRINT_ORDINAL);
    HGLOBAL second = description ? description : titles;
    if (!entry || !second)
        return 0;
    auto maximum = static_cast<int16_t>(maximum_rows < 1 || maximum_rows > INT16_MAX ? DEFAULT_MAXIMUM_ROWS
                                                                                      : maximum_rows);
    return static_cast<int>(proc_cast<PrintEntry>(entry)(form_window, data, second, maximum,
                                                         description ? WITH_DESCRIPTION : WITH_TITLES));
}

// A Table's text without the marks it does not show: the heading mark
// that starts a row and the colour code that starts a cell. Rows end at CR
// (an LF after it belongs to the end), cells at TAB or the separator.
std::string shown_table_text(std::string_view text, char separator)
{
    std::string shown;
    shown.reserve(text.size());
    bool at_row_start = true;
    bool at_cell_start = true; // only blanks since the cell began
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' && i > 0 && text[i - 1] == '\r') {
            shown += c;
            continue;
        }
        if (at_row_start && c == HEADING_ROW_MARK) {
            at_row_start = false;
            continue;
        }
        at_row_start = false;
        if (at_cell_start && c == COLOUR_CODE_MARK) {
            i += std::min(COLOUR_CODE_INDEXES, text.size() - 1 - i);
            at_cell_start = false;
            continue;
        }
        if (c != ' ')
            at_cell_start = false;
        shown += c;
        if (c == '\r')
            at_row_start = at_cell_start = true;
        else if (c == '\t' || c == separator)
            at_cell_start = true;
    }
    return shown;
}

// The block's text as the Table shows it, in a new block that replaces it;
// the block stays as it was when memory is short.
void drop_unshown_marks(HGLOBAL* data, char separator)
{
    HGLOBAL shown = 0;
    if (const char* text = static_cast<const char*>(GlobalLock(*data))) {
        shown = new_text_block(shown_table_text(std::string_view(text, strnlen(text, GlobalSize(*data))), separator));
        GlobalUnlock(*data);
    }
    if (!shown)
        return;
    GlobalFree(*data);
    *data = shown;
}

std::string file_titles()
{
    std::string line;
    for (int i = 0; i < FILE_TITLE_COUNT; ++i) {
        if (i > 0)
            line += '\t';
        line += static_cast<char>('A' + i);
        line.append(FILE_TITLE_PADDING, ' ');
    }
    return line + "\r\n";
}

void free_if(HGLOBAL block)
{
    if (block)
        GlobalFree(block);
}

} // namespace

int print_query_report(HWND form_window, SqlHandle handle, const char* statement, const char* description_file,
                       int maximum_rows)
{
    LRESULT reply = 0;
    if (!send_statement(form_window, handle, statement, SESSION_EXECUTE, QUERY_REPORT_REQUEST, &reply))
        return 0;
    ResultPair pair{LOWORD(reply), HIWORD(reply)};
    int result = 0;
    if (pair.rows) {
        HGLOBAL description = load_description(description_file);
        result = print_with_engine(form_window, pair.rows, TAB_CELL_SEPARATOR, description, pair.titles,
                                   maximum_rows);
        free_if(description);
        GlobalFree(pair.rows);
    }
    free_if(pair.titles);
    return result;
}

int print_object_report(HWND form_window, NameOrId name, const char* description_file, int maximum_rows)
{
    WORD kind = 0;
    int index = find_object_by_name(form_window, name, &kind, nullptr);
    HGLOBAL record = form_window_record(form_window);
    bool is_table = index >= 0 && kind == static_cast<WORD>(ObjectKind::Table);
    HGLOBAL data = 0;
    if (index >= 0)
        data = get_object_value_text(record, index, 0);
    else if (!name.is_id() && !name.is_empty_text())
        data = load_text_file(name.text);
    if (!data)
        return 0;
    HGLOBAL description = load_description(description_file);
    HGLOBAL titles = 0;
    if (!description) {
        if (index < 0)
            titles = new_text_block(file_titles());
        else if (is_table)
            titles = table_titles_to_text(record, index);
        else
            titles = new_text_block(std::string(BLANK_TITLE_WIDTH, ' ') + "\r\n");
    }
    char separator = data_separator;
    FormObject table{};
    if (is_table && copy_form_object(form_window, index, &table)) {
        separator = table_cell_separator(table);
        drop_unshown_marks(&data, separator);
    }
    int result = print_with_engine(form_window, data, separator, description, titles, maximum_rows);
    free_if(description);
    free_if(titles);
    GlobalFree(data);
    return result;
}

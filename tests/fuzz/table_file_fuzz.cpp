// Feeds arbitrary bytes to LOAD as a text file: a table file into a Table,
// the same text into a list box, an edit box and the whole form (its fields
// line by line), as SAVE's files, FORMLINK.INI and the designer's table
// files come back. The Table that took the text is then used as scripts and
// handlers use one: every cell of its first rows and columns read (with and
// without line feeds), a cell and a title set, a row inserted and deleted,
// a column inserted and deleted, its rows found by text, its titles and
// content written out, the current cell moved and its window painted; then
// it is saved and loaded again.
#include "controls/controls.h"
#include "form_window_words.h"
#include "native_api.h"

#include "win/dialogs.h"
#include "win/kernel_memory.h"

#include "fuzz_forms.h"
#include "fuzz_sandbox.h"

#include <cstdint>
#include <cstring>

int WINAPI MessageBox(HWND, LPCSTR, LPCSTR, UINT) { return IDOK; }

namespace {

constexpr const char* INPUT = "C:\\FUZZ.TXT";
constexpr const char* SAVED = "C:\\SAVED.TXT";
constexpr int TABLE_INDEX = 1;

void free_block(HGLOBAL block)
{
    if (block)
        GlobalFree(block);
}

void use_table(HWND form)
{
    char buffer[256];
    int rows = api_get_row_count(form, "table");
    int columns = api_get_column_count(form, "table");
    for (int r = 0; r <= rows && r <= 40; ++r)
        for (int c = 0; c <= columns && c <= 12; ++c) {
            get_table_cell_text(form, TABLE_INDEX, MAKELONG(r, c), buffer, sizeof buffer);
            free_block(table_get_cell(form, TABLE_INDEX, r, c, TRUE));
        }
    api_find_in_column(form, "table", "a", 1, 1);
    api_find_in_row(form, "table", "a", 1, 1);
    table_set_cell(form, TABLE_INDEX, 2, 3, "cell");
    table_set_cell(form, TABLE_INDEX, 0, 2, "title");
    table_set_cell(form, TABLE_INDEX, 1, 1, "\rinserted\tsecond");
    table_set_cell(form, TABLE_INDEX, 1, 1, "\b");
    api_insert_column(form, "table", "new", 2);
    api_delete_column(form, "table", 1);
    api_set_position(form, "table", static_cast<int16_t>(rows), static_cast<int16_t>(columns));
    HGLOBAL record = static_cast<HGLOBAL>(GetWindowWord(form, FORM_WORD_RECORD));
    free_block(table_titles_to_text(record, TABLE_INDEX));
    free_block(get_object_value_text(record, TABLE_INDEX, 0));
    paint_objects(form, {"table"});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    enter_fuzz_sandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HWND s_form = open_fuzz_form(fuzz_objects_form, "C:\\TABLES.ZNL");
    if (!s_form || !write_dos_file(INPUT, data, size))
        return 0;
    api_load(s_form, "list", INPUT);
    api_load(s_form, "edit", INPUT);
    api_load(s_form, "", INPUT);
    api_load(s_form, "table", INPUT);
    use_table(s_form);
    if (api_save(s_form, "table", SAVED))
        api_load(s_form, "table", SAVED);
    api_clear(s_form, "table");
    return 0;
}

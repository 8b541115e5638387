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

constexpr const char* form_source = R"(caption "Tables"
position 10 10
size 200 140

object MenuItem 1 "Main"

object Table 2 "tab"
rect 3 3 100 50
style 722
style.row_count 0
style.column_count 3

object ListBox 3 "list"
rect 103 3 196 50
style 105
style.window_style 0x40A10001

object EditBox 4 "notes"
rect 103 53 196 100
style 105
style.window_style 0x40B100C4
)";

void free_block(HGLOBAL block)
{
    if (block)
        GlobalFree(block);
}

void use_table(HWND form)
{
    char buffer[256];
    int rows = api_get_row_count(form, "tab");
    int columns = api_get_column_count(form, "tab");
    for (int r = 0; r <= rows && r <= 40; ++r)
        for (int c = 0; c <= columns && c <= 12; ++c) {
            get_table_cell_text(form, TABLE_INDEX, MAKELONG(r, c), buffer, sizeof buffer);
            free_block(table_get_cell(form, TABLE_INDEX, r, c, TRUE));
        }
    api_find_in_column(form, "tab", "a", 1, 1);
    api_find_in_row(form, "tab", "a", 1, 1);
    table_set_cell(form, TABLE_INDEX, 2, 3, "cell");
    table_set_cell(form, TABLE_INDEX, 0, 2, "title");
    table_set_cell(form, TABLE_INDEX, 1, 1, "\rinserted\tsecond");
    table_set_cell(form, TABLE_INDEX, 1, 1, "\b");
    api_insert_column(form, "tab", "new", 2);
    api_delete_column(form, "tab", 1);
    api_set_position(form, "tab", static_cast<int16_t>(rows), static_cast<int16_t>(columns));
    HGLOBAL record = static_cast<HGLOBAL>(GetWindowWord(form, FORM_WORD_RECORD));
    free_block(table_titles_to_text(record, TABLE_INDEX));
    free_block(get_object_value_text(record, TABLE_INDEX, 0));
    paint_objects(form, {"tab"});
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    enter_fuzz_sandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HWND s_form = open_fuzz_form(form_source, "C:\\TABLES.ZNL");
    if (!s_form || !write_dos_file(INPUT, data, size))
        return 0;
    api_load(s_form, "list", INPUT);
    api_load(s_form, "notes", INPUT);
    api_load(s_form, "", INPUT);
    api_load(s_form, "tab", INPUT);
    use_table(s_form);
    if (api_save(s_form, "tab", SAVED))
        api_load(s_form, "tab", SAVED);
    api_clear(s_form, "tab");
    return 0;
}

/*
 * Turns a print button's row limit into one report job: the file chosen in the dialog goes
 * straight from its buffer to the report engine.
 */
#include "result_printing.h"

#include "report_layout.h"

#include "native_api.h"
#include "script/script.h"

namespace {

constexpr const char* RESULT_TABLE = "resultable";

} // namespace

void print_result_table(HWND window, int16_t rows)
{
    char name[REPORT_FILE_NAME_SIZE] = "";
    if (api_file_dialog(window, "Report File", name, "*.ZNF", FILE_DIALOG_MUST_OPEN_OR_EMPTY) <= 0 || !name[0])
        return;
    api_print_object_report(window, RESULT_TABLE, name, rows);
}

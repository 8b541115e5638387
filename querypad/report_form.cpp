// The report form "sqlrep": its handler, which opens the property forms,
// changes the fonts, prints a query file and, at the form's open, makes a
// new layout from the query; and the description file of the layout it
// holds (open, save, save as and the question before closing).
//
// The current file name is the one the layout was opened from or last
// saved as, whole as the file dialog gave it, so that Save writes the file
// that was opened.
#include "builder_handlers.h"

#include "builder_popups.h"
#include "builder_utilities.h"
#include "printer_fonts.h"
#include "report_layout.h"

#include "native_api.h"
#include "script/script.h"
#include "shell/shell.h"

#include "win/kernel_text.h"

#include <cstring>

namespace {

// The objects of the report form that its handler tells apart.
enum ReportFormObject : int16_t {
    LAYOUT_GRID = 1,
    CLOSE_BUTTON = 11,
    QUIT_BUTTON = 29,
    OPEN_BUTTON = 26,
    SAVE_BUTTON = 27,
    SAVE_AS_BUTTON = 28,
    PAGE_BUTTON = 31,
    FONTS_BUTTON = 32,
    OPEN_OBJECT = 40,
    PRINT_ONE_BUTTON = 103,
    PRINT_ALL_BUTTON = 104,
    COLUMNS_BUTTON = 106,
    HEADER_BUTTON = 107,
    FOOTER_BUTTON = 108,
    PAGE_HEADER = 110,
    LABEL_BUTTON = 112,
    PAGE_FOOTER = 114,
};

constexpr const char* PAGE_FORM = "sqlpage";
constexpr const char* COLUMN_FORM = "sqlcol";
constexpr const char* HEADER_FORM = "sqlhead";
constexpr const char* LABEL_FORM = "sqllab";
// The property forms open at the layout grid when a cell opened them.
constexpr int16_t CELL_FORM_ANCHOR = LAYOUT_GRID;
constexpr int HEADER_FLAG = 1;
constexpr int FOOTER_FLAG = 0;
// Print one row (to try the layout), or all of them.
constexpr int16_t ONE_ROW = 1;
constexpr int16_t ALL_ROWS = 0;
constexpr int16_t ERROR_BEEP = 1;

constexpr size_t CAPTION_SIZE = 80; // 79 characters and the NUL
constexpr const char* CAPTION_PREFIX = "Report ";
constexpr const char* DESCRIPTION_PATTERN = "*.ZNF";

std::string s_current_file;
int s_header_flag = HEADER_FLAG;

// Whether the dialog chose a name: an existing file, or in save mode a new
// one.
bool is_chosen(int result, const char* name) { return (result > 0 || result == -1) && name[0] && name[0] != '\r'; }

} // namespace

const std::string& current_report_file() { return s_current_file; }

void forget_report_file() { s_current_file.clear(); }

void keep_report_file(const char* name)
{
    s_current_file = name;
    char caption[CAPTION_SIZE];
    lstrcpyn(caption, (CAPTION_PREFIX + s_current_file).c_str(), sizeof caption);
    api_settitle(report_form_window(), caption);
}

namespace {

ReportSave save_layout_to(const char* name)
{
    write_report_layout();
    return api_save(report_form_window(), LAYOUT_DESCRIPTION, name) == 1 ? ReportSave::Written : ReportSave::Failed;
}

} // namespace

ReportSave save_report_description()
{
    if (s_current_file.empty())
        return save_report_description_as();
    return save_layout_to(s_current_file.c_str());
}

ReportSave save_report_description_as()
{
    std::string patterns = DESCRIPTION_PATTERN;
    char name[REPORT_FILE_NAME_SIZE] = "";
    size_t last_backslash = s_current_file.rfind('\\');
    if (!s_current_file.empty()) {
        size_t directory_end = last_backslash == std::string::npos ? 0 : last_backslash + 1;
        patterns = s_current_file.substr(0, directory_end) + DESCRIPTION_PATTERN;
        lstrcpyn(name, s_current_file.c_str() + directory_end, sizeof name);
    }
    int result = api_file_dialog(report_form_window(), "Save As...", name, patterns.c_str(), FILE_DIALOG_ANY_NAME);
    if (!is_chosen(result, name))
        return ReportSave::Cancelled;
    // A name whose file was not written is not the layout's file: Save
    // would claim it again.
    ReportSave saved = save_layout_to(name);
    if (saved == ReportSave::Written)
        keep_report_file(name);
    return saved;
}

void confirm_save_report()
{
    HWND form = report_form_window();
    if (api_get_column_count(form, LAYOUT_TABLE) >= 1 &&
        confirm_message_task_modal(form, "Save Report Description ?", "Report") == 0 &&
        save_report_description() == ReportSave::Failed)
        return;
    release_font_list();
    api_close(form);
}

int get_header_flag() { return s_header_flag; }

void open_cell_form()
{
    HWND form = report_form_window();
    int16_t row = api_get_current_row(form, LAYOUT_TABLE);
    int16_t column = api_get_current_column(form, LAYOUT_TABLE);
    if (row == 0 || column == 0)
        return;
    open_builder_popup(form, CELL_FORM_ANCHOR, row == TITLE_ROW ? COLUMN_FORM : LABEL_FORM, PopupWait::Modal);
}

namespace {

void open_header_form(HWND window, int flag, int16_t anchor)
{
    s_header_flag = flag;
    open_builder_popup(window, anchor, HEADER_FORM, PopupWait::Modal);
}

// The label form edits a break cell; on a title, or without a current cell,
// the button beeps.
void open_label_form(HWND window)
{
    int16_t row = api_get_current_row(window, LAYOUT_TABLE);
    if (row != 0 && row != TITLE_ROW && api_get_current_column(window, LAYOUT_TABLE) != 0)
        open_cell_form();
    else
        api_beep(window, ERROR_BEEP);
}

void change_report_fonts(HWND window)
{
    keep_column_char_widths();
    run_report_font_dialog(window, 1, 0);
    rescale_column_widths();
}

} // namespace

void handle_report_layout(HWND window, int16_t id, WORD event, const char*)
{
    switch (id) {
    case LAYOUT_GRID: open_cell_form(); return;
    case CLOSE_BUTTON:
    case QUIT_BUTTON: confirm_save_report(); return;
    case OPEN_BUTTON: open_report_description(); return;
    case SAVE_BUTTON: save_report_description(); return;
    case SAVE_AS_BUTTON: save_report_description_as(); return;
    case PAGE_BUTTON: open_builder_popup(window, PAGE_BUTTON, PAGE_FORM, PopupWait::Modal); return;
    case FONTS_BUTTON: change_report_fonts(window); return;
    case OPEN_OBJECT: build_layout_from_query(event); return;
    case PRINT_ONE_BUTTON: print_query_file(ONE_ROW); return;
    case PRINT_ALL_BUTTON: print_query_file(ALL_ROWS); return;
    case COLUMNS_BUTTON: open_builder_popup(window, COLUMNS_BUTTON, COLUMN_FORM, PopupWait::Modal); return;
    case HEADER_BUTTON:
    case PAGE_HEADER: open_header_form(window, HEADER_FLAG, HEADER_BUTTON); return;
    case FOOTER_BUTTON:
    case PAGE_FOOTER: open_header_form(window, FOOTER_FLAG, FOOTER_BUTTON); return;
    case LABEL_BUTTON: open_label_form(window); return;
    }
}

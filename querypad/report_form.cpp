// The report form "sqlrep": its handler, and the description file of the
// layout it holds (open, save, save as and the question before closing).
//
// The current file name is the one the layout was opened from or last
// saved as, whole as the file dialog gave it, so that Save writes the file
// that was opened.
#include "builder_handlers.h"

#include "builder_utilities.h"
#include "report_layout.h"

#include "native_api.h"
#include "script/script.h"
#include "shell/shell.h"

#include "win/kernel_text.h"

#include <cstring>

namespace {

// The objects of the report form that its handler tells apart.
enum ReportFormObject : int16_t {
    CLOSE_BUTTON = 11,
    QUIT_BUTTON = 29,
    OPEN_BUTTON = 26,
    SAVE_BUTTON = 27,
    SAVE_AS_BUTTON = 28,
};

// The objects whose actions come with the layout from the query, the
// property forms, the fonts and printing.
constexpr int16_t ids_not_built[] = {1, 31, 32, 40, 103, 104, 106, 107, 108, 110, 112, 114};

constexpr size_t CAPTION_SIZE = 80; // 79 characters and the NUL
constexpr const char* CAPTION_PREFIX = "Report ";
constexpr const char* DESCRIPTION_PATTERN = "*.ZNF";

std::string s_current_file;

// Whether the dialog chose a name: an existing file, or in save mode a new
// one.
bool is_chosen(int result, const char* name) { return (result > 0 || result == -1) && name[0] && name[0] != '\r'; }

} // namespace

const std::string& current_report_file() { return s_current_file; }

void keep_report_file(const char* name)
{
    s_current_file = name;
    char caption[CAPTION_SIZE];
    lstrcpyn(caption, (CAPTION_PREFIX + s_current_file).c_str(), sizeof caption);
    api_settitle(report_form_window(), caption);
}

void save_report_description()
{
    if (s_current_file.empty()) {
        save_report_description_as();
        return;
    }
    write_report_layout();
    api_save(report_form_window(), LAYOUT_DESCRIPTION, s_current_file.c_str());
}

void save_report_description_as()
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
        return;
    write_report_layout();
    api_save(report_form_window(), LAYOUT_DESCRIPTION, name);
    keep_report_file(name);
}

void confirm_save_report()
{
    HWND form = report_form_window();
    if (api_get_column_count(form, LAYOUT_TABLE) >= 1 &&
        confirm_message_task_modal(form, "Save Report Description ?", "Report") == 0)
        save_report_description();
    api_close(form);
}

void handle_report_layout(HWND window, int16_t id, WORD, const char*)
{
    switch (id) {
    case CLOSE_BUTTON:
    case QUIT_BUTTON: confirm_save_report(); return;
    case OPEN_BUTTON: open_report_description(); return;
    case SAVE_BUTTON: save_report_description(); return;
    case SAVE_AS_BUTTON: save_report_description_as(); return;
    }
    for (int16_t not_built : ids_not_built) {
        if (not_built == id)
            report_not_available(window, "This part of the report layout");
    }
}

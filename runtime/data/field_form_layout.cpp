// Forms laid out from the field list and saved as form files: the dBASE
// form (a label and an Input Box per field, measured with the system font)
// and the SQL form (a Data Field per column, measured with the default font
// of new objects, with the buttons that page through the rows, query,
// change them and connect).
//
// Fields run down in columns. A new column begins one dialog base width to
// the right of the widest object of the column before it, so columns never
// overlap however wide their fields are.
#include "data/data_access.h"
#include "data/field_forms.h"

#include "object_styles.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "win/dialogs.h"
#include "win/gdi.h"
#include "win/kernel_text.h"
#include "win/user.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr COLORREF FORM_BACK_COLOR = RGB(192, 192, 192);
constexpr int DBF_FIELDS_PER_COLUMN = 70;
constexpr int SQL_FIELDS_PER_COLUMN = 40;
// Field widths above this count as this wide.
constexpr int WIDEST_FIELD = 50;
// Names of fields narrower than this are measured in "W", the others in "X".
constexpr int NARROW_FIELD = 3;
// The characters a date takes besides its separator.
constexpr int DATE_DIGITS = 7;
// The data block of a label or a Data Field: its name.
constexpr size_t LABEL_DATA_SIZE = 71;
constexpr int BUTTON_WIDTH_IN_X = 7;

// What a layout measures before it places anything.
struct LayoutMetrics {
    int base_width; // the dialog base width
    int half;       // half the text height
    int row;        // the height of a row, and of every dBASE object
    int step;       // from one row to the next
    int digit_width;
    int separator_width; // the [intl] date separator
    int wide_width;      // "W"
    int broad_width;     // "X"
};

int text_width(HDC dc, const char* text, int length) { return LOWORD(GetTextExtent(dc, text, length)); }

// The character widths of the font on the form window's device; the text
// height is the caller's.
void measure_characters(HWND form_window, HFONT font, LayoutMetrics* metrics)
{
    HDC dc = GetDC(form_window);
    HGDIOBJ old_font = SelectObject(dc, font);
    metrics->digit_width = text_width(dc, "9", 1);
    metrics->separator_width = text_width(dc, &date_separator, 1);
    metrics->wide_width = text_width(dc, "W", 1);
    metrics->broad_width = text_width(dc, "X", 1);
    SelectObject(dc, old_font);
    ReleaseDC(form_window, dc);
}

// The dBASE form: the system font, rows of the dialog base height with room
// for a border above and below.
LayoutMetrics dbf_metrics(HWND form_window)
{
    LayoutMetrics metrics{};
    LONG base = GetDialogBaseUnits();
    int height = HIWORD(base);
    metrics.base_width = LOWORD(base);
    metrics.half = height / 2;
    metrics.row = height + height / 4 + 2 * GetSystemMetrics(SM_CYBORDER);
    metrics.step = metrics.row + metrics.row / 4;
    measure_characters(form_window, static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), &metrics);
    return metrics;
}

// The SQL form: the default font of new objects, whose height sets the
// rows; a Data Field takes two rows and one pixel apart.
LayoutMetrics sql_metrics(HWND form_window)
{
    LayoutMetrics metrics{};
    LOGFONT font = make_default_font();
    font.lfHeight = static_cast<int16_t>(twips_to_pixels(font.lfHeight, screen_dpi_y));
    HFONT handle = CreateFontIndirect(&font);
    HDC dc = GetDC(form_window);
    HGDIOBJ old_font = SelectObject(dc, handle);
    TEXTMETRIC text_metrics{};
    GetTextMetrics(dc, &text_metrics);
    SelectObject(dc, old_font);
    ReleaseDC(form_window, dc);
    int height = text_metrics.tmHeight;
    metrics.base_width = LOWORD(GetDialogBaseUnits());
    metrics.half = height / 2;
    metrics.row = height + height / 4;
    metrics.step = 2 * metrics.row + 1;
    measure_characters(form_window, handle, &metrics);
    DeleteObject(handle);
    return metrics;
}

POINT point(int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

// Where the next field goes: its column's left edge and the widest right
// edge of the column so far.
struct ColumnCursor {
    int left;
    int widest_right;
};

// Starts a new column before field n when n begins one; true when it did.
bool start_column(int n, int per_column, const LayoutMetrics& metrics, ColumnCursor* cursor)
{
    if (n % per_column != 0)
        return false;
    if (n > 0)
        cursor->left = metrics.base_width + cursor->widest_right;
    return true;
}

// The width of a dBASE field's Input Box.
int input_width(const LayoutMetrics& metrics, DWORD type_flags, int width)
{
    width = std::min(width, WIDEST_FIELD);
    int chars = 0;
    if (type_flags == FIELD_LIST_NUMBER)
        chars = width * metrics.digit_width;
    else if (type_flags == FIELD_LIST_DATE)
        chars = DATE_DIGITS * metrics.digit_width + metrics.separator_width;
    else
        chars = width * (width < NARROW_FIELD ? metrics.wide_width : metrics.broad_width);
    return chars + metrics.half;
}

// A Picture/Text Box that shows the field's name.
int add_label(HGLOBAL* record, const char* field_name, POINT top_left, POINT bottom_right)
{
    char name[FIELD_NAME_SIZE + 1];
    std::snprintf(name, sizeof name, "%s_", field_name);
    int id = add_object_record(record, static_cast<WORD>(ObjectKind::PictureTextBox), name, nullptr, top_left,
                               bottom_right, 0, 0, 0);
    if (id < 0 || give_text_data(*record, id, field_name, LABEL_DATA_SIZE) < 0)
        return -1;
    LockedBlock<FormRecord> form{*record};
    form_objects(form.get())[find_object_index(form.get(), static_cast<WORD>(id))].sub_kind = 1;
    return id;
}

struct NavigationButton {
    const char* name;
    const char* caption;
    const char* keyword;
};

// The buttons of an SQL form, in one row from the left; Access, which opens
// the table, stands under Connect.
constexpr NavigationButton navigation_buttons[] = {
    {"First", "|<<", "FORMFIRST"},     {"Previous", "<<", "FORMPRIOR"}, {"Next", ">>", "FORMNEXT"},
    {"Last", ">>|", "FORMLAST"},       {"Query", "Query", "FORMREQUEST"}, {"Clear", "Clear", "FORMCLEAR"},
    {"Update", "Update", "FORMUPDATE"}, {"Delete", "Delete", "FORMDELETE"}, {"Insert", "Insert", "FORMINSERT"},
    {"Connect", "Connect", "SQLCONNECT"},
};

bool add_sql_buttons(HGLOBAL* record, const LayoutMetrics& metrics, const char* first_column, const char* table)
{
    int width = BUTTON_WIDTH_IN_X * metrics.broad_width;
    int left = 0;
    for (const NavigationButton& button : navigation_buttons) {
        if (add_action_button(record, button.name, button.caption, button.keyword, nullptr, nullptr, point(left, 0),
                              point(left + width, metrics.row)) < 0)
            return false;
        left += width + 1;
    }
    int connect_left = left - width - 1;
    return add_action_button(record, "Access", "Access", "SQLACCESS", first_column, table,
                             point(connect_left, metrics.row + 1),
                             point(connect_left + width, 2 * metrics.row + 1)) >= 0;
}


// Makes a form record, lays the fields out on it, frees the field list and
// saves the record: 1 when the file was written.
template <typename LayOut>
int lay_out_and_save(const char* file_name, LayOut lay_out)
{
    HGLOBAL record = new_form_record();
    bool has_record = false;
    if (LockedBlock<FormRecord> form{record}) {
        form->form_color = FORM_BACK_COLOR;
        has_record = true;
    }
    bool laid_out = has_record && lay_out(&record);
    free_field_list();
    char name[FORM_FILE_NAME_SIZE];
    int saved = laid_out && form_file_name(file_name, name) ? save_form_file(record, name) : 0;
    if (record)
        free_form_record(record);
    return saved;
}

} // namespace

bool form_file_name(const char* file_name, char (&buffer)[FORM_FILE_NAME_SIZE])
{
    size_t length = std::strlen(file_name);
    bool has_ending = length >= 5 && lstrcmpi(file_name + length - 4, ".ZNL") == 0;
    if (length + (has_ending ? 0 : 4) >= sizeof buffer)
        return false;
    std::memcpy(buffer, file_name, length + 1);
    if (!has_ending)
        std::memcpy(buffer + length, ".ZNL", 5);
    return true;
}

int lay_out_dbf_fields(HWND form_window, HGLOBAL* record)
{
    LayoutMetrics metrics = dbf_metrics(form_window);
    int label_width = metrics.base_width * (longest_field_name() + 2);
    ColumnCursor column{metrics.base_width, 0};
    int label_top = 0;
    int input_top = 0;
    for (int n = 0; n < field_count(); ++n) {
        if (start_column(n, DBF_FIELDS_PER_COLUMN, metrics, &column)) {
            label_top = metrics.row + metrics.row / 4;
            input_top = metrics.row;
        }
        char name[FIELD_NAME_SIZE];
        char picture[FIELD_TEXT_SIZE];
        DWORD type_flags = 0;
        int width = 0;
        int decimals = 0;
        get_field(n, name, picture, &type_flags, &width, &decimals);
        int label_right = column.left + label_width;
        if (add_label(record, name, point(column.left, label_top), point(label_right, label_top + metrics.row)) < 0)
            return 0;
        int input_left = label_right + metrics.base_width / 2;
        int input_right = input_left + input_width(metrics, type_flags, width);
        if (add_object_record(record, static_cast<WORD>(ObjectKind::InputBox), name, picture,
                              point(input_left, input_top), point(input_right, input_top + metrics.row), type_flags,
                              static_cast<WORD>(width), static_cast<WORD>(decimals)) < 0)
            return 0;
        column.widest_right = std::max(column.widest_right, input_right);
        label_top += metrics.step;
        input_top += metrics.step;
    }
    return 1;
}

int lay_out_sql_fields(HWND form_window, HGLOBAL* record, const char* table_name)
{
    LayoutMetrics metrics = sql_metrics(form_window);
    if (add_connect_main_object(record, "connect;access;query") < 0)
        return 0;
    ColumnCursor column{metrics.base_width, 0};
    int top = 0;
    char first_column[FIELD_NAME_SIZE] = {};
    for (int n = 0; n < field_count(); ++n) {
        if (start_column(n, SQL_FIELDS_PER_COLUMN, metrics, &column))
            top = 2 * metrics.row;
        char name[FIELD_NAME_SIZE];
        DWORD type_flags = 0;
        int width = 0;
        int decimals = 0;
        get_field(n, name, nullptr, &type_flags, &width, &decimals);
        if (n == 0)
            lstrcpy(first_column, name);
        int name_right = column.left + metrics.wide_width * static_cast<int>(std::strlen(name));
        int value_right = column.left + metrics.broad_width * std::min(width, WIDEST_FIELD) + metrics.half;
        int right = std::max(name_right, value_right);
        int id = add_object_record(record, static_cast<WORD>(ObjectKind::DataField), name, nullptr,
                                   point(column.left, top), point(right, top + 2 * metrics.row), type_flags,
                                   static_cast<WORD>(width), static_cast<WORD>(decimals));
        if (id < 0 || give_text_data(*record, id, name, LABEL_DATA_SIZE) < 0)
            return 0;
        column.widest_right = std::max(column.widest_right, right);
        top += metrics.step;
    }
    return add_sql_buttons(record, metrics, first_column, table_name) ? 1 : 0;
}

int layout_field_form(HWND form_window, const char* file_name)
{
    return lay_out_and_save(file_name, [&](HGLOBAL* record) { return lay_out_dbf_fields(form_window, record) != 0; });
}

int layout_sql_field_form(HWND form_window, const char* file_name, const char* table_name)
{
    return lay_out_and_save(file_name,
                            [&](HGLOBAL* record) { return lay_out_sql_fields(form_window, record, table_name) != 0; });
}

// The query window's result grid and the objects that edit it (see
// result_grid.h). Captions and labels are written only when they change and
// objects shown or hidden only when their state differs, so that a click on
// the grid does not redraw what stays the same.
#include "result_grid.h"

#include "builder_hooks.h"
#include "builder_utilities.h"
#include "list_transfer.h"
#include "object_text.h"
#include "select_generator.h"

#include "native_api.h"
#include "shell/shell.h"
#include "win/kernel_text.h"

#include <string>

namespace {

constexpr char INSERT_CAPTION[] = "Ins col";
constexpr char APPEND_CAPTION[] = "Add col";
constexpr char EDIT_EXPRESSION_LABEL[] = "Edit column -->";
constexpr char EDIT_HEADER_LABEL[] = "Edit header -->";
// The labels differ from their sixth character on ('c' or 'h').
constexpr size_t LABEL_KIND_INDEX = 5;

const char* results() { return builder_object_name(BuilderObject::ResultTable); }
const char* editor() { return builder_object_name(BuilderObject::ResultEditor); }

// The caption, unless the object's text already begins with its letter.
void set_insert_caption(HWND window, const char* caption)
{
    const char* button = builder_object_name(BuilderObject::InsertColumn);
    std::string text = object_text(window, button);
    if (text.empty() || text[0] != caption[0])
        api_display(window, button, caption);
}

void set_editor_label(HWND window, const char* label)
{
    const char* object = builder_object_name(BuilderObject::ColumnHeader);
    std::string text = object_text(window, object);
    if (text.size() <= LABEL_KIND_INDEX || text[LABEL_KIND_INDEX] != label[LABEL_KIND_INDEX])
        api_display(window, object, label);
}

std::string current_result_cell(HWND window)
{
    char text[256] = "";
    api_get_value(window, results(), text, api_get_current_row(window, results()),
                  api_get_current_column(window, results()));
    return text;
}

// The editor shows the text, written only when it differs.
void show_in_editor(HWND window, const std::string& text)
{
    if (object_text(window, editor()) != text)
        api_display(window, editor(), text.c_str());
}

void drop_result_grid(HWND window, const char* target)
{
    int16_t column = api_get_current_column(window, results());
    if (lstrcmpi(target, builder_object_name(BuilderObject::Bin)) == 0 && column > 0) {
        api_delete_column(window, results(), column);
        api_set_position(window, results(), 0, 0);
        update_aggregate_objects(window);
    } else {
        api_set_position(window, results(), 0, 0);
    }
}

bool any_aggregate_call(HWND window)
{
    char expression[256];
    for (int16_t column = 1; column <= api_get_column_count(window, results()); ++column) {
        api_get_value(window, results(), expression, RESULT_EXPRESSION_ROW, column);
        if (holds_aggregate_call(expression))
            return true;
    }
    return false;
}

} // namespace

void update_aggregate_objects(HWND window)
{
    bool shown = any_aggregate_call(window);
    set_object_shown(window, builder_object_name(BuilderObject::GroupCondition), shown);
    set_object_shown(window, builder_object_name(BuilderObject::Having), shown);
}

void show_result_cell_state(HWND window)
{
    int16_t row = api_get_current_row(window, results());
    int16_t column = api_get_current_column(window, results());
    const char* aggregates = builder_object_name(BuilderObject::Aggregates);
    const char* label = builder_object_name(BuilderObject::ColumnHeader);
    if (column != 0 && row <= RESULT_HEADER_ROW) {
        set_insert_caption(window, INSERT_CAPTION);
        if (row == RESULT_EXPRESSION_ROW) {
            set_editor_label(window, EDIT_EXPRESSION_LABEL);
            set_object_shown(window, aggregates, true);
        } else if (row == RESULT_HEADER_ROW) {
            set_editor_label(window, EDIT_HEADER_LABEL);
            set_object_shown(window, aggregates, false);
        }
        set_object_shown(window, label, true);
        set_object_shown(window, editor(), true);
        return;
    }
    set_insert_caption(window, APPEND_CAPTION);
    set_object_shown(window, label, false);
    set_object_shown(window, editor(), false);
    show_in_editor(window, "");
    set_object_shown(window, aggregates, false);
}

void result_grid_event(HWND window, WORD event, const char* first)
{
    int16_t row = api_get_current_row(window, results());
    // A click on an expression or a header shows it in the editor, which
    // edits both: a header left out would be overwritten by the text of the
    // cell clicked before.
    if (event == EVENT_CLICK && row <= RESULT_HEADER_ROW)
        cell_to_editor(window, results(), editor());
    else if (event == EVENT_DROP && row <= RESULT_EXPRESSION_ROW)
        drop_result_grid(window, first ? first : "");
    show_result_cell_state(window);
}

void store_result_cell(HWND window)
{
    int16_t row = api_get_current_row(window, results());
    int16_t column = api_get_current_column(window, results());
    if (column == 0 || row >= RESULT_SORT_ROW)
        return;
    std::string text = object_text(window, editor());
    if (!text.empty()) {
        api_set_value(window, results(), text.c_str(), row, column);
        fit_column_width(window, results(), column);
    }
    int16_t next = column >= api_get_column_count(window, results()) ? 1 : static_cast<int16_t>(column + 1);
    api_set_position(window, results(), row, next);
    show_in_editor(window, current_result_cell(window));
    update_aggregate_objects(window);
}

int16_t add_empty_result_column(HWND window)
{
    int16_t column = api_get_current_column(window, results());
    if (column > 0) {
        api_insert_column(window, results(), "", column);
        return column;
    }
    api_add_column(window, results(), "");
    return api_get_column_count(window, results());
}

void insert_result_column(HWND window)
{
    int16_t column = add_empty_result_column(window);
    api_set_position(window, results(), RESULT_EXPRESSION_ROW, column);
    show_result_cell_state(window);
    show_in_editor(window, current_result_cell(window));
    api_setfocus(window, editor());
    update_aggregate_objects(window);
}

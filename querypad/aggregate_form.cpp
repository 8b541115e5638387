// The aggregate form "sqlagf": it wraps the current result expression of
// its caller's "resultable" (a row-1 cell) in an aggregate function, or
// strips the aggregate calls around it, and closes.
#include "aggregate_form.h"
#include "builder_handlers.h"

#include "builder_forms.h"
#include "builder_handover.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "builder_hooks.h"
#include "list_transfer.h"
#include "object_text.h"
#include "result_grid.h"

#include "native_api.h"

#include "win/dialogs.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr int16_t OPEN_ID = 1;
constexpr int16_t REMOVE_ID = 7;

constexpr size_t TEXT_SIZE = 256;

struct Aggregate {
    int16_t id;
    const char* call; // the call's opening, up to its '('
};
constexpr Aggregate aggregates[] = {{2, "sum("}, {3, "avg("}, {4, "min("}, {5, "max("}, {6, "count("}};
// The openings "remove" strips while the text ends with ')'.
constexpr const char* stripped_calls[] = {"min(", "max(", "avg(", "sum(", "count("};

struct ResultCell {
    int16_t row;
    int16_t column;
};

// The caller's current result cell when it is an expression with text.
bool current_expression(HWND caller, ResultCell& cell, char* text)
{
    const char* table = builder_object_name(BuilderObject::ResultTable);
    cell = {api_get_current_row(caller, table), api_get_current_column(caller, table)};
    if (cell.row != RESULT_EXPRESSION_ROW || cell.column < 1)
        return false;
    api_get_value(caller, table, text, cell.row, cell.column);
    return text[0] != '\0';
}

void replace_expression(HWND caller, const ResultCell& cell, const char* text)
{
    const char* table = builder_object_name(BuilderObject::ResultTable);
    api_set_value(caller, table, text, cell.row, cell.column);
    fit_column_width(caller, table, cell.column);
    set_object_text(caller, builder_object_name(BuilderObject::ResultEditor), text);
    update_aggregate_objects(caller);
}

// Strips aggregate calls from the outside in until none is left.
void strip_aggregates(char* text)
{
    for (;;) {
        size_t length = std::strlen(text);
        if (length == 0 || text[length - 1] != ')')
            return;
        const char* found = nullptr;
        for (const char* call : stripped_calls) {
            if (strncasecmp(text, call, std::strlen(call)) == 0)
                found = call;
        }
        if (!found)
            return;
        size_t opening = std::strlen(found);
        if (length < opening + 1)
            return;
        text[length - 1] = '\0';
        std::memmove(text, text + opening, length - opening);
    }
}

void apply(int16_t id)
{
    HWND caller = handler_caller(BuilderForm::AggregateFunction);
    ResultCell cell{};
    char text[TEXT_SIZE] = "";
    if (!caller || !current_expression(caller, cell, text))
        return;
    if (id == REMOVE_ID) {
        strip_aggregates(text);
        replace_expression(caller, cell, text);
        return;
    }
    for (const Aggregate& aggregate : aggregates) {
        if (aggregate.id == id) {
            // A call that would not fit a cell is not cut short.
            char wrapped[TEXT_SIZE + sizeof "count()"];
            int length = std::snprintf(wrapped, sizeof wrapped, "%s%s)", aggregate.call, text);
            if (length < 0 || static_cast<size_t>(length) >= TEXT_SIZE)
                MessageBeep(0);
            else
                replace_expression(caller, cell, wrapped);
            return;
        }
    }
}

} // namespace

void open_aggregate_form(HWND window, int16_t button_id)
{
    if (api_get_current_row(window, builder_object_name(BuilderObject::ResultTable)) == RESULT_EXPRESSION_ROW)
        open_builder_popup(window, button_id, "sqlagf", PopupWait::Modal);
}

void handle_aggregate_function(HWND window, int16_t id)
{
    keep_handler_window(BuilderForm::AggregateFunction, window);
    if (id == OPEN_ID) {
        take_popup_caller(BuilderForm::AggregateFunction, window);
        return;
    }
    apply(id);
    api_close(window);
}

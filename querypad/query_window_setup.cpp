// The query window's open, in normal mode or as a sub-query editor, and a
// new query, which takes the window back to its state at the open.
#include "query_window.h"

#include "builder_hooks.h"
#include "builder_utilities.h"
#include "list_transfer.h"
#include "object_text.h"
#include "result_grid.h"
#include "table_slots.h"

#include "native_api.h"

namespace {

// What a sub-query editor does not offer: reports, compute rows and views,
// with the labels of the join proposals' and the view name's boxes.
constexpr const char* not_in_subquery_mode[] = {"report",   "computeby",     "intoview",
                                                "edcreate", "intoviewlabel", "edcreatelabel"};
constexpr char EXECUTE_BUTTON[] = "exec";
constexpr char INSERT_SUBQUERY_CAPTION[] = "Insert subq";
constexpr char VIEW_NAME[] = "edcreate";
constexpr char ALL_CHECK[] = "all";
constexpr char ORDER_LIST[] = "ordvarlis";
// The slot the condition editor works on.
constexpr char EDITOR_SLOT[] = "curtable";

const char* name(BuilderObject object) { return builder_object_name(object); }

} // namespace

void open_query_window(HWND window)
{
    store_return_target(window);
    if (object_number(window, name(BuilderObject::ReturnWindow)) == 0)
        return;
    for (const char* object : not_in_subquery_mode)
        api_hide(window, object);
    api_display(window, EXECUTE_BUTTON, INSERT_SUBQUERY_CAPTION);
}

void new_query(HWND window)
{
    for (int slot = FIRST_TABLE_SLOT; slot <= LAST_TABLE_SLOT; ++slot)
        empty_table_slot(window, slot);
    const char* results = name(BuilderObject::ResultTable);
    api_set_position(window, results, 0, 0);
    delete_all_columns(window, results);
    // The view name and the having condition are emptied: a line added to
    // an edit box would keep the old text above it.
    set_object_text(window, VIEW_NAME, "");
    set_object_text(window, name(BuilderObject::Having), "");
    api_uncheck(window, name(BuilderObject::Distinct));
    api_uncheck(window, ALL_CHECK);
    for (const char* list : {name(BuilderObject::Request), ORDER_LIST, name(BuilderObject::CurrentJoins),
                             name(BuilderObject::SubRequest), name(BuilderObject::ConditionEditor), EDITOR_SLOT})
        api_clear(window, list);
    api_set_position(window, results, 0, 0);
    show_result_cell_state(window);
    update_aggregate_objects(window);
}

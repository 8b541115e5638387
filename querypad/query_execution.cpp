// Executing the query window's request: a warning first when the slots'
// tables are not all joined, the SELECT text generated when the request
// editor is empty, then either the request handed to the window that waits
// for it (a sub-query editor) or the request saved in "request.txt" and
// run by the result window, which opens at the button.
#include "query_window.h"

#include "builder_hooks.h"
#include "builder_utilities.h"
#include "object_text.h"
#include "result_window.h"
#include "select_generator.h"

#include "native_api.h"

#include <cstdint>

namespace {

constexpr int16_t EXECUTE_ID = 253;
constexpr char WARNING_CAPTION[] = "WARNING";
constexpr char CARTESIAN_WARNING[] = "A cartesian product remains, possibly due to lack of joins! You may cancel and "
                                     "check join network before executing this costly request";
// The work lists of the join-network check.
constexpr char FIRST_WORK_LIST[] = "set1";
constexpr char SECOND_WORK_LIST[] = "set2";

} // namespace

void execute_query(HWND window)
{
    if (!check_join_network(window, FIRST_WORK_LIST, SECOND_WORK_LIST) &&
        confirm_message(window, CARTESIAN_WARNING, WARNING_CAPTION))
        return;
    const char* request = builder_object_name(BuilderObject::Request);
    if (cell_text(window, request, 1, 1).empty())
        generate_select_request(window);
    if (refuses_reference_mark(window, request))
        return;
    if (return_request_to_caller(window, request)) {
        api_close(window);
        return;
    }
    open_result_window(window, request, EXECUTE_ID);
}

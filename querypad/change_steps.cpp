// The steps around statements that change the database (see change_steps.h).
#include "change_steps.h"

#include "data_source_profiles.h"

#include "native_api.h"

namespace {

constexpr int16_t QUERY_SESSION = 1;

// The profile's line n, run with SQLREQUEST into no object. A line that
// cannot be read, or reads empty (no profile loaded), runs nothing: an empty
// statement would only set the session's status.
void run_profile_line(HWND window, int n)
{
    if (read_profile_line(n) && current_profile_line()[0])
        api_sqlrequest(window, "", current_profile_line());
}

bool is_catalog_session(HWND window) { return api_sql_session_msg10(window, QUERY_SESSION) == CATALOG_SESSION_KIND; }

} // namespace

void run_change_step(HWND window)
{
    if (is_catalog_session(window))
        api_sql_session_msg14(window, QUERY_SESSION);
    else
        run_profile_line(window, AFTER_CHANGE_LINE);
}

void run_failure_step(HWND window)
{
    if (is_catalog_session(window))
        api_sql_session_msg15(window, QUERY_SESSION);
    else
        run_profile_line(window, AFTER_FAILURE_LINE);
}

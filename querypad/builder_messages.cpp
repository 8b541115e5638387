// The builder's warnings that ask before a change, its refusal of a request
// that cannot run as shown, and its word on a statement the data source
// refused.
#include "builder_utilities.h"

#include "object_text.h"

#include "data/data_access.h"
#include "native_api.h"
#include "win/dialogs.h"

#include <string>

namespace {

constexpr UINT warning_style = MB_OKCANCEL | MB_ICONEXCLAMATION;
constexpr char REFERENCE_MARK = '~';
constexpr char REFUSAL_CAPTION[] = "!?!";
constexpr char UNCARRIED_MARK[] = "The request holds a \"~\", which a statement cannot carry: nothing is run.";
constexpr char REFUSED_STATEMENT[] = "The data source refused the statement.";
constexpr size_t SESSION_TEXT_SIZE = 256;

int is_cancelled(int answer) { return answer == IDCANCEL ? 1 : 0; }

} // namespace

int confirm_message(HWND window, const char* text, const char* caption)
{
    return is_cancelled(MessageBox(window, text, caption, warning_style));
}

int confirm_message_task_modal(HWND window, const char* text, const char* caption)
{
    return is_cancelled(MessageBox(window, text, caption, warning_style | MB_TASKMODAL));
}

bool refuses_reference_mark(HWND window, const char* request)
{
    if (object_text(window, request).find(REFERENCE_MARK) == std::string::npos)
        return false;
    api_message(window, REFUSAL_CAPTION, UNCARRIED_MARK);
    return true;
}

void tell_refused_statement(HWND window)
{
    char text[SESSION_TEXT_SIZE] = "";
    first_session_text_35(window, text);
    api_message(window, REFUSAL_CAPTION, text[0] ? text : REFUSED_STATEMENT);
}

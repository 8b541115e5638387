// The outcome of a session's operations: the status and the error text that
// SESSION_GET_STATUS and SESSION_GET_ERROR_TEXT give.
#include "session.h"

#include "znlsql/znlsql.h"

#include <algorithm>
#include <cstring>

namespace {

// A status with its message, in which "%s" marks the place of an argument.
struct StatusRow {
    int32_t status;
    std::string_view text;
};

constexpr StatusRow status_rows[] = {
#define X(name, code, text) {code, text},
    FOR_EACH_ZNLSQL_STATUS(X)
#undef X
};

// The most a caller's buffer holds, its NUL included.
constexpr size_t error_text_buffer_bytes = 256;

} // namespace

// Only the first "%s" is replaced, and a text without one ignores the argument. A status outside
// the table, say 1234, gives "Error 1234."
BackendError library_error(int32_t status, std::string_view argument)
{
    for (const StatusRow& row : status_rows) {
        if (row.status != status)
            continue;
        std::string text(row.text);
        if (size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, argument);
        return BackendError{status, text};
    }
    return BackendError{status, "Error " + std::to_string(status) + "."};
}

void succeed(Session& session)
{
    session.status = 0;
    session.error_text.clear();
}

void fail(Session& session, const BackendError& error)
{
    // Status 0 means success, so a failure that brings the code 0 gets a status of its own. An
    // empty text is then filled from the table by that status.
    session.status = error.code != 0 ? error.code : ZNLSQL_UNEXPLAINED_FAILURE;
    session.error_text = error.text.empty() ? library_error(session.status).text : error.text;
}

void fail_with(Session& session, int32_t status, std::string_view argument)
{
    fail(session, library_error(status, argument));
}

LRESULT copy_error_text(const Session& session, WPARAM size, char* buffer)
{
    if (!buffer || size == 0)
        return 0;
    // One byte is kept for the NUL: a size of 10 takes at most 9 characters, a size of 1000 at
    // most 255. A size of 0 has returned above, or the subtraction would wrap around.
    size_t length = std::min(session.error_text.size(), std::min<size_t>(size, error_text_buffer_bytes) - 1);
    std::memcpy(buffer, session.error_text.data(), length);
    buffer[length] = '\0';
    return static_cast<LRESULT>(length);
}

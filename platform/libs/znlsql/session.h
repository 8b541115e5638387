// One session: the state behind a session window and the handlers of its
// messages, one file for each group (connecting, statements, outcome).
//
// Invariant: kind and database describe the connected backend and are 0 and
// empty while there is none; status is 0 exactly when error_text is empty.
#pragma once

#include "backend.h"
#include "win/types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct Session {
    std::unique_ptr<Backend> backend; // none while not connected
    int kind = 0;
    std::string database;  // Windows-1252, as SESSION_GET_DATABASE_NAME gives it
    int data_source = 0;   // chosen for SESSION_CONNECT_DEFAULT; 0 the default
    int32_t status = 0;
    std::string error_text; // Windows-1252
    long rows_changed = 0;
};

// Connecting (session_connect.cpp). Each returns 1 when connected, else 0.
LRESULT connect_default(Session& session);
LRESULT connect_from_block(Session& session, const char* block);
LRESULT choose_data_source(Session& session, int n);
LRESULT copy_database_name(const Session& session, char* buffer);
// Ends the connection; an open transaction is rolled back.
void disconnect(Session& session);

// Statements (session_statements.cpp).
LRESULT execute_into_rows(Session& session, WPARAM cursor, HGLOBAL block, WORD maximum_rows);
LRESULT execute_without_rows(Session& session, WPARAM cursor, HGLOBAL block);
// SESSION_BEGIN, SESSION_COMMIT, SESSION_ROLLBACK.
enum class TransactionStep { Begin, Commit, Rollback };
LRESULT run_transaction_step(Session& session, TransactionStep step);

// The outcome of the last operation (session_status.cpp).
void succeed(Session& session);
void fail(Session& session, const BackendError& error);
void fail_with(Session& session, int32_t status, std::string_view argument = {});
LRESULT copy_error_text(const Session& session, WPARAM size, char* buffer);

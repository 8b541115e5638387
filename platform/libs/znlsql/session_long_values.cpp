// Long values: one column of one row read or written whole. The block's
// three texts are the table, the column (both quoted as identifiers, so
// any name works) and a condition, SQL like any statement a caller sends,
// which must select exactly one row. Written data is bound as binary data;
// a read gives a BLOB's bytes, a text in Windows-1252, NULL as no bytes.
//
// A write changes the row inside a transaction of its own (a savepoint
// inside the caller's), so that a condition matching several rows changes
// none of them.
#include "session.h"

#include "global_blocks.h"
#include "znlsql/znlsql.h"

#include "byte_reader.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"

#include <cstring>

namespace {

struct LongValueRequest {
    std::string table, column, condition; // UTF-8
    HGLOBAL data = 0;
    DWORD size = 0;
};

std::string quoted_identifier(const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

// The request of a LongValueBlock; false when the block or its texts are
// damaged or a name is empty.
bool read_request(HGLOBAL handle, LongValueRequest* out)
{
    HGLOBAL texts = 0;
    {
        LockedBlock block(handle);
        ByteReader reader(block.bytes());
        uint32_t size = 0;
        if (!reader.u16_at(offsetof(LongValueBlock, texts), &texts) ||
            !reader.u16_at(offsetof(LongValueBlock, data), &out->data) ||
            !reader.u32_at(offsetof(LongValueBlock, size), &size))
            return false;
        out->size = size;
    }
    LockedBlock block(texts);
    if (!block.is_locked())
        return false;
    ByteReader reader(block.bytes());
    std::string* fields[3] = {&out->table, &out->column, &out->condition};
    for (std::string* field : fields) {
        std::string_view text;
        if (!reader.c_string(&text))
            return false;
        *field = ansi_to_utf8(text);
    }
    return !out->table.empty() && !out->column.empty();
}

Statement statement_of(std::string text)
{
    Statement statement;
    statement.text = std::move(text);
    return statement;
}

bool run_step(Session& session, const char* sql)
{
    std::unique_ptr<QueryResult> none;
    long rows_changed = session.rows_changed;
    bool ran = run_own_statement(session, statement_of(sql), &none);
    session.rows_changed = rows_changed;
    return ran;
}

// The value of the one row the condition selects, or false with the
// status set.
bool read_value(Session& session, const LongValueRequest& request, std::string* bytes)
{
    std::unique_ptr<QueryResult> result;
    // The column is named with its table: SQLite reads a lone quoted name
    // that names no column as a string, which would come back as the value.
    std::string table = quoted_identifier(request.table);
    std::string sql = "SELECT " + table + "." + quoted_identifier(request.column) + " FROM " + table + " WHERE " +
                      request.condition;
    if (!run_own_statement(session, statement_of(sql), &result) || !result)
        return false;
    BackendError error;
    FetchOutcome first = result->next_row(&error);
    if (first == FetchOutcome::Row) {
        CellView cell = result->cell(0);
        *bytes = cell.kind == CellKind::Text ? utf8_to_ansi(cell.bytes) : std::string(cell.bytes);
    }
    FetchOutcome second = first == FetchOutcome::Row ? result->next_row(&error) : first;
    if (first == FetchOutcome::Failed || second == FetchOutcome::Failed) {
        fail(session, error);
        return false;
    }
    if (first != FetchOutcome::Row || second != FetchOutcome::End) {
        fail_with(session, ZNLSQL_NOT_ONE_ROW, first == FetchOutcome::Row ? "several" : "no");
        return false;
    }
    return true;
}

} // namespace

LRESULT read_long_value(Session& session, HGLOBAL block)
{
    LongValueRequest request;
    if (!backend_for_work(session))
        return 0;
    if (!read_request(block, &request)) {
        fail_with(session, ZNLSQL_BAD_LONG_VALUE_BLOCK);
        return 0;
    }
    std::string bytes;
    if (!read_value(session, request, &bytes))
        return 0;
    if (bytes.size() > GLOBAL_MAX_BLOCK) {
        fail_with(session, ZNLSQL_RESULT_TOO_LARGE);
        return 0;
    }
    HGLOBAL data = new_block_of(bytes, bytes.size());
    void* fields = data ? GlobalLock(block) : nullptr;
    if (!fields) {
        GlobalFree(data);
        fail_with(session, ZNLSQL_OUT_OF_MEMORY);
        return 0;
    }
    auto size = static_cast<DWORD>(bytes.size());
    std::memcpy(static_cast<char*>(fields) + offsetof(LongValueBlock, size), &size, sizeof size);
    GlobalUnlock(block);
    succeed(session);
    return MAKELONG(data, 0);
}

LRESULT write_long_value(Session& session, HGLOBAL block)
{
    LongValueRequest request;
    if (!backend_for_work(session))
        return 0;
    HostValue value;
    value.is_binary = true;
    bool is_read = read_request(block, &request);
    if (is_read) {
        LockedBlock data(request.data);
        is_read = data.is_locked() && request.size <= data.bytes().size();
        if (is_read)
            value.bytes.assign(reinterpret_cast<const char*>(data.bytes().data()), request.size);
    }
    if (!is_read) {
        fail_with(session, ZNLSQL_BAD_LONG_VALUE_BLOCK);
        return 0;
    }
    Statement update = statement_of("UPDATE " + quoted_identifier(request.table) + " SET " +
                                    quoted_identifier(request.column) + " = :HV1 WHERE " + request.condition);
    update.host_variables.push_back(value);
    bool is_nested = session.backend->in_transaction();
    if (!run_step(session, is_nested ? "SAVEPOINT znlsql_long_value" : "BEGIN"))
        return 0;
    std::unique_ptr<QueryResult> none;
    bool updated = run_own_statement(session, update, &none);
    long changed = updated ? session.backend->rows_changed() : 0;
    if (updated && changed == 1) {
        if (!run_step(session, is_nested ? "RELEASE znlsql_long_value" : "COMMIT"))
            return 0;
        session.rows_changed = 1;
        succeed(session);
        return 1;
    }
    // Undo what the update did, keeping the status that says why.
    int32_t status = session.status;
    std::string text = session.error_text;
    run_step(session, is_nested ? "ROLLBACK TO znlsql_long_value" : "ROLLBACK");
    if (is_nested)
        run_step(session, "RELEASE znlsql_long_value");
    if (updated)
        fail_with(session, ZNLSQL_NOT_ONE_ROW, changed == 0 ? "no" : "several");
    else
        fail(session, BackendError{status, text});
    return 0;
}

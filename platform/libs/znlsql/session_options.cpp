// Options of a session: the statement time-out (SESSION_SET_TIME_OUT) and
// the named options of SESSION_SET_OPTION. A session keeps what a caller
// set for every connection it makes; a connected backend takes a change at
// once.
#include "session.h"

#include "global_blocks.h"
#include "settings.h"
#include "znlsql/znlsql.h"

#include "byte_reader.h"
#include "win/kernel_text.h"

#include <cstring>

namespace {

// The named options: X(name, low, high) with the values each takes.
#define FOR_EACH_SESSION_OPTION(X) \
    X(BusyTimeout, 0, 3600000)     \
    X(StatementTimeout, 0, 65535)  \
    X(ReadOnly, 0, 1)

// The enumerators and the rows of option_rows come from the same list, so a new X entry adds both.
// The switch in set_option still needs its case written by hand.
enum class SessionOption {
#define X(name, low, high) name,
    FOR_EACH_SESSION_OPTION(X)
#undef X
};

// One option a caller can name. Both low and high are themselves allowed values.
struct OptionRow {
    SessionOption option;
    const char* name;
    long low, high;
};

constexpr OptionRow option_rows[] = {
#define X(name, low, high) {SessionOption::name, #name, low, high},
    FOR_EACH_SESSION_OPTION(X)
#undef X
};

// Changes only the session's copy; apply hands it to the backend. The value must already lie
// within the option's row, which also keeps the casts to int from losing anything.
void set_option(Session& session, SessionOption option, long value)
{
    switch (option) {
    case SessionOption::BusyTimeout: session.options.busy_time_out_ms = static_cast<int>(value); return;
    case SessionOption::StatementTimeout: session.options.statement_time_out_s = static_cast<int>(value); return;
    case SessionOption::ReadOnly: session.options.is_read_only = value != 0; return;
    }
}

// Hands the session's options to its backend; a refusal restores the
// options of `before`.
LRESULT apply(Session& session, const SessionOptions& before)
{
    BackendError error;
    // Without a backend there is nothing to refuse the change, so the options are just kept for
    // the next connect.
    if (session.backend && !session.backend->apply_options(backend_options(session), &error)) {
        session.options = before;
        BackendError ignored;
        // The backend gets the earlier options again, so that it and the session agree after a
        // refusal. An error here is dropped, because the status must tell why the caller's change
        // failed.
        session.backend->apply_options(backend_options(session), &ignored);
        fail(session, error);
        return 0;
    }
    succeed(session);
    return 1;
}

} // namespace

BackendOptions backend_options(const Session& session)
{
    BackendOptions options;
    // A busy time-out the session never set is read from ZNLSQL.INI at this moment, 5000 ms if the
    // file has none. A time-out set to 0 counts as set and stays 0.
    options.busy_time_out_ms = session.options.busy_time_out_ms.value_or(busy_time_out_ms());
    options.statement_time_out_s = session.options.statement_time_out_s;
    options.is_read_only = session.options.is_read_only;
    return options;
}

LRESULT set_statement_time_out(Session& session, int seconds)
{
    // The copy must be taken before the change, as apply goes back to it on a refusal.
    SessionOptions before = session.options;
    session.options.statement_time_out_s = seconds;
    return apply(session, before);
}

LRESULT set_named_option(Session& session, HGLOBAL block)
{
    HGLOBAL entry_handle = 0;
    {
        LockedBlock named(block);
        if (!ByteReader(named.bytes()).u16_at(offsetof(NamedValueBlock, entry), &entry_handle))
            entry_handle = 0;
    }
    LockedBlock entry(entry_handle);
    if (entry.bytes().size() < sizeof(NamedValueEntry)) {
        fail_with(session, ZNLSQL_BAD_NAMED_VALUE_BLOCK);
        return 0;
    }
    NamedValueEntry fields;
    // Copied out because the bytes of a block need not be aligned for the structure.
    std::memcpy(&fields, entry.bytes().data(), sizeof fields);
    // A name may fill its whole field without a NUL, so the length is bounded by the field.
    std::string name(fields.name, strnlen(fields.name, sizeof fields.name));
    for (const OptionRow& row : option_rows) {
        if (lstrcmpi(name.c_str(), row.name) != 0)
            continue;
        // Tested before anything changes: ReadOnly with the value 2 is refused and the session's
        // options stay as they were.
        if (fields.long_value < row.low || fields.long_value > row.high) {
            fail_with(session, ZNLSQL_BAD_OPTION_VALUE, row.name);
            return 0;
        }
        SessionOptions before = session.options;
        set_option(session, row.option, fields.long_value);
        return apply(session, before);
    }
    fail_with(session, ZNLSQL_UNKNOWN_OPTION, name);
    return 0;
}

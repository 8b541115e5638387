// The C API of native handlers over SQL sessions, statements, data panels,
// reports, charts and generated forms: each function is a fixed mapping
// onto a data-access operation, whose result it passes back unchanged, or
// onto a system command run through the executor.
#include "native_api.h"

#include "data/data_access.h"
#include "script/script.h"
#include "shell/api_parts.h"
#include "win/kernel_memory.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps the low 16 bits: -1 stays -1, but 0x10005 becomes 5. Functions whose results need all 32
// bits do not use it.
int16_t result16(LRESULT value) { return static_cast<int16_t>(value); }

// The first argument of a session command holds the digit, this many
// characters of the first text and the NUL.
constexpr size_t session_text_characters = 36;

} // namespace

int16_t api_sqlrequest(HWND form, const char* name, const char* statement) noexcept
{
    // Runs as a system command through the executor, so 0 can also mean that the executor was
    // busy. A null statement needs no test here, as api_run_command makes it empty.
    return api_run_command(form, ActionCode::SqlRequest, api_object_name(name), statement);
}

int16_t api_sql_request5_into_object(HWND form, int16_t cursor, const char* name) noexcept
{
    // The target object may be given by name or by id; api_object_name tells the two apart.
    return result16(session_request_5_into_object(form, cursor, api_object_name(name)));
}

int16_t api_sql_execute_statement(HWND form, int16_t cursor, const char* statement) noexcept
{
    // This path bypasses api_run_command, so a null statement is replaced here.
    return result16(execute_statement(form, cursor, statement ? statement : ""));
}

int16_t api_sql_open_cursor(HWND form, int16_t session) noexcept { return result16(open_cursor(form, session)); }
int16_t api_sql_close_cursor(HWND form, int16_t cursor) noexcept { return result16(close_cursor(form, cursor)); }
// Despite its numbered name, this one commits the session.
int16_t api_sql_session_msg14(HWND form, int16_t session) noexcept { return result16(session_commit(form, session)); }
int16_t api_sql_session_msg15(HWND form, int16_t session) noexcept
{
    return result16(session_request_15(form, session));
}
int16_t api_sql_session_msg17(HWND form, int16_t session) noexcept
{
    return result16(session_request_17(form, session));
}

int16_t api_sqlconnect(HWND form) noexcept { return api_run_command(form, ActionCode::SqlConnect); }

int16_t api_sqlconnect2(HWND form, int16_t number) noexcept
{
    // Eight bytes hold the longest 16-bit number, "-32768", with its NUL.
    char text[8];
    std::snprintf(text, sizeof text, "%d", number);
    // The number travels as decimal text in the second argument, and the first stays empty.
    return api_run_command(form, ActionCode::SqlConnect2, "", text);
}

int16_t api_sql_get_text(HWND form, int16_t session, char* buffer) noexcept
{
    if (!buffer)
        return 0;
    // Cleared first, so the caller finds an empty text if the session supplies none. No size is
    // passed on, so the caller's buffer must have room for whatever session_get_text writes.
    buffer[0] = '\0';
    return result16(session_get_text(form, session, buffer));
}

// The connect block goes to open_session in a global block of its own,
// freed once the session has answered.
int16_t api_sql_open_session(HWND form, const char* server, const char* user, const char* password,
                             const char* database) noexcept
{
    constexpr DWORD connect_block_size = 512;
    // Stops the build if the connect block ever outgrows the allocation.
    static_assert(znlsql::connect_block_bytes <= connect_block_size);
    // The order is fixed as server, user, password, database. Null texts become empty ones, so
    // build_connect_block gets four valid pointers.
    const char* const texts[4] = {server ? server : "", user ? user : "", password ? password : "",
                                  database ? database : ""};
    // GHND gives a zero-filled movable block, which has no usable address until it is locked.
    HGLOBAL handle = GlobalAlloc(GHND, connect_block_size);
    char* block = static_cast<char*>(GlobalLock(handle));
    // One test covers both failures, since locking the null handle of a failed allocation gives
    // null as well.
    if (!block) {
        GlobalFree(handle);
        return 0;
    }
    build_connect_block(texts, block);
    // The block must stay locked during this call, which reads it through the plain pointer.
    int session = open_session(form, 0, block);
    // Unlocked before it is freed. The session number is kept in a local, so the block is released
    // whether or not the session opened.
    GlobalUnlock(handle);
    GlobalFree(handle);
    return result16(session);
}

int16_t api_sql_execute(HWND form, int16_t cursor, const char* name, const char* statement) noexcept
{
    // Passes SQL_REQUEST_ROW_LIMIT as the last argument, the one difference from
    // api_sql_execute_all.
    return result16(execute_sql(form, cursor, api_object_name(name), statement ? statement : "",
                                SQL_REQUEST_ROW_LIMIT));
}

int16_t api_sql_execute_all(HWND form, int16_t cursor, const char* name, const char* statement) noexcept
{
    // Passes 0 in the place of the row limit.
    return result16(execute_sql(form, cursor, api_object_name(name), statement ? statement : "", 0));
}

int16_t api_sql_request3_into_object(HWND form, int16_t cursor, const char* name, int32_t number) noexcept
{
    // The number goes on with its full 32 bits, though the result is cut to 16.
    return result16(session_request_3_into_object(form, cursor, api_object_name(name), number));
}

int16_t api_sql_close_session(HWND form, int16_t session) noexcept { return result16(close_session(form, session)); }

int32_t api_sql_first_session_msg6(HWND form, int16_t) noexcept
{
    // The unnamed session parameter is ignored: the form alone determines which session answers.
    // The result keeps 32 bits instead of passing through result16.
    return static_cast<int32_t>(first_session_status(form));
}

int32_t api_sql_session_status(HWND form, int16_t session) noexcept
{
    return static_cast<int32_t>(session_status(form, session));
}

int32_t api_sql_first_session_msg8(HWND form, int16_t value) noexcept
{
    // Unlike its neighbours for messages 6 and 7, this one does pass its 16-bit value on.
    return static_cast<int32_t>(first_session_request_8(form, value));
}

int32_t api_sql_first_session_msg7(HWND form, int16_t) noexcept
{
    return static_cast<int32_t>(first_session_request_7(form));
}

int16_t api_generate_form_from_sql_table(HWND form, const char* form_file, int16_t handle, const char* table) noexcept
{
    // The operation takes the handle and the table before the form file, so the caller's order is
    // rearranged here.
    return result16(generate_form_from_sql_table(form, handle, table ? table : "", form_file ? form_file : ""));
}

int16_t api_print_query_report(HWND form, int16_t cursor, const char* statement, const char* description,
                               int16_t rows) noexcept
{
    return result16(print_query_report(form, cursor, statement ? statement : "", description ? description : "",
                                       rows));
}

int16_t api_print_object_report(HWND form, const char* name, const char* description, int16_t rows) noexcept
{
    // The report's source may be an object's name or its id.
    return result16(print_object_report(form, api_object_name(name), description ? description : "", rows));
}

int16_t api_panel_add_lookup(HWND form, const char* filter_column, const char* target,
                             const char* request) noexcept
{
    // Receives the name when the target is given by id. It must outlive the call below, because
    // api_name_text returns a pointer into it; for a text target it returns the caller's own
    // pointer.
    char target_name[ACTION_TEXT_SIZE];
    // An id that names no object is passed on as an empty target name rather than refused, unlike
    // the selectors made by api_field_selector.
    return result16(form_add_lookup(form, filter_column ? filter_column : "",
                                    api_name_text(form, target, target_name), request ? request : ""));
}

int32_t api_panel_row_count(HWND form) noexcept { return form_row_count(form); }
// Row numbers and the result stay 32 bits wide, so they are not cut at 32767.
int32_t api_panel_goto_row(HWND form, int32_t row) noexcept { return form_goto_row(form, row); }

// This command and the five navigation and clearing commands below take no arguments, so both are
// sent as empty texts.
int16_t api_formrequest(HWND form) noexcept { return api_run_command(form, ActionCode::FormRequest); }
int16_t api_formclear(HWND form) noexcept { return api_run_command(form, ActionCode::FormClear); }
int16_t api_formfirst(HWND form) noexcept { return api_run_command(form, ActionCode::FormFirst); }
int16_t api_formlast(HWND form) noexcept { return api_run_command(form, ActionCode::FormLast); }
int16_t api_formprior(HWND form) noexcept { return api_run_command(form, ActionCode::FormPrior); }
int16_t api_formnext(HWND form) noexcept { return api_run_command(form, ActionCode::FormNext); }

int16_t api_sqlaccess(HWND form, const char* first, const char* second) noexcept
{
    // The first argument does not go through api_object_name, so a caller must pass a text here
    // and not an object's id.
    return api_run_command(form, ActionCode::SqlAccess, first, second);
}

// The first text is cut to the 36 characters that the command's first
// argument holds after the digit.
int16_t api_session_command(HWND form, int16_t code, int16_t session, const char* first,
                            const char* second) noexcept
{
    // The 2 extra bytes are for the digit and the NUL: 1 + 36 + 1 = 38.
    char argument[session_text_characters + 2];
    // The session comes first and the text follows it, so session 2 with the text "abc" gives
    // "2abc".
    session_command_argument(argument, session, first, session_text_characters);
    // The cast through WORD keeps a code above 0x7FFF, which arrives as a negative number, from
    // being extended with sign bits. The argument lives on this function's stack and is valid just
    // until the call returns.
    return api_run_command(form, static_cast<ActionCode>(static_cast<WORD>(code)), argument, second);
}

int16_t api_forminsert(HWND form, int16_t session, const char* first, const char* second) noexcept
{
    // Insert, delete and update differ in their code alone; api_session_command builds the
    // argument for all three.
    return api_session_command(form, code_of(ActionCode::FormInsert), session, first, second);
}

int16_t api_formdelete(HWND form, int16_t session, const char* first, const char* second) noexcept
{
    return api_session_command(form, code_of(ActionCode::FormDelete), session, first, second);
}

int16_t api_formupdate(HWND form, int16_t session, const char* first, const char* second) noexcept
{
    return api_session_command(form, code_of(ActionCode::FormUpdate), session, first, second);
}

int16_t api_set_display_switch(int16_t on) noexcept { return api_set_switch(&data_display_enabled, on); }
int16_t api_set_column_titles_switch(int16_t on) noexcept { return api_set_switch(&data_display_enabled, on); }

int16_t api_sql_query_to_object(HWND form, int16_t cursor, const char* text, const char* name,
                                int16_t mode) noexcept
{
    // Fixes the request to SESSION_CATALOG and moves the object behind the text, the order the
    // operation expects.
    return result16(session_text_request_into_object(form, cursor, text ? text : "", api_object_name(name),
                                                     SESSION_CATALOG, static_cast<WORD>(mode)));
}

int16_t api_sql_session_msg10(HWND form, int16_t handle) noexcept { return result16(get_session_kind(form, handle)); }

int16_t api_generate_form_from_definition(HWND form, char* definition, char* form_name) noexcept
{
    // Both pointers go on unchanged, without the replacement of null by an empty text used
    // elsewhere. They are not const, so the caller should pass writable texts.
    return result16(generate_form_from_definition(form, definition, form_name));
}

int16_t api_draw_chart(HWND form, const char* designation, const char* source, const char* range, int32_t type,
                       const char* first, const char* second) noexcept
{
    // One 32-bit type carries two 16-bit values, the low word first: 0x00020003 fills the two
    // fields with 3 and then 2. The initializers follow the order of ChartRequest's fields, so a
    // change of that order must be repeated here.
    ChartRequest request{form,
                         designation ? designation : "",
                         source ? source : "",
                         range ? range : "",
                         LOWORD(type),
                         HIWORD(type),
                         first ? first : "",
                         second ? second : ""};
    return result16(draw_chart(request));
}

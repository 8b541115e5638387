// The C API of native handlers over dBASE tables and indexes: the commands
// of table slot 1 through the executor, and every other function a fixed
// mapping onto the dBASE operation of its name, whose result it passes back.
#include "native_api.h"

#include "data/data_access.h"
#include "shell/api_parts.h"

namespace {

// Keeps the low 16 bits of a result, so a value outside -32768 to 32767 comes back changed: 40000
// would return as -25536. The functions that deal in record numbers and record counts return
// int32_t and leave this step out.
int16_t result16(int32_t value) { return static_cast<int16_t>(value); }
// Reads the same 16 bits as unsigned, so that a later widening adds no sign bits: -1 becomes
// 65535.
WORD word(int16_t value) { return static_cast<WORD>(value); }
// Replaces a null string with an empty one before it reaches the data layer. It is for input
// strings; output buffers are passed on as the caller gave them.
const char* text(const char* value) { return value ? value : ""; }

// A table or index buffer of 256 bytes, emptied first so that a refused
// slot leaves no old text behind.
char* emptied(char* buffer)
{
    // Written without a null test, so the caller must supply a real buffer.
    buffer[0] = '\0';
    return buffer;
}

} // namespace

// The table travels as the second text of the command and the first stays empty; api_dbopen uses
// the same layout.
int16_t api_dbaccess(HWND form, const char* table) noexcept
{
    return api_run_command(form, ActionCode::DbAccess, "", table);
}
int16_t api_dbopen(HWND form, const char* table) noexcept { return api_run_command(form, ActionCode::DbOpen, "", table); }
// This command and those after it carry no slot and no text: the form and the action code are all
// the executor gets. Functions further down take the slot from their caller instead.
int16_t api_dbclose(HWND form) noexcept { return api_run_command(form, ActionCode::DbClose); }
int16_t api_dbfirst(HWND form) noexcept { return api_run_command(form, ActionCode::DbFirst); }
int16_t api_dblast(HWND form) noexcept { return api_run_command(form, ActionCode::DbLast); }
int16_t api_dbprior(HWND form) noexcept { return api_run_command(form, ActionCode::DbPrior); }
int16_t api_dbnext(HWND form) noexcept { return api_run_command(form, ActionCode::DbNext); }
int16_t api_dbwrite(HWND form) noexcept { return api_run_command(form, ActionCode::DbWrite); }
int16_t api_dbappend(HWND form) noexcept { return api_run_command(form, ActionCode::DbAppend); }
int16_t api_dbcur(HWND form) noexcept { return api_run_command(form, ActionCode::DbCur); }

int16_t api_dbf_create_table(const char* file) noexcept { return result16(dbf_create_table(text(file))); }
int16_t api_dbf_open(const char* file) noexcept { return result16(dbf_open_first(text(file))); }
int16_t api_dbf_close(int16_t slot) noexcept
{
    dbf_close(slot);
    // The answer is 1 for any slot, so it doesn't tell the caller whether a table was open there.
    return 1;
}
// The result keeps its full 32 bits, since a record number can be larger than an int16_t holds.
int32_t api_dbf_move(int16_t slot, char letter) noexcept { return dbf_move_recno(slot, letter); }
int32_t api_dbf_locate(int16_t slot, int16_t field, const char* value, int32_t start) noexcept
{
    return dbf_locate(slot, field, text(value), start);
}
int32_t api_dbf_goto(int16_t slot, int32_t record) noexcept { return dbf_goto(slot, record); }
int32_t api_dbf_write_record(int16_t slot) noexcept { return dbf_write_record(slot); }
int16_t api_dbf_get_field(int16_t slot, int16_t field, char* buffer) noexcept
{
    // The buffer goes over without being emptied first, unlike in api_dbf_field_type. A caller
    // that needs known contents after a failure has to set them before the call.
    return result16(dbf_get_field(slot, field, buffer, nullptr));
}
int16_t api_dbf_put_field(int16_t slot, int16_t field, const char* value) noexcept
{
    return result16(dbf_put_field(slot, field, text(value)));
}
int16_t api_dbf_field_name(int16_t slot, int16_t field, char* buffer) noexcept
{
    return result16(dbf_field_name(slot, field, buffer));
}
int16_t api_dbf_field_number(int16_t slot, const char* name) noexcept
{
    return result16(dbf_field_number(slot, text(name)));
}
int16_t api_dbf_field_count(int16_t slot) noexcept { return result16(dbf_field_count(slot)); }
int32_t api_dbf_record_count(int16_t slot) noexcept { return dbf_record_count(slot); }
int16_t api_dbf_field_type(int16_t slot, int16_t field, char* buffer) noexcept
{
    // The argument is evaluated before the call, so the buffer already holds an empty string when
    // dbf_field_type starts, and a refusal leaves it that way.
    return result16(dbf_field_type(slot, field, emptied(buffer)));
}
int16_t api_dbf_field_width(int16_t slot, int16_t field) noexcept { return result16(dbf_field_width(slot, field)); }
int16_t api_dbf_field_decimals(int16_t slot, int16_t field) noexcept
{
    return result16(dbf_field_decimals(slot, field));
}
int16_t api_dbf_define_field(const char* name, char type, int16_t width, int16_t decimals) noexcept
{
    return result16(dbf_define_field(text(name), type, width, decimals));
}
int16_t api_generate_form_from_dbf(HWND form, const char* file, const char* second) noexcept
{
    return result16(generate_form_from_dbf(form, text(file), text(second)));
}
int16_t api_dbf_delete_record(int16_t slot, int32_t record) noexcept
{
    // Deleting and recalling are one operation told apart by its last argument;
    // api_dbf_recall_record passes DBF_RECALL with the same slot and record.
    return result16(dbf_delete_record(slot, record, DBF_MARK_DELETED));
}
int16_t api_dbf_recall_record(int16_t slot, int32_t record) noexcept
{
    return result16(dbf_delete_record(slot, record, DBF_RECALL));
}
int16_t api_dbf_is_deleted(int16_t slot) noexcept { return result16(dbf_is_deleted(slot)); }
int16_t api_dbf_create_index(const char* table, const char* index, int16_t expression, char flag) noexcept
{
    return result16(dbf_create_index(text(table), text(index), word(expression), flag));
}
int16_t api_dbf_open_index(const char* file) noexcept { return result16(dbf_open_index(text(file))); }
int16_t api_dbf_close_index(int16_t index) noexcept
{
    dbf_close_index(index);
    // As in api_dbf_close, a fixed 1 that says nothing about whether the index was open.
    return 1;
}
int16_t api_dbf_add_key(int16_t index, const char* key, int32_t record) noexcept
{
    return result16(dbf_add_key(index, text(key), record));
}
// The record number goes along with the key, as in api_dbf_add_key, so that entries of several
// records under one key can be told apart.
int16_t api_dbf_delete_key(int16_t index, const char* key, int32_t record) noexcept
{
    return result16(dbf_delete_key(index, text(key), record));
}
int16_t api_dbf_index_move(int16_t index, char letter, char* buffer) noexcept
{
    // The operation takes the buffer before the letter, the reverse of this function's own order.
    // The buffer isn't emptied here, while api_dbf_index_seek does empty it.
    return result16(dbf_index_move(index, buffer, letter));
}
int16_t api_dbf_index_seek(int16_t index, const char* key, char* buffer) noexcept
{
    return result16(dbf_index_seek(index, text(key), emptied(buffer)));
}
int32_t api_dbf_index_recno(int16_t index) noexcept { return dbf_index_recno(index); }
int16_t api_dbf_index_expression(int16_t index, char* buffer) noexcept
{
    return result16(dbf_index_expression(index, buffer));
}
int16_t api_dbf_index_key_length(int16_t index) noexcept { return result16(dbf_index_key_length(index)); }
// The first number is 16 bits wide and the last 32. The result is passed back whole, without
// result16.
int32_t api_dbf_locate_to_form(HWND form, int16_t first, const char* value, int32_t last) noexcept
{
    return dbf_locate_to_form(form, first, text(value), last);
}
int16_t api_dbf_set_open_mode(int16_t mode) noexcept { return result16(dbf_set_open_mode(word(mode))); }
int16_t api_dbf_table_request(int16_t slot, int16_t number) noexcept
{
    return result16(dbf_table_request(slot, word(number)));
}
// Each 32-bit number arrives as two 16-bit halves, the low one first, and MAKELONG joins them
// again. For 100000 the caller passes -31072 and 1: word turns -31072 into 34464, and 1 * 65536 +
// 34464 gives 100000.
int16_t api_dbf_table_request_ext(int16_t slot, int16_t first_low, int16_t first_high, int16_t count_low,
                                  int16_t count_high, int16_t number) noexcept
{
    return result16(dbf_table_request_ext(slot, MAKELONG(word(first_low), word(first_high)),
                                          MAKELONG(word(count_low), word(count_high)), word(number)));
}
int16_t api_dbf_table_release(int16_t slot, int16_t number) noexcept
{
    // The number takes the same conversion as in api_dbf_table_request, so one int16_t names the
    // same unsigned number in the request and in the release. The two index functions below keep
    // to this as well.
    return result16(dbf_table_release(slot, word(number)));
}
int16_t api_dbf_index_request(int16_t index, int16_t number) noexcept
{
    return result16(dbf_index_request(index, word(number)));
}
int16_t api_dbf_index_release(int16_t index, int16_t number) noexcept
{
    return result16(dbf_index_release(index, word(number)));
}

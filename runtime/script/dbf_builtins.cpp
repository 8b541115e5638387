// The built-ins of dBASE tables and indexes: each passes its arguments to
// the data-access operation of the same name.
#include "script/builtin_dispatch.h"

#include "data/data_access.h"

#include <cctype>

namespace {

// Runs the script built-ins for dBASE tables and indexes by taking the call's arguments by
// position and forwarding them to the data layer. call_dbf_builtin is the entry: it handles the
// codes that produce text itself, giving the data layer the call's text result to fill, and leaves
// the others to number_result, whose value it stores as the call's number. The accessors read the
// text or number member without converting, so each case must match the argument order and kinds
// of its built-in.
const char* text(BuiltinCall* call, int index) { return call->arguments[index].text; }
int32_t number(BuiltinCall* call, int index) { return call->arguments[index].number; }

// The move letter of a text: its first character in upper case, "C" for an
// empty text.
char move_letter(const char* text)
{
    // The cast to unsigned char keeps characters above 127 from reaching toupper as negative
    // values, for which its behaviour is undefined.
    return *text ? static_cast<char>(std::toupper(static_cast<unsigned char>(*text))) : 'C';
}

// Keeps the low 16 bits and drops the rest without an error: 65537 becomes 1 and -1 becomes 65535.
WORD low_word(int32_t value) { return static_cast<WORD>(value & 0xFFFF); }

int32_t number_result(BuiltinCall* call)
{
    // Only the two cases that work with a form, DbfLocateToForm and DbfGenerateForm, use the
    // window of the running script.
    HWND form_window = call->run->window;
    switch (builtin_code(call)) {
    case BuiltinCode::DbfLocateToForm: return dbf_locate_to_form(form_window, number(call, 0), text(call, 1), number(call, 2));
    case BuiltinCode::DbfOpen: return dbf_open_first(text(call, 0));
    // Closing answers 1 whatever number was passed, so a script cannot tell from it whether a
    // table was open.
    case BuiltinCode::DbfClose: dbf_close(number(call, 0)); return 1;
    case BuiltinCode::DbfMove: return dbf_move_recno(number(call, 0), move_letter(text(call, 1)));
    case BuiltinCode::DbfLocate: return dbf_locate(number(call, 0), number(call, 1), text(call, 2), number(call, 3));
    case BuiltinCode::DbfGoto: return dbf_goto(number(call, 0), number(call, 1));
    case BuiltinCode::DbfWrite: return dbf_write_record(number(call, 0));
    case BuiltinCode::DbfFieldNumber: return dbf_field_number(number(call, 0), text(call, 1));
    case BuiltinCode::DbfFieldCount: return dbf_field_count(number(call, 0));
    case BuiltinCode::DbfFieldWidth: return dbf_field_width(number(call, 0), number(call, 1));
    case BuiltinCode::DbfFieldDecimals: return dbf_field_decimals(number(call, 0), number(call, 1));
    case BuiltinCode::DbfDefineField:
        // Only the first character of the type text is passed, in the case it was written; an
        // empty text passes NUL, without the default that move_letter supplies.
        return dbf_define_field(text(call, 0), text(call, 1)[0], number(call, 2), number(call, 3));
    case BuiltinCode::DbfCreate: return dbf_create_table(text(call, 0));
    case BuiltinCode::DbfGenerateForm: return generate_form_from_dbf(form_window, text(call, 0), text(call, 1));
    case BuiltinCode::DbfPutField: return dbf_put_field(number(call, 0), number(call, 1), text(call, 2));
    case BuiltinCode::DbfRecordCount: return dbf_record_count(number(call, 0));
    case BuiltinCode::DbfCreateIndex:
        return dbf_create_index(text(call, 0), text(call, 1), low_word(number(call, 2)), text(call, 3)[0]);
    case BuiltinCode::DbfOpenIndex: return dbf_open_index(text(call, 0));
    case BuiltinCode::DbfCloseIndex: dbf_close_index(number(call, 0)); return 1;
    case BuiltinCode::DbfAddKey: return dbf_add_key(number(call, 0), text(call, 1), number(call, 2));
    case BuiltinCode::DbfDeleteKey: return dbf_delete_key(number(call, 0), text(call, 1), number(call, 2));
    case BuiltinCode::DbfIndexRecno: return dbf_index_recno(number(call, 0));
    case BuiltinCode::DbfIndexKeyLength: return dbf_index_key_length(number(call, 0));
    // Delete and recall share one operation and differ only in the last argument, so a change to
    // dbf_delete_record affects both.
    case BuiltinCode::DbfDelete: return dbf_delete_record(number(call, 0), number(call, 1), DBF_MARK_DELETED);
    case BuiltinCode::DbfRecall: return dbf_delete_record(number(call, 0), number(call, 1), DBF_RECALL);
    case BuiltinCode::DbfIsDeleted: return dbf_is_deleted(number(call, 0));
    case BuiltinCode::DbfTableRequest: return dbf_table_request(number(call, 0), low_word(number(call, 1)));
    case BuiltinCode::DbfIndexRequest: return dbf_index_request(number(call, 0), low_word(number(call, 1)));
    case BuiltinCode::DbfTableRequestExt:
        // The two middle arguments keep all 32 bits but become unsigned, so -1 arrives as
        // 4294967295, while the outer two are cut to 16 bits.
        return dbf_table_request_ext(low_word(number(call, 0)), static_cast<DWORD>(number(call, 1)),
                                     static_cast<DWORD>(number(call, 2)), low_word(number(call, 3)));
    case BuiltinCode::DbfTableRelease: return dbf_table_release(number(call, 0), low_word(number(call, 1)));
    case BuiltinCode::DbfIndexRelease: return dbf_index_release(number(call, 0), low_word(number(call, 1)));
    case BuiltinCode::DbfSetOpenMode: return dbf_set_open_mode(low_word(number(call, 0)));
    // A code without a case in either switch ends here, and the script receives 0 as its number.
    default: return 0;
    }
}

} // namespace

void call_dbf_builtin(BuiltinCall* call)
{
    // The text cases return before set_number_result. A new built-in that yields text needs its
    // case here, since the default branch would store a number for it.
    switch (builtin_code(call)) {
    case BuiltinCode::DbfGetField: dbf_get_field(number(call, 0), number(call, 1), text_result(call), nullptr); return;
    case BuiltinCode::DbfFieldName: dbf_field_name(number(call, 0), number(call, 1), text_result(call)); return;
    case BuiltinCode::DbfFieldType: dbf_field_type(number(call, 0), number(call, 1), text_result(call)); return;
    // The buffer comes before the move letter here but last in the seek below; an empty move text
    // is passed as 'C'.
    case BuiltinCode::DbfIndexMove: dbf_index_move(number(call, 0), text_result(call), move_letter(text(call, 1))); return;
    case BuiltinCode::DbfIndexSeek: dbf_index_seek(number(call, 0), text(call, 1), text_result(call)); return;
    case BuiltinCode::DbfIndexExpression: dbf_index_expression(number(call, 0), text_result(call)); return;
    default: set_number_result(call, number_result(call)); return;
    }
}

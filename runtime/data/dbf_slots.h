// What the files of the dBASE tables share: the ten table slots and the
// open mode, the field descriptions that XBLINK gives, and the reading of
// records without touching a slot until the read succeeded.
#pragma once

#include "data/data_access.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include <xblink.h>

#include <string>
#include <vector>

inline constexpr int dbf_slot_count = 10;

// One table slot. Invariant: in_use is 1 exactly while `table` is an open
// XBLINK table and `buffer` a movable block of record_length bytes;
// `current` lies in 0 to the record count + 1. `is_new` is 1 while the
// buffer holds a new record being prepared: another program may append to
// the table meanwhile, so its number is known only once it is written.
// `code_page` is the code page of its texts that the table's header names
// (dbf_code_page).
enum class DbfCodePage : WORD { Oem, Ansi, Oem437, Unavailable };
struct DbfTableSlot {
    WORD in_use;
    WORD deleted;
    WORD table;
    HGLOBAL buffer;
    DWORD current;
    WORD record_length;
    WORD is_new;
    DbfCodePage code_page;
};

// The open mode passed with every table and index open.
extern WORD dbf_open_mode;

// The slot numbered 1 to 10 when it is usable (in use, with a table and a
// record buffer); nullptr otherwise.
DbfTableSlot* usable_dbf_slot(int slot);

// The record count of the slot's table; false when XBLINK cannot read it.
bool dbf_count_records(const DbfTableSlot& slot, DWORD* count);

// A field's description, checked against the record length: the field lies
// wholly inside the record buffer after the deletion mark.
struct DbfField {
    char name[11];
    char type;
    WORD offset;
    WORD width;
    WORD decimals;
};
// False when the field number is out of range or its description does not
// fit the record.
bool describe_dbf_field(const DbfTableSlot& slot, int field, DbfField* described);
// The usable slot numbered `slot` when its field `field` is described;
// nullptr otherwise.
DbfTableSlot* find_dbf_field(int slot, int field, DbfField* described);

// Reads record n into `record` (record_length bytes); false on a read error.
bool read_dbf_record(const DbfTableSlot& slot, DWORD n, std::vector<char>* record, WORD* deleted);
// Makes record n current: its bytes go into the slot's buffer with its
// deleted flag. False on a read error, and the slot stays as it was.
bool load_dbf_record(DbfTableSlot& slot, DWORD n);

// The field's text as the record buffer holds it (all `width` bytes).
std::string raw_dbf_field(const DbfTableSlot& slot, const DbfField& field);

// The display text of a stored date (YYYYMMDD): the date order and
// separator of the [intl] settings with two-digit years; empty for a date
// that is empty or begins with a blank.
std::string dbf_date_display(const std::string& stored);

// Copies the record buffer of slot 1 into the form's Edit Boxes and Input
// Boxes, taken in the order of the form record as fields 1, 2, ..., and
// back. Back, the result is the control window of the first box whose text
// its field refuses (no date of the calendar, no logical value, a number
// that does not fit), whose field keeps its old value; 0 when every
// field took its box (a box without a control window that is refused
// counts as the form window).
void dbf_record_to_form(HWND form_window);
HWND dbf_form_to_record(HWND form_window);

// The code page that a language driver byte names (dbf_code_pages.cpp):
// the OEM set for 0 and the drivers of code page 850, the Windows set for
// those of 1252, Oem437 for those of 437, Unavailable for any other.
DbfCodePage dbf_code_page(BYTE language_driver);
// A text of a table or an index between its code page and the Windows set:
// the OEM set's texts are turned by oem_to_ansi_text and ansi_to_oem_text
// (shell/dos_services.h), the Windows set's stay as they are, code page
// 437's go through its table (a letter either set lacks shows as '?' or is
// refused), and in an unavailable code page each byte beyond ASCII shows as '?' and a text
// holding a letter beyond ASCII is refused (false).
std::string dbf_text_to_ansi(DbfCodePage code_page, const std::string& text);
bool ansi_to_dbf_text(DbfCodePage code_page, const std::string& text, std::string* stored);
// Trailing blanks removed.
void trim_trailing_blanks(std::string* text);

// Empties the pending field definitions (dbf_definitions.cpp).
void drop_pending_dbf_fields();

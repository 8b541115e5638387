// The catalog and table lists (see catalog_lists.h).
//
// Line 0 of a profile reads "[" dialect "]" name column "," type column ","
// blanks, table letter, ",", blanks, view letter and optionally "," blanks
// and the owner column: "[SQLITE]1,2, T, V". Each field is read only while
// the ones before it are there; a missing letter stays unset (0, which no
// entry matches), a missing owner column is 0.
#include "catalog_lists.h"

#include "builder_forms.h"
#include "builder_handover.h"
#include "data_source_profiles.h"
#include "list_fields.h"

#include "forms/forms.h"
#include "native_api.h"

#include "win/dialogs.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Loads the database's catalog into a hidden table of the main menu and answers questions from its
// rows. Loading also sets s_catalog, the shared record of which column holds what and which
// letters mark tables and views; the list builder and the lookups read it, so loading has to come
// first. The list builder filters rows by type letter, collects the names in an EntryList and
// hands the finished text to the target object in one call. Without a main menu window, loading
// does nothing and the row loops see no rows.
constexpr int16_t QUERY_SESSION = 1;
constexpr int16_t TABLE_CATALOG_MODE = 1;
constexpr char ALL_TABLES[] = "O";
constexpr char FORMAT_DIALECT[] = "TERA";
constexpr size_t CELL_SIZE = 256;
constexpr DWORD ENTRY_LIST_STEP = 500;
constexpr DWORD ENTRY_LIST_LIMIT = 63000;
constexpr char LINE_END[] = "\r\n";

// Column numbers count from 1, so an owner of 0 means that there is no owner column.
struct CatalogColumns {
    int16_t name = 1;
    int16_t type = 2;
    int16_t owner = 0;
    char table_letter = 0;
    char view_letter = 0;
};
CatalogColumns s_catalog;

const CatalogColumns catalog_of_kind_9{3, 4, 2, 'T', 'V'};

HWND main_menu() { return handler_window(BuilderForm::MainMenu); }

const char* skip_blanks(const char* p)
{
    while (*p == ' ')
        ++p;
    return p;
}

// The number at p up to the next ',' (only when one follows): true and the
// text after the ','.
bool number_before_comma(const char** p, int16_t* number)
{
    const char* comma = std::strchr(*p, ',');
    if (!comma)
        return false;
    *number = static_cast<int16_t>(std::atoi(*p));
    *p = comma + 1;
    return true;
}

// The columns and letters that a non-empty line 0 gives; the dialect name
// into `dialect`.
void parse_catalog_description(const char* line, char* dialect)
{
    dialect_name_of(line, dialect);
    // Without a "]" the scan starts at the line's end, finds no comma, and leaves the name and
    // type columns as the caller set them.
    const char* close = std::strchr(line, ']');
    const char* p = close ? close + 1 : line + std::strlen(line);
    s_catalog.table_letter = 0;
    s_catalog.view_letter = 0;
    s_catalog.owner = 0;
    // The fields are taken strictly in order: if the type's comma is missing, the name column is
    // already updated while the type column and the letters keep their preset values.
    if (!number_before_comma(&p, &s_catalog.name) || !number_before_comma(&p, &s_catalog.type))
        return;
    p = skip_blanks(p);
    if (!*p)
        return;
    s_catalog.table_letter = *p;
    const char* comma = std::strchr(p, ',');
    if (!comma)
        return;
    p = skip_blanks(comma + 1);
    if (!*p)
        return;
    s_catalog.view_letter = *p;
    // For "[X]1,2, T, V, 3" p now stands at the comma after the V, and the owner becomes 3; in
    // "[X]1,2, T, V" the text ends here and the owner stays 0.
    p = skip_blanks(p + 1);
    if (*p == ',')
        s_catalog.owner = static_cast<int16_t>(std::atoi(skip_blanks(p + 1)));
}

// The format's first "%s" replaced by the database name; every other '%'
// stays as it stands. At most PROFILE_LINE_SIZE - 1 characters.
std::string fill_in_database_name(const char* format, const char* database)
{
    std::string text = format;
    size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, database);
    if (text.size() > PROFILE_LINE_SIZE - 1)
        text.resize(PROFILE_LINE_SIZE - 1);
    return text;
}

// The first character of a type, its lower-case letters (0x60 to 0x7F)
// shifted down to upper case.
char type_letter(const char* type)
{
    unsigned char c = static_cast<unsigned char>(type[0]);
    // 't' (0x74) becomes 'T' (0x54). An empty type gives 0.
    return static_cast<char>(c >= 0x60 && c <= 0x7F ? c - 32 : c);
}

// The test for 0 matters when a row's type is empty: its letter is 0 as well and would otherwise
// equal an unset letter.
bool is_letter_of(char letter, char wanted) { return wanted != 0 && letter == wanted; }

} // namespace

EntryList::~EntryList()
{
    if (m_block)
        GlobalFree(m_block);
}

bool EntryList::add(const char* entry)
{
    // The needed size counts the line end before every entry but the first, and the closing NUL.
    // Adding "CDE" after "AB" needs 2 + 2 + 3 + 1 = 8 bytes, and the length afterwards is 7,
    // because m_length leaves the NUL out.
    DWORD separator = m_length > 0 ? 2 : 0;
    DWORD length = static_cast<DWORD>(std::strlen(entry));
    DWORD needed = m_length + separator + length + 1;
    if (needed > ENTRY_LIST_LIMIT)
        return false;
    DWORD size = m_block ? GlobalSize(m_block) : 0;
    if (needed > size) {
        // Rounds up to a multiple of 500: 500 stays 500, 501 becomes 1000. The limit is itself
        // such a multiple, so the block never grows past it.
        DWORD grown = (needed + ENTRY_LIST_STEP - 1) / ENTRY_LIST_STEP * ENTRY_LIST_STEP;
        HGLOBAL block = m_block ? GlobalReAlloc(m_block, grown, GMEM_MOVEABLE | GMEM_ZEROINIT)
                                : GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, grown);
        // m_block is replaced only after success; a failed GlobalReAlloc leaves the old block
        // valid, and the entries so far are kept.
        if (!block)
            return false;
        m_block = block;
    }
    // Locked only after any reallocation, since a moveable block may change its address there.
    LockedBlock<char> text(m_block);
    if (!text)
        return false;
    // The line end overwrites the previous entry's NUL; the copy after it takes length + 1 bytes
    // and so brings a new one.
    std::memcpy(text.get() + m_length, LINE_END, separator);
    std::memcpy(text.get() + m_length + separator, entry, length + 1);
    m_length += separator + length;
    return true;
}

void EntryList::assign_to(HWND window, const char* object) const
{
    LockedBlock<const char> text(m_block);
    api_set_value_from_buffer(window, object, text ? text.get() : "", static_cast<int32_t>(m_length));
}

void load_catalog_profile()
{
    HWND main = main_menu();
    if (!main)
        return;
    if (api_sql_session_msg10(main, QUERY_SESSION) == CATALOG_SESSION_KIND) {
        // Replaces the whole record, so nothing from an earlier profile remains.
        s_catalog = catalog_of_kind_9;
        api_sql_query_to_object(main, QUERY_SESSION, ALL_TABLES, CATALOG_OBJECT, TABLE_CATALOG_MODE);
        return;
    }
    // An earlier load for the other session kind may have left columns 3 and 4 here, and the
    // description line may give no numbers of its own.
    s_catalog.name = 1;
    s_catalog.type = 2;
    char line[PROFILE_LINE_SIZE];
    char dialect[PROFILE_LINE_SIZE] = "";
    if (copy_profile_line(CATALOG_DESCRIPTION_LINE, line))
        parse_catalog_description(line, dialect);
    read_profile_line(CATALOG_REQUEST_LINE);
    std::string request = current_profile_line();
    if (lstrcmpi(dialect, FORMAT_DIALECT) == 0) {
        MessageBeep(0);
        char database[CELL_SIZE];
        api_sql_get_text(main, QUERY_SESSION, database);
        request = fill_in_database_name(current_profile_line(), database);
    }
    api_sqlrequest(main, CATALOG_OBJECT, request.c_str());
}

void build_table_list(HWND window, const char* list, char first_letter, char second_letter)
{
    HWND main = main_menu();
    EntryList entries;
    // With no main menu there are no rows, and the list below is still assigned, which empties it.
    int16_t rows = main ? api_get_row_count(main, CATALOG_OBJECT) : 0;
    char cell[CELL_SIZE];
    for (int16_t row = 1; row <= rows; ++row) {
        read_list_field(main, CATALOG_OBJECT, row, s_catalog.type, cell);
        char letter = type_letter(cell);
        if (!is_letter_of(letter, first_letter) && !is_letter_of(letter, second_letter))
            continue;
        read_list_field(main, CATALOG_OBJECT, row, s_catalog.name, cell);
        std::string entry = cell;
        if (s_catalog.owner > 0) {
            read_list_field(main, CATALOG_OBJECT, row, s_catalog.owner, cell);
            // An empty owner cell adds no dot: owner "ANN" and name "ORDERS" give "ANN.ORDERS", an
            // empty owner gives "ORDERS".
            if (cell[0])
                entry = std::string(cell) + "." + entry;
        }
        // The first entry that does not fit ends the list, even if a shorter one further on would
        // still fit; the entries before it are shown.
        if (!entries.add(entry.c_str()))
            break;
    }
    entries.assign_to(window, list);
}

char catalog_type_letter(const char* name)
{
    HWND main = main_menu();
    int16_t rows = main ? api_get_row_count(main, CATALOG_OBJECT) : 0;
    char cell[CELL_SIZE];
    for (int16_t row = 1; row <= rows; ++row) {
        read_list_field(main, CATALOG_OBJECT, row, s_catalog.name, cell);
        // Only the name column is compared, so a list entry such as "ANN.ORDERS" does not match a
        // row whose name is "ORDERS".
        if (lstrcmpi(cell, name) == 0) {
            read_list_field(main, CATALOG_OBJECT, row, s_catalog.type, cell);
            return type_letter(cell);
        }
    }
    return ' ';
}

bool catalog_lists_owners() { return s_catalog.owner > 0; }
char catalog_table_letter() { return s_catalog.table_letter; }
char catalog_view_letter() { return s_catalog.view_letter; }

int session_is_open(HWND window) { return api_sql_session_msg10(window, QUERY_SESSION) != 0 ? 1 : 0; }

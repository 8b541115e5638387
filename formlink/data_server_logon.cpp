// The logons to the data server, with its table list in "SQLLIST" from the
// listing statements of FORMLINK.CMD, and to the data dictionary, and the
// logon form's handler.
//
// FORMLINK.CMD lies beside the program (the program's path with the
// extension "CMD"). Its n-th "$" starts the entry of server kind n: blanks
// after the "$" are skipped, and the entry runs to the first CR, LF, blank
// or TAB. It names a table file (the SAVE and LOAD format) whose row 2,
// column 1 holds the statement that lists the tables of that server kind,
// with the table name in column 1 and the owner in column 3; a file named
// without a path lies in the program's directory.
#include "designer_parts.h"

#include "command_file.h"
#include "dictionary.h"

#include "forms/forms.h"
#include "shell/shell.h"

#include "win/dialogs.h"
#include "win/kernel_files.h"
#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/modules.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The server kind that lists its tables through the session's own table
// list (owner in column 2, table in column 3).
constexpr int CATALOG_SERVER_KIND = 9;
constexpr int16_t TABLE_CATALOG = 1;
constexpr char ALL_TABLES[] = "0";
constexpr char TABLE_LIST[] = "BUF_SQLTABLE";
// The longest table file name an entry may give.
constexpr size_t ENTRY_NAME_CHARS = 85;
constexpr int16_t LOGON_ANCHOR = 9;

// The logon form's objects.
constexpr int16_t LOGON_MAIN = 16;
constexpr int16_t LOGON_OK = 1;
constexpr int16_t LOGON_CANCEL = 2;
constexpr WORD LOGON_OPENED = 1;

constexpr char COMMAND_FILE_MISSING[] = "Error loading/reading FORMLINK.CMD.\r\rThis file needs to be in the same "
                                        "directory from which this program was started!";

// The program's own path: its directory with its file name.
std::string program_path()
{
    char path[DESIGN_NAME_SIZE] = "";
    GetModuleFileName(GetModuleHandle(nullptr), path, sizeof path);
    return path;
}

bool has_path(const char* name) { return std::strchr(name, '\\') || std::strchr(name, ':'); }

std::string beside_program(const char* name)
{
    if (has_path(name))
        return name;
    std::string program = program_path();
    size_t slash = program.rfind('\\');
    return program.substr(0, slash == std::string::npos ? 0 : slash + 1) + name;
}

// The whole file in a string; false when it cannot be opened or read.
bool read_whole_file(const char* file, std::string* text)
{
    OFSTRUCT of{};
    HFILE handle = OpenFile(file, &of, OF_READ);
    if (handle == HFILE_ERROR)
        return false;
    LONG size = _llseek(handle, 0, 2);
    bool is_read = size >= 0 && _llseek(handle, 0, 0) == 0;
    if (is_read) {
        text->assign(static_cast<size_t>(size), '\0');
        is_read = size == 0 || _lread(handle, text->data(), static_cast<UINT>(size)) == static_cast<UINT>(size);
    }
    _lclose(handle);
    return is_read;
}

// "SQLLIST" gets one item per row of the table list: owner "." table, or
// the bare table name when the owner is empty.
void list_tables(HWND main, int owner_column, int table_column)
{
    api_clear(main, "SQLLIST");
    int rows = api_get_row_count(main, TABLE_LIST);
    for (int row = 1; row <= rows; ++row) {
        std::string owner = table_cell(main, TABLE_LIST, row, owner_column);
        std::string table = table_cell(main, TABLE_LIST, row, table_column);
        std::string item = owner.empty() ? table : owner + "." + table;
        api_add_item(main, "SQLLIST", item.c_str());
    }
    SendMessage(control_of(main, "SQLLIST"), LB_SETCURSEL, 0, 0);
}

// The table list of the data session into TABLE_LIST; false when it fails.
bool request_table_list(HWND main, int kind)
{
    int16_t session = designer().data_session;
    char statement[256] = "";
    if (kind != CATALOG_SERVER_KIND && !load_table_list_statement(main, kind, statement))
        return false;
    api_clear(main, TABLE_LIST);
    api_sql_session_msg17(main, session);
    bool is_listed = true;
    if (kind == CATALOG_SERVER_KIND)
        is_listed = api_sql_query_to_object(main, session, ALL_TABLES, TABLE_LIST, TABLE_CATALOG) != 0;
    else
        api_sql_execute(main, session, TABLE_LIST, statement);
    api_sql_session_msg14(main, session);
    return is_listed;
}

void logon_ok(HWND form)
{
    DesignerState& d = designer();
    constexpr const char* fields[] = {"ID_LOGON_SERVERNAME", "ID_LOGON_USERNAME", "ID_LOGON_PASSWORD",
                                      "ID_LOGON_DATABASE"};
    if (d.logon_target == LogonTarget::DataServer) {
        if (replace_session(form, fields, &d.data_session, d.data_connected)) {
            // The database the session reached: with empty texts, the
            // session library's default data source.
            char database[256] = "";
            api_sql_get_text(d.main_form, d.data_session, database);
            api_set_whole_value(d.main_form, "ID_DB_INUSE",
                                database[0] ? database : object_text(form, fields[3]).c_str());
        }
    } else if (replace_session(form, fields, &d.dictionary_session, d.dictionary_connected)) {
        dd_load_table_names();
    }
    api_close(form);
}

} // namespace

int read_command_entry_from(const char* command_file, int kind, char* buffer)
{
    buffer[0] = '\0';
    std::string text;
    if (kind < 1 || !read_whole_file(command_file, &text))
        return 0;
    // A longer name is refused rather than cut to another file's name.
    std::string_view word = command_file_entry(text, kind);
    if (word.empty() || word.size() > ENTRY_NAME_CHARS)
        return 0;
    buffer[word.copy(buffer, word.size())] = '\0';
    return 1;
}

int read_designer_command_entry(int kind, char* buffer)
{
    std::string path = program_path();
    size_t point = path.rfind('.');
    size_t slash = path.rfind('\\');
    if (point == std::string::npos || (slash != std::string::npos && point < slash)) {
        buffer[0] = '\0';
        return 0;
    }
    path = path.substr(0, point + 1) + "CMD";
    return read_command_entry_from(path.c_str(), kind, buffer);
}

int load_table_list_statement(HWND main_form, int kind, char* buffer)
{
    buffer[0] = '\0';
    char file[256] = "";
    if (!read_designer_command_entry(kind, file)) {
        designer_warning(COMMAND_FILE_MISSING);
        return 0;
    }
    api_clear(main_form, "CMDTABLE");
    api_load(main_form, "CMDTABLE", beside_program(file).c_str());
    api_get_value(main_form, "CMDTABLE", buffer, 2, 1);
    if (buffer[0] == '\0') {
        char text[sizeof file + 120];
        std::snprintf(text, sizeof text,
                      "Error loading/reading '%s'.\r\rThis file needs to be in the same directory from which this "
                      "program was started!",
                      file);
        designer_warning(text);
        return 0;
    }
    return 1;
}

int16_t replace_session(HWND form, const char* const fields[4], int16_t* session, bool close_old)
{
    std::string texts[4];
    for (int i = 0; i < 4; ++i)
        texts[i] = object_text(form, fields[i]);
    HWND main = designer().main_form;
    if (close_old && *session) {
        api_sql_session_msg17(main, *session);
        api_sql_close_session(main, *session);
        api_sql_session_msg14(main, *session);
    }
    *session = api_sql_open_session(main, texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), texts[3].c_str());
    return *session;
}

namespace {

// The logon form on the target, then the server kind of the session it
// left (0: not connected).
int log_on(LogonTarget target, const int16_t& session)
{
    DesignerState& d = designer();
    d.logon_target = target;
    api_modalpopup(d.main_form, LOGON_ANCHOR, "LOGON.ZNL");
    return api_sql_session_msg10(d.main_form, session);
}

} // namespace

int logon_dictionary()
{
    DesignerState& d = designer();
    bool is_connected = log_on(LogonTarget::Dictionary, d.dictionary_session) != 0;
    HCURSOR previous = show_wait_cursor();
    if (is_connected)
        d.dictionary_connected = 1;
    restore_cursor(previous);
    if (!is_connected)
        designer_warning("No Connection to Data Dictionary!");
    SetCursor(LoadCursor(0, IDC_ARROW));
    return is_connected ? 1 : 0;
}

int logon_data_server()
{
    DesignerState& d = designer();
    HWND main = d.main_form;
    int kind = log_on(LogonTarget::DataServer, d.data_session);
    HCURSOR previous = show_wait_cursor();
    bool is_listed = false;
    if (kind == 0) {
        restore_cursor(previous);
        designer_warning("No Connection to Database!");
    } else {
        is_listed = request_table_list(main, kind);
        if (is_listed) {
            bool is_catalog = kind == CATALOG_SERVER_KIND;
            list_tables(main, is_catalog ? 2 : 3, is_catalog ? 3 : 1);
            d.data_connected = 1;
        }
        restore_cursor(previous);
    }
    SetCursor(LoadCursor(0, IDC_ARROW));
    return is_listed ? 1 : 0;
}

void handle_logon_form(HWND form, int16_t id, WORD event)
{
    DesignerState& d = designer();
    switch (id) {
    case LOGON_MAIN:
        if (event != LOGON_OPENED)
            return;
        api_setfocus(form, "ID_LOGON_SERVERNAME");
        d.logon_form = form;
        api_set_whole_value(form, "TEXT_LOGON", d.logon_target == LogonTarget::DataServer
                                                    ? "Logon to Database"
                                                    : "Logon to Data Dictionary");
        return;
    case LOGON_OK: logon_ok(form); return;
    case LOGON_CANCEL: api_close(form); return;
    }
}

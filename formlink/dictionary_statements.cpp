// The statements of the data dictionary: each one sent to the dictionary
// session between a begin and a commit, its rows into a hidden table of
// the main form, its outcome read back from the session; texts quoted with
// every single quote inside doubled; the table names of ZnlSeedN and the
// id counter of Znl_Count.
#include "designer_parts.h"

#include "dictionary.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// ZnlSeedN names the five tables under the numbers 501 to 505, in the
// order of DictionaryTables.
constexpr int FIRST_TABLE_NUMBER = 501;

// A quoted text is at most this long, its quotes included.
constexpr size_t QUOTED_SIZE = 260;

DictionaryStatementObserver s_observer = nullptr;

} // namespace

std::string sql_text(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string quoted(const std::string& text)
{
    char buffer[QUOTED_SIZE] = "";
    api_quote_sql_string(text.c_str(), "'", buffer);
    return buffer;
}

void observe_dictionary_statements(DictionaryStatementObserver observer) { s_observer = observer; }

bool run_dictionary_statement(const char* result, const std::string& statement)
{
    if (s_observer)
        s_observer(statement);
    DesignerState& d = designer();
    HWND main = d.main_form;
    api_clear(main, result);
    api_sql_session_msg17(main, d.dictionary_session);
    api_sql_execute(main, d.dictionary_session, result, statement.c_str());
    bool has_succeeded = api_sql_session_status(main, d.dictionary_session) == 0;
    api_sql_session_msg14(main, d.dictionary_session);
    return has_succeeded;
}

int number_in(const std::string& text)
{
    size_t start = 0, end = text.size();
    while (start < end && text[start] == ' ')
        ++start;
    while (end > start && text[end - 1] == ' ')
        --end;
    if (start == end)
        return 0;
    std::string digits = text.substr(start, end - start);
    char* stop = nullptr;
    long value = std::strtol(digits.c_str(), &stop, 10);
    return *stop == '\0' ? static_cast<int>(value) : 0;
}

int result_number(const char* result, int row, int column)
{
    return number_in(table_cell(designer().main_form, result, row, column));
}

std::string result_text(const char* result, int row, int column)
{
    return table_cell(designer().main_form, result, row, column);
}

namespace {

bool is_identifier_start(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool is_identifier_char(unsigned char c) { return is_identifier_start(c) || std::isdigit(c) || c == '$'; }

// Whether a table name read from the dictionary goes into a statement as
// one table and nothing else: dotted parts (a schema before the table),
// each a plain identifier or one between double quotes with none inside.
// The names go in unquoted, so that a plain name keeps the case folding
// its table was made with; anything else could end the statement's clause
// or add one.
bool is_plain_table_name(const std::string& name)
{
    size_t at = 0;
    for (;;) {
        if (at < name.size() && name[at] == '"') {
            size_t close = name.find('"', at + 1);
            if (close == std::string::npos || close == at + 1)
                return false;
            at = close + 1;
        } else {
            if (at >= name.size() || !is_identifier_start(static_cast<unsigned char>(name[at])))
                return false;
            while (at < name.size() && is_identifier_char(static_cast<unsigned char>(name[at])))
                ++at;
        }
        if (at == name.size())
            return true;
        if (name[at++] != '.')
            return false;
    }
}

} // namespace

void dd_load_table_names()
{
    DictionaryTables& tables = designer().dictionary_tables;
    std::string* names[] = {&tables.panels, &tables.fields, &tables.forms, &tables.form_panels, &tables.links};
    for (int i = 0; i < 5; ++i) {
        int number = FIRST_TABLE_NUMBER + i;
        run_dictionary_statement(DD_RESULT, sql_text("SELECT SQLTblName from ZnlSeedN WHERE Number = %d", number));
        std::string name = result_text(DD_RESULT, 1, 1);
        // A name that is not one table is never sent: the statements on
        // that table fail as on a table that is missing.
        if (!name.empty() && !is_plain_table_name(name)) {
            dictionary_warning(designer().main_form,
                               sql_text("The Data Dictionary's table %d in ZnlSeedN, '%s', is not a table name; "
                                        "it is not used.",
                                        number, name.c_str())
                                   .c_str());
            name.clear();
        }
        *names[i] = name;
    }
}

int next_dictionary_id(const std::string& table)
{
    if (!run_dictionary_statement(DD_RESULT, sql_text("UPDATE Znl_Count SET CountNum = CountNum + 1 WHERE "
                                                      "SQLTable = %s",
                                                      quoted(table).c_str())))
        return 0;
    if (!run_dictionary_statement(DD_RESULT,
                                  sql_text("SELECT CountNum from znl_count WHERE SQLTable = %s", quoted(table).c_str())))
        return 0;
    return result_number(DD_RESULT, 1, 1);
}

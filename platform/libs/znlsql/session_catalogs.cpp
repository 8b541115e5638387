// The catalogs a session answers, in the layouts of the ODBC catalogs that
// callers read by column number:
//   tables   TABLE_QUALIFIER, TABLE_OWNER, TABLE_NAME, TABLE_TYPE ("TABLE"
//            or "VIEW"), REMARKS
//   columns  TABLE_QUALIFIER, TABLE_OWNER, TABLE_NAME, COLUMN_NAME,
//            DATA_TYPE (the ODBC code), TYPE_NAME, PRECISION, LENGTH,
//            SCALE, RADIX, NULLABLE, REMARKS; a statement's result columns
//            are described the same way
//   types    TYPE_NAME, DATA_TYPE, PRECISION, LITERAL_PREFIX,
//            LITERAL_SUFFIX, CREATE_PARAMS ("MAX LENGTH", "PRECISION,SCALE"
//            or empty), NULLABLE, CASE_SENSITIVE, SEARCHABLE,
//            UNSIGNED_ATTRIBUTE, MONEY, AUTO_INCREMENT, LOCAL_TYPE_NAME
// The backends give the facts; the layouts are written here once.
#include "session.h"

#include "parameter_block.h"
#include "row_text.h"
#include "znlsql/znlsql.h"

namespace {

// The catalog modes of SESSION_CATALOG.
enum class CatalogMode : WORD { Tables = 1, Types = 10, Columns = 12 };

// The order must match the cells add_table_rows passes to add_row. Nothing in this file compares
// the counts, so a title added here needs a cell there.
const std::vector<std::string> table_titles = {"TABLE_QUALIFIER", "TABLE_OWNER", "TABLE_NAME", "TABLE_TYPE",
                                               "REMARKS"};
// Shared by the columns catalog and describe_statement; add_column_rows writes the matching twelve
// cells for both.
const std::vector<std::string> column_titles = {"TABLE_QUALIFIER", "TABLE_OWNER", "TABLE_NAME", "COLUMN_NAME",
                                                "DATA_TYPE",       "TYPE_NAME",   "PRECISION",  "LENGTH",
                                                "SCALE",           "RADIX",       "NULLABLE",   "REMARKS"};
const std::vector<std::string> type_titles = {"TYPE_NAME",          "DATA_TYPE",    "PRECISION",
                                              "LITERAL_PREFIX",     "LITERAL_SUFFIX", "CREATE_PARAMS",
                                              "NULLABLE",           "CASE_SENSITIVE", "SEARCHABLE",
                                              "UNSIGNED_ATTRIBUTE", "MONEY",        "AUTO_INCREMENT",
                                              "LOCAL_TYPE_NAME"};

// The table texts that ask for every table and view.
bool lists_everything(const std::string& text) { return text.empty() || text == "O" || text == "0" || text == "%"; }

std::string number_text(long value) { return std::to_string(value); }

// An empty string still takes its place as a cell, so callers that read by column number find
// later values where they expect them.
void add_row(RowText& rows, const std::vector<std::string>& cells)
{
    for (const std::string& cell : cells)
        rows.add_text(cell);
    rows.end_row();
}

// Each entry's type must be set, since its code and radix are read through the pointer unchecked.
// A scale of 0 is written as "0" and only an absent one as an empty cell, whereas a radix of 0 is
// written empty.
void add_column_rows(RowText& rows, const std::vector<ColumnEntry>& columns)
{
    for (const ColumnEntry& c : columns) {
        add_row(rows, {"", c.owner, c.table, c.name, number_text(c.type->code), c.type_name, number_text(c.precision),
                       number_text(c.length), c.scale ? number_text(*c.scale) : "",
                       c.type->radix ? number_text(c.type->radix) : "", number_text(c.nullable), ""});
    }
}

void add_type_rows(const Backend& backend, RowText& rows)
{
    for (const SqlTypeRow& type : sql_types) {
        // An empty name means the backend has no such type, and the row is left out. The others
        // keep the order of sql_types.
        std::string_view name = backend.written_type_name(type.type);
        if (name.empty())
            continue;
        // The condition groups as (is_quoted or is_date), so a date type gets quotes even when it
        // isn't marked as quoted.
        std::string quote = type.is_quoted || type.is_date ? "'" : "";
        // One flag fills UNSIGNED_ATTRIBUTE, MONEY and AUTO_INCREMENT: "0" for types with a radix,
        // empty for the rest.
        std::string numeric_flag = type.radix ? "0" : "";
        // Time is written in quotes but is no character type, so its CASE_SENSITIVE cell is "0".
        bool is_character = type.is_quoted && type.type != SqlType::Time;
        bool is_long = type.type == SqlType::LongVarchar || type.type == SqlType::LongVarBinary;
        add_row(rows, {std::string(name), number_text(type.code), number_text(type.precision), quote, quote,
                       std::string(type.create_params), "1", is_character ? "1" : "0", is_long ? "1" : "3",
                       numeric_flag, numeric_flag, numeric_flag, ""});
    }
}

// The text of a text block, trimmed of blanks.
bool read_request_text(Session& session, HGLOBAL block, std::string* out)
{
    Statement request;
    if (!read_parameter_block(block, &request)) {
        fail_with(session, ZNLSQL_BAD_PARAMETER_BLOCK);
        return false;
    }
    // For " a.b " first is 1 and last is 3, so substr(1, 3) gives "a.b". A text of blanks alone
    // finds no first character and becomes empty, which the tables catalog takes as a request for
    // everything.
    size_t first = request.text.find_first_not_of(" \t\r\n");
    size_t last = request.text.find_last_not_of(" \t\r\n");
    *out = first == std::string::npos ? std::string() : request.text.substr(first, last - first + 1);
    return true;
}

bool add_table_rows(Session& session, const std::string& text, RowText& rows)
{
    std::vector<TableEntry> tables;
    BackendError error;
    // The several ways of asking for everything reach the backend as one empty text. A table named
    // just "O" or "0" therefore can't be asked for alone.
    if (!session.backend->list_tables(lists_everything(text) ? "" : text, &tables, &error)) {
        fail(session, error);
        return false;
    }
    for (const TableEntry& table : tables)
        add_row(rows, {"", table.owner, table.name, table.is_view ? "VIEW" : "TABLE", ""});
    return true;
}

// "owner.table" or "table".
bool add_columns_of_table(Session& session, const std::string& text, RowText& rows)
{
    // Only the first dot splits: "a.b.c" gives owner "a" and table "b.c". Without a dot the owner
    // passed is empty.
    size_t dot = text.find('.');
    std::string owner = dot == std::string::npos ? "" : text.substr(0, dot);
    std::string table = dot == std::string::npos ? text : text.substr(dot + 1);
    std::vector<ColumnEntry> columns;
    BackendError error;
    if (!session.backend->list_columns(owner, table, &columns, &error)) {
        fail(session, error);
        return false;
    }
    add_column_rows(rows, columns);
    return true;
}

} // namespace

LRESULT answer_catalog(Session& session, HGLOBAL text_block, WORD mode)
{
    std::string text;
    // The connection is tested before the block is read, and whichever step fails has set the
    // status already. The code below relies on this test when it uses session.backend.
    if (!backend_for_work(session) || !read_request_text(session, text_block, &text))
        return 0;
    RowText rows;
    const std::vector<std::string>* titles = nullptr;
    // Any WORD may be cast here. A mode without a case leaves titles null and is reported after
    // the switch, so a new case must set titles.
    switch (static_cast<CatalogMode>(mode)) {
    case CatalogMode::Tables:
        if (!add_table_rows(session, text, rows))
            return 0;
        titles = &table_titles;
        break;
    case CatalogMode::Columns:
        if (!add_columns_of_table(session, text, rows))
            return 0;
        titles = &column_titles;
        break;
    case CatalogMode::Types:
        // The request text isn't used for types, though its block must still have been readable to
        // get here.
        add_type_rows(*session.backend, rows);
        titles = &type_titles;
        break;
    }
    if (!titles) {
        fail_with(session, ZNLSQL_UNKNOWN_CATALOG, std::to_string(mode));
        return 0;
    }
    // The status is cleared before the reply is built, because reply_rows sets its own when a
    // block can't be had; the other order would wipe out that failure.
    succeed(session);
    return reply_rows(session, rows, *titles, true);
}

LRESULT describe_statement(Session& session, HGLOBAL text_block)
{
    Statement statement;
    if (!backend_for_work(session))
        return 0;
    // Unlike a catalog request, the whole Statement goes to the backend, its text untrimmed.
    if (!read_parameter_block(text_block, &statement)) {
        fail_with(session, ZNLSQL_BAD_PARAMETER_BLOCK);
        return 0;
    }
    std::vector<ColumnEntry> columns;
    BackendError error;
    if (!session.backend->describe(statement, &columns, &error)) {
        fail(session, error);
        return 0;
    }
    RowText rows;
    add_column_rows(rows, columns);
    succeed(session);
    return reply_rows(session, rows, column_titles, true);
}

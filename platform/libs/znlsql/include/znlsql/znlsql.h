// ZNLSQL: SQL sessions as hidden windows.
//
// A program asks the library for a session window (ordinal 3) and drives it
// with the session messages below, all sent with SendMessage. Each window is
// one session: at most one connection to one database, over SQLite (a
// database file, the embedded default) or PostgreSQL. The two column-type
// tests (ordinals 6 and 7) tell a caller how values of a column are written
// in SQL. This header knows nothing of the programs that use the library.
//
// Texts. Every text that crosses a message is Windows-1252, NUL-terminated.
// The backends keep UTF-8 (SQLite files stay readable by other tools, and a
// PostgreSQL connection's client encoding is UTF8); a character without a
// Windows-1252 form reads as "?".
//
// Blocks. Pointers in lParam travel as made by pointer_to_lparam
// (win/messages.h); handles are global blocks. The caller frees every block
// it sends as soon as SendMessage returns, so the session copies what it
// keeps. Blocks the session replies with (rows, titles) belong to the
// caller.
//
// Rows. A data reply is the table-content text: cells separated by TAB,
// every row ended by CR LF, NULL as an empty cell. Inside a value CR LF and
// a lone CR become LF and a TAB or a NUL becomes a blank, so that no value
// breaks a row; BLOBs (bytea) are written as upper-case hexadecimal and
// booleans as "1" and "0"; PostgreSQL's dates read as ISO. Values are
// never cut, so a row may be longer than 65,535 bytes. The titles are one
// line of the column names separated by TAB, without a line end; those of
// a statement's rows are padded with blanks to the longest cell of their
// column in the reply, up to 40 characters, since a table takes its column
// widths from its titles as they stand.
//
// Statements. One statement per message: after it only blanks, comments and
// its one ";" may follow, otherwise nothing runs and the status says why.
// Host variables ":HV1" ... ":HVn" name the texts of the ParameterBlock; they
// are bound by name as text, never spliced into the statement. A statement
// that names a host variable the block does not hold (or any other
// parameter) runs nothing. Outside a transaction every statement commits by
// itself. On PostgreSQL a host variable becomes a numbered parameter ($1 ...)
// wherever it stands outside literals, quoted identifiers, comments and
// dollar quotes; a "$1" that the statement writes itself is refused like a
// host variable without a value.
//
// Transactions on PostgreSQL: a statement that fails inside a transaction
// leaves the whole transaction failed, as PostgreSQL does: every statement
// after it fails (SQLSTATE 25P02) until SESSION_ROLLBACK. SESSION_COMMIT of
// a failed transaction rolls it back and fails with ZNLSQL_ROLLED_BACK. On
// SQLite a failed statement undoes only itself and the transaction goes
// on.
//
// Settings: ZNLSQL.INI in the Windows directory (its defaults ship in the
// Windows directory's default files):
//   [Default]        the data source of SESSION_CONNECT_DEFAULT
//   [DataSource<n>]  the data sources a caller chooses by number, n from 1
//       Server=      empty or SQLITE: a SQLite database file; anything else
//                    is "host" or "host:port" of a PostgreSQL server
//       Database=    the database file (a DOS path; a name without drive or
//                    leading backslash lies in the program's directory), or
//                    the PostgreSQL database
//       User=        the user name (PostgreSQL)
//                    Passwords are never read from the settings: a
//                    PostgreSQL data source takes its password from libpq's
//                    password file (~/.pgpass, or the file $PGPASSFILE names).
//   [Kinds]          SQLite=1, PostgreSQL=3: the session kinds the backends
//                    report. A kind of 0, 2, 9 or beyond 32767 is not taken
//                    (the default stands): callers give kinds 2 and 9
//                    meanings that neither engine serves.
//   [Options]        BusyTimeout=5000: milliseconds a statement waits for a
//                    database (SQLite) or a row or table (PostgreSQL's
//                    lock_timeout) that another connection holds locked.
//                    ConnectTimeout=10: seconds a PostgreSQL connect waits
//                    for its server (0: as long as the system does).
//
// Statuses (SESSION_GET_STATUS): 0 after success; otherwise the backend's
// error code or one of the library's own below (negative). The backends'
// codes are positive: SQLite's extended result codes (below 65,536), or a
// PostgreSQL SQLSTATE read as a number in base 36, its characters 0-9 and
// A-Z standing for 0 to 35 (SQLSTATE 23505, a unique key violated, is
// 3,505,685: 2 x 36^4 + 3 x 36^3 + 5 x 36^2 + 0 x 36 + 5; every error is
// 93,312 or more). The error text (SESSION_GET_ERROR_TEXT) goes with it:
// the engine's message (on PostgreSQL its primary message and detail); it
// never holds a password and is empty after success.
#pragma once

#include "win/messages.h"
#include "win/types.h"

#include <cstddef>
#include <cstdint>

// The session messages, WM_USER + number:
//   X(name, number)
// with, above each, what wParam and lParam carry and what the session
// replies. +18, +19 and +27 are not session messages; a session window
// answers them, and any message not listed, as DefWindowProc does.
#define FOR_EACH_SESSION_MESSAGE(X)                                              \
    /* Connects to the default data source, or to the one chosen by            \
       SESSION_CHOOSE_DATA_SOURCE; a connected session disconnects first.      \
       wParam the owner, lParam 0; 1 when connected, else 0. */                \
    X(SESSION_CONNECT_DEFAULT, 0)                                              \
    /* Connects from a connect block (znlsql::connect_text_limits), or to   \
       the data source of SESSION_CONNECT_DEFAULT when its four texts are     \
       empty; a connected session disconnects first. wParam the owner,        \
       lParam a pointer to the block; nonzero when connected. */               \
    X(SESSION_CONNECT, 1)                                                      \
    /* Runs one statement on a cursor and answers its rows; the cursor keeps  \
       nothing. wParam the cursor, lParam MAKELONG(ParameterBlock handle,     \
       maximum rows: read unsigned, 0 for all); a ResultPair: the rows (0     \
       when there are none) and the titles; 0, 0 for a statement without      \
       result columns and on failure. Rows past the 16 MB of one block are    \
       left out: the rows that fit come, with ZNLSQL_RESULT_TOO_LARGE. */     \
    X(SESSION_EXECUTE, 2)                                                      \
    /* The next n rows (lParam MAKELONG(0, n); 0: all that are left) of the   \
       result open on the cursor (wParam), with the titles; rows 0 at the end. \
       The last row returned becomes the cursor's current row. Rows past one  \
       block wait for the next fetch: the rows that fit come, with            \
       ZNLSQL_RESULT_TOO_LARGE. */                                            \
    X(SESSION_FETCH_ROWS, 3)                                                   \
    /* The database: wParam 0, lParam a pointer to a 256-byte buffer that gets \
       the database's name (a SQLite file as its full DOS path, a PostgreSQL   \
       database as its name), at most 255 characters; 1, or 0 with the         \
       buffer untouched when not connected. */                                 \
    X(SESSION_GET_DATABASE_NAME, 4)                                            \
    /* The titles and every row left of the result open on the cursor. */     \
    X(SESSION_FETCH_ALL_ROWS, 5)                                               \
    /* The status of the last operation (see the top). */                      \
    X(SESSION_GET_STATUS, 6)                                                   \
    /* The rows that the last statement inserted, changed or deleted. */       \
    X(SESSION_ROWS_CHANGED, 7)                                                 \
    /* Chooses data source n (lParam, 16 bits, sign-extended) for the next    \
       SESSION_CONNECT_DEFAULT; 0 chooses the default again. Also before any   \
       connect. 1 when the settings hold that data source, else 0 with the    \
       choice as it was. */                                                    \
    X(SESSION_CHOOSE_DATA_SOURCE, 8)                                           \
    /* 0 only when the session is not connected (it may be taken over for a   \
       new connection), else 1. */                                             \
    X(SESSION_IS_BUSY, 9)                                                      \
    /* The session kind of the connected backend (see [Kinds]); 0 when not    \
       connected. */                                                           \
    X(SESSION_GET_KIND, 10)                                                    \
    /* Opens the lowest free cursor of 1 to 9 and replies its number; 0 when  \
       all are open or the session is not connected. Cursor 0 always exists. */ \
    X(SESSION_OPEN_CURSOR, 11)                                                 \
    /* Closes the cursor of wParam and drops its result; cursor 0 only loses  \
       its result. 1, or 0 for a cursor that is not open. */                   \
    X(SESSION_CLOSE_CURSOR, 12)                                                \
    /* Runs one statement on a cursor (wParam), lParam                         \
       MAKELONG(ParameterBlock handle, 0); nonzero on success. A query's       \
       result stays open on the cursor, unread, until it is dropped or the    \
       cursor runs another statement; while open it may hold the database    \
       for reading, as an unfinished query does. */                            \
    X(SESSION_EXECUTE_STATEMENT, 13)                                           \
    /* Transactions: SESSION_BEGIN opens one (inside one it goes on, as       \
       PostgreSQL does), SESSION_COMMIT and SESSION_ROLLBACK end it; outside  \
       a transaction these two succeed and do nothing. wParam and lParam 0;   \
       nonzero on success. Disconnecting rolls an open transaction back. */   \
    X(SESSION_COMMIT, 14)                                                      \
    X(SESSION_ROLLBACK, 15)                                                    \
    /* 1: statements may name host variables. */                               \
    X(SESSION_ACCEPTS_HOST_VARIABLES, 16)                                      \
    X(SESSION_BEGIN, 17)                                                       \
    /* Dates, rewritten in place in the text lParam points to; wParam the     \
       order of WIN.INI [intl] iDate (0 month-day-year, 1 day-month-year, 2    \
       year-month-day). SESSION_DATE_TO_DISPLAY turns the sessions' form,     \
       "YYYY-MM-DD" and an optional time after a blank or a "T", into that    \
       order with the [intl] "sDate" separator and four-digit years (the text  \
       keeps its length). SESSION_DATE_FROM_DISPLAY turns a display date      \
       (fields separated by "/", "." or "-" or sDate; one- or two-digit years  \
       in 1950 to 2049, longer ones as typed) and what follows it after a     \
       blank into the sessions' form, at most 255 characters and the NUL.     \
       1 when the text was a date, else 0 with the text unchanged. */          \
    X(SESSION_DATE_TO_DISPLAY, 20)                                             \
    X(SESSION_DATE_FROM_DISPLAY, 21)                                           \
    /* Column a (from 1) of the cursor's current row, lParam MAKELONG(a, b):  \
       a new block of its text (Windows-1252, a BLOB in hexadecimal, NULL     \
       empty), at most b characters (0: all). */                               \
    X(SESSION_COLUMN_TEXT, 22)                                                 \
    /* Column n (lParam) of the current row as a number: a new 4-byte block   \
       of a 32-bit integer (+23), the 16-bit number itself (+24), the byte    \
       0 to 255 (+25), a new 8-byte block of a double (+26). NULL reads as 0, \
       a real is cut toward zero; a value that is no number or does not fit   \
       replies 0 with a status. */                                             \
    X(SESSION_COLUMN_LONG, 23)                                                 \
    X(SESSION_COLUMN_SHORT, 24)                                                \
    X(SESSION_COLUMN_BYTE, 25)                                                 \
    X(SESSION_COLUMN_DOUBLE, 26)                                               \
    /* Describes a statement without running it, lParam MAKELONG(text block, \
       0): a ResultPair, one row per result column in the column-catalog      \
       layout (its table when the column comes from one; NULLABLE 2 when      \
       unknown). */                                                            \
    X(SESSION_DESCRIBE, 28)                                                    \
    /* As SESSION_FETCH_ROWS, without the titles. */                           \
    X(SESSION_FETCH_ROWS_WITHOUT_TITLES, 29)                                   \
    /* A catalog, lParam MAKELONG(text block, mode); a ResultPair with        \
       titles, in the layouts of the ODBC catalogs (TABLE_OWNER is empty on    \
       SQLite and the schema on PostgreSQL, whose system schemas are left      \
       out):                                                                   \
         mode 1   tables and views: TABLE_QUALIFIER, TABLE_OWNER, TABLE_NAME,  \
                  TABLE_TYPE ("TABLE" or "VIEW"), REMARKS. The texts "O",      \
                  "0", "%" and "" list all, any other text is a name pattern   \
                  ("%" any text, "_" one character, "\" before either makes it \
                  plain).                                                      \
         mode 12  the columns of the table the text names ("owner.table"      \
                  too): TABLE_QUALIFIER, TABLE_OWNER, TABLE_NAME, COLUMN_NAME, \
                  DATA_TYPE (the ODBC code), TYPE_NAME, PRECISION, LENGTH,     \
                  SCALE, RADIX, NULLABLE, REMARKS.                             \
         mode 10  the types (the text is not read), named as the engine        \
                  declares them and without those it lacks: TYPE_NAME,         \
                  DATA_TYPE, PRECISION, LITERAL_PREFIX, LITERAL_SUFFIX,        \
                  CREATE_PARAMS                                                \
                  ("MAX LENGTH", "PRECISION,SCALE" or empty), NULLABLE,        \
                  CASE_SENSITIVE, SEARCHABLE, UNSIGNED_ATTRIBUTE, MONEY,       \
                  AUTO_INCREMENT, LOCAL_TYPE_NAME.                             \
       Names are bound as parameters, never spliced into SQL. */              \
    X(SESSION_CATALOG, 30)                                                     \
    /* Posted: drops the result open on the cursor (wParam) when handled. */  \
    X(SESSION_DROP_RESULT, 31)                                                 \
    /* The statement time-out, wParam seconds (0: none): a message that runs  \
       or reads a statement for longer stops it, and it fails. */              \
    X(SESSION_SET_TIME_OUT, 32)                                                \
    /* Long values, lParam MAKELONG(LongValueBlock handle, 0): column `column` \
       of the one row of `table` that `condition` selects (see the block).    \
       SESSION_READ_LONG_VALUE replies a new block of the value (a BLOB's     \
       bytes, a text in Windows-1252, NULL no bytes) and writes its size into \
       the block; SESSION_WRITE_LONG_VALUE stores the block's data as a BLOB  \
       (on PostgreSQL as bytea, or as Windows-1252 text in a column of a       \
       text type) and replies nonzero. A condition that selects no row or      \
       several replies 0 and changes nothing. */                               \
    X(SESSION_READ_LONG_VALUE, 33)                                             \
    X(SESSION_WRITE_LONG_VALUE, 34)                                            \
    /* The error text of the last operation: wParam the buffer's size (at     \
       most 256 is used), lParam a pointer to the buffer; at most 255         \
       characters and the NUL. Replies the length written. */                 \
    X(SESSION_GET_ERROR_TEXT, 35)                                              \
    /* Sets a named option, lParam MAKELONG(NamedValueBlock handle, 0): the   \
       entry's name (any case) and, as its value, the 32-bit number at offset \
       46 (the other two are not read). 1 for a known name with a value it   \
       takes, else 0. The options hold for every connection of the session:  \
         BusyTimeout       0 to 3600000 ms a statement waits for a locked     \
                           database (the settings' BusyTimeout until set)      \
         StatementTimeout  0 to 65535 s, as SESSION_SET_TIME_OUT               \
         ReadOnly          1: statements may not change the database (on       \
                           PostgreSQL from the next transaction on); 0 */      \
    X(SESSION_SET_OPTION, 36)

#define X(name, number) inline constexpr UINT name = WM_USER + number;
FOR_EACH_SESSION_MESSAGE(X)
#undef X

// The library's own statuses: X(name, code, text), the text written as the
// error text ("%s": the name or the number at fault).
#define FOR_EACH_ZNLSQL_STATUS(X)                                                                          \
    X(ZNLSQL_NOT_CONNECTED, -1, "The session is not connected to a database.")                            \
    X(ZNLSQL_NO_DATA_SOURCE, -2, "The settings (ZNLSQL.INI) hold no data source %s.")                    \
    X(ZNLSQL_BAD_CONNECT_BLOCK, -3, "The connect block is damaged.")                                      \
    X(ZNLSQL_BAD_PATH, -4, "The database path %s is not valid.")                                          \
    X(ZNLSQL_DATABASE_NOT_FOUND, -5, "The database %s does not exist.")                                   \
    X(ZNLSQL_CONNECTION_FAILED, -6, "No connection to the PostgreSQL server: %s")                         \
    X(ZNLSQL_BAD_PARAMETER_BLOCK, -7, "The statement's parameter block is damaged.")                      \
    X(ZNLSQL_EMPTY_STATEMENT, -8, "The statement is empty.")                                              \
    X(ZNLSQL_SEVERAL_STATEMENTS, -9, "Only one statement runs at a time; nothing was run.")               \
    X(ZNLSQL_MISSING_HOST_VARIABLE, -10, "The statement names %s, which has no value; nothing was run.")   \
    X(ZNLSQL_NO_SUCH_CURSOR, -11, "There is no cursor %s.")                                               \
    X(ZNLSQL_OUT_OF_MEMORY, -12, "There is not enough memory for the result.")                            \
    X(ZNLSQL_RESULT_TOO_LARGE, -13, "The result is larger than one block can hold; ask for fewer rows.")  \
    X(ZNLSQL_UNEXPLAINED_FAILURE, -14, "The database engine failed without saying why.")                  \
    X(ZNLSQL_NO_FREE_CURSOR, -15, "All nine cursors are open.")                                           \
    X(ZNLSQL_NO_OPEN_RESULT, -16, "No rows of a statement are open on cursor %s.")                        \
    X(ZNLSQL_NO_CURRENT_ROW, -17, "Cursor %s has no current row.")                                        \
    X(ZNLSQL_NO_SUCH_COLUMN, -18, "The current row has no column %s.")                                    \
    X(ZNLSQL_NOT_A_NUMBER, -19, "Column %s of the current row is not a number.")                          \
    X(ZNLSQL_NUMBER_OUT_OF_RANGE, -20, "Column %s of the current row does not fit the number asked for.") \
    X(ZNLSQL_UNKNOWN_CATALOG, -21, "There is no catalog of mode %s.")                                     \
    X(ZNLSQL_BAD_LONG_VALUE_BLOCK, -22, "The long-value block is damaged.")                               \
    X(ZNLSQL_NOT_ONE_ROW, -23, "The condition selects %s rows; a long value needs exactly one.")          \
    X(ZNLSQL_BAD_NAMED_VALUE_BLOCK, -24, "The named-value block is damaged.")                             \
    X(ZNLSQL_UNKNOWN_OPTION, -25, "There is no option %s.")                                               \
    X(ZNLSQL_BAD_OPTION_VALUE, -26, "The option %s does not take that value.")                            \
    X(ZNLSQL_TIMED_OUT, -27, "The statement was stopped: it ran longer than its time-out (%s s).")       \
    X(ZNLSQL_ROLLED_BACK, -28, "The transaction had failed, so it was rolled back; nothing was committed.") \
    X(ZNLSQL_COPY_NOT_AVAILABLE, -29, "COPY from or to the client is not available; nothing was copied.")

#define X(name, code, text) inline constexpr int32_t name = code;
FOR_EACH_ZNLSQL_STATUS(X)
#undef X

// Blocks that travel with the messages. Handles are 16-bit global handles.
#pragma pack(push, 1)

// A statement and its host variables: a movable block of 2 × n + 4 bytes
// (at least 6).
//   OFFSET  SIZE  DESCRIPTION
//      0     2    n, the number of host variables (signed)
//      2     2    handle of the statement text
//      4   2 × n  handles of the texts of host variables 1 to n (":HV1" ...)
// A text block (the text of a catalog request) is a ParameterBlock of 514
// bytes whose count is 0.
struct ParameterBlock {
    int16_t count;
    HGLOBAL statement;
    HGLOBAL host_variables[1]; // n of them; the block is as long as they need
};
static_assert(sizeof(ParameterBlock) == 6 && offsetof(ParameterBlock, statement) == 2 &&
              offsetof(ParameterBlock, host_variables) == 4);

// The reply of a data request, as its 32-bit LRESULT: the low word the rows
// text, the high word the titles; either may be 0.
struct ResultPair {
    HGLOBAL rows;
    HGLOBAL titles;
};
static_assert(sizeof(ResultPair) == 4 && offsetof(ResultPair, titles) == 2);

// A long value to read or write (52 bytes, movable, zero-filled); it has the
// shape of a ParameterBlock with one handle. Its three texts are the table
// and the column, each quoted as one identifier, and a condition, SQL like
// any statement a caller sends, that must select exactly one row.
//   OFFSET  SIZE  DESCRIPTION
//      0     2    1
//      2     2    0
//      4     2    handle of a 300-byte block of three NUL-terminated texts
//      6     2    the value's data (write), 0 (read)
//      8     4    the value's size in bytes (written by the session on read)
//     12    40    zero
struct LongValueBlock {
    int16_t count;
    HGLOBAL unused;
    HGLOBAL texts;
    HGLOBAL data;
    DWORD size;
    BYTE zero[40];
};
static_assert(sizeof(LongValueBlock) == 52 && offsetof(LongValueBlock, texts) == 4 &&
              offsetof(LongValueBlock, data) == 6 && offsetof(LongValueBlock, size) == 8);

// A named value (514 bytes, movable, zero-filled): count 0 and the handle of
// its NamedValueEntry.
struct NamedValueBlock {
    int16_t count;
    HGLOBAL entry;
    BYTE zero[510];
};
static_assert(sizeof(NamedValueBlock) == 514 && offsetof(NamedValueBlock, entry) == 2);

//   OFFSET  SIZE  DESCRIPTION
//      0     4    a 32-bit number
//      4    40    the name, NUL-terminated (at most 39 characters)
//     44     2    a 16-bit number
//     46     4    a 32-bit number
struct NamedValueEntry {
    LONG value;
    char name[40];
    SHORT word_value;
    LONG long_value;
};
static_assert(sizeof(NamedValueEntry) == 50 && offsetof(NamedValueEntry, name) == 4 &&
              offsetof(NamedValueEntry, word_value) == 44 && offsetof(NamedValueEntry, long_value) == 46);

#pragma pack(pop)

namespace znlsql {

// The connect block of SESSION_CONNECT: four NUL-terminated texts one right
// after the other, in this order, each at most as long as its limit:
// database, password, user and server. An empty server or "SQLITE" (any
// case) is SQLite and the database a DOS path; any other server is "host"
// or "host:port" of a PostgreSQL server.
inline constexpr size_t connect_text_limits[4] = {80, 30, 30, 80};
inline constexpr size_t connect_block_bytes = 80 + 1 + 30 + 1 + 30 + 1 + 80 + 1;

} // namespace znlsql

extern "C" {

// Ordinal 3: a new hidden session window owned by `owner` (0: none), not
// connected; 0 when `owner` is not a window or no window can be made. The
// session ends when its window is destroyed, as when its owner is.
HWND WINAPI znlsql_create_session(HWND owner) noexcept;

// The SQL types of columns as the session kinds know them, by their ODBC
// codes: 1 CHAR, 12 VARCHAR, -1 LONGVARCHAR, 2 NUMERIC, 3 DECIMAL, 4 INTEGER
// (also 64-bit integers), 5 SMALLINT, 6 FLOAT, 7 REAL, 8 DOUBLE, -6
// TINYINT, -7 BIT, 9 DATE, 10 TIME, 11 TIMESTAMP, -4 LONGVARBINARY (BLOB)
// and -99 logical (booleans, whose values read "1" and "0"). Both backends
// share one table of them, so the answers do not depend on the kind beyond
// 0 (no session), which answers 0.
//
// Ordinal 6: 1 when values of the type are written as quoted text (the
// character types and TIME), else 0.
BOOL WINAPI znlsql_type_is_quoted_text(int session_kind, int sql_type) noexcept;
// Ordinal 7: 1 when the type is a date (DATE and TIMESTAMP), else 0.
BOOL WINAPI znlsql_type_is_date(int session_kind, int sql_type) noexcept;

} // extern "C"

// Cursors of a session of each engine: a query left open on a cursor,
// walked by batches of rows with and without titles, its current row read
// column by column as text and as numbers, and the result dropped.
#include "test_databases.h"

#include <cmath>

using namespace znlsql_tests;

namespace {

struct Cursors : OnEachEngine {
    SessionDriver session;
    // The table is filled before the session connects. CREATE and INSERT print nothing, so any
    // output of the tool means that an error occurred. The accented letter of row 5 is built from
    // its code 233, which keeps the script in ASCII, and the session returns it as the single byte
    // E9.
    void SetUp() override
    {
        // On PostgreSQL the binary value of row 4 stands in a column of its own.
        ASSERT_EQ(tool(either("CREATE TABLE t(id INTEGER, name TEXT, amount REAL, big INTEGER, word);"
                    "INSERT INTO t VALUES (1, 'one', 1.5, 70000, NULL), (2, 'two', -2.75, 3000000000, 'x'),"
                    " (3, 'three', 255.9, -40000, '  12  '), (4, 'four', 4, 4, x'0102'),"
                    " (5, 'f' || char(233) || 've', 5, 5, 5);",
                    "CREATE TABLE t(id INTEGER, name TEXT, amount REAL, big BIGINT, word TEXT, bytes BYTEA);"
                    "INSERT INTO t VALUES (1, 'one', 1.5, 70000, NULL, NULL), (2, 'two', -2.75, 3000000000, 'x', NULL),"
                    " (3, 'three', 255.9, -40000, '  12  ', NULL), (4, 'four', 4, 4, '0102', '\\x0102'),"
                    " (5, 'f' || chr(233) || 've', 5, 5, '5', NULL);")),
                  "");
        ASSERT_EQ(connect(session), 1) << session.error_text();
    }
    // The high word of the long parameter carries the number of rows wanted; the low word stays 0.
    Reply rows(UINT message, WPARAM cursor, WORD n) const { return session.pair(message, cursor, MAKELONG(0, n)); }
    // The low word is the column, counted from 1, and the high word the most characters wanted. A
    // limit of 0 gives the whole text, a limit of 2 cuts "two" to "tw".
    std::string column_text(WPARAM cursor, WORD column, WORD limit = 0) const
    {
        return take_text(static_cast<HGLOBAL>(session.send(SESSION_COLUMN_TEXT, cursor, MAKELONG(column, limit))));
    }
    // The number behind a reply handle of SESSION_COLUMN_LONG or _DOUBLE.
    template <typename T>
    T number_in(LRESULT handle) const
    {
        // The value stays 0 when no handle came, so a failed read looks like a stored zero; only
        // the status tells them apart. T must match the message, int32_t for the long and double
        // for the double reply. The receiver frees the block.
        T value{};
        if (handle) {
            std::memcpy(&value, GlobalLock(static_cast<HGLOBAL>(handle)), sizeof value);
            GlobalUnlock(static_cast<HGLOBAL>(handle));
            GlobalFree(static_cast<HGLOBAL>(handle));
        }
        return value;
    }
};

ON_EACH_ENGINE(Cursors);

} // namespace

TEST_P(Cursors, AQueryIsWalkedInBatchesAndItsCurrentRowRead)
{
    WPARAM cursor = static_cast<WPARAM>(session.send(SESSION_OPEN_CURSOR));
    // The first cursor opened is 1, because cursor 0 exists without being opened.
    ASSERT_EQ(cursor, 1);
    ASSERT_NE(session.run("SELECT id, name, amount, big, word FROM t ORDER BY id", {}, cursor), 0);

    // Row 1 holds NULL in its last column, so its line ends with a tab directly before the line
    // end. The longest cell of "big" has 10 characters, so its title is padded to 11; the other
    // titles are already longer than their cells.
    Reply first = rows(SESSION_FETCH_ROWS, cursor, 2);
    EXPECT_EQ(first.rows, "1\tone\t1.5\t70000\t\r\n2\ttwo\t-2.75\t3000000000\tx\r\n");
    EXPECT_EQ(first.titles, "id\tname\tamount\tbig        \tword") << "each padded past the batch's longest cell";
    EXPECT_EQ(column_text(cursor, 2), "two") << "the current row is the last returned";
    EXPECT_EQ(column_text(cursor, 2, 2), "tw");
    EXPECT_EQ(column_text(cursor, 5), "x");
    // -2.75 has an exact binary form, so comparing doubles for equality is valid here.
    EXPECT_EQ(number_in<double>(session.send(SESSION_COLUMN_DOUBLE, cursor, 3)), -2.75);
    EXPECT_EQ(session.send(SESSION_COLUMN_LONG, cursor, 4), 0) << "3000000000 does not fit 32 bits";
    EXPECT_EQ(session.status(), ZNLSQL_NUMBER_OUT_OF_RANGE);
    EXPECT_EQ(session.send(SESSION_COLUMN_SHORT, cursor, 5), 0) << "a text that is no number";
    EXPECT_EQ(session.status(), ZNLSQL_NOT_A_NUMBER);

    Reply next = rows(SESSION_FETCH_ROWS_WITHOUT_TITLES, cursor, 1);
    EXPECT_EQ(next.rows, "3\tthree\t255.9\t-40000\t  12  \r\n");
    EXPECT_EQ(next.titles, "(none)");
    EXPECT_EQ(number_in<int32_t>(session.send(SESSION_COLUMN_LONG, cursor, 4)), -40000);
    EXPECT_EQ(session.send(SESSION_COLUMN_SHORT, cursor, 5), 12) << "blanks around a number";
    // 255.9 fits a byte only because the fraction is dropped; rounding would give 256, one more
    // than a byte holds.
    EXPECT_EQ(session.send(SESSION_COLUMN_BYTE, cursor, 3), 255) << "cut toward zero";
    // The same cell was just read as a 32-bit number. The smallest 16-bit value is -32768, so here
    // it gives 0.
    EXPECT_EQ(session.send(SESSION_COLUMN_SHORT, cursor, 4), 0) << "-40000 does not fit 16 bits";
    // Shorts come in the reply itself, not behind a handle, and the cast takes the low 16 bits
    // with their sign.
    EXPECT_EQ(static_cast<int16_t>(session.send(SESSION_COLUMN_SHORT, cursor, 1)), 3);

    // Fetching everything means the rows not yet returned, here 4 and 5. Titles are padded anew
    // for each batch: "name" gets 5 characters because "four" has 4.
    Reply rest = rows(SESSION_FETCH_ALL_ROWS, cursor, 0);
    // SQLite turns the 4 stored in a REAL column into 4.0, while PostgreSQL prints it without a
    // fraction.
    EXPECT_EQ(rest.rows, either("4\tfour\t4.0\t4\t0102\r\n5\tf\xE9ve\t5.0\t5\t5\r\n",
                                "4\tfour\t4\t4\t0102\r\n5\tf\xE9ve\t5\t5\t5\r\n"));
    EXPECT_EQ(rest.titles, "id\tname \tamount\tbig\tword ");
    EXPECT_EQ(column_text(cursor, 2), "f\xE9ve");
    // At the end the titles still come, without padding as there are no cells to measure, but no
    // rows do.
    Reply after = rows(SESSION_FETCH_ROWS, cursor, 5);
    EXPECT_EQ(after.rows, "(none)") << "no rows at the end";
    EXPECT_EQ(after.titles, "id\tname\tamount\tbig\tword");
    EXPECT_EQ(column_text(cursor, 1), "5") << "the last row stays current";

    EXPECT_EQ(session.send(SESSION_COLUMN_TEXT, cursor, MAKELONG(6, 0)), 0);
    EXPECT_EQ(session.error_text(), "The current row has no column 6.");
}

// Rows of about a megabyte each, 16 of which fill a block: a fetch of all
// gives those that fit and says that the rest was left out; the next fetch
// goes on with the row that did not fit.
TEST_P(Cursors, AFetchPastOneBlockGivesTheRowsThatFitAndTheNextGoesOn)
{
    WPARAM cursor = static_cast<WPARAM>(session.send(SESSION_OPEN_CURSOR));
    // Both queries make 20 rows of a number and a million characters. Only 16 fit the first fetch,
    // which leaves four for the two fetches that follow.
    ASSERT_NE(session.run(either("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 20)"
                                 " SELECT k, printf('%.1000000c', 'x') AS v FROM n ORDER BY k",
                                 "SELECT k, repeat('x', 1000000) AS v FROM generate_series(1, 20) k ORDER BY k"),
                          {}, cursor),
              0);
    // The first cell of each row.
    auto numbers = [](const std::string& rows) {
        std::string out;
        // Each turn starts at the beginning of a row and ends at its line end, so
        // "17\tx\r\n18\tx\r\n" gives "17 18 ". A text without a line end gives nothing.
        for (size_t at = 0, end = rows.find("\r\n"); end != std::string::npos; at = end + 2, end = rows.find("\r\n", at))
            out += rows.substr(at, rows.find('\t', at) - at) + " ";
        return out;
    };
    Reply all = rows(SESSION_FETCH_ALL_ROWS, cursor, 0);
    // This status accompanies rows that were delivered, so it must not be taken for a failed
    // fetch. The next fetch sets it back to 0.
    EXPECT_EQ(session.status(), ZNLSQL_RESULT_TOO_LARGE);
    EXPECT_EQ(numbers(all.rows), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 ");
    EXPECT_EQ(column_text(cursor, 1), "16") << "the last row returned is current";
    Reply next = rows(SESSION_FETCH_ROWS, cursor, 2);
    EXPECT_EQ(session.status(), 0);
    EXPECT_EQ(numbers(next.rows), "17 18 ");
    EXPECT_EQ(column_text(cursor, 1), "18");
    EXPECT_EQ(numbers(rows(SESSION_FETCH_ALL_ROWS, cursor, 0).rows), "19 20 ");
}

TEST_P(Cursors, NullsBlobsAndTheFirstCursor)
{
    // Without a cursor argument the statement runs on cursor 0. Rows 1 and 4 are chosen because
    // one holds NULL and the other the binary value.
    ASSERT_NE(session.run(either("SELECT word, big FROM t WHERE id IN (1, 4) ORDER BY id",
                                 "SELECT bytes, big FROM t WHERE id IN (1, 4) ORDER BY id")),
              0)
        << "cursor 0 always exists";
    // Running a query opens the result but stands before its first row; a column can be read only
    // after a fetch.
    EXPECT_EQ(session.send(SESSION_COLUMN_TEXT, 0, MAKELONG(1, 0)), 0) << "no row read yet";
    EXPECT_EQ(session.status(), ZNLSQL_NO_CURRENT_ROW);
    EXPECT_EQ(rows(SESSION_FETCH_ROWS, 0, 1).rows, "\t70000\r\n");
    EXPECT_EQ(column_text(0, 1), "") << "NULL reads as the empty text";
    EXPECT_EQ(number_in<int32_t>(session.send(SESSION_COLUMN_LONG, 0, 1)), 0) << "and as 0";
    EXPECT_EQ(rows(SESSION_FETCH_ROWS_WITHOUT_TITLES, 0, 1).rows, "0102\t4\r\n");
    EXPECT_EQ(column_text(0, 1), "0102") << "a BLOB in hexadecimal";
    // The hexadecimal text 0102 would pass for a number, but a binary column gives none, so the
    // reply is 0 and not a handle.
    EXPECT_EQ(session.send(SESSION_COLUMN_DOUBLE, 0, 1), 0);
}

TEST_P(Cursors, ADroppedResultReadsNothingMore)
{
    ASSERT_NE(session.run("SELECT id FROM t ORDER BY id"), 0);
    EXPECT_EQ(rows(SESSION_FETCH_ROWS, 0, 1).rows, "1\r\n");
    // Posting only queues the message, while the fetch below is sent and handled at once, so it
    // still gets row 2.
    ASSERT_TRUE(PostMessage(session.window(), SESSION_DROP_RESULT, 0, 0));
    EXPECT_EQ(rows(SESSION_FETCH_ROWS, 0, 1).rows, "2\r\n") << "a posted drop waits for the queue";
    MSG msg;
    // Window 0 takes the messages of all windows of this thread. The loop runs until the queue is
    // empty, so the drop has been handled before the next fetch.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    Reply dropped = rows(SESSION_FETCH_ROWS, 0, 1);
    EXPECT_EQ(dropped.titles, "(none)");
    EXPECT_EQ(session.status(), ZNLSQL_NO_OPEN_RESULT);
    EXPECT_EQ(session.error_text(), "No rows of a statement are open on cursor 0.");
    EXPECT_NE(session.run("UPDATE t SET name = 'changed'"), 0) << "the cursor no longer holds the table";
}

TEST_P(Cursors, NineCursorsAtMostAndClosedOnesAreGone)
{
    // Cursor 0 is not among these nine, so a session has ten cursors in all, and a tenth opening
    // fails.
    for (LRESULT n = 1; n <= 9; ++n)
        EXPECT_EQ(session.send(SESSION_OPEN_CURSOR), n);
    EXPECT_EQ(session.send(SESSION_OPEN_CURSOR), 0);
    EXPECT_EQ(session.status(), ZNLSQL_NO_FREE_CURSOR);

    // Cursor 4 gets an open result first, so closing it has to end a query as well as free the
    // number.
    ASSERT_NE(session.run("SELECT id FROM t", {}, 4), 0);
    EXPECT_EQ(session.send(SESSION_CLOSE_CURSOR, 4), 1);
    EXPECT_EQ(rows(SESSION_FETCH_ROWS, 4, 1).titles, "(none)");
    EXPECT_EQ(session.status(), ZNLSQL_NO_SUCH_CURSOR);
    EXPECT_EQ(session.send(SESSION_OPEN_CURSOR), 4) << "the lowest free one";
    // Closing cursor 0 is answered with 1, yet the next statement can use it without opening it
    // again.
    EXPECT_EQ(session.send(SESSION_CLOSE_CURSOR, 0), 1) << "cursor 0 stays";
    EXPECT_NE(session.run("SELECT 1"), 0);
    EXPECT_EQ(session.send(SESSION_CLOSE_CURSOR, 10), 0);
}

// Options of a session of each engine: the statement time-out and the
// named options.
#include "test_databases.h"

using namespace znlsql_tests;

namespace {

// Every test connects the fixture's session, changes a setting by message and judges it by what
// later statements return and by the status they leave. The time-out travels as a plain number in
// its message, the named options in a global block that set() builds and frees around one call.
// SetUp makes the table t empty, so the rows counted are the test's own. The recursion in
// endless_query has no end condition, so it has to be stopped.
const char* endless_query = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";

// A NamedValueBlock with its entry as a program builds them: the name and
// the three numbers of the call, freed with the object.
class NamedValueBlockOf {
public:
    NamedValueBlockOf(const std::string& name, LONG value)
    {
        NamedValueEntry fields{};
        // The copy stops one byte short of the field, and fields starts zeroed, so a longer name
        // is cut but still ends in a NUL.
        std::strncpy(fields.name, name.c_str(), sizeof fields.name - 1);
        fields.long_value = value;
        fields.value = 7777; // the other two numbers are not read
        fields.word_value = 33;
        m_entry = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof fields);
        std::memcpy(GlobalLock(m_entry), &fields, sizeof fields);
        GlobalUnlock(m_entry);
        m_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(NamedValueBlock));
        // The outer block holds the entry's handle, not a pointer, so a reader has to lock both
        // blocks in turn.
        static_cast<NamedValueBlock*>(GlobalLock(m_block))->entry = m_entry;
        GlobalUnlock(m_block);
    }
    ~NamedValueBlockOf()
    {
        GlobalFree(m_entry);
        GlobalFree(m_block);
    }
    HGLOBAL handle() const { return m_block; }

private:
    HGLOBAL m_entry = 0, m_block = 0;
};

struct Options : OnEachEngine {
    SessionDriver session;
    void SetUp() override { tool("CREATE TABLE t(x INTEGER);"); }
    // Gives 1 for an accepted option and 0 for a refused one. The block lives until the reply is
    // in; then both handles are freed.
    LRESULT set(const std::string& name, LONG value) const
    {
        NamedValueBlockOf block(name, value);
        return session.send(SESSION_SET_OPTION, 0, MAKELONG(block.handle(), 0));
    }
};

ON_EACH_ENGINE(Options);

} // namespace

TEST_P(Options, TheStatementTimeOutStopsALongStatement)
{
    ASSERT_EQ(connect(session), 1);
    session.send(SESSION_SET_TIME_OUT, 1);
    EXPECT_EQ(session.execute(endless_query).titles, "(none)");
    EXPECT_EQ(session.status(), ZNLSQL_TIMED_OUT);
    EXPECT_EQ(session.error_text(), "The statement was stopped: it ran longer than its time-out (1 s).");

    if (on_postgresql()) {
        EXPECT_EQ(session.run(endless_query), 0) << "the server runs a query to its end at once";
    } else {
        ASSERT_NE(session.run(endless_query), 0) << "a query left on a cursor runs when its rows are read";
        EXPECT_EQ(session.pair(SESSION_FETCH_ROWS, 0, MAKELONG(0, 1)).titles, "(none)");
    }
    EXPECT_EQ(session.status(), ZNLSQL_TIMED_OUT);

    EXPECT_EQ(session.execute("SELECT count(*) FROM t").rows, "0\r\n") << "a short statement runs";
    session.send(SESSION_SET_TIME_OUT, 0);
    // Each x below 100000 adds x + 1, so x runs from 1 to 100000 and the count is 100000.
    EXPECT_EQ(session.execute("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000)"
                              " SELECT count(*) FROM c")
                  .rows,
              "100000\r\n");
}

TEST_P(Options, NamedOptionsWithKnownAndUnknownNames)
{
    ASSERT_EQ(set("ReadOnly", 1), 1) << "before a connect, for the connects to come";
    ASSERT_EQ(connect(session), 1);
    EXPECT_EQ(session.run("INSERT INTO t VALUES (1)"), 0);
    EXPECT_EQ(session.status(), either(8, postgresql_read_only_transaction)) << "the engine refuses the write";
    EXPECT_EQ(session.execute("SELECT count(*) FROM t").rows, "0\r\n");
    EXPECT_EQ(set("readonly", 0), 1) << "names in any case";
    EXPECT_NE(session.run("INSERT INTO t VALUES (1)"), 0);

    // An accepted value must leave status 0 even right after a refused one, as StatementTimeout 30
    // does after BusyTimeout -1.
    const struct {
        const char* name;
        LONG value;
        LRESULT accepted;
        int32_t status;
    } cases[] = {
        {"BusyTimeout", 250, 1, 0},
        {"BusyTimeout", -1, 0, ZNLSQL_BAD_OPTION_VALUE},
        {"StatementTimeout", 30, 1, 0},
        {"StatementTimeout", 70000, 0, ZNLSQL_BAD_OPTION_VALUE},
        {"ReadOnly", 2, 0, ZNLSQL_BAD_OPTION_VALUE},
        {"Colour", 1, 0, ZNLSQL_UNKNOWN_OPTION},
        {"", 1, 0, ZNLSQL_UNKNOWN_OPTION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        EXPECT_EQ(set(c.name, c.value), c.accepted);
        EXPECT_EQ(session.status(), c.status);
    }
    // The last case has the empty name, so nothing stands between the blank and the full stop; a
    // case added after it changes this text.
    EXPECT_EQ(session.error_text(), "There is no option .");
    EXPECT_NE(session.run("INSERT INTO t VALUES (2)"), 0) << "refused values changed nothing";

    // The block is zero-filled, so its entry handle is 0, which has a status apart from that of an
    // unknown name.
    HGLOBAL no_entry = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(NamedValueBlock));
    EXPECT_EQ(session.send(SESSION_SET_OPTION, 0, MAKELONG(no_entry, 0)), 0);
    EXPECT_EQ(session.status(), ZNLSQL_BAD_NAMED_VALUE_BLOCK);
    GlobalFree(no_entry);
}

TEST_P(Options, TheBusyTimeOutOptionOverridesTheSettings)
{
    // On PostgreSQL an UPDATE locks the rows it changes, so without a row the two sessions would
    // not collide.
    tool("INSERT INTO t VALUES (1);");
    SessionDriver writer;
    ASSERT_EQ(connect(writer), 1);
    ASSERT_EQ(connect(session), 1);
    ASSERT_NE(writer.send(SESSION_BEGIN), 0);
    ASSERT_NE(writer.run("UPDATE t SET x = 2"), 0);
    ASSERT_EQ(set("BusyTimeout", 0), 1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(session.run("UPDATE t SET x = 3"), 0);
    EXPECT_EQ(session.status(), either(5, postgresql_lock_not_available));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5))
        << "no wait for the settings' five seconds";
}

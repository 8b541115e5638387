// Long values of a session of each engine: a BLOB written and read whole,
// checked against the engine's tool, texts, and conditions that do not
// select exactly one row.
#include "test_databases.h"

#include <random>

using namespace znlsql_tests;

namespace {

// A LongValueBlock as a program builds it, freed with the object: the three
// texts in a 300-byte block, the data handle and its size.
class LongValueBlockOf {
public:
    // The object owns its handles and frees them once, so it must outlive the message that uses it
    // and must not be copied. Without data, as for reading, the data handle and size stay 0.
    LongValueBlockOf(const std::string& table, const std::string& column, const std::string& condition,
                     const std::string* data = nullptr)
    {
        // Each text keeps its own terminator, so the three lie one behind the other. The copy
        // stops at 300 bytes, and the rest of the block is zero.
        std::string texts = table + '\0' + column + '\0' + condition + '\0';
        m_texts = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 300);
        std::memcpy(GlobalLock(m_texts), texts.data(), std::min<size_t>(texts.size(), 300));
        GlobalUnlock(m_texts);
        LongValueBlock fields{};
        fields.count = 1;
        fields.texts = m_texts;
        if (data) {
            m_data = text_block(*data);
            fields.data = m_data;
            fields.size = static_cast<DWORD>(data->size());
        }
        m_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof fields);
        std::memcpy(GlobalLock(m_block), &fields, sizeof fields);
        GlobalUnlock(m_block);
    }
    ~LongValueBlockOf()
    {
        GlobalFree(m_texts);
        GlobalFree(m_data);
        GlobalFree(m_block);
    }
    HGLOBAL handle() const { return m_block; }
    DWORD size() const
    {
        // Read from the block itself and not from the constructor's data, because the session
        // writes the size of a value it has read there.
        DWORD size = static_cast<const LongValueBlock*>(GlobalLock(m_block))->size;
        GlobalUnlock(m_block);
        return size;
    }

private:
    HGLOBAL m_texts = 0, m_data = 0, m_block = 0;
};

struct LongValues : OnEachEngine {
    SessionDriver session;
    std::string megabyte;
    void SetUp() override
    {
        // The fixed seed gives the same 1,048,576 bytes in every run, so a failure can be
        // repeated.
        std::mt19937 random(41);
        megabyte.resize(1 << 20);
        for (char& c : megabyte)
            c = static_cast<char>(random());
        // The table is named my "blobs", with a blank and quotes, which SQL writes as "my
        // ""blobs""". The tests hand the session the plain name, so the session has to do the
        // quoting itself.
        tool(either("CREATE TABLE \"my \"\"blobs\"\"\"(id INTEGER PRIMARY KEY, \"the data\" BLOB, note TEXT);"
                    "INSERT INTO \"my \"\"blobs\"\"\" VALUES (1, x'AA', 'caf' || char(233)), (2, NULL, NULL);",
                    "CREATE TABLE \"my \"\"blobs\"\"\"(id INTEGER PRIMARY KEY, \"the data\" BYTEA, note TEXT);"
                    "INSERT INTO \"my \"\"blobs\"\"\" VALUES (1, '\\xAA', 'caf' || chr(233)), (2, NULL, NULL);"));
        ASSERT_EQ(connect(session), 1) << session.error_text();
    }
    // The data of a row as the tool reads it, in hexadecimal.
    std::string tool_hex(int id) const
    {
        // PostgreSQL's encode gives small letters, so upper brings its answer to the same form as
        // SQLite's hex and as hex_of.
        return tool(either("SELECT hex(\"the data\")", "SELECT upper(encode(\"the data\", 'hex'))") +
                    " FROM \"my \"\"blobs\"\"\" WHERE id = " + std::to_string(id) + ";");
    }
    // The bytes SESSION_READ_LONG_VALUE gives, with the size it wrote;
    // "(none)" when it gives nothing.
    std::string read(const std::string& column, const std::string& condition, DWORD* size = nullptr) const
    {
        LongValueBlockOf block("my \"blobs\"", column, condition);
        // Handles fit in 16 bits: the reply carries the data handle in its low word, and the block
        // travels in the low word of the parameter.
        auto data = static_cast<HGLOBAL>(LOWORD(session.send(SESSION_READ_LONG_VALUE, 0, MAKELONG(block.handle(), 0))));
        if (size)
            *size = block.size();
        // No handle means that no value was given. A NULL or an empty value still comes as a
        // handle with size 0 and so reads as "".
        if (data == 0)
            return "(none)";
        // The length comes from the size field, because a global block can be larger than the
        // bytes asked for. The caller frees the data.
        std::string bytes(static_cast<const char*>(GlobalLock(data)), block.size());
        GlobalUnlock(data);
        GlobalFree(data);
        return bytes;
    }
    // The data handle stays the caller's: it is freed with the block object when this method
    // returns, after the session has handled the message.
    LRESULT write(const std::string& condition, const std::string& bytes) const
    {
        LongValueBlockOf block("my \"blobs\"", "the data", condition, &bytes);
        return session.send(SESSION_WRITE_LONG_VALUE, 0, MAKELONG(block.handle(), 0));
    }
};

ON_EACH_ENGINE(LongValues);

std::string hex_of(const std::string& bytes)
{
    std::string hex;
    char digits[3];
    // The bytes are taken as unsigned, since a negative char such as EF would be widened and no
    // longer give two digits. The buffer holds two digits and the terminator.
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        hex += digits;
    }
    return hex;
}

} // namespace

TEST_P(LongValues, AMegabyteWrittenAndReadByteForByte)
{
    ASSERT_EQ(write("id = 1", megabyte), 1) << session.error_text();
    EXPECT_EQ(session.send(SESSION_ROWS_CHANGED), 1);
    // Compared with EXPECT_TRUE, so that a difference does not print two texts of over two million
    // digits.
    EXPECT_TRUE(tool_hex(1) == hex_of(megabyte) + "\r\n") << "the tool reads back what was written";

    // Row 2 gets the bytes in reverse, so a session that returned the value it wrote before would
    // not pass.
    std::reverse(megabyte.begin(), megabyte.end());
    if (on_postgresql()) {
        tool("UPDATE \"my \"\"blobs\"\"\" SET \"the data\" = decode('" + hex_of(megabyte) + "', 'hex') WHERE id = 2;");
    } else {
        // Binary mode keeps line-end bytes as they are, and the temporary stream closes the file
        // before the tool's readfile opens it.
        std::ofstream(database.dir.file("in.bin"), std::ios::binary) << megabyte;
        tool("UPDATE \"my \"\"blobs\"\"\" SET \"the data\" = readfile('" + database.dir.file("in.bin") +
             "') WHERE id = 2;");
    }
    DWORD size = 0;
    EXPECT_TRUE(read("the data", "id = 2", &size) == megabyte) << "the session reads what the tool wrote";
    EXPECT_EQ(size, megabyte.size());
}

TEST_P(LongValues, TextsAndNullsRead)
{
    // The 99 is no size that occurs below, so the 4 and the 0 must have come from the session.
    DWORD size = 99;
    EXPECT_EQ(read("note", "id = 1", &size), "caf\xE9");
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(read("note", "id = 2", &size), "");
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(session.status(), 0);

    const std::string naive = "na\xEFve"; // Windows-1252
    // The block is built here because write always addresses the column "the data".
    LongValueBlockOf block("my \"blobs\"", "note", "id = 2", &naive);
    ASSERT_NE(session.send(SESSION_WRITE_LONG_VALUE, 0, MAKELONG(block.handle(), 0)), 0) << session.error_text();
    EXPECT_EQ(read("note", "id = 2"), "na\xEFve");
    // On PostgreSQL the byte EF was converted to the UTF-8 pair C3 AF before it was stored.
    EXPECT_EQ(tool("SELECT note FROM \"my \"\"blobs\"\"\" WHERE id = 2;"),
              either("na\xEFve\r\n", "na\xC3\xAFve\r\n"))
        << "PostgreSQL keeps a text column's text, SQLite the bytes";
}

TEST_P(LongValues, AColumnTheTableLacksGivesNoValue)
{
    EXPECT_EQ(read("no such column", "id = 1"), "(none)");
    EXPECT_NE(session.status(), 0);
    // The two engines word this error differently, so only the column's name is looked for.
    EXPECT_NE(session.error_text().find("no such column"), std::string::npos) << session.error_text();
}

TEST_P(LongValues, AConditionMustSelectExactlyOneRow)
{
    // Both rows are kept in hexadecimal, to show later that refused and rolled-back writes left
    // their data as it was.
    const std::string before = tool_hex(1) + tool_hex(2);
    const struct {
        const char* condition;
        const char* rows;
    } cases[] = {{"id > 0", "several"}, {"id > 5", "no"}};
    // Row ids are 1 and 2, so the first condition meets both rows and the second none. Reading and
    // writing must refuse each with the same status.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(write(c.condition, "new"), 0);
        EXPECT_EQ(session.status(), ZNLSQL_NOT_ONE_ROW);
        EXPECT_EQ(session.error_text(), std::string("The condition selects ") + c.rows +
                                            " rows; a long value needs exactly one.");
        EXPECT_EQ(read("the data", c.condition), "(none)");
        EXPECT_EQ(session.status(), ZNLSQL_NOT_ONE_ROW);
    }
    EXPECT_EQ(tool_hex(1) + tool_hex(2), before) << "no row changed";

    ASSERT_NE(session.send(SESSION_BEGIN), 0);
    ASSERT_NE(session.run("UPDATE \"my \"\"blobs\"\"\" SET note = 'inside'"), 0);
    // The refused write must leave the transaction usable, which matters on PostgreSQL, where an
    // error blocks further statements until a rollback. The next write succeeds, and the rollback
    // then takes it back too.
    EXPECT_EQ(write("id > 0", "new"), 0);
    EXPECT_EQ(write("id = 2", "fits"), 1) << "inside a transaction too";
    EXPECT_NE(session.send(SESSION_ROLLBACK), 0);
    EXPECT_EQ(tool_hex(1) + tool_hex(2), before);
    EXPECT_EQ(session.send(SESSION_GET_STATUS), 0);

    // The condition becomes part of a statement, so a second statement behind a semicolon has to
    // be refused before it runs; both rows are still there.
    EXPECT_EQ(write("id = 1; DELETE FROM \"my \"\"blobs\"\"\"", "x"), 0);
    EXPECT_EQ(session.status(), ZNLSQL_SEVERAL_STATEMENTS);
    EXPECT_EQ(tool("SELECT count(*) FROM \"my \"\"blobs\"\"\";"), "2\r\n");
}

TEST_P(LongValues, DamagedBlocksAreRefused)
{
    // A zeroed block names no texts and no data. The session refuses it and leaves it to the test
    // to free.
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LongValueBlock));
    EXPECT_EQ(session.send(SESSION_READ_LONG_VALUE, 0, MAKELONG(empty, 0)), 0);
    EXPECT_EQ(session.status(), ZNLSQL_BAD_LONG_VALUE_BLOCK);
    GlobalFree(empty);

    std::string small = "abc";
    // The block is well formed at first and only its size is then changed, from 3 to 5000, so the
    // refusal can come from nothing else.
    LongValueBlockOf block("my \"blobs\"", "the data", "id = 1", &small);
    auto* fields = static_cast<LongValueBlock*>(GlobalLock(block.handle()));
    fields->size = 5000; // more than the data block holds
    GlobalUnlock(block.handle());
    EXPECT_EQ(session.send(SESSION_WRITE_LONG_VALUE, 0, MAKELONG(block.handle(), 0)), 0);
    EXPECT_EQ(session.status(), ZNLSQL_BAD_LONG_VALUE_BLOCK);
}

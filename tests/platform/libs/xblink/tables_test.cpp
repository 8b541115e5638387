// Tables: what XBLINK writes other dBASE readers read, what other programs
// write XBLINK reads, and damaged or foreign files are refused.
#include "xblink_fixture.h"
#include "support/file_bytes.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace xblink_testing;
using testing_support::read_file_bytes;
using testing_support::write_file_bytes;

namespace {

// With the deletion mark the widths add up to a record of 45 bytes: 1 + 12 + 5 + 8 + 8 + 1 + 10.
// The memo field makes the library create a DBT file beside the table.
const std::vector<XbFieldDescriptor> people_fields = {
    field("NAME", 'C', 12), field("QTY", 'N', 5), field("PRICE", 'N', 8, 2),
    field("BORN", 'D', 8),  field("OK", 'L', 1),  field("NOTES", 'M', 10),
};

class Tables : public XblinkTest {};

} // namespace

TEST_F(Tables, DbfreadReadsEveryFieldTypeDeletedRecordsAndOemTexts)
{
    WORD table = create_and_open("PEOPLE.DBF", people_fields);
    // Byte 81 hex is the u with two dots in code page 850, which the reader below must turn into
    // UTF-8. An empty text leaves its field blank.
    append(table, {"M\x81ller", "12", "3.5", "19940315", "T", ""});
    append(table, {"Smith", "7", "-1.25", "", "F", ""}, true);
    append(table, {"Jones", "", "0", "20010102", "?", ""});
    ASSERT_EQ(xb_close_table(table), XB_OK);

    // The program is handed to the shell in single quotes, so it may contain double quotes only.
    // Strict decoding makes a wrong byte an error instead of a silent replacement.
    ToolRun run = run_python("from dbfread import DBF\n"
                             "t = DBF(\"" + host("PEOPLE.DBF") + "\", encoding=\"cp850\", char_decode_errors=\"strict\")\n"
                             "print(t.dbversion, t.field_names)\n"
                             "for r in t.records: print(list(r.values()))\n"
                             "for r in t.deleted: print(\"deleted\", list(r.values()))\n");
    EXPECT_EQ(run.status, 0) << run.output;
    // Smith is the second record but comes last, because dbfread lists deleted records separately.
    // Blank numbers, dates and memos come back as None, and so does the logical value "?".
    EXPECT_EQ(run.output, "FoxBASE+/dBASE III PLUS, with memo ['NAME', 'QTY', 'PRICE', 'BORN', 'OK', 'NOTES']\n"
                          "['M\xc3\xbcller', 12, 3.5, datetime.date(1994, 3, 15), True, None]\n"
                          "['Jones', None, 0.0, datetime.date(2001, 1, 2), None, None]\n"
                          "deleted ['Smith', 7, -1.25, None, False, None]\n");
    // The memo file is empty: its first block says block 1 is the next free.
    std::string memo = read_file_bytes(host("PEOPLE.DBT"));
    ASSERT_EQ(memo.size(), 512u);
    // The number is stored low byte first. The length is passed along because the text holds zero
    // bytes, at which a plain C string would end.
    EXPECT_EQ(memo.substr(0, 4), std::string("\x01\0\0\0", 4));
}

TEST_F(Tables, ItReadsTablesThatPython3DbfAndShapelibWrite)
{
    ToolRun made = run_python("import dbf\n"
                              "t = dbf.Table(\"" + host("OTHER.DBF") + "\", \"name C(12); qty N(5,0); notes M\", dbf_type=\"db3\")\n"
                              "t.open(dbf.READ_WRITE)\n"
                              "t.append((\"Anna\", 3, \"a memo\"))\n"
                              "t.append((\"Bert\", 4, \"\"))\n"
                              "dbf.delete(t[0])\n"
                              "t.close()\n");
    ASSERT_EQ(made.status, 0) << made.output;
    WORD table = 0;
    // Mode 1 opens the table read-only, which is enough here as nothing is written.
    ASSERT_EQ(xb_open_table(dos("OTHER.DBF").c_str(), 1, &table), XB_OK);
    DWORD count = 0;
    ASSERT_EQ(xb_record_count(table, &count), XB_OK);
    // Deleting sets a mark and leaves the record in place, so Anna's record still counts and can
    // still be read below.
    EXPECT_EQ(count, 2u);
    WORD deleted = 0;
    EXPECT_EQ(read_field(table, 1, 1, &deleted), "Anna        ");
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(read_field(table, 2, 2, &deleted), "    4");
    EXPECT_EQ(deleted, 0);
    xb_close_table(table);

    // Shapelib keeps field names as given, in mixed case.
    ToolRun shaped = run_tool("dbfcreate " + host("SHAPE.DBF") + " -s Name 10 -n Count 6 0 && dbfadd " +
                              host("SHAPE.DBF") + " Alpha 12 && dbfadd " + host("SHAPE.DBF") + " Beta -3");
    // The commands are joined with &&, so the first failure stops the chain and shows up in this
    // status.
    ASSERT_EQ(shaped.status, 0) << shaped.output;
    ASSERT_EQ(xb_open_table(dos("SHAPE.DBF").c_str(), 0, &table), XB_OK);
    // Ten characters of name and the closing zero byte.
    char name[11], type;
    WORD offset, width, decimals;
    ASSERT_EQ(xb_describe_field(table, 2, name, &offset, &type, &width, &decimals), XB_OK);
    EXPECT_STREQ(name, "Count");
    EXPECT_EQ(type, 'N');
    // Offsets count from the start of the record, where the deletion mark takes byte 0: 1 + 10 for
    // Name puts Count at 11.
    EXPECT_EQ(offset, 11);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(read_field(table, 2, 1), "Beta      ");
    EXPECT_EQ(read_field(table, 2, 2), "    -3");
    xb_close_table(table);
}

TEST_F(Tables, AppendsKeepTheHeaderInStepAndRewritesKeepMarksAndMemos)
{
    WORD table = create_and_open("T.DBF", people_fields);
    append(table, {"Ann", "1", "2", "19990101", "T", ""});
    WORD length = 0;
    xb_table_header(table, &length, nullptr);
    std::string record(length, ' ');
    EXPECT_EQ(xb_append_record(table, 3, record.data()), XB_NO_RECORD) << "the next record is 2";
    // Record 1 exists already, and an append does not overwrite it.
    EXPECT_EQ(xb_append_record(table, 1, record.data()), XB_NO_RECORD);

    // Someone else's memo block number stays when the record is rewritten
    // from a buffer that holds blanks there.
    std::string image = read_file_bytes(host("T.DBF"));
    // The header length sits in bytes 8 and 9, low byte first. The casts keep a byte above 7F hex
    // from turning negative where char is signed.
    uint16_t header_length = static_cast<uint8_t>(image[8]) | static_cast<uint8_t>(image[9]) << 8;
    // The sum skips the header, the deletion mark and the five fields before NOTES, which starts
    // at byte 35 of the record. Ten bytes replace ten, so nothing after them moves.
    image.replace(header_length + 1 + 12 + 5 + 8 + 8 + 1, 10, "         7");
    // The table stays open while the file changes beneath it, as it would when another program
    // writes.
    write_file_bytes(host("T.DBF"), image);
    ASSERT_EQ(xb_delete_record(table, 1), XB_OK);
    // The text goes to byte 1, behind the deletion mark. The buffer still has a blank mark and a
    // blank memo field, so the rewrite has something wrong to copy if it took the buffer as it is.
    ASSERT_EQ(xb_store_text(record.data() + 1, 'L', 12, "Changed"), XB_OK);
    ASSERT_EQ(xb_rewrite_record(table, 1, record.data()), XB_OK);
    WORD deleted = 0;
    EXPECT_EQ(read_field(table, 1, 1, &deleted), "Changed     ");
    // The blank mark in the buffer did not recall the record; that takes the explicit call below.
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(read_field(table, 1, 6), "         7");
    ASSERT_EQ(xb_recall_record(table, 1), XB_OK);
    read_field(table, 1, 1, &deleted);
    EXPECT_EQ(deleted, 0);
    // Rewriting the number after the last record does not append one.
    EXPECT_EQ(xb_rewrite_record(table, 2, record.data()), XB_NO_RECORD);

    append(table, {"Bob"});
    xb_close_table(table);
    image = read_file_bytes(host("T.DBF"));
    time_t now = time(nullptr);
    struct tm today {};
    localtime_r(&now, &today);
    // The header keeps the year as years since 1900, the same count as tm_year, so 1999 is 99 and
    // 2001 is 101.
    EXPECT_EQ(static_cast<uint8_t>(image[1]), today.tm_year);
    EXPECT_EQ(static_cast<uint8_t>(image[3]), today.tm_mday);
    EXPECT_EQ(static_cast<uint8_t>(image[4]), 2) << "record count";
    // The header, two records and one end mark are the whole file, so the refused appends and the
    // refused rewrite left no bytes behind.
    EXPECT_EQ(image.size(), header_length + 2u * length + 1);
    EXPECT_EQ(image.back(), '\x1a');
}

TEST_F(Tables, OpenModesKeepReadersFromWritingAndExclusiveOpensAlone)
{
    WORD table = create_and_open("M.DBF", {field("A", 'C', 4)});
    append(table, {"one"});
    xb_close_table(table);

    WORD reader = 0, writer = 0;
    ASSERT_EQ(xb_open_table(dos("M.DBF").c_str(), 1, &reader), XB_OK);
    std::string record(5, ' ');
    // Record 2 is the right number for the next append and record 1 exists, so the open mode is
    // the reason for these three refusals.
    EXPECT_EQ(xb_append_record(reader, 2, record.data()), XB_READ_ONLY);
    EXPECT_EQ(xb_rewrite_record(reader, 1, record.data()), XB_READ_ONLY);
    EXPECT_EQ(xb_delete_record(reader, 1), XB_READ_ONLY);
    EXPECT_EQ(xb_open_table(dos("M.DBF").c_str(), 2, &writer), XB_CANNOT_OPEN) << "a reader has it open";
    xb_close_table(reader);
    // Mode 2 asks for the table alone and succeeds once the reader is closed. It then shuts out
    // even a shared open from the same process.
    ASSERT_EQ(xb_open_table(dos("M.DBF").c_str(), 2, &writer), XB_OK);
    EXPECT_EQ(xb_open_table(dos("M.DBF").c_str(), 0, &reader), XB_CANNOT_OPEN);
    // The table is still held exclusively, so this result also shows that an unknown mode is
    // refused before the file is tried.
    EXPECT_EQ(xb_open_table(dos("M.DBF").c_str(), 3, &reader), XB_BAD_ARGUMENT);
    xb_close_table(writer);
    EXPECT_EQ(xb_close_table(writer), XB_BAD_HANDLE);
}

TEST_F(Tables, FieldValuesAreStoredJustifiedOrRefused)
{
    // A value is rounded first and then has to fit: -99.995 becomes -100.00, exactly 7 wide, while
    // 123456 does not go into 5. Halves round away from zero, so 0.125 gives 0.13, and a number
    // that rounds to zero loses its minus sign. The 20-digit number would lose digits if it passed
    // through a double.
    const struct {
        const char* text;
        WORD width;
        WORD decimals;
        int result;
        const char* stored;
    } numbers[] = {
        {"3.5", 8, 2, XB_OK, "    3.50"},  {"-1.25", 6, 2, XB_OK, " -1.25"}, {" 42 ", 4, 0, XB_OK, "  42"},
        {"+7", 3, 0, XB_OK, "  7"},        {"1e3", 6, 1, XB_OK, "1000.0"},  {"-0.001", 6, 2, XB_OK, "  0.00"},
        {"2.675", 5, 1, XB_OK, "  2.7"},   {"123456", 5, 0, XB_BAD_ARGUMENT, "#####"},
        {"abc", 5, 0, XB_BAD_ARGUMENT, "#####"}, {"", 5, 0, XB_BAD_ARGUMENT, "#####"},
        {"1,5", 5, 0, XB_BAD_ARGUMENT, "#####"}, {"inf", 5, 0, XB_BAD_ARGUMENT, "#####"},
        // Every digit of a long number, and decimals rounded as written.
        {"12345678901234567890", 20, 0, XB_OK, "12345678901234567890"},
        {"-98765432109876543.21", 21, 2, XB_OK, "-98765432109876543.21"},
        {"0.125", 5, 2, XB_OK, " 0.13"},   {"-99.995", 7, 2, XB_OK, "-100.00"},
        {".5", 3, 0, XB_OK, "  1"},        {"007.", 4, 1, XB_OK, " 7.0"},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.text);
        // The filler shows what was written: a refused value must leave the field as it was, and
        // an accepted one must cover the full width.
        std::string field(c.width, '#');
        EXPECT_EQ(xb_store_number(c.text, c.width, c.decimals, field.data()), c.result);
        EXPECT_EQ(field, c.stored);
    }
    std::string field = "########";
    EXPECT_EQ(xb_store_text(field.data(), 'L', 5, "ab"), XB_OK);
    // Only the given width is filled, with blanks behind the text and no closing zero byte, so the
    // neighbouring field survives.
    EXPECT_EQ(field, "ab   ###");
    EXPECT_EQ(xb_store_text(field.data(), 'L', 3, "abcdef"), XB_OK);
    // A text that is too long is cut to the width and still counts as stored. The two blanks after
    // it remain from the store before.
    EXPECT_EQ(field, "abc  ###");
    EXPECT_EQ(xb_store_text(field.data(), 'R', 3, "x"), XB_BAD_ARGUMENT);
    // Reading does add a zero byte, so the buffer needs one more than the width of 3.
    char text[4];
    EXPECT_EQ(xb_read_field("xyz!", 3, text), XB_OK);
    EXPECT_STREQ(text, "xyz");
}

TEST_F(Tables, NewTablesAreCheckedBeforeAnyFileIsTouched)
{
    // The names F0 to F128 differ and the fields are valid one by one, which leaves their number
    // as the reason for the refusal.
    std::vector<XbFieldDescriptor> too_many;
    for (int i = 0; i < 129; ++i)
        too_many.push_back(field(("F" + std::to_string(i)).c_str(), 'L', 1));
    // A number with decimals needs room for the point and a digit before it: 4 decimals fit into 6
    // but not into 5. Names are compared without regard to case, so Abc and ABC clash.
    const struct {
        const char* name;
        std::vector<XbFieldDescriptor> fields;
        int result;
    } cases[] = {
        {"numeric 6.4", {field("N", 'N', 6, 4)}, XB_OK},
        {"character of 254", {field("C", 'C', 254)}, XB_OK},
        {"numeric 5.4", {field("N", 'N', 5, 4)}, XB_BAD_ARGUMENT},
        {"character of 0", {field("C", 'C', 0)}, XB_BAD_ARGUMENT},
        {"date of 7", {field("D", 'D', 7)}, XB_BAD_ARGUMENT},
        {"memo of 8", {field("M", 'M', 8)}, XB_BAD_ARGUMENT},
        {"type F", {field("F", 'F', 8)}, XB_BAD_ARGUMENT},
        {"names alike", {field("Abc", 'L', 1), field("ABC", 'L', 1)}, XB_BAD_ARGUMENT},
        {"a blank in a name", {field("A B", 'L', 1)}, XB_BAD_ARGUMENT},
        {"no fields", {}, XB_BAD_ARGUMENT},
        {"129 fields", too_many, XB_BAD_ARGUMENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old content is put back for each case, because a successful create replaces it.
        write_file_bytes(host("NEW.DBF"), "old");
        EXPECT_EQ(xb_create_table(dos("NEW.DBF").c_str(), static_cast<BYTE>(c.fields.size()), c.fields.data()),
                  c.result);
        // This checks both directions: a refused table leaves the old file as it was, and an
        // accepted one must have replaced it.
        EXPECT_EQ(read_file_bytes(host("NEW.DBF")) == "old", c.result != XB_OK);
    }
}

TEST_F(Tables, ForeignAndDamagedTablesAreRefusedAndAMissingMemoFileIsNot)
{
    WORD table = create_and_open("GOOD.DBF", {field("NAME", 'C', 10), field("NOTES", 'M', 10)});
    append(table, {"one"});
    append(table, {"two"});
    xb_close_table(table);
    const std::string good = read_file_bytes(host("GOOD.DBF"));
    // Overwrites bytes in a copy of the good file without changing its length, so a case differs
    // from a valid table in that one place.
    auto with = [&](size_t at, std::string bytes) { return std::string(good).replace(at, bytes.size(), bytes); };
    // The good table has two records of 21 bytes, 1 + 10 + 10. The bad cases claim a record length
    // of 32, a count of 3, or a header of 33 bytes, which is the fixed part and its end byte with
    // no room for a field. Cutting 8 bytes takes the end mark and 7 bytes of the last record.
    // Texts with zero bytes carry their length.
    const struct {
        const char* name;
        std::string bytes;
        int result;
    } cases[] = {
        {"FoxPro", with(0, "\x30"), XB_NOT_DBASE_III},
        {"dBASE IV", with(0, "\x04"), XB_NOT_DBASE_III},
        {"dBASE IV with memo", with(0, "\x8b"), XB_NOT_DBASE_III},
        {"empty", "", XB_NOT_DBASE_III},
        {"a short header", good.substr(0, 20), XB_NOT_DBASE_III},
        {"header longer than the file", with(8, std::string("\xff\x7f", 2)), XB_DAMAGED},
        {"header without a field", with(8, std::string("\x21\x00", 2)), XB_DAMAGED},
        {"record length of no field sum", with(10, std::string("\x20\x00", 2)), XB_DAMAGED},
        {"count past the end", with(4, std::string("\x03\x00\x00\x00", 4)), XB_DAMAGED},
        {"huge count", with(4, std::string("\xff\xff\xff\xff", 4)), XB_DAMAGED},
        {"a field of width 0", with(32 + 16, std::string("\x00", 1)), XB_DAMAGED},
        {"records cut short", good.substr(0, good.size() - 8), XB_DAMAGED},
        {"no end mark", good.substr(0, good.size() - 1), XB_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file_bytes(host("BAD.DBF"), c.bytes);
        WORD handle = 0;
        // No BAD.DBT is ever written, so the one case that opens also does so without its memo
        // file.
        EXPECT_EQ(xb_open_table(dos("BAD.DBF").c_str(), 0, &handle), c.result);
        if (handle)
            xb_close_table(handle);
    }

    ASSERT_EQ(unlink(host("GOOD.DBT").c_str()), 0);
    ASSERT_EQ(xb_open_table(dos("GOOD.DBF").c_str(), 0, &table), XB_OK) << "the memos are never read";
    EXPECT_EQ(read_field(table, 2, 1), "two       ");
    xb_close_table(table);
    // The first memo file is shorter than its four-byte block number. The second calls block 0
    // free, which is the header block itself. The third names block 5 as the next free one, which
    // takes 5 * 512 = 2560 bytes before it, but has 1004.
    for (std::string memo : {std::string("\x01\0\0", 3), std::string("\x00\0\0\0", 4) + std::string(508, '\0'),
                             std::string("\x05\0\0\0", 4) + std::string(1000, '\0')}) {
        write_file_bytes(host("GOOD.DBT"), memo);
        EXPECT_EQ(xb_open_table(dos("GOOD.DBF").c_str(), 0, &table), XB_DAMAGED);
    }
    // A missing table is told apart from a damaged one.
    EXPECT_EQ(xb_open_table(dos("MISSING.DBF").c_str(), 0, &table), XB_CANNOT_OPEN);
}

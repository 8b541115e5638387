// dBASE tables in the slots: moves over deleted records, going to records,
// searching, fields in display form, new tables from field definitions, and
// what dbfread makes of the records written.
#include "dbf_fixture.h"

using dbf_test::DbfTest;
using dbf_test::run_python;
using dbf_test::ToolRun;

namespace {

class DbfTables : public DbfTest {};

// The current record number, as dbf_goto(slot, 0) gives it.
int32_t current(int slot) { return dbf_goto(slot, 0); }

} // namespace

TEST_F(DbfTables, MovesPassOverDeletedRecordsAndStopAtTheEnds)
{
    // dbf_open_first opens the table and goes to its first undeleted record, while dbf_open leaves
    // no record current.
    int slot = dbf_open_first(make_people().c_str());
    ASSERT_GE(slot, 1);
    EXPECT_EQ(current(slot), 2) << "record 1 is deleted";
    EXPECT_EQ(field(slot, 1), "Bob");
    // -1 means that there is no record in that direction. 0 is kept for a move that cannot be done
    // at all, such as the unknown letter 'X' below.
    EXPECT_EQ(dbf_move(slot, 'P'), -1) << "nothing before the first undeleted record";
    EXPECT_EQ(current(slot), 2);
    EXPECT_EQ(field(slot, 1), "Bob");

    // dbf_move_recno gives the number of the record it reaches, where dbf_move gives just a
    // result.
    EXPECT_EQ(dbf_move_recno(slot, 'L'), 4) << "record 5 is deleted";
    // The two ends differ: a step before the first record stays on it, but a step past the last
    // one leaves the table and clears the buffer.
    EXPECT_EQ(dbf_move(slot, 'N'), -1);
    EXPECT_EQ(dbf_is_deleted(slot), 1) << "no record of the table is current";
    EXPECT_EQ(current(slot), 6) << "the count + 1";
    EXPECT_EQ(field(slot, 1), "") << "a blank buffer";
    // From the place after the end, a step back finds record 4, passing over the deleted record 5.
    EXPECT_EQ(dbf_move_recno(slot, 'P'), 4);
    EXPECT_EQ(dbf_move(slot, 'X'), 0);
    EXPECT_EQ(current(slot), 4);

    // With records 1 and 5 deleted already, this leaves no undeleted record. Record 4 is current
    // and is deleted in the loop, so its flag has to change at once.
    for (int32_t n : {2, 3, 4})
        EXPECT_EQ(dbf_delete_record(slot, n, DBF_MARK_DELETED), 1);
    EXPECT_EQ(dbf_is_deleted(slot), 1) << "the deleted flag follows the current record";
    EXPECT_EQ(dbf_move(slot, 'F'), -1) << "every record is deleted";
    EXPECT_EQ(dbf_move(slot, 'L'), -1);
    // Record 3 is now the one undeleted record, so the first move must pass over two deleted ones
    // to reach it.
    EXPECT_EQ(dbf_delete_record(slot, 3, DBF_RECALL), 1);
    EXPECT_EQ(dbf_move_recno(slot, 'F'), 3);
    EXPECT_EQ(dbf_is_deleted(slot), 0);
    // The table has five records, so there is no record 6 to mark.
    EXPECT_EQ(dbf_delete_record(slot, 6, DBF_MARK_DELETED), 0) << "past the table";
}

// Two programs append to one table: each new record goes after the
// records there are when it is written, and a record written once is
// written again in its own place.
TEST_F(DbfTables, ANewRecordIsAppendedAfterTheRecordsThatOthersAddedMeanwhile)
{
    std::string table = make_people();
    // Two slots on the same file stand in for the two programs, each with its own buffer and
    // position.
    int mine = dbf_open_first(table.c_str());
    int theirs = dbf_open_first(table.c_str());
    // Both new records are begun while the table holds five. If the number were fixed here, both
    // would be record 6 and the later write would overwrite the earlier one.
    ASSERT_EQ(dbf_move(mine, 'A'), 1);
    EXPECT_EQ(dbf_put_field(mine, 1, "Mine"), 1);
    ASSERT_EQ(dbf_move(theirs, 'A'), 1);
    EXPECT_EQ(dbf_put_field(theirs, 1, "Theirs"), 1);
    EXPECT_EQ(dbf_write_record(theirs), 6);
    EXPECT_EQ(dbf_write_record(mine), 7) << "record 6 is theirs";
    // The first write made record 7 the current one of this slot, so a second write replaces it
    // and the count stays at 7.
    EXPECT_EQ(dbf_put_field(mine, 1, "Mine2"), 1);
    EXPECT_EQ(dbf_write_record(mine), 7);
    EXPECT_EQ(dbf_record_count(mine), 7);
    dbf_close(mine);
    dbf_close(theirs);
    std::string rows = dbfread_rows("PEOPLE.DBF");
    EXPECT_NE(rows.find("['Theirs', None"), std::string::npos) << rows;
    EXPECT_NE(rows.find("['Mine2', None"), std::string::npos) << rows;
}

TEST_F(DbfTables, GotoReadsAnyRecordAndRefusesNumbersOutsideTheTable)
{
    // Opened without a move, so that the first check sees a slot with no current record.
    int slot = dbf_open(make_people().c_str());
    EXPECT_EQ(current(slot), 0) << "nothing is current after an open";
    // The sign carries the deleted flag and the size the record number. Unlike a move, going to a
    // record by number does read a deleted one.
    EXPECT_EQ(dbf_goto(slot, 1), -1) << "negated: record 1 is deleted";
    EXPECT_EQ(field(slot, 1), "Ann");
    EXPECT_EQ(dbf_goto(slot, 3), 3);
    // The table has five records, so 6 is out of range although it is the number the next new
    // record would get.
    EXPECT_EQ(dbf_goto(slot, 6), 0);
    EXPECT_EQ(dbf_goto(slot, -2), 0);
    EXPECT_EQ(current(slot), 3) << "a refused number changes nothing";
    EXPECT_EQ(field(slot, 2), "    3") << "numbers stand right-aligned";
    // -1 is the one negative number taken here: it starts a new record, whose number is the count
    // + 1, so 5 + 1 = 6.
    EXPECT_EQ(dbf_goto(slot, -1), 6);
    EXPECT_EQ(field(slot, 1), "") << "a new blank record";
}

TEST_F(DbfTables, LocateComparesBlankPaddedTextsWithCase)
{
    int slot = dbf_open_first(make_people().c_str());
    dbf_goto(slot, 2);
    EXPECT_EQ(dbf_locate(slot, 1, "Zo", 1), 0) << "\"Zoe\" is no \"Zo\"";
    // A search that succeeds makes the record it finds current, as the field read next shows.
    EXPECT_EQ(dbf_locate(slot, 1, "Zoe", 1), 4);
    EXPECT_EQ(field(slot, 1), "Zoe");
    EXPECT_EQ(dbf_locate(slot, 1, "zoe", 1), 0) << "case matters";
    EXPECT_EQ(current(slot), 4) << "the current record stays when nothing is found";
    EXPECT_EQ(dbf_locate(slot, 1, "Ann", 1), 0) << "deleted records are passed over";
    // Bob is record 2, before the start at 3. A start at 0 is refused, since records count from 1.
    EXPECT_EQ(dbf_locate(slot, 1, "Bob", 3), 0) << "the search starts at the first record given";
    EXPECT_EQ(dbf_locate(slot, 1, "Bob", 0), 0);

    // A two-letter value finds a field that holds those letters and blanks.
    int created = dbf_define_field("code", 'C', 4, 0);
    EXPECT_EQ(created, 1);
    ASSERT_EQ(dbf_create_table(dos("CODES.DBF").c_str()), 1);
    int codes = dbf_open(dos("CODES.DBF").c_str());
    for (const char* code : {"ABC", "AB", "ab"}) {
        dbf_move(codes, 'A');
        dbf_put_field(codes, 1, code);
        EXPECT_GT(dbf_write_record(codes), 0);
    }
    // The value is filled up to the width of the field, so "AB" is compared as "AB" and two
    // blanks. ABC in record 1 does not match, and AB in record 2 does.
    EXPECT_EQ(dbf_locate(codes, 1, "AB", 1), 2);
    EXPECT_EQ(dbf_locate(codes, 1, "ab", 1), 3);
    // Blanks typed at the end make no difference, because the field is padded with the same
    // blanks.
    EXPECT_EQ(dbf_locate(codes, 1, "AB  ", 1), 2);
}

TEST_F(DbfTables, FieldsAreShownInTheWindowsSetAndDescribedByNumber)
{
    int slot = dbf_open_first(make_people().c_str());
    dbf_goto(slot, 3);
    char type = 0;
    char text[dbf_text_size];
    EXPECT_EQ(dbf_get_field(slot, 1, text, &type), 1);
    EXPECT_STREQ(text, "M\xFCller") << "OEM 0x81 shown as ANSI 0xFC";
    EXPECT_EQ(type, 'C');
    EXPECT_EQ(field(slot, 6), "memo");
    EXPECT_EQ(field(slot, 5), "T");
    // The table has six fields. A field number past them gives 0 and empties the text, which still
    // held a name from the call before.
    EXPECT_EQ(dbf_get_field(slot, 7, text, &type), 0);
    EXPECT_STREQ(text, "");

    EXPECT_EQ(dbf_field_count(slot), 6);
    EXPECT_EQ(dbf_record_count(slot), 5);
    // Field names are found without regard to case, and 0 means that there is no such field.
    EXPECT_EQ(dbf_field_number(slot, "Price"), 3);
    EXPECT_EQ(dbf_field_number(slot, "cost"), 0);
    EXPECT_EQ(dbf_field_name(slot, 4, text), 1);
    EXPECT_STREQ(text, "BORN");
    // The type comes back as a text of one letter, not as a single character as in dbf_get_field.
    EXPECT_EQ(dbf_field_type(slot, 3, text), 1);
    EXPECT_STREQ(text, "N");
    EXPECT_EQ(dbf_field_width(slot, 3), 8);
    EXPECT_EQ(dbf_field_decimals(slot, 3), 2);
    EXPECT_EQ(dbf_field_width(slot, 0), 0);
}

TEST_F(DbfTables, UnusableSlotsGiveTheirFailureValues)
{
    std::string people = make_people();
    // The slots run from 1 to 10, so 0 and 11 lie just outside them. Slot 1 is a proper number
    // with no table open.
    for (int slot : {0, 1, 11}) {
        SCOPED_TRACE(slot);
        // Starts as "x" to show that a failed read empties the text and does not leave an old
        // value in it.
        char text[dbf_text_size] = "x";
        EXPECT_EQ(dbf_move(slot, 'F'), 0);
        EXPECT_EQ(dbf_goto(slot, 1), 0);
        EXPECT_EQ(dbf_get_field(slot, 1, text, nullptr), 0);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(dbf_put_field(slot, 1, "x"), 0);
        EXPECT_EQ(dbf_write_record(slot), 0);
        // An unusable slot counts as deleted, the same answer as for a position past the end. A
        // result of 1 alone therefore does not prove that there is a deleted record.
        EXPECT_EQ(dbf_is_deleted(slot), 1);
        EXPECT_EQ(dbf_record_count(slot), 0);
        EXPECT_EQ(dbf_table_request(slot, 0), 1);
        EXPECT_EQ(dbf_table_request_ext(slot, 1, 2, 0), 1);
        EXPECT_EQ(dbf_table_release(slot, 0), 1);
        // Closing a slot that has no table must be harmless, and the opens below would show a slot
        // that was left in use.
        dbf_close(slot);
    }
    int slots[10];
    // The same file may be open in several slots at once. They are given out in order, from 1 to
    // 10.
    for (int& slot : slots)
        slot = dbf_open(people.c_str());
    EXPECT_EQ(slots[0], 1);
    EXPECT_EQ(slots[9], 10);
    EXPECT_EQ(dbf_open(people.c_str()), 0) << "ten slots";
    // A slot freed in the middle is used again first, so slot numbers say nothing about the order
    // in which tables were opened.
    dbf_close(4);
    EXPECT_EQ(dbf_open(people.c_str()), 4) << "the first free slot";
    EXPECT_EQ(dbf_open(dos("MISSING.DBF").c_str()), 0);
    // Slot 1 was opened but not moved, so its buffer belongs to no record and there is nothing to
    // write.
    EXPECT_EQ(dbf_write_record(1), 0) << "no current record";
}

TEST_F(DbfTables, LocksArePassedToXblink)
{
    std::string people = make_people();
    int slot = dbf_open_first(people.c_str());
    EXPECT_EQ(dbf_table_request(slot, 1), XB_OK);
    EXPECT_EQ(dbf_table_release(slot, 0), XB_OK);
    EXPECT_EQ(dbf_table_request_ext(slot, 2, 2, 1), XB_OK);
    EXPECT_EQ(dbf_table_release(slot, 2), XB_OK);
    // The result is xBlink's own code, so a request that it rejects arrives here as
    // XB_BAD_ARGUMENT.
    EXPECT_EQ(dbf_table_request_ext(slot, 0, 0, 1), XB_BAD_ARGUMENT);
}

TEST_F(DbfTables, DefinitionsFollowTheRulesOfTheirType)
{
    // Far too long for a field name, and refused. The 16 letters of a_very_long_name further down
    // are accepted and cut to ten.
    const std::string forty_letters(40, 'A');
    const struct {
        const char* name;
        char type;
        int width, decimals;
        int accepted;
    } cases[] = {
        {"text", 'c', 300, 0, 0},   {"text", 'c', 254, 0, 1},  {"text", 'C', 0, 0, 0},
        {"amount", 'N', 5, 4, 0},   {"amount", 'N', 6, 4, 1},  {"amount", 'N', 20, 13, 0},
        {"amount", 'N', 255, 0, 0}, {"born", 'D', 3, 0, 1},    {"ok", 'l', 9, 0, 1},
        {"notes", 'M', 0, 0, 1},    {"image", 'P', 10, 0, 0},  {forty_letters.c_str(), 'C', 5, 0, 0},
    };
    // A number needs room for a digit and the point besides its decimals: four decimals do not fit
    // in a width of 5 but do in 6. The widths given for D and L are not used, as the 3 and the 9
    // come back as 8 and 1 below.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.type + std::to_string(c.width) + "," + std::to_string(c.decimals));
        EXPECT_EQ(dbf_define_field(c.name, c.type, c.width, c.decimals), c.accepted);
    }
    EXPECT_EQ(dbf_define_field("a_very_long_name", 'C', 3, 0), 1);
    // The definitions accepted so far, from this list and the line above, become the fields of the
    // table in the order they were made. The refused ones leave no trace.
    ASSERT_EQ(dbf_create_table(dos("NEW.DBF").c_str()), 1);
    EXPECT_EQ(dbf_create_table(dos("NEW2.DBF").c_str()), 0) << "the pending list was emptied";

    ToolRun run = run_python("from dbfread import DBF\nt = DBF(\"" + host("NEW.DBF") + "\")\n"
                             "for f in t.fields: print(f.name, f.type, f.length, f.decimal_count)\n");
    // Names come out in capitals. Dates, logicals and memos have their fixed widths of 8, 1 and
    // 10, whatever width was asked for.
    EXPECT_EQ(run.output, "TEXT C 254 0\nAMOUNT N 6 4\nBORN D 8 0\nOK L 1 0\nNOTES M 10 0\nA_VERY_LON C 3 0\n");

    // F0 to F127 are 128 definitions, the most that can be pending.
    for (int i = 0; i < 128; ++i)
        ASSERT_EQ(dbf_define_field(("F" + std::to_string(i)).c_str(), 'L', 1, 0), 1);
    EXPECT_EQ(dbf_define_field("F128", 'L', 1, 0), 0) << "a 129th definition";
    // With an open mode set and 128 definitions waiting, one call has to clear both. The two
    // checks below would fail if either were left.
    dbf_set_open_mode(2);
    dbf_close_all();
    EXPECT_EQ(dbf_set_open_mode(0), 0) << "closing all resets the open mode";
    EXPECT_EQ(dbf_create_table(dos("NEW3.DBF").c_str()), 0) << "closing all drops the definitions";
}

TEST_F(DbfTables, DatesShowTwoDigitYearsAndKeepTheirCentury)
{
    date_order = 1;
    date_separator = '.';
    int slot = dbf_open_first(make_people().c_str());
    EXPECT_EQ(field(slot, 4), "15.03.95");
    dbf_goto(slot, 4);
    // Record 4 has no date, which shows as an empty text and not as zeros or separators.
    EXPECT_EQ(field(slot, 4), "") << "no date";

    // Typed dates as dbfread reads them once stored.
    ASSERT_EQ(dbf_define_field("day", 'D', 8, 0), 1);
    ASSERT_EQ(dbf_create_table(dos("DAYS.DBF").c_str()), 1);
    int days = dbf_open(dos("DAYS.DBF").c_str());
    // Two-digit years up to 49 belong to 2000 and those from 50 on to 1900: 49 gives 2049 and 50
    // gives 1950. Single digits and four-digit years are taken too, 29.02.00 is valid because 2000
    // is a leap year, and an empty text stores no date.
    for (const char* shown : {"15.03.95", "01.02.24", "1.2.2024", "31.12.49", "01.01.50", "29.02.00", ""}) {
        SCOPED_TRACE(shown);
        dbf_move(days, 'A');
        EXPECT_EQ(dbf_put_field(days, 1, shown), 1);
        EXPECT_GT(dbf_write_record(days), 0);
    }
    EXPECT_EQ(dbfread_rows("DAYS.DBF"), "[datetime.date(1995, 3, 15)]\n[datetime.date(2024, 2, 1)]\n"
                                        "[datetime.date(2024, 2, 1)]\n[datetime.date(2049, 12, 31)]\n"
                                        "[datetime.date(1950, 1, 1)]\n[datetime.date(2000, 2, 29)]\n[None]\n");
    dbf_goto(days, 1);
    // The refusals cover a day past the end of February, 29 February in 2001, which is no leap
    // year, a 13th month, a word, and a date without a year.
    for (const char* refused : {"31.02.95", "29.02.01", "15.13.95", "tomorrow", "15.03"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(dbf_put_field(days, 1, refused), 0);
        EXPECT_EQ(field(days, 1), "15.03.95") << "the field keeps its value";
    }

    // A date whose display was left as it was keeps its century.
    dbf_goto(slot, 3);
    // The table holds 1925, but by the rule for two digits 25 would be stored as 2025. Putting
    // back the very text shown must therefore leave the stored date alone.
    EXPECT_EQ(field(slot, 4), "01.06.25");
    EXPECT_EQ(dbf_put_field(slot, 4, "01.06.25"), 1);
    EXPECT_EQ(dbf_write_record(slot), 3);
    dbf_close(slot);
    EXPECT_NE(dbfread_rows("PEOPLE.DBF").find("datetime.date(1925, 6, 1)"), std::string::npos);
}

// A letter of the table's code page that Windows lacks shows as another
// one: a text whose display was left as it was keeps what the table holds.
TEST_F(DbfTables, AnUntouchedTextKeepsTheLettersWindowsLacks)
{
    // The text holds a box-drawing line and a dotless i. Code page 850 has both and the Windows
    // set has neither, so turning the shown text back cannot restore them.
    ToolRun made = run_python("import dbf\nt = dbf.Table(\"" + host("BOX.DBF") +
                              "\", \"name C(10); qty N(5,0)\", dbf_type=\"db3\", codepage=\"cp850\")\n"
                              "t.open(dbf.READ_WRITE)\nt.append((\"a\\u2502\\u0131\", 1))\nt.close()\n");
    ASSERT_EQ(made.status, 0) << made.output;
    int slot = dbf_open_first(dos("BOX.DBF").c_str());
    std::string shown = field(slot, 1);
    // The text goes back just as it was read. It has to be recognised as unchanged, or the
    // substitute letters would replace the stored ones.
    EXPECT_EQ(dbf_put_field(slot, 1, shown.c_str()), 1);
    // Another field is changed, so the record written back does carry something new while the text
    // stays as it was.
    EXPECT_EQ(dbf_put_field(slot, 2, "2"), 1);
    EXPECT_EQ(dbf_write_record(slot), 1);
    dbf_close(slot);
    // The expected row is in UTF-8: the three bytes from E2 are the box line and the two from C4
    // the dotless i.
    EXPECT_EQ(dbfread_rows("BOX.DBF"), "['a\xE2\x94\x82\xC4\xB1', 2]\n");
}

// A table that another program wrote in the Windows set names code page
// 1252 in its header (python3-dbf by the language driver 0x03, shapelib's
// tools by 0x57): its texts are read and written as they stand, where
// taking them for the OEM set showed "Caf\xE9" as "Caf\xDA".
TEST_F(DbfTables, ATableInTheWindowsSetKeepsItsLetters)
{
    // The two scripts make the same table with different tools. The second passes its arguments as
    // bytes, so that 0xE9 reaches dbfadd as one byte and is not encoded as UTF-8 on the way.
    const std::string makers[] = {
        "import dbf\nt = dbf.Table(\"" + host("ANSI1.DBF") +
            "\", \"name C(10)\", dbf_type=\"db3\", codepage=\"cp1252\")\n"
            "t.open(dbf.READ_WRITE)\nt.append((\"Caf\\u00e9\",))\nt.close()\n",
        "import subprocess\nsubprocess.run([\"dbfcreate\", \"" + host("ANSI2.DBF") +
            "\", \"-s\", \"name\", \"10\"], check=True)\n"
            "subprocess.run([b\"dbfadd\", b\"" + host("ANSI2.DBF") + "\", b\"Caf\\xe9\"], check=True)\n",
    };
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        std::string name = "ANSI" + std::to_string(n) + ".DBF";
        ToolRun made = run_python(makers[n - 1]);
        ASSERT_EQ(made.status, 0) << made.output;
        int slot = dbf_open_first(dos(name).c_str());
        ASSERT_NE(slot, 0);
        EXPECT_EQ(field(slot, 1), "Caf\xE9");
        // The value sought is in the Windows set like the table, so it must match without passing
        // through the OEM set.
        EXPECT_EQ(dbf_locate(slot, 1, "Caf\xE9", 1), 1);
        EXPECT_EQ(dbf_move(slot, 'A'), 1);
        // Byte 0x80 is the euro sign in code page 1252, and code page 850 has no euro. It survives
        // just when the text is stored as it stands.
        EXPECT_EQ(dbf_put_field(slot, 1, "M\xFC" "ller \x80"), 1) << "ANSI u-umlaut and the euro sign";
        EXPECT_EQ(dbf_write_record(slot), 2);
        dbf_close(slot);
        // dbfread takes the code page from the header.
        ToolRun read = run_python("from dbfread import DBF\nfor r in DBF(\"" + host(name) +
                                  "\", char_decode_errors=\"strict\"): print(list(r.values()))\n");
        // With strict decoding dbfread would fail on a byte that does not fit the code page in the
        // header, so this also shows that the write left the header in agreement with the texts.
        EXPECT_EQ(read.output, "['Caf\xC3\xA9']\n['M\xC3\xBCller \xE2\x82\xAC']\n");
    }
}

TEST_F(DbfTables, ValuesWrittenAreReadByDbfreadInCodePage850)
{
    int slot = dbf_open_first(make_people().c_str());
    dbf_goto(slot, 4);
    // The literal is split after \xDF because the e that follows is a hex digit too and would be
    // taken as part of the escape.
    EXPECT_EQ(dbf_put_field(slot, 1, "Gr\xF6\xDF" "e"), 1) << "ANSI o-umlaut and sharp s";
    EXPECT_EQ(dbf_put_field(slot, 3, "12.5"), 1);
    EXPECT_EQ(dbf_put_field(slot, 5, "T"), 1);
    EXPECT_EQ(dbf_put_field(slot, 6, "ignored"), 1) << "a memo field is described, nothing is stored";
    EXPECT_EQ(dbf_write_record(slot), 4);
    // The new record starts blank. The fields that are not filled in stay empty and are read as
    // None, not as zero or false.
    EXPECT_EQ(dbf_move(slot, 'A'), 1);
    EXPECT_EQ(dbf_put_field(slot, 1, "Neu"), 1);
    EXPECT_EQ(dbf_put_field(slot, 2, ""), 1);
    EXPECT_EQ(dbf_write_record(slot), 6);
    EXPECT_EQ(dbf_record_count(slot), 6);
    dbf_close(slot);
    // The deleted records 1 and 5 do not appear in the rows. Record 4 shows the new name and
    // price, and the text put into its memo field has left no mark.
    EXPECT_EQ(dbfread_rows("PEOPLE.DBF"), "['Bob', 2, 2.25, datetime.date(1995, 3, 15), False, '']\n"
                                          "['M\xC3\xBCller', 3, 3.0, datetime.date(1925, 6, 1), True, '']\n"
                                          "['Gr\xC3\xB6\xC3\x9F" "e', 4, 12.5, None, True, '']\n"
                                          "['Neu', None, None, None, None, None]\n");
}

TEST_F(DbfTables, NumbersThatDoNotFitAreRefusedAndTheFieldKeepsItsValue)
{
    int slot = dbf_open_first(make_people().c_str());
    // The field is five wide: one text is no number, one has six digits, and 1e999 is beyond the
    // range of a double.
    for (const char* refused : {"abc", "123456", "1e999"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(dbf_put_field(slot, 2, refused), 0);
        EXPECT_EQ(field(slot, 2), "    2");
    }
    // Blanks around the number are dropped, and the value is then set to the right in its five
    // places.
    EXPECT_EQ(dbf_put_field(slot, 2, " 42 "), 1);
    EXPECT_EQ(field(slot, 2), "   42");
}

// A logical field holds what dBASE readers take for true, false or unknown:
// any other letter would make the whole table unreadable to them.
TEST_F(DbfTables, LogicalFieldsTakeOnlyTheirValues)
{
    int slot = dbf_open_first(make_people().c_str());
    // Each of these is refused as a whole, so neither the first letter of a longer word nor a
    // digit other than 0 and 1 counts.
    for (const char* refused : {"X", "maybe", "2"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(dbf_put_field(slot, 5, refused), 0);
        EXPECT_EQ(field(slot, 5), "F") << "the field keeps its value";
    }
    // 1 and 0 are turned into T and F. Accepted letters keep the case they were typed in, blanks
    // around them are dropped, and both "?" and an empty text stand for unknown.
    const std::pair<const char*, const char*> stored[] = {{"1", "T"}, {"0", "F"}, {"y", "y"}, {"N", "N"},
                                                          {"?", "?"}, {"", ""},   {" t ", "t"}};
    for (auto [typed, kept] : stored) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(dbf_put_field(slot, 5, typed), 1);
        EXPECT_EQ(field(slot, 5), kept);
    }
    // The loop left "t" in the buffer, so the field is set once more before the write and the
    // stored value comes from the typed 1.
    dbf_put_field(slot, 5, "1");
    EXPECT_EQ(dbf_write_record(slot), 2);
    dbf_close(slot);
    EXPECT_NE(dbfread_rows("PEOPLE.DBF").find("['Bob', 2, 2.25, datetime.date(1995, 3, 15), True, '']"),
              std::string::npos);
}

TEST_F(DbfTables, AFieldOf255CharactersFillsTheWholeText)
{
    // The last letter differs from the rest, so a text cut at 254 characters would be noticed. The
    // buffer needs 256 bytes for such a field, with the closing zero.
    ToolRun made = run_python("import dbf\nt = dbf.Table(\"" + host("WIDE.DBF") +
                              "\", \"name C(255)\", dbf_type=\"db3\")\nt.open(dbf.READ_WRITE)\n"
                              "t.append((\"x\" * 254 + \"y\",))\nt.close()\n");
    ASSERT_EQ(made.status, 0) << made.output;
    int slot = dbf_open_first(dos("WIDE.DBF").c_str());
    ASSERT_GE(slot, 1);
    EXPECT_EQ(field(slot, 1), std::string(254, 'x') + "y");
}

// The language driver byte names the code page of a table's texts: those
// of code page 850 read as the OEM set, those of 1252 as they stand, and in
// a code page the system has no table for a letter beyond ASCII shows as
// '?' and a text holding one is refused, where such tables were read as
// code page 850, so that a Polish L with a stroke of code page 852 showed as
// an O with a stroke.
TEST_F(DbfTables, EachCodePageOfTheHeaderIsReadByItsTableOrShowsWhatItLacks)
{
    struct Case {
        const char* code_page;
        const char* python_text;
        const char* shown;
        int accented_put;
    };
    const Case cases[] = {
        {"cp850", "M\\u00fcller", "M\xFCller", 1},       {"cp1252", "M\\u00fcller \\u20ac", "M\xFCller \x80", 1},
        {"cp437", "\\u22655 \\u00a5\\u00fc", "?5 \xA5\xFC", 1}, {"cp852", "\\u0141\\u00f3d\\u017a", "??d?", 0},
        {"cp1250", "\\u0141\\u00f3d\\u017a", "??d?", 0},   {"cp866", "\\u0414\\u043e\\u043c", "???", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code_page);
        // Adding 2 to the pointer skips the "cp", so cp850 gives the file name CP850.DBF.
        std::string name = std::string("CP") + (c.code_page + 2) + ".DBF";
        ToolRun made = run_python("import dbf\nt = dbf.Table(\"" + host(name) +
                                  "\", \"name C(12)\", dbf_type=\"db3\", codepage=\"" + c.code_page +
                                  "\")\nt.open(dbf.READ_WRITE)\nt.append((\"" + c.python_text +
                                  "\",))\nt.close()\n");
        ASSERT_EQ(made.status, 0) << made.output;
        int slot = dbf_open_first(dos(name).c_str());
        ASSERT_NE(slot, 0);
        EXPECT_EQ(field(slot, 1), c.shown);
        EXPECT_EQ(dbf_put_field(slot, 1, c.shown), 1) << "the text as it shows stays as it is";
        // For the code pages without a table a new text with an accent is refused, since there is
        // no way to tell which byte the letter would need.
        EXPECT_EQ(dbf_put_field(slot, 1, "Caf\xE9"), c.accented_put);
        if (c.accented_put) {
            EXPECT_EQ(field(slot, 1), "Caf\xE9");
        }
        // Plain ASCII has the same bytes in these code pages, so it is accepted even where the
        // accented text was not.
        EXPECT_EQ(dbf_put_field(slot, 1, "Cafe"), 1);
        EXPECT_EQ(field(slot, 1), "Cafe");
        dbf_close(slot);
    }
    // This table is left from the loop above. It still holds its first text, because the loop put
    // values into the buffer and did not write the record.
    int slot = dbf_open_first(dos("CP437.DBF").c_str());
    ASSERT_NE(slot, 0);
    // Code page 437 does have the accented e. One letter that it lacks is enough to refuse the
    // whole text.
    EXPECT_EQ(dbf_put_field(slot, 1, "\xC0 la \xE9"), 0) << "code page 437 has no capital A grave";
    dbf_close(slot);
}

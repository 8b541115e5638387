// Index slots over character keys: moves, seeks, keys added and deleted in
// the OEM set, and indexes of other key types refused.
#include "dbf_fixture.h"

using dbf_test::DbfTest;
using dbf_test::run_python;
using dbf_test::ToolRun;

namespace {

class DbfIndexes : public DbfTest {
protected:
    // NAMES.DBF, a NAME C(8) and a QTY N(4) field, with NAMES.NDX over NAME.
    int make_index()
    {
        // The checks in this helper are EXPECT, not ASSERT, because a fatal GoogleTest check
        // returns without a value and so needs a void function.
        EXPECT_EQ(dbf_define_field("name", 'C', 8, 0), 1);
        EXPECT_EQ(dbf_define_field("qty", 'N', 4, 0), 1);
        EXPECT_EQ(dbf_create_table(dos("NAMES.DBF").c_str()), 1);
        int slot = dbf_open(dos("NAMES.DBF").c_str());
        // The names are written out of order: Bob is record 1, Ann 2, M\xFCller 3 and Cy 4. Key
        // order and record order differ, so a test can tell a move through the index from a move
        // through the table.
        for (const char* name : {"Bob", "Ann", "M\xFCller", "Cy"}) {
            dbf_move(slot, 'A');
            dbf_put_field(slot, 1, name);
            dbf_put_field(slot, 2, "7");
            EXPECT_GT(dbf_write_record(slot), 0);
        }
        // The table is closed before the index is made, since dbf_create_index takes the path of
        // the table and not its slot.
        dbf_close(slot);
        EXPECT_EQ(dbf_create_index(dos("NAMES.DBF").c_str(), dos("NAMES.NDX").c_str(), 1, 'C'), 1);
        return dbf_open_index(dos("NAMES.NDX").c_str());
    }

    // Gives result and key as one text, such as "1:Ann". The key starts as "x", so "0:" also
    // proves that a failed move empties the text.
    static std::string moved(int index, char letter)
    {
        char key[dbf_text_size] = "x";
        int result = dbf_index_move(index, key, letter);
        return std::to_string(result) + ":" + key;
    }
    // The same form for a seek. The key found is part of it because a seek may succeed on a key
    // other than the one asked for.
    static std::string sought(int index, const char* key)
    {
        char found[dbf_text_size] = "x";
        int result = dbf_index_seek(index, key, found);
        return std::to_string(result) + ":" + found;
    }
};

} // namespace

TEST_F(DbfIndexes, KeysMoveInOrderAndComeBackInTheWindowsSet)
{
    int index = make_index();
    ASSERT_EQ(index, 1);
    char expression[dbf_text_size];
    EXPECT_EQ(dbf_index_expression(index, expression), 1);
    EXPECT_STREQ(expression, "NAME");
    EXPECT_EQ(dbf_index_key_length(index), 8);

    // Ann comes first by key but is record 2, so the number has to come from the index entry.
    EXPECT_EQ(moved(index, 'F'), "1:Ann");
    EXPECT_EQ(dbf_index_recno(index), 2);
    EXPECT_EQ(moved(index, 'N'), "1:Bob");
    EXPECT_EQ(moved(index, 'L'), "1:M\xFCller") << "OEM 0x81 sorts after the letters";
    EXPECT_EQ(dbf_index_recno(index), 3);
    EXPECT_EQ(moved(index, 'P'), "1:Cy");
    // 'C' gives the current key again without a move. The unknown letter after it fails and
    // empties the key.
    EXPECT_EQ(moved(index, 'C'), "1:Cy");
    EXPECT_EQ(moved(index, 'X'), "0:");
    EXPECT_EQ(moved(index, 'L'), "1:M\xFCller");
    EXPECT_EQ(moved(index, 'N'), "0:") << "past the last key";

    // No key equals "Bo", and still the result is 1. A caller who needs an exact match has to
    // compare the key that comes back.
    EXPECT_EQ(sought(index, "Bo"), "1:Bob") << "the next greater key";
    EXPECT_EQ(sought(index, "M\xFCller"), "1:M\xFCller");
    EXPECT_EQ(dbf_index_recno(index), 3);
    // "Zed" is greater than the last key, so there is no next one to give.
    EXPECT_EQ(sought(index, "Zed"), "0:");
}

TEST_F(DbfIndexes, KeysAreAddedAndDeletedAndABlankKeyShowsAsOneBlank)
{
    int index = make_index();
    // The table has four records, yet a key for record 5 is taken: the key is entered without a
    // look at the table.
    EXPECT_EQ(dbf_add_key(index, "Dan", 5), 1);
    EXPECT_EQ(sought(index, "Dan"), "1:Dan");
    EXPECT_EQ(dbf_index_recno(index), 5);
    EXPECT_EQ(dbf_delete_key(index, "Dan", 5), 1);
    // The first call removed the key, so the second finds none. The seek after it then lands on
    // the next greater key, M\xFCller.
    EXPECT_EQ(dbf_delete_key(index, "Dan", 5), 0);
    EXPECT_EQ(sought(index, "Dan"), "1:M\xFCller");

    EXPECT_EQ(dbf_add_key(index, "", 6), 1);
    // The blank key sorts before Ann. A move gives it as one blank, while a seek gives an empty
    // text.
    EXPECT_EQ(moved(index, 'F'), "1: ");
    EXPECT_EQ(sought(index, ""), "1:") << "a seek gives the blank key empty";
}

TEST_F(DbfIndexes, OtherKeyTypesAndClosedSlotsAreRefused)
{
    make_index();
    // Field 2 is QTY, a number. Such an index can be made and opened, but the calls that take or
    // give a key as text refuse it.
    ASSERT_EQ(dbf_create_index(dos("NAMES.DBF").c_str(), dos("QTY.NDX").c_str(), 2, 'N'), 1);
    int numeric = dbf_open_index(dos("QTY.NDX").c_str());
    ASSERT_EQ(numeric, 2);
    // The key length is 8 although QTY is four wide, because an NDX file keeps numeric keys as
    // 8-byte doubles.
    EXPECT_EQ(dbf_index_key_length(numeric), 8);
    EXPECT_EQ(dbf_add_key(numeric, "7", 9), 0);
    EXPECT_EQ(moved(numeric, 'F'), "0:");
    EXPECT_EQ(sought(numeric, "7"), "0:");
    EXPECT_EQ(dbf_create_index(dos("NAMES.DBF").c_str(), dos("BAD.NDX").c_str(), 9, 'C'), 0);
    // 257 is 256 + 1, so a field number cut to one byte would become 1 and index NAME by mistake.
    EXPECT_EQ(dbf_create_index(dos("NAMES.DBF").c_str(), dos("BAD.NDX").c_str(), 257, 'C'), 0)
        << "field 257 is not field 1";
    EXPECT_EQ(dbf_open_index(dos("MISSING.NDX").c_str()), 0);

    // Locks do not depend on the key type, so they work on the numeric index as well.
    EXPECT_EQ(dbf_index_request(numeric, 1), XB_OK);
    EXPECT_EQ(dbf_index_release(numeric, 0), XB_OK);
    dbf_close_index(numeric);
    // Slot 2 was closed just now, and 0 and 11 were not opened at all. The three must give the
    // same failure values.
    for (int index : {0, 2, 11}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(dbf_index_request(index, 1), 1);
        EXPECT_EQ(dbf_index_release(index, 0), 1);
        EXPECT_EQ(dbf_index_recno(index), 0);
        EXPECT_EQ(dbf_index_key_length(index), 0);
        EXPECT_EQ(dbf_add_key(index, "Ann", 2), 0);
    }
    // Slot 1 is still open from make_index(), so this shows that closing all reaches it.
    dbf_close_all_indexes();
    EXPECT_EQ(dbf_index_key_length(1), 0);
}

// An index over a table in the Windows set holds the table's bytes as its
// keys: seeks, moves and keys added go in that set, where turning them into
// the OEM set sought "Caf\xE9" as another key and gave "Caf\xE9" back as
// "Caf\xDA".
TEST_F(DbfIndexes, AnIndexOverATableInTheWindowsSetTakesItsKeysInThatSet)
{
    // Caf\xE9 is written first and becomes record 1, though its key sorts last. The code page
    // cp1252 goes into the header of the table.
    ToolRun made = run_python("import dbf\nt = dbf.Table(\"" + host("ANSI.DBF") +
                              "\", \"name C(8)\", dbf_type=\"db3\", codepage=\"cp1252\")\n"
                              "t.open(dbf.READ_WRITE)\n"
                              "for name in [\"Caf\\u00e9\", \"Cafe\", \"Cafz\"]: t.append((name,))\n"
                              "t.close()\n");
    ASSERT_EQ(made.status, 0) << made.output;
    ASSERT_EQ(dbf_create_index(dos("ANSI.DBF").c_str(), dos("ANSI.NDX").c_str(), 1, 'C'), 1);
    int index = dbf_open_index(dos("ANSI.NDX").c_str());
    ASSERT_NE(index, 0);
    // Byte 0xE9 is 233 and z is 122, so the order is Cafe, Cafz, Caf\xE9.
    EXPECT_EQ(moved(index, 'L'), "1:Caf\xE9") << "0xE9 sorts after z";
    EXPECT_EQ(sought(index, "Caf\xE9"), "1:Caf\xE9");
    EXPECT_EQ(dbf_index_recno(index), 1);
    // 0xE8 lies between z and 0xE9, so the new key has to stand right before Caf\xE9. Once it is
    // deleted, Cafz is the neighbour again.
    EXPECT_EQ(dbf_add_key(index, "Caf\xE8", 4), 1);
    EXPECT_EQ(moved(index, 'P'), "1:Caf\xE8");
    EXPECT_EQ(dbf_delete_key(index, "Caf\xE8", 4), 1);
    EXPECT_EQ(moved(index, 'L'), "1:Caf\xE9");
    EXPECT_EQ(moved(index, 'P'), "1:Cafz");
}

// FORMLINK.CMD: the entry of each server kind, read from the file beside
// the program, and the two warnings of an entry that is missing or names a
// table file without a statement. The test program reads the file under
// its own name, FORMLINK_COMMAND_FILE_TESTS.CMD, which each case writes.
#include "designer_driving.h"

#include "support/test_databases.h"

#include "win/profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

using namespace formlink_testing;
using testing_support::Content;
using testing_support::Engine;
using testing_support::TempDir;
using testing_support::TestDatabase;

const std::string command_file = PROGRAM_DIRECTORY "/FORMLINK_COMMAND_FILE_TESTS.CMD";

// An entry is the text after the n-th dollar sign, without its leading blanks, up to a blank, TAB,
// line end or the end of the file. Digits in the text play no part: in "kind 1 $A.TBL kind 2
// $B.TBL $C.TBL" kind 3 is C.TBL. A name of 86 characters (82 and ".TBL") counts as no entry,
// though the buffer of 256 would hold it.
TEST(CommandEntries, TheNthDollarSignStartsTheEntryOfKindN)
{
    TempDir dir;
    const struct {
        const char* name;
        std::string text;
        int kind;
        const char* entry; // nullptr: no entry
    } cases[] = {
        {"three blanks and CR LF", "$   SQLITE.TBL\r\n", 1, "SQLITE.TBL"},
        {"a blank ends it", "$SQLITE.TBL for SQLite\r\n", 1, "SQLITE.TBL"},
        {"a TAB ends it", "$ C:\\LISTS\\ONE.TBL\tthe first\r\n", 1, "C:\\LISTS\\ONE.TBL"},
        {"a line feed ends it", "$ONE.TBL\nTWO\n", 1, "ONE.TBL"},
        {"the file's end ends it", "text $ONE.TBL", 1, "ONE.TBL"},
        {"every $ counts", "kind 1 $A.TBL kind 2 $B.TBL $C.TBL", 3, "C.TBL"},
        {"no third entry", "$A.TBL\r\n$B.TBL\r\n", 3, nullptr},
        {"an empty entry", "$ \r\n", 1, nullptr},
        {"a name of 86 characters", "$" + std::string(82, 'N') + ".TBL", 1, nullptr},
        {"kind 0", "$A.TBL", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir.file("ENTRIES.CMD"), std::ios::binary) << c.text;
        // Starts non-empty, so that the cases without an entry show the reader clearing it.
        char buffer[256] = "x";
        int found = read_command_entry_from(dir.dos_file("ENTRIES.CMD").c_str(), c.kind, buffer);
        EXPECT_EQ(found, c.entry ? 1 : 0);
        EXPECT_STREQ(buffer, c.entry ? c.entry : "");
    }
    char buffer[256] = "x";
    EXPECT_EQ(read_command_entry_from(dir.dos_file("MISSING.CMD").c_str(), 1, buffer), 0);
}

class CommandFile : public testing::Test {
protected:
    // Removes the file so that the next test cannot read entries it did not write.
    void TearDown() override { std::remove(command_file.c_str()); }

    // Starts FORMLINK on the sample database with the command file and the
    // session kind that SQLite sessions report.
    void start(const std::string& text, int kind)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the designer starts.
        std::ofstream(command_file, std::ios::binary) << text;
        WritePrivateProfileString("Kinds", "SQLite", std::to_string(kind).c_str(), "ZNLSQL.INI");
        // Both answers are queued before start(), because the logon and the warning come up while
        // the designer is starting. With a good entry no box appears and the second answer goes
        // unused.
        answer_logon(driver, database.connect_texts());
        driver.answer_message_box(IDOK);
        ASSERT_TRUE(driver.start(designer_start()));
        main = driver.form("formlink");
    }

    // Declared before the driver and so destroyed after it: the driver ends its run while the
    // database still exists.
    TestDatabase database{Engine::Sqlite, Content::Sample};
    FormDriver driver;
    HWND main = 0;
    // Counted when the fixture is built, before start(), so that boxes of earlier tests are left
    // out.
    size_t boxes = platform::shown_message_boxes().size();
};

TEST_F(CommandFile, TwoEntriesAndAServerOfKindThreeGiveTheFirstWarning)
{
    // Kind 3 asks for a third dollar sign, and this file has two.
    start("$ SQLITE.TBL\r\n$ NOLIST.TBL\r\n", 3);
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{"Error loading/reading FORMLINK.CMD.\r\rThis file needs to "
                                                           "be in the same directory from which this program was "
                                                           "started!"});
    EXPECT_EQ(platform::shown_message_boxes().back().caption, "Quenloft");
    EXPECT_EQ(SendMessage(control_of(main, "SQLLIST"), LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(designer().data_connected, 0) << "the logon counts as failed";
}

TEST_F(CommandFile, ATableFileWithAnEmptySecondRowGivesTheSecondWarning)
{
    TempDir dir;
    // The statement is looked for in the second row, which is empty here: the first CR LF ends the
    // text and the second follows at once.
    std::ofstream(dir.file("EMPTY.TBL"), std::ios::binary) << "No statement here\r\n\r\n";
    std::string entry = dir.dos_file("EMPTY.TBL");
    start("$   " + entry + "\r\n", 1);
    EXPECT_EQ(boxes_since(boxes), std::vector<std::string>{"Error loading/reading '" + entry +
                                                           "'.\r\rThis file needs to be in the same directory from "
                                                           "which this program was started!"});
    EXPECT_EQ(designer().data_connected, 0);
}

TEST_F(CommandFile, AnEntryWithoutAPathNamesATableFileBesideTheProgram)
{
    // The words before the dollar sign and after the TAB are no part of the entry, which is
    // SQLITE.TBL alone.
    start("Kind 1:\r\n$ SQLITE.TBL\tbeside the program\r\n", 1);
    EXPECT_TRUE(boxes_since(boxes).empty());
    EXPECT_EQ(list_items(control_of(main, "SQLLIST")),
              (std::vector<std::string>{"customer", "dept", "emp", "orders"}));
    EXPECT_EQ(designer().data_connected, 1);
}

} // namespace

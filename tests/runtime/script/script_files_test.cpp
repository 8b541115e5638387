/*
 * Drives the numbered script files through open, read, write, seek and close calls, and checks
 * both the returned values and the bytes left on disk. The number table is shared by the whole
 * process, so the fixture resets it before a test and closes what is open afterwards; that is why
 * tests can expect exact numbers from 1 up. A test writes its input into a temporary directory,
 * opens it by DOS name, and reads the file back after closing the script number when it wants to
 * see what was written. A read separates 0, the end of the data, from -1, a refusal.
 */
#include "script/script_files.h"

#include "forms/forms.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"
#include "win/dialogs.h"
#include "win/kernel_files.h"
#include "win/kernel_memory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class ScriptFiles : public testing::Test {
protected:
    void SetUp() override { reset_script_file_table(); }
    void TearDown() override { close_all_script_files(); }

    // Writes a file into the test directory; its DOS name.
    std::string file_with(const std::string& name, const std::string& bytes)
    {
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the name is handed out. Binary mode keeps CR LF, NUL and Ctrl-Z as given.
        std::ofstream(m_dir.file(name), std::ios::binary) << bytes;
        return m_dir.dos_file(name);
    }
    std::string contents(const std::string& name) const
    {
        std::ifstream in(m_dir.file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Rewrites the file before opening it, so one name can serve several cases with different
    // bytes.
    int open_with(const std::string& name, const std::string& bytes, UINT mode = OF_READ)
    {
        return open_script_file(0, file_with(name, bytes).c_str(), mode);
    }
    testing_support::TempDir m_dir;
};

TEST_F(ScriptFiles, NumbersCountFromOneAndFreedSlotsAreReused)
{
    EXPECT_EQ(open_with("A.TXT", "a"), 1);
    EXPECT_EQ(open_with("B.TXT", "b"), 2);
    EXPECT_EQ(open_with("C.TXT", "c"), 3);
    // Closing tells three cases apart: 1 for an open number, -1 for a slot that is already free,
    // and 0 for a number outside the slots handed out so far.
    EXPECT_EQ(close_script_file(2), 1);
    EXPECT_EQ(close_script_file(2), -1);
    // Slot 2 is free between 1 and 3, so it is taken before the table is extended. Reading "d"
    // shows that the number leads to the new file.
    EXPECT_EQ(open_with("D.TXT", "d"), 2);
    char text[script_text_size];
    EXPECT_EQ(read_script_char(2, text), 1);
    EXPECT_STREQ(text, "d");
    for (int number : {0, 4, -1})
        EXPECT_EQ(close_script_file(number), 0) << number;
    EXPECT_EQ(open_script_file(0, m_dir.dos_file("NONE.TXT").c_str(), OF_READ), -1);
    // The failed open just before took no slot, so the next number is 4 and not 5.
    EXPECT_EQ(open_with("E.TXT", "e"), 4);
}

TEST_F(ScriptFiles, TheTableGrowsPastFiveFiles)
{
    // File i holds the one letter 'a' + i, so number 12 must read back 'm'. That also shows that
    // growing the table keeps its entries.
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(open_with("F" + std::to_string(i) + ".TXT", std::string(1, static_cast<char>('a' + i))), i);
    char text[script_text_size];
    EXPECT_EQ(read_script_char(12, text), 1);
    EXPECT_STREQ(text, "m");
    close_all_script_files();
    // The result is 0 and not -1: closing everything drops the slots themselves, so number 1 is no
    // longer a freed slot.
    EXPECT_EQ(close_script_file(1), 0);
    EXPECT_EQ(read_script_char(1, text), -1);
}

TEST_F(ScriptFiles, LinesEndAtLineFeedNulOrCtrlZ)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;  // read in turn; then a read gives 0
    };
    // A long line is cut at 255 characters and its rest is skipped up to the line feed, so the
    // following read gives "next" and not the remaining 45 characters. The NUL case needs an
    // explicit length of 6 to keep the bytes behind the NUL. The Ctrl-Z literal is split because c
    // and d are hex digits and would join the escape.
    const std::vector<Case> cases = {
        {"last line without line end", "abc\ndef", {"abc", "def"}},
        {"CR LF dropped", "abc\r\nxy\r\n", {"abc", "xy"}},
        {"CR not before the end kept", "a\rb\n", {"a\rb"}},
        {"long line gives its first 255", std::string(300, 'x') + "\nnext\n", {std::string(255, 'x'), "next"}},
        {"CR of 254 characters dropped", std::string(254, 'x') + "\r\nnext\n", {std::string(254, 'x'), "next"}},
        {"255 characters before CR LF", std::string(255, 'x') + "\r\nnext\n", {std::string(255, 'x'), "next"}},
        {"NUL ends the data", std::string("ab\0cd\n", 6), {"ab"}},
        {"Ctrl-Z ends the data", "ab\x1a" "cd\n", {"ab"}},
    };
    for (const Case& c : cases) {
        int number = open_with("LINES.TXT", c.bytes);
        char text[script_text_size];
        for (const std::string& line : c.lines) {
            EXPECT_EQ(read_script_line(number, text), static_cast<int>(line.size())) << c.name;
            EXPECT_EQ(std::string(text), line) << c.name;
        }
        // For the NUL and Ctrl-Z cases bytes are still left in the file here; the read must report
        // the end all the same and leave an empty text.
        EXPECT_EQ(read_script_line(number, text), 0) << c.name;
        EXPECT_STREQ(text, "") << c.name;
        close_script_file(number);
    }
}

TEST_F(ScriptFiles, TheNextReadStartsAfterTheLineFeed)
{
    int number = open_with("NEXT.TXT", "abc\r\nZ");
    char text[script_text_size];
    EXPECT_EQ(read_script_line(number, text), 3);
    // Moving by 0 from the current position reports that position. "abc" with CR LF is 5 bytes, so
    // reading ahead in the file must not show.
    EXPECT_EQ(seek_script_file(number, 0, 1), 5);
    EXPECT_EQ(read_script_char(number, text), 1);
    EXPECT_STREQ(text, "Z");
}

TEST_F(ScriptFiles, WritesAppendAndLeaveTheReadPosition)
{
    int number = open_with("RW.TXT", "one\r\ntwo\r\n", OF_READWRITE);
    char text[script_text_size];
    EXPECT_EQ(read_script_line(number, text), 3);
    // The result counts the text only: 5 for "three", although CR LF is written too. The write
    // goes to the end of the file while the read position stays before "two".
    EXPECT_EQ(write_script_line(number, "three"), 5);
    EXPECT_EQ(write_script_char(number, "!?"), 1);
    EXPECT_EQ(read_script_line(number, text), 3);
    EXPECT_STREQ(text, "two");
    EXPECT_EQ(read_script_line(number, text), 5);
    EXPECT_STREQ(text, "three");
    EXPECT_EQ(read_script_line(number, text), 1);
    EXPECT_STREQ(text, "!");
    close_script_file(number);
    EXPECT_EQ(contents("RW.TXT"), "one\r\ntwo\r\nthree\r\n!");
}

// A character read from a NUL byte is the empty text, and writing the empty
// text writes its first character, the NUL: a file copied character by
// character keeps its NUL bytes.
TEST_F(ScriptFiles, ACopyByCharactersKeepsNulBytes)
{
    const std::string bytes("a\0b\0", 4);
    int source = open_with("SOURCE.BIN", bytes);
    int copy = open_with("COPY.BIN", "", OF_READWRITE);
    char text[script_text_size];
    // The loop must test the result and not the text, since a NUL byte also reads as an empty
    // text. The four bytes give 1 each; the fifth read gives 0 and ends the copy.
    while (read_script_char(source, text) == 1)
        EXPECT_EQ(write_script_char(copy, text), 1);
    close_script_file(copy);
    EXPECT_EQ(contents("COPY.BIN"), bytes);
}

TEST_F(ScriptFiles, SeeksFromEachOriginAndTheEnd)
{
    int number = open_with("SEEK.TXT", "0123456789");
    char text[script_text_size];
    EXPECT_EQ(seek_script_file(number, 3, 0), 3);
    EXPECT_EQ(read_script_char(number, text), 1);
    EXPECT_STREQ(text, "3");
    // Reading the character at 3 moved the position to 4, and 2 more make 6. From the end, -1
    // gives 10 - 1 = 9.
    EXPECT_EQ(seek_script_file(number, 2, 1), 6);
    EXPECT_EQ(seek_script_file(number, -1, 2), 9);
    EXPECT_EQ(script_file_at_end(number), 0);
    // Asking for the end must not move the position, which is still 9.
    EXPECT_EQ(seek_script_file(number, 0, 1), 9);
    EXPECT_EQ(read_script_char(number, text), 1);
    EXPECT_STREQ(text, "9");
    EXPECT_EQ(script_file_at_end(number), 1);
    EXPECT_EQ(read_script_char(number, text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(seek_script_file(number, 0, 3), -1);
}

TEST_F(ScriptFiles, InvalidNumbersTouchNoFile)
{
    // The old content shows that a refused read still empties the buffer.
    char text[script_text_size] = "junk";
    EXPECT_EQ(read_script_line(1, text), -1);
    EXPECT_STREQ(text, "");
    int number = open_with("KEEP.TXT", "keep\n", OF_READWRITE);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
    // The low 16 bits of 0x10001 are 1, so a number cut to a word would reach the open file.
    for (int bad : {0, number + 1, -1, 0x10001}) {
        EXPECT_EQ(script_file_at_end(bad), -1) << bad;
        EXPECT_EQ(seek_script_file(bad, 0, 2), -1) << bad;
        EXPECT_EQ(read_script_char(bad, text), -1) << bad;
        EXPECT_EQ(read_script_line(bad, text), -1) << bad;
        EXPECT_EQ(read_script_bytes(block, bad, 0, 4), -1) << bad;
        EXPECT_EQ(write_script_char(bad, "x"), -1) << bad;
        EXPECT_EQ(write_script_line(bad, "x"), -1) << bad;
        EXPECT_EQ(write_script_bytes(block, bad, 0, 4), -1) << bad;
    }
    close_script_file(number);
    EXPECT_EQ(read_script_char(number, text), -1);
    EXPECT_EQ(contents("KEEP.TXT"), "keep\n");
    GlobalFree(block);
}

TEST_F(ScriptFiles, BytesMoveOnlyInsideTheBlock)
{
    int number = open_with("BYTES.BIN", "ABCDEFGH", OF_READWRITE);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 6);
    struct Range {
        LONG offset, count;
    };
    // The block has 6 bytes: 4 + 4 passes its end, and 0x7FFFFFFF + 1 does not fit in 32 signed
    // bits, so a plain sum could slip below the limit. Negative offsets and counts are refused
    // too.
    for (Range r : {Range{4, 4}, Range{-1, 2}, Range{0, -1}, Range{0x7FFFFFFF, 1}}) {
        EXPECT_EQ(read_script_bytes(block, number, r.offset, r.count), -1) << r.offset << "," << r.count;
        EXPECT_EQ(write_script_bytes(block, number, r.offset, r.count), -1) << r.offset << "," << r.count;
    }
    EXPECT_EQ(read_script_bytes(0, number, 0, 1), -1);
    EXPECT_EQ(seek_script_file(number, 0, 1), 0);

    EXPECT_EQ(read_script_bytes(block, number, 2, 3), 3);
    {
        LockedBlock<char> bytes(block);
        EXPECT_EQ(std::string(bytes.get(), 6), std::string("\0\0ABC\0", 6));
    }
    // Byte transfers share one file position, unlike appended lines. The read of 3 left it at 3,
    // so block bytes 2 and 3, "AB", replace "DE". Only "FGH" remains for the next read, which
    // gives 3 of the 6 asked for.
    EXPECT_EQ(write_script_bytes(block, number, 2, 2), 2);
    EXPECT_EQ(read_script_bytes(block, number, 0, 6), 3);
    close_script_file(number);
    EXPECT_EQ(contents("BYTES.BIN"), "ABCABFGH");
    GlobalFree(block);
}

TEST_F(ScriptFiles, ATableThatCannotBeMadeSaysNotEnoughMemory)
{
    std::string name = file_with("MEM.TXT", "m");
    std::vector<HGLOBAL> taken;
    // One-byte blocks are taken until the global heap gives no more, so the first open finds no
    // room for its table. The input file is written beforehand.
    while (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1))
        taken.push_back(block);
    platform::queue_message_box_answer(IDOK);
    // The log holds the boxes of the whole process, so only the growth counts.
    size_t boxes_before = platform::shown_message_boxes().size();
    EXPECT_EQ(open_script_file(0, name.c_str(), OF_READ), -1);
    for (HGLOBAL block : taken)
        GlobalFree(block);
    platform::clear_message_box_answers();
    const auto& boxes = platform::shown_message_boxes();
    ASSERT_EQ(boxes.size(), boxes_before + 1);
    EXPECT_EQ(boxes.back().text, "Not enough memory");
    EXPECT_EQ(boxes.back().caption, "");
    EXPECT_EQ(boxes.back().style, static_cast<UINT>(MB_ICONHAND | MB_TASKMODAL));
    // The failed attempt must leave a state from which the table can still be made, with numbers
    // starting at 1.
    EXPECT_EQ(open_script_file(0, name.c_str(), OF_READ), 1);
}

TEST_F(ScriptFiles, StylesThatOpenNoFileTakeNoNumber)
{
    std::string name = file_with("GONE.TXT", "x");
    EXPECT_EQ(open_script_file(0, name.c_str(), OF_EXIST), 0);
    // OF_DELETE removes the file, which the next OF_EXIST confirms with -1. Closing number 1 then
    // gives 0 because neither style made a slot.
    EXPECT_EQ(open_script_file(0, name.c_str(), OF_DELETE), 0);
    EXPECT_EQ(open_script_file(0, name.c_str(), OF_EXIST), -1);
    EXPECT_EQ(close_script_file(1), 0);
    EXPECT_EQ(open_with("NEW.TXT", "n"), 1);
}

} // namespace

// The viewer's reading of run files and extraction of members: run files
// packed by the system's writer and an older-format file built byte by
// byte, read back, copied out, and damaged ones refused without a read
// out of bounds and without a change to the run file.
#include "packer_messages.h"
#include "run_file_check.h"
#include "run_file_contents.h"
#include "run_file_writer.h"

#include "forms/forms.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include "win/dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// The bytes of a member of the given length.
std::string member_bytes(size_t length, char seed)
{
    std::string bytes(length, '\0');
    // Steps of 31, which shares no factor with 256, run through all 256 byte values before the
    // pattern repeats, so a copy shifted by a few bytes does not compare equal. With seed 'm'
    // (109) the bytes begin 109, 140, 171.
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(seed + i * 31);
    return bytes;
}

// A format "1.10" file: two slots for forms, one in use, with the offsets
// of the form and of its module.
std::string old_format_file()
{
    RunFileHeader header{};
    header.header_size = RUN_FILE_HEADER_SIZE;
    std::memcpy(header.signature, "!znrt", 6);
    header.format = RUN_FILE_FORMAT_FORMS;
    header.entries_used = 1;
    header.entries_allocated = 2;
    header.extra_offset = -1;
    RunFileEntry slots[2]{};
    slots[0].in_use = 1;
    std::strcpy(slots[0].name, "ORDERS");
    slots[0].offset = sizeof header + sizeof slots;
    // In this format the length field holds the module's offset, not a size. With a 114-byte
    // header and two 25-byte slots the form starts at 164 and, FORM being 4 bytes, the module at
    // 168.
    slots[0].length = slots[0].offset + 4;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(slots), sizeof slots);
    return bytes + "FORMMODULE";
}

// Each test gets a new directory and a newly packed MAIN.ZNR. m_run_file keeps its bytes, both as
// the source of the damaged copies and as the measure that the run file was not changed.
class RunFileContentsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The writer puts the run file in the current directory and the list names its files
        // without a path, so this must come before packing.
        ASSERT_EQ(_dos_chdir(m_dir.dos_file("").c_str()), 0);
        // With messages on standard error the missing GONE.TXT is passed over without a box that
        // would wait for an answer.
        set_packer_messages_to_standard_error(true);
        // Packed as the writer packs a list: the missing file (answered OK)
        // leaves its slot unused at the end of the directory.
        write_file_bytes(m_dir.file("MAIN.ZNL"), member_bytes(300, 'm'));
        write_file_bytes(m_dir.file("EMPTY.TXT"), "");
        write_file_bytes(m_dir.file("LOGO.BMP"), member_bytes(150000, 'b'));
        write_file_bytes(m_dir.file("LAST.TXT"), member_bytes(77, 'l'));
        write_file_bytes(m_dir.file("APP.LST"), "MAIN.ZNL\r\nEMPTY.TXT\r\nLOGO.BMP\r\nGONE.TXT\r\nLAST.TXT\r\n");
        merge_from_list_file(m_dir.dos_file("APP.LST").c_str());
        m_run_file = read_file_bytes(m_dir.file("MAIN.ZNR"));
        ASSERT_FALSE(m_run_file.empty()) << last_packer_message();
    }
    // The setting outlives the fixture, so it is put back for tests that run later in the same
    // process.
    void TearDown() override { set_packer_messages_to_standard_error(false); }

    std::string dos(const char* name) const { return m_dir.dos_file(name); }
    int extract(const char* run_file, const char* member, const char* target) const
    {
        return extract_run_file_member(dos(run_file).c_str(), member, dos(target).c_str());
    }
    // The run file with an edit made to a copy of its bytes, as BAD.ZNR.
    void write_damaged(const std::function<void(std::string*)>& edit) const
    {
        std::string bytes = m_run_file;
        edit(&bytes);
        write_file_bytes(m_dir.file("BAD.ZNR"), bytes);
    }

    TempDir m_dir;
    std::string m_run_file;
};

RunFileEntry* slot(std::string* bytes, int i)
{
    // Slot i starts at 114 + i * 25, straight after the header. The pointer leads into the string
    // itself, so an edit through it changes the bytes, and it is no longer valid once the string
    // is resized.
    return reinterpret_cast<RunFileEntry*>(bytes->data() + RUN_FILE_HEADER_SIZE) + i;
}
RunFileHeader* header_of(std::string* bytes) { return reinterpret_cast<RunFileHeader*>(bytes->data()); }

} // namespace

TEST_F(RunFileContentsTest, TheWritersFileShowsItsVersionMembersAndUnusedSlots)
{
    RunFileContents contents;
    ASSERT_TRUE(read_run_file_contents(dos("MAIN.ZNR").c_str(), &contents));
    EXPECT_STREQ(run_file_version_text(contents.header()), "2.1");
    ASSERT_EQ(contents.header().entries_allocated, 5);
    std::vector<std::string> names;
    // The loop goes by the slots allocated, not those in use: five files were listed and four
    // packed. LAST.TXT moved up into slot 3, the place of the missing file, and slot 4 is left
    // with an empty name.
    for (WORD i = 0; i < contents.header().entries_allocated; ++i)
        names.push_back(contents.entry(i).name);
    EXPECT_EQ(names, (std::vector<std::string>{"MAIN.ZNL", "EMPTY.TXT", "LOGO.BMP", "LAST.TXT", ""}));

    write_file_bytes(m_dir.file("OLD.ZNR"), old_format_file());
    // The same object is read into again, so what it held of MAIN.ZNR must give way to the two
    // slots of the older file.
    ASSERT_TRUE(read_run_file_contents(dos("OLD.ZNR").c_str(), &contents)) << "the signature's case is ignored";
    EXPECT_STREQ(run_file_version_text(contents.header()), "1.10");
    EXPECT_STREQ(contents.entry(0).name, "ORDERS");
    EXPECT_STREQ(contents.entry(1).name, "");
}

TEST_F(RunFileContentsTest, MembersAreCopiedOutWhole)
{
    struct Case {
        const char* member;
        const char* source;
    };
    // The cases are a member of no bytes, one asked for in other case whose 150,000 bytes exceed a
    // 16-bit count, and the last one in the directory.
    for (const Case& c : {Case{"EMPTY.TXT", "EMPTY.TXT"}, Case{"logo.bmp", "LOGO.BMP"}, Case{"LAST.TXT", "LAST.TXT"}}) {
        SCOPED_TRACE(c.member);
        // The target holds 13 bytes beforehand, so the copy of EMPTY.TXT passes only if the old
        // contents are gone, not just overwritten from the start.
        write_file_bytes(m_dir.file("OUT.BIN"), "an older file");
        EXPECT_EQ(extract("MAIN.ZNR", c.member, "OUT.BIN"), 1);
        EXPECT_EQ(read_file_bytes(m_dir.file("OUT.BIN")), read_file_bytes(m_dir.file(c.source)));
    }
    EXPECT_EQ(read_file_bytes(m_dir.file("MAIN.ZNR")), m_run_file);
}

TEST_F(RunFileContentsTest, RefusedExtractionsCreateNothingAndLeaveTheRunFile)
{
    write_file_bytes(m_dir.file("OLD.ZNR"), old_format_file());
    std::string old_file = old_format_file();
    write_damaged([](std::string* bytes) { slot(bytes, 3)->offset = -1; });
    std::string absent = read_file_bytes(m_dir.file("BAD.ZNR"));
    struct Case {
        const char* run_file;
        const char* member;
        const char* target;
    };
    for (const Case& c : {Case{"MAIN.ZNR", "", "OUT.BIN"},            // an unused slot's empty name
                          Case{"MAIN.ZNR", "GONE.TXT", "OUT.BIN"},    // no member of that name
                          Case{"BAD.ZNR", "LAST.TXT", "OUT.BIN"},     // offset -1
                          Case{"OLD.ZNR", "ORDERS", "OUT.BIN"},       // slots of forms hold no size
                          Case{"MAIN.ZNR", "LOGO.BMP", "MAIN.ZNR"},   // the run file itself
                          Case{"MAIN.ZNR", "LOGO.BMP", "main.znr"},   // the same, in other case
                          Case{"NONE.ZNR", "LOGO.BMP", "OUT.BIN"}}) { // no run file
        SCOPED_TRACE(std::string(c.run_file) + " " + c.member + " -> " + c.target);
        EXPECT_EQ(extract(c.run_file, c.member, c.target), 0);
        // No step of this test writes OUT.BIN itself, so finding it would mean that a refused
        // extraction had already created its target.
        EXPECT_FALSE(std::filesystem::exists(m_dir.file("OUT.BIN")));
        EXPECT_EQ(read_file_bytes(m_dir.file("MAIN.ZNR")), m_run_file);
        EXPECT_EQ(read_file_bytes(m_dir.file("BAD.ZNR")), absent);
        EXPECT_EQ(read_file_bytes(m_dir.file("OLD.ZNR")), old_file);
    }
    EXPECT_EQ(m_dir.names(), (std::vector<std::string>{"APP.LST", "BAD.ZNR", "EMPTY.TXT", "LAST.TXT", "LOGO.BMP",
                                                       "MAIN.ZNL", "MAIN.ZNR", "OLD.ZNR"}))
        << "no temporary file is left";
}

TEST_F(RunFileContentsTest, DamagedRunFilesAreRefusedByBothReaders)
{
    struct Case {
        const char* damage;
        std::function<void(std::string*)> edit;
    };
    // Each edit starts from 114 bytes of header and 5 * 25 of directory, followed by the members.
    // The cut at 114 + 75 + 7 = 196 falls in the fourth slot, 60000 slots would need 1,500,000
    // bytes, and 6 in use exceeds the 5 allocated. Offset 0x7FFFFFF0 plus the 77 bytes of LAST.TXT
    // passes the largest signed 32-bit value, so a bounds check adding the two in 32 bits would
    // overflow.
    const Case cases[] = {
        {"header size", [](std::string* b) { header_of(b)->header_size = 113; }},
        {"signature", [](std::string* b) { header_of(b)->signature[4] = 'X'; }},
        {"signature without its NUL", [](std::string* b) { header_of(b)->signature[5] = 'S'; }},
        {"cut inside the header", [](std::string* b) { b->resize(60); }},
        {"cut inside the directory", [](std::string* b) { b->resize(RUN_FILE_HEADER_SIZE + 3 * 25 + 7); }},
        {"more slots than the file holds", [](std::string* b) { header_of(b)->entries_allocated = 60000; }},
        {"more slots than one read holds",
         [](std::string* b) {
             header_of(b)->entries_allocated = RUN_FILE_MAX_ENTRIES + 1;
             // The file gets exactly the length of the header and the enlarged directory, so the
             // slots claimed are all there to be read and the count itself is over the limit.
             b->resize(RUN_FILE_HEADER_SIZE + 25 * (RUN_FILE_MAX_ENTRIES + 1), '\0');
         }},
        {"more in use than slots", [](std::string* b) { header_of(b)->entries_used = 6; }},
        {"a name without its NUL", [](std::string* b) { std::memset(slot(b, 0)->name, 'N', 13); }},
        {"an unused slot's name without its NUL", [](std::string* b) { std::memset(slot(b, 4)->name, 'N', 13); }},
        {"a member beyond the end", [](std::string* b) { slot(b, 3)->length += 1; }},
        {"a negative offset", [](std::string* b) { slot(b, 1)->offset = -2; }},
        {"an offset past the end", [](std::string* b) { slot(b, 3)->offset = 0x7FFFFFF0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        write_damaged(c.edit);
        std::string damaged = read_file_bytes(m_dir.file("BAD.ZNR"));
        RunFileContents contents;
        EXPECT_FALSE(read_run_file_contents(dos("BAD.ZNR").c_str(), &contents));
        // MAIN.ZNL is asked for even where another slot is the damaged one: a bad slot makes the
        // whole run file unreadable, not just its own member.
        EXPECT_EQ(extract("BAD.ZNR", "MAIN.ZNL", "OUT.BIN"), 0);
        EXPECT_FALSE(std::filesystem::exists(m_dir.file("OUT.BIN")));
        char name[128];
        std::strcpy(name, dos("BAD.ZNR").c_str());
        std::string error;
        HGLOBAL directory = read_run_file_directory(name, sizeof name, &error);
        EXPECT_EQ(directory, 0) << "the runtime refuses it too";
        if (directory)
            GlobalFree(directory);
        EXPECT_EQ(read_file_bytes(m_dir.file("BAD.ZNR")), damaged);
    }
}

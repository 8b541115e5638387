// Modules read from a member of the open run file: the member's start counts
// for every offset, and its length bounds every section.
#include "script_fixture.h"

#include "run_file.h"
#include "forms/forms.h"

using namespace script_test;

namespace {

// A format "2.1" run file whose members are given by name and bytes; the
// length recorded for a member may be cut to test its bound.
std::vector<uint8_t> run_file(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members,
                              DWORD cut_first_by = 0)
{
    const WORD slots = 4;
    std::vector<uint8_t> bytes(sizeof(RunFileHeader) + slots * sizeof(RunFileEntry), 0);
    RunFileHeader header{};
    header.header_size = RUN_FILE_HEADER_SIZE;
    std::memcpy(header.signature, RUN_FILE_SIGNATURE, sizeof RUN_FILE_SIGNATURE);
    header.format = RUN_FILE_FORMAT_MEMBERS;
    header.entries_used = static_cast<WORD>(members.size());
    header.entries_allocated = slots;
    header.extra_offset = -1;
    std::memcpy(bytes.data(), &header, sizeof header);
    for (size_t i = 0; i < members.size(); ++i) {
        RunFileEntry entry{};
        entry.in_use = 1;
        std::strncpy(entry.name, members[i].first.c_str(), sizeof entry.name - 1);
        entry.offset = static_cast<LONG>(bytes.size());
        entry.length = static_cast<LONG>(members[i].second.size() - (i == 0 ? cut_first_by : 0));
        std::memcpy(&bytes[sizeof header + i * sizeof entry], &entry, sizeof entry);
        bytes.insert(bytes.end(), members[i].second.begin(), members[i].second.end());
    }
    return bytes;
}

class RunFileModules : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    ScriptModule module{};
    void TearDown() override
    {
        free_script_module(&module);
        free_run_file_directory();
    }
    void open(const std::vector<uint8_t>& bytes)
    {
        write_bytes(dir.file("APP.ZNR"), bytes);
        char name[260];
        std::strcpy(name, dir.dos_file("APP.ZNR").c_str());
        ASSERT_NE(load_run_file(name, sizeof name), 0);
    }
};

} // namespace

TEST_F(RunFileModules, LoadsAMemberAtItsOffset)
{
    std::vector<uint8_t> compiled = read_bytes(compile_script(dir, "SRC", "DECLARE SUB Main()\nSUB Main()\n x = 5\nEND SUB\n"));
    ModuleListing other;
    other.code = {op(Opcode::STOP)};
    open(run_file({{"README.TXT", std::vector<uint8_t>(37, 'r')}, {"APP.ZNX", compiled}, {"B.ZNX", other.image()}}));

    ASSERT_EQ(read_znx_file("APP.ZNX", &module), 1);
    ModuleFileHeader header;
    std::memcpy(&header, compiled.data(), sizeof header);
    const SectionEntry& code = header.sections[static_cast<int>(ModuleSection::Code)];
    EXPECT_EQ(block_bytes(module.code),
              std::vector<uint8_t>(compiled.begin() + code.offset, compiled.begin() + code.offset + code.size));
    free_script_module(&module);
    ASSERT_EQ(read_znx_file("B.ZNX", &module), 1);
    EXPECT_EQ(script_block_size(module.code), 4u);
}

TEST_F(RunFileModules, SectionsPastTheMemberAreRefused)
{
    ModuleListing listing;
    listing.code = {op(Opcode::PUSH_SIZE, 1), op(Opcode::STOP)};
    listing.event("MAIN", 0, 0);
    // The member's recorded length ends inside its event table; the next
    // member's bytes would complete it.
    open(run_file({{"APP.ZNX", listing.image()}, {"NEXT.ZNX", listing.image()}}, 10));
    EXPECT_EQ(read_znx_file("APP.ZNX", &module), 0);
    EXPECT_EQ(module.code, 0);
    EXPECT_EQ(read_znx_file("NEXT.ZNX", &module), 1);
}

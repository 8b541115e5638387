// Modules read from a member of the open run file: the member's start counts
// for every offset, and its length bounds every section.
#include "script_fixture.h"

#include "runtime/forms/run_file_bytes.h"
#include "forms/forms.h"

using namespace script_test;

namespace {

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
    open(run_file_bytes(
        {{"README.TXT", std::vector<uint8_t>(37, 'r')}, {"APP.ZNX", compiled}, {"B.ZNX", other.image()}}));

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
    open(run_file_bytes({{"APP.ZNX", listing.image()}, {"NEXT.ZNX", listing.image()}}, 10));
    EXPECT_EQ(read_znx_file("APP.ZNX", &module), 0);
    EXPECT_EQ(module.code, 0);
    EXPECT_EQ(read_znx_file("NEXT.ZNX", &module), 1);
}

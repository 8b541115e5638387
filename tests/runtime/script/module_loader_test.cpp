// Loading modules: files the compiler writes, images of the test assembler,
// the older layouts, damaged files, the module table and the handle registry.
#include "script_fixture.h"

#include "shell/shell.h"
#include "windows.h"

using namespace script_test;
using testing_support::TempDir;

namespace {

const char* program =
    "DECLARE SUB Tick(@x, y$) LIB \"USER.EXE GetTickCount\"\n"
    "DECLARE SUB Main(e%)\n"
    "SUB Main(e%)\n x = 1\n s$ = \"hello\"\nEND SUB\n";

// Copies one section's bytes out of a module file, taking offset and size from the header's table.
// Nothing is checked against the file's length, so it suits well-formed files only. The header is
// copied out first because the bytes of a vector need not be aligned for it.
std::vector<uint8_t> section_of(const std::vector<uint8_t>& file, ModuleSection which)
{
    ModuleFileHeader header;
    std::memcpy(&header, file.data(), sizeof header);
    const SectionEntry& e = header.sections[static_cast<int>(which)];
    return {file.begin() + e.offset, file.begin() + e.offset + e.size};
}

// Holds the module a test loads and cleans up the process-wide state. TearDown also runs after a
// failed ASSERT, and after tests that freed the module themselves, so freeing an already emptied
// module must do no harm.
class ModuleLoader : public ::testing::Test {
protected:
    TempDir dir;
    ScriptModule module{};
    void TearDown() override
    {
        free_script_module(&module);
        free_script_modules();
        free_handle_registry();
        // debug_mode is global and would otherwise carry over into the next test.
        debug_mode = 0;
    }
    // Returns the path so that a call can stand inside the call that reads the file.
    std::string write_module(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = dir.file(name);
        write_bytes(path, bytes);
        return path;
    }
};

} // namespace

TEST_F(ModuleLoader, LoadsWhatTheCompilerWrites)
{
    for (bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "release");
        // The global switch and the compiler's debug option change together, so each round has a
        // matching pair.
        debug_mode = debug ? 1 : 0;
        std::string path = compile_script(dir, debug ? "DBG" : "REL", program, debug);
        std::vector<uint8_t> file = read_bytes(path);
        ASSERT_EQ(read_znx_file(path.c_str(), &module), 1);
        // In this layout the variables have a block of their own, so their offsets start at 0; the
        // older layouts further down differ.
        EXPECT_EQ(module.data_base, 0);
        EXPECT_EQ(block_bytes(module.constants), section_of(file, ModuleSection::ModuleData));
        EXPECT_EQ(block_bytes(module.code), section_of(file, ModuleSection::Code));
        EXPECT_EQ(block_bytes(module.events), section_of(file, ModuleSection::Events));
        EXPECT_EQ(block_bytes(module.procedures), section_of(file, ModuleSection::Procedures));
        ModuleFileHeader header;
        std::memcpy(&header, file.data(), sizeof header);
        std::vector<uint8_t> variables = block_bytes(module.variables);
        // sections[1] describes the variables. Their block has the size given there and must come
        // zeroed, since scripts count on variables starting at 0.
        EXPECT_EQ(variables.size(), header.sections[1].size);
        EXPECT_EQ(std::count(variables.begin(), variables.end(), 0), static_cast<long>(variables.size()));
        // The allocation is one byte longer than the section, so GlobalSize must not be taken for
        // the length of the code.
        EXPECT_EQ(GlobalSize(module.code), header.sections[2].size + 1);
        // The variables' block is allocated shareable in debug mode and not otherwise.
        EXPECT_EQ((GlobalFlags(module.variables) & GMEM_DDESHARE) != 0, debug);
        free_script_module(&module);
    }
}

TEST_F(ModuleLoader, ReadsImagesOfTheAssembler)
{
    ModuleListing listing;
    listing.long_constant(42);
    listing.string_constant("text");
    listing.variables_size = 12;
    // An instruction takes four bytes, so these four make the 16 bytes expected below.
    listing.code = {op(Opcode::LABEL), op(Opcode::PUSH_LONG, 0), op(Opcode::STORE_LONG, 4, 8), op(Opcode::STOP)};
    listing.event("MAIN", 0, 0);
    std::vector<uint8_t> image = listing.image();

    HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(image.size()));
    std::memcpy(GlobalLock(block), image.data(), image.size());
    GlobalUnlock(block);
    ASSERT_EQ(read_znx_image_block(block, &module), 1);
    // The image is freed before the module is looked at, which works only if the loader copied the
    // sections and kept no pointer into the block.
    GlobalFree(block);
    EXPECT_EQ(block_bytes(module.constants), listing.constants);
    EXPECT_EQ(script_block_size(module.variables), 12u);
    EXPECT_EQ(script_block_size(module.code), 16u);
    // 26 bytes are one event entry, the only one in the listing.
    EXPECT_EQ(std::memcmp(block_bytes(module.events).data(), listing.events.data(), 26), 0);
    EXPECT_EQ(read_znx_image(0, &module), 0);
}

TEST_F(ModuleLoader, ConvertsWideProcedureEntriesOfOldVersions)
{
    // The same procedure is written twice, in the wide form and as a ProcEntry; loading either
    // must end in the same bytes.
    std::vector<uint8_t> wide = wide_proc_entry("KERNEL.EXE Foo", 1, {{2, 1}, {10, 0}});
    ProcEntry narrow{};
    std::strcpy(narrow.text, "KERNEL.EXE Foo");
    narrow.result_type = 1;
    narrow.parameter_count = 2;
    narrow.parameters[0] = {2, 1};
    narrow.parameters[1] = {10, 0};
    // The whole entry is compared, so the unused parameters and the rest of the text must be zero
    // after the conversion, as they are in the zeroed narrow entry.
    std::vector<uint8_t> narrow_bytes(sizeof narrow);
    std::memcpy(narrow_bytes.data(), &narrow, sizeof narrow);

    // Version 100 marks wide entries and 200 narrow ones; the sign makes no difference to that. A
    // narrow entry must pass through unchanged.
    const struct {
        int16_t version;
        const std::vector<uint8_t>* stored;
    } cases[] = {{100, &wide}, {-100, &wide}, {200, &narrow_bytes}, {-200, &narrow_bytes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ModuleListing listing;
        listing.version = c.version;
        listing.code = {op(Opcode::STOP)};
        listing.procedures = *c.stored;
        ASSERT_EQ(read_znx_file(write_module("P.ZNX", listing.image()).c_str(), &module), 1);
        EXPECT_EQ(block_bytes(module.procedures), narrow_bytes);
        free_script_module(&module);
    }
}

TEST_F(ModuleLoader, ReadsTheOlderLayouts)
{
    std::vector<uint8_t> constants = {1, 2, 3, 4, 5};
    std::vector<Instruction> code = {op(Opcode::PUSH_LONG, 0), op(Opcode::STOP)};
    EventEntry event{};
    std::strcpy(event.name, "MAIN");
    std::vector<uint8_t> procedure = wide_proc_entry("A.DLL B", 0, {{1, 0}});

    for (bool header28 : {true, false}) {
        SCOPED_TRACE(header28 ? "28-byte header" : "16-byte header");
        // The image with the 28-byte header asks for 8 bytes of variables, the one with the
        // 16-byte header for none.
        std::vector<uint8_t> bytes = older_module(header28, constants, header28 ? 8 : 0, code, {event}, procedure);
        ASSERT_EQ(read_znx_file(write_module("OLD.ZNX", bytes).c_str(), &module), 1);
        // These layouts get no separate variables block. The variables follow the constants in one
        // block: 5 constants and 8 zeroed bytes make 13, and data_base is 5, where the variables
        // begin.
        EXPECT_EQ(module.variables, 0);
        EXPECT_EQ(module.data_base, header28 ? 5 : 0);
        std::vector<uint8_t> expected = constants;
        expected.resize(header28 ? 13 : 5, 0);
        EXPECT_EQ(block_bytes(module.constants), expected);
        EXPECT_EQ(script_block_size(module.code), 8u);
        EXPECT_EQ(script_block_size(module.events), 26u);
        // The procedure was stored wide, so the size of a ProcEntry shows that older files go
        // through the conversion too.
        ASSERT_EQ(script_block_size(module.procedures), sizeof(ProcEntry));
        EXPECT_EQ(block_bytes(module.procedures)[130], 1);
        free_script_module(&module);
    }
}

TEST_F(ModuleLoader, RefusesDamagedModules)
{
    ModuleListing listing;
    listing.long_constant(7);
    listing.code = {op(Opcode::PUSH_LONG, 0), op(Opcode::STOP)};
    listing.event("MAIN", 0, 0);
    std::vector<uint8_t> good = listing.image();
    // Gives a copy of the good image with one 32-bit word replaced, so a refusal can come from
    // that word alone.
    auto header_patch = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = good;
        std::memcpy(&b[at], &value, 4);
        return b;
    };
    // The section table starts at byte 16 with 8 bytes a section, size before offset. The code is
    // section 2, so its size is at 32 and its offset at 36; the size of the events, section 3, is
    // at 40.
    constexpr size_t code_size = 16 + 2 * 8, code_offset = code_size + 4, events_size = 16 + 3 * 8;
    // A size of 0xFFFFFFF0 added to the code's offset wraps round in 32 bits to a small number, so
    // a plain check of offset plus size would let it pass. The sizes 7 and 25 are not whole
    // multiples of the 4-byte instruction and the 26-byte event entry.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } damaged[] = {
        {"empty", {}},
        {"header cut short", {good.begin(), good.begin() + 60}},
        {"truncated events", {good.begin(), good.end() - 3}},
        {"code outside the file", header_patch(code_offset, 0xFFFFFF00u)},
        {"code size wraps the offset", header_patch(code_size, 0xFFFFFFF0u)},
        {"partial instruction", header_patch(code_size, 7)},
        {"partial event entry", header_patch(events_size, 25)},
        {"oversized variables area", header_patch(16 + 8, 0x7FFFFFFFu)},
        {"second word not -1", [&] { auto b = good; b[2] = 0; return b; }()},
        {"older layout, constants past the end", [] {
             // The image holds four bytes of constants, while the patched word claims 400.
             auto b = older_module(false, std::vector<uint8_t>(4), 0, {}, {}, {});
             uint32_t past = 400;
             std::memcpy(&b[0], &past, 4);
             return b;
         }()},
        {"older 28, sizes past the end", [] {
             auto b = older_module(true, {1, 2}, 0, {op(Opcode::STOP)}, {}, {});
             uint32_t big = 0x10000000u;
             std::memcpy(&b[4], &big, 4);
             return b;
         }()},
        {"older 28, header size below 28", [] {
             // A header length of 10 would place the data that follows inside the 28-byte header
             // itself.
             auto b = older_module(true, {1, 2}, 0, {}, {}, {});
             uint32_t small = 10;
             std::memcpy(&b[16], &small, 4);
             return b;
         }()},
        {"older, partial procedure entry", older_module(false, {}, 0, {}, {}, std::vector<uint8_t>(180))},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t>& bytes = c.bytes;
        std::string path = write_module("BAD.ZNX", bytes);
        EXPECT_EQ(read_znx_file(path.c_str(), &module), 0);
        // A refused module must be left without handles, so that freeing it later touches nothing.
        EXPECT_EQ(module.constants, 0);
        EXPECT_EQ(module.code, 0);
        // The same bytes must also be refused from memory. For the empty image nothing is locked
        // or copied, because there is no source to copy from.
        HGLOBAL block = GlobalAlloc(GHND, static_cast<DWORD>(bytes.size()));
        if (!bytes.empty())
            std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        EXPECT_EQ(read_znx_image_block(block, &module), 0);
        GlobalFree(block);
    }
    EXPECT_EQ(read_znx_file(dir.file("MISSING.ZNX").c_str(), &module), 0);
}

TEST_F(ModuleLoader, ModuleTableReusesEntriesByExactName)
{
    ModuleListing listing;
    listing.code = {op(Opcode::STOP)};
    std::vector<uint8_t> image = listing.image();
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i)
        names.push_back(write_module("M" + std::to_string(i) + ".ZNX", image));

    // Finding does not load: the file exists, yet the name is unknown until load_script_module has
    // taken it in.
    EXPECT_EQ(find_script_module(names[0].c_str()), -1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(load_script_module(names[i].c_str()), i);
    EXPECT_EQ(find_script_module(names[5].c_str()), 5);
    EXPECT_EQ(find_script_module(names[3].c_str()), 3);

    // Changing the final X to x names the same file to an opener that ignores case, but the table
    // compares names exactly, so the module is loaded again as entry 6.
    std::string other_case = names[2];
    other_case.back() = 'x';
    EXPECT_EQ(find_script_module(other_case.c_str()), -1);
    EXPECT_EQ(load_script_module(other_case.c_str()), 6);

    ScriptModule first{}, last{};
    ASSERT_EQ(get_script_module(0, &first), 1);
    ASSERT_EQ(get_script_module(6, &last), 1);
    // The two entries have separate blocks with equal contents.
    EXPECT_NE(first.code, last.code);
    EXPECT_EQ(block_bytes(last.code), block_bytes(first.code));
    // Index 7 is past the seven entries; the answer is 0 and the caller's module is cleared, so no
    // old handle stays in it.
    EXPECT_EQ(get_script_module(7, &last), 0);
    EXPECT_EQ(last.code, 0);

    EXPECT_EQ(load_script_module(""), -1);
    EXPECT_EQ(load_script_module(dir.file("NONE.ZNX").c_str()), -1);
    free_script_modules();
    EXPECT_EQ(find_script_module(names[0].c_str()), -1);
    // get_script_module handed out the table's own handles, not copies, so first.code is no longer
    // valid once the table is freed. Callers must not keep or free such handles.
    EXPECT_EQ(GlobalSize(first.code), 0u);
}

TEST_F(ModuleLoader, HandleRegistry)
{
    EXPECT_EQ(unregister_script_block(1), 0);
    std::vector<HGLOBAL> blocks;
    for (int i = 0; i < 25; ++i) {
        HGLOBAL block = GlobalAlloc(GHND, 16);
        // The key is the far address of the start of the block, taken while it is locked, and it
        // stays usable after the unlock.
        FarPtr key = native_to_far(GlobalLock(block));
        GlobalUnlock(block);
        ASSERT_EQ(register_script_block(block, key, 16), 1);
        EXPECT_EQ(find_script_block(key), block);
        blocks.push_back(block);
    }
    // A null block and a null key are both refused.
    EXPECT_EQ(register_script_block(0, 5, 1), 0);
    EXPECT_EQ(register_script_block(blocks[0], 0, 1), 0);

    HGLOBAL third = blocks[3];
    // The same key can be formed from the handle with offset 0, which is how the later lookups do
    // it.
    FarPtr third_key = MAKEFARPTR(third, 0);
    EXPECT_EQ(find_script_block(third_key), third);
    EXPECT_EQ(unregister_script_block(third), 1);
    EXPECT_EQ(find_script_block(third_key), 0);
    EXPECT_EQ(unregister_script_block(0), 0);
    // Unregistering only takes the block out of the registry; the memory still belongs to the
    // caller, who frees it here. free_handle_registry below frees the blocks that are still
    // registered.
    GlobalFree(third);

    free_handle_registry();
    EXPECT_EQ(GlobalSize(blocks[0]), 0u);
    EXPECT_EQ(GlobalSize(blocks[24]), 0u);
    EXPECT_EQ(find_script_block(MAKEFARPTR(blocks[0], 0)), 0);
}

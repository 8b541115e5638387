// The debugger's tables of a debug build, read back against what the
// compiler held when it wrote them, and the refusal of modules that are no
// debug build or are damaged.
#include "codewell/compiler/compiler_fixture.h"
#include "debug_tables.h"
#include "module_table.h"
#include "variable_list.h"
#include "support/module_debug_section.h"
#include "support/temp_dir.h"
#include "kernel/memory_blocks.h"
#include "user/message_box_answers.h"
#include "symbols.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

// PLACES.INC must be included before PEOPLE.INC, because Person holds a Place. That order also
// fixes numbers checked below: Place is record type 0 and Person 1, and LIMIT has origin 1 because
// file 0 is the main source.
const char* const places_include = "CONST LIMIT = 5\n"
                                   "TYPE Place\n Street AS STRING * 20\n Number AS INTEGER\nEND TYPE\n";
const char* const people_include = "TYPE Person\n Name AS STRING * 30\n Home AS Place\nEND TYPE\n";
// The tests count what this program declares: three source files, two record types with four
// elements, two arrays, two procedures and at least three parameters. The FOR loop and the array
// element stores are there to leave temporaries in the symbol table. A change to the text
// therefore means going through those numbers again.
const char* const main_source = "$INCLUDE: \"PLACES.INC\"\n"
                                "$INCLUDE: \"PEOPLE.INC\"\n"
                                "DIM grid(2, 3, 4, 5, 6)\n"
                                "DIM people(3) AS Person\n"
                                "DECLARE FUNCTION Twice(n)\n"
                                "DECLARE SUB Main(e, a$)\n"
                                "FUNCTION Twice(n)\n Twice = n * 2\nEND FUNCTION\n"
                                "SUB Main(e, a$)\n"
                                " total = Twice(e) + LIMIT\n"
                                " people(1).Home.Number = total\n"
                                " grid(1, 2, 3, 4, 5) = 7\n"
                                " FOR i = 1 TO 3\n  total = total + i\n NEXT i\n"
                                "END SUB\n";

class DebugInfo : public CompilerTest {
protected:
    // Runs after a failed ASSERT too, so a test that stops early still gives its blocks back. A
    // test may already have freed m_tables itself, so free_debug_tables must accept the same
    // object twice.
    void TearDown() override
    {
        free_debug_tables(&m_tables);
        CompilerTest::TearDown();
    }
    // Compiles MAIN.ZNS with its include files; the module file's bytes. The
    // compiler's tables stay for the test to compare.
    std::vector<uint8_t> build(bool debug)
    {
        set_debug_build(debug);
        // Each temporary stream closes at the end of its statement, so the bytes are on disk
        // before the compiler opens the file.
        std::ofstream(m_dir.file("PLACES.INC"), std::ios::binary) << places_include;
        std::ofstream(m_dir.file("PEOPLE.INC"), std::ios::binary) << people_include;
        std::string source = m_dir.file("MAIN.ZNS");
        std::ofstream(source, std::ios::binary) << main_source;
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void. If the compilation fails, the test goes on with whatever module file is there, or
        // with no bytes if there is none.
        EXPECT_EQ(compile_source_file(source.c_str(), m_dir.file("ERR.TMP").c_str()), 0);
        std::ifstream in(m_dir.file("MAIN.ZNX"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Copies `count` entries out of a global block so that they can be compared without holding
    // the lock. T must be plain data, and the block must hold at least `count` entries, as its
    // size is not checked. If the block cannot be locked, the entries stay zeroed and the caller's
    // comparison has to catch it.
    template <typename T>
    static std::vector<T> block_entries(HGLOBAL block, int count)
    {
        std::vector<T> out(static_cast<size_t>(count));
        if (const void* at = GlobalLock(block)) {
            std::memcpy(out.data(), at, out.size() * sizeof(T));
            GlobalUnlock(block);
        }
        return out;
    }

    testing_support::TempDir m_dir;
    ModuleDebugTables m_tables;
    std::string m_error;
};

} // namespace

// Leak checks compare this count before and after an operation. Only the difference has a meaning,
// since blocks of other owners are counted as well.
static uint32_t live_global_blocks()
{
    return platform::global_blocks().live_count();
}

// Three views of one build are compared: the raw bytes of the module file, the compiler's own
// tables still in g_compile and g_emitter, and what read_debug_info made of the file. No other
// compilation may come between build() and the checks, or the compiler's tables would belong to
// another program.
TEST_F(DebugInfo, TheTablesAreWhatTheCompilerWrote)
{
    std::vector<uint8_t> image = build(true);
    // Counted after the build, so that blocks the compiler may still hold are in both counts.
    uint32_t blocks_before = live_global_blocks();
    ASSERT_EQ(read_debug_info(image, &m_tables, &m_error), DebugInfoError::none) << m_error;

    std::vector<uint8_t> lines = testing_support::debug_table(image, DebugTable::Lines);
    EXPECT_EQ(m_tables.instruction_count, static_cast<int>(g_emitter.code.size()));
    EXPECT_EQ(block_entries<uint8_t>(m_tables.line_table, static_cast<int>(lines.size())), lines);
    EXPECT_EQ(GlobalSize(m_tables.line_table), lines.size());

    // The rebuilt symbol table is the compiler's, slot for slot, origins too.
    ASSERT_TRUE(m_tables.symbols);
    const SymbolTable& rebuilt = *m_tables.symbols;
    EXPECT_EQ(rebuilt.count, g_compile.symbols.count);
    // The slot numbers must agree as well as the contents, since origins and lookups go by slot.
    // Empty slots are compared byte for byte too; only the origin and the lookup are skipped for
    // them, as they have no name to find.
    for (int slot = 0; slot < symbol_slot_count; ++slot) {
        const SymbolEntry& wrote = g_compile.symbols.slots[slot];
        SCOPED_TRACE(wrote.name);
        EXPECT_EQ(std::memcmp(&rebuilt.slots[slot], &wrote, sizeof wrote), 0) << slot;
        if (wrote.kind == kind_empty)
            continue;
        EXPECT_EQ(rebuilt.origins[slot], g_compile.symbols.origins[slot]);
        EXPECT_EQ(find_symbol_slot(rebuilt, wrote.name), find_symbol_slot(g_compile.symbols, wrote.name));
    }
    EXPECT_EQ(symbol_value(rebuilt, "total"), symbol_value(g_compile.symbols, "TOTAL")) << "names in any case";
    EXPECT_EQ(rebuilt.origins[find_symbol_slot(rebuilt, "LIMIT")], 1) << "from the first include file";

    // Each record's elements as a chain of blocks, in the order the file
    // lists them.
    auto file_table = [&](DebugTable which, auto entry) {
        // `entry` is passed only for its type; its value is not read. The division drops a last,
        // incomplete entry, so the copy never reads past the bytes.
        std::vector<uint8_t> bytes = testing_support::debug_table(image, which);
        std::vector<decltype(entry)> out(bytes.size() / sizeof entry);
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof entry);
        return out;
    };
    std::vector<RecordTypeEntry> wrote_types = file_table(DebugTable::RecordTypes, RecordTypeEntry{});
    std::vector<RecordElement> wrote_elements = file_table(DebugTable::RecordElements, RecordElement{});
    // The next line reads two records from the block, so a wrong count has to end the test here.
    ASSERT_EQ(m_tables.record_type_count, 2);
    std::vector<RecordTypeEntry> types = block_entries<RecordTypeEntry>(m_tables.record_types, 2);
    std::vector<RecordElement> chained;
    for (size_t i = 0; i < types.size(); ++i) {
        // In the loaded table first_element holds a block handle, so the records are compared by
        // name and size and not as whole bytes.
        EXPECT_STREQ(types[i].name, wrote_types[i].name);
        EXPECT_EQ(types[i].size, wrote_types[i].size);
        // Each element sits in a block of its own whose `next` is the handle of the following
        // block, and 0 ends the chain. The limit of 100 covers both records together and keeps a
        // chain that loops back on itself from hanging the test.
        for (auto block = static_cast<HGLOBAL>(types[i].first_element); block && chained.size() < 100;) {
            chained.push_back(block_entries<RecordElement>(block, 1)[0]);
            block = static_cast<HGLOBAL>(chained.back().next);
        }
    }
    ASSERT_EQ(chained.size(), 4u) << "Street, Number; Name, Home";
    for (size_t e = 0; e < chained.size(); ++e) {
        SCOPED_TRACE(wrote_elements[e].name);
        EXPECT_STREQ(chained[e].name, wrote_elements[e].name);
        EXPECT_EQ(chained[e].type, wrote_elements[e].type);
        EXPECT_EQ(chained[e].size, wrote_elements[e].size);
        EXPECT_EQ(chained[e].record_type, wrote_elements[e].record_type);
    }
    EXPECT_EQ(chained[3].record_type, 0) << "Home is a Place, the first record type";

    std::vector<ArrayDescriptor> arrays = file_table(DebugTable::Arrays, ArrayDescriptor{});
    ASSERT_EQ(arrays.size(), 2u);
    EXPECT_EQ(block_entries<ArrayDescriptor>(m_tables.arrays, 2)[0].dimension_count, 5);
    EXPECT_EQ(std::memcmp(block_entries<ArrayDescriptor>(m_tables.arrays, 2).data(), arrays.data(),
                          2 * sizeof(ArrayDescriptor)),
              0);

    ASSERT_EQ(m_tables.source_file_count, 3);
    // Names are stored at a fixed width of source_file_name_bytes each, so the block can be read
    // as an array of character arrays.
    auto names = block_entries<std::array<char, source_file_name_bytes>>(m_tables.source_files, 3);
    EXPECT_STREQ(names[0].data(), g_compile.source_files[0].c_str()) << "the main source first";
    EXPECT_NE(std::string(names[1].data()).find("PLACES.INC"), std::string::npos);
    EXPECT_NE(std::string(names[2].data()).find("PEOPLE.INC"), std::string::npos);
    EXPECT_EQ(find_source_file_index(m_tables, names[2].data()), 2);
    // An unknown name gives 0, which is also the index of the main source. A caller cannot tell
    // the two apart from the result.
    EXPECT_EQ(find_source_file_index(m_tables, "NONE.INC"), 0);

    std::vector<ParameterEntry> locals = file_table(DebugTable::Parameters, ParameterEntry{});
    ASSERT_EQ(m_tables.local_count, static_cast<int>(locals.size()));
    EXPECT_EQ(std::memcmp(block_entries<ParameterEntry>(m_tables.locals, m_tables.local_count).data(), locals.data(),
                          locals.size() * sizeof(ParameterEntry)),
              0);
    EXPECT_EQ(m_tables.procedure_count, 2) << "Twice and Main";

    // The handle is copied first so that the line table can still be asked for by itself once the
    // tables are freed. A size of 0 shows that the handle no longer names a block.
    HGLOBAL line_table = m_tables.line_table;
    free_debug_tables(&m_tables);
    EXPECT_EQ(live_global_blocks(), blocks_before) << "every block freed, the element blocks too";
    EXPECT_EQ(GlobalSize(line_table), 0u) << "the shareable line table too";
}

TEST_F(DebugInfo, VariablesAreOfferedButNotProceduresTypesConstantsOrTemporaries)
{
    std::vector<uint8_t> image = build(true);
    ASSERT_EQ(read_debug_info(image, &m_tables, &m_error), DebugInfoError::none) << m_error;
    const SymbolTable& symbols = *m_tables.symbols;
    // A FUNCTION's name is the variable of its result; a CONST is offered too.
    for (const char* name : {"TOTAL", "I", "GRID", "PEOPLE", "TWICE", "LIMIT"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(is_watch_candidate(m_tables, find_symbol_slot(symbols, name)));
    }
    for (const char* name : {"MAIN", "PLACE", "PERSON"}) {
        SCOPED_TRACE(name);
        int slot = find_symbol_slot(symbols, name);
        // Without this check a name missing from the table could pass as one that is rightly not
        // offered.
        ASSERT_GE(slot, 0);
        EXPECT_FALSE(is_watch_candidate(m_tables, slot));
    }
    int temporaries = 0;
    for (int slot = 0; slot < symbol_slot_count; ++slot) {
        std::string name = symbols.slots[slot].name;
        // Temporaries are told by their names alone: "$Off" inside, three 0x9C bytes in a row, or
        // a digit in front. Empty names, as in empty slots, are left out before the first
        // character is looked at, and the cast keeps isdigit from getting a negative value.
        if (name.find("$Off") != std::string::npos || name.find("\x9C\x9C\x9C") != std::string::npos ||
            (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0])))) {
            ++temporaries;
            EXPECT_FALSE(is_watch_candidate(m_tables, slot)) << name;
        }
    }
    // Keeps the loop above from passing because it met no temporary at all.
    EXPECT_GT(temporaries, 0) << "the FOR loop and the array element stores leave temporaries";
    // Parameters and locals, by their place in the locals table.
    for (int i = 0; i < m_tables.local_count; ++i)
        EXPECT_TRUE(is_watch_candidate(m_tables, first_local_offer + i)) << i;
    // is_watch_candidate takes a symbol slot as it is, but a local as first_local_offer plus its
    // index. The loop above would also pass with no locals, hence this lower bound.
    EXPECT_GT(m_tables.local_count, 2) << "n, e and a$";
}

// Edits of a debug build's bytes, each of which makes it unreadable.
struct Damage {
    const char* name;
    // An empty text matches every reason, so those entries rely on `expected` alone and on the
    // rule that only `damaged` gives a reason.
    const char* says;  // in the reason given
    DebugInfoError expected;
    // Gets a fresh copy of a good module and the file offset of its debug section, so edits do not
    // add up from one entry to the next.
    std::function<void(std::vector<uint8_t>&, size_t debug_at)> edit;
};

// Finds a table's entry in the debug section header: its size in bytes comes first and its offset
// four bytes later. The offset counts from the start of the module file, not of the debug section,
// which is why the edits below use it directly as an index into the bytes.
size_t pair_at(size_t debug_at, DebugTable table)
{
    return debug_at + offsetof(DebugSectionHeader, tables) + static_cast<size_t>(table) * sizeof(SectionEntry);
}

// Copies bytes instead of writing through a pointer, as `at` need not be aligned. The four bytes
// must lie inside the vector; nothing checks this.
void set_u32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, 4);
}

uint32_t get_u32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, &bytes[at], 4);
    return value;
}

// The first three entries spoil the module header and must give not_a_module. The others leave its
// first words intact and change one thing in the debug data, so that the text of the reason shows
// which check refused it. An edit that also upsets an earlier check would no longer test its own.
const Damage damages[] = {
    {"first header word", "", DebugInfoError::not_a_module, [](auto& b, size_t) { b[0] = 0; }},
    {"second header word", "", DebugInfoError::not_a_module, [](auto& b, size_t) { b[2] = 0; }},
    {"cut inside the header", "", DebugInfoError::not_a_module, [](auto& b, size_t) { b.resize(40); }},
    {"debug section past the end", "debug section", DebugInfoError::damaged,
     [](auto& b, size_t) { set_u32(b, offsetof(ModuleFileHeader, sections) + 8 * 8 + 4, 0x7FFFFFF0); }},
    {"line table of part of an entry", "line table", DebugInfoError::damaged,
     [](auto& b, size_t d) { set_u32(b, pair_at(d, DebugTable::Lines), get_u32(b, pair_at(d, DebugTable::Lines)) - 2); }},
    {"an instruction without its line entry", "line table", DebugInfoError::damaged,
     [](auto& b, size_t d) { set_u32(b, pair_at(d, DebugTable::Lines), get_u32(b, pair_at(d, DebugTable::Lines)) - 4); }},
    {"symbols outside the file", "symbols", DebugInfoError::damaged,
     [](auto& b, size_t d) { set_u32(b, pair_at(d, DebugTable::Symbols) + 4, static_cast<uint32_t>(b.size())); }},
    {"an origin missing", "symbols", DebugInfoError::damaged,
     [](auto& b, size_t d) {
         // Two bytes less is one origin less, while the symbols' own size stays right. Only a
         // comparison of the two tables can notice it.
         set_u32(b, pair_at(d, DebugTable::SymbolOrigins), get_u32(b, pair_at(d, DebugTable::SymbolOrigins)) - 2);
     }},
    {"256 source files", "source-file names", DebugInfoError::damaged,
     [](auto& b, size_t d) {
         // 256 names of 128 bytes make 32,768 bytes, a whole number of entries, so the count
         // itself is what must be refused.
         set_u32(b, pair_at(d, DebugTable::SourceFiles), 256 * 128);
         set_u32(b, pair_at(d, DebugTable::SourceFiles) + 4, 0);
         // Together with offset 0 this puts the whole table inside the file. Without it a short
         // module would be refused for its bounds and not for the number of files.
         if (b.size() < 256 * 128)
             b.resize(256 * 128);
     }},
    {"a symbol of kind 0", "a symbol cannot", DebugInfoError::damaged,
     [](auto& b, size_t d) { b[get_u32(b, pair_at(d, DebugTable::Symbols) + 4) + 24] = 0; b[get_u32(b, pair_at(d, DebugTable::Symbols) + 4) + 25] = 0; }},
    {"a symbol without a name", "a symbol cannot", DebugInfoError::damaged,
     [](auto& b, size_t d) { b[get_u32(b, pair_at(d, DebugTable::Symbols) + 4)] = 0; }},
    {"elements that run past their table", "elements run past", DebugInfoError::damaged,
     [](auto& b, size_t d) {
         // The element table has four entries and the last is Home. Offset plus size minus one
         // entry is where Home starts, and marking it as followed by another asks for a fifth
         // element that the table does not hold.
         size_t at = pair_at(d, DebugTable::RecordElements);
         uint32_t size = get_u32(b, at), offset = get_u32(b, at + 4);
         b[offset + size - sizeof(RecordElement) + 22] = 1;  // the last element says another follows
     }},
    {"records of part of an entry", "debug table", DebugInfoError::damaged,
     [](auto& b, size_t d) {
         // One byte more leaves a size that is not a multiple of the entry size.
         set_u32(b, pair_at(d, DebugTable::RecordTypes), get_u32(b, pair_at(d, DebugTable::RecordTypes)) + 1);
     }},
};

// m_tables is handed to every failing read without being freed in between, which works only
// because a refused read leaves nothing in it.
TEST_F(DebugInfo, ReleaseBuildsAndDamagedModulesAreRefusedAndNothingIsKept)
{
    EXPECT_EQ(read_debug_info(build(false), &m_tables, &m_error), DebugInfoError::release_build);
    std::vector<uint8_t> good = build(true);
    ModuleFileHeader header;
    std::memcpy(&header, good.data(), sizeof header);
    // Read once from the good image, since some edits change or cut off the header itself.
    size_t debug_at = header.sections[static_cast<int>(ModuleSection::Debug)].offset;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> bytes = good;
        d.edit(bytes, debug_at);
        // Otherwise the reason of the entry before would still be there and could satisfy the
        // checks on the text.
        m_error.clear();
        uint32_t blocks_before = live_global_blocks();
        EXPECT_EQ(read_debug_info(bytes, &m_tables, &m_error), d.expected);
        EXPECT_EQ(live_global_blocks(), blocks_before);
        EXPECT_EQ(m_tables.line_table, 0) << "nothing is kept";
        EXPECT_FALSE(m_tables.symbols);
        // A reason is given exactly when the result is `damaged`; for not_a_module the text must
        // stay empty.
        EXPECT_EQ(d.expected == DebugInfoError::damaged, !m_error.empty());
        EXPECT_NE(m_error.find(d.says), std::string::npos) << m_error;
    }
}

TEST_F(DebugInfo, LoadingTellsWhyAModuleCannotBeDebugged)
{
    std::string source = m_dir.dos_file("MAIN.ZNS");
    std::string module = m_dir.dos_file("MAIN.ZNX");
    LoadedDebugInfo loaded;
    // Expects a failed load that shows exactly one message box, and returns the text of that box.
    // The answer is queued before the call because the box comes up inside it. A load that
    // succeeds must not go through here.
    auto load = [&](const std::string& path) {
        platform::queue_message_box_answer(IDOK);
        size_t shown = platform::shown_message_boxes().size();
        EXPECT_EQ(load_debug_info(0, path.c_str(), &loaded), 0);
        EXPECT_FALSE(loaded.tables.symbols) << "nothing is kept";
        EXPECT_EQ(platform::shown_message_boxes().size(), shown + 1);
        const platform::ShownMessageBox& box = platform::shown_message_boxes().back();
        EXPECT_EQ(box.caption, "Zendrel Debugger");
        EXPECT_EQ(box.style & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
        return box.text;
    };
    EXPECT_EQ(load(source), "Cannot open " + module + ", Stop Debugging !") << "no module yet";
    EXPECT_EQ(load(""), "Cannot open , Stop Debugging !") << "an untitled source";
    EXPECT_EQ(load("AB"), "Cannot open AB, Stop Debugging !") << "too short to replace its ZNS";
    // The letters ZNS without a dot are no extension, so the name is tried unchanged.
    EXPECT_EQ(load(m_dir.dos_file("MAINZNS")), "Cannot open " + m_dir.dos_file("MAINZNS") + ", Stop Debugging !");

    build(false);
    EXPECT_EQ(load(source), "No symbolic information in " + module);
    std::vector<uint8_t> image = build(true);
    // The same edit as "second header word" above: what read_debug_info calls not_a_module reaches
    // the user as an old version.
    image[2] = 0;
    std::ofstream(m_dir.file("MAIN.ZNX"), std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                                    static_cast<std::streamsize>(image.size()));
    EXPECT_EQ(load(source), "ZNX file is old version, Recompile first..");

    // Writes a whole module over the spoiled one, so the load below can succeed.
    build(true);
    ASSERT_EQ(load_debug_info(0, source.c_str(), &loaded), 1);
    EXPECT_EQ(loaded.module_file, module);
    // The form's name is only derived from the source's; this test creates no such file.
    EXPECT_EQ(loaded.form_file, m_dir.dos_file("MAIN.ZNL"));
    EXPECT_EQ(loaded.source_file, g_compile.source_files[0]) << "the main source as the module names it";
    EXPECT_EQ(loaded.shown_source_file, 0);
    EXPECT_EQ(loaded.tables.source_file_count, 3);
    // `loaded` is local to the test, and TearDown frees only m_tables.
    free_debug_tables(&loaded.tables);
}

TEST_F(DebugInfo, TheModuleTableKeepsEachModulesTablesAndFreesEveryBlock)
{
    // Taken before the first compilation, so the comparison at the end covers three compilations,
    // every load and the module table itself.
    uint32_t blocks_before = live_global_blocks();
    create_module_table();
    build(true);
    LoadedDebugInfo main_module, other_module;
    ASSERT_EQ(load_debug_info(0, m_dir.dos_file("MAIN.ZNS").c_str(), &main_module), 1);
    std::ofstream(m_dir.file("OTHER.ZNS"), std::ios::binary)
        << "DECLARE SUB Other()\nSUB Other()\n total$ = \"x\"\n width = 3\nEND SUB\n";
    set_debug_build(true);
    ASSERT_EQ(compile_source_file(m_dir.file("OTHER.ZNS").c_str(), m_dir.file("ERR.TMP").c_str()), 0);
    uint32_t blocks_without_other = live_global_blocks();
    ASSERT_EQ(load_debug_info(0, m_dir.dos_file("OTHER.ZNS").c_str(), &other_module), 1);
    // An empty name gets no record, yet the tables are taken over and freed all the same. The
    // caller has given them up in either case, so OTHER must be loaded again below.
    EXPECT_EQ(add_debugged_module("", std::move(other_module.tables)), -1);
    EXPECT_EQ(live_global_blocks(), blocks_without_other) << "tables without a record are freed";
    ASSERT_EQ(load_debug_info(0, m_dir.dos_file("OTHER.ZNS").c_str(), &other_module), 1);

    ASSERT_EQ(add_debugged_module(main_module.module_file, std::move(main_module.tables)), 0);
    ASSERT_EQ(add_debugged_module(other_module.module_file, std::move(other_module.tables)), 1);
    EXPECT_EQ(find_debugged_module(m_dir.dos_file("other.znx")), 1) << "names compare without regard to case";
    EXPECT_EQ(find_debugged_module("NONE.ZNX"), -1);
    // Copies, to be compared after the next compilation. THIRD.ZNS uses the name `total` again, so
    // kept tables that still shared storage with the compiler's would change.
    std::vector<SymbolEntry> main_symbols = debugged_module(0)->tables.symbols->slots;
    std::vector<SymbolEntry> other_symbols = debugged_module(1)->tables.symbols->slots;
    EXPECT_NE(symbol_kind(*debugged_module(0)->tables.symbols, "TOTAL"),
              symbol_kind(*debugged_module(1)->tables.symbols, "TOTAL$"))
        << "each module has its own table";

    std::ofstream(m_dir.file("THIRD.ZNS"), std::ios::binary) << "DECLARE SUB T()\nSUB T()\n total = 9\nEND SUB\n";
    ASSERT_EQ(compile_source_file(m_dir.file("THIRD.ZNS").c_str(), m_dir.file("ERR.TMP").c_str()), 0);
    for (int index : {0, 1}) {
        const std::vector<SymbolEntry>& kept = index == 0 ? main_symbols : other_symbols;
        EXPECT_EQ(std::memcmp(debugged_module(index)->tables.symbols->slots.data(), kept.data(),
                              kept.size() * sizeof(SymbolEntry)),
                  0)
            << "a compilation in between leaves module " << index << " alone";
    }

    // Makes module 1 current first, so that unloading it has to choose another current module.
    restore_module_tables(1);
    EXPECT_EQ(current_debug_tables(), &debugged_module(1)->tables);
    unload_module(1);
    EXPECT_EQ(current_debugged_module(), 0) << "the main module becomes current";
    EXPECT_EQ(loaded_module_count(), 1);
    ASSERT_EQ(load_debug_info(0, m_dir.dos_file("OTHER.ZNS").c_str(), &other_module), 1);
    EXPECT_EQ(add_debugged_module(other_module.module_file, std::move(other_module.tables)), 1) << "the free record";
    // Unloading leaves a free record at index 0, and compacting moves OTHER from 1 down to 0. An
    // index obtained before compact_module_table must not be used after it.
    unload_module(0);
    compact_module_table();
    EXPECT_EQ(module_table_size(), 1);
    EXPECT_EQ(find_debugged_module(m_dir.dos_file("OTHER.ZNX")), 0);

    free_all_debug_tables();
    EXPECT_EQ(loaded_module_count(), 0);
    EXPECT_EQ(live_global_blocks(), blocks_before) << "every block freed";
}

// Both procedures have a parameter n, which gives two locals of one name, and `total` and `Total`
// are one variable. The lists must come down to N and TOTAL, without the procedures A and B.
TEST_F(DebugInfo, TheVariableListsNameEachOfferedVariableOnce)
{
    std::ofstream(m_dir.file("TWO.ZNS"), std::ios::binary)
        << "DECLARE SUB A(n)\nDECLARE SUB B(n)\nSUB A(n)\n total = n\nEND SUB\nSUB B(n)\n Total = n + 1\nEND SUB\n";
    set_debug_build(true);
    ASSERT_EQ(compile_source_file(m_dir.file("TWO.ZNS").c_str(), m_dir.file("ERR.TMP").c_str()), 0);
    LoadedDebugInfo loaded;
    ASSERT_EQ(load_debug_info(0, m_dir.dos_file("TWO.ZNS").c_str(), &loaded), 1);
    HWND dialog = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 200, 200, 0, 0, 0, nullptr);
    CreateWindow("LISTBOX", "", WS_CHILD, 0, 0, 90, 90, dialog, 10, 0, nullptr);
    CreateWindow("COMBOBOX", "", WS_CHILD | CBS_DROPDOWN, 100, 0, 90, 90, dialog, 11, 0, nullptr);
    for (auto [control, kind] : {std::pair{10, VariableListControl::list_box}, {11, VariableListControl::combo_box}}) {
        SCOPED_TRACE(control);
        fill_variable_list(dialog, control, kind, loaded.tables);
        HWND list = GetDlgItem(dialog, control);
        bool is_combo = kind == VariableListControl::combo_box;
        std::vector<std::string> names;
        for (LRESULT i = 0, n = SendMessage(list, is_combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0); i < n; ++i) {
            // The list messages copy the whole text and are not told the buffer's size, so it must
            // be longer than any name in the source above.
            char name[64] = "";
            SendMessage(list, is_combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i), pointer_to_lparam(name));
            names.push_back(name);
        }
        // Sorted here, so the order in which the control lists the names is not part of the test.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"N", "TOTAL"})) << "the two parameters n appear once";
        EXPECT_TRUE(GetFocus() == list || IsChild(list, GetFocus())) << "a drop-down combo box passes it to its edit";
    }
    DestroyWindow(dialog);
    free_debug_tables(&loaded.tables);
}

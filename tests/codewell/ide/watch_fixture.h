// A debug build compiled by the test, its debug tables read back, and a
// variables block that the test fills: what the watches, Quick Watch and
// Modify Variable work on while the runtime stands at a statement.
#pragma once

#include "codewell/compiler/compiler_fixture.h"
#include "compiler_text.h"
#include "debug_tables.h"
#include "watch_lookup.h"
#include "support/module_debug_section.h"
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Record sizes follow from the declarations: Inner is 2 + 10 bytes, Outer
// 4 + 12 + 8 (Id at 0, Part at 4, Rate at 16).
inline constexpr int inner_size = 12;
inline constexpr int outer_size = 24;

inline const char* const watched_source = "CONST LIMIT = 5\n"
                                          "CONST GREETING$ = \"Hello\"\n"
                                          "TYPE Inner\n Code AS INTEGER\n Label AS STRING * 10\nEND TYPE\n"
                                          "TYPE Outer\n Id AS LONG\n Part AS Inner\n Rate AS REAL\nEND TYPE\n"
                                          "DIM total AS LONG\n"
                                          "DIM title AS STRING * 10\n"
                                          "DIM after AS LONG\n"
                                          "DIM note$\n"
                                          "DIM ratio AS REAL\n"
                                          "DIM small AS INTEGER\n"
                                          "DIM flag AS BYTE\n"
                                          "DIM grid(1 TO 4, 1 TO 5) AS LONG\n"
                                          "DIM rows(0 TO 9) AS Outer\n"
                                          "DIM words(1 TO 3) AS STRING * 8\n"
                                          "DIM item AS Outer\n"
                                          "DIM i AS LONG\n"
                                          "DIM k AS INTEGER\n"
                                          "DIM b AS BYTE\n"
                                          "DIM r AS REAL\n"
                                          "DIM s$\n"
                                          "DECLARE SUB Main(e, a$)\n"
                                          "DECLARE SUB Keep(p AS Outer)\n"
                                          "SUB Main(e, a$)\n"
                                          " total = e + LIMIT\n"
                                          "END SUB\n"
                                          "SUB Keep(p AS Outer)\n"
                                          " total = p.Id\n"
                                          "END SUB\n";

// The watched module compiled as a debug build in `dir`, its image and its
// tables read back; and a zero-filled variables block of its size.
struct WatchedModule {
    std::vector<uint8_t> image;
    ModuleDebugTables tables;
    HGLOBAL variables = 0;

    void build(testing_support::TempDir& dir)
    {
        bind_ferrovat();
        set_debug_build(true);
        std::string source = dir.file("MAIN.ZNS");
        std::ofstream(source, std::ios::binary) << watched_source;
        ASSERT_EQ(compile_source_file(source.c_str(), dir.file("ERR.TMP").c_str()), 0);
        set_debug_build(false);
        std::ifstream in(dir.file("MAIN.ZNX"), std::ios::binary);
        image.assign(std::istreambuf_iterator<char>(in), {});
        std::string error;
        ASSERT_EQ(read_debug_info(image, &tables, &error), DebugInfoError::none) << error;
        variables = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(g_emitter.global_data_size));
        ASSERT_NE(variables, 0);
    }
    void release()
    {
        free_debug_tables(&tables);
        if (variables)
            GlobalFree(variables);
        variables = 0;
    }

    // The variables-block offset of a module variable, as the compiler laid it out.
    int offset_of(const char* name) const { return testing_support::symbol_offset(image, name); }
    // The first instruction of a procedure of the module.
    int procedure_entry(const char* name) const
    {
        std::vector<uint8_t> table = testing_support::debug_table(image, DebugTable::Procedures);
        for (size_t at = 0; at + sizeof(ProcedureRecord) <= table.size(); at += sizeof(ProcedureRecord)) {
            ProcedureRecord p;
            std::memcpy(&p, &table[at], sizeof p);
            p.name[sizeof p.name - 1] = 0;
            if (names_equal(p.name, name))
                return p.entry;
        }
        ADD_FAILURE() << "no procedure " << name;
        return 0;
    }
    template <typename T>
    void put(int offset, T value)
    {
        auto* bytes = static_cast<uint8_t*>(GlobalLock(variables));
        std::memcpy(bytes + offset, &value, sizeof value);
        GlobalUnlock(variables);
    }
    void put_text(int offset, const char* text)
    {
        auto* bytes = static_cast<uint8_t*>(GlobalLock(variables));
        std::memcpy(bytes + offset, text, std::strlen(text) + 1);
        GlobalUnlock(variables);
    }
    std::vector<uint8_t> variable_bytes() const
    {
        const auto* bytes = static_cast<const uint8_t*>(GlobalLock(variables));
        std::vector<uint8_t> out(bytes, bytes + GlobalSize(variables));
        GlobalUnlock(variables);
        return out;
    }
};

class WatchTest : public CompilerTest, protected WatchedModule {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        build(m_dir);
        m_scope = {&tables, variables, procedure_entry("MAIN"), true};
    }
    void TearDown() override
    {
        release();
        CompilerTest::TearDown();
    }

    // The variables-block offset of a local of the procedure the scope stands in.
    int local_offset(const char* name) const
    {
        int local = find_current_local(m_scope, name);
        ValuePlace place;
        EXPECT_TRUE(local_place(tables, local, &place)) << name;
        return place.offset;
    }

    testing_support::TempDir m_dir;
    WatchScope m_scope;
};

// Types, records and arrays: descriptors, element offsets, field paths,
// the size limits and fixed-length strings.
#include "compiler_fixture.h"
#include "listing.h"
#include "symbols.h"
#include "types.h"

namespace {

// The tests compile a short source, compare its messages, then read the descriptors, symbols,
// listing and module data that this compilation left in the global tables.
class Types : public CompilerTest {
protected:
    std::vector<std::string> compile(const std::string& text)
    {
        compile_text("TEST.ZNS", text.c_str());
        return messages();
    }
    // A symbol's link is its index into g_types.arrays. It is -1 for an unknown name, so ask only
    // for an array that the last compile declared.
    const ArrayDescriptor& array(const char* name) { return g_types.arrays[symbol_link(g_compile.symbols, name)]; }
};

}  // namespace

TEST_F(Types, ArrayDescriptorsAndElementOffsets)
{
    ASSERT_EQ(compile("DIM a(3)\nDIM b(0 TO 2, 1 TO 4)\nDECLARE SUB M()\nSUB M()\n b(1, 1) = 7\nEND SUB"),
              std::vector<std::string>{});
    const ArrayDescriptor& a = array("A");
    EXPECT_EQ(a.dimension_count, 1);
    // A lone bound gives the upper limit and the lower one defaults to 1, so a(3) has three
    // elements.
    EXPECT_EQ(a.bounds[0].lower, 1);
    EXPECT_EQ(a.bounds[0].upper, 3);
    EXPECT_EQ(a.element_count, 3);
    // Both bounds are inclusive: (2 - 0 + 1) * (4 - 1 + 1) = 12.
    EXPECT_EQ(array("B").element_count, 12);
    // The three 4-byte elements of a fill offsets 0 to 11, so b begins at 12.
    EXPECT_EQ(symbol_value(g_compile.symbols, "B"), 12);
    // ((1 - 0) * 4 + (1 - 1)) * 4 + 12: the literal indexes are folded in place.
    Listing code = listing();
    // At run time this gives (1 * 4 + 0) * 4 + 12 = 28, kept in a temporary at 64: b ends at 60
    // and the SUB's return slot takes the next 4 bytes.
    EXPECT_EQ(Listing(code.begin() + 3, code.begin() + 13),
              (Listing{"PUSH_LONG 0", "PUSH_LONG 4", "OPERATOR 300", "PUSH_LONG 8", "OPERATOR 298", "PUSH_LONG 12",
                       "OPERATOR 300", "PUSH_LONG 16", "OPERATOR 298", "STORE_LONG 64:8"}));
    EXPECT_EQ(read_module_long(0), 1);
    EXPECT_EQ(read_module_long(8), 0);
    EXPECT_EQ(read_module_long(16), 12);
    // The 7 goes through the temporary: 9 in place of 8 marks 64 as holding the element's offset,
    // not the element itself.
    EXPECT_EQ(code[14], "STORE_LONG 64:9");
}

TEST_F(Types, RecordsAndFieldPaths)
{
    ASSERT_EQ(compile("TYPE P\n X AS INTEGER\n N AS STRING * 10\nEND TYPE\nTYPE Q\n H AS LONG\n IN AS P\nEND TYPE\n"
                      "DIM r AS Q\nDIM s AS STRING * 10\nDECLARE SUB M()\nSUB M()\n r.IN.N = \"abc\"\n"
                      " s = \"x\"\n i% = r.in.x + 1\n w = VARADS(r.IN.N)\nEND SUB"),
              std::vector<std::string>{});
    // Fields are packed without padding: 4 for H, then 2 + 10 for the nested P.
    EXPECT_EQ(record_type_size(find_record_type("Q")), 16);
    Listing code = listing();
    // r fills 0 to 15, s 16 to 25 and the return slot 26 to 29, which puts i% at 30 and w at 32.
    EXPECT_EQ(Listing(code.begin() + 3, code.begin() + 16),
              (Listing{// the field at 0 + 4 + 2; the string is never stored beyond its 10 bytes
                       "PUSH_STRING 0", "PUSH_LONG 4", "STORE_FIXSTR 6:8",
                       "PUSH_STRING 8", "PUSH_LONG 10", "STORE_FIXSTR 16:8",
                       "PUSH_INT 4:8", "PUSH_LONG 14", "OPERATOR 298", "STORE_INT 30:8",
                       "PUSH_ADDRESS 6:8", "STORE_LONG 32:8", "LABEL 0"}));
    // The constant pushed before STORE_FIXSTR is the declared length of the field.
    EXPECT_EQ(read_module_long(4), 10);
}

TEST_F(Types, ErrorsAndLimits)
{
    using V = std::vector<std::string>;
    // 157 fields of 256 bytes make 40,192 bytes, past the 32 K limit of a record.
    std::string forty_thousand = "TYPE T\n";
    for (int i = 0; i < 157; ++i)
        forty_thousand += " F" + std::to_string(i) + " AS STRING * 256\n";
    const struct { std::string source; V expected; } cases[] = {
        {forty_thousand + "END TYPE\nDIM x(2, 2, 2, 2, 2, 2)", {"Record size exceeds 32 K Bytes"}},
        // The data allocator refuses 32,767 bytes: so does DIM, with one error.
        {"DIM big(32767) AS BYTE\nDIM next(2, 2, 2, 2, 2, 2)", {"Array size exceeds 32 K Bytes : BIG"}},
        {"DIM fits(32766) AS BYTE", {}},
        {"TYPE T\n A AS LONG\n A AS INTEGER\nEND TYPE", {"double definition record element name : A"}},
        {"TYPE T\n A AS T\nEND TYPE", {"undefined record name : recursive definition is not allowed"}},
        {"TYPE T$\n A AS LONG\nEND TYPE", {"invalid record name : T$", "identifier cannot end with %, #, or $ : T$"}},
        {"DIM r AS NOSUCH", {"undefined record name : no record type definition given for NOSUCH"}},
        {"DIM a(3)\nDIM a(4)", {"double definition Array name : A", "invalid use of ARRAY name : A"}},
        {"DIM a(3)\nDECLARE SUB M()\nSUB M()\n x = a(1, 2)\nEND SUB", {"too many dimensions : A"}},
        {"DIM a(3, 3)\nDECLARE SUB M()\nSUB M()\n x = a(1)\nEND SUB", {"missing dimension(s) : A"}},
        {"DIM a(3)\nDECLARE SUB M()\nSUB M()\n x = a(\"1\")\nEND SUB", {"incompatible type : Dimension 1 : A"}},
        {"TYPE P\n X AS INTEGER\nEND TYPE\nDIM r AS P\nDECLARE SUB M()\nSUB M()\n x = r.Y\nEND SUB",
         {"invalid use of identifier : Y", "invalid record element name : Y"}},
        {"DECLARE SUB M()\nSUB M()\n x = 1 + 2.5 * i%\nEND SUB", {}},
        {"CONST N% = 3.7\nCONST L = 7\nTYPE T\n S AS STRING * L\nEND TYPE", {}},
    };
    // The sources reuse names such as T and a, and clean ones follow failing ones, so each compile
    // must start from empty tables and messages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.substr(0, 80));
        // The whole list is compared, so an extra, missing or reordered message fails the case.
        EXPECT_EQ(compile(c.source), c.expected);
    }
    compile("CONST N% = 3.7");
    // The % constant is cut to 3, not rounded to 4, and stored as two bytes, low byte first.
    EXPECT_EQ(module_data_bytes(), (std::vector<uint8_t>{3, 0}));
}

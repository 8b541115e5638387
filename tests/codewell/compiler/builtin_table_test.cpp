// The built-in table against the code table it must agree with, and the
// system library's answers that the compiler relies on.
#include "ferrovat/builtin_table.h"
#include "compiler_fixture.h"

#include <set>
#include <string>

TEST(BuiltinTable, CodesAndShapesAgreeWithTheCodeTable)
{
    // code, argument letters, result letter: samples from every block of the table.
    const struct { int code; const char* arguments; char result; } expected[] = {
        {1001, "S", 'S'},     {1002, "SNN", 'S'},  {1007, "S", 'R'},     {1010, "NC", 'S'},
        {1015, "NSS", 'N'},   {1018, "", 'S'},     {1027, "SSN", 'N'},   {1030, "SS", 'N'},
        {1048, "SX", 'N'},    {1049, "S", 'R'},    {1083, "SSSS", 'N'},  {1110, "SV", 'N'},
        {1127, "A", 'N'},     {1144, "XNN", 'S'},  {1156, "", 'R'},      {1157, "X", 'R'},
        {1186, "N", 'N'},     {1204, "SNNN", 'N'}, {1234, "NN", 'R'},    {1250, "SSSNSS", 'N'},
        {1251, "NNSNSS", 'N'}, {1306, "NNSSNS", 'N'}, {1313, "NS", 'N'},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.code);
        const BuiltinFunction* f = find_builtin_function(e.code);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->arguments, e.arguments);
        EXPECT_EQ(f->result, e.result);
    }
    EXPECT_EQ(find_builtin_function(1000), nullptr);
    EXPECT_EQ(find_builtin_function(1314), nullptr);
}

namespace {

class SystemLibraryTest : public CompilerTest {
protected:
    // The name of a string id in the library's string table.
    static std::string name_of(int id)
    {
        char buffer[64] = {};
        g_system_library.load_name(g_system_library.instance, id, buffer, sizeof buffer);
        return buffer;
    }
};

}  // namespace

TEST(BuiltinTable, NamesOfGeneratedScriptsAndCommandKeywords)
{
    const struct { int code; const char* name; } names[] = {
        {1001, "GetCurText$"}, {1006, "STR$"}, {1007, "Val"}, {1038, "AddLine"}, {1046, "SetString"},
        {1047, "GetString$"}, {1048, "SetVal"}, {1049, "GetVal"}, {1127, "SIZEOF"}, {1182, "WinGetHandle"},
        {1251, "PanelAccess"}, {1252, "PanelLink"}, {1254, "PanelGotoRow"}, {1256, "PanelRequest"},
        {1257, "PanelNext"}, {1258, "PanelPrior"}, {1259, "PanelFirst"}, {1260, "PanelLast"},
        {1270, "PanelSetOrderBy"},
    };
    for (const auto& n : names)
        EXPECT_EQ(find_builtin_function(n.code)->name, n.name) << n.code;
    const struct { int code; const char* keyword; } keywords[] = {
        {2001, "CHAIN"}, {2011, "MESSAGE"}, {2065, "SQLCONNECT2"}, {2068, "MDIARRANGE"}, {2069, "SCRIPT"},
        {2070, "CSCRIPT"}, {2071, ""},
    };
    for (const auto& k : keywords)
        EXPECT_EQ(find_system_command(k.code)->keyword, k.keyword) << k.code;
    // A script names them without regard to case, in one name space.
    std::set<std::string> seen;
    auto add = [&](std::string_view name) {
        std::string upper(name);
        for (auto& c : upper)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(upper.empty() || seen.insert(upper).second) << upper;
    };
    for (const auto& f : builtin_functions)
        add(f.name);
    for (const auto& c : system_commands)
        add(c.keyword);
}

TEST_F(SystemLibraryTest, NamesComeFromTheLibraryStringTable)
{
    EXPECT_EQ(name_of(1001), "GetCurText$");
    EXPECT_EQ(name_of(1313), "SaveForm");
    EXPECT_EQ(name_of(2065), "SQLCONNECT2");
    EXPECT_EQ(name_of(2071), "");
    EXPECT_EQ(name_of(1000), "");
}

// The string blocks are laid out when the library is built: every name
// reads back at its own code, and the ids between and around the two
// ranges within their blocks read as empty.
TEST_F(SystemLibraryTest, EveryNameReadsBackAtItsCode)
{
    for (const auto& f : builtin_functions)
        EXPECT_EQ(name_of(f.code), f.name) << f.code;
    for (const auto& c : system_commands)
        EXPECT_EQ(name_of(c.code), c.keyword) << c.code;
    for (int id : {first_builtin_function / 16 * 16, last_builtin_function + 1, first_system_command / 16 * 16})
        EXPECT_EQ(name_of(id), "") << id;
}

TEST_F(SystemLibraryTest, RangesCountsTypesAndDefaults)
{
    const SystemLibrary& l = g_system_library;
    EXPECT_EQ(l.function_first, 1000);
    EXPECT_EQ(l.function_last, 1314);
    EXPECT_EQ(l.command_first, 2000);
    EXPECT_EQ(l.command_last, 2072);
    auto SysDll_FuncMin = l.function_min;
    auto SysDll_FuncMax = l.function_max;
    auto SysDll_FuncType = l.function_type;
    auto SysDll_ComMin = l.command_min;
    auto SysDll_ComMax = l.command_max;
    auto SysDll_ComType = l.command_type;
    auto SysDll_OptParam = l.optional_parameter;

    EXPECT_EQ(SysDll_FuncMax(1002 - 1001), 3);
    EXPECT_EQ(SysDll_FuncMin(1002 - 1001), 3);
    EXPECT_EQ(SysDll_FuncType(1002 - 1001, 0), 2);
    EXPECT_EQ(SysDll_FuncType(1002 - 1001, 1), 1);
    EXPECT_EQ(SysDll_FuncType(1010 - 1001, 1), 0);  // a character: text or number
    EXPECT_EQ(SysDll_FuncType(1002 - 1001, 3), 0);  // beyond the arguments

    // WinGetHandle() stands for the form window: its text argument has a default.
    EXPECT_EQ(SysDll_FuncMin(1182 - 1001), 0);
    EXPECT_EQ(SysDll_FuncMax(1182 - 1001), 1);
    LONG value = 7;
    char text[258] = "x";
    EXPECT_EQ(SysDll_OptParam(8, 1182, 1, &value, text), 2);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(SysDll_OptParam(8, 1057, 2, &value, text), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(SysDll_OptParam(8, 1002, 1, &value, text), 0);

    EXPECT_EQ(SysDll_ComMax(2052 - 2001), 3);  // FORMUPDATE: number, two texts
    EXPECT_EQ(SysDll_ComType(2052 - 2001, 0), 1);
    EXPECT_EQ(SysDll_ComMin(2028 - 2001), 1);  // SETCHECK: the names to uncheck may go
    EXPECT_EQ(SysDll_ComMax(2004 - 2001), 0);
}

TEST(SystemLibraryBinding, FailsCleanlyWithoutTheLibrary)
{
    // The binding is program-wide: a test before this one may have bound the
    // library (the fixtures bind it again when they need it).
    free_system_library(g_system_library.library);
    EXPECT_EQ(bind_system_library_from("C:\\NOWHERE\\FERROVAT.DLL"), 0);
    EXPECT_FALSE(system_library_bound());
    EXPECT_EQ(compile_source_file("C:\\NOWHERE\\A.ZNS", nullptr), 1);
}

// The library answers from tables of its own, made from the shared table
// when it is built: every built-in's counts and types read back as the
// shared table has them, and an index outside the table has none.
TEST_F(SystemLibraryTest, EveryCountAndTypeReadsBackAsTheTableHasIt)
{
    const SystemLibrary& l = g_system_library;
    struct Side {
        int kind;
        int first;
        int size;
        SysDllCountProc min, max;
        SysDllTypeProc type;
    };
    const Side sides[] = {{function_symbol_kind, first_builtin_function, static_cast<int>(std::size(builtin_functions)),
                           l.function_min, l.function_max, l.function_type},
                          {command_symbol_kind, first_system_command, static_cast<int>(std::size(system_commands)),
                           l.command_min, l.command_max, l.command_type}};
    auto check = [](const Side& side, int code, std::string_view arguments) {
        SCOPED_TRACE(code);
        int index = code - side.first;
        int count = static_cast<int>(arguments.size());
        EXPECT_EQ(side.max(index), count);
        EXPECT_EQ(side.min(index), minimum_argument_count(side.kind, code, count));
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(side.type(index, i), argument_type_code(arguments[static_cast<size_t>(i)])) << i;
        EXPECT_EQ(side.type(index, count), 0);
    };
    for (const auto& f : builtin_functions)
        check(sides[0], f.code, f.arguments);
    for (const auto& c : system_commands)
        check(sides[1], c.code, c.arguments);
    for (const Side& side : sides)
        for (int index : {-1, side.size}) {
            SCOPED_TRACE(index);
            EXPECT_EQ(side.max(index), 0);
            EXPECT_EQ(side.min(index), 0);
            EXPECT_EQ(side.type(index, 0), 0);
        }
}

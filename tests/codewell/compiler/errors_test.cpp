// Compile errors: messages, positions, the abort report, the limit of 50,
// and the error file read back; include files and their errors.
#include "compiler_fixture.h"
#include "listing.h"
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>

namespace {

class Errors : public CompilerTest {
protected:
    std::vector<std::string> compile(const std::string& text)
    {
        compile_text("TEST.ZNS", text.c_str());
        return messages();
    }
};

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::string sub_head = "DECLARE SUB M()\nSUB M()\n";

}  // namespace

TEST_F(Errors, MessagesOfTheParts)
{
    using V = std::vector<std::string>;
    const struct { std::string source; V expected; } cases[] = {
        {sub_head + "x = a > b\nEND SUB", {"invalid use of char : '>'", "Compilation Aborted",
                                           "expecting : END SUB or FUNCTION"}},
        {sub_head + "IF a THEN\nEND IF\nEND SUB", {"invalid use of reserved word : THEN", "Compilation Aborted",
                                                  "expecting : END SUB or FUNCTION"}},
        {sub_head + "FOR i = 1 TO 10\nNEXT j\nEND SUB", {"invalid use of identifier : J", "expecting : I"}},
        {sub_head + "x$ = \"a\" + 1\nEND SUB", {"incompatible type : integer 1"}},
        {sub_head + "y$ = a$ - b$\nEND SUB", {"invalid expression"}},
        {sub_head + "x = 1", {"Syntax Error : unexpected end of file", "Compilation Aborted",
                             "expecting : END SUB or FUNCTION"}},
        {sub_head + "IF x > 1 THEN\nELSEIF\nEND SUB", {"invalid use of reserved word : ELSEIF", "Compilation Aborted",
                                                    "expecting : END IF", "expecting : END SUB or FUNCTION"}},
        {"= 5", {"invalid use of char : '='", "Compilation Aborted"}},
        {"\"" + std::string(40, 'A') + "\"", {"invalid use of string : \"" + std::string(28, 'A') + "...\"",
                                             "Compilation Aborted"}},
        {"DIM c(2, 2, 2, 2, 2, 2)", {"invalid array definition : can't have more than 5 dimensions"}},
        {"DIM d(-1 TO 3)", {"invalid array definition : invalid bound value"}},
        {"CONST S$ = 5", {"incompatible type : integer 5"}},
        {"CONST N = \"x\"", {"incompatible type : string 'x'"}},
        // The misuse error goes by the kind of the name, not of its text.
        {"TYPE T\n A AS INTEGER\nEND TYPE\nDIM R AS T\nCONST R = 1\nCONST T = 2",
         {"invalid use of record name : double definition : 'R'",
          "invalid use of record definition name : double definition : 'T'"}},
        {"TYPE T\n A AS STRING * 300\nEND TYPE", {"invalid type : string length must be less than 257"}},
        {"TYPE T\n A AS STRING * 20000\n B AS STRING * 20000\nEND TYPE", {"invalid type : string length must be less than 257",
                                                                       "invalid type : string length must be less than 257"}},
        {sub_head + "GOTO Nowhere\nEND SUB", {"undefined label : NOWHERE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(compile(c.source), c.expected);
    }
}

TEST_F(Errors, PositionsAndTheLimitOf50)
{
    compile(sub_head + "x = 1\n  y$ = 2\nEND SUB");
    ASSERT_EQ(g_compile.error_count, 1);
    EXPECT_EQ(error_record(0)->line, 4);
    EXPECT_EQ(error_record(0)->column, 7);
    EXPECT_STREQ(error_record(0)->path, "TEST.ZNS");

    std::string many = sub_head;
    for (int i = 0; i < 60; ++i)
        many += "s$ = 1\n";
    auto m = compile(many + "END SUB");
    ASSERT_EQ(m.size(), 52u);
    EXPECT_EQ(m[50], "incompatible type : integer 1");
    EXPECT_EQ(m[51], "max of 50 errors exceeded");
}

TEST_F(Errors, ErrorFileRoundTrip)
{
    testing_support::TempDir dir;
    std::string source = dir.file("BAD.ZNS");
    std::string error_file = dir.file("BAS$$$.TMP");
    write_file(source, sub_head + "a$ = 1\nb$ = 2\nEND SUB\n");
    EXPECT_EQ(compile_source_file(source.c_str(), error_file.c_str()), 2);
    std::string bytes = read_file(error_file);
    ASSERT_EQ(bytes.size(), 2 * sizeof(ErrorRecord));
    ErrorRecord r[2];
    std::memcpy(r, bytes.data(), bytes.size());
    EXPECT_EQ(r[0].line, 3);
    EXPECT_EQ(r[1].line, 4);
    EXPECT_STREQ(r[1].message, "incompatible type : integer 2");
    EXPECT_NE(std::string(r[0].path).find("BAD.ZNS"), std::string::npos);
    EXPECT_FALSE(std::ifstream(dir.file("BAD.ZNX")).good());

    // A source that cannot be opened is a failure, never 0 errors.
    EXPECT_EQ(compile_source_file(dir.file("MISSING.ZNS").c_str(), error_file.c_str()), 1);
}

TEST_F(Errors, IncludeFilesNestedTwoDeep)
{
    testing_support::TempDir dir;
    write_file(dir.file("A.INC"), "CONST A1 = 1\n$INCLUDE: \"B.INC\"\nCONST A2 = 2\n");
    write_file(dir.file("B.INC"), "CONST B1 = 3\n");
    write_file(dir.file("BAD.TXT"), "");
    std::string source = dir.file("MAIN.ZNS");
    write_file(source, "$INCLUDE: \"A.INC\"\nCONST M1 = 4\n$INCLUDE: \"BAD.TXT\"\n$INCLUDE: \"NONE.INC\"\n");
    compile_source_file(source.c_str(), dir.file("ERR.TMP").c_str());
    EXPECT_EQ(messages(), (std::vector<std::string>{"invalid include file name : BAD.TXT : .INC extension expected",
                                                    "invalid include file name : Cannot open file NONE.INC"}));
    // Each parse ends with STOP; the constants follow in reading order.
    EXPECT_EQ(listing(), (Listing{"PUSH_LONG 0", "PUSH_LONG 4", "STOP 0", "PUSH_LONG 8", "STOP 0", "PUSH_LONG 12",
                                  "STOP 0"}));
    EXPECT_EQ(g_compile.source_files, (std::vector<std::string>{"MAIN.ZNS", "A.INC", "B.INC"}));
}

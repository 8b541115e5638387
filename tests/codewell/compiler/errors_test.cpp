// Compile errors: messages, positions, the abort report, the limit of 50,
// and the error file read back; include files and their errors.
#include "compiler_fixture.h"
#include "listing.h"
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>

namespace {

// Compiles small ZNS sources and compares the errors they leave with the exact messages, lines and
// columns expected. Sources reach the compiler by two routes: compile() hands over a text in
// memory, while the tests on error files, includes and raw bytes write real files to a temporary
// directory and call compile_source_file(), which also writes the error records to a file. Either
// way the records stay in g_compile, where messages() and error_record() read them, so the checks
// must come before the next compilation.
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
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // compiler opens it. Binary mode keeps line ends, NULs and high bytes as given, and a file of
    // the same name is overwritten, which the loops below rely on when they reuse one source name.
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator. A file that cannot be opened gives an
    // empty string, so callers check the size before they copy records out of it.
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::string sub_head = "DECLARE SUB M()\nSUB M()\n";

}  // namespace

TEST_F(Errors, MessagesOfTheParts)
{
    using V = std::vector<std::string>;
    // Each expected list is complete and in order, and an empty one means the source must compile
    // without errors. Where "Compilation Aborted" appears, the parser gave up, and the "expecting"
    // lines after it name the blocks still open, innermost first: END IF before END SUB. Without
    // it, parsing went on, as with the two overlong strings in one TYPE that give two errors.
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
        // Built-ins that move a variable's bytes take a record: nothing else
        // reaches them by reference.
        {"TYPE T\n A AS INTEGER\nEND TYPE\nDIM R AS T\n" + sub_head +
             "x = FileReadBytes(1, R)\nx = StoreGlobal(\"G\", R)\nEND SUB",
         {}},
        {sub_head + "x = FileReadBytes(1, i%)\nx = StoreGlobal(\"G\", s$)\nx = LoadGlobal(\"G\", 5)\nEND SUB",
         {"incompatible type : parameter 2 : FILEREADBYTES", "incompatible type : parameter 2 : STOREGLOBAL",
          "incompatible type : parameter 2 : LOADGLOBAL"}},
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
    // The 60 bad assignments do not leave 60 records: the last type error sits at index 50 and the
    // message about the limit at index 51, which makes 52 and ends the list. The assertion also
    // guards the two indexed reads below.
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
    // The error file is a bare array of ErrorRecord with no header. The size must be asserted
    // first, because the copy below takes its length from the file and r has room for two records.
    ASSERT_EQ(bytes.size(), 2 * sizeof(ErrorRecord));
    ErrorRecord r[2];
    std::memcpy(r, bytes.data(), bytes.size());
    EXPECT_EQ(r[0].line, 3);
    EXPECT_EQ(r[1].line, 4);
    EXPECT_STREQ(r[1].message, "incompatible type : integer 2");
    EXPECT_NE(std::string(r[0].path).find("BAD.ZNS"), std::string::npos);
    // With errors in the source, no module may appear beside it.
    EXPECT_FALSE(std::ifstream(dir.file("BAD.ZNX")).good());

    // A source that cannot be opened is a failure, never 0 errors.
    EXPECT_EQ(compile_source_file(dir.file("MISSING.ZNS").c_str(), error_file.c_str()), 1);
}

TEST_F(Errors, IncludeFilesNestedTwoDeep)
{
    testing_support::TempDir dir;
    // The constants are read as A1, B1, A2, M1, giving the operands 0, 4, 8 and 12 in the listing.
    // The first STOP follows B1, where B.INC ends inside A.INC.
    write_file(dir.file("A.INC"), "CONST A1 = 1\n$INCLUDE: \"B.INC\"\nCONST A2 = 2\n");
    write_file(dir.file("B.INC"), "CONST B1 = 3\n");
    // The file exists, so its refusal comes from the extension and not from a failed open.
    write_file(dir.file("BAD.TXT"), "");
    std::string source = dir.file("MAIN.ZNS");
    write_file(source, "$INCLUDE: \"A.INC\"\nCONST M1 = 4\n$INCLUDE: \"BAD.TXT\"\n$INCLUDE: \"NONE.INC\"\n");
    compile_source_file(source.c_str(), dir.file("ERR.TMP").c_str());
    EXPECT_EQ(messages(), (std::vector<std::string>{"invalid include file name : BAD.TXT : .INC extension expected",
                                                    "invalid include file name : Cannot open file NONE.INC"}));
    // Each parse ends with STOP; the constants follow in reading order.
    EXPECT_EQ(listing(), (Listing{"PUSH_LONG 0", "PUSH_LONG 4", "STOP 0", "PUSH_LONG 8", "STOP 0", "PUSH_LONG 12",
                                  "STOP 0"}));
    // Names are kept without their directory, in the order the files were opened; the two refused
    // includes leave no entry.
    EXPECT_EQ(g_compile.source_files, (std::vector<std::string>{"MAIN.ZNS", "A.INC", "B.INC"}));
}

// An include file that is already being read (a file including itself, or
// a loop through others) and nesting deeper than 16 files are refused, each
// with an error at the include line of the file that names it; the
// compilation goes on and ends.
TEST_F(Errors, IncludeLoopsAndDeepNestingAreRefused)
{
    testing_support::TempDir dir;
    write_file(dir.file("SELF.INC"), "CONST S1 = 1\n$INCLUDE: \"SELF.INC\"\n");
    write_file(dir.file("A.INC"), "$INCLUDE: \"B.INC\"\n");
    write_file(dir.file("B.INC"), "CONST B1 = 2\n\n$INCLUDE: \"a.inc\"\n");
    for (int level = 1; level <= 17; ++level)
        write_file(dir.file("L" + std::to_string(level) + ".INC"),
                   level < 17 ? "$INCLUDE: \"L" + std::to_string(level + 1) + ".INC\"\n" : "CONST DEEP = 3\n");
    const struct {
        const char* include;
        const char* message;
        const char* file;
        int line;
    } cases[] = {
        {"SELF.INC", "invalid include file name : SELF.INC is already being read", "SELF.INC", 2},
        {"A.INC", "invalid include file name : a.inc is already being read", "B.INC", 3},
        {"L1.INC", "invalid include file name : include files nested more than 16 deep : L17.INC", "L16.INC", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.include);
        std::string source = dir.file("MAIN.ZNS");
        write_file(source, std::string("$INCLUDE: \"") + c.include + "\"\nCONST M1 = 4\n");
        std::string error_file = dir.file("ERR.TMP");
        EXPECT_EQ(compile_source_file(source.c_str(), error_file.c_str()), 1);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        std::string bytes = read_file(error_file);
        ASSERT_EQ(bytes.size(), sizeof(ErrorRecord));
        ErrorRecord r;
        std::memcpy(&r, bytes.data(), sizeof r);
        EXPECT_EQ(r.line, c.line);
        // The record must name the file that holds the refused include line, not MAIN.ZNS where
        // the chain began. A search is enough, since the path may carry a directory.
        EXPECT_NE(std::string(r.path).find(c.file), std::string::npos) << r.path;
    }
}

// Bytes 128 to 255 are Windows characters: letters in names, anything in
// strings and comments, an invalid character elsewhere; a NUL byte is an
// invalid character wherever it stands and the source goes on after it.
// Each is reported at its own line and column.
TEST_F(Errors, SourceBytesOutsideAscii)
{
    using namespace std::string_literals;
    // Line and column are 0 where no error is expected and are then not compared. The bodies with
    // a NUL need the s suffix: a plain literal converted to a string would stop at the NUL and
    // lose the rest.
    const struct {
        const char* name;
        std::string body;
        std::vector<std::string> messages;
        int line, column;
    } cases[] = {
        {"string", " x$ = \"caf\xE9 \x80\x9F\xFF\"\n", {}, 0, 0},
        {"comment", " x = 1 ' \x80\xA9\n", {}, 0, 0},
        {"name", " caf\xE9 = 1\n", {}, 0, 0},
        {"byte 128", " x = 1 \x80\n", {"invalid use of char : character 128"}, 3, 8},
        {"byte 215", " x = 2 \xD7\n", {"invalid use of char : character 215"}, 3, 8},
        {"NUL", " x = 1\0\n x$ = 2\n"s, {"invalid use of char : character 0", "incompatible type : integer 2"}, 3,
         7},
        {"NUL in a string", " x$ = \"a\0b\"\n"s, {"invalid use of char : character 0"}, 3, 9},
    };
    testing_support::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string source = dir.file("BYTES.ZNS");
        // These sources go through a file because compile() passes a C string, which would end at
        // the first NUL.
        write_file(source, sub_head + c.body + "END SUB\n");
        compile_source_file(source.c_str(), dir.file("ERR.TMP").c_str());
        EXPECT_EQ(messages(), c.messages);
        if (!c.messages.empty()) {
            EXPECT_EQ(error_record(0)->line, c.line);
            // Here the column counts the offending byte itself: in " x = 1 \x80" seven characters
            // come first and the byte is the eighth, so 8.
            EXPECT_EQ(error_record(0)->column, c.column);
        }
    }
}

// The module file byte for byte against its layout: header, sections,
// event and procedure entries, and the debug section with its tables.
#include "compiler_fixture.h"
#include "procedures.h"
#include "support/temp_dir.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

void write_file(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

template <typename T>
T record_at(const std::string& bytes, size_t offset)
{
    T value{};
    if (offset + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

const char* program =
    "TYPE P\n X AS INTEGER\n N AS STRING * 10\nEND TYPE\n"
    "DIM a(3) AS P\n"
    "DECLARE SUB D(@x, y$) LIB \"USER.EXE GetTickCount\"\n"
    "DECLARE FUNCTION L%(s$, r AS P) LIBC \"MSVCRT strlen\"\n"
    "EXTERN DECLARE SUB Paint(k) \"tools\"\n"
    "DECLARE SUB Main(e%)\n"
    "SUB Main(e%)\n x = 1\n a(1).X = e%\nEND SUB\n";

class ModuleFile : public CompilerTest {
protected:
    testing_support::TempDir dir;

    std::string build(const char* text, bool debug)
    {
        set_debug_build(debug);
        std::string source = dir.file("PROG.ZNS");
        write_file(source, text);
        EXPECT_EQ(compile_source_file(source.c_str(), dir.file("ERR.TMP").c_str()), 0) << messages()[0];
        return read_file(dir.file("PROG.ZNX"));
    }

    // The lines that the stops of a debug build of the text show, in the
    // order of their instructions.
    static std::vector<int> stop_lines(const std::string& text)
    {
        set_debug_build(true);
        EXPECT_EQ(compile_text("TEST.ZNS", text.c_str()), 0);
        finish_line_table();
        std::vector<int> lines;
        for (size_t i = 0; i < g_emitter.lines.size(); ++i)
            if (g_emitter.lines[i].flags & line_statement_mark)
                lines.push_back(g_emitter.lines[i].line);
        return lines;
    }

    // The lines that the stops show while the last SUB of the text is
    // stepped through: each test takes the next of the answers (true goes
    // into the body or round again), and the walk ends at the SUB's RETURN.
    static std::vector<int> stepped_lines(const std::string& text, const std::vector<bool>& answers,
                                          std::vector<int>* stop_indexes = nullptr)
    {
        stop_lines(text);
        std::vector<int> shown;
        size_t answered = 0;
        int at = g_procedures.procedures.back().entry;
        for (int steps = 0; steps < 1000 && at >= 0 && at < static_cast<int>(g_emitter.code.size()); ++steps) {
            const Instruction& in = g_emitter.code[at];
            auto op = static_cast<Opcode>(in.opcode);
            if (g_emitter.lines[at].flags & line_statement_mark) {
                shown.push_back(g_emitter.lines[at].line);
                if (stop_indexes)
                    stop_indexes->push_back(at);
            }
            if (op == Opcode::RETURN)
                break;
            if (op == Opcode::JUMP_IF_FALSE)
                at = answered < answers.size() && answers[answered++] ? at + 1 : in.operand;
            else if (op == Opcode::JUMP)
                at = in.operand;
            else
                ++at;
        }
        EXPECT_EQ(answered, answers.size()) << "every test answered once";
        return shown;
    }
};

}  // namespace

TEST_F(ModuleFile, ReleaseBuild)
{
    std::string bytes = build(program, false);
    auto h = record_at<ModuleFileHeader>(bytes, 0);
    EXPECT_EQ(h.marker1, -2);
    EXPECT_EQ(h.marker2, -1);
    EXPECT_EQ(std::string(h.magic, 4), std::string("ZNX\0", 4));
    EXPECT_EQ(h.version, 200);
    EXPECT_EQ(h.one, 1);
    const auto& s = h.sections;
    EXPECT_EQ(s[0].offset, 96u);
    EXPECT_EQ(s[0].size, static_cast<uint32_t>(g_emitter.module_data_size));
    EXPECT_EQ(s[1].size, static_cast<uint32_t>(g_emitter.global_data_size));
    EXPECT_EQ(s[1].offset, 0u);
    EXPECT_EQ(s[2].offset, 96 + s[0].size);
    EXPECT_EQ(s[2].size, g_emitter.code.size() * 4);
    EXPECT_EQ(std::memcmp(bytes.data() + s[2].offset, g_emitter.code.data(), s[2].size), 0);
    // Events: Main with its entry, Paint with entry 0; LIB procedures have none.
    ASSERT_EQ(s[3].size, 2 * sizeof(EventEntry));
    EXPECT_EQ(s[3].offset, s[2].offset + s[2].size);
    auto e0 = record_at<EventEntry>(bytes, s[3].offset);
    auto e1 = record_at<EventEntry>(bytes, s[3].offset + 26);
    EXPECT_STREQ(e0.name, "PAINT");
    EXPECT_EQ(e0.entry, 0);
    EXPECT_EQ(e0.parameter_count, 1);
    EXPECT_STREQ(e1.name, "MAIN");
    EXPECT_EQ(e1.entry, 1);
    EXPECT_EQ(e1.parameter_count, 1);
    ASSERT_EQ(s[4].size, 3 * sizeof(ProcEntry));
    EXPECT_EQ(s[4].offset, s[3].offset + s[3].size);
    auto d = record_at<ProcEntry>(bytes, s[4].offset);
    EXPECT_STREQ(d.text, "USER.EXE GetTickCount");
    EXPECT_EQ(d.result_type, 0);
    EXPECT_EQ(d.parameter_count, 2);
    EXPECT_EQ(d.library_kind, 0);
    EXPECT_EQ(+d.parameters[0].type, 1);
    EXPECT_EQ(+d.parameters[0].by_reference, 1);
    EXPECT_EQ(+d.parameters[1].type, 2);
    EXPECT_EQ(+d.parameters[1].by_reference, 0);
    auto l = record_at<ProcEntry>(bytes, s[4].offset + 180);
    EXPECT_EQ(l.result_type, 10);
    EXPECT_EQ(l.library_kind, 1);
    EXPECT_EQ(+l.parameters[1].type, 9);
    EXPECT_EQ(+l.parameters[1].by_reference, 1);  // a record is always by reference
    auto p = record_at<ProcEntry>(bytes, s[4].offset + 360);
    EXPECT_STREQ(p.text, "PAINT@TOOLS.ZNX");
    EXPECT_EQ(p.library_kind, 2);
    for (int i : {5, 6, 7, 8, 9})
        EXPECT_EQ(s[i].size + s[i].offset, 0u) << i;
    EXPECT_EQ(bytes.size(), s[4].offset + s[4].size);
}

TEST_F(ModuleFile, ModuleWithoutProcedures)
{
    std::string bytes = build("CONST A = 1", false);
    auto h = record_at<ModuleFileHeader>(bytes, 0);
    const auto& s = h.sections;
    EXPECT_EQ(s[0].size, 4u);
    EXPECT_EQ(s[2].size, 8u);  // the constant's push and STOP
    EXPECT_EQ(s[3].size, 0u);
    EXPECT_EQ(s[4].size, 0u);
    EXPECT_EQ(s[3].offset, s[2].offset + s[2].size);
    EXPECT_EQ(s[4].offset, s[3].offset);
    EXPECT_EQ(bytes.size(), 96u + 4 + 8);
}

TEST_F(ModuleFile, DebugBuild)
{
    std::string release = build(program, false);
    std::string bytes = build(program, true);
    auto h = record_at<ModuleFileHeader>(bytes, 0);
    EXPECT_EQ(h.version, -200);
    const auto& s = h.sections;
    size_t end_of_procs = s[4].offset + s[4].size;
    EXPECT_EQ(bytes.substr(16, 40), release.substr(16, 40));     // sections 0 to 4
    EXPECT_EQ(bytes.substr(96, end_of_procs - 96), release.substr(96));
    EXPECT_EQ(s[8].offset, end_of_procs);
    auto dh = record_at<DebugSectionHeader>(bytes, s[8].offset);
    EXPECT_EQ(dh.version, 200);
    SectionEntry t[10];  // the header's own copy is not aligned
    std::memcpy(t, dh.tables, sizeof t);
    EXPECT_EQ(t[0].offset, end_of_procs + 86);
    EXPECT_EQ(t[0].size, g_emitter.code.size() * 4);
    EXPECT_EQ(t[1].size, g_compile.symbols.count * 28u);
    EXPECT_EQ(t[2].size, g_compile.symbols.count * 2u);
    EXPECT_EQ(t[3].size, 26u);
    EXPECT_EQ(t[4].size, 2 * 30u);
    EXPECT_EQ(t[5].size, 32u);
    EXPECT_EQ(t[6].size, 128u);
    EXPECT_EQ(t[7].size, 6 * 30u);  // D 2, L% 2, Paint 1, Main 1
    EXPECT_EQ(t[8].size, 4 * 38u);
    EXPECT_EQ(t[9].size + t[9].offset, 0u);
    uint32_t total = 0;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(t[i].offset, i == 0 ? end_of_procs + 86 : t[i - 1].offset + t[i - 1].size) << i;
        total += t[i].size;
    }
    EXPECT_EQ(s[8].size, total);
    EXPECT_EQ(bytes.size(), end_of_procs + 86 + total);
    // The debugger walks the chains: a word is nonzero where an element follows.
    auto type = record_at<RecordTypeEntry>(bytes, t[3].offset);
    EXPECT_STREQ(type.name, "P");
    EXPECT_EQ(type.size, 12);
    EXPECT_NE(type.first_element, 0);
    auto x = record_at<RecordElement>(bytes, t[4].offset);
    auto n = record_at<RecordElement>(bytes, t[4].offset + 30);
    EXPECT_STREQ(x.name, "X");
    EXPECT_NE(x.next, 0);
    EXPECT_STREQ(n.name, "N");
    EXPECT_EQ(n.next, 0);
    EXPECT_EQ(n.size, 10);
    EXPECT_EQ(n.record_type, -1);
    auto files = bytes.substr(t[6].offset, 128);
    EXPECT_STREQ(files.c_str(), "PROG.ZNS");
    auto main_proc = record_at<ProcedureRecord>(bytes, t[8].offset + 3 * 38);
    EXPECT_STREQ(main_proc.name, "MAIN");
    EXPECT_EQ(main_proc.entry, 1);
    // Every line entry carries flags 0 or the statement mark, never a breakpoint.
    for (uint32_t i = 0; i < t[0].size; i += 4)
        EXPECT_EQ(bytes[t[0].offset + i] & ~2, 0);
}

TEST_F(ModuleFile, AModuleThatCannotBeWrittenFails)
{
    ASSERT_EQ(mkdir(dir.file("PROG.ZNX").c_str(), 0700), 0);
    std::string source = dir.file("PROG.ZNS");
    write_file(source, "CONST A = 1");
    EXPECT_GT(compile_source_file(source.c_str(), dir.file("ERR.TMP").c_str()), 0);
    EXPECT_EQ(read_file(dir.file("ERR.TMP")).size(), sizeof(ErrorRecord));
}

// A source in a directory with an accented letter, named in the Windows
// character set (UTF-8 on the host), is read and its module written beside it.
TEST_F(ModuleFile, ASourceInADirectoryWithAccentedLettersCompiles)
{
    ASSERT_EQ(mkdir(dir.file("Donn\xC3\xA9" "es").c_str(), 0700), 0);
    write_file(dir.file("Donn\xC3\xA9" "es/PROG.ZNS"), "DECLARE SUB M()\nSUB M()\n x = 1\nEND SUB\n");
    std::string source = testing_support::dos_path_of(dir.path()) + "\\Donn\xE9" "es\\PROG.ZNS";
    EXPECT_EQ(compile_source_file(source.c_str(), dir.file("ERR.TMP").c_str()), 0) << messages()[0];
    EXPECT_FALSE(read_file(dir.file("Donn\xC3\xA9" "es/PROG.ZNX")).empty());
}

TEST_F(ModuleFile, LineTableMarksTheLastInstructionOfEachStatement)
{
    set_debug_build(true);
    compile_text("TEST.ZNS", "DECLARE SUB M()\nSUB M()\n x = 1\n y = x + 2\nEND SUB\n");
    finish_line_table();
    std::vector<int> marked, lines;
    for (size_t i = 0; i < g_emitter.lines.size(); ++i)
        if (g_emitter.lines[i].flags & line_statement_mark) {
            marked.push_back(static_cast<int>(i));
            lines.push_back(g_emitter.lines[i].line);
        }
    // The prologue's store, x's store and y's store; each shows the line of
    // the statement that runs next. The exit LABEL ends the body.
    EXPECT_EQ(marked, (std::vector<int>{2, 4, 8, 9}));
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5, 5}));
}

// Whatever the statement between them, a stop falls before each of the three
// statements and at the end: the stops show lines 12 to 15.
TEST_F(ModuleFile, EveryStatementGetsItsOwnStop)
{
    const char* statements[] = {
        "s = \"ab\"",      // a fixed-length string stored
        "t$ = s",          // ... and read last
        "x = a(1)",        // an array element read last
        "x = a(i)",
        "a(2) = 5",        // an array element stored
        "f(1) = s",        // a fixed-length element stored from a fixed-length string
        "t$ = f(i)",
        "r = q",           // a record copied
        "x = x0 + i",      // a variable read last, after an operator
        "x = 1 + r.X",     // ... a record field
        "t$ = t$ + s",     // ... a fixed-length string
        "x = 1 + a(i)",    // ... an array element
        "r.X = i",         // a record field stored
        "rs(i).X = 5",     // ... a field of an array element
        "x = LEN(t$)",     // a built-in function called last
        "x = 1 + LEN(t$)",
        "DELAY(0)",        // a built-in command
        "CALL DELAY(0)",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        std::string text = std::string("TYPE P\n X AS INTEGER\nEND TYPE\nDIM a(5) AS INTEGER\nDIM f(3) AS STRING * 6\n"
                                       "DIM s AS STRING * 4\nDIM rs(3) AS P\nDIM r AS P\nDIM q AS P\nDECLARE SUB M()\nSUB M()\n"
                                       " x0 = 1\n ") +
                           statement + "\n y = 2\nEND SUB\n";
        EXPECT_EQ(stop_lines(text), (std::vector<int>{12, 13, 14, 15, 15}));
    }
}

// A call that ends its line is read only with the next line's first token;
// it keeps its own stop all the same, with or without CALL, and so does
// the store of a function's result. The callees' stops come first: lines
// 4 and 5 twice for W, 7 and 8 twice for F. In M, a SUB's call stops at
// W's SUB line (3) and back at the next statement; a function's result is
// stored on the call's line after the return.
TEST_F(ModuleFile, ACallAtTheEndOfItsLineKeepsItsStop)
{
    const std::vector<int> callees = {4, 5, 5, 7, 8, 8};
    const struct {
        const char* statement;
        std::vector<int> stops_of_m;
    } cases[] = {
        {"W(1)", {11, 12, 3, 13, 14, 14}},
        {"CALL W(1)", {11, 12, 3, 13, 14, 14}},
        {"e% = F%(3)", {11, 12, 12, 13, 14, 14}},
        {"e% = 1 + F%(3)", {11, 12, 12, 13, 14, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        std::string text = std::string("DECLARE SUB W(n)\nDECLARE FUNCTION F%(v)\nSUB W(n)\n a = n\nEND SUB\n"
                                       "FUNCTION F%(v)\n F% = v\nEND FUNCTION\nDECLARE SUB M()\nSUB M()\n x0 = 1\n ") +
                           c.statement + "\n y = 2\nEND SUB\n";
        std::vector<int> expected = callees;
        expected.insert(expected.end(), c.stops_of_m.begin(), c.stops_of_m.end());
        EXPECT_EQ(stop_lines(text), expected);
    }
}

// The test of LOOP UNTIL is read with the first token after the loop; the
// stop before it shows the LOOP UNTIL line, which runs next whether the
// loop repeats or not, where it showed the line after the loop. The loop's
// top (the DO line, 4) and the way on after it (the line after the loop, 7)
// have stops of their own.
TEST_F(ModuleFile, TheStopBeforeLoopUntilShowsItsLine)
{
    EXPECT_EQ(stop_lines("DECLARE SUB M()\nSUB M()\n i = 0\n DO\n  i = i + 1\n LOOP UNTIL i > 2\n y = 2\nEND SUB\n"),
              (std::vector<int>{3, 4, 5, 6, 7, 8, 8}));
    // With an EXIT DO: the jump out shows the line after the loop, END IF the LOOP UNTIL line.
    EXPECT_EQ(stop_lines("DECLARE SUB M()\nSUB M()\n DO\n  i = i + 1\n  IF i > 5 THEN\n   EXIT DO\n  END IF\n"
                         " LOOP UNTIL i > 2\n y = 2\nEND SUB\n"),
              (std::vector<int>{3, 4, 5, 6, 9, 8, 9, 10, 10}));
}

// The test of a FOR with STEP is read before the line ends: the stop before
// the body showed the FOR line and took the stops of the header with it,
// so the body's first statement ran unshown. The jump back shows the FOR line.
TEST_F(ModuleFile, TheFirstStatementOfAForBodyWithAStepHasItsStop)
{
    EXPECT_EQ(stop_lines("DECLARE SUB M()\nSUB M()\n x = 0\n FOR n = 1 TO 3 STEP 2\n  k = n\n NEXT n\n y = 2\nEND SUB\n"),
              (std::vector<int>{3, 4, 5, 6, 4, 7, 8, 8}));
}

// Each CASE test is read with the first token of its clause's body: the stop
// before it showed that body's first line, so stepping through a SELECT
// showed the body of every case tested, matched or not. It shows the CASE
// line (5 and 7), and a case that matches stops before its body (6, 8);
// CASE ELSE, without a test, shows its body (10).
TEST_F(ModuleFile, TheStopBeforeACaseTestShowsTheCaseLine)
{
    EXPECT_EQ(stop_lines("DECLARE SUB W()\nSUB W()\n x = 0\n SELECT CASE x\n  CASE 1\n   y = 1\n  CASE 2, 3\n   y = 2\n"
                         "  CASE ELSE\n   y = 3\n END SELECT\n z = 1\nEND SUB\n"),
              (std::vector<int>{3, 4, 5, 6, 11, 7, 8, 11, 10, 11, 12, 13, 13}));
}

// Stepping shows, at each stop, the line that runs next: a test's own line
// before it is made, then the body's first line when the body is entered,
// or the line after the block when it is left or skipped. The lines that
// close a block (END IF, WEND, NEXT) and DO have stops of their own, NEXT
// two without STEP, END SUB two as well.
TEST_F(ModuleFile, EachStopShowsTheLineThatRunsNext)
{
    const struct {
        const char* body;
        std::vector<bool> answers;
        std::vector<int> shown;
    } cases[] = {
        // An IF entered and skipped.
        {" IF x = 0 THEN\n  y = 1\n END IF\n z = 1\n", {true}, {3, 4, 5, 6, 7, 8, 8}},
        {" IF x = 0 THEN\n  y = 1\n END IF\n z = 1\n", {false}, {3, 4, 7, 8, 8}},
        {" IF x = 0 THEN\n  y = 1\n ELSE\n  y = 2\n END IF\n z = 1\n", {false}, {3, 4, 7, 8, 9, 10, 10}},
        // A WHILE that runs once, and one skipped.
        {" WHILE x = 0\n  x = 1\n WEND\n z = 1\n", {true, false}, {3, 4, 5, 6, 4, 7, 8, 8}},
        {" WHILE x = 0\n  x = 1\n WEND\n z = 1\n", {false}, {3, 4, 7, 8, 8}},
        // DO UNTIL runs once, and skipped.
        {" DO UNTIL x = 1\n  x = 1\n LOOP\n z = 1\n", {true, false}, {3, 4, 5, 4, 7, 8, 8}},
        {" DO UNTIL x = 1\n  x = 1\n LOOP\n z = 1\n", {false}, {3, 4, 7, 8, 8}},
        // LOOP UNTIL that repeats once, then ends.
        {" DO\n  x = x + 1\n LOOP UNTIL x > 1\n z = 1\n", {false, true}, {3, 4, 5, 6, 5, 6, 7, 8, 8}},
        // A FOR without STEP run twice, and one with STEP run once.
        {" FOR n = 1 TO 2\n  y = n\n NEXT n\n z = 1\n", {true, true, false}, {3, 4, 5, 6, 6, 4, 5, 6, 6, 4, 7, 8, 8}},
        {" FOR n = 1 TO 2 STEP 2\n  y = n\n NEXT n\n z = 1\n", {true, false}, {3, 4, 5, 6, 4, 7, 8, 8}},
        // EXIT FOR and EXIT DO go on at the line after the loop.
        {" FOR n = 1 TO 2\n  EXIT FOR\n NEXT n\n z = 1\n", {true}, {3, 4, 5, 7, 8, 8}},
        {" DO\n  EXIT DO\n LOOP UNTIL x > 1\n z = 1\n", {}, {3, 4, 5, 7, 8, 8}},
        {" DO UNTIL x = 1\n  EXIT DO\n LOOP\n z = 1\n", {true}, {3, 4, 5, 7, 8, 8}},
        // The second case matches: its CASE line, then its body.
        {" SELECT CASE x\n  CASE 1\n   y = 1\n  CASE 0\n   y = 2\n END SELECT\n", {false, true},
         {3, 4, 5, 7, 8, 9, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        std::string text = std::string("DECLARE SUB M()\nSUB M()\n x = 0\n") + c.body + "END SUB\n";
        EXPECT_EQ(stepped_lines(text, c.answers), c.shown);
    }
}

// A breakpoint goes to the first stop that shows its line. On a loop body's
// first line that is the body's own stop, so Go stops at every pass; it was
// the stop before the loop's test, which fired once, before the test, even
// when the loop was then skipped.
TEST_F(ModuleFile, ABreakpointOnALoopBodysFirstLineStopsAtEveryPass)
{
    const struct {
        const char* loop;
        std::vector<bool> answers;
        int passes;
    } cases[] = {
        {" WHILE x < 2\n  x = x + 1\n WEND\n", {true, true, false}, 2},
        {" WHILE x < 2\n  x = x + 1\n WEND\n", {false}, 0},
        {" FOR n = 1 TO 3\n  x = n\n NEXT n\n", {true, true, true, false}, 3},
        {" DO UNTIL x > 2\n  x = x + 1\n LOOP\n", {true, true, false}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop);
        std::vector<int> stops;
        std::vector<int> lines =
            stepped_lines(std::string("DECLARE SUB M()\nSUB M()\n x = 0\n") + c.loop + "END SUB\n", c.answers, &stops);
        int first = -1;
        for (size_t i = 0; i < g_emitter.lines.size() && first < 0; ++i)
            if ((g_emitter.lines[i].flags & line_statement_mark) && g_emitter.lines[i].line == 5)
                first = static_cast<int>(i);
        EXPECT_EQ(std::count(stops.begin(), stops.end(), first), c.passes) << testing::PrintToString(lines);
    }
}

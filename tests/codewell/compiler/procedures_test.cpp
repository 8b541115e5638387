// Procedures and calls: bodies, declaration and definition checks, calls of
// procedures of the module, of DLLs, of other modules and of the system
// library, by-reference write-back and the defaults of omitted arguments.
#include "compiler_fixture.h"
#include "listing.h"

namespace {

class Procedures : public CompilerTest {
protected:
    std::vector<std::string> compile(const std::string& text)
    {
        compile_text("TEST.ZNS", text.c_str());
        return messages();
    }
};

}  // namespace

TEST_F(Procedures, CallsOfEveryKind)
{
    auto m = compile("DECLARE FUNCTION F(a)\n"
                     "DECLARE SUB S(@b%)\n"
                     "DECLARE SUB D(@x, y$) LIB \"USER.EXE GetTickCount\"\n"
                     "DECLARE FUNCTION L%(s$) LIBC \"MSVCRT strlen\"\n"
                     "EXTERN DECLARE SUB Paint(a) 3 \"tools\"\n"
                     "DECLARE SUB Main()\n"
                     "SUB Main()\n"
                     " x = F(1)\n"
                     " CALL S(k%)\n"
                     " D(q, \"a\")\n"
                     " n% = L%(\"abc\")\n"
                     " Paint(3)\n"
                     " CLOSE\n"
                     "END SUB\n"
                     "FUNCTION F(a)\n F = a\nEND FUNCTION\n"
                     "SUB S(b%)\nEND SUB\n");
    EXPECT_EQ(m, std::vector<std::string>{});
    EXPECT_EQ(listing(), (Listing{
        "JUMP 30", "LABEL 0", "STORE_LONG 6:8",
        // F(1) before F has a body: return-index placeholder, argument, a
        // call jump patched when the body begins, the return point, the
        // by-value argument dropped, the result stored.
        "PUSH_LONG 4", "PUSH_LONG 0", "JUMP 32:2", "LABEL 0", "POP 0", "STORE_LONG 10:8",
        // S(k%): the by-reference argument is written back.
        "PUSH_LONG 8", "PUSH_INT 14:8", "JUMP 44:2", "LABEL 0", "STORE_INT 14:8",
        // A LIB call: a by-reference argument is followed by its offset.
        "PUSH_LONG 16:8", "PUSH_LONG 12", "PUSH_STRING 16", "CALL_DLL 0",
        "PUSH_STRING 18", "CALL_DLL 1", "STORE_INT 20:8",
        // An EXTERN call: placeholder, argument, CALL_EXTERN, return point.
        "PUSH_LONG 26", "PUSH_LONG 22", "CALL_EXTERN 2:2", "LABEL 0", "POP 0",
        "CALL_COMMAND 2004",
        "LABEL 0", "PUSH_LONG 6:8", "RETURN 0", "LABEL 0",
        // FUNCTION F: the prologue pops the argument, then the return index.
        "JUMP 42", "LABEL 0", "STORE_LONG 22:8", "STORE_LONG 26:8", "PUSH_LONG 22:8", "STORE_LONG 0:8",
        "LABEL 0", "PUSH_LONG 0:8", "PUSH_LONG 22:8", "PUSH_LONG 26:8", "RETURN 0", "LABEL 0",
        "JUMP 51", "LABEL 0", "STORE_INT 30:8", "STORE_LONG 32:8", "LABEL 0", "PUSH_INT 30:8",
        "PUSH_LONG 32:8", "RETURN 0", "LABEL 0", "STOP 0"}));
    EXPECT_EQ(read_module_long(4), 6);    // F returns to the LABEL after its call
    EXPECT_EQ(read_module_long(26), -1);  // an EXTERN call returns by -1
}

TEST_F(Procedures, DeclarationAndCallErrors)
{
    using V = std::vector<std::string>;
    const std::string head = "DECLARE SUB S(a, b, c, d, e)\nDECLARE FUNCTION G(x)\nDECLARE SUB R(@i%)\n"
                             "DECLARE SUB Main()\nSUB Main()\n";
    const struct { std::string source; V expected; } cases[] = {
        {head + " S(1, 2, 3, 4)\nEND SUB", {"missing parameter(s) : S"}},
        {head + " S(1, 2, 3, 4, 5, 6)\nEND SUB", {"too many parameters : S"}},
        // A call of a wrong count is told once, also where its value is used.
        {head + " y = LEN(\"a\", \"b\")\nEND SUB", {"too many parameters : LEN"}},
        {head + " y = INSTR(\"a\")\nEND SUB", {"missing parameter(s) : INSTR"}},
        {head + " G\nEND SUB", {"invalid use of FUNCTION name : G"}},
        {head + " y = Q(1)\nEND SUB", {"undefined FUNCTION : Q"}},
        // A SUB or a command gives no value to an expression.
        {head + " y = S(1, 2, 3, 4, 5)\nEND SUB\nSUB S(a, b, c, d, e)\nEND SUB", {"invalid use of SUB name : S"}},
        {head + " y = 1 + SQLCONNECT2(1)\nEND SUB", {"invalid use of reserved command name : SQLCONNECT2"}},
        {head + " R(i% + 1)\nEND SUB\nSUB R(i%)\nEND SUB", {"parameter cannot be an expression : parameter 1 : R"}},
        {head + " R(\"x\")\nEND SUB\nSUB R(i%)\nEND SUB", {"incompatible type : parameter 1 : R",
                                                                  "parameter cannot be an expression : parameter 1 : R"}},
        {head + " Main\nEND SUB", {"recursion not allowed : MAIN"}},
        {head + " EXIT FUNCTION\nEND SUB", {"invalid EXIT SUB or FUNCTION statement"}},
        {head + "END FUNCTION", {"invalid SUB or FUNCTION END"}},
        {"SUB T()\nEND SUB", {"undefined SUB or FUNCTION : no prototype given for T "}},
        {"DECLARE SUB T(a)\nSUB T(a$)\nEND SUB", {"SUB or FUNCTION double definition : parameter 1 : T"}},
        {"DECLARE SUB T(a, b)\nSUB T(a, a)\nEND SUB", {"parameter identifier already defined : A"}},
        {"DECLARE SUB T(a)\nSUB T()\nEND SUB", {"SUB or FUNCTION double definition : missing parameter(s) : T"}},
        {"DECLARE SUB T()\nSUB T()\nEND SUB\nSUB T()\nEND SUB", {"SUB or FUNCTION already has a body : T"}},
        {"DECLARE SUB T() LIB \"A.DLL T\"\nSUB T()\nEND SUB", {"invalid use of SUB name : T already defined as LIB SUB or FUNCTION"}},
        {"DECLARE SUB T()\nDECLARE SUB T()", {"invalid use of SUB name : double definition : T"}},
        {"CONST T = 1\nDECLARE FUNCTION T()", {"invalid use of const name : double definition : T"}},
        {"DECLARE SUB T()\nFUNCTION T()\nEND FUNCTION", {"invalid use of SUB name : double definition : T"}},
        {"DIM T(3)\nSUB T()\nEND SUB", {"invalid use of ARRAY name : double definition : T"}},
        {head + " S(1, 2, 3, 4, 5)\nEND SUB", {"SUB or FUNCTION has no body : S"}},
        {"DECLARE SUB T(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q)",
         {"stack overflow : too many parameters, max = 16"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(compile(c.source), c.expected);
    }
}

TEST_F(Procedures, ByteWrittenBackAndSystemDefaults)
{
    compile("DIM b AS BYTE\nDECLARE SUB R(@i%)\nDECLARE SUB Main()\nSUB Main()\n R(b)\n"
            " SETCHECK(\"x\")\n h = WinGetHandle()\n Ok = SetVal(\"~~C_TST\", 3)\nEND SUB\n"
            "SUB R(i%)\nEND SUB");
    EXPECT_EQ(messages(), std::vector<std::string>{});
    Listing code = listing();
    Listing body(code.begin() + 3, code.begin() + 19);
    EXPECT_EQ(body, (Listing{"PUSH_LONG 0", "PUSH_BYTE 0:8", "JUMP 23:2", "LABEL 0", "STORE_BYTE 0:8",
                             // the names to uncheck default to an empty text
                             "PUSH_STRING 4", "PUSH_STRING 6", "CALL_COMMAND 2028",
                             "PUSH_STRING 7", "CALL_FUNCTION 1182", "STORE_LONG 5:8",
                             "PUSH_STRING 8", "PUSH_LONG 16", "CALL_FUNCTION 1048", "STORE_LONG 9:8",
                             "LABEL 0"}));
}

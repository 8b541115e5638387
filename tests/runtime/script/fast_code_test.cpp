// The translated code against the instruction loop's own code: the same
// programs and the same damaged code, run both ways, leave the same
// variables, the same values on the stack, the same last-push kind and the
// same fault. The translation of a module is taken again only for the code
// it was made from, and follows its areas when they move.
#include "run_fixture.h"

using namespace script_test;
using testing_support::TempDir;

namespace {

// What one run leaves behind for the comparison. The push kind is held beside the outcome because
// it comes from the global last_push_kind, which the next run overwrites.
struct Run {
    Outcome out;
    BYTE push_kind;
};

// Scalar results are compared with EXPECT, so a wrong fault does not hide wrong variables. The two
// ASSERTs guard what follows them: the loop indexes both stacks by one count, and memcmp reads
// a.length bytes from both payloads.
void expect_same(const Run& translated, const Run& stepwise)
{
    EXPECT_EQ(translated.out.result, stepwise.out.result);
    EXPECT_EQ(translated.out.fault, stepwise.out.fault);
    EXPECT_EQ(translated.out.variables, stepwise.out.variables);
    EXPECT_EQ(translated.out.constants, stepwise.out.constants);
    EXPECT_EQ(translated.push_kind, stepwise.push_kind);
    ASSERT_EQ(translated.out.stack.size(), stepwise.out.stack.size());
    for (size_t i = 0; i < stepwise.out.stack.size(); ++i) {
        SCOPED_TRACE(i);
        const ScriptValue& a = translated.out.stack[i];
        const ScriptValue& b = stepwise.out.stack[i];
        EXPECT_EQ(a.type, b.type);
        ASSERT_EQ(a.length, b.length);
        // Bytes are compared, not values, so a not-a-number on both stacks counts as equal when
        // its bits are the same.
        EXPECT_EQ(std::memcmp(a.payload, b.payload, a.length), 0);
    }
}

// Runs the callable once per execution and compares what is left. The callable has to start from
// fresh variables at each call, by loading the file or building the image again; with shared state
// the stepwise run would begin where the translated one ended.
template <typename RunOnce>
void expect_both_ways_alike(RunOnce run_once)
{
    // Cleared before both runs: code that faults before its first push would otherwise report the
    // kind left by the run before.
    last_push_kind = 0;
    // The members of a braced list are evaluated from left to right, so the run is over when
    // last_push_kind is read.
    Run translated{run_once(Execution::Translated), last_push_kind};
    last_push_kind = 0;
    Run stepwise{run_once(Execution::Stepwise), last_push_kind};
    expect_same(translated, stepwise);
}

// Put in front of each program, so the bodies can share the arrays, the record type and the
// procedures. The bounds matter: ints has 10 elements, and one program reads ints(j * 6) with j =
// 2, which is element 12.
const char* const declarations =
    "TYPE P\n X AS INTEGER\n N AS STRING * 6\n R AS REAL\nEND TYPE\n"
    "DIM pts(4) AS P\nDIM q AS P\nDIM bytes(10) AS BYTE\nDIM ints(10) AS INTEGER\nDIM reals(10) AS REAL\n"
    "DIM names(5) AS STRING * 12\nDIM grid(3, 4)\nDIM b AS BYTE\n"
    "DECLARE FUNCTION Sum3(a, b, c)\nDECLARE FUNCTION Pick#(x#, y#)\nDECLARE SUB Swap2(@u, @v)\n"
    "DECLARE SUB Tally(n)\nDECLARE FUNCTION Label$(t$, n)\nDECLARE SUB Main()\n";

// Follows SUB Main in the source. Tally leaves early for a negative argument: called with i - 10
// for i from 1 to 20, it takes the EXIT SUB nine times and reaches the sum eleven times.
const char* const procedures =
    "FUNCTION Sum3(a, b, c)\n Sum3 = a + b + c\nEND FUNCTION\n"
    "FUNCTION Pick#(x#, y#)\n IF x# > y# THEN\n  Pick# = x#\n ELSE\n  Pick# = y#\n END IF\nEND FUNCTION\n"
    "SUB Swap2(u, v)\n w = u\n u = v\n v = w\nEND SUB\n"
    "SUB Tally(n)\n IF n < 0 THEN\n  EXIT SUB\n END IF\n score = score + n\nEND SUB\n"
    "FUNCTION Label$(t$, n)\n Label$ = t$ + \":\" + STR$(n)\nEND FUNCTION\n";

// Programs of the language, each the body of SUB Main.
const struct {
    const char* name;
    const char* body;
} programs[] = {
    {"integer arithmetic",
     " a = 2147483647\n a = a + 1\n m = -7 MOD 2\n z = 7 MOD 0\n d = 7 / 2\n e = -7 \\ 2\n f = 5 / 0\n"
     " pw = 2 ^ 10\n o = 0 ^ 0\n x = (12 AND 10) + (12 OR 3) * 100 + (12 XOR 5) * 10000\n n = -a\n"
     " k% = 40000\n b = 300\n i% = a\n"},
    {"reals and mixed operands",
     " x# = 7.0 / 2\n y# = 7 \\ 2.0\n z# = 1.5 / 0\n w# = 7.5 MOD 2\n v# = -2 ^ 0.5\n"
     " t = 2.9\n u = -2.9\n i% = 70000.7\n s# = 3 + 0.25 * 4 - 1 / 8\n c = 0\n"
     " IF x# > 3 THEN\n  c = c + 1\n END IF\n IF 2 < 2.5 THEN\n  c = c + 10\n END IF\n"
     " IF v# = v# THEN\n  c = c + 100\n END IF\n IF v# < 1 THEN\n  c = c + 1000\n END IF\n"},
    {"loops of every counter type",
     " FOR i = 1 TO 10\n  s = s + i\n NEXT i\n FOR r# = 0.5 TO 3\n  t# = t# + r#\n NEXT r#\n"
     " FOR k% = 5 TO 1 STEP -1\n  u = u * 10 + k%\n NEXT k%\n FOR b = 250 TO 254\n  c = c + 1\n NEXT b\n"
     " n = 0\n WHILE n < 50\n  n = n + 7\n WEND\n DO\n  n = n - 3\n LOOP UNTIL n < 20\n"
     " FOR i = 1 TO 100\n  IF i = 37 THEN\n   EXIT FOR\n  END IF\n NEXT i\n"},
    {"select case and goto",
     " FOR i = 0 TO 12\n  SELECT CASE i\n  CASE 1, 3\n   a = a + 1\n  CASE 4 TO 6\n   a = a + 10\n"
     "  CASE IS > 10\n   a = a + 100\n  CASE ELSE\n   a = a + 1000\n  END SELECT\n NEXT i\n"
     " g = 0\nagain:\n g = g + 1\n IF g < 5 THEN\n  GOTO again\n END IF\n"},
    {"strings",
     " t$ = \"ab\" + \"cd\"\n FOR n = 1 TO 100\n  l$ = l$ + \"xyz\"\n NEXT n\n d$ = l$ + l$\n"
     " s$ = \"ha\"\n s$ = s$ + s$ + s$\n c = 0\n IF s$ > t$ THEN\n  c = 1\n END IF\n"
     " IF \"a\" < \"B\" THEN\n  c = c + 10\n END IF\n IF t$ = \"abcd\" THEN\n  c = c + 100\n END IF\n"
     " u$ = t$\n t$ = \"\"\n IF t$ <> u$ THEN\n  c = c + 1000\n END IF\n"},
    {"arrays and records",
     " FOR i = 1 TO 10\n  bytes(i) = i * 30\n  ints(i) = i * 5000\n  reals(i) = i / 4\n NEXT i\n"
     " FOR i = 1 TO 10\n  s = s + bytes(i) + ints(i)\n  r# = r# + reals(i)\n NEXT i\n"
     " FOR i = 1 TO 3\n  FOR j = 1 TO 4\n   grid(i, j) = i * 10 + j\n  NEXT j\n NEXT i\n"
     " g = grid(3, 4) + grid(1, 1)\n pts(2).X = 7\n pts(2).N = \"abcdefgh\"\n pts(2).R = 1.25\n q = pts(2)\n"
     " x = q.X\n n$ = q.N\n FOR i = 1 TO 5\n  names(i) = \"name number \" + STR$(i)\n NEXT i\n"
     " m$ = names(3)\n bytes(1) = bytes(1) + 1\n"},
    {"indexes at their bounds and past them",
     " FOR i = 1 TO 10\n  ints(i) = i\n NEXT i\n k = 3\n s = ints(1) + ints(10) + grid(k, 4) + ints(k + 7)\n"
     " j = 2\n x = 5 + ints(j * 6) * 2\n"},
    {"procedure calls",
     " FOR i = 1 TO 20\n  total = Sum3(total, i, 1) MOD 97\n  Tally(i - 10)\n NEXT i\n"
     " h# = Pick#(1.5, 2.5) + Pick#(4, 3)\n u = 1\n v = 2\n Swap2(u, v)\n l$ = Label$(\"n\", 42)\n"
     " nested = Sum3(Sum3(1, 2, 3), Sum3(4, 5, 6), 7)\n Sum3(1, 2, 3)\n"},
    {"built-ins inside expressions",
     " s$ = \"The quick brown fox\"\n FOR i = 1 TO 30\n"
     "  c = c + LEN(LEFT$(s$, i MOD 7)) + INSTR(s$, MID$(s$, i MOD 19 + 1, 2)) + ASC(RIGHT$(s$, i MOD 5 + 1))\n"
     "  t$ = t$ + CHR$(65 + i MOD 26)\n NEXT i\n v# = Val(\"12.5\") * 2\n w$ = STR$(v#) + UCASE$(\"x\")\n"},
};

} // namespace

// No expected values are written down: the stepwise run is the yardstick for the translated one.
// Both run the same compiled file, so a difference can come from the execution alone.
TEST(FastCode, ProgramsGiveWhatTheInstructionLoopGives)
{
    TempDir dir;
    for (const auto& program : programs) {
        SCOPED_TRACE(program.name);
        std::string path = compile_script(
            dir, "FAST", std::string(declarations) + "SUB Main()\n" + program.body + "END SUB\n" + procedures, true);
        expect_both_ways_alike([&](Execution execution) { return run_main_of(path, 0, execution); });
    }
}

namespace {

// How an instruction's operand is read, given as its aux value. With vars it is an offset in the
// variables area; with indirect it is the offset of a variable that itself holds the offset to
// use; the default of 0 used below takes the operand from the constants.
constexpr uint8_t vars = 8, indirect = 9;

// Code that the compiler does not write, and damaged code.
struct Listing {
    const char* name;
    std::vector<Instruction> code;
    std::vector<int32_t> initial = {};  // longs on the stack at the start
};

// Adds the constants to m and returns code that refers to them by operand. The caller must
// therefore run it before it builds an image from m or copies m.
std::vector<Listing> listings(ModuleListing& m)
{
    uint16_t five = m.long_constant(5), seven = m.long_constant(7), big = m.long_constant(1000);
    // A not-a-number is unordered: a <= b and a > b are both false for it. A translation that
    // answers one comparison by negating the opposite one would differ from the loop here.
    uint16_t half = m.real_constant(0.5), not_a_number = m.real_constant(std::nan(""));
    uint16_t text = m.string_constant("text"), other = m.string_constant("other");
    // The value 8 serves as an instruction index and as an offset. In the computed return, RETURN
    // takes 8 from the variable and goes to the push of 1000 at index 8; the RETURN after it then
    // aims at 1000, far past the ten instructions.
    uint16_t cell_of_8 = m.long_constant(8), four = m.long_constant(4), zero = m.long_constant(0);
    auto push = [](uint16_t at, uint8_t aux = 0) { return op(Opcode::PUSH_LONG, at, aux); };
    auto oper = [](OperatorCode o) { return op(Opcode::OPERATOR, static_cast<uint16_t>(o)); };
    // Several listings aim at values that a translation may hold back from the stack. In the flow
    // into a label, 35 is pending on the first arrival at index 3, but the jump back brings
    // nothing, so the store then meets an empty stack. In the read before a write, the 5 loaded
    // from offset 0 has to survive the 7 stored there and reach offset 8. In the overlapping
    // moves, the long at offset 2 goes to offset 0, so source and target share bytes 2 and 3.
    return {
        {"pending values overflow the stack", {op(Opcode::PUSH_SIZE, 1), op(Opcode::JUMP, 0)}},
        {"pending strings overflow the stack", {op(Opcode::PUSH_STRING, text), op(Opcode::JUMP, 0)}},
        {"a jump carries values to an operator",
         {push(five), push(seven), op(Opcode::JUMP, 4), op(Opcode::STOP), oper(OperatorCode::Add),
          op(Opcode::STORE_LONG, 0, vars), op(Opcode::STOP)}},
        {"values flow into a jump target",
         {push(five), push(seven), oper(OperatorCode::Multiply), op(Opcode::LABEL), op(Opcode::STORE_LONG, 0, vars),
          push(zero), op(Opcode::JUMP_IF_FALSE, 3), op(Opcode::STOP)}},
        {"an indirect load outside the area while values are pending",
         {push(five), op(Opcode::PUSH_STRING, text), push(big), op(Opcode::STORE_LONG, 4, vars),
          push(4, indirect), oper(OperatorCode::Add), op(Opcode::STOP)}},
        {"an indirect store outside the area", {push(big), op(Opcode::STORE_LONG, 4, vars), push(seven),
                                                 op(Opcode::STORE_LONG, 4, indirect), op(Opcode::STOP)}},
        {"a value read before its variable is written",
         {push(five), op(Opcode::STORE_LONG, 0, vars), push(0, vars), push(seven), op(Opcode::STORE_LONG, 0, vars),
          op(Opcode::INC_LONG, 0, vars), op(Opcode::STORE_LONG, 8, vars), op(Opcode::STOP)}},
        {"a value read before an indirect store writes it",
         {push(five), op(Opcode::STORE_LONG, 0, vars), push(zero), op(Opcode::STORE_LONG, 4, vars), push(0, vars),
          push(seven), op(Opcode::STORE_LONG, 4, indirect), op(Opcode::STORE_LONG, 8, vars), op(Opcode::STOP)}},
        {"a return to a computed index and past the code",
         {push(cell_of_8), op(Opcode::STORE_LONG, 0, vars), push(0, vars), op(Opcode::RETURN), op(Opcode::STOP),
          op(Opcode::STOP), op(Opcode::STOP), op(Opcode::STOP), push(big), op(Opcode::RETURN)}},
        {"a return through the marker with values below", {push(five), push(seven), op(Opcode::RETURN)}, {-1}},
        {"conditional jumps on a string and on a double",
         {op(Opcode::PUSH_STRING, text), op(Opcode::JUMP_IF_FALSE, 3), op(Opcode::PUSH_SIZE, 1),
          op(Opcode::PUSH_REAL, half), op(Opcode::JUMP_IF_FALSE, 6), op(Opcode::PUSH_SIZE, 2), op(Opcode::STOP)}},
        {"texts and numbers together",
         {op(Opcode::PUSH_STRING, text), push(five), oper(OperatorCode::Concatenate), push(five),
          op(Opcode::PUSH_STRING, other), oper(OperatorCode::Concatenate), oper(OperatorCode::Concatenate),
          op(Opcode::PUSH_STRING, text), push(seven), oper(OperatorCode::Less), push(seven),
          op(Opcode::PUSH_STRING, text), oper(OperatorCode::Greater), op(Opcode::PUSH_STRING, text), push(five),
          oper(OperatorCode::Add), op(Opcode::STOP)}},
        {"comparisons stored and not-a-number",
         {op(Opcode::PUSH_REAL, not_a_number), op(Opcode::PUSH_REAL, half), oper(OperatorCode::LessEqual),
          op(Opcode::STORE_LONG, 0, vars), op(Opcode::PUSH_REAL, not_a_number), push(five), oper(OperatorCode::Equal),
          op(Opcode::STORE_BYTE, 4, vars), op(Opcode::PUSH_STRING, other), op(Opcode::PUSH_STRING, text),
          oper(OperatorCode::GreaterEqual), op(Opcode::STORE_REAL, 8, vars), push(five), push(seven),
          oper(OperatorCode::Imp), push(five), oper(OperatorCode::Not), push(five), oper(OperatorCode::Negate),
          op(Opcode::PUSH_REAL, half), oper(OperatorCode::Negate), op(Opcode::OPERATOR, 400), op(Opcode::STOP)}},
        {"fixed-length fields",
         {push(four), op(Opcode::PUSH_FIXSTR, other), op(Opcode::STORE_STRING, 16, vars), op(Opcode::PUSH_STRING, text),
          push(zero), op(Opcode::STORE_FIXSTR, 32, vars), op(Opcode::PUSH_STRING, other), push(four),
          op(Opcode::STORE_FIXSTR, 40, vars), push(cell_of_8), op(Opcode::STORE_LONG, 4, vars), push(four),
          op(Opcode::PUSH_FIXSTR, 4, indirect), op(Opcode::PUSH_STRING, text), push(four),
          op(Opcode::STORE_FIXSTR, 4, indirect), op(Opcode::STOP)}},
        {"operators on values of the stack", {oper(OperatorCode::Add), oper(OperatorCode::Mod), op(Opcode::POP),
                                              op(Opcode::POP), op(Opcode::POP)}, {3, 9, 4}},
        {"moves between places that overlap",
         {push(five), op(Opcode::STORE_LONG, 0, vars), push(seven), op(Opcode::STORE_LONG, 4, vars),
          push(2, vars), op(Opcode::STORE_LONG, 0, vars), op(Opcode::PUSH_REAL, 1, vars),
          op(Opcode::STORE_REAL, 3, vars), op(Opcode::PUSH_INT, 1, vars), op(Opcode::STORE_INT, 2, vars),
          push(cell_of_8), op(Opcode::STORE_LONG, 20, vars), push(6, vars), op(Opcode::STORE_LONG, 20, indirect),
          push(static_cast<uint16_t>(five + 2)), op(Opcode::STORE_LONG, five), op(Opcode::STOP)}},
        {"index checks of an empty stack, a string and bounds past the constants",
         {op(Opcode::CHECK_INDEX, five), op(Opcode::PUSH_STRING, text), op(Opcode::CHECK_INDEX, five),
          op(Opcode::STOP)}},
        {"an index check of a double and of bounds past the constants",
         {op(Opcode::PUSH_REAL, half), op(Opcode::CHECK_INDEX, five), push(five), op(Opcode::CHECK_INDEX, 0xFFF0),
          op(Opcode::STOP)}},
        {"stores from the stack",
         {op(Opcode::STORE_LONG, 0, vars), op(Opcode::STORE_INT, 4, vars), op(Opcode::STORE_REAL, 8, vars),
          op(Opcode::STORE_STRING, 16, vars), op(Opcode::STOP)}, {70000, 70000, 3}},
    };
}

} // namespace

TEST(FastCode, OddAndDamagedCodeEndsAsInTheInstructionLoop)
{
    ModuleListing m;
    // Room for the direct offsets of the listings, the highest being 40, while 1000 lies outside,
    // so the indirect accesses through it leave the area.
    m.variables_size = 300;
    for (const Listing& listing : listings(m)) {
        SCOPED_TRACE(listing.name);
        // A copy per listing, taken after listings() has filled in the constants. The image is
        // built again inside the callable, so a listing that stores into its constants or
        // variables does not change the start of the other run.
        ModuleListing one = m;
        one.code = listing.code;
        expect_both_ways_alike(
            [&](Execution execution) { return run_image(one.image(), 0, 0, 0, listing.initial, execution); });
    }
}

TEST(FastCode, AStackNearlyFullAtTheStartFaultsWhereTheInstructionLoopDoes)
{
    ModuleListing m;
    uint16_t five = m.long_constant(5);
    m.variables_size = 8;
    // OPERATOR folds the first two pushes into one value, so the code stands at most four values
    // above its start. From 418 that is 422 longs or 2,954 bytes, which fit; from 420 it is 424
    // longs or 2,968 bytes.
    m.code = {op(Opcode::PUSH_LONG, five), op(Opcode::PUSH_LONG, five), op(Opcode::OPERATOR, 298),
              op(Opcode::PUSH_LONG, five), op(Opcode::PUSH_LONG, five), op(Opcode::PUSH_LONG, five),
              op(Opcode::STORE_LONG, 0, vars), op(Opcode::STOP)};
    // 420 longs fill 2,940 bytes: the fifth push of the code does not fit.
    for (size_t filled : {size_t{250}, size_t{418}, size_t{420}}) {
        SCOPED_TRACE(filled);
        std::vector<int32_t> initial(filled, 1);
        expect_both_ways_alike([&](Execution execution) { return run_image(m.image(), 0, 0, 0, initial, execution); });
    }
}

// One module is run three times and keeps its variable between the runs, so the values build on
// each other: 5 + 0 = 5, then 5 * 5 = 25, then 5 * 25 = 125. A run with the old sum in the second
// step would leave 10.
TEST(FastCode, ATranslationServesOnlyTheCodeItWasMadeFromAndFollowsItsAreas)
{
    ModuleListing m;
    uint16_t five = m.long_constant(5);
    m.variables_size = 8;
    m.code = {op(Opcode::PUSH_LONG, five), op(Opcode::PUSH_LONG, 0, vars), op(Opcode::OPERATOR, 298),
              op(Opcode::STORE_LONG, 0, vars), op(Opcode::STOP)};
    HGLOBAL image = GlobalAlloc(GHND, static_cast<DWORD>(m.image().size()));
    std::memcpy(GlobalLock(image), m.image().data(), m.image().size());
    GlobalUnlock(image);
    ScriptModule module;
    ASSERT_EQ(read_znx_image_block(image, &module), 1);
    // Reads the first long of the variables through the handle now in module, captured by
    // reference, so it finds the area after the reallocation below too.
    auto variable = [&] {
        int32_t v;
        std::memcpy(&v, GlobalLock(module.variables), 4);
        GlobalUnlock(module.variables);
        return v;
    };
    EXPECT_EQ(run_module(module).result, 1);
    EXPECT_EQ(variable(), 5);

    // The same blocks with other code: the sum becomes a product.
    auto* code = static_cast<Instruction*>(GlobalLock(module.code));
    // Changed in place: handle and size stay the same, so the contents have to tell that the kept
    // translation is out of date.
    code[2] = op(Opcode::OPERATOR, 300);
    GlobalUnlock(module.code);
    EXPECT_EQ(run_module(module).result, 1);
    EXPECT_EQ(variable(), 25);

    // The variables area moved (grown and shrunk again): the run reads and
    // writes it where it is now.
    DWORD size = GlobalSize(module.variables);
    // The size is taken first because it is what the block shrinks back to. GlobalReAlloc may
    // return another handle, so its result is stored in module; the contents up to the smaller
    // size survive both calls, which keeps the 25 for the next run.
    module.variables = GlobalReAlloc(module.variables, 1 << 20, GMEM_MOVEABLE);
    module.variables = GlobalReAlloc(module.variables, size, GMEM_MOVEABLE);
    EXPECT_EQ(run_module(module).result, 1);
    EXPECT_EQ(variable(), 125);
    free_script_module(&module);
    GlobalFree(image);
}

// Each opcode with each addressing mode, written with the test assembler;
// the last-push registers, the reference stack, the form switch of built-in
// 1186, and damaged code ending its run with a message.
#include "run_fixture.h"

#include "form_record.h"
#include "runtime/forms/stand_in_form.h"
#include "windows.h"

using namespace script_test;

namespace {

// For pushes and stores, the third argument of op() says how the operand is read: 8 is a cell of
// the variables area, 9 a cell there that holds the offset of the real value, and 1 makes the
// operand itself the value. Left out, the operand is an offset into the constants area.
constexpr uint8_t vars = 8, indirect = 9, immediate = 1;

// Copies with memcpy, so the offset need not be aligned. Where fewer than four bytes remain it
// gives 0, so a check for a nonzero value fails instead of reading past the vector.
int32_t long_in(const std::vector<uint8_t>& bytes, size_t at)
{
    int32_t v = 0;
    if (at + 4 <= bytes.size())
        std::memcpy(&v, &bytes[at], 4);
    return v;
}

} // namespace

TEST(Opcodes, PushesStoresAndIncrementsInEveryArea)
{
    ModuleListing m;
    uint16_t c_long = m.long_constant(5), c_real = m.real_constant(2.5), c_text = m.string_constant("hi");
    // constant() takes raw bytes and a width, so the 16-bit and 8-bit values need variables whose
    // address can be passed.
    int16_t minus3 = -3;
    uint8_t byte200 = 200;
    uint16_t c_int = m.constant(&minus3, 2), c_byte = m.constant(&byte200, 1);
    // The last cell is the long at 60, so 64 bytes are just enough.
    m.variables_size = 64;
    // The copies to 48 and 60 are made before INC_REAL works through the cell at 44. That
    // increment reaches the double at 8 and makes it 3.5, while 48 keeps 2.5 and 60 keeps 2. With
    // the increments moved ahead of the copies, both would change.
    m.code = {
        op(Opcode::PUSH_LONG, c_long), op(Opcode::STORE_LONG, 0, vars),
        op(Opcode::PUSH_LONG, 300, immediate), op(Opcode::STORE_LONG, 4, vars),
        op(Opcode::PUSH_REAL, c_real), op(Opcode::STORE_REAL, 8, vars),
        op(Opcode::PUSH_STRING, c_text), op(Opcode::STORE_STRING, 16, vars),
        op(Opcode::PUSH_INT, c_int), op(Opcode::STORE_INT, 40, vars),
        op(Opcode::PUSH_BYTE, c_byte), op(Opcode::STORE_BYTE, 42, vars),
        // The cell at 44 holds the offset of the double at 8.
        op(Opcode::PUSH_LONG, 8, immediate), op(Opcode::STORE_LONG, 44, vars),
        op(Opcode::PUSH_REAL, 44, indirect), op(Opcode::STORE_REAL, 48, vars),
        op(Opcode::PUSH_LONG, 4, vars), op(Opcode::STORE_INT, 56, vars),  // 300 cut to 16 bits
        op(Opcode::PUSH_LONG, 4, vars), op(Opcode::STORE_BYTE, 58, vars), // 300 cut to 8 bits
        op(Opcode::PUSH_REAL, 8, vars), op(Opcode::STORE_LONG, 60, vars), // 2.5 truncated
        op(Opcode::INC_LONG, 0, vars), op(Opcode::INC_REAL, 44, indirect), op(Opcode::INC_INT, 40, vars),
        op(Opcode::INC_BYTE, 42, vars), op(Opcode::INC_BYTE, 58, vars),
        op(Opcode::PUSH_STRING, 16, vars), op(Opcode::PUSH_ADDRESS, 16, vars), op(Opcode::PUSH_SIZE, 77),
        {32, 0, 0}, {255, indirect, 0xFFFF},  // opcodes above 31 do nothing
        op(Opcode::STOP), op(Opcode::PUSH_SIZE, 1),
    };
    Outcome out = run_image(m.image());
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_at(0), 6);
    EXPECT_EQ(out.long_at(4), 300);
    EXPECT_EQ(out.real_at(8), 3.5);
    EXPECT_EQ(out.string_at(16), "hi");
    EXPECT_EQ(out.int_at(40), -2);
    EXPECT_EQ(out.variables[42], 201);
    EXPECT_EQ(out.real_at(48), 2.5);
    EXPECT_EQ(out.int_at(56), 300);
    // 300 is 256 + 44, so the byte store leaves 44 and INC_BYTE makes it 45.
    EXPECT_EQ(out.variables[58], 300 % 256 + 1);
    EXPECT_EQ(out.long_at(60), 2);
    // Index 0 is the top of the stack, so the values come back in reverse order of pushing. A
    // fourth value would show that the PUSH_SIZE after STOP had run.
    ASSERT_EQ(out.stack.size(), 3u);
    EXPECT_EQ(value_long(out.stack[0]), 77);
    FarPtr address = static_cast<FarPtr>(value_long(out.stack[1]));
    EXPECT_NE(SELECTOROF(address), 0);
    // The offset half equals the cell's own offset, so the variables area starts at offset 0 of
    // its selector.
    EXPECT_EQ(OFFSETOF(address), 16);
    EXPECT_EQ(out.stack[2].type, 'C');
    EXPECT_EQ(value_string(out.stack[2]), "hi");
}

TEST(Opcodes, IndirectAddressesAddTheDataBaseOfAnOlderLayout)
{
    // Stored constants: the cell (0) and a long (4); 8 more zero-filled
    // bytes follow. The data base is 8, so cell value 0 names offset 8.
    std::vector<uint8_t> constants(8, 0);
    constants[4] = 9;
    const uint8_t constants_indirect = 3;
    // The first push takes the 9 at offset 4. The cell at 0 holds 0, so with the base of 8 the
    // store lands at offset 8; the increment makes it 10 there and the last push reads it back.
    // Without the base the store would overwrite the cell itself.
    std::vector<Instruction> code = {
        op(Opcode::PUSH_LONG, 4), op(Opcode::STORE_LONG, 0, constants_indirect),
        op(Opcode::INC_LONG, 0, constants_indirect), op(Opcode::PUSH_LONG, 0, constants_indirect), op(Opcode::STOP),
    };
    Outcome out = run_image(older_module(true, constants, 8, code, {}, {}));
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(long_in(out.constants, 8), 10);
    ASSERT_EQ(out.stack.size(), 1u);
    EXPECT_EQ(value_long(out.stack[0]), 10);
}

TEST(Opcodes, FixedLengthStringsAndRecordsThroughTheReferenceStack)
{
    ModuleListing m;
    // Eight characters and the terminator make the nine bytes that the record copies below ask
    // for.
    uint16_t text = m.string_constant("abcdefgh");
    m.variables_size = 48;
    // Lengths travel on the value stack, pushed just before the opcode that takes them.
    // PUSH_RECORD puts its source on the reference stack and STORE_RECORD takes it from there, so
    // the pair copies nine bytes from 8 to 24 and leaves no value behind.
    m.code = {
        op(Opcode::PUSH_LONG, 4, immediate), op(Opcode::PUSH_FIXSTR, text),  // "abcd"
        op(Opcode::PUSH_STRING, text), op(Opcode::PUSH_LONG, 4, immediate), op(Opcode::STORE_FIXSTR, 0, vars),
        op(Opcode::PUSH_STRING, text), op(Opcode::STORE_STRING, 8, vars),
        op(Opcode::PUSH_LONG, 9, immediate), op(Opcode::PUSH_RECORD, 8, vars),
        op(Opcode::PUSH_LONG, 9, immediate), op(Opcode::STORE_RECORD, 24, vars),
        op(Opcode::STOP),
    };
    Outcome out = run_image(m.image());
    ASSERT_EQ(out.result, 1) << out.fault;
    // When storing, the width of 4 includes the terminator, so three characters remain.
    // PUSH_FIXSTR with the same 4 yields four characters.
    EXPECT_EQ(out.string_at(0), "abc");
    EXPECT_EQ(out.string_at(24), "abcdefgh");
    ASSERT_EQ(out.stack.size(), 1u);
    EXPECT_EQ(value_string(out.stack[0]), "abcd");
    EXPECT_EQ(out.stack[0].length, 5);

    // Sixteen pairs pushed: the sixteenth is ignored, so the sixteenth store
    // finds the stack empty.
    ModuleListing full;
    full.variables_size = 8;
    // Each pass adds two instructions, so the pushes fill 0 to 31 and the sixteenth STORE_RECORD
    // stands at 33 + 2 * 15 = 63, the number the message must name.
    for (int i = 0; i < 16; ++i)
        full.code.insert(full.code.end(), {op(Opcode::PUSH_LONG, 1, immediate), op(Opcode::PUSH_RECORD, 0, vars)});
    for (int i = 0; i < 16; ++i)
        full.code.insert(full.code.end(), {op(Opcode::PUSH_LONG, 1, immediate), op(Opcode::STORE_RECORD, 1, vars)});
    full.code.push_back(op(Opcode::STOP));
    Outcome overflow = run_image(full.image());
    EXPECT_EQ(overflow.result, 0);
    EXPECT_NE(overflow.fault.find("instruction 63 (STORE_RECORD): the reference stack is empty"), std::string::npos)
        << overflow.fault;
}

TEST(Opcodes, ConditionalJumpsAndReturns)
{
    ModuleListing m;
    m.variables_size = 8;
    // Jump targets count instructions from 0. The first RETURN pops 11 and so passes over the STOP
    // at 10; the RETURN at 11 pops the marker given to run_image, which ends the run. Had the STOP
    // been reached, the marker would still be on the stack and the check for an empty stack would
    // fail.
    m.code = {
        op(Opcode::PUSH_LONG, 0, immediate), op(Opcode::JUMP_IF_FALSE, 4),  // taken
        op(Opcode::PUSH_SIZE, 111), op(Opcode::STORE_LONG, 0, vars),
        op(Opcode::PUSH_LONG, 1, immediate), op(Opcode::JUMP_IF_FALSE, 8),  // not taken
        op(Opcode::PUSH_SIZE, 222), op(Opcode::STORE_LONG, 4, vars),
        op(Opcode::PUSH_SIZE, 11), op(Opcode::RETURN),                      // to 11
        op(Opcode::STOP),
        op(Opcode::RETURN),                                                 // pops the marker
    };
    // The second argument is the instruction to begin with, the last one the values already on the
    // stack.
    Outcome out = run_image(m.image(), 0, 0, 0, {-1});
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_at(0), 0);
    EXPECT_EQ(out.long_at(4), 222);
    EXPECT_TRUE(out.stack.empty());

    // Starts directly at the last RETURN. The marker as an unsigned word, 65535, must end the run
    // as -1 does and not count as a jump beyond the twelve instructions.
    Outcome word_marker = run_image(m.image(), 11, 0, 0, {0xFFFF});
    EXPECT_EQ(word_marker.result, 1) << word_marker.fault;
}

TEST(Opcodes, LastPushRegisters)
{
    ModuleListing m;
    uint16_t b = m.constant("\x07", 1);
    m.code = {op(Opcode::PUSH_LONG, 4, immediate), op(Opcode::PUSH_BYTE, b), op(Opcode::PUSH_SIZE, 1),
              op(Opcode::STOP)};
    // The registers are globals that outlive a run, so they are cleared first; otherwise values
    // left by an earlier run could satisfy the checks.
    last_push_kind = 0;
    last_push_immediate = 0;
    ASSERT_EQ(run_image(m.image()).result, 1);
    // PUSH_SIZE runs last, yet the kind still names PUSH_BYTE: a size push leaves this register
    // alone.
    EXPECT_EQ(last_push_kind, static_cast<BYTE>(Opcode::PUSH_BYTE));
    EXPECT_EQ(last_push_immediate, 1);
}

TEST(Opcodes, SwitchOfFormContext)
{
    ASSERT_TRUE(register_stand_in_form_class(FORM_WINDOW_CLASS));
    ASSERT_TRUE(register_stand_in_form_class("Plain"));
    // Three of the windows share this one handle, so it is freed once, after the last of them is
    // gone.
    HGLOBAL record = GlobalAlloc(GHND, sizeof(FormRecord));
    HWND own = create_stand_in_form(FORM_WINDOW_CLASS, record, WS_OVERLAPPED, 10, 10);
    HWND other = create_stand_in_form(FORM_WINDOW_CLASS, record, WS_OVERLAPPED, 10, 10);
    // This window and the next each lack one of the two things a script form window needs: here
    // the record, there the form class.
    HWND no_record = create_stand_in_form(FORM_WINDOW_CLASS, 0, WS_OVERLAPPED, 10, 10);
    HWND plain = create_stand_in_form("Plain", record, WS_OVERLAPPED, 10, 10);
    EXPECT_TRUE(is_script_form_window(own));
    EXPECT_FALSE(is_script_form_window(no_record));
    EXPECT_FALSE(is_script_form_window(plain));

    ModuleListing m;
    m.code = {op(Opcode::CALL_FUNCTION, 1186), op(Opcode::STOP)};
    // target is the handle given to 1186, window and object are the context expected after the
    // run, and pushed is the value left on the stack. Switching to another form window resets the
    // object from 3 to 0; a refused target pushes 0 and leaves window and object as they were.
    const struct {
        const char* name;
        HWND target;
        HWND window;
        int object;
        int32_t pushed;
    } cases[] = {
        {"another form window", other, other, 0, static_cast<WORD>(other)},
        {"the run's own window", own, own, 3, static_cast<WORD>(own)},
        {"a form without a record", no_record, own, 3, 0},
        {"a window of another class", plain, own, 3, 0},
        {"no window", 0, own, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting with a nonzero object lets the checks tell an untouched context from one that
        // was reset.
        Outcome out = run_image(m.image(), 0, own, 3, {static_cast<WORD>(c.target)});
        ASSERT_EQ(out.result, 1) << out.fault;
        EXPECT_EQ(out.window, c.window);
        EXPECT_EQ(out.object, c.object);
        ASSERT_EQ(out.stack.size(), 1u);
        EXPECT_EQ(value_long(out.stack[0]), c.pushed);
    }
    for (HWND w : {own, other, no_record, plain})
        DestroyWindow(w);
    GlobalFree(record);
}

TEST(Opcodes, DamagedCodeEndsItsRunWithAMessage)
{
    // The offsets are chosen against 16 variable bytes and 4 constant bytes. A long at 14 would
    // end at 18, a double at 9 and an indirect cell at 13 both at 17, and the record copy at 12
    // would end at 20. In the first row the jump back to 0 repeats the push until the stack is
    // full.
    const struct {
        const char* name;
        std::vector<Instruction> code;
        // A fragment the message must contain, not its whole text.
        std::string expected;
    } damaged[] = {
        {"stack overflow", {op(Opcode::PUSH_SIZE, 1), op(Opcode::JUMP, 0)}, "instruction 0 (PUSH_SIZE): the value stack is full"},
        {"jump outside the code", {op(Opcode::JUMP, 99)}, "instruction 0 (JUMP): the jump to instruction 99 leaves the code"},
        {"conditional jump outside", {op(Opcode::PUSH_SIZE, 0), op(Opcode::JUMP_IF_FALSE, 2)}, "instruction 1 (JUMP_IF_FALSE): the jump"},
        {"return outside the code", {op(Opcode::PUSH_SIZE, 500), op(Opcode::RETURN)}, "instruction 1 (RETURN): the jump to instruction 500"},
        {"running off the end", {op(Opcode::LABEL)}, "instruction 1 lies outside the code"},
        {"variable past the area", {op(Opcode::PUSH_LONG, 14, vars)}, "address 14 of width 4 lies outside the variables area (16 bytes)"},
        {"double past the area", {op(Opcode::PUSH_SIZE, 0), op(Opcode::STORE_REAL, 9, vars)}, "address 9 of width 8"},
        {"constant past the area", {op(Opcode::PUSH_STRING, 40)}, "outside the constants area (4 bytes)"},
        {"indirect cell outside", {op(Opcode::PUSH_LONG, 13, indirect)}, "the indirect cell at 13 lies outside"},
        {"indirect target outside", {op(Opcode::PUSH_SIZE, 1000), op(Opcode::STORE_LONG, 0, vars), op(Opcode::INC_LONG, 0, indirect)}, "instruction 2 (INC_LONG): address 1000"},
        {"record copy past the area", {op(Opcode::PUSH_SIZE, 8), op(Opcode::PUSH_RECORD, 0, vars), op(Opcode::PUSH_SIZE, 8), op(Opcode::STORE_RECORD, 12, vars)}, "address 12 of width 8"},
        {"fixed string past the area", {op(Opcode::PUSH_SIZE, 20), op(Opcode::PUSH_FIXSTR, 0, vars)}, "address 0 of width 20"},
        {"pop of an empty stack", {op(Opcode::POP)}, "instruction 0 (POP): the value stack is empty"},
        {"store from an empty stack", {op(Opcode::STORE_LONG, 0, vars)}, "the value stack is empty"},
        {"return from an empty stack", {op(Opcode::RETURN)}, "the value stack is empty"},
        {"built-in function without its argument", {op(Opcode::CALL_FUNCTION, 1005)},
         "too few arguments for the built-in function CHR$"},
        {"command statement without its argument", {op(Opcode::CALL_COMMAND, 2001)},
         "instruction 0 (CALL_COMMAND): the value stack is empty"},
        {"DLL procedure beyond the table", {op(Opcode::CALL_DLL, 0)},
         "instruction 0 (CALL_DLL): there is no data area or no DLL procedure 0"},
        {"procedure of another module beyond the table", {op(Opcode::CALL_EXTERN, 0, 2)},
         "instruction 0 (CALL_EXTERN): there is no procedure 0"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        ModuleListing m;
        // This one long is the whole constants area, the 4 bytes that the message for the
        // misplaced string names.
        m.long_constant(0);
        m.variables_size = 16;
        m.code = c.code;
        Outcome out = run_image(m.image());
        EXPECT_EQ(out.result, 0);
        EXPECT_NE(out.fault.find("TEST.ZNX: "), std::string::npos) << out.fault;
        EXPECT_NE(out.fault.find(c.expected), std::string::npos) << out.fault;
    }
    // An older layout has no variables area.
    Outcome older = run_image(older_module(false, {1, 2, 3, 4}, 0, {op(Opcode::PUSH_LONG, 0, vars)}, {}, {}));
    EXPECT_EQ(older.result, 0);
    EXPECT_NE(older.fault.find("outside the"), std::string::npos) << older.fault;
}

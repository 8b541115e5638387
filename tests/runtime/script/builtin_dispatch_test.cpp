// The dispatcher of built-in functions: arguments popped by the letters of
// the table, exactly one result of the table's type pushed, the character
// and string conversions of the arguments, and an implementation for every
// code of the table.
#include "script/builtin_dispatch.h"
#include "shell/shell.h"
#include "script/script_memory.h"

#include "dispatcher_fixture.h"
#include "run_fixture.h"
#include "support/dialog_input.h"
#include "user/message_box_answers.h"
#include "win/dialogs.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace script_test;

namespace {

// Turns a result letter of the table into the type of a stack entry: S, a string, is held as C, R,
// a real, as D, and any other letter as the integer type N.
char entry_type_of(char result)
{
    return result == 'S' ? 'C' : result == 'R' ? 'D' : 'N';
}

} // namespace

TEST(BuiltinDispatch, EveryCodePopsItsArgumentsAndPushesOneResultOfItsType)
{
    platform::queue_message_box_answer(IDOK);  // the message box built-in
    platform::queue_message_box_answer(IDOK);  // DdeClipboardLink$ finding no link
    for (const BuiltinFunction& function : builtin_functions) {
        if (function.code == code_of(BuiltinCode::SetCurrentForm))
            continue;
        SCOPED_TRACE(function.code);
        if (function.code == code_of(BuiltinCode::FileDialog))
            testing_support::queue_dialog_input({});  // cancels the dialog
        // A new dispatcher for each function keeps a fault or a left-over entry of one function
        // from disturbing the count of the next.
        Dispatcher d;
        vm_push_long(&d.stack, 12345);  // must stay untouched below the arguments
        last_push_kind = 0;             // no push yet: SIZEOF pops nothing
        // Pushes one argument for each letter, first letter first. The text names nothing that
        // exists and the numbers are 0, which steers the calls to their failure paths; the result
        // still has to be pushed there. A V goes to the separate stack of references and does not
        // count in d.stack.
        for (char letter : function.arguments) {
            switch (letter) {
            case 'S': vm_push_string(&d.stack, "NOSUCHNAME.XYZ", 14); break;
            case 'N': vm_push_long(&d.stack, 0); break;
            case 'X': vm_push_double(&d.stack, 0.5); break;
            case 'C': vm_push_string(&d.stack, "a", 1); break;
            case 'V': push_reference(0, 4); break;
            default: break;
            }
        }
        ASSERT_TRUE(call_builtin_function(&d.run, function.code)) << d.run.fault;
        // Two entries are the marker and one result. More would mean an argument left behind or a
        // second result, fewer an argument too many popped.
        ASSERT_EQ(d.stack.count, 2);
        ScriptValue result;
        ASSERT_TRUE(vm_pop_value(&d.stack, &result));
        EXPECT_EQ(result.type, entry_type_of(function.result));
        // With the result gone, the marker must be on top with its value intact; the count alone
        // would not notice a pop and a push that replaced it.
        int32_t below = 0;
        ASSERT_TRUE(vm_pop_long(&d.stack, &below));
        EXPECT_EQ(below, 12345);
        // The reference stack is checked on its own: a V argument that was not taken off would
        // still be there.
        ReferencePair left;
        EXPECT_FALSE(pop_reference(&left));
    }
}

TEST(BuiltinDispatch, CodesOutsideTheTableAndTheFormSwitchPushZeroAndPopNothing)
{
    for (WORD code : {WORD{0}, WORD{1000}, WORD{1186}, WORD{1314}, WORD{2001}}) {
        Dispatcher d;
        vm_push_string(&d.stack, "keep", 4);
        // The call helper takes the result off again, so the count of 1 checked below is the
        // "keep" entry alone.
        ScriptValue top = d.call(code);
        EXPECT_EQ(top.type, 'N');
        EXPECT_EQ(value_long(top), 0);
        EXPECT_EQ(d.stack.count, 1) << code;
    }
}

TEST(BuiltinDispatch, OnlyTheCodesOfPiecesNotBuiltYetAreNotAvailable)
{
    // Both ends belong to the range.
    struct Range {
        int first, last;
    };
    struct Piece {
        const char* piece;
        std::vector<Range> codes;
    };
    // None left: every built-in is built.
    const std::vector<Piece> unbuilt = {};
    // Gives the name of the piece that lists the code, or null when none does; a null is what
    // marks the function as one that has to be there.
    auto unbuilt_piece = [&](int code) -> const char* {
        for (const auto& piece : unbuilt)
            for (const Range& range : piece.codes)
                if (code >= range.first && code <= range.last)
                    return piece.piece;
        return nullptr;
    };
    for (const BuiltinFunction& function : builtin_functions) {
        if (function.code == code_of(BuiltinCode::SetCurrentForm))
            continue;
        const char* piece = unbuilt_piece(function.code);
        // Compares two yes-or-no answers, so it fails both ways: for a function missing without
        // being listed, and for one that is built but still listed. With the empty list, a missing
        // implementation is enough to fail.
        EXPECT_EQ(find_builtin_implementation(function.code) == nullptr, piece != nullptr)
            << function.code << " " << function.name << (piece ? " is built but listed under " : " is not available")
            << (piece ? piece : "");
    }
}

// A run keeps one work block for its built-ins; each call finds it as a
// fresh zero-filled block, whatever the calls before left in it: long texts
// in the argument slots and a long result.
TEST(BuiltinDispatch, EachCallFindsTheWorkBlockZeroFilled)
{
    Dispatcher d;
    // Starts with the longest traces: 255 spaces as a result, then two texts of 200 characters as
    // arguments. The short calls after them would run into these left-overs if the block were not
    // cleared.
    vm_push_long(&d.stack, 255);
    EXPECT_EQ(value_string(d.call(code_of(BuiltinCode::Space))), std::string(255, ' '));
    const std::string long_text(200, 'x');
    push_text(&d.stack, long_text);
    push_text(&d.stack, long_text);
    // The text is found at the start of its equal, and positions count from 1.
    EXPECT_EQ(value_long(d.call(code_of(BuiltinCode::InStr))), 1);
    push_text(&d.stack, "ab");
    EXPECT_EQ(value_long(d.call(code_of(BuiltinCode::Len))), 2);
    vm_push_long(&d.stack, 'A');
    EXPECT_EQ(value_string(d.call(code_of(BuiltinCode::Chr))), "A");
    const char* work = d.run.builtin_work;
    // The one-letter result is the only thing the last call may leave, so the rest of the block,
    // as long as it is, must read zero.
    EXPECT_EQ(work[builtin_text_slot], 'A');  // slot 1, the result
    for (int i = 0; i < builtin_work_block_bytes; ++i) {
        if (i != builtin_text_slot) {
            // ASSERT stops at the first stray byte, where EXPECT would report the whole remainder
            // of a block that was not cleared.
            ASSERT_EQ(work[i], 0) << "byte " << i;
        }
    }
}

TEST(BuiltinDispatch, CharacterArgumentsByTheirEntryType)
{
    // The function repeats a character three times, given as a number, a real or a text. -191
    // wraps by 256 to 65, the letter A, but 300 gives nothing at all, although its low byte 44
    // would be a comma. 65.7 loses its fraction and is A again, and of "zebra" only the first
    // letter counts.
    struct Case {
        char type;
        int32_t number;
        double real;
        const char* expected;
    } cases[] = {
        {'N', 66, 0, "BBB"}, {'N', 300, 0, ""},    {'N', -191, 0, "AAA"},
        {'D', 0, 65.7, "AAA"}, {'D', 0, 300.0, ""}, {'C', 0, 0, "zzz"},
    };
    for (const Case& c : cases) {
        Dispatcher d;
        // The repeat count is pushed first and the character second, in the order of the script's
        // arguments.
        vm_push_long(&d.stack, 3);
        if (c.type == 'N')
            vm_push_long(&d.stack, c.number);
        else if (c.type == 'D')
            vm_push_double(&d.stack, c.real);
        else
            vm_push_string(&d.stack, "zebra", 5);
        EXPECT_EQ(value_string(d.call(1010)), c.expected) << c.type << c.number << c.real;
    }
}

TEST(BuiltinDispatch, AnIntegerWhereATextIsAskedArrivesAsItsBytes)
{
    Dispatcher d;
    // The number lies in memory low byte first, as 41 42 43 00, which reads as "ABC" with the top
    // byte as its end. The function called only turns text into capitals and so leaves it as it
    // is.
    vm_push_long(&d.stack, 0x00434241);
    EXPECT_EQ(value_string(d.call(1058)), "ABC");
}

TEST(BuiltinDispatch, ArgumentsArriveInScriptOrder)
{
    Dispatcher d;
    vm_push_long(&d.stack, 2);
    vm_push_string(&d.stack, "abcabc", 6);
    vm_push_string(&d.stack, "a", 1);
    // The search begins at position 2, which passes over the "a" at 1 and finds the one at 4. With
    // the arguments reversed it would look for the long text in the short one.
    EXPECT_EQ(value_long(d.call(1015)), 4);

    vm_push_string(&d.stack, "abcdef", 6);
    vm_push_long(&d.stack, 2);
    vm_push_string(&d.stack, "XYZ", 3);
    vm_push_long(&d.stack, 2);
    // Two characters from position 2 on, "bc", give way to the first two of "XYZ"; the Z is
    // dropped and the length stays 6.
    EXPECT_EQ(value_string(d.call(1113)), "aXYdef");

    vm_push_long(&d.stack, 0x1234);
    vm_push_double(&d.stack, 0xABCD);
    // The first argument becomes the low word and the second the high word. The second is pushed
    // as a real, so it is also converted to an integer on the way.
    EXPECT_EQ(value_long(d.call(1106)), static_cast<int32_t>(0xABCD1234));
}

TEST(BuiltinDispatch, SwitchesReturnTheirPreviousValue)
{
    Dispatcher d;
    // Both are on as a program starts; a test before this one may have
    // turned them off.
    const struct {
        WORD code;
        WORD* value;
    } switches[] = {{1181, &zoom_enabled}, {1187, &data_display_enabled}};
    for (const auto& [code, value] : switches) {
        *value = 1;
        vm_push_long(&d.stack, 0);
        EXPECT_EQ(value_long(d.call(code)), 1);
        vm_push_long(&d.stack, 7);
        EXPECT_EQ(value_long(d.call(code)), 0);
        // The call before stored 7, yet this one gives back 1: a switch keeps only on or off. It
        // also leaves the switch on for the tests that follow.
        vm_push_long(&d.stack, 7);
        EXPECT_EQ(value_long(d.call(code)), 1);
    }
}

TEST(BuiltinDispatch, SizeOfByTheKindOfTheLastPush)
{
    // Kind and immediate describe the last push, and they decide both the size and what is popped.
    // Kind 1 gives 4 for an integer, but with the immediate flag the pushed value 40 itself. Kinds
    // 3 and 4 also give the 40 and take two entries, the number and the text below it. Kind 5
    // takes its 6 from the reference and leaves all three entries.
    struct Case {
        BYTE kind;
        BYTE immediate;
        int expected;
        WORD left;  // entries left of the three pushed
    } cases[] = {
        {22, 0, 1, 2}, {19, 0, 2, 2}, {1, 0, 4, 2}, {1, 1, 40, 2}, {2, 0, 8, 2},
        {3, 0, 40, 1}, {4, 0, 40, 1}, {5, 0, 6, 3},  {24, 0, 4, 2},
    };
    for (const Case& c : cases) {
        Dispatcher d;
        vm_push_long(&d.stack, 99);
        vm_push_string(&d.stack, "text", 4);
        vm_push_long(&d.stack, 40);
        // The reference goes to its own stack, so it is not among the three entries that left
        // counts from; its second number is the size that kind 5 reports.
        push_reference(10, 6);
        // Set after the pushes, because these globals describe the latest one and the case has to
        // have the last word.
        last_push_kind = c.kind;
        last_push_immediate = c.immediate;
        EXPECT_EQ(value_long(d.call(1127)), c.expected) << int(c.kind);
        EXPECT_EQ(d.stack.count, c.left) << int(c.kind);
        // The call has to clear the flag, or the next SIZEOF of an integer would take the value
        // for the size.
        EXPECT_EQ(last_push_immediate, 0);
    }
}

TEST(BuiltinDispatch, CaseOverTheWholeWindowsCharacterSet)
{
    // Both tables start with each character mapped to itself, so one that gets no partner below is
    // expected to come through unchanged.
    unsigned char upper[256], lower[256];
    for (int c = 0; c < 256; ++c)
        upper[c] = lower[c] = static_cast<unsigned char>(c);
    // Enters a pair in both directions, the capital for the small letter and the small letter for
    // the capital.
    auto pair = [&](int small, int capital) {
        upper[small] = static_cast<unsigned char>(capital);
        lower[capital] = static_cast<unsigned char>(small);
    };
    for (int c = 'a'; c <= 'z'; ++c)
        pair(c, c - 32);
    // The accented letters lie 32 apart like a to z. 0xF7 is the division sign and 0xD7, 32 below
    // it, the multiplication sign, so neither may change.
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            pair(c, c - 32);
    pair(0x9A, 0x8A);
    pair(0x9C, 0x8C);
    pair(0x9E, 0x8E);
    // This pair breaks the distance of 32: 0xFF - 32 is 0xDF, the German sharp s, which is a small
    // letter itself and has to stay as it is.
    pair(0xFF, 0x9F);

    // Begins at 1, because a zero byte would end the text; character c therefore stands at index c
    // - 1 in the results.
    std::string all;
    for (int c = 1; c < 256; ++c)
        all += static_cast<char>(c);
    Dispatcher d;
    vm_push_string(&d.stack, all.data(), all.size());
    std::string upper_text = value_string(d.call(1058));
    vm_push_string(&d.stack, all.data(), all.size());
    std::string lower_text = value_string(d.call(1059));
    // The sizes are asserted before the loop indexes the results, since a text cut short would be
    // read past its end.
    ASSERT_EQ(upper_text.size(), 255u);
    ASSERT_EQ(lower_text.size(), 255u);
    for (int c = 1; c < 256; ++c) {
        EXPECT_EQ(static_cast<unsigned char>(upper_text[c - 1]), upper[c]) << c;
        EXPECT_EQ(static_cast<unsigned char>(lower_text[c - 1]), lower[c]) << c;
    }
}

TEST(BuiltinDispatch, ScriptMemoryAllocatedReadCopiedOffsetAndFreed)
{
    Dispatcher d;
    // Pushes the numbers in script order and gives the integer result. Addresses pass through it
    // as signed longs, hence the casts at the calls.
    auto call = [&](WORD code, std::initializer_list<int32_t> arguments) {
        for (int32_t a : arguments)
            vm_push_long(&d.stack, a);
        return value_long(d.call(code));
    };
    // None, a negative size and one byte over the maximum are all turned down with 0, which is
    // also the value that stands for no address.
    for (int32_t size : {0, -5, max_script_memory_block + 1})
        EXPECT_EQ(call(1225, {size}), 0) << size;

    auto source = static_cast<FarPtr>(call(1225, {16}));
    auto target = static_cast<FarPtr>(call(1225, {8}));
    ASSERT_NE(source, 0u);
    ASSERT_NE(target, 0u);
    auto* bytes = static_cast<uint8_t*>(far_to_native(source, 16));
    ASSERT_NE(bytes, nullptr);
    // Fills the block so that a byte tells its own offset: 0xA0 + 5 = 0xA5 is the byte at 5.
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(0xA0 + i);

    EXPECT_EQ(call(1227, {static_cast<int32_t>(source), 5}), 0xA5);
    // The address is moved to offset 10, where the byte is 0xAA. Six bytes remain from there to
    // the end of the 16.
    auto middle = static_cast<FarPtr>(call(1229, {static_cast<int32_t>(source), 10}));
    EXPECT_EQ(call(1227, {static_cast<int32_t>(middle), 0}), 0xAA);
    EXPECT_EQ(call(1228, {static_cast<int32_t>(target), static_cast<int32_t>(middle), 6}), 6);
    // The copy of six took offsets 10 to 15, exactly to the end of the source, so the last byte to
    // arrive is 0xA0 + 15 = 0xAF.
    EXPECT_EQ(static_cast<uint8_t*>(far_to_native(target, 8))[5], 0xAF);

    // Ranges that leave their block, and addresses in no block, touch nothing.
    EXPECT_EQ(call(1228, {static_cast<int32_t>(target), static_cast<int32_t>(source), 9}), 0);
    // Here the target has room for 7 bytes but the source ends after 6, whereas the 9 bytes before
    // it fitted the source and not the target: both ends are checked.
    EXPECT_EQ(call(1228, {static_cast<int32_t>(target), static_cast<int32_t>(middle), 7}), 0);
    EXPECT_EQ(call(1228, {static_cast<int32_t>(target), 0x7FF00010, 4}), 0);
    // Still the byte of the good copy; the refused copy from the start of the source would have
    // put 0xA0 here.
    EXPECT_EQ(static_cast<uint8_t*>(far_to_native(target, 8))[0], 0xAA);
    // Offset 16 is the first one behind the block, and -1 the last one before it.
    EXPECT_EQ(call(1227, {static_cast<int32_t>(source), 16}), 0);
    EXPECT_EQ(call(1227, {static_cast<int32_t>(source), -1}), 0);
    EXPECT_EQ(call(1227, {0x7FF00010, 0}), 0);

    // A block is freed only by the address of its start, so the one moved to offset 10 is refused.
    // The source remains allocated and can be freed on the next line, but only once.
    EXPECT_EQ(call(1226, {static_cast<int32_t>(middle)}), 0);
    EXPECT_EQ(call(1226, {static_cast<int32_t>(source)}), 1);
    EXPECT_EQ(call(1226, {static_cast<int32_t>(source)}), 0);
    EXPECT_EQ(call(1226, {static_cast<int32_t>(target)}), 1);
}

namespace {

// A timer procedure has no parameter for data of the caller, so the dispatcher reaches it through
// this pointer. It points to a local of the test and holds only while that test runs.
Dispatcher* box_dispatcher = nullptr;
// Starts at -1, so that a callback that never ran is not mistaken for the 0 of a refused box.
int32_t second_box_result = -1;

void CALLBACK ask_for_a_second_box(HWND, UINT, UINT id, DWORD)
{
    // A timer repeats until it is killed, and this callback must run once. The id comes from the
    // parameter, as a timer without a window gets its number from Windows.
    KillTimer(0, id);
    // Uses the dispatcher that is still inside the first box call; the call helper takes the
    // result off, so the outer call finds the stack as it left it.
    vm_push_string(&box_dispatcher->stack, "second", 6);
    vm_push_string(&box_dispatcher->stack, "Title", 5);
    vm_push_long(&box_dispatcher->stack, MB_OK);
    second_box_result = value_long(box_dispatcher->call(1060));
    // Posted only after the second request, because the answer closes the first box and there
    // would then be none open to refuse the second.
    PostMessage(GetActiveWindow(), WM_COMMAND, IDNO, 0);  // answers the first box
}

} // namespace

TEST(BuiltinDispatch, AMessageBoxWhileTheFirstIsOpenGivesZero)
{
    Dispatcher d;
    box_dispatcher = &d;
    // The record of shown boxes is shared by the tests of the program, so only the growth from
    // here on is counted.
    size_t boxes_before = platform::shown_message_boxes().size();
    // The box comes up after a 200 ms delay: ask for the second one once it shows.
    SetTimer(0, 0, 400, ask_for_a_second_box);
    vm_push_string(&d.stack, "first", 5);
    vm_push_string(&d.stack, "Title", 5);
    vm_push_long(&d.stack, MB_YESNO);
    DWORD start = GetTickCount();
    platform::wait_for_the_program_in_message_boxes(true); // the timer answers the first box
    EXPECT_EQ(value_long(d.call(1060)), IDNO);
    // Switched off again before the checks, so the setting does not reach later tests.
    platform::wait_for_the_program_in_message_boxes(false);
    EXPECT_GE(GetTickCount() - start, 200u) << "the box waits 200 ms before it shows";
    EXPECT_EQ(second_box_result, 0);
    // Only the first box was shown: the second call gave 0 without displaying anything.
    ASSERT_EQ(platform::shown_message_boxes().size() - boxes_before, 1u);
    EXPECT_EQ(platform::shown_message_boxes().back().text, "first");
    EXPECT_EQ(platform::shown_message_boxes().back().owner, HWND{0});
}

TEST(BuiltinDispatch, GlobalVariablesAndScriptFilesThroughTheirBuiltins)
{
    Dispatcher d;
    auto text = [&](const char* s) { vm_push_string(&d.stack, s, std::strlen(s)); };
    text("Customer");
    text("Smith");
    EXPECT_EQ(value_long(d.call(1046)), 0);
    // The name was stored as "Customer", so a look-up that finds it in small letters ignores case.
    text("customer");
    EXPECT_EQ(value_string(d.call(1047)), "Smith");
    text("Total");
    vm_push_long(&d.stack, 12);
    d.call(1048);
    text("TOTAL");
    // Stored as an integer and read as a real. The name that was never set, asked for below, gives
    // 0.0 instead of a fault.
    EXPECT_EQ(value_double(d.call(1049)), 12.0);
    text("Nothing");
    EXPECT_EQ(value_double(d.call(1049)), 0.0);

    testing_support::TempDir dir;
    std::string path = dir.file("LINES.TXT");
    text(path.c_str());
    vm_push_long(&d.stack, OF_CREATE | OF_READWRITE);
    int32_t file = value_long(d.call(1118));
    ASSERT_GT(file, 0);
    vm_push_long(&d.stack, file);
    text("first line");
    // The 10 counts the characters of the text alone, without the line end written after them.
    EXPECT_EQ(value_long(d.call(1125)), 10);
    vm_push_long(&d.stack, file);
    text("xyz");
    // Of "xyz" only the first character is written, so the file now holds the line and a single x.
    EXPECT_EQ(value_long(d.call(1124)), 1);
    vm_push_long(&d.stack, file);
    vm_push_long(&d.stack, 0);
    vm_push_long(&d.stack, 0);
    // Goes back to the start, offset 0 from origin 0, so that the reads below meet what was just
    // written.
    EXPECT_EQ(value_long(d.call(1120)), 0);
    vm_push_long(&d.stack, file);
    // The line comes back without its end, and the position is then behind that end: the next read
    // gives the x and not a line break.
    EXPECT_EQ(value_string(d.call(1122)), "first line");
    vm_push_long(&d.stack, file);
    EXPECT_EQ(value_string(d.call(1121)), "x");
    vm_push_long(&d.stack, file);
    // The x was the last byte, so the file reports its end here.
    EXPECT_EQ(value_long(d.call(1130)), 1);
    vm_push_long(&d.stack, file);
    EXPECT_EQ(value_long(d.call(1119)), 1);
    vm_push_long(&d.stack, file);
    // The number is no longer valid after the close; the read gives an empty text and does not
    // fail the call.
    EXPECT_EQ(value_string(d.call(1122)), "");
    // Across all these calls the pushes and pops came out even.
    EXPECT_EQ(d.stack.count, 0);
}

// The built-ins that hand their arguments to data access and to the report
// engine: what reaches a session window and a recording report engine.
#include "data/data_access.h"
#include "script/builtin_dispatch.h"
#include "shell/shell.h"

#include "dispatcher_fixture.h"
#include "report_engine_fixture.h"
#include "runtime/data/session_stand_in.h"
#include "win/modules.h"

#include <gtest/gtest.h>

using namespace script_test;

TEST(BuiltinNeighbours, OpenSessionJoinsTheFourTextsReversedAndCut)
{
    testing_support::SessionStandIn stand_in;
    HWND window = testing_support::place_session_stand_in(1, &stand_in);
    ASSERT_NE(window, 0);
    Dispatcher d;
    // Each text is longer than its field and has a letter of its own, so the block shows both
    // where a text went and where it was cut.
    push_text(&d.stack, std::string(100, 's'));
    push_text(&d.stack, std::string(40, 'u'));
    push_text(&d.stack, std::string(40, 'p'));
    push_text(&d.stack, std::string(100, 'd'));
    EXPECT_EQ(value_long(d.call(1083)), 1);
    EXPECT_EQ(d.stack.count, 0);
    ASSERT_EQ(stand_in.connect_blocks.size(), 1u);
    // The last argument comes first, and the fields are cut to 80, 30, 30 and 80 characters. With
    // a zero byte after each of the four, the block has 220 + 4 = 224 bytes.
    std::string expected = std::string(80, 'd') + '\0' + std::string(30, 'p') + '\0' + std::string(30, 'u') + '\0' +
                           std::string(80, 's') + '\0';
    EXPECT_EQ(stand_in.connect_blocks[0], expected);
    DestroyWindow(window);
    // The array outlives the test, so the entry is cleared along with the window it named.
    session_windows[0] = 0;
}

TEST(BuiltinNeighbours, ReportCallsPassTheLowSixteenBitsOfEachNumber)
{
    // The one answer 0x0001FFFE tells the return types apart: -2 is its low word read with a sign,
    // 0xFFFE the same word without one, and 0x1FFFE the whole 32 bits.
    struct Case {
        WORD code;
        WORD ordinal;
        bool window;
        int32_t result;  // for the answer 0x0001FFFE
    } cases[] = {
        {1204, 9, true, -2},  {1205, 10, true, -2}, {1206, 16, false, -2}, {1207, 13, false, 0x1FFFE},
        {1208, 11, false, 0xFFFE}, {1209, 18, false, -2}, {1210, 23, false, -2}, {1211, 24, false, 1},
        {1212, 17, false, -2}, {1213, 14, false, 0x1FFFE}, {1214, 15, false, 0x1FFFE}, {1215, 22, false, -2},
        {1216, 12, false, 0x1FFFE}, {1217, 19, false, -2}, {1218, 20, false, -2}, {1219, 21, false, -2},
    };
    RecordingEngine engine;
    // Both pointers are checked before use, since the loop below calls through them.
    ASSERT_NE(engine.last, nullptr);
    ASSERT_NE(engine.set_answer, nullptr);
    engine.set_answer(0x0001FFFE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Dispatcher d;
        d.run.window = 0x4321;
        // The arguments are built from the table's own letters, so the test follows the table when
        // a signature changes.
        std::string_view letters = find_builtin_function(c.code)->arguments;
        std::vector<WORD> expected_numbers;
        for (size_t i = 0; i < letters.size(); ++i) {
            if (letters[i] == 'S') {
                push_text(&d.stack, "REPORT.ZRP");
            } else {
                // The upper half 0x7ABC must be gone on arrival. The lower half carries the
                // argument's position, 0xF000 for the first and 0xF001 for the second, so swapped
                // numbers would show as well.
                auto low = static_cast<WORD>(0xF000 + i);
                vm_push_long(&d.stack, static_cast<int32_t>(0x7ABC0000u | low));
                expected_numbers.push_back(low);
            }
        }
        EXPECT_EQ(value_long(d.call(c.code)), c.result);
        EXPECT_EQ(d.stack.count, 0);
        const RecordedReportCall* call = engine.last();
        EXPECT_EQ(call->ordinal, c.ordinal);
        // Only the calls marked in the table are given the run's window; for the others the engine
        // records 0.
        EXPECT_EQ(call->window, c.window ? 0x4321 : 0);
        EXPECT_EQ(call->text, letters.find('S') != std::string_view::npos ? "REPORT.ZRP" : "");
        EXPECT_EQ(std::vector<WORD>(call->numbers, call->numbers + call->number_count), expected_numbers);
    }
}

TEST(BuiltinNeighbours, ReportCallsWithoutTheEngineAreNotAvailable)
{
    // No RecordingEngine is set up here, so the call finds no engine to go to. It still gives a
    // result, 0, and leaves a report that can be read afterwards.
    Dispatcher d;
    push_text(&d.stack, "REPORT.ZRP");
    vm_push_long(&d.stack, 7);
    EXPECT_EQ(value_long(d.call(1216)), 0);
    EXPECT_EQ(last_not_available_report(), "The function ReportCall12 is not available.");
}

// The native-handler hook: the program's registered dispatcher receives the
// CSCRIPT actions and the timer ticks of real form windows, with the form's
// base name in lower case and the object's id.
#include "form_events_fixture.h"

#include "runtime/script/script_fixture.h"
#include "script/global_vars.h"
#include "script/script_module.h"
#include "shell/file_loaders.h"
#include "native_api.h"
#include "shell/native_handler.h"
#include "support/temp_dir.h"

#include <optional>

namespace {

// One entry per dispatcher call: recording_dispatcher fills it while the hook runs, and the tests
// read it back through received() once the action or tick has returned. The texts are copied into
// strings, so the checks do not depend on how long the hook keeps its pointers valid. The
// dispatcher fills the members by position, so a change of their order must be made there too.
struct ReceivedCall {
    HWND form;
    int16_t object_id;
    WORD event;
    std::string base_name, first, second;
    double timer_global;  // the "Timer" global when the call arrived
    int set_title_result;  // what a command issued by the handler answered
};

// The dispatcher is a plain function without a context argument, so it shares its calls with the
// tests through this one list. The list outlives each test.
std::vector<ReceivedCall>& received()
{
    static std::vector<ReceivedCall> calls;
    return calls;
}

// Records the call; a handler that gets "retitle" issues a command through
// the C API while it runs.
int recording_dispatcher(HWND form, int16_t object_id, WORD event, const char* base_name, const char* first,
                         const char* second)
{
    // The start value differs from the 5 that the timer test expects.
    double timer = -1;
    get_global_number("Timer", &timer);
    // The second text is the new title. Without "retitle" no command is issued and the result
    // stays at -1.
    int result = std::string(first) == "retitle" ? api_settitle(form, second) : -1;
    // The entry is added after the command has run, so it can hold the command's answer.
    received().push_back({form, object_id, event, base_name, first, second, timer, result});
    return 1;
}

class NativeHandlerHook : public FormEventsTest {
protected:
    void SetUp() override
    {
        FormEventsTest::SetUp();
        // The list is static, so calls from an earlier test would otherwise be counted here.
        received().clear();
        set_native_dispatcher(recording_dispatcher);
    }
    void TearDown() override
    {
        // The dispatcher is set for the whole process, not for one form, so it is taken out before
        // the base fixture ends the form.
        set_native_dispatcher(nullptr);
        // The name cases overwrite this global buffer; left filled, it could decide the base name
        // in a later test.
        current_form_file_name[0] = '\0';
        free_script_modules();
        free_global_vars();
        FormEventsTest::TearDown();
    }
    // An object at index 3 with id 12 whose action is CSCRIPT with the texts.
    int add_native_object(const std::string& first, const std::string& second)
    {
        // Three fillers move the button to index 3, so that its index and its id 12 differ and a
        // mix-up of the two shows.
        for (int filler = 0; filler < 3; ++filler)
            add(ObjectKind::Rectangle, nullptr, 0);
        int index = add(ObjectKind::Button, "Go", 1);
        // This is a copy; the new id and action reach the form only through set_object.
        FormObject o = object(index);
        o.id = 12;
        o.action = action_text_block(first, second);
        set_object(m_record, index, o);
        return index;
    }
    static HGLOBAL action_text_block(const std::string& first, const std::string& second)
    {
        // The zero fill supplies the NULs that the copies below leave out. "second text" has 11
        // characters, so the block ends 12 bytes after the argument offset. The first text must
        // fit before that offset, or the second would overwrite its end.
        std::vector<char> bytes(ACTION_ARGUMENT_OFFSET + second.size() + 1, '\0');
        std::memcpy(bytes.data(), "CSCRIPT", 7);
        std::memcpy(bytes.data() + offsetof(ActionRecord, target), first.data(), first.size());
        std::memcpy(bytes.data() + ACTION_ARGUMENT_OFFSET, second.data(), second.size());
        return block_of(bytes.data(), bytes.size());
    }

    testing_support::TempDir m_dir;
};

TEST_F(NativeHandlerHook, ACscriptActionReachesTheDispatcherWithTheFormsBaseNameAndTheObjectsId)
{
    int index = add_native_object("first text", "second text");
    ASSERT_EQ(index, 3);
    open_form();
    // The directory and the extension are dropped and the rest is lowered. The temporary name
    // takes its base from the current form instead, the dot in "APPS.V2" does not count as an
    // extension, and the 26 letters are cut to 23.
    const struct {
        const char* file_name;
        const char* current_form;  // the form last chosen through File Open
        const char* expected;      // nullptr: not dispatched
    } cases[] = {
        {"C:\\APPS\\SQLTASEL.ZNL", "", "sqltasel"},
        {"SQLQUER.ZNL", "", "sqlquer"},
        {"C:\\TEMP\\~ZN12AB.TMP", "D:\\Q\\SQLCOL.ZNL", "sqlcol"},
        {"C:\\APPS.V2\\Sqlhead", "", "sqlhead"},
        {"C:\\A\\ABCDEFGHIJKLMNOPQRSTUVWXYZ.ZNL", "", "abcdefghijklmnopqrstuvw"},
        {"", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file_name);
        // Emptied for each case, so that a size of 1 means exactly one call for this name.
        received().clear();
        set_form_file_name(m_form, c.file_name);
        std::strcpy(current_form_file_name, c.current_form);
        run_object_action(m_form, index, EVENT_CLICK);
        if (!c.expected) {
            EXPECT_TRUE(received().empty());
            continue;
        }
        // An assertion that ends the test, because the next line reads the first entry.
        ASSERT_EQ(received().size(), 1u);
        const ReceivedCall& call = received()[0];
        EXPECT_EQ(call.form, m_form);
        EXPECT_EQ(call.object_id, 12) << "the id, not the index 3";
        EXPECT_EQ(call.event, EVENT_CLICK);
        EXPECT_EQ(call.base_name, c.expected);
        EXPECT_EQ(call.first, "first text");
        EXPECT_EQ(call.second, "second text");
    }
}

TEST_F(NativeHandlerHook, CommandsThatAHandlerIssuesRunWhileTheActionHoldsTheExecutor)
{
    // The first text makes recording_dispatcher call api_settitle with the second one while the
    // action is still running.
    int index = add_native_object("retitle", "Set by the handler");
    open_form();
    set_form_file_name(m_form, "ORDERS.ZNL");
    run_object_action(m_form, index, EVENT_CLICK);
    ASSERT_EQ(received().size(), 1u);
    EXPECT_NE(received()[0].set_title_result, 0) << "the busy flag was released for the handler";
    EXPECT_EQ(title(), "Set by the handler");
}

TEST_F(NativeHandlerHook, WithoutADispatcherOrAFileNameTheHookAnswersZero)
{
    open_form();
    set_form_file_name(m_form, "ORDERS.ZNL");
    // The hook is called directly, without an action record, and passes on the dispatcher's answer
    // of 1.
    EXPECT_EQ(dispatch_native_handler(m_form, -1, 1, "", ""), 1);
    set_native_dispatcher(nullptr);
    EXPECT_EQ(dispatch_native_handler(m_form, -1, 1, "", ""), 0);
    // With the dispatcher back in place, the next zero can only come from the empty file name.
    set_native_dispatcher(recording_dispatcher);
    set_form_file_name(m_form, "");
    EXPECT_EQ(dispatch_native_handler(m_form, -1, 1, "", ""), 0);
    // Only the first of the three calls reached the dispatcher.
    EXPECT_EQ(received().size(), 1u);
}

TEST_F(NativeHandlerHook, ATimerTickRunsTimerEventFirstThenTheDispatcherWithThePseudoObject)
{
    // The module has the form's base name, ORDERS, and stores the event number in the "Timer"
    // global, which the dispatcher reads on arrival.
    script_test::compile_script(m_dir, "ORDERS",
                                "DECLARE SUB TimerEvent(e)\nSUB TimerEvent(e)\n x = SetVal(\"Timer\", e)\nEND SUB\n");
    add_main(0);
    open_form();
    set_form_file_name(m_form, m_dir.dos_file("ORDERS.ZNL").c_str());
    // SendMessage returns after the tick has been handled, so the entry can be read at once. The
    // timer id 5 arrives both as TimerEvent's argument and as the dispatcher's event.
    SendMessage(m_form, WM_TIMER, 5, 0);
    ASSERT_EQ(received().size(), 1u);
    const ReceivedCall& call = received()[0];
    EXPECT_EQ(call.timer_global, 5) << "TimerEvent ran before the dispatcher";
    // The id is a signed 16-bit value, so 0x810C (33036) is held as -32500; without the cast the
    // comparison would fail.
    EXPECT_EQ(static_cast<WORD>(call.object_id), 0x810C);
    EXPECT_EQ(call.event, 5);
    EXPECT_EQ(call.base_name, "orders");
    EXPECT_EQ(call.first, "");
    EXPECT_EQ(call.second, "");
}

} // namespace

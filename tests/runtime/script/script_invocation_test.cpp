// Runs of compiled procedures through the entry into the script engine:
// which procedure an event or a name finds, what it receives, calls of other
// modules on the caller's stack, and the start of other programs.
#include "script/global_vars.h"
#include "script/script_invocation.h"
#include "forms/forms.h"
#include "user/message_box_answers.h"

#include "run_file.h"
#include "runtime/forms/stand_in_form.h"
#include "runtime_messages.h"
#include "script_fixture.h"
#include "windows.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace script_test;
using testing_support::TempDir;

namespace {

// Tests compile small scripts, run them through run_script_procedure, and learn what happened from
// two places: the global variables that the scripts set with SetVal and SetString, and the log of
// message boxes, which is where a fault in a run shows up. The result of a run only tells whether
// a procedure was found and started, so a run that ends with a fault still gives 1.
class ScriptInvocation : public ::testing::Test {
protected:
    TempDir dir;

    void SetUp() override
    {
        create_runtime_heaps();
        // The boxes of the process's earlier tests are not this test's.
        platform::clear_message_box_log();
    }
    void TearDown() override
    {
        // Modules, globals and the run file directory are released while the runtime heaps still
        // exist; the heaps go last, in reverse of SetUp.
        free_script_modules();
        free_global_vars();
        free_run_file_directory();
        destroy_runtime_heaps();
    }

    // Compiles NAME.ZNS; the DOS name of its module file.
    std::string module(const std::string& name, const std::string& source)
    {
        // compile_script gives the host path of the module, but the engine is handed DOS names, so
        // the name is built again from the directory.
        compile_script(dir, name, source);
        return dir.dos_file(name + ".ZNX");
    }

    // Runs a named procedure of the module; no run may end with a message.
    int run(const std::string& module_name, const char* procedure, WORD event = 0, const char* text1 = "",
            const char* text2 = "")
    {
        // The log only grows during a test, so an equal size before and after means that the run
        // showed no box. Tests that expect a fault call run_script_procedure directly, since this
        // helper would fail them.
        size_t shown = platform::shown_message_boxes().size();
        int ran = run_script_procedure(0, 0, event, text1, text2, procedure, 1, module_name.c_str(), nullptr);
        EXPECT_EQ(platform::shown_message_boxes().size(), shown) << "a run ended with a message";
        return ran;
    }
};

} // namespace

TEST_F(ScriptInvocation, ProceduresReceiveTheEventAndTheTextsByTheirArgumentCount)
{
    // Each procedure writes globals of its own name, so a value shows which procedure ran and
    // which arguments arrived in which place. All four calls pass the same two texts; the argument
    // count of the procedure decides how many it gets.
    std::string lib = module("ARGS", "DECLARE SUB Zero()\nDECLARE SUB One(e)\n"
                                     "DECLARE SUB Two(e, a$)\nDECLARE SUB Three(e, a$, b$)\n"
                                     "SUB Zero()\n x = SetVal(\"Zero\", 1)\nEND SUB\n"
                                     "SUB One(e)\n x = SetVal(\"One\", e)\nEND SUB\n"
                                     "SUB Two(e, a$)\n x = SetVal(\"Two\", e)\n y = SetString(\"Two$\", a$)\nEND SUB\n"
                                     "SUB Three(e, a$, b$)\n x = SetVal(\"Three\", e)\n"
                                     " y = SetString(\"Three1\", a$)\n z = SetString(\"Three2\", b$)\nEND SUB\n");
    ASSERT_EQ(run(lib, "Zero", 5, "first", "second"), 1);
    ASSERT_EQ(run(lib, "One", 40000, "first", "second"), 1);
    ASSERT_EQ(run(lib, "Two", 7, "first", "second"), 1);
    ASSERT_EQ(run(lib, "Three", 1089, "first", "second"), 1);
    EXPECT_EQ(global_number("Zero"), 1);
    // 40000 is above 32767: widened as a signed 16-bit value it would arrive as -25536.
    EXPECT_EQ(global_number("One"), 40000) << "the event code is zero-extended";
    EXPECT_EQ(global_number("Two"), 7);
    EXPECT_EQ(global_text("Two$"), "first");
    EXPECT_EQ(global_number("Three"), 1089);
    EXPECT_EQ(global_text("Three1"), "first");
    EXPECT_EQ(global_text("Three2"), "second");
}

TEST_F(ScriptInvocation, ProcedureNamesHaveBlanksMadeUnderscoresAndAnyCase)
{
    // Elsewhere is only declared here and lives in another module, so it must not be found as a
    // procedure of this one. The two others set Ran to different values, which tells a wrong match
    // from a right one.
    std::string lib = module("NAMES", "EXTERN DECLARE SUB Elsewhere() \"OTHER\"\n"
                                      "DECLARE SUB Two_Words()\nDECLARE SUB Dot_Name()\n"
                                      "SUB Two_Words()\n x = SetVal(\"Ran\", 1)\nEND SUB\n"
                                      "SUB Dot_Name()\n x = SetVal(\"Ran\", 2)\nEND SUB\n");
    // A blank stands for an underscore and case is ignored, but a dot is compared as it is. Empty,
    // null and overlong names must simply find nothing.
    const struct {
        const char* name;
        int ran;
        double value;
    } cases[] = {
        {"two words", 1, 1},
        {"TWO_WORDS", 1, 1},
        {"Dot Name", 1, 2},
        {"Dot.Name", 0, 0},   // dots are kept in procedure names
        {"Elsewhere", 0, 0},  // a declared procedure of another module has no entry here
        {"Missing", 0, 0},
        {"", 0, 0},
        {nullptr, 0, 0},
        {"Two_Words_and_a_name_far_longer_than_any_work_buffer_of_sixty_four_bytes_could_hold", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        // Ran is put back to 0 for each name, so the 1 or 2 left by an earlier case cannot pass
        // for a run of this one.
        set_global_number("Ran", 0);
        EXPECT_EQ(run_script_procedure(0, 0, 0, "", "", c.name, 0, lib.c_str(), nullptr), c.ran);
        EXPECT_EQ(global_number("Ran"), c.value);
    }
    EXPECT_EQ(run(dir.dos_file("NOSUCH.ZNX"), "Two_Words"), 0) << "a module that cannot be loaded runs nothing";
}

TEST_F(ScriptInvocation, ObjectsTimerAndKeysFindTheirEventProcedures)
{
    HGLOBAL record = new_form_record();
    ASSERT_NE(record, 0);
    // In an object name both the blank and the dot become underscores, so "Order No.1" leads to
    // Order_No_1. This differs from procedure names, where dots are kept.
    int order = append_form_object(&record, static_cast<WORD>(ObjectKind::EditBox), "Order No.1");
    int plain = append_form_object(&record, static_cast<WORD>(ObjectKind::EditBox), "Plain");
    // This name begins with the whole of "Order No.1"; it must not find Order_No_1 by that
    // beginning alone.
    int longer = append_form_object(&record, static_cast<WORD>(ObjectKind::EditBox),
                                    "Order No.1 with a name far longer than any work buffer could hold.");
    ASSERT_TRUE(register_stand_in_form_class("InvocationTest"));
    HWND window = create_stand_in_form("InvocationTest", record, WS_OVERLAPPEDWINDOW, 100, 100, "");
    ASSERT_NE(window, 0);

    std::string lib = module("EVENTS", "DECLARE SUB Order_No_1(e, a$, b$)\nDECLARE SUB TimerEvent(e)\n"
                                       "DECLARE SUB KeyBEvent(e)\n"
                                       "SUB Order_No_1(e, a$, b$)\n x = SetVal(\"Order\", e)\n"
                                       " y = SetString(\"Order$\", a$ + \"|\" + b$)\nEND SUB\n"
                                       "SUB TimerEvent(e)\n x = SetVal(\"Timer\", e)\nEND SUB\n"
                                       "SUB KeyBEvent(e)\n x = SetVal(\"Key\", e)\nEND SUB\n");
    // The procedure name is null here, so the object number chooses the procedure: an object of
    // the form by its name, a pseudo-object by its fixed procedure such as TimerEvent.
    auto event = [&](int object, WORD code) {
        return run_script_procedure(window, object, code, "target", "argument", nullptr, 1, lib.c_str(), nullptr);
    };
    EXPECT_EQ(event(order, 16), 1);
    EXPECT_EQ(global_number("Order"), 16);
    EXPECT_EQ(global_text("Order$"), "target|argument");
    EXPECT_EQ(event(timer_event_object, 3), 1);
    EXPECT_EQ(global_number("Timer"), 3);
    // As an int 0x810D is 33037, but read as a signed 16-bit word it is -32499. A caller that kept
    // the number in an unsigned word must still reach KeyBEvent.
    EXPECT_EQ(event(0x810D, 1024 + VK_RETURN), 1) << "the unsigned form of the key pseudo-object";
    EXPECT_EQ(global_number("Key"), 1024 + VK_RETURN);
    EXPECT_EQ(event(plain, 1), 0) << "an object without an event procedure runs nothing";
    EXPECT_EQ(event(longer, 1), 0);
    // Neither -3 nor 99 is an object of the record or a pseudo-object with a procedure. Both must
    // give 0 without looking up a name.
    EXPECT_EQ(event(-3, 1), 0);
    EXPECT_EQ(event(99, 1), 0);

    ScriptModule loaded;
    ASSERT_TRUE(read_znx_file(lib.c_str(), &loaded));
    // The start value of -1 is no valid count, so the 3 below must have been written by the
    // lookup. It is the number of parameters of Order_No_1.
    int count = -1;
    EXPECT_GT(find_object_event_proc(window, order, loaded.events, &count), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(find_object_event_proc(window, order, 0, &count), -1) << "no event table";
    free_script_module(&loaded);
    // The window was created on the record, so it is destroyed before the record is freed.
    DestroyWindow(window);
    free_form_record(record);
}

// The compiler keeps 20 characters of a name: an object or a procedure of a
// longer name finds the procedure written for it by the same cut.
TEST_F(ScriptInvocation, NamesLongerThanTheCompilerKeepsFindTheirProcedureByItsCut)
{
    HGLOBAL record = new_form_record();
    ASSERT_NE(record, 0);
    // With blanks as underscores, the first 20 characters of this name are "Customer_Address_Lin".
    // The second object has exactly those 20. The third has "Lis" in place of "Lin", so it differs
    // at the twentieth character, inside the part that counts.
    int line = append_form_object(&record, static_cast<WORD>(ObjectKind::EditBox), "Customer Address Line 1");
    int near = append_form_object(&record, static_cast<WORD>(ObjectKind::EditBox), "Customer Address Lin");
    int other = append_form_object(&record, static_cast<WORD>(ObjectKind::EditBox), "Customer Address List");
    ASSERT_TRUE(register_stand_in_form_class("LongNameTest"));
    HWND window = create_stand_in_form("LongNameTest", record, WS_OVERLAPPEDWINDOW, 100, 100, "");
    ASSERT_NE(window, 0);
    std::string lib = module("LONGNAME", "DECLARE SUB Customer_Address_Line_1(e)\n"
                                         "SUB Customer_Address_Line_1(e)\n x = SetVal(\"Ran\", e)\nEND SUB\n");
    // Cases with a null procedure look up by object, the others by name with object 0. The last
    // name agrees in its first 20 characters, yet its hyphen cannot be part of a compiled name, so
    // the part behind the cut is checked as well.
    const struct {
        int object;
        const char* procedure;
        int ran;
    } cases[] = {
        {line, nullptr, 1},
        {near, nullptr, 1},   // the 20 characters the compiler kept
        {other, nullptr, 0},  // differs within them
        {0, "Customer Address Line 1", 1},
        {0, "customer_address_line_1_and_more", 1},
        {0, "Customer_Address_Line 1-2", 0},  // no name the compiler could have cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure ? c.procedure : "object " + std::to_string(c.object));
        set_global_number("Ran", 0);
        EXPECT_EQ(run_script_procedure(window, c.object, 7, "", "", c.procedure, 1, lib.c_str(), nullptr), c.ran);
        // The procedure stores the event code, so 7 shows that it ran with the code passed above;
        // 0 is the value set before the call.
        EXPECT_EQ(global_number("Ran"), c.ran ? 7 : 0);
    }
    DestroyWindow(window);
    free_form_record(record);
}

TEST_F(ScriptInvocation, CallsOfOtherModulesShareTheCallersStack)
{
    const std::string callee_source = "DECLARE SUB Paint(k)\nDECLARE FUNCTION Twice(k)\n"
                                      "SUB Paint(k)\n x = SetVal(\"K\", k)\nEND SUB\n"
                                      "FUNCTION Twice(k)\n Twice = k * 2\nEND FUNCTION\n";
    std::string on_disk = module("PAINTER", callee_source);
    // The same callee as a member of the open run file only.
    compile_script(dir, "INRUN", callee_source);
    // The compiled bytes are kept and the file is removed, so the second round can find INRUN only
    // as a member of the run file.
    std::vector<uint8_t> member = read_bytes(dir.file("INRUN.ZNX"));
    std::remove(dir.file("INRUN.ZNX").c_str());
    // The run file is a header, one directory entry and the bytes of the member. Room for the
    // first two is made here, and both are copied in once they are filled.
    std::vector<uint8_t> run_file(sizeof(RunFileHeader) + sizeof(RunFileEntry), 0);
    RunFileHeader header{};
    header.header_size = RUN_FILE_HEADER_SIZE;
    std::memcpy(header.signature, RUN_FILE_SIGNATURE, sizeof RUN_FILE_SIGNATURE);
    header.format = RUN_FILE_FORMAT_MEMBERS;
    header.entries_used = header.entries_allocated = 1;
    header.extra_offset = -1;
    RunFileEntry entry{};
    entry.in_use = 1;
    std::strcpy(entry.name, "INRUN.ZNX");
    // Taken before the member is appended, so the size equals header plus entry, which is where
    // the member begins.
    entry.offset = static_cast<LONG>(run_file.size());
    entry.length = static_cast<LONG>(member.size());
    std::memcpy(run_file.data(), &header, sizeof header);
    std::memcpy(run_file.data() + sizeof header, &entry, sizeof entry);
    run_file.insert(run_file.end(), member.begin(), member.end());
    write_bytes(dir.file("APP.ZNR"), run_file);
    char name[260];
    // The name goes into an array because load_run_file takes a writable buffer together with its
    // size.
    std::strcpy(name, dir.dos_file("APP.ZNR").c_str());
    ASSERT_NE(load_run_file(name, sizeof name), 0);

    // The first callee is named by its full DOS path with extension, the second by a bare name
    // without one.
    for (const std::string& callee : {on_disk, std::string("INRUN")}) {
        SCOPED_TRACE(callee);
        std::string caller = module("CALLER", "EXTERN DECLARE SUB Paint(k) \"" + callee + "\"\n"
                                              "EXTERN DECLARE FUNCTION Twice(k) \"" + callee + "\"\n"
                                              "EXTERN DECLARE FUNCTION Gone(k) \"" + dir.dos_file("GONE") + "\"\n"
                                              "DECLARE SUB Main()\nSUB Main()\n"
                                              " Paint(3)\n y = Twice(21)\n z = Gone(5)\n"
                                              " x = SetVal(\"Y\", y)\n x = SetVal(\"Z\", z)\nEND SUB\n");
        ASSERT_EQ(run(caller, "Main"), 1);
        // Paint(3) stores its argument and Twice(21) gives 42, so arguments reach the other module
        // and a result comes back over the same stack. Main goes on after each of the calls.
        EXPECT_EQ(global_number("K"), 3);
        EXPECT_EQ(global_number("Y"), 42);
        EXPECT_EQ(global_number("Z"), -1) << "a missing module leaves the stack as the caller built it";
        // The next round compiles CALLER again under the same name with another callee; dropping
        // the loaded modules makes the engine read the new file.
        free_script_modules();
    }
}

// A call of a module that is not there does nothing: a loop may call it as
// often as it likes, and what it passes by reference, records and fixed
// strings included, keeps its value, each its own.
TEST_F(ScriptInvocation, CallsOfAMissingModuleLeaveTheStackAndTheArgumentsAsTheyWere)
{
    std::string gone = dir.dos_file("GONE");
    // The variables passed by reference cover a number, a string, a real, two records and a fixed
    // string. The two records hold 4 and 5, so a mix-up between arguments of the same type would
    // show in P or Q.
    std::string caller = module("LOOPS", "TYPE Pair\n A AS LONG\n B AS LONG\nEND TYPE\n"
                                         "DIM p AS Pair\nDIM q AS Pair\nDIM f AS STRING * 8\n"
                                         "EXTERN DECLARE SUB Nothing(@a, @b$, @c#, @r AS Pair, @s AS Pair, @f$) \"" +
                                             gone + "\"\nEXTERN DECLARE FUNCTION Minus(a) \"" + gone + "\"\n"
                                         "DECLARE SUB Main()\nSUB Main()\n a = 1\n b$ = \"two\"\n c# = 3.5\n"
                                         " p.A = 4\n q.A = 5\n f = \"six\"\n"
                                         " FOR i = 1 TO 600\n  Nothing(a, b$, c#, p, q, f)\n NEXT i\n"
                                         " x = SetVal(\"Calls\", i - 1)\n x = SetVal(\"A\", a)\n"
                                         " x = SetString(\"B\", b$)\n x = SetVal(\"C\", c#)\n"
                                         " x = SetVal(\"P\", p.A)\n x = SetVal(\"Q\", q.A)\n"
                                         " x = SetString(\"F\", f)\n x = SetVal(\"Minus\", Minus(7))\nEND SUB\n");
    ASSERT_EQ(run(caller, "Main"), 1);
    // With room for 428 markers, a call that left even one behind would overflow the stack before
    // the 600 calls are done. After the loop i is 601, so the script stores i - 1.
    EXPECT_EQ(global_number("Calls"), 600) << "the value stack holds 428 markers";
    EXPECT_EQ(global_number("A"), 1);
    EXPECT_EQ(global_text("B"), "two");
    EXPECT_EQ(global_number("C"), 3.5);
    EXPECT_EQ(global_number("P"), 4);
    EXPECT_EQ(global_number("Q"), 5);
    EXPECT_EQ(global_text("F"), "six");
    EXPECT_EQ(global_number("Minus"), -1) << "a FUNCTION's result is the return marker the caller pushed";
}

// Ping0 calls Pong0, which calls Ping1, and so on to Pong50: 101 calls of
// other modules, none of a procedure that runs.
TEST_F(ScriptInvocation, CallsOfOtherModulesNestedTooDeepStopWithOneMessage)
{
    std::string ping = dir.dos_file("PING.ZNX"), pong = dir.dos_file("PONG.ZNX");
    std::string pings, pongs;
    // Every Ping calls the Pong of its number, which makes 51 calls; Pong0 to Pong49 call the next
    // Ping, which makes 50 more. The total of 101 is one above the limit that the message names.
    for (int i = 0; i <= 50; ++i) {
        std::string n = std::to_string(i), next = std::to_string(i + 1);
        pings += "EXTERN DECLARE SUB Pong" + n + "() \"" + pong + "\"\nDECLARE SUB Ping" + n + "()\nSUB Ping" + n +
                 "()\n Pong" + n + "()\nEND SUB\n";
        pongs += "DECLARE SUB Pong" + n + "()\nSUB Pong" + n + "()\n" +
                 (i < 50 ? " Ping" + next + "()\n" : std::string()) + "END SUB\n";
        // The external declaration goes in front of all that was written so far, so that the
        // declarations of Ping procedures come ahead of the procedures that call them.
        if (i < 50)
            pongs = "EXTERN DECLARE SUB Ping" + next + "() \"" + ping + "\"\n" + pongs;
    }
    module("PING", pings);
    module("PONG", pongs);
    // The second round shows that the fault left the nesting count as it was before the run: were
    // levels kept, the next run would start closer to the limit. Each round must add exactly one
    // box.
    for (int round = 0; round < 2; ++round) {
        platform::queue_message_box_answer(IDOK);
        // Ping0 was found and started, so the result is 1 although the run ends in a fault.
        EXPECT_EQ(run_script_procedure(0, 0, 0, "", "", "Ping0", 1, ping.c_str(), nullptr), 1);
        ASSERT_EQ(platform::shown_message_boxes().size(), static_cast<size_t>(round + 1));
        const auto& box = platform::shown_message_boxes().back();
        EXPECT_NE(box.text.find("nest more than 100 deep"), std::string::npos) << box.text;
        EXPECT_EQ(box.style & MB_ICONHAND, static_cast<UINT>(MB_ICONHAND));
        // The hundred calls between are left out: the box shows where the
        // run began and the innermost calls with the reason, and fits on
        // the screen.
        EXPECT_EQ(box.text.rfind(ping + ": instruction", 0), 0u) << box.text;
        EXPECT_NE(box.text.find(" ... "), std::string::npos) << box.text;
        // A list of all hundred calls, each with the full path of its module, would be far longer
        // than this limit.
        EXPECT_LT(box.text.size(), 700u) << box.text;
    }
}

// A procedure that another module calls back while it runs would have its
// return point overwritten, as within one module: the run ends with a
// fault naming it, and what called it runs no further. A procedure of the
// module that is not running may be called back.
TEST_F(ScriptInvocation, AProcedureCalledBackThroughAnotherModuleWhileItRunsEndsTheRun)
{
    std::string outer = dir.dos_file("OUTER.ZNX"), inner = dir.dos_file("INNER.ZNX");
    // Main calls P(2), which calls Q(1) in the other module, and Q calls P(1) while P(2) has not
    // returned: that is the fault. Safe calls Q(-1), which goes to R instead. R belongs to the
    // same module but is not running, so this way back is allowed.
    module("OUTER", "EXTERN DECLARE SUB Q(n) \"" + inner + "\"\n"
                    "DECLARE SUB P(n)\nDECLARE SUB R()\nDECLARE SUB Main()\nDECLARE SUB Safe()\n"
                    "SUB P(n)\n IF n > 0 THEN\n  Q(n - 1)\n END IF\n"
                    " x = SetVal(\"AfterP\", GetVal(\"AfterP\") + 1)\nEND SUB\n"
                    "SUB R()\n x = SetVal(\"R\", GetVal(\"R\") + 1)\nEND SUB\n"
                    "SUB Main()\n P(2)\n x = SetVal(\"Done\", 1)\nEND SUB\n"
                    "SUB Safe()\n Q(-1)\n x = SetVal(\"SafeDone\", 1)\nEND SUB\n");
    module("INNER", "EXTERN DECLARE SUB P(n) \"" + outer + "\"\nEXTERN DECLARE SUB R() \"" + outer + "\"\n"
                    "DECLARE SUB Q(n)\nSUB Q(n)\n IF n < 0 THEN\n  R()\n ELSE\n  P(n)\n END IF\nEND SUB\n");
    // The permitted call back runs first and without a message, which shows that entering a module
    // again is not the fault in itself.
    ASSERT_EQ(run(outer, "Safe"), 1);
    EXPECT_EQ(global_number("SafeDone"), 1);
    EXPECT_EQ(global_number("R"), 1);

    platform::queue_message_box_answer(IDOK);
    size_t shown = platform::shown_message_boxes().size();
    EXPECT_EQ(run_script_procedure(0, 0, 0, "", "", "Main", 1, outer.c_str(), nullptr), 1);
    ASSERT_EQ(platform::shown_message_boxes().size(), shown + 1) << "the run ended without a message";
    const auto& box = platform::shown_message_boxes().back();
    EXPECT_NE(box.text.find("P is called again while it runs"), std::string::npos) << box.text;
    // The line behind the call in P is not reached by either P, and Main stops as well: the fault
    // ends the whole chain of callers.
    EXPECT_EQ(global_number("AfterP"), 0);
    EXPECT_EQ(global_number("Done"), 0);
}

namespace {

// A timer procedure receives no data of its own, so the module and the procedure to run reach it
// through these two variables. A test sets both before it starts the timer.
std::string s_waiting_module;
const char* s_event_procedure = "";

// An event of the form while a procedure of the same module waits: the
// timer runs another procedure of the module, as a form's timer would. The
// wait lasts a second, so that a busy machine still ticks within it.
void CALLBACK event_during_the_wait(HWND, UINT, UINT id, DWORD) noexcept
{
    // The timer is stopped before the script runs. With its period of 20 milliseconds it would
    // otherwise tick again during the delay of a second and start further runs.
    KillTimer(0, id);
    run_script_procedure(0, 0, 0, "", "", s_event_procedure, 1, s_waiting_module.c_str(), nullptr);
}

} // namespace

// A run that an event starts while another run of the module waits shares
// the module's slots: a procedure the waiting run is inside would have its
// parameters and return point overwritten, so that the waiting run went on
// with the event's values and returned into the event's code. Such a call
// ends the event's run with a fault, and the waiting run goes on as it
// was. An event procedure that runs again while it waits, as a timer's does
// when its ticks come during a delay, still runs.
TEST_F(ScriptInvocation, AnEventThatCallsAProcedureWaitingInAnotherRunEndsItsRun)
{
    // P waits only when n is 1, so P(1) from Main stays inside DELAY while the event's P(2) would
    // go straight through and overwrite n. Waiter has no caller within its run: it waits in the
    // procedure that the run itself started with.
    s_waiting_module = module("WAITS", "DECLARE SUB P(n)\nDECLARE SUB Main()\nDECLARE SUB Tick()\n"
                                       "DECLARE SUB Waiter()\n"
                                       "SUB P(n)\n IF n = 1 THEN\n  DELAY(1000)\n END IF\n"
                                       " x = SetVal(\"N after\", n)\nEND SUB\n"
                                       "SUB Main()\n P(1)\n x = SetVal(\"Done\", 1)\nEND SUB\n"
                                       "SUB Tick()\n P(2)\n x = SetVal(\"Ticked\", 1)\nEND SUB\n"
                                       "SUB Waiter()\n x = SetVal(\"Waiters\", GetVal(\"Waiters\") + 1)\n"
                                       " DELAY(1000)\n x = SetVal(\"Waited\", GetVal(\"Waited\") + 1)\nEND SUB\n");
    const struct {
        const char* waiting;  // the procedure that waits
        const char* event;    // the procedure the event runs meanwhile
    } cases[] = {{"Main", "Tick"}, {"Main", "P"}};
    // In the first case the event reaches P through Tick, in the second it names P directly. Both
    // must fault, because Main waits inside a P that still has to return to it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        // Ticked, Done and N after must come from this case, so the globals of the case before are
        // dropped.
        free_global_vars();
        s_event_procedure = c.event;
        ASSERT_NE(SetTimer(0, 0, 20, event_during_the_wait), 0u);
        platform::queue_message_box_answer(IDOK);
        size_t shown = platform::shown_message_boxes().size();
        // This call lasts through the delay. The timer ticks inside it, and the event's run has
        // ended with its box before the waiting run goes on.
        EXPECT_EQ(run_script_procedure(0, 0, 0, "", "", c.waiting, 1, s_waiting_module.c_str(), nullptr), 1);
        platform::clear_message_box_answers();
        ASSERT_EQ(platform::shown_message_boxes().size(), shown + 1) << "the event's run ended without a message";
        const auto& box = platform::shown_message_boxes().back();
        EXPECT_NE(box.text.find("P is called again while it runs"), std::string::npos) << box.text;
        // P stores n after its delay: 1 means that its parameter kept its value, where an event
        // that got through would have left 2. Done then shows that P returned to Main and not into
        // the event's code.
        EXPECT_EQ(global_number("N after"), 1);
        EXPECT_EQ(global_number("Done"), 1);
        double unset = 0;
        // The result of the lookup is tested and not the value, since only the result says whether
        // the global exists at all.
        EXPECT_EQ(get_global_number("Ticked", &unset), 0) << "the event's run goes no further";
    }
    free_global_vars();
    s_event_procedure = "Waiter";
    ASSERT_NE(SetTimer(0, 0, 20, event_during_the_wait), 0u);
    ASSERT_EQ(run(s_waiting_module, "Waiter"), 1);
    // The outer run counts one and waits; the timer starts Waiter again, which counts the second
    // and waits in turn. Both get past their delay, so Waited is 2 as well.
    EXPECT_EQ(global_number("Waiters"), 2);
    EXPECT_EQ(global_number("Waited"), 2);
}

namespace {

std::string s_faulting_module;

// Runs the faulting module again while the first fault's box is open, as a
// timer of the form would, then presses OK on the box that is open.
void CALLBACK fault_inside_the_box(HWND, UINT, UINT id, DWORD) noexcept
{
    KillTimer(0, id);
    // A second box would take this answer, close by itself and be counted in the log, so the test
    // fails instead of hanging. If no box opens, the answer is cleared again below.
    platform::queue_message_box_answer(IDOK);  // for a second box, should one open
    run_script_procedure(0, 0, 0, "", "", "Main", 1, s_faulting_module.c_str(), nullptr);
    platform::clear_message_box_answers();
    // The first box is a real window that waits for input. It is found by its class name and
    // receives the command that a press of OK would send.
    PostMessage(FindWindow("#MessageBox", nullptr), WM_COMMAND, IDOK, 0);
}

} // namespace

TEST_F(ScriptInvocation, AFaultWhileAFaultBoxIsOpenOpensNoSecondBox)
{
    // The fault is provoked by the argument count: One takes one argument, while the caller
    // declares and passes two.
    std::string callee = module("TAKES1", "DECLARE SUB One(a)\nSUB One(a)\nEND SUB\n");
    s_faulting_module = module("GIVES2", "EXTERN DECLARE SUB One(a, b) \"" + callee +
                                             "\"\nDECLARE SUB Main()\nSUB Main()\n One(1, 2)\nEND SUB\n");
    size_t shown = platform::shown_message_boxes().size();
    UINT timer = SetTimer(0, 0, 10, fault_inside_the_box);
    ASSERT_NE(timer, 0u);
    // In this mode a box stays open and handles messages instead of taking a queued answer. That
    // gives the timer the chance to tick while the box is up.
    platform::wait_for_the_program_in_message_boxes(true); // the timer answers the box
    EXPECT_EQ(run_script_procedure(0, 0, 0, "", "", "Main", 1, s_faulting_module.c_str(), nullptr), 1);
    // The mode belongs to the process, so it is switched back before later tests that rely on
    // queued answers.
    platform::wait_for_the_program_in_message_boxes(false);
    EXPECT_EQ(platform::shown_message_boxes().size(), shown + 1);
}

TEST_F(ScriptInvocation, ACallOfAnotherModuleWithOtherArgumentsThanItsProcedureTakesRunsNothing)
{
    // The weights 100, 10 and 1 put each argument into its own digit, so Sum(1, 2, 3) gives 123
    // and a wrong order or a shifted argument would show. Summed records that the body ran at all.
    std::string callee = module("SUMS", "DECLARE FUNCTION Sum(a, b, c)\nFUNCTION Sum(a, b, c)\n"
                                        " Sum = a * 100 + b * 10 + c\n x = SetVal(\"Summed\", 1)\nEND FUNCTION\n");
    // The caller's own declaration matches its call in both cases, so the caller compiles without
    // error. The difference from the callee comes out only when the call is made.
    const struct {
        const char* declaration;
        const char* call;
        const char* message;
    } calls[] = {
        {"(a, b)", "Sum(1, 2)", "takes 3 arguments; the call gives 2"},
        {"(a, b, c, d)", "Sum(1, 2, 3, 4)", "takes 3 arguments; the call gives 4"},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        std::string caller = module("SHORT", std::string("EXTERN DECLARE FUNCTION Sum") + c.declaration + " \"" +
                                                 callee + "\"\nDECLARE SUB Main()\nSUB Main()\n y = " + c.call +
                                                 "\n x = SetVal(\"After\", y)\nEND SUB\n");
        size_t shown = platform::shown_message_boxes().size();
        platform::queue_message_box_answer(IDOK);
        EXPECT_EQ(run_script_procedure(0, 0, 0, "", "", "Main", 1, caller.c_str(), nullptr), 1);
        ASSERT_EQ(platform::shown_message_boxes().size(), shown + 1);
        const std::string& text = platform::shown_message_boxes().back().text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_NE(text.find("SUM@"), std::string::npos) << text;
        double unset = 0;
        EXPECT_EQ(get_global_number("Summed", &unset), 0) << "the callee must not run";
        EXPECT_EQ(get_global_number("After", &unset), 0) << "the caller's run ends";
        // SHORT is compiled again in the next round, and the callee's path stays the same; without
        // this the engine could go on with the modules it has loaded.
        free_script_modules();
    }
    std::string matching = module("RIGHT", "EXTERN DECLARE FUNCTION Sum(a, b, c) \"" + callee +
                                               "\"\nDECLARE SUB Main()\nSUB Main()\n x = SetVal(\"After\", Sum(1, 2, 3))\nEND SUB\n");
    ASSERT_EQ(run(matching, "Main"), 1);
    EXPECT_EQ(global_number("After"), 123);
}

TEST_F(ScriptInvocation, ProgramsStartWithTheirParametersAndShowCommands)
{
    std::string report = dir.file("report");
    // The started program runs on its own, so its report is awaited for up to 100 times 50
    // milliseconds, 5 seconds. Removing the report after reading makes the next call wait for a
    // new one and not take the old lines. If no report appears the result is empty, which the
    // callers check before they use a line.
    auto lines = [&] {
        for (int i = 0; i < 100 && !std::ifstream(report); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(report);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        std::remove(report.c_str());
        return out;
    };
    // A result above 32 means that the program was started. The parameters begin with the report
    // path and the word exit; the probe writes the remaining ones line by line and then its show
    // command.
    EXPECT_GT(run_program_checked(0, 0, "LAUNCH_PROBE.EXE", (report + " exit one two").c_str()), 32u);
    std::vector<std::string> got = lines();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], "one");
    EXPECT_EQ(got[1], "two");
    EXPECT_EQ(got[2], "show=1");
    EXPECT_TRUE(platform::shown_message_boxes().empty());

    // Two show values are translated on the way: 0 arrives as SW_SHOWMINNOACTIVE and 9 as
    // SW_SHOWNORMAL. 3 and 8 stand for those that pass unchanged.
    const struct {
        UINT given;
        int received;
    } shows[] = {{0, SW_SHOWMINNOACTIVE}, {9, SW_SHOWNORMAL}, {3, 3}, {8, 8}};
    for (const auto& s : shows) {
        SCOPED_TRACE(s.given);
        EXPECT_GT(run_command_line(("launch_probe " + report + " exit").c_str(), s.given), 32u);
        got = lines();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], "show=" + std::to_string(s.received));
    }

    // The same start from within a script: Shell passes 0 as show value, which must be translated
    // just like a direct call, and its result reaches the script as a number above 32.
    std::string shell = module("SHELL", "DECLARE SUB Main()\nSUB Main()\n"
                                        " x = SetVal(\"Started\", Shell(\"launch_probe " + report + " exit\", 0))\n"
                                        "END SUB\n");
    ASSERT_EQ(run(shell, "Main"), 1);
    EXPECT_GT(global_number("Started"), 32) << "the built-in starts a command line";
    got = lines();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "show=" + std::to_string(SW_SHOWMINNOACTIVE));

    // A program whose path holds a blank is that one path; a program text
    // that names no program ends its name at the first blank.
    std::filesystem::create_directory(dir.file("My Tools"));
    // The host file has no extension and is in lower case, yet it is started below as
    // LAUNCH_PROBE.EXE, so the lookup has to bridge both differences.
    std::filesystem::copy_file(ZENDREL_BINARY_DIR "/bin/launch_probe", dir.file("My Tools/launch_probe"));
    EXPECT_GT(run_program_checked(0, 0, dir.dos_file("My Tools\\LAUNCH_PROBE.EXE").c_str(), (report + " exit").c_str()),
              32u);
    got = lines();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "show=1");
    // No program has this whole text as its path, so the name ends at the blank and the report
    // path moves to the front of the parameters. The probe then sees the report, exit and three,
    // and writes "three" first.
    EXPECT_GT(run_program_checked(0, 0, ("LAUNCH_PROBE.EXE " + report).c_str(), "exit three"), 32u);
    got = lines();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0], "three");

    platform::queue_message_box_answer(IDOK);
    // Failing to start gives 0 and shows a warning that names the program. It is the first box of
    // this test, so the log must hold exactly one entry.
    EXPECT_EQ(run_program_checked(0, 0, "NOSUCH.EXE", "x"), 0u);
    ASSERT_EQ(platform::shown_message_boxes().size(), 1u);
    const auto& box = platform::shown_message_boxes()[0];
    EXPECT_EQ(box.text, "Impossible to run NOSUCH.EXE");
    EXPECT_EQ(box.style, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL));
    EXPECT_EQ(box.owner, HWND{0});
    EXPECT_EQ(run_command_line("NOSUCH.EXE", 1), 0u);
}

TEST_F(ScriptInvocation, CommandStatementsRunThroughTheExecutorAndChainAndCloseEndTheRun)
{
    ASSERT_TRUE(register_stand_in_form_class("InvocationTest"));
    HWND window = create_stand_in_form("InvocationTest", 0, WS_OVERLAPPEDWINDOW, 100, 100, "old");
    ASSERT_NE(window, 0);
    // CHAIN stands in a module of its own, so that the test can see whether the end of the run
    // also reaches the caller in COMMANDS.
    std::string chained = module("CHAINED", "DECLARE SUB Away()\nSUB Away()\n CHAIN(\"NEXT\")\n"
                                            " x = SetVal(\"After chain\", 1)\nEND SUB\n");
    std::string lib = module("COMMANDS", "EXTERN DECLARE SUB Away() \"" + chained + "\"\n"
                                         "DECLARE SUB Texts()\nDECLARE SUB Closing()\nDECLARE SUB Chaining()\n"
                                         "SUB Texts()\n MESSAGE(\"Caption\", \"Text\")\n SETTITLE(\"new\")\n"
                                         " WAITCURSOR(7)\nEND SUB\n"
                                         "SUB Closing()\n CLOSE\n x = SetVal(\"After close\", 1)\nEND SUB\n"
                                         "SUB Chaining()\n Away()\n x = SetVal(\"After call\", 1)\nEND SUB\n");
    // The statements act on a form, so these runs get the window; the helper of the fixture passes
    // 0 and would not do here.
    auto run_in_window = [&](const char* procedure) {
        return run_script_procedure(window, 0, 0, "", "", procedure, 1, lib.c_str(), nullptr);
    };
    platform::queue_message_box_answer(IDOK);
    ASSERT_EQ(run_in_window("Texts"), 1);
    ASSERT_EQ(platform::shown_message_boxes().size(), 1u);
    EXPECT_EQ(platform::shown_message_boxes()[0].text, "Text");
    EXPECT_EQ(platform::shown_message_boxes()[0].caption, "Caption");
    char title[32] = "";
    GetWindowText(window, title, sizeof title);
    EXPECT_STREQ(title, "new");
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT)) << "WAITCURSOR 7 is WAITCURSOR 4";

    // The globals exist with the value 0 beforehand, so a 0 afterwards means that the line which
    // would store 1 was not reached.
    for (const char* name : {"After close", "After chain", "After call"})
        set_global_number(name, 0);
    EXPECT_EQ(run_in_window("Closing"), 1);
    EXPECT_EQ(global_number("After close"), 0);
    EXPECT_EQ(run_in_window("Chaining"), 1);
    EXPECT_EQ(global_number("After chain"), 0);
    EXPECT_EQ(global_number("After call"), 0) << "CHAIN in a called module ends its caller's run too";
    // The filter takes just this message for this window out of the queue. Its wParam is a global
    // memory block that nobody else receives once the message is removed, so the test frees it.
    MSG message;
    ASSERT_TRUE(PeekMessage(&message, window, WM_CHAIN_FORM, WM_CHAIN_FORM, PM_REMOVE)) << "CHAIN reached the executor";
    GlobalFree(static_cast<HGLOBAL>(message.wParam));
    DestroyWindow(window);
}

TEST_F(ScriptInvocation, StringMessagesWarnAndAsk)
{
    // One text number serves both calls: the asking form offers OK and Cancel and returns the
    // button pressed, here the queued IDCANCEL, while the showing form returns nothing. With a
    // value the %s is filled in.
    platform::queue_message_box_answer(IDCANCEL);
    EXPECT_EQ(ask_string_message(0, 502, "PROG.EXE"), IDCANCEL);
    platform::queue_message_box_answer(IDOK);
    show_string_message(0, 502, nullptr);
    const auto& boxes = platform::shown_message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Impossible to run PROG.EXE");
    EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION | MB_TASKMODAL));
    EXPECT_EQ(boxes[1].text, "Impossible to run %s") << "without a value the text is not formatted";
}

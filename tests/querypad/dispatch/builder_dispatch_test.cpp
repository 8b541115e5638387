// The builder's dispatcher, linked with stand-ins of the 26 handlers that
// record what reaches them: every builder form name, in any letter case,
// reaches its own handler with the arguments that handler takes, directly
// and from clicks on form files of those names; other names and timer ticks
// reach no handler.
#include "builder_dispatch.h"
#include "builder_forms.h"
#include "builder_handlers.h"
#include "builder_handover.h"
#include "querypad/test_forms.h"
#include "support/form_driver.h"

#include "native_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::FormDriver;

// One handler entry as text, such as "handle_query_window 12 event 2 'one' 'two'". A single string
// comparison then checks the handler, the object id and the arguments together; the window is
// compared on its own.
struct Call {
    HWND window;
    std::string what;
};
std::vector<Call> s_calls;

// `rest` holds the arguments beyond window and id, already formatted with a leading space. It
// stays empty for the handlers that take neither event nor texts.
void record(HWND window, const char* handler, int16_t id, const std::string& rest = "")
{
    s_calls.push_back({window, std::string(handler) + " " + std::to_string(id) + rest});
}
std::string event_of(WORD event) { return " event " + std::to_string(event); }
// The texts are joined as C strings, so they must not be null when a handler that takes them is
// reached.
std::string texts_of(const char* first) { return std::string(" '") + first + "'"; }
std::string texts_of(const char* first, const char* second) { return texts_of(first) + texts_of(second); }

} // namespace

// The stand-ins, one per handler, each with the handler's own arguments.
#define WINDOW_ID(handler) \
    void handler(HWND window, int16_t id) { record(window, #handler, id); }
// `#handler` turns the macro's argument into the recorded name, so the strings in expected_calls
// must spell the handlers exactly as they are defined here.
#define WITH_EVENT(handler) \
    void handler(HWND window, int16_t id, WORD event) { record(window, #handler, id, event_of(event)); }
#define WITH_FIRST(handler)                                                        \
    void handler(HWND window, int16_t id, WORD event, const char* first)          \
    {                                                                              \
        record(window, #handler, id, event_of(event) + texts_of(first));           \
    }
#define WITH_BOTH(handler)                                                         \
    void handler(HWND window, int16_t id, WORD event, const char* first, const char* second) \
    {                                                                              \
        record(window, #handler, id, event_of(event) + texts_of(first, second));   \
    }
WINDOW_ID(handle_main_menu)
WITH_BOTH(handle_table_selection)
WITH_BOTH(handle_table_list)
WINDOW_ID(handle_table_information)
WITH_BOTH(handle_query_window)
WITH_EVENT(handle_join_link)
WINDOW_ID(handle_report_column)
WINDOW_ID(handle_report_label)
WINDOW_ID(handle_report_header)
WINDOW_ID(handle_aggregate_function)
WITH_BOTH(handle_sub_query)
WITH_BOTH(handle_join_assistant)
WINDOW_ID(handle_join_operator)
WITH_EVENT(handle_condition_editor)
WINDOW_ID(handle_result_window)
WITH_FIRST(handle_report_layout)
WINDOW_ID(handle_page_setup)
WITH_FIRST(handle_report_aggregates)
WITH_BOTH(handle_modify_menu_form)
WITH_BOTH(handle_create_table_form)
WITH_BOTH(handle_insert_form)
WITH_BOTH(handle_drop_view_form)
WITH_BOTH(handle_drop_table_form)
WITH_FIRST(handle_sort_order)
WITH_BOTH(handle_update_form)
WITH_BOTH(handle_delete_form)

namespace {

// Each form as a test form file names it, and what its handler records of
// an event 2 of object `id` with the texts "one" and "two".
struct Expected {
    // The mixed case is part of the test: the same spelling is passed to the dispatcher directly
    // and names the form files on disk.
    const char* file_base;
    BuilderForm form;
    std::string call;
};
std::vector<Expected> expected_calls(int16_t id)
{
    std::string n = " " + std::to_string(id);
    std::string event = n + " event 2";
    std::string first = event + " 'one'";
    std::string both = first + " 'two'";
    return {
        {"QueryPad", BuilderForm::MainMenu, "handle_main_menu" + n},
        {"SqlTaSel", BuilderForm::TableSelection, "handle_table_selection" + both},
        {"SQLTABNS", BuilderForm::TableList, "handle_table_list" + both},
        {"sqlTinfo", BuilderForm::TableInformation, "handle_table_information" + n},
        {"SqlQuer", BuilderForm::QueryWindow, "handle_query_window" + both},
        {"SqlCJoin", BuilderForm::JoinLink, "handle_join_link" + event},
        {"SqlCol", BuilderForm::ReportColumn, "handle_report_column" + n},
        {"SqlLab", BuilderForm::ReportLabel, "handle_report_label" + n},
        {"SqlHead", BuilderForm::ReportHeader, "handle_report_header" + n},
        {"SqlAgf", BuilderForm::AggregateFunction, "handle_aggregate_function" + n},
        {"SqlSQuer", BuilderForm::SubQuery, "handle_sub_query" + both},
        {"SqlHJoin", BuilderForm::JoinAssistant, "handle_join_assistant" + both},
        {"SqlJoin", BuilderForm::JoinOperator, "handle_join_operator" + n},
        {"SqlBool", BuilderForm::ConditionEditor, "handle_condition_editor" + event},
        {"SqlResu", BuilderForm::ResultWindow, "handle_result_window" + n},
        {"SqlRep", BuilderForm::ReportLayout, "handle_report_layout" + first},
        {"SqlPage", BuilderForm::PageSetup, "handle_page_setup" + n},
        {"SqlAgre", BuilderForm::ReportAggregates, "handle_report_aggregates" + first},
        {"SqlModif", BuilderForm::ModifyMenu, "handle_modify_menu_form" + both},
        {"SqlCreat", BuilderForm::CreateTable, "handle_create_table_form" + both},
        {"SqlInVal", BuilderForm::InsertValues, "handle_insert_form" + both},
        {"SqlDView", BuilderForm::DropView, "handle_drop_view_form" + both},
        {"SqlDTabl", BuilderForm::DropTable, "handle_drop_table_form" + both},
        {"SqlOrder", BuilderForm::SortOrder, "handle_sort_order" + first},
        {"SqlUpdat", BuilderForm::Update, "handle_update_form" + both},
        {"SqlDelet", BuilderForm::Delete, "handle_delete_form" + both},
    };
}

const HWND some_window = 77;

class BuilderDispatch : public testing::Test {
protected:
    void SetUp() override
    {
        s_calls.clear();
        // The kept handler windows also outlive a test. Without this reset, the window kept for
        // the query form by one test could break the check for 0 in another.
        reset_builder_handover();
    }
};

TEST_F(BuilderDispatch, EveryFormNameInAnyCaseReachesItsOwnHandlerWithItsArguments)
{
    for (const Expected& form : expected_calls(12)) {
        SCOPED_TRACE(form.file_base);
        s_calls.clear();
        EXPECT_EQ(dispatch_builder_form(some_window, 12, 2, form.file_base, "one", "two"), 1);
        // Guards the indexing below. A failed ASSERT leaves the whole test, so the forms after
        // this one are not tried.
        ASSERT_EQ(s_calls.size(), 1u);
        EXPECT_EQ(s_calls[0].what, form.call);
        EXPECT_EQ(s_calls[0].window, some_window);
        EXPECT_EQ(handler_window(form.form), some_window) << "the handler's form window is kept";
    }
}

TEST_F(BuilderDispatch, OtherNamesAndTimerTicksReachNoHandler)
{
    // Near misses of "sqlquer" (one letter short, one letter more, a trailing space) show that the
    // whole name has to match, not a prefix. "sqldropm" is a form of the program too, but has no
    // handler of its own.
    for (const char* name : {"", "sqlque", "sqlquerx", "sqlquer ", "sqldropm", "sample"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(dispatch_builder_form(some_window, 5, 1, name, "", ""), 0);
    }
    EXPECT_EQ(dispatch_builder_form(some_window, 5, 1, nullptr, nullptr, nullptr), 0);
    // The answer tells whether the name is known, not whether a handler ran: a tick for "SQLQUER"
    // gives 1 and one for "other" gives 0, and neither is recorded.
    EXPECT_EQ(dispatch_builder_form(some_window, BUILDER_TIMER_OBJECT_ID, 3, "SQLQUER", "", ""), 1)
        << "a known form, though no handler acts";
    EXPECT_EQ(dispatch_builder_form(some_window, BUILDER_TIMER_OBJECT_ID, 3, "other", "", ""), 0);
    EXPECT_TRUE(s_calls.empty());
    EXPECT_EQ(handler_window(BuilderForm::QueryWindow), 0) << "no handler was entered";
}

// ---- Through the runtime: form files of the builder's names, in mixed
// case, each with a button whose action is CSCRIPT.

std::string form_with_button(const std::string& caption, int16_t id)
{
    // The two strings after "CSCRIPT" arrive as the handler's first and second text, so they must
    // stay the "one" and "two" of expected_calls.
    return "caption \"" + caption + "\"\nposition 10 10\nsize 300 120\nwindow-style 0x80CC0000\n\n"
           "object MenuItem 1 \"Main\"\n\n"
           "object Button " + std::to_string(id) + " \"Go\"\nrect 20 20 120 50\nevents 0x1\nstyle 105\n"
           "style.window_style 0x40010000\naction \"CSCRIPT\" \"one\" \"two\"\ndata \"Go\"\n";
}

std::vector<std::string> s_dispatches;
// The dispatcher that was installed before the observer; observing_dispatcher forwards to it, so
// it must be set before the first dispatch.
NativeHandlerCall* s_builder = nullptr;

// Sees each call of the builder's dispatcher and its answer.
int observing_dispatcher(HWND window, int16_t id, WORD event, const char* base_name, const char* first,
                         const char* second)
{
    int answer = s_builder(window, id, event, base_name, first, second);
    s_dispatches.push_back(std::string(base_name) + " " + std::to_string(id) + " -> " + std::to_string(answer));
    return answer;
}

class BuilderFormsDriven : public testing::Test {
protected:
    void SetUp() override
    {
        s_calls.clear();
        s_dispatches.clear();
        // The files must exist before the start form is opened and before a test pops one up.
        for (const Expected& form : expected_calls(button_id))
            save_test_form(driver.directory(), std::string(form.file_base) + ".ZNL",
                           form_with_button(form.file_base, button_id));
        save_test_form(driver.directory(), "Other.ZNL", form_with_button("Other", button_id));
        start_query_builder();
        // Comes after start_query_builder, so that the dispatcher handed back here is the
        // builder's, and before the first form opens, so that no dispatch goes unseen.
        s_builder = set_native_dispatcher(observing_dispatcher);
        main_form = start_on_form(driver, "QueryPad.ZNL", "querypad");
        ASSERT_NE(main_form, 0);
    }
    // TearDown runs before the fixture's members are destroyed, so the observer is gone by the
    // time `driver` goes.
    void TearDown() override { set_native_dispatcher(nullptr); }

    static constexpr int16_t button_id = 9;
    FormDriver driver;
    HWND main_form = 0;
};

TEST_F(BuilderFormsDriven, AClickOnEachFormReachesItsHandler)
{
    api_set_zoom_switch(0); // 26 popups open and close without their zooms
    for (const Expected& form : expected_calls(button_id)) {
        SCOPED_TRACE(form.file_base);
        // The main menu is already open from SetUp and is the parent of the popups, so it is
        // neither opened nor closed in this loop.
        if (form.form != BuilderForm::MainMenu) {
            api_popup(main_form, 0, (std::string(form.file_base) + ".ZNL").c_str());
            driver.run();
        }
        HWND window = driver.form(form.file_base);
        ASSERT_NE(window, 0);
        // Drops whatever was recorded while the form opened; the single call expected below then
        // belongs to the click.
        s_calls.clear();
        driver.click(form.file_base, "Go").run();
        ASSERT_EQ(s_calls.size(), 1u);
        // The button raises a click; the stand-ins were built for event 2.
        std::string call = form.call;
        // Turns "handle_join_link 9 event 2" into "handle_join_link 9 event 1". Handlers that take
        // no event have no such part and are compared unchanged.
        if (size_t at = call.find(" event 2"); at != std::string::npos)
            call.replace(at, 8, " event 1");
        EXPECT_EQ(s_calls[0].what, call);
        EXPECT_EQ(s_calls[0].window, window);
        if (form.form != BuilderForm::MainMenu)
            api_close(window);
        driver.run();
    }
}

TEST_F(BuilderFormsDriven, AnotherFormAndATimerTickRunNoHandler)
{
    api_popup(main_form, 0, "Other.ZNL");
    driver.run();
    driver.click("other", "Go").run();
    ASSERT_FALSE(s_dispatches.empty());
    // The runtime passes the base name in lower case without its extension, though the file was
    // saved as "Other.ZNL".
    EXPECT_EQ(s_dispatches.back(), "other 9 -> 0");

    api_popup(main_form, 0, "SqlQuer.ZNL");
    driver.run();
    HWND query = driver.form("sqlquer");
    ASSERT_NE(query, 0);
    // Forgets the click on the other form and anything from opening this one, so that entry 0
    // below is a timer tick.
    s_dispatches.clear();
    // Each tick looks for the form's script first: ticks far apart let the
    // queue come to rest between them.
    int16_t timer = api_start_timer(query, 250);
    ASSERT_NE(timer, 0);
    // The empty step only waits: its condition holds once two ticks have been dispatched.
    driver.then([] {}, [] { return s_dispatches.size() >= 2; }).run();
    // Stopped before the assertions, so that a failing one does not leave the timer running.
    api_stop_timer(query, timer);
    ASSERT_GE(s_dispatches.size(), 2u);
    EXPECT_EQ(s_dispatches[0], "sqlquer -32500 -> 1");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(s_calls.empty()) << s_calls.front().what;
}

} // namespace

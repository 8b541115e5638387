// The popup pattern on test forms: an opener's button opens a popup through
// it, modeless or modal, at the clicked object; the popup's open event
// takes its caller from slot 0; a popup opened without a caller closes at
// once. And the warnings and the hourglass every builder form shares.
#include "builder_handover.h"
#include "builder_popups.h"
#include "builder_utilities.h"
#include "querypad/test_forms.h"
#include "support/form_driver.h"

#include "native_api.h"
#include "shell/form_window.h"
#include "shell/object_actions.h"
#include "shell/shell.h"

#include "user/message_box_answers.h"
#include "win/dialogs.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::FormDriver;

// The form the popups are opened from. Clicks on its two buttons reach popup_dispatcher, which
// tells them apart by object id: 5 opens the popup modeless, 6 modal. The driver finds the same
// buttons by their names, so ids and names here must stay in step with the dispatcher and the
// tests.
const char* const opener_form = R"(caption "Opener"
position 10 10
size 400 200
window-style 0x80CC0000

object MenuItem 1 "Main"

object Button 5 "Open"
rect 20 20 120 50
events 0x1
style 105
style.window_style 0x40010000
action "CSCRIPT" "" ""
data "Open"

object Button 6 "Modal"
rect 220 100 320 130
events 0x1
style 105
style.window_style 0x40010000
action "CSCRIPT" "" ""
data "Modal"
)";

// Object 3 brings the popup's open event to popup_dispatcher, where the caller is taken. The Done
// button closes the form through its own CLOSE action, so the dispatcher needs no branch for it.
const char* const popup_form = R"(caption "Popup"
position 450 10
size 200 120
window-style 0x80CC0000

object MenuItem 3 "Main"
events 0x1
action "CSCRIPT" "" ""

object Button 2 "Done"
rect 50 40 150 70
events 0x1
style 105
style.window_style 0x40010000
action "CLOSE" "" ""
data "Done"
)";

// The popup stands for a builder form; which one does not matter here.
constexpr BuilderForm popup_stands_for = BuilderForm::JoinOperator;

// What the dispatcher observed, for the test to check after the run. It lives outside the fixture
// because the dispatcher is a plain function with no pointer to the test; SetUp clears it so that
// nothing is left from the test before.
struct Seen {
    HWND caller = 0;
    bool modal_returned = false;
    RECT anchor{};
};
Seen s_seen;

// Records the device rectangle of the clicked object, looked up by id, as the value origin_rect is
// later compared with.
void note_anchor(HWND opener, int16_t id)
{
    get_object_device_rect(opener, find_object_by_name(opener, NameOrId::object_id(static_cast<WORD>(id)), nullptr,
                                                       nullptr),
                           &s_seen.anchor);
}

// Plays the part of a builder form's handler: it picks a branch by the form's base name and the
// object id, since ids alone do not say which form sent the event.
int popup_dispatcher(HWND window, int16_t id, WORD, const char* base_name, const char*, const char*)
{
    std::string base = base_name;
    if (base == "opener" && id == 5) {
        note_anchor(window, id);
        open_builder_popup(window, id, "popup", PopupWait::Modeless);
    } else if (base == "opener" && id == 6) {
        // The rectangle has to be noted before the popup opens, because the modal call on the next
        // line comes back only after the popup has closed.
        note_anchor(window, id);
        open_builder_popup(window, id, "popup", PopupWait::Modal);
        // Set after the call, so it stays false for as long as the modal popup is up; the modal
        // test reads it at both moments.
        s_seen.modal_returned = true;
    } else if (base == "popup" && id == 3) {
        // With an empty slot 0 this gives 0, and the popup then closes; otherwise it gives the
        // opener's window.
        s_seen.caller = take_popup_caller(popup_stands_for, window);
    }
    return 1;
}

bool same_rect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class BuilderPopups : public testing::Test {
protected:
    void SetUp() override
    {
        s_seen = Seen{};
        reset_builder_handover();
        save_test_form(driver.directory(), "OPENER.ZNL", opener_form);
        save_test_form(driver.directory(), "POPUP.ZNL", popup_form);
        // The dispatcher must be in place before the form starts, and both form files must be on
        // disk before they are opened by name.
        set_native_dispatcher(popup_dispatcher);
        opener = start_on_form(driver, "OPENER.ZNL", "opener");
        ASSERT_NE(opener, 0);
    }
    // The dispatcher is registered for the whole process, so it is taken out again before another
    // test's forms can send it events.
    void TearDown() override { set_native_dispatcher(nullptr); }

    FormDriver driver;
    HWND opener = 0;
};

TEST_F(BuilderPopups, APopupOpenedThroughThePatternKeepsItsCallerAndClearsTheSlot)
{
    driver.click("opener", "Open").run();
    HWND popup = driver.form("popup");
    ASSERT_NE(popup, 0);
    EXPECT_EQ(s_seen.caller, opener);
    // The slot is only the way in: once the popup has taken its caller, the handler still answers
    // with it although slot 0 reads 0.
    EXPECT_EQ(handler_caller(popup_stands_for), opener);
    EXPECT_EQ(get_form_slot(CALLER_SLOT), 0);
    EXPECT_TRUE(same_rect(origin_rect, s_seen.anchor)) << "opened from the clicked button";
}

TEST_F(BuilderPopups, APopupWithoutItsCallerClosesAtOnce)
{
    // Opens the popup directly instead of through open_builder_popup, so nothing has put a caller
    // in slot 0, which SetUp left empty.
    api_popup(opener, 0, "popup");
    driver.run();
    EXPECT_EQ(s_seen.caller, 0);
    EXPECT_EQ(driver.form("popup"), 0);
}

TEST_F(BuilderPopups, AModalPopupReturnsToItsOpenerWhenItCloses)
{
    // The empty step exists for its condition: the run goes on only when the popup is there. The
    // next step then looks at the flag while the popup is still open, and the click on Done closes
    // it, which lets the opener's call return.
    driver.click("opener", "Modal")
        .then([] {}, [this] { return driver.form("popup") != 0; })
        .then([this] { EXPECT_FALSE(s_seen.modal_returned) << "the opener waits"; })
        .click("popup", "Done")
        .run();
    EXPECT_TRUE(s_seen.modal_returned);
    EXPECT_EQ(s_seen.caller, opener);
    EXPECT_TRUE(same_rect(origin_rect, s_seen.anchor));
}

TEST_F(BuilderPopups, WarningsAnswerOneForCancel)
{
    using Confirm = int (*)(HWND, const char*, const char*);
    const struct {
        const char* name;
        Confirm confirm;
        int button;
        int expected;
    } cases[] = {
        {"Cancel", confirm_message, IDCANCEL, 1},
        {"OK", confirm_message, IDOK, 0},
        {"task-modal Cancel", confirm_message_task_modal, IDCANCEL, 1},
        {"task-modal OK", confirm_message_task_modal, IDOK, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int answer = -1;
        // The button is arranged before the step that shows the box, because the confirm call does
        // not return until the box is answered.
        driver.answer_message_box(c.button).then([&] { answer = c.confirm(opener, "Drop it?", "WARNING"); }).run();
        EXPECT_EQ(answer, c.expected);
        ASSERT_FALSE(platform::shown_message_boxes().empty());
        const platform::ShownMessageBox& box = platform::shown_message_boxes().back();
        // The task-modal bit is masked out so that one comparison serves both functions; the next
        // check then wants that bit for confirm_message_task_modal and its absence for the other.
        EXPECT_EQ(box.style & ~MB_TASKMODAL, UINT{MB_OKCANCEL | MB_ICONEXCLAMATION});
        EXPECT_EQ((box.style & MB_TASKMODAL) != 0, c.confirm == confirm_message_task_modal);
        EXPECT_EQ(box.caption, "WARNING");
    }
}

TEST(BuilderWaitCursor, ThePairPutsBackTheCursorThatShowedBeforeAndDoesNotNest)
{
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    HCURSOR hourglass = LoadCursor(0, IDC_WAIT);
    SetCursor(arrow);
    begin_wait_cursor();
    EXPECT_EQ(GetCursor(), hourglass);
    // At this second begin the hourglass is already showing. If it were saved as the cursor to
    // return to, the single end below would leave the hourglass up instead of the arrow.
    begin_wait_cursor();
    end_wait_cursor();
    EXPECT_EQ(GetCursor(), arrow);
    // The hourglass is set by hand, without a begin. Had the earlier arrow still been remembered,
    // the extra end would bring it back.
    SetCursor(hourglass);
    end_wait_cursor();
    EXPECT_EQ(GetCursor(), hourglass) << "an end without a begin does nothing";
}

} // namespace

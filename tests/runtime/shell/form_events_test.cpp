// Form-level events of the Main object and the kept paint.
#include "form_events_fixture.h"

TEST_F(FormEventsTest, MainEventsArePostedOrRunByTheirDelivery)
{
    add_plain(ObjectKind::Rectangle, "Other");
    int main = add_main(1 | 4 | 64);
    raise_main_event(m_form, 1, 1, 1);
    raise_main_event(m_form, MainEvent::Activate);
    raise_main_event(m_form, MainEvent::Deactivate);  // mask lacks 8
    raise_main_event(m_form, MainEvent::Moved);       // admitted by 64
    EXPECT_EQ(take_posted_events(), (std::vector<PostedEvent>{{main, 1}, {main, 4}, {main, 70}}));
    EXPECT_EQ(title(), "Form");

    raise_main_event(m_form, 64, 65, 0);
    EXPECT_TRUE(take_posted_events().empty());
    EXPECT_EQ(title(), "main ran");
}

TEST_F(FormEventsTest, OnlyAMenuItemNamedMainCarriesFormEvents)
{
    add_action(ObjectKind::Button, "Main", "SETTITLE", "", "button", 0xFFFF);
    raise_main_event(m_form, MainEvent::Open);
    EXPECT_TRUE(take_posted_events().empty());
    int main = add_main(1, "MAIN");
    raise_main_event(m_form, MainEvent::Open);
    EXPECT_EQ(take_posted_events(), (std::vector<PostedEvent>{{main, 1}}));
}

TEST_F(FormEventsTest, MessageEventWritesTheMessageIntoMainsArgument)
{
    add_main(0x4000);
    raise_message_event(m_form, 0x4000, WM_USER + 999, 7, -5);
    EXPECT_EQ(title(), std::to_string(m_form) + "\t" + std::to_string(WM_USER + 999) + "\t7\t-5");
}

TEST_F(FormEventsTest, PaintEventKeepsThePaintAndRunsMain)
{
    PAINTSTRUCT paint{};
    EXPECT_EQ(get_paint_info(&paint), 0);
    add_main(1024);
    paint.fErase = 1;
    SetRect(&paint.rcPaint, 1, 2, 3, 4);
    raise_paint_event(m_form, paint);
    EXPECT_EQ(title(), "main ran");
    PAINTSTRUCT kept{};
    ASSERT_EQ(get_paint_info(&kept), 1);
    EXPECT_EQ(kept.fErase, 1);
    EXPECT_EQ(kept.rcPaint.right, 3);
}

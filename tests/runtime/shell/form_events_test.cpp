// Form-level events of the Main object, the kept paint, the focus a form
// keeps while inactive and the messages other pieces send to form windows.
#include "form_events_fixture.h"

#include "shell/form_frame.h"
#include "support/temp_dir.h"

#include "win/controls.h"
#include "win/mdi.h"
#include "win/kernel_memory.h"

namespace {

// Drives form windows with direct calls, messages, activation and resizing, and looks for two
// outcomes: an event waiting in the window's queue, or an action that has already run and changed
// the title. A test gives the Main object a mask, opens the form and reads the queue with
// posted(). Reading also empties the queue, so an expectation covers just what came since the last
// read. Other tests follow the painting, palette, focus and MDI client of the same windows.
constexpr WORD ALL_FORM_EVENTS = 1 | 2 | 4 | 8 | 16 | 64 | 1024 | 0x4000;

} // namespace

TEST_F(FormEventsTest, MainEventsArePostedOrRunByTheirDelivery)
{
    // Admits every event but is not Main. The expected pairs carry Main's index, so an event
    // raised for this object would show.
    add(ObjectKind::Rectangle, "Other", 0xFFFF);
    int main = add_main(1 | 4 | 64);
    open_form();
    raise_main_event(m_form, 1, 1, 1);
    raise_main_event(m_form, MainEvent::Activate);
    raise_main_event(m_form, MainEvent::Deactivate);  // the mask lacks 8
    raise_main_event(m_form, MainEvent::Moved);       // admitted by 64
    // Moved arrives as 70, which is not a single mask bit; the mask here is 1 + 4 + 64 = 69, and
    // bit 64 lets it through.
    EXPECT_EQ(posted(), (PostedEvents{{main, 1}, {main, 4}, {main, 70}}));
    EXPECT_EQ(title(), "Form");

    // With 0 as the last argument the action runs inside the call: nothing is queued and the title
    // changes without a message being pumped. The call above that ended in 1 was queued instead.
    raise_main_event(m_form, 64, 65, 0);
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(title(), "main ran");
}

TEST_F(FormEventsTest, OnlyAMenuItemNamedMainCarriesFormEvents)
{
    add(ObjectKind::Button, "Main", 0xFFFF, {}, "button");
    open_form();
    raise_main_event(m_form, MainEvent::Open);
    EXPECT_TRUE(posted().empty());
    // The name matches whatever its case. The object is added while the window is open, and the
    // next raise already finds it.
    int main = add(ObjectKind::MenuItem, "MAIN", 1, {}, "main");
    raise_main_event(m_form, MainEvent::Open);
    EXPECT_EQ(posted(), (PostedEvents{{main, 1}}));
}

TEST_F(FormEventsTest, OpeningAFormFilePostsOpenAfterTheWindowEvents)
{
    testing_support::TempDir dir;
    HGLOBAL record = new_record();
    int main = add_main(ALL_FORM_EVENTS, &record);
    {
        LockedBlock<FormRecord> form(record);
        std::strcpy(form->caption, "Opened");
        form->window_x = 50;
        form->window_y = 60;
        form->window_cx = 300;
        form->window_cy = 200;
    }
    char name[200];
    std::strcpy(name, dir.dos_file("OPENED.ZNL").c_str());
    ASSERT_EQ(save_form_file(record, name), 1);
    // The window is built from the saved file, not from this record, so the record is still the
    // test's to free.
    free_form_record(record);

    m_form = create_form_window(main_window, name, FORM_OPEN_START);
    ASSERT_NE(m_form, 0);
    // The window did not come from open_window, so it is entered by hand; TearDown destroys just
    // the windows in this list.
    m_windows.push_back(m_form);
    // The window is sized and placed before it is shown, so only its
    // activation comes before the open event.
    EXPECT_EQ(posted(), (PostedEvents{{main, 4}, {main, 1}}));
}

TEST_F(FormEventsTest, SizeMoveAndActivationReachMain)
{
    int main = add_main(ALL_FORM_EVENTS);
    open_form();
    HGLOBAL other_record = new_record();
    // Opening a second window deactivates the first. open_window drops only the new window's
    // events, so the 8 posted to the form is still there to be read.
    HWND other = open_window(&other_record, 600, 100, 200, 200);
    EXPECT_EQ(posted(), (PostedEvents{{main, 8}}));
    SetActiveWindow(m_form);
    EXPECT_EQ(posted(), (PostedEvents{{main, 4}}));

    // The size stays 400 by 300 and only the position changes, so one move event and no size event
    // is expected.
    MoveWindow(m_form, 120, 110, 400, 300, TRUE);
    EXPECT_EQ(posted(), (PostedEvents{{main, 70}}));
    // The order matters: SW_RESTORE follows SW_MAXIMIZE so that there is a maximized window to
    // restore. Each change may bring other events too, so the loop searches for the expected one
    // instead of comparing the whole list.
    const struct {
        int show;
        WORD event;
    } sizes[] = {{SW_MAXIMIZE, 66}, {SW_RESTORE, 64}, {SW_MINIMIZE, 65}};
    for (const auto& size : sizes) {
        ShowWindow(m_form, size.show);
        PostedEvents events = posted();
        EXPECT_NE(std::find(events.begin(), events.end(), PostedEvent{main, size.event}), events.end())
            << size.event;
    }
    // A minimized window that is activated raises no activation.
    SetActiveWindow(other);
    take_posted_events();
    // The low word of lParam is the other window and the high word the minimized flag, set to 1
    // here.
    SendMessage(m_form, WM_ACTIVATE, WA_ACTIVE, MAKELONG(other, 1));
    EXPECT_TRUE(posted().empty());
}

TEST_F(FormEventsTest, CloseRunsMainAtOnceAndAHiddenFormRaisesNoMoveOrSize)
{
    add_main(ALL_FORM_EVENTS);
    open_form();
    ShowWindow(m_form, SW_HIDE);
    take_posted_events();
    MoveWindow(m_form, 10, 10, 300, 250, TRUE);
    // Move and size events are numbered from 64 up (64, 65, 66 and 70), so lower ones may still
    // arrive while the form is hidden.
    for (const PostedEvent& event : posted())
        EXPECT_LT(event.second, 64) << event.second;
    SendMessage(m_form, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(m_form));
}

TEST_F(FormEventsTest, PaintRunsMainAtOnceAndKeepsThePaint)
{
    add_main(1024);
    open_form();
    PAINTSTRUCT kept{};
    ASSERT_EQ(get_paint_info(&kept), 1) << "the window was painted when it was shown";
    // The paint on opening has already run the action. Putting the title back means that "main
    // ran" below can only come from the second paint.
    SetWindowText(m_form, "Form");
    RECT part = {10, 20, 30, 40};
    InvalidateRect(m_form, &part, TRUE);
    UpdateWindow(m_form);
    EXPECT_EQ(title(), "main ran");
    ASSERT_EQ(get_paint_info(&kept), 1);
    // The kept paint is now the latest one, limited to the invalidated part: left 10 and bottom
    // 40, not the whole client area.
    EXPECT_EQ(kept.rcPaint.left, 10);
    EXPECT_EQ(kept.rcPaint.bottom, 40);
}

TEST_F(FormEventsTest, OtherUserMessagesBecomeMainsMessageEvent)
{
    add_main(0x4000);
    open_form();
    SendMessage(m_form, WM_USER + 999, 7, -5);
    // The title is not the action's own "main ran": the message's values take its place, joined
    // with tabs as window, number, wParam and lParam. With WM_USER at 1024 the number is 2023, and
    // lParam keeps its sign.
    EXPECT_EQ(title(), std::to_string(m_form) + "\t" + std::to_string(WM_USER + 999) + "\t7\t-5");
}

TEST_F(FormEventsTest, ObjectMessagesOfOutsideControlsPostTheirEvents)
{
    int both = add(ObjectKind::CustomControl, "Both", 1 | 2, {}, "x");
    // Has no action, yet its event is expected in the queue: the mask alone decides about posting.
    int changes = add(ObjectKind::CustomControl, "Changes", 16);
    open_form();
    // These messages name the object by its id, while the posted events name it by its index.
    WORD both_id = object(both).id;
    SendMessage(m_form, WM_OBJECT_DOUBLE_CLICKED, both_id, 0);
    SendMessage(m_form, WM_OBJECT_CLICKED, both_id, 0);
    SendMessage(m_form, WM_OBJECT_VALUE_CHANGED, both_id, 0);  // mask lacks 16
    SendMessage(m_form, WM_OBJECT_VALUE_CHANGED, object(changes).id, 0);
    SendMessage(m_form, WM_OBJECT_CLICKED, 999, 0);  // no such object
    EXPECT_EQ(posted(), (PostedEvents{{both, 2}, {both, 1}, {changes, 16}}));
}

TEST_F(FormEventsTest, PostedEventsRunTheActionAndTheDateTextBlockIsFreed)
{
    int button = add(ObjectKind::Button, "B", 1, {}, "clicked");
    open_form();
    PostMessage(m_form, WM_RUN_OBJECT_ACTION, button, 1);
    PostMessage(m_form, WM_RUN_OBJECT_ACTION, static_cast<WPARAM>(-3), 1);
    // Room for ten characters and the closing zero. The handle travels in the low word of lParam
    // and the block goes over to the window with it, so the test must not free it.
    HGLOBAL date = GlobalAlloc(GMEM_MOVEABLE, 11);
    std::strcpy(static_cast<char*>(GlobalLock(date)), "2026-12-21");
    GlobalUnlock(date);
    PostMessage(m_form, WM_RUN_OBJECT_ACTION, CONVERT_SESSION_DATE, MAKELONG(date, 0));
    PostMessage(m_form, WM_RUN_OBJECT_ACTION, RUN_EVALUATIONS, 0);
    // pump_input would leave the events queued; pump_all also dispatches them, which is what runs
    // the action.
    pump_all();
    EXPECT_EQ(title(), "clicked");
    EXPECT_EQ(GlobalSize(date), 0u) << "the receiver frees the date text";
}

TEST_F(FormEventsTest, FocusComesBackToTheObjectThatHadIt)
{
    int edit = add(ObjectKind::EditBox, "Edit", 0, {10, 10, 110, 30});
    add(ObjectKind::EditBox, "Second", 0, {10, 50, 110, 70});
    open_form();
    HWND control = object(edit).control;
    ASSERT_NE(control, 0) << "the form's painting made the control";
    SetFocus(control);

    HGLOBAL other_record = new_record();
    HWND other = open_window(&other_record, 600, 100, 200, 200);
    EXPECT_EQ(GetActiveWindow(), other);
    SetActiveWindow(m_form);
    EXPECT_EQ(GetFocus(), control);

    // The window itself had the focus: it gets it back.
    SetFocus(m_form);
    // The edit control remembered earlier must have been replaced by the form itself, or it would
    // take the focus on return.
    SetActiveWindow(other);
    SetActiveWindow(m_form);
    EXPECT_EQ(GetFocus(), m_form);
}

TEST_F(FormEventsTest, APaletteChangeRepaintsOnTheNextRealization)
{
    open_form();
    EXPECT_EQ(SendMessage(m_form, WM_QUERYNEWPALETTE, 0, 0), 0);
    SendMessage(m_form, WM_PALETTECHANGED, main_window, 0);
    EXPECT_EQ(get_palette_changed(m_form), 1);
    // The change is answered once: the first query returns 1 and clears the mark, so the next
    // returns 0 again.
    EXPECT_EQ(SendMessage(m_form, WM_QUERYNEWPALETTE, 0, 0), 1);
    EXPECT_EQ(SendMessage(m_form, WM_QUERYNEWPALETTE, 0, 0), 0);
}

TEST_F(FormEventsTest, APaletteChangeMadeByItsOwnControlDoesNotRepaintTheForm)
{
    open_form();
    HWND control = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_form, 0,
                                GetModuleHandle(nullptr), nullptr);
    // Empties the update region left from opening, so a later update rectangle can only stem from
    // the palette messages.
    ValidateRect(m_form, nullptr);
    RECT update{};
    SendMessage(m_form, WM_PALETTECHANGED, control, 0);
    EXPECT_FALSE(GetUpdateRect(m_form, &update, FALSE)) << "a repaint would realize the control's palette again, for ever";
    // The change is noted even when the form's own control made it; only the repaint is left out.
    EXPECT_EQ(get_palette_changed(m_form), 1);
    SendMessage(m_form, WM_PALETTECHANGED, main_window, 0);
    EXPECT_TRUE(GetUpdateRect(m_form, &update, FALSE)) << "another window's change is repainted";
}

TEST_F(FormEventsTest, TheBackgroundIsErasedWithTheFormColour)
{
    {
        LockedBlock<FormRecord> form(m_record);
        form->form_color = RGB(0, 128, 255);
    }
    open_form();
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::capture_window_pixels(m_form, &pixels, &width, &height));
    POINT inside{200, 150};
    ClientToScreen(m_form, &inside);
    RECT window;
    GetWindowRect(m_form, &window);
    // The capture starts at the window's corner, frame included, hence the way through screen
    // coordinates. A COLORREF holds red in its low byte but the pixel holds blue there, so RGB(0,
    // 128, 255) reads 0x0080FF.
    EXPECT_EQ(pixels[(inside.y - window.top) * width + (inside.x - window.left)], 0x000080FFu);
}

TEST_F(FormEventsTest, AFrameFormKeepsItsClientBelowABandOfOneAndAHalfCaptions)
{
    open_form();
    HWND client = create_mdi_client(m_form);
    ASSERT_NE(client, 0);
    set_mdi_client(m_form, client);
    int caption = GetSystemMetrics(SM_CYCAPTION);
    // Sent directly, so the client is laid out for 301 by 201 whatever the real size of the form.
    EXPECT_EQ(SendMessage(m_form, WM_SIZE, SIZE_RESTORED, MAKELONG(301, 201)), 0);
    RECT placed;
    GetWindowRect(client, &placed);
    POINT origin{0, 0};
    ClientToScreen(m_form, &origin);
    EXPECT_EQ(placed.left - origin.x, 0);
    EXPECT_EQ(placed.top - origin.y, caption + caption / 2);
    EXPECT_EQ(placed.right - placed.left, 301);
    // One and a half captions lie above the client and one below. The division is in whole
    // numbers: a caption of 19 gives a top of 19 + 9 = 28 and a height of 201 - 47 = 154.
    EXPECT_EQ(placed.bottom - placed.top, 201 - 5 * caption / 2);

    // Minimized, the client stays where it is.
    SendMessage(m_form, WM_SIZE, SIZE_MINIMIZED, MAKELONG(50, 50));
    RECT kept;
    GetWindowRect(client, &kept);
    EXPECT_EQ(kept.right - kept.left, 301);
}

TEST_F(FormEventsTest, MdiChildrenRaiseActivationAndKeepTheirFocus)
{
    open_form();
    HWND client = create_mdi_client(m_form);
    ASSERT_NE(client, 0);
    set_mdi_client(m_form, client);
    SendMessage(m_form, WM_SIZE, SIZE_RESTORED, MAKELONG(400, 300));
    HGLOBAL records[2] = {new_record(), new_record()};
    int mains[2];
    HWND children[2];
    for (int i = 0; i < 2; ++i) {
        mains[i] = add_main(4 | 8, &records[i]);
        add(ObjectKind::EditBox, "Edit", 0, {10, 10, 110, 30}, nullptr, &records[i]);
        MDICREATESTRUCT create{FORM_WINDOW_CLASS, "Child", GetModuleHandle(nullptr), 10 + 40 * i, 10, 200, 150,
                               0, pointer_to_lparam(&records[i])};
        children[i] = static_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, pointer_to_lparam(&create)));
        ASSERT_NE(children[i], 0);
        // Put before the form, so that TearDown destroys the children ahead of their frame.
        m_windows.insert(m_windows.begin(), children[i]);
        // Painting makes the edit control, whose handle is read from the record below.
        UpdateWindow(children[i]);
    }
    take_posted_events();
    HWND first_edit = object_at(records[0], 1).control;
    ASSERT_NE(first_edit, 0);

    SendMessage(client, WM_MDIACTIVATE, children[0], 0);
    // The child created last is active, so it gets the 8 and the other the 4. Main has the same
    // index in both records, so the queues are read one window at a time.
    EXPECT_EQ(take_posted_events(children[1]), (PostedEvents{{mains[1], 8}}));
    EXPECT_EQ(take_posted_events(children[0]), (PostedEvents{{mains[0], 4}}));
    EXPECT_EQ(active_mdi_client, client);
    SetFocus(first_edit);
    SendMessage(client, WM_MDIACTIVATE, children[1], 0);
    SendMessage(client, WM_MDIACTIVATE, children[0], 0);
    EXPECT_EQ(GetFocus(), first_edit) << "the child's focus came back with its activation";
}

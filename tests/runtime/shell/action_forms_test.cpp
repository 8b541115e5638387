// The actions that open and replace forms, run from objects of a real form
// window on the headless display: POPUP, MODALPOPUP, POPIN and CHAIN.
#include "action_fixture.h"
#include "form_window_fixture.h"

#include "shell/form_window.h"
#include "user/message_box_answers.h"
#include "win/dialogs.h"
#include "win/gdi.h"
#include "win/mdi.h"
#include "win/modules.h"

#include <cstring>

namespace {

// These tests write form files whose objects carry actions, open the first as a real form window
// and run an object's action directly with event 1. They then find the opened windows by caption
// and compare their place, their caller and the globals that opening a form sets, such as
// origin_rect, application_file_name and open_window_count. Commands that post their work, such as
// CHAIN and CLICK, take effect only after pump(). Actions are dropped while the guard is held, so
// it has to be free before each one.
class ActionForms : public FormWindowTest {
protected:
    void SetUp() override
    {
        FormWindowTest::SetUp();
        // The guard belongs to the process, so one left entered by an earlier test would keep
        // every action here from running.
        leave_action_guard();
    }

    // Writes a form file of that caption whose objects carry the actions
    // (name, keyword, target, argument) at 10, 10 + 130 per object, 200 by
    // 120 pixels (larger than the smallest window, so that a form placed
    // over one keeps its size).
    struct Action {
        const char* name;
        const char* keyword;
        const char* target;
        std::string argument;
    };
    std::string form_file(const std::string& name, const char* caption, const std::vector<Action>& actions = {},
                          WORD options = 0)
    {
        return write_form(name, {50, 60, 350, 310}, [&](HGLOBAL* record) {
            // Each object is 120 high and starts 130 below the one before: the first covers 10 to
            // 130, the second 140 to 260. They never overlap, so a form placed over one cannot be
            // mistaken for another's.
            int y = 10;
            for (const Action& a : actions) {
                int index = add_object(record, ObjectKind::Button, a.name);
                FormObject object = object_at(*record, index);
                SetRect(&object.rect, 10, y, 210, y + 120);
                y += 130;
                // An empty keyword makes an object without an action, which serves only as a
                // target or a rectangle.
                if (a.keyword[0]) {
                    // The mask has to admit event 1, the one the tests pass to run_object_action.
                    object.event_mask = 1;
                    object.action = action_block(a.keyword, a.target, a.argument);
                }
                set_object(*record, index, object);
            }
            // The record is locked only now, because add_object takes the address of the handle
            // and so can replace it while objects are being added.
            LockedBlock<FormRecord> form(*record);
            std::strcpy(form->caption, caption);
            form->form_options = options;
        });
    }
    // The DOS name without its extension, which the actions complete.
    std::string base(const std::string& name) { return m_dir.dos_file(name); }

    HWND open_start(const std::vector<Action>& actions, WORD options = 0)
    {
        // The main window is the parent and the start form is opened from its file, so the file
        // has to be written first. A failure is reported but does not stop the test here.
        HWND form = create_form_window(main_window, form_file("START.ZNL", "Start", actions, options).c_str(),
                                       FORM_OPEN_START);
        EXPECT_NE(form, 0);
        return form;
    }
    static int index_of(HWND form, const char* name) { return find_object_by_name(form, name, nullptr, nullptr); }
    static void pump()
    {
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
};

TEST_F(ActionForms, PopupOpensOverTheCallingObject)
{
    form_file("POP.ZNL", "Popup");
    // The action holds the name without its extension; the check of application_file_name below
    // shows that .ZNL was added.
    HWND start = open_start({{"Opener", "POPUP", "", base("POP")}});
    run_object_action(start, index_of(start, "Opener"), 1);

    HWND popup = FindWindow(FORM_WINDOW_CLASS, "Popup");
    ASSERT_NE(popup, 0);
    EXPECT_EQ(open_window_count, 2);
    EXPECT_EQ(get_caller_window(popup), start);
    EXPECT_EQ(std::string(application_file_name), base("POP.ZNL"));
    RECT expected;
    // The popup's origin is the device rectangle of the object whose action ran. Opener is the
    // first object, so its top is the 10 that form_file gave it.
    get_object_device_rect(start, index_of(start, "Opener"), &expected);
    EXPECT_TRUE(EqualRect(&origin_rect, &expected));
    EXPECT_EQ(origin_rect.top, 10);
    EXPECT_TRUE(IsWindowEnabled(start)) << "a popup leaves its caller enabled";
}

TEST_F(ActionForms, ModalPopupDisablesTheCallerOrPostsTheCloseWhenItCannotOpen)
{
    form_file("MODAL.ZNL", "Modal");
    HWND start = open_start({{"Modal", "MODALPOPUP", "", base("MODAL")}, {"Missing", "MODALPOPUP", "", base("NONE")}});
    run_object_action(start, index_of(start, "Modal"), 1);
    HWND modal = FindWindow(FORM_WINDOW_CLASS, "Modal");
    ASSERT_NE(modal, 0);
    EXPECT_FALSE(IsWindowEnabled(start));
    EXPECT_EQ(enter_action_guard(start), 1) << "the guard is free after the command";
    // The check above entered the guard. Unless it is released, the second action below would be
    // dropped.
    leave_action_guard();
    SendMessage(modal, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(modal));
    EXPECT_TRUE(IsWindowEnabled(start)) << "the closing popup enables its caller again";

    MSG msg;
    // Messages left from closing the first popup are removed, so the one found at the end can only
    // come from the popup that failed to open.
    while (PeekMessage(&msg, start, WM_POPUP_CLOSED, WM_POPUP_CLOSED, PM_REMOVE)) {
    }
    platform::queue_message_box_answer(IDOK);  // the form file cannot be read
    // When the form cannot be opened there is no popup whose closing would report back, so the
    // command posts WM_POPUP_CLOSED itself and leaves the caller enabled.
    run_object_action(start, index_of(start, "Missing"), 1);
    EXPECT_TRUE(IsWindowEnabled(start));
    EXPECT_TRUE(PeekMessage(&msg, start, WM_POPUP_CLOSED, WM_POPUP_CLOSED, PM_REMOVE));
    EXPECT_EQ(open_window_count, 1);
}

TEST_F(ActionForms, PopinTakesTheTargetsRectangle)
{
    form_file("PIN.ZNL", "Pinned");
    HWND start = open_start({{"Slot", "", "", ""}, {"Pinner", "POPIN", "Slot", base("PIN")},
                             {"Stray", "POPIN", "Nobody", base("PIN")}});
    // The stray action comes first, while no window with that caption exists, so finding none
    // proves that an unknown target opens nothing.
    run_object_action(start, index_of(start, "Stray"), 1);
    EXPECT_EQ(FindWindow(FORM_WINDOW_CLASS, "Pinned"), 0) << "no target, no form";

    run_object_action(start, index_of(start, "Pinner"), 1);
    HWND pinned = FindWindow(FORM_WINDOW_CLASS, "Pinned");
    ASSERT_NE(pinned, 0);
    RECT slot;
    get_object_device_rect(start, index_of(start, "Slot"), &slot);
    EXPECT_TRUE(EqualRect(&origin_rect, &slot));
    POINT corner{slot.left, slot.top};
    // The slot is measured in the client area of the start form, but GetWindowRect answers in
    // screen coordinates, so the corner has to be converted before the two are compared.
    ClientToScreen(start, &corner);
    RECT placed;
    GetWindowRect(pinned, &placed);
    EXPECT_EQ(placed.left, corner.x);
    EXPECT_EQ(placed.top, corner.y);
    EXPECT_EQ(placed.right - placed.left, slot.right - slot.left);
    EXPECT_EQ(placed.bottom - placed.top, slot.bottom - slot.top);
}

TEST_F(ActionForms, ChainReplacesTheFormOfTheWindow)
{
    form_file("NEXT.ZNL", "Next form");
    HWND start = open_start({{"Chainer", "CHAIN", "", base("NEXT")}});
    run_object_action(start, index_of(start, "Chainer"), 1);
    // CHAIN only posts its request. The form is exchanged when the message is dispatched.
    pump();
    // The record handle is read from the window after the pump, since the window has another form
    // by then. The count of 1 below shows that no second window was opened.
    LockedBlock<FormRecord> form(GetWindowWord(start, FORM_WORD_RECORD));
    ASSERT_TRUE(form);
    EXPECT_STREQ(form->caption, "Next form");
    EXPECT_EQ(open_window_count, 1);
}

TEST_F(ActionForms, ClicksPostedToTheFormWindowRunTheirActions)
{
    HWND start = open_start({{"Clicker", "CLICK", "Target", ""}, {"Target", "SETTITLE", "", "clicked"}});
    // CLICK only queues the event for Target, so the title changes in the pump and not in this
    // call.
    run_object_action(start, index_of(start, "Clicker"), 1);
    char title[32] = "";
    GetWindowText(start, title, sizeof title);
    EXPECT_STREQ(title, "Start") << "the click is posted";
    pump();
    GetWindowText(start, title, sizeof title);
    EXPECT_STREQ(title, "clicked");
}

LRESULT CALLBACK mdi_child_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // An MDI child has to pass its messages to DefMDIChildProc instead of DefWindowProc, or the
    // client could not activate, maximize and arrange it properly.
    return DefMDIChildProc(hwnd, message, wparam, lparam);
}

TEST_F(ActionForms, MdiCommandsArrangeTheFramesChildren)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = mdi_child_proc;
    wc.lpszClassName = "ActionMdiChild";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The lower-case "mdicascade" shows that the case of a keyword does not matter. The frame
    // option gives the form the MDI client that these commands work on.
    HWND frame = open_start({{"Tile", "MDITILE", "", ""}, {"Cascade", "mdicascade", "", ""},
                             {"Arrange", "MDIARRANGE", "", ""}},
                            FORM_OPTION_MDI_FRAME);
    HWND client = get_mdi_client(frame);
    ASSERT_NE(client, 0);
    // A fixed size gives the client room for both children, whatever size the frame has.
    MoveWindow(client, 0, 0, 600, 400, TRUE);
    HWND children[2];
    for (HWND& child : children) {
        MDICREATESTRUCT create{};
        create.szClass = "ActionMdiChild";
        create.szTitle = "Child";
        create.hOwner = GetModuleHandle(nullptr);
        create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
        // WM_MDICREATE returns the new child's handle in the low word of its result.
        child = static_cast<HWND>(LOWORD(SendMessage(client, WM_MDICREATE, 0, pointer_to_lparam(&create))));
        ASSERT_NE(child, 0);
    }
    auto rect_of = [](HWND child) {
        RECT r;
        GetWindowRect(child, &r);
        return r;
    };

    run_object_action(frame, index_of(frame, "Tile"), 1);
    RECT a = rect_of(children[0]), b = rect_of(children[1]), overlap;
    EXPECT_FALSE(IntersectRect(&overlap, &a, &b)) << "tiled children do not overlap";

    run_object_action(frame, index_of(frame, "Cascade"), 1);
    a = rect_of(children[0]);
    b = rect_of(children[1]);
    EXPECT_TRUE(IntersectRect(&overlap, &a, &b)) << "cascaded children overlap";
    EXPECT_LT(a.left, b.left);
    EXPECT_LT(a.top, b.top);

    // Both icons are moved to the same point first, so that they overlap and only the arranging
    // can part them. SWP_NOSIZE makes the two zeros for the size count for nothing.
    for (HWND child : children) {
        ShowWindow(child, SW_MINIMIZE);
        SetWindowPos(child, 0, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    run_object_action(frame, index_of(frame, "Arrange"), 1);
    a = rect_of(children[0]);
    b = rect_of(children[1]);
    EXPECT_FALSE(IntersectRect(&overlap, &a, &b)) << "the icons are arranged apart";
}

} // namespace

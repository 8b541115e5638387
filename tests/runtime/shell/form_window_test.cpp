// Form windows on the headless display: opening the start form, popups and
// pop-ins, CHAIN, closing, the state block and the end of the run when the
// last form window goes.
#include <gtest/gtest.h>

#include "display/display_control.h"
#include "runtime/forms/form_fixture.h"
#include "shell/form_events.h"
#include "shell/form_window.h"
#include "shell/object_actions.h"
#include "script/global_vars.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include "win/controls.h"
#include "win/dialogs.h"
#include "win/kernel_memory.h"
#include "win/menus.h"
#include "win/modules.h"
#include "win/user.h"

#include <functional>

namespace {

// How a test form looks: its caption, window and style, option bits and the
// flags of its "Main" object (none when main_flags is negative).
struct FormShape {
    const char* caption = "Form";
    // Left, top, right and bottom, not a size: the default is a window of 300 by 200 pixels at
    // (10, 20). The tests of placement and popup sizes count on these numbers.
    RECT window = {10, 20, 310, 220};
    DWORD style = WS_OVERLAPPEDWINDOW;
    WORD options = 0;
    int main_flags = 0;
    // Further changes to the record before it is saved.
    std::function<void(HGLOBAL*)> shape = nullptr;
};

// Form files in a directory of the test's own, opened under a stand-in of
// the runtime's hidden main window.
class FormWindows : public FormFileTest {
protected:
    void SetUp() override
    {
        FormFileTest::SetUp();
        main_window = open_stand_in_main_window();
        ASSERT_NE(main_window, 0);
        // The main window is made visible so that a test can see the start form hide it.
        ShowWindow(main_window, SW_SHOWNORMAL);
    }

    // Writes a form file and returns its DOS name.
    std::string form_file(const std::string& name, const FormShape& shape = {})
    {
        HGLOBAL record = new_form_record();
        EXPECT_NE(record, 0);
        // The order of adding fixes the indexes the tests use: MAIN is 0, Quit is 1, and what the
        // shape function adds starts at 2. With a negative main_flags there is no MAIN and Quit
        // moves to 0.
        if (shape.main_flags >= 0) {
            int main = add_object(&record, ObjectKind::MenuItem, "MAIN");
            // object_at gives a copy, so the changed flags reach the record only through
            // set_object.
            FormObject object = object_at(record, main);
            object.flags = static_cast<WORD>(shape.main_flags);
            set_object(record, main, object);
        }
        add_object(&record, ObjectKind::MenuItem, "Quit");
        // Runs before the header is locked, because adding objects takes the address of the handle
        // and so may replace it. The fields set below are written afterwards and win over whatever
        // the function put there.
        if (shape.shape)
            shape.shape(&record);
        {
            // The lock ends with this inner block, before the record is saved and freed.
            LockedBlock<FormRecord> form(record);
            std::strcpy(form->caption, shape.caption);
            form->window_x = shape.window.left;
            form->window_y = shape.window.top;
            form->window_cx = shape.window.right - shape.window.left;
            form->window_cy = shape.window.bottom - shape.window.top;
            form->window_style = shape.style;
            form->form_options = shape.options;
        }
        // The save takes the name in a writable buffer, hence the copy. The DOS name with its
        // terminator has to fit 128 bytes.
        char dos[128] = {};
        std::strcpy(dos, m_dir.dos_file(name).c_str());
        EXPECT_EQ(save_form_file(record, dos), 1);
        free_form_record(record);
        return m_dir.dos_file(name);
    }

    // Writes the form file anew on each call, so a test can open the same name several times with
    // different shapes. The result is 0 when no window was opened.
    HWND open(const std::string& name, int mode, HWND caller, const FormShape& shape = {})
    {
        return create_form_window(caller, form_file(name, shape).c_str(), mode);
    }

    // Returns a copy, taken while the block is locked. A window without a state block fails the
    // expectation but yields an empty state, so the rest of the test can still run.
    static FormWindowState state_of(HWND hwnd)
    {
        LockedBlock<FormWindowState> state(form_state_block(hwnd));
        EXPECT_TRUE(state);
        return state ? *state : FormWindowState{};
    }

    static std::string caption_of(HGLOBAL record)
    {
        LockedBlock<FormRecord> form(record);
        return form ? form->caption : "";
    }

    static std::string title_of(HWND hwnd)
    {
        char title[64] = "";
        GetWindowText(hwnd, title, sizeof title);
        return title;
    }

    // A message posted to the window and waiting in the queue.
    static bool has_posted(HWND hwnd, UINT message)
    {
        // PM_REMOVE takes the message out of the queue, so a second call answers false unless
        // another one was posted. Tests rely on this to tell the messages of successive steps
        // apart.
        MSG m{};
        return PeekMessage(&m, hwnd, message, message, PM_REMOVE) != 0;
    }

    testing_support::TempDir m_dir;
};

} // namespace

TEST_F(FormWindows, TheStartFormOpensAsATopLevelWindowWithItsWordsAndState)
{
    HWND form = open("ORDERS.ZNL", FORM_OPEN_START, main_window, {.caption = "Orders"});
    ASSERT_NE(form, 0);
    EXPECT_EQ(start_form_window, form);
    EXPECT_EQ(open_window_count, 1);
    EXPECT_FALSE(IsWindowVisible(main_window)) << "the main window hides";
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_EQ(GetParent(form), 0);
    EXPECT_EQ(title_of(form), "Orders");
    char class_name[16] = "";
    GetClassName(form, class_name, sizeof class_name);
    EXPECT_STREQ(class_name, "ZneTst");
    RECT r{};
    GetWindowRect(form, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(form, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
              static_cast<DWORD>(WS_OVERLAPPEDWINDOW));

    EXPECT_EQ(caption_of(GetWindowWord(form, FORM_WORD_RECORD)), "Orders");
    // The word is unsigned, so 0xFFFF is -1 in 16 bits, a value that can't be mistaken for the
    // index 0 of the first object.
    EXPECT_EQ(GetWindowWord(form, FORM_WORD_PRESSED), 0xFFFF);
    EXPECT_EQ(GlobalSize(form_state_block(form)), sizeof(FormWindowState));
    FormWindowState state = state_of(form);
    EXPECT_EQ(std::string(state.window_file_name), m_dir.dos_file("ORDERS.ZNL"));
    EXPECT_EQ(state.caller_window, 0);
    EXPECT_EQ(state.mdi_client, 0);

    // A start form is already open, so this call has to return 0 and must leave the window count
    // at 1, although the file itself is valid.
    EXPECT_EQ(create_form_window(main_window, form_file("OTHER.ZNL").c_str(), FORM_OPEN_START), 0)
        << "only one start form";
    EXPECT_EQ(open_window_count, 1);
}

// The scroll range follows the window from the start: a form with a scroll
// bar scrolls at once, not only after the window was sized.
TEST_F(FormWindows, AFormWithAScrollBarScrollsAsSoonAsItOpens)
{
    FormShape shape{.style = WS_OVERLAPPEDWINDOW | WS_VSCROLL};
    HWND start = open("START.ZNL", FORM_OPEN_START, main_window, shape);
    ASSERT_NE(start, 0);
    HWND popup = open("POPUP.ZNL", FORM_OPEN_POPUP, start, shape);
    ASSERT_NE(popup, 0);
    for (HWND form : {start, popup}) {
        RECT client{};
        GetClientRect(form, &client);
        // No WM_SIZE is sent by the test first. If the range were still 0 after opening, the
        // position would stay at 0 instead of going to 1.
        SendMessage(form, WM_VSCROLL, SB_LINEDOWN, 0);
        LockedBlock<FormRecord> record(GetWindowWord(form, FORM_WORD_RECORD));
        ASSERT_TRUE(record);
        // The window is 200 pixels high, so its client area shows at most two whole inches and the
        // range is at least 22 - 2 = 20.
        EXPECT_EQ(int{record->vscroll_range}, 22 - client.bottom / 96) << (form == start ? "start" : "popup");
        EXPECT_EQ(int{record->vscroll_pos}, 1) << (form == start ? "start" : "popup");
    }
}

TEST_F(FormWindows, AFormThatCannotBeLoadedOpensNothing)
{
    // A message box doesn't return until it is answered, so the answer has to be queued before the
    // call that fails to load the form.
    platform::queue_message_box_answer(IDOK);
    EXPECT_EQ(create_form_window(main_window, m_dir.dos_file("NONE.ZNL").c_str(), FORM_OPEN_START), 0);
    EXPECT_EQ(open_window_count, 0);
    EXPECT_EQ(start_form_window, 0);
    EXPECT_TRUE(IsWindow(main_window));
}

TEST_F(FormWindows, TheLastFormWindowEndsTheRun)
{
    HWND form = open("ORDERS.ZNL", FORM_OPEN_START, main_window);
    ASSERT_NE(form, 0);
    // Gives the scripts a variable to lose; without it the lookup after the close would find
    // nothing in either case.
    ASSERT_EQ(set_global_number("TOTAL", 5), 0);
    DestroyWindow(form);
    EXPECT_EQ(open_window_count, 0);
    EXPECT_EQ(start_form_window, 0);
    EXPECT_FALSE(IsWindow(main_window)) << "the main window goes with the last form";
    double value = 0;
    EXPECT_EQ(get_global_number("TOTAL", &value), 0) << "the scripts' global variables are gone";
}

TEST_F(FormWindows, PopupsTakeTheFormsSizeWithoutTheFrameTheyLack)
{
    HWND start = open("START.ZNL", FORM_OPEN_START, main_window);
    ASSERT_NE(start, 0);
    // The file's 300 by 200 includes a sizing frame and a caption. A popup lacking them gives up
    // their pixels and gets those of its own frame. With a sizing frame of 4, a border of 1, a
    // dialog frame of 3 and a caption of 20, the rows expect 300 x 200, 294 x 194, 298 x 178 and
    // 292 x 172.
    const int frame_x = GetSystemMetrics(SM_CXFRAME), frame_y = GetSystemMetrics(SM_CYFRAME);
    const int border_x = GetSystemMetrics(SM_CXBORDER), border_y = GetSystemMetrics(SM_CYBORDER);
    const int dlg_x = GetSystemMetrics(SM_CXDLGFRAME), dlg_y = GetSystemMetrics(SM_CYDLGFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const struct {
        const char* name;
        DWORD style;
        int width, height;
        const char* title;
    } cases[] = {
        {"sizing frame", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 300, 200, "Popup"},
        {"caption", WS_POPUP | WS_CAPTION, 300 - 2 * frame_x + 2 * border_x, 200 - 2 * frame_y + 2 * border_y,
         "Popup"},
        {"dialog frame", WS_POPUP | WS_DLGFRAME, 300 - 2 * frame_x + 2 * dlg_x,
         200 - 2 * frame_y + 2 * dlg_y - caption, ""},
        {"no frame", WS_POPUP, 300 - 2 * frame_x, 200 - 2 * frame_y - caption, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND popup = open("POPUP.ZNL", FORM_OPEN_POPUP, start, {.caption = "Popup", .style = c.style});
        ASSERT_NE(popup, 0);
        RECT r{};
        GetWindowRect(popup, &r);
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 20);
        EXPECT_EQ(r.right - r.left, c.width);
        EXPECT_EQ(r.bottom - r.top, c.height);
        // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the row with WS_DLGFRAME alone has
        // no title bar and its window no title.
        EXPECT_EQ(title_of(popup), c.title);
        // Closing the popup leaves the start form open, so the run goes on and the next row can
        // use the same caller.
        DestroyWindow(popup);
    }
}

TEST_F(FormWindows, APopupBelongsToItsCallerAndKeepsTheCallingObjectsRectangle)
{
    HWND start = open("START.ZNL", FORM_OPEN_START, main_window);
    ASSERT_NE(start, 0);
    // The calling object's rectangle is passed in this global, not as an argument, so it has to be
    // set before the popup is opened; the popup then keeps it in its own state.
    SetRect(&origin_rect, 30, 40, 90, 60);
    HWND popup = open("POPUP.ZNL", FORM_OPEN_POPUP, start, {.style = WS_POPUP | WS_CAPTION});
    ASSERT_NE(popup, 0);
    EXPECT_EQ(GetParent(popup), start);
    EXPECT_EQ(start_form_window, start);
    EXPECT_EQ(open_window_count, 2);
    EXPECT_TRUE(IsWindowVisible(popup));
    EXPECT_EQ(get_caller_window(popup), start);
    RECT zoom{};
    get_zoom_rect(popup, &zoom);
    EXPECT_TRUE(EqualRect(&zoom, &origin_rect));
    EXPECT_EQ(state_of(popup).no_zoom_back, 0);
    EXPECT_EQ(std::string(state_of(popup).window_file_name), m_dir.dos_file("POPUP.ZNL"));
}

namespace {

std::vector<uint32_t> screen_pixels()
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    platform::capture_screen_pixels(&pixels, &width, &height);
    return pixels;
}

// Runs until the queue is empty, which includes the paint messages. Windows keeps producing
// WM_PAINT while a window has an update region, so the loop ends only when the window procedures
// validate what they paint.
void pump_messages()
{
    MSG m{};
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&m);
}

} // namespace

// The opening and closing zooms draw their outlines over the start form and
// the desktop; each erases what it drew, so the screen is as it was.
TEST_F(FormWindows, TheZoomsOfAPopupLeaveTheScreenAsItWas)
{
    // With the zoom off nothing would be drawn, and the comparisons below would pass without
    // testing anything.
    ASSERT_EQ(zoom_enabled, 1);
    HWND start = open("START.ZNL", FORM_OPEN_START, main_window);
    ASSERT_NE(start, 0);
    SetRect(&origin_rect, 30, 40, 90, 60);
    // The start form has to be painted before the first capture, or its own late painting would
    // count as a trace of the zoom.
    pump_messages();
    std::vector<uint32_t> before = screen_pixels();
    RECT start_rect{}, start_client{};
    GetWindowRect(start, &start_rect);
    GetClientRect(start, &start_client);
    POINT client_corner{0, 0};
    ClientToScreen(start, &client_corner);
    // GetClientRect answers from (0, 0), while the captured pixels are counted from the corner of
    // the screen; the offset brings the client area into the same coordinates as the window
    // rectangles.
    OffsetRect(&start_client, client_corner.x, client_corner.y);

    // Lies clear of the start form, which ends at (310, 220), so the outlines on the way from the
    // calling object cross both the form and the desktop.
    RECT popup_rect{400, 300, 700, 500};
    HWND popup = open("POPUP.ZNL", FORM_OPEN_POPUP, start,
                      {.window = popup_rect, .style = WS_POPUP | WS_CAPTION | WS_SYSMENU});
    ASSERT_NE(popup, 0);
    pump_messages();
    // The rectangle is read back because a popup with only a caption comes out with another size
    // than its file holds. The file's size would let a few wrong pixels pass or fail.
    GetWindowRect(popup, &popup_rect);
    std::vector<uint32_t> opened = screen_pixels();
    int width = GetSystemMetrics(SM_CXSCREEN), changed = 0;
    for (size_t i = 0; i < opened.size(); ++i) {
        // The pixels are stored row by row: on a screen 640 wide, index 1290 is x = 1290 % 640 =
        // 10 and y = 1290 / 640 = 2.
        POINT p{static_cast<int16_t>(i % width), static_cast<int16_t>(i / width)};
        // The popup itself, and the start form's frame that shows it inactive, may differ.
        bool expected_to_change = PtInRect(&popup_rect, p) || (PtInRect(&start_rect, p) && !PtInRect(&start_client, p));
        if (!expected_to_change && opened[i] != before[i])
            ++changed;
    }
    EXPECT_EQ(changed, 0) << "pixels the opening zoom left behind";

    // Closes the popup the way its system menu does, and the closing zoom belongs to that path.
    // The form's frame has to look active again too, since the last comparison covers the whole
    // screen.
    SendMessage(popup, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_FALSE(IsWindow(popup));
    pump_messages();
    // Compared inside EXPECT_TRUE so that a failure doesn't print two vectors with a number for
    // each pixel.
    EXPECT_TRUE(screen_pixels() == before) << "after the closing zoom the screen is as it was";
}

TEST_F(FormWindows, APopinTakesTheCallingObjectsRectangle)
{
    HWND start = open("START.ZNL", FORM_OPEN_START, main_window);
    ASSERT_NE(start, 0);
    SetRect(&origin_rect, 30, 40, 130, 90);
    // The same corner as origin_rect, turned into screen pixels because GetWindowRect answers in
    // those. The pop-in's size comes from the rectangle as well, 130 - 30 = 100 by 90 - 40 = 50,
    // and not from the 300 by 200 of its file.
    POINT corner{30, 40};
    ClientToScreen(start, &corner);
    for (DWORD kind : {DWORD{WS_CHILD}, DWORD{WS_POPUP}}) {
        SCOPED_TRACE(kind == WS_CHILD ? "child" : "popup");
        HWND popin = open("POPIN.ZNL", FORM_OPEN_POPIN, start, {.style = static_cast<DWORD>(kind | WS_BORDER)});
        ASSERT_NE(popin, 0);
        RECT r{};
        GetWindowRect(popin, &r);
        EXPECT_EQ(r.left, corner.x);
        EXPECT_EQ(r.top, corner.y);
        EXPECT_EQ(r.right - r.left, 100);
        EXPECT_EQ(r.bottom - r.top, 50);
        EXPECT_EQ(GetParent(popin), start);
        EXPECT_EQ(GetMenu(popin), 0);
        DWORD style = static_cast<DWORD>(GetWindowLong(popin, GWL_STYLE));
        // Checks both directions: the child pop-in must have WS_CLIPSIBLINGS and the popup one
        // must not.
        EXPECT_EQ((style & WS_CLIPSIBLINGS) != 0, kind == WS_CHILD);
        RECT zoom{};
        get_zoom_rect(popin, &zoom);
        EXPECT_EQ(zoom.left, 30) << "the zoom rectangle stays in the caller's client pixels";
        DestroyWindow(popin);
    }
}

TEST_F(FormWindows, ClosingAPopupGivesTheCallerBackAndClosingAChildPopinDoesNot)
{
    HWND start = open("START.ZNL", FORM_OPEN_START, main_window);
    ASSERT_NE(start, 0);
    HWND popup = open("POPUP.ZNL", FORM_OPEN_POPUP, start, {.style = WS_POPUP | WS_CAPTION | WS_SYSMENU});
    ASSERT_NE(popup, 0);
    // Puts the caller in the state it has under a modal popup; the close is expected to undo it.
    EnableWindow(start, FALSE);
    SendMessage(popup, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_TRUE(IsWindowEnabled(start)) << "a modal popup's caller is enabled again";
    // This also removes the message from the queue. Otherwise the check after the pop-in's close
    // would find the popup's message and fail.
    EXPECT_TRUE(has_posted(start, WM_POPUP_CLOSED));
    EXPECT_EQ(open_window_count, 1);
    EXPECT_TRUE(IsWindow(main_window));

    HWND popin = open("POPIN.ZNL", FORM_OPEN_POPIN, start, {.style = WS_CHILD});
    ASSERT_NE(popin, 0);
    SendMessage(popin, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(popin));
    EXPECT_FALSE(has_posted(start, WM_POPUP_CLOSED));
    EXPECT_EQ(start_form_window, start);
}

namespace {

// The control of the test's "Guard" object: taking the focus refuses the
// close of its form, as a close handler does.
LRESULT CALLBACK refusing_control_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // The control is a direct child of the form window, so its parent is the window whose state
    // block holds the flag.
    if (message == WM_SETFOCUS)
        set_close_refused(GetParent(hwnd), 1);
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// The bytes start out as zeros, so whatever isn't copied in, the argument part included, stays
// zero. The returned handle goes into an object's action field and is saved with the form.
HGLOBAL action_block(const char* keyword, const char* target)
{
    std::vector<BYTE> bytes(ACTION_ARGUMENT_OFFSET + 16, 0);
    auto* action = reinterpret_cast<ActionRecord*>(bytes.data());
    std::strcpy(action->keyword, keyword);
    std::strcpy(action->target, target);
    return block_of(bytes.data(), bytes.size());
}

} // namespace

TEST_F(FormWindows, TheMainObjectsCloseHandlerCanRefuseTheClose)
{
    HWND start = open("START.ZNL", FORM_OPEN_START, main_window);
    ASSERT_NE(start, 0);
    FormShape shape{.style = WS_POPUP | WS_CAPTION | WS_SYSMENU};
    shape.shape = [](HGLOBAL* record) {
        FormObject main = object_at(*record, 0);
        // The action runs only for the events named in the mask, so this makes MAIN's action the
        // handler of the close.
        main.event_mask = static_cast<WORD>(MainEvent::Close);
        main.action = action_block("SETFOCUS", "Guard");
        set_object(*record, 0, main);
        add_object(record, ObjectKind::Button, "Guard");
    };
    HWND popup = open("POPUP.ZNL", FORM_OPEN_POPUP, start, shape);
    ASSERT_NE(popup, 0);
    WNDCLASS wc{};
    wc.lpfnWndProc = refusing_control_proc;
    wc.lpszClassName = "RefusingControl";
    ASSERT_NE(RegisterClass(&wc), 0);
    // The control needs the popup as its parent, so it can be made only once the form is open. It
    // is then entered by hand as the control of object 2, Guard, where the SETFOCUS action finds
    // it.
    HWND guard = CreateWindow("RefusingControl", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, popup, 0, 0, nullptr);
    ASSERT_NE(guard, 0);
    HGLOBAL record = GetWindowWord(popup, FORM_WORD_RECORD);
    FormObject object = object_at(record, 2);
    object.control = guard;
    set_object(record, 2, object);
    EnableWindow(start, FALSE);

    // The close runs MAIN's action, which sets the focus to Guard. The control's window procedure
    // answers WM_SETFOCUS by setting the refusal flag, and the close, finding the flag set, stops
    // before it destroys the window or enables the caller.
    EXPECT_EQ(SendMessage(popup, WM_SYSCOMMAND, SC_CLOSE, 0), 0);
    EXPECT_TRUE(IsWindow(popup)) << "the refused close leaves the window";
    EXPECT_EQ(get_close_refused(popup), 1);
    EXPECT_FALSE(IsWindowEnabled(start)) << "the modal popup's caller stays disabled";
    EXPECT_EQ(open_window_count, 2);
}

TEST_F(FormWindows, AFormWhoseMainObjectIsHiddenOpensUnseenWithItsOpenEvent)
{
    FormShape shape{.main_flags = OBJECT_HIDDEN};
    shape.shape = [](HGLOBAL* record) {
        FormObject main = object_at(*record, 0);
        main.event_mask = static_cast<WORD>(MainEvent::Open);
        set_object(*record, 0, main);
    };
    HWND form = open("HIDDEN.ZNL", FORM_OPEN_START, main_window, shape);
    ASSERT_NE(form, 0);
    EXPECT_EQ(main_object_hidden(form), 1);
    EXPECT_FALSE(IsWindowVisible(form));
    EXPECT_EQ(open_window_count, 1);
    // The open event is posted and not run during the opening, so it is still waiting here; a
    // hidden form gets it like a visible one.
    EXPECT_TRUE(has_posted(form, WM_RUN_OBJECT_ACTION));
}

TEST_F(FormWindows, ChainReplacesTheFormAndKeepsTheWindowAndItsCaller)
{
    HWND start = open("START.ZNL", FORM_OPEN_START, main_window);
    ASSERT_NE(start, 0);
    SetRect(&origin_rect, 1, 2, 3, 4);
    HWND popup = open("FIRST.ZNL", FORM_OPEN_POPUP, start, {.caption = "First", .style = WS_POPUP | WS_CAPTION});
    ASSERT_NE(popup, 0);
    // Leaves a mark in the old form's state. After the chain it has to read 0, while the caller
    // and the zoom rectangle must be carried over.
    set_close_refused(popup, 1);

    FormShape next{.caption = "Second"};
    next.shape = [](HGLOBAL* record) {
        FormObject main = object_at(*record, 0);
        main.event_mask = static_cast<WORD>(MainEvent::Open);
        set_object(*record, 0, main);
    };
    std::string second = form_file("SECOND.ZNL", next);
    // The handler takes over the block with the file name and frees it, so the sender must not use
    // or free it afterwards.
    SendMessage(popup, WM_CHAIN_FORM, text_block(second), 0);
    EXPECT_EQ(title_of(popup), "Second");
    HGLOBAL record = GetWindowWord(popup, FORM_WORD_RECORD);
    EXPECT_EQ(caption_of(record), "Second");
    EXPECT_EQ(std::string(state_of(popup).window_file_name), second);
    EXPECT_EQ(get_caller_window(popup), start);
    RECT zoom{};
    get_zoom_rect(popup, &zoom);
    EXPECT_TRUE(EqualRect(&zoom, &origin_rect));
    EXPECT_EQ(get_close_refused(popup), 0) << "the new form starts with a new state";
    EXPECT_EQ(open_window_count, 2);
    EXPECT_TRUE(has_posted(popup, WM_RUN_OBJECT_ACTION)) << "the new form's open event";

    platform::queue_message_box_answer(IDOK);
    HGLOBAL name = text_block(m_dir.dos_file("NONE.ZNL"));
    SendMessage(popup, WM_CHAIN_FORM, name, 0);
    // The handle itself is compared: the new file has to be loaded before the old record is given
    // up, or a failed load would leave the window without a form.
    EXPECT_EQ(GetWindowWord(popup, FORM_WORD_RECORD), record) << "a missing form changes nothing";
    EXPECT_EQ(title_of(popup), "Second");
    EXPECT_EQ(std::string(state_of(popup).window_file_name), second);
    // GlobalSize answers 0 for a handle that is no longer valid, so this shows that the name is
    // freed on the failing path as well.
    EXPECT_EQ(GlobalSize(name), 0u) << "the name's block is freed";
}

TEST_F(FormWindows, TheStateAccessorsAnswerZeroWithoutAStateBlock)
{
    HWND form = open("START.ZNL", FORM_OPEN_START, main_window);
    ASSERT_NE(form, 0);
    // set_zoom_rect looks at the switch when it stores the rectangle, so the zoom has to be off
    // before the call.
    zoom_enabled = 0;
    RECT rect{};
    SetRect(&rect, 1, 2, 3, 4);
    set_zoom_rect(form, rect);
    EXPECT_EQ(state_of(form).no_zoom_back, 1) << "no closing zoom when the zoom was off";
    set_caller_window(form, main_window);
    set_mdi_client(form, main_window);
    set_palette_changed(form, 1);
    EXPECT_EQ(get_caller_window(form), main_window);
    EXPECT_EQ(get_mdi_client(form), main_window);
    EXPECT_EQ(get_palette_changed(form), 1);
    char name[8] = "x";
    get_form_file_name(form, name, sizeof name);
    // The buffer of 8 bytes takes seven characters and the terminator.
    EXPECT_EQ(std::string(name), m_dir.dos_file("START.ZNL").substr(0, 7)) << "cut to the buffer";

    HWND plain = main_window;  // no state block
    set_close_refused(plain, 1);
    set_form_file_name(plain, "A.ZNL");
    EXPECT_EQ(get_close_refused(plain), 0);
    EXPECT_EQ(get_caller_window(plain), 0);
    // The buffer still holds the seven characters from above, and rect its 1, 2, 3, 4, so the
    // checks show that the getters clear their output and don't just leave it untouched.
    get_form_file_name(plain, name, sizeof name);
    EXPECT_STREQ(name, "");
    get_zoom_rect(plain, &rect);
    EXPECT_TRUE(IsRectEmpty(&rect));
}

TEST_F(FormWindows, MenuItemObjectsAreFoundByNameWithoutRegardToCase)
{
    HWND form = open("START.ZNL", FORM_OPEN_START, main_window);
    ASSERT_NE(form, 0);
    EXPECT_EQ(find_named_menu_object(form, "quit"), 1);
    HGLOBAL record = GetWindowWord(form, FORM_WORD_RECORD);
    // The two lookups fail differently: an index of 0 is a valid object, so the first answers -1
    // when nothing matches, while the second answers the id 0.
    EXPECT_EQ(find_named_menu_object_id(form, "QUIT"), object_at(record, 1).id);
    EXPECT_EQ(find_named_menu_object(form, "Exit"), -1);
    EXPECT_EQ(find_named_menu_object_id(form, "Exit"), 0);
    EXPECT_EQ(find_named_menu_object(main_window, "Quit"), -1) << "a window without a record";
    char name[16] = "x";
    get_object_name(form, 1, name, sizeof name);
    EXPECT_STREQ(name, "Quit");
    get_object_name(form, -1, name, sizeof name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(main_object_hidden(form), 0);
}

TEST_F(FormWindows, UnderTheDebuggerTheDebuggerDecidesWhetherATopLevelFormCloses)
{
    HWND form = open("START.ZNL", FORM_OPEN_START, main_window);
    ASSERT_NE(form, 0);
    HWND popin = open("POPIN.ZNL", FORM_OPEN_POPIN, form, {.style = WS_CHILD});
    ASSERT_NE(popin, 0);
    debug_mode = 1;
    debugger_window = CreateWindow("StandInMainWindow", "Debugger", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    ASSERT_NE(debugger_window, 0);

    // The form stays open and the close is handed on as a command posted to the debugger window.
    // The pop-in below has a parent, so it skips this step and goes at once.
    EXPECT_EQ(SendMessage(form, WM_CLOSE, 0, 0), 1);
    EXPECT_TRUE(IsWindow(form));
    MSG request{};
    ASSERT_TRUE(PeekMessage(&request, debugger_window, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(request.wParam, 361);

    SendMessage(popin, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(popin)) << "a form with a parent closes at once";
    // The debugger window and the mode are globals that outlive the form, so they are put back
    // before the fixture and the following tests close windows.
    DestroyWindow(debugger_window);
    debugger_window = 0;
    debug_mode = 0;
}

TEST_F(FormWindows, AFormWithTheMdiChildOptionOpensInItsCallersMdiClient)
{
    HWND frame = open("FRAME.ZNL", FORM_OPEN_START, main_window, {.options = FORM_OPTION_MDI_FRAME});
    ASSERT_NE(frame, 0);
    HWND client = get_mdi_client(frame);
    ASSERT_NE(client, 0) << "an MDI frame form has its client";
    const FormShape child_form{.caption = "Child", .style = WS_OVERLAPPEDWINDOW, .options = FORM_OPTION_MDI_CHILD};

    // Opened in popup mode on purpose: the form's MDI option decides, so the parent is the client
    // window and not the frame, while the caller kept in the state is still the frame.
    HWND child = open("CHILD.ZNL", FORM_OPEN_POPUP, frame, child_form);
    ASSERT_NE(child, 0);
    EXPECT_EQ(GetParent(child), client);
    EXPECT_EQ(caption_of(GetWindowWord(child, FORM_WORD_RECORD)), "Child") << "the record came through WM_MDICREATE";
    EXPECT_EQ(get_caller_window(child), frame);
    // In the 16-bit interface the low word of the answer is the active child and the high word
    // tells whether it is maximized.
    EXPECT_EQ(LOWORD(SendMessage(client, WM_MDIGETACTIVE, 0, 0)), child);

    SendMessage(client, WM_MDIMAXIMIZE, child, 0);
    HWND second = open("SECOND.ZNL", FORM_OPEN_POPUP, frame, child_form);
    ASSERT_NE(second, 0);
    EXPECT_TRUE(IsZoomed(second)) << "a child opened over a maximized one is maximized too";

    SendMessage(second, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_FALSE(has_posted(frame, WM_POPUP_CLOSED)) << "an MDI child is no popup";
    // MDI children count as form windows: the frame and the first child are left after the second
    // has closed.
    EXPECT_EQ(open_window_count, 2);
}

TEST_F(FormWindows, TheControlsOfTheFormsObjectsAreMadeShownOrHiddenAndCheckedAsTheObjectsSay)
{
    FormShape shape;
    shape.shape = [](HGLOBAL* record) {
        const struct {
            ObjectKind kind;
            RECT rect;
            WORD sub_kind;
            WORD flags;
        } objects[] = {
            {ObjectKind::Button, {10, 10, 110, 30}, 0x1000, 0},
            {ObjectKind::EditBox, {10, 40, 110, 60}, 0, OBJECT_HIDDEN},
            {ObjectKind::DataField, {10, 70, 110, 90}, 0, 0},
        };
        for (const auto& o : objects) {
            int index = add_object(record, o.kind);
            FormObject object = object_at(*record, index);
            object.rect = o.rect;
            object.sub_kind = o.sub_kind;
            object.flags = o.flags;
            ControlStyle style{};
            // The check box style gives the Button a check state, which BM_GETCHECK reads below.
            style.window_style = WS_CHILD | BS_AUTOCHECKBOX;
            object.style = o.kind == ObjectKind::DataField ? 0 : block_of(&style, sizeof style);
            set_object(*record, index, object);
        }
    };
    HWND form = open("CONTROLS.ZNL", FORM_OPEN_START, main_window, shape);
    ASSERT_NE(form, 0);
    HGLOBAL record = GetWindowWord(form, FORM_WORD_RECORD);
    // These are copies made after the opening, with the control handles and the changed sub_kind
    // already in them. Indexes 2 to 4 follow MAIN and Quit in the order of the table.
    FormObject button = object_at(record, 2), edit = object_at(record, 3), field = object_at(record, 4);
    ASSERT_NE(button.control, 0);
    EXPECT_EQ(GetParent(button.control), form);
    EXPECT_TRUE(IsWindowVisible(button.control));
    EXPECT_EQ(SendMessage(button.control, BM_GETCHECK, 0, 0), 1) << "created checked";
    EXPECT_EQ(button.sub_kind & 0x1000, 0) << "and the mark is spent";
    RECT r{};
    GetWindowRect(button.control, &r);
    POINT corner{10, 10};
    ClientToScreen(form, &corner);
    EXPECT_EQ(r.left, corner.x);
    EXPECT_EQ(r.top, corner.y);
    ASSERT_NE(edit.control, 0);
    EXPECT_FALSE(IsWindowVisible(edit.control)) << "a hidden object's control";
    EXPECT_EQ(field.control, 0) << "a Data Field's editor is made when it is needed";

    // The opening already made the controls, so this second run must skip objects that have one; a
    // new control would replace the handle and leave the old window on the form.
    create_object_controls(form, record);
    EXPECT_EQ(object_at(record, 2).control, button.control) << "objects with a control keep it";
}

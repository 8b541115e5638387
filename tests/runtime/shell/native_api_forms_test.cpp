// The forms and windows of the C API on real form windows: a modal popup
// that holds its caller until it closes, CHAIN and POPIN, the paint block of
// a paint event, the MDI children of a frame form and the record of a drop.
#include "form_window_fixture.h"

#include "forms/forms.h"
#include "native_api.h"
#include "shell/drag_records.h"
#include "shell/object_actions.h"

#include "display/display_control.h"
#include "win/gdi.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Client coordinates of the form. SetUp gives this rectangle to Notes, the popin is expected over
// it, and the drop test aims 10 pixels inside its corner.
constexpr RECT notes_rect = {100, 50, 200, 90};
constexpr COLORREF painted_by_handler = RGB(200, 0, 0);

// An action record: keyword and first argument.
HGLOBAL action(const char* keyword, const char* target = "")
{
    // GHND zeroes the block, so the parts of the record not written here read as zero.
    HGLOBAL block = GlobalAlloc(GHND, 255);
    auto* record = static_cast<ActionRecord*>(GlobalLock(block));
    std::strcpy(record->keyword, keyword);
    std::strcpy(record->target, target);
    GlobalUnlock(block);
    return block;
}

// Writes two form files for each test: a form with a painted event and a Notes object, and a popup
// whose caption is the title the tests look it up by.
class NativeApiForms : public FormWindowTest {
protected:
    void SetUp() override
    {
        FormWindowTest::SetUp();
        m_form_file = write_form("ORDERS.ZNL", {0, 0, 400, 300}, [](HGLOBAL* record) {
            int main = add_object(record, ObjectKind::MenuItem, "Main");
            // This is a copy; changes reach the record only through set_object.
            FormObject object = object_at(*record, main);
            object.event_mask = 1024;  // painted
            // Together with the event mask this makes a paint of the form reach the native
            // dispatcher, which is how paint_handler gets called.
            object.action = action("CSCRIPT");
            set_object(*record, main, object);
            // Must stay the second object added, because the popin test also names it by id 2.
            int notes = add_object(record, ObjectKind::Rectangle, "Notes");
            object = object_at(*record, notes);
            object.rect = notes_rect;
            set_object(*record, notes, object);
        });
        m_popup_file = write_form("POPUP.ZNL", {0, 0, 120, 80}, [](HGLOBAL* record) {
            std::strcpy(LockedBlock<FormRecord>(*record)->caption, "The popup");
        });
    }
    void TearDown() override
    {
        // The dispatcher outlives the form, so it is taken out here to keep paint_handler from
        // running in later tests.
        set_native_dispatcher(nullptr);
        FormWindowTest::TearDown();
    }
    HWND open_start(const std::string& file)
    {
        HWND window = create_form_window(main_window, file.c_str(), FORM_OPEN_START);
        EXPECT_NE(window, 0);
        ShowWindow(window, SW_SHOW);
        // Paints at once instead of through the queue, so the first paint event is over when this
        // returns.
        UpdateWindow(window);
        return window;
    }
    static void pump()
    {
        MSG msg;
        // PeekMessage answers 0 on an empty queue, so this drains what is waiting and never
        // blocks. Tests call it before checking effects that arrive as posted messages.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    static std::string title_of(HWND window)
    {
        char text[64] = "";
        GetWindowText(window, text, sizeof text);
        return text;
    }

    std::string m_form_file;
    std::string m_popup_file;
};

// The popup a timer closes, and whether it was open when the timer came.
bool s_popup_was_open = false;

// Runs while api_modalpopup is still waiting, since the test's own code cannot go on until that
// call returns. It records what it saw in s_popup_was_open for the test to check afterwards.
void CALLBACK close_the_popup(HWND, UINT, UINT id, DWORD) noexcept
{
    // Makes the timer fire once; the id is the one SetTimer generated for a timer without a
    // window.
    KillTimer(0, id);
    HWND popup = FindWindow(nullptr, "The popup");
    s_popup_was_open = popup != 0;
    // Posted, not sent, so the callback returns first and the popup closes from the message loop.
    if (popup)
        PostMessage(popup, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The paint block a native handler took in the paint event, which it fills
// with its colour on the DC being painted.
PAINTSTRUCT s_paint_in_event{};
// Holds -1 until the handler has run, which tells "not called" apart from the answers 0 and 1.
int s_paint_result = -1;

int paint_handler(HWND form, int16_t, WORD event, const char*, const char*, const char*)
{
    if (event != 1024)
        return 0;
    // The DC of a paint block is valid only until the painting ends, so the block is fetched and
    // drawn with inside the event.
    s_paint_result = api_get_paint_struct(form, reinterpret_cast<char*>(&s_paint_in_event));
    HBRUSH brush = CreateSolidBrush(painted_by_handler);
    FillRect(s_paint_in_event.hdc, &s_paint_in_event.rcPaint, brush);
    DeleteObject(brush);
    return 1;
}

} // namespace

TEST_F(NativeApiForms, AModalPopupReturnsOnlyAfterThePopupClosed)
{
    HWND form = open_start(m_form_file);
    s_popup_was_open = false;
    // Has to be set before the call: nothing else closes the popup, and the call does not return
    // while it is open.
    SetTimer(0, 0, 50, close_the_popup);
    EXPECT_NE(api_modalpopup(form, 0, m_popup_file.c_str()), 0);
    EXPECT_TRUE(s_popup_was_open) << "the popup was open while the call waited";
    EXPECT_EQ(FindWindow(nullptr, "The popup"), 0) << "and closed when it returned";
    EXPECT_TRUE(IsWindowEnabled(form)) << "the caller is enabled again";
}

TEST_F(NativeApiForms, AModalPopupOfAChildFormGivesTheChildFormBack)
{
    HWND form = open_start(m_form_file);
    std::string pane_file = write_form("PANE.ZNL", {0, 0, 160, 120}, {}, WS_CHILD | WS_CAPTION | WS_THICKFRAME);
    // Going through uint16_t reads the answer as an unsigned handle, so 0x8004 stays 0x8004 even
    // if it came back as a negative number.
    auto pane = static_cast<HWND>(static_cast<uint16_t>(api_open_form_at_object(form, 0, pane_file.c_str())));
    ASSERT_NE(pane, 0);
    // Without a real child window this would only repeat the test of the top-level form.
    ASSERT_NE(GetWindowLong(pane, GWL_STYLE) & WS_CHILD, 0);
    s_popup_was_open = false;
    SetTimer(0, 0, 50, close_the_popup);
    EXPECT_NE(api_modalpopup(pane, 0, m_popup_file.c_str()), 0);
    EXPECT_TRUE(s_popup_was_open);
    EXPECT_TRUE(IsWindowEnabled(pane)) << "the child form that called is enabled again";
    EXPECT_TRUE(IsWindowEnabled(form));
}

TEST_F(NativeApiForms, ChainAndPopinOpenFormsInTheWindowAndOverAnObject)
{
    HWND form = open_start(m_form_file);
    const struct {
        const char* how;
        const char* name;
    } namings[] = {{"by name", "Notes"}, {"by id", API_OBJECT_ID(2)}};
    for (const auto& naming : namings) {
        SCOPED_TRACE(naming.how);
        EXPECT_NE(api_popin(form, naming.name, m_popup_file.c_str()), 0);
        HWND popin = FindWindow(nullptr, "The popup");
        ASSERT_NE(popin, 0);
        expect_over_object(form, popin, notes_rect);
        // Closed before the next round, so that FindWindow cannot find the popin of the round
        // before.
        DestroyWindow(popin);
    }

    EXPECT_NE(api_chain(form, m_popup_file.c_str()), 0);
    pump();
    EXPECT_EQ(title_of(form), "The popup") << "the window shows the chained form";
    // The chained form has no Notes, so -1 shows that the objects were replaced along with the
    // title.
    EXPECT_EQ(find_object_by_name(form, "Notes", nullptr, nullptr), -1);
}

TEST_F(NativeApiForms, ThePaintBlockOfAPaintEventHoldsTheDcBeingPainted)
{
    set_native_dispatcher(paint_handler);
    HWND form = open_start(m_form_file);
    // Opening the form has already painted it through the handler; the reset makes sure the result
    // comes from the partial paint below.
    s_paint_result = -1;
    // The window is fully painted by now, so this part alone is the update region and must come
    // back as rcPaint.
    RECT part{20, 30, 60, 50};
    InvalidateRect(form, &part, TRUE);
    UpdateWindow(form);
    ASSERT_EQ(s_paint_result, 1);
    EXPECT_TRUE(EqualRect(&s_paint_in_event.rcPaint, &part));
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    ASSERT_TRUE(platform::capture_window_pixels(form, &pixels, &width, &height));
    // A client point inside the painted part. The capture covers the whole window with its frame,
    // so the point goes to screen coordinates and then relative to the window's corner.
    POINT inside{30, 40};
    ClientToScreen(form, &inside);
    RECT window{};
    GetWindowRect(form, &window);
    // Pixels are stored row by row: a point 34 across and 64 down is at index 64 * width + 34.
    uint32_t shown = pixels[static_cast<size_t>(inside.y - window.top) * width + (inside.x - window.left)];
    // A COLORREF keeps red in its low byte, but the captured pixel has it in bits 16 to 23, so red
    // 200 reads as 0xC80000. The mask drops the top byte.
    EXPECT_EQ(shown & 0xFFFFFF, 0xC80000u) << "what the handler drew on that DC is on the screen";

    char buffer[sizeof(PAINTSTRUCT)];
    EXPECT_EQ(api_get_paint_struct(form, nullptr), 0);
    EXPECT_EQ(api_get_paint_struct(form, buffer), 1) << "the block stays kept after the event";
}

TEST_F(NativeApiForms, TheChildrenOfAnMdiFrameAreActivatedAndClosed)
{
    std::string frame_file = write_form("FRAME.ZNL", {0, 0, 640, 480}, [](HGLOBAL* record) {
        LockedBlock<FormRecord>(*record)->form_options = FORM_OPTION_MDI_FRAME;
    });
    std::vector<HWND> children;
    HWND frame = open_start(frame_file);
    for (const char* name : {"FIRST.ZNL", "SECOND.ZNL", "THIRD.ZNL"}) {
        std::string file = write_form(name, {0, 0, 200, 150}, [](HGLOBAL* record) {
            LockedBlock<FormRecord>(*record)->form_options = FORM_OPTION_MDI_CHILD;
        });
        children.push_back(create_form_window(frame, file.c_str(), FORM_OPEN_POPUP));
        ASSERT_NE(children.back(), 0);
    }
    // The child opened last is the active one. The API passes handles as signed 16-bit numbers,
    // hence the casts.
    EXPECT_EQ(api_mdi_get_active(frame), static_cast<int16_t>(children[2]));
    // Activating the oldest child makes the close below prove that it follows activation and not
    // the order of opening.
    api_mdi_activate(frame, static_cast<int16_t>(children[0]));
    EXPECT_EQ(api_mdi_get_active(frame), static_cast<int16_t>(children[0]));

    EXPECT_EQ(api_mdi_close_active(frame), 1);
    pump();
    EXPECT_FALSE(IsWindow(children[0])) << "the active child closed";
    EXPECT_TRUE(IsWindow(children[1]) && IsWindow(children[2]));
    EXPECT_EQ(api_mdi_close_all(frame), 1);
    pump();
    EXPECT_FALSE(IsWindow(children[1]) || IsWindow(children[2]));
    EXPECT_TRUE(IsWindow(frame));
}

TEST_F(NativeApiForms, TheRecordOfTheLastDropIsKept)
{
    HWND target = open_start(m_form_file);
    HWND source = create_form_window(target, m_popup_file.c_str(), FORM_OPEN_POPUP);
    ASSERT_NE(source, 0);
    // Starts with no drop kept, so the 0 below does not depend on an earlier test.
    drop_dragged_object(0);
    DragRecord record{};
    EXPECT_EQ(api_get_drop_record(target, reinterpret_cast<char*>(&record)), 0) << "nothing dropped yet";
    // Client point (110, 60), inside Notes. The drag takes it in screen coordinates, and the
    // record gives drop_x back in client coordinates as 110.
    POINT screen{notes_rect.left + 10, notes_rect.top + 10};
    ClientToScreen(target, &screen);
    begin_object_drag(source, "Dragged", target, screen);
    pump();
    ASSERT_EQ(api_get_drop_record(target, reinterpret_cast<char*>(&record)), 1);
    EXPECT_EQ(record.source_window, source);
    EXPECT_STREQ(record.source_name, "Dragged");
    EXPECT_EQ(record.target_window, target);
    EXPECT_STREQ(record.target_name, "Notes") << "the object under the drop point";
    EXPECT_EQ(record.drop_x, notes_rect.left + 10);
    // Leaves no drop behind that names windows of this test.
    drop_dragged_object(0);
}

// The mouse and the keys on a form window, injected on the headless display:
// clicks, double clicks and drops on drawn objects, the background's events
// on the Main object, the hit test and the accelerators.
#include "form_events_fixture.h"

#include "win/controls.h"

using platform::MouseButton;

namespace {

// Drives a form with injected mouse and key input, and with messages sent straight to it, then
// checks the effects: posted events as pairs of object index and event number, the title an
// object's action sets, captured pixels, the cursor and the hit test. Tests add their objects to
// the record first, open the form next and act last. The boxes and points declared here are shared
// client coordinates: IN_LEFT lies in LEFT_BOX, IN_RIGHT in RIGHT_BOX and NOWHERE in neither.
constexpr RECT LEFT_BOX = {20, 20, 80, 60};
constexpr RECT RIGHT_BOX = {120, 20, 180, 60};
constexpr POINT IN_LEFT = {40, 40};
constexpr POINT IN_RIGHT = {150, 40};
constexpr POINT NOWHERE = {300, 200};

} // namespace

TEST_F(FormEventsTest, ReleasingOverThePressedObjectClicksItWhenItsMaskHasOne)
{
    int clickable = add(ObjectKind::Rectangle, "Left", 1, LEFT_BOX, "left");
    // Mask 1 asks for clicks and mask 2 for double clicks. The first press on this object
    // therefore posts nothing, and the second posts event 2.
    int double_only = add(ObjectKind::Rectangle, "Right", 2, RIGHT_BOX, "right");
    open_form();
    click_at(IN_LEFT);
    click_at(IN_RIGHT);
    click_at(IN_RIGHT);  // the second press is a double click
    EXPECT_EQ(posted(), (PostedEvents{{clickable, 1}, {double_only, 2}}));
}

TEST_F(FormEventsTest, APressedDrawnObjectShowsInverted)
{
    add(ObjectKind::Rectangle, "Left", 1, LEFT_BOX);
    open_form();
    auto pixel = [this] {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        platform::capture_window_pixels(m_form, &pixels, &width, &height);
        POINT at = IN_LEFT;
        ClientToScreen(m_form, &at);
        RECT window;
        GetWindowRect(m_form, &window);
        // The capture covers the whole window with its frame, so the client point is turned into
        // screen coordinates and the window's corner subtracted. With the corner at 100,50 and the
        // point at 144,110 on the screen, the index is 60 * width + 44.
        return pixels[(at.y - window.top) * width + (at.x - window.left)];
    };
    uint32_t before = pixel();
    mouse_to(IN_LEFT);
    mouse_button(true);
    // The complement is taken before the mask, which then drops the top byte: white, 0x00FFFFFF,
    // has to become 0.
    EXPECT_EQ(pixel(), ~before & 0x00FFFFFFu);
    mouse_button(false);
    EXPECT_EQ(pixel(), before);
}

TEST_F(FormEventsTest, AClickThatEndsOnAnotherObjectClicksNothing)
{
    add(ObjectKind::Rectangle, "Left", 1, LEFT_BOX, "left");
    add(ObjectKind::Rectangle, "Right", 1, RIGHT_BOX, "right");
    open_form();
    // Both objects accept clicks, so the empty result comes from pressing one and releasing on the
    // other, not from a mask.
    mouse_to(IN_LEFT);
    mouse_button(true);
    mouse_to(IN_RIGHT);
    mouse_button(false);
    EXPECT_TRUE(posted().empty());
    // Pumping gives an action that was wrongly queued the chance to run; the title would then read
    // "left" or "right".
    pump_all();
    EXPECT_EQ(title(), "Form");
}

TEST_F(FormEventsTest, DraggingASourceOntoAnotherObjectDropsItThere)
{
    // The mask takes clicks (1) and drops (32). The action's own text is "unchanged", so a title
    // of "Target" shows that the drop replaced it.
    int source = add(ObjectKind::Rectangle, "Source", 1 | 32, LEFT_BOX, "unchanged");
    change(source, [](FormObject& o) { o.flags |= OBJECT_DRAG_SOURCE; });
    int target = add(ObjectKind::Rectangle, "Target", 1, RIGHT_BOX);
    open_form();
    mouse_to(IN_LEFT);
    mouse_button(true);
    // This short move keeps the pointer inside the source while the button is down, before the
    // long move carries it to the target.
    mouse_to({IN_LEFT.x + 2, IN_LEFT.y});
    mouse_to(IN_RIGHT);
    mouse_button(false);
    EXPECT_EQ(title(), "Target") << "the drop event ran with the target's name";
    // The source's mask also has the click bit, yet a drag that ends in a drop must not post a
    // click as well.
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(GetCapture(), 0);

    // The press is over: a click now is a plain click.
    click_at(IN_RIGHT);
    EXPECT_EQ(posted(), (PostedEvents{{target, 1}}));
}

TEST_F(FormEventsTest, TheBackgroundRaisesMainsMouseEvents)
{
    int main = add_main(16);
    add(ObjectKind::Rectangle, "Box", 1, LEFT_BOX);
    open_form();
    click_at(NOWHERE);
    click_at(NOWHERE);
    click_at(NOWHERE, MouseButton::Right);
    // The first left click gives 17 and 19. The second, at the same point, counts as a double
    // click and gives 18 and 19, and the right button gives 20 and 21.
    EXPECT_EQ(posted(), (PostedEvents{{main, 17}, {main, 19}, {main, 18}, {main, 19}, {main, 20}, {main, 21}}));
}

TEST_F(FormEventsTest, TheHitTestTakesTheTopmostObjectTheModeAccepts)
{
    // Three rectangles overlap at 30,30, later ones lying on top. The hidden one is passed over,
    // HIT_ANY stops at Plain, and HIT_REACTING passes Plain, whose mask is 0, and reaches Under.
    int under = add(ObjectKind::Rectangle, "Under", 1, {10, 10, 100, 100});
    int plain = add(ObjectKind::Rectangle, "Plain", 0, {20, 20, 60, 60});
    int hidden = add(ObjectKind::Rectangle, "Hidden", 1, {20, 20, 60, 60});
    change(hidden, [](FormObject& o) { o.flags |= OBJECT_HIDDEN; });
    // The line has no height, yet a point one pixel below it, y 151, still hits; at 153, three
    // pixels below, it misses.
    int line = add(ObjectKind::Line, "Line", 1, {10, 150, 100, 150});
    // The mask is 0 as for Plain, but HIT_REACTING still finds this object, so a data field reacts
    // by its kind.
    int field = add(ObjectKind::DataField, "Field", 0, {200, 10, 260, 30});
    int disabled = add(ObjectKind::EditBox, "Disabled", 1, {200, 50, 260, 70});
    open_form();
    // The object's box covers 210,60 and its mask is 1, but with a disabled window as its control
    // the point must give -1, even for HIT_ANY. The window needs the form as its parent, so it is
    // created after open_form and stored in the record afterwards.
    HWND control = CreateWindow("EDIT", "", WS_CHILD | WS_DISABLED, 200, 50, 60, 20, m_form, object(disabled).id,
                                0, nullptr);
    FormObject with_control = object(disabled);
    with_control.control = control;
    set_object(m_record, disabled, with_control);

    const struct {
        POINT point;
        int mode;
        int expected;
    } cases[] = {
        {{30, 30}, HIT_ANY, plain},       {{30, 30}, HIT_REACTING, under}, {{50, 151}, HIT_REACTING, line},
        {{50, 153}, HIT_REACTING, -1},    {{210, 20}, HIT_REACTING, field}, {{210, 60}, HIT_ANY, -1},
        {{300, 200}, HIT_ANY, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " mode " << c.mode);
        EXPECT_EQ(find_object_at_point(m_form, c.point, c.mode), c.expected);
    }
    // Scrolled one inch down, the form's point 30,30 lies 96 pixels higher.
    {
        // The braces end the lock before the hit tests below read the record.
        LockedBlock<FormRecord> form(m_record);
        form->vscroll_pos = 1;
    }
    // Plain, at y 20 to 60, has moved to -76 to -36, so y -66 hits it. The y here is 134, which
    // stands for 230 on the unscrolled form, below the objects at that x.
    EXPECT_EQ(find_object_at_point(m_form, {30, 30 - 96 + 200}, HIT_ANY), -1);
    EXPECT_EQ(find_object_at_point(m_form, {30, 30 - 96}, HIT_ANY), plain);
}

TEST_F(FormEventsTest, ControlCharactersRunTheAcceleratorObject)
{
    int m_object = add(ObjectKind::Rectangle, "M", 1, {}, "ran M");
    change(m_object, [](FormObject& o) { o.accel_key = 'M'; });
    // This object and NoClick carry the same key as the one that must run and come before it. The
    // search has to pass the first because it is hidden and the second because its mask lacks the
    // click bit.
    int hidden = add(ObjectKind::Rectangle, "HiddenI", 1, {}, "ran hidden");
    change(hidden, [](FormObject& o) {
        o.accel_key = 'I';
        o.flags |= OBJECT_HIDDEN;
    });
    int no_click = add(ObjectKind::Rectangle, "NoClick", 2, {}, "ran no click");
    change(no_click, [](FormObject& o) { o.accel_key = 'I'; });
    int i_object = add(ObjectKind::Rectangle, "I", 1, {}, "ran I");
    change(i_object, [](FormObject& o) { o.accel_key = 'I'; });
    open_form();
    // A control character is its letter minus 64: 'M' gives 13, the same as '\r', and 'I' gives 9,
    // the same as '\t'. Enter and Tab therefore run the objects with those keys, while 'A' gives
    // 1, finds no object and leaves the title alone.
    const struct {
        BYTE character;
        const char* title;
    } cases[] = {{'M' - 64, "ran M"}, {'\r', "ran M"}, {'\t', "ran I"}, {'I' - 64, "ran I"}, {'A' - 64, "Form"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int{c.character});
        // Reset for each case, so that a title left by the case before cannot pass for this one.
        SetWindowText(m_form, "Form");
        SendMessage(m_form, WM_CHAR, c.character, 0);
        EXPECT_EQ(title(), c.title);
        // No object may stay pressed after a key. GetWindowWord returns an unsigned word, so the
        // stored -1 comes back as 0xFFFF and needs the cast to compare equal.
        EXPECT_EQ(static_cast<int16_t>(GetWindowWord(m_form, FORM_WORD_PRESSED)), -1);
    }
    LockedBlock<FormRecord> form(m_record);
    EXPECT_EQ(find_accelerator_object(form.get(), 'I'), i_object);
}

TEST_F(FormEventsTest, AnInjectedEnterRunsTheAcceleratorOfTheActiveForm)
{
    int m_object = add(ObjectKind::Rectangle, "M", 1, {}, "ran M");
    change(m_object, [](FormObject& o) { o.accel_key = 'M'; });
    open_form();
    // Keys go to the window with the focus, so the form must have it before Enter is injected.
    SetFocus(m_form);
    platform::inject_key(VK_RETURN, true);
    platform::inject_key(VK_RETURN, false);
    pump_input();
    EXPECT_EQ(title(), "ran M");
}

TEST_F(FormEventsTest, AKeyInAnInactiveFormGoesToTheActiveWindow)
{
    open_form();
    HGLOBAL other_record = new_record();
    HWND other = open_window(&other_record, 600, 100, 200, 200);
    // The test means something only if the second form has taken the activation from the first.
    ASSERT_EQ(GetActiveWindow(), other);
    // Sent straight to the inactive form, since an injected key would reach the active window
    // anyway.
    SendMessage(m_form, WM_KEYDOWN, VK_F5, 0x3F0001);
    MSG msg;
    // The forwarded key must wait in the queue under the other form's handle, with its key code
    // and repeat data unchanged.
    ASSERT_TRUE(PeekMessage(&msg, other, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    WPARAM key = msg.wParam;
    LPARAM data = msg.lParam;
    EXPECT_EQ(key, VK_F5);
    EXPECT_EQ(data, 0x3F0001);
}

TEST_F(FormEventsTest, TheCursorTellsClickableObjectsAndDrags)
{
    int source = add(ObjectKind::Rectangle, "Source", 1, LEFT_BOX, "x");
    change(source, [](FormObject& o) { o.flags |= OBJECT_CLICKABLE | OBJECT_DRAG_SOURCE; });
    open_form();
    HINSTANCE instance = GetModuleHandle(nullptr);
    auto class_cursor = [this] { return static_cast<HCURSOR>(GetClassWord(m_form, GCW_HCURSOR)); };
    mouse_to(NOWHERE);
    // Cursor 28 belongs to the background, 91 to a clickable object and 92 to a drag in progress.
    EXPECT_EQ(class_cursor(), LoadCursor(instance, MAKEINTRESOURCE(28)));
    mouse_to(IN_LEFT);
    EXPECT_EQ(class_cursor(), LoadCursor(instance, MAKEINTRESOURCE(91)));
    mouse_button(true);
    mouse_to({IN_LEFT.x + 3, IN_LEFT.y});
    EXPECT_EQ(class_cursor(), LoadCursor(instance, MAKEINTRESOURCE(92)));
    mouse_button(false);
    // If both resources loaded as one cursor, the checks above could not tell a drag from mere
    // pointing.
    EXPECT_NE(LoadCursor(instance, MAKEINTRESOURCE(92)), LoadCursor(instance, MAKEINTRESOURCE(91)));

    // Over a child control that lies on a clickable object.
    HWND child = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, LEFT_BOX.left, LEFT_BOX.top, 20, 20, m_form, 7, 0,
                              nullptr);
    mouse_to(IN_LEFT);
    // Cleared first, so that cursor 91 below can come only from the answer to WM_SETCURSOR.
    SetCursor(0);
    // A result of 1 says the form has set the cursor itself; 0, as over the background below,
    // leaves that to default handling.
    EXPECT_EQ(SendMessage(m_form, WM_SETCURSOR, child, MAKELONG(HTCLIENT, WM_MOUSEMOVE)), 1);
    EXPECT_EQ(GetCursor(), LoadCursor(instance, MAKEINTRESOURCE(91)));
    mouse_to(NOWHERE);
    EXPECT_EQ(SendMessage(m_form, WM_SETCURSOR, child, MAKELONG(HTCLIENT, WM_MOUSEMOVE)), 0);
}

TEST_F(FormEventsTest, AMinimizedFormShowsTheProgramsIcon)
{
    open_form();
    EXPECT_EQ(static_cast<HICON>(SendMessage(m_form, WM_QUERYDRAGICON, 0, 0)),
              LoadIcon(GetModuleHandle(nullptr), "ZneTst"));
    // Two failed loads would compare equal above, so the icon must also be shown to exist.
    EXPECT_NE(LoadIcon(GetModuleHandle(nullptr), "ZneTst"), 0);
}

TEST_F(FormEventsTest, PressingTheFormClosesAnOpenComboList)
{
    open_form();
    const struct {
        DWORD style;
        UINT press;
    } cases[] = {{CBS_DROPDOWNLIST, WM_LBUTTONDOWN}, {CBS_DROPDOWN, WM_LBUTTONDOWN}, {CBS_DROPDOWN, WM_NCLBUTTONDOWN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.press);
        HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | c.style, 200, 150, 100, 120, m_form, 50, 0,
                                  nullptr);
        SendMessage(combo, CB_ADDSTRING, 0, pointer_to_lparam("item"));
        SetFocus(combo);
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        // The list has to be open at this point, or the closing check below would pass without the
        // press doing anything.
        ASSERT_NE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
        SendMessage(m_form, c.press, 0, MAKELONG(NOWHERE.x, NOWHERE.y));
        EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
        // The next case creates its combo with the same id in the same place, so this one has to
        // go first.
        DestroyWindow(combo);
    }
}

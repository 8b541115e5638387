// Built-ins that open a form as a popup at an object of the running form:
// at the object whose event runs the script (1184), and over an object the
// script names (1240).
#include "script/builtin_dispatch.h"

#include "dispatcher_fixture.h"
#include "runtime/shell/form_window_fixture.h"
#include "win/gdi.h"
#include "win/user.h"

#include <gtest/gtest.h>

using namespace script_test;

namespace {

// A start form with a Rectangle "Anchor" at (40,30)-(240,130), opened under a
// stand-in of the runtime's main window, and a form file POPUP.ZNL beside it.
class BuiltinPopups : public FormWindowTest {
protected:
    // The form must be open before the dispatcher's run state is filled in: 1184 gets no object
    // name from the script and takes its object from `d.run`. `anchor` gets its value inside the
    // lambda, so it holds -1 until the start form is written.
    void SetUp() override
    {
        FormWindowTest::SetUp();
        std::string start = write_form("START.ZNL", {10, 20, 410, 320}, [&](HGLOBAL* record) {
            anchor = add_object(record, ObjectKind::Rectangle, "Anchor");
            FormObject object = object_at(*record, anchor);
            object.rect = anchor_rect;
            // `object` is a local copy; the new rectangle reaches the record only through this
            // call.
            set_object(*record, anchor, object);
        });
        write_form("POPUP.ZNL", {200, 150, 400, 300});
        form = create_form_window(main_window, start.c_str(), FORM_OPEN_START);
        ASSERT_NE(form, 0);
        d.run.window = form;
        d.run.object = anchor;
    }

    // Pushes the texts in the order listed, so the last one is on top of the stack when the
    // built-in runs. The long result is narrowed to a window handle, 0 when nothing was opened.
    HWND call(WORD code, std::initializer_list<std::string> texts)
    {
        for (const std::string& text : texts)
            push_text(&d.stack, text);
        return static_cast<HWND>(value_long(d.call(code)));
    }

    static RECT screen_rect(HWND hwnd)
    {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }

    // Shifts the rectangle by the screen position of the client area's corner and keeps its size:
    // with the corner at (100,80), (40,30)-(240,130) becomes (140,110)-(340,210).
    static RECT client_to_screen(HWND hwnd, RECT r)
    {
        POINT corner{0, 0};
        ClientToScreen(hwnd, &corner);
        OffsetRect(&r, corner.x, corner.y);
        return r;
    }

    Dispatcher d;
    HWND form = 0;
    int anchor = -1;
    const RECT anchor_rect{40, 30, 240, 130};
};

bool same_rect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST_F(BuiltinPopups, APopupZoomsFromTheRunningObject)
{
    HWND popup = call(1184, {m_dir.dos_file("POPUP")});
    ASSERT_TRUE(IsWindow(popup));
    EXPECT_EQ(get_caller_window(popup), form);
    char name[80] = "";
    get_form_file_name(popup, name, sizeof name);
    EXPECT_EQ(std::string(name), m_dir.dos_file("POPUP.ZNL"));
    RECT zoom{};
    get_zoom_rect(popup, &zoom);
    // The zoom rectangle is in the form's client coordinates, so it is compared without a
    // conversion to the screen.
    EXPECT_TRUE(same_rect(zoom, anchor_rect));
    EXPECT_EQ(d.stack.count, 0);
}

TEST_F(BuiltinPopups, AFormOpensOverTheNamedObjectOrFromTheFormsCorner)
{
    // The object is called "Anchor"; the lower-case name must find it too.
    HWND over = call(1240, {"anchor", m_dir.dos_file("POPUP.ZNL")});
    ASSERT_TRUE(IsWindow(over));
    EXPECT_TRUE(same_rect(screen_rect(over), client_to_screen(form, anchor_rect)));

    // No object has this name, yet the form opens: it zooms from a rectangle of one pixel at the
    // corner and lands at the rectangle SetUp wrote into POPUP.ZNL.
    HWND cornered = call(1240, {"Nobody", m_dir.dos_file("POPUP.ZNL")});
    ASSERT_TRUE(IsWindow(cornered));
    RECT zoom{}, corner{0, 0, 1, 1};
    get_zoom_rect(cornered, &zoom);
    EXPECT_TRUE(same_rect(zoom, corner));
    EXPECT_TRUE(same_rect(screen_rect(cornered), RECT{200, 150, 400, 300})) << "placed where the form says";
}

TEST_F(BuiltinPopups, MissingFormsAndNamesTooLongOpenNothing)
{
    // Counted before the calls, so a window opened and left behind shows even where the answer is
    // 0.
    int windows = open_window_count;
    EXPECT_EQ(call(1184, {m_dir.dos_file("NOSUCH")}), 0);
    EXPECT_EQ(call(1184, {std::string(76, 'A')}), 0);
    EXPECT_EQ(call(1240, {"Anchor", std::string(79, 'B') + ".ZNL"}), 0);
    EXPECT_EQ(open_window_count, windows);
    EXPECT_EQ(d.stack.count, 0);
}

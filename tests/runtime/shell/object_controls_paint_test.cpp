// The stacking and showing of object controls, and the owner-drawn faces of
// Button objects.
#include <gtest/gtest.h>

#include "painted_form.h"
#include "shell/object_drawing.h"
#include "win/controls.h"
#include "win/gdi_bitmaps.h"

namespace {

// Gives objects real child windows. make_control creates the window at the object's rectangle and
// stores its handle in the form record, where stack_object_control, called through stack(), finds
// it. The order of calls matters: an object needs its control before it is stacked.
class ObjectControls : public PaintedForm {
protected:
    HWND make_control(int index, const char* class_name, DWORD style)
    {
        FormObject object = object_at(m_record, index);
        // The window takes the object's id as its control id. It is visible only if the caller
        // passes WS_VISIBLE, so tests can see whether stacking shows it.
        object.control = CreateWindow(class_name, "", WS_CHILD | style, object.rect.left, object.rect.top,
                                      object.rect.right - object.rect.left, object.rect.bottom - object.rect.top,
                                      m_form, object.id, GetModuleHandle(nullptr), nullptr);
        // The object is a copy; without this the form would not know the new control.
        set_object(m_record, index, object);
        return object.control;
    }
    void stack(int index)
    {
        // The pointer to the objects is good only while the block is locked, so the lock lasts
        // over the call.
        LockedBlock<FormRecord> form(m_record);
        stack_object_control(form_objects(form.get()), form->object_count, index);
    }
};

TEST_F(ObjectControls, ControlsStackInArrayOrderAndHiddenOnesStayHidden)
{
    show();
    ObjectStyle style = solid_style(WHITE);
    int first = add(ObjectKind::Button, rect_of(10, 10, 60, 30), style);
    int second = add(ObjectKind::EditBox, rect_of(20, 20, 90, 40), style);
    int third = add(ObjectKind::ListBox, rect_of(30, 30, 90, 90), style);
    set_flags(third, OBJECT_HIDDEN);
    // Made in another order than the array's: the later ones first.
    HWND c3 = make_control(third, "BUTTON", 0);
    stack(third);
    HWND c2 = make_control(second, "BUTTON", 0);
    stack(second);
    HWND c1 = make_control(first, "BUTTON", 0);
    stack(first);
    // Later objects lie above earlier ones.
    EXPECT_EQ(GetWindow(c3, GW_HWNDNEXT), c2);
    // GW_HWNDNEXT names the window directly below, so the order from top to bottom is third,
    // second, first, although the third was created first.
    EXPECT_EQ(GetWindow(c2, GW_HWNDNEXT), c1);
    // The controls were created without WS_VISIBLE, so it was the stacking that showed them.
    EXPECT_TRUE(IsWindowVisible(c1));
    EXPECT_TRUE(IsWindowVisible(c2));
    EXPECT_FALSE(IsWindowVisible(c3));
}

TEST_F(ObjectControls, AButtonMadeCheckedIsCheckedOnceAndLosesTheBit)
{
    show();
    // The last argument is the sub-kind, whose bit 0x1000 asks for a checked button.
    int index = add(ObjectKind::Button, rect_of(10, 10, 90, 30), solid_style(WHITE), 0, 0x1000);
    HWND button = make_control(index, "BUTTON", BS_CHECKBOX);
    stack(index);
    EXPECT_EQ(SendMessage(button, BM_GETCHECK, 0, 0), 1);
    // With the bit gone, stacking the button again has nothing left to check.
    EXPECT_EQ(object_at(m_record, index).sub_kind, 0);
}

// Child windows that count their paints.
int s_paints[3];
// Shares its index with s_paints: the window in slot i is counted in slot i.
HWND s_counted[3];

LRESULT CALLBACK counting_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_PAINT) {
        for (int i = 0; i < 3; ++i)
            s_paints[i] += s_counted[i] == hwnd;
    }
    // WM_PAINT must go on to DefWindowProc, which validates the window; otherwise Windows would
    // keep sending it and the loops below would not end.
    return DefWindowProc(hwnd, message, wparam, lparam);
}

TEST_F(ObjectControls, PaintingRepaintsTheExposedControlsOfTablesOnly)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = counting_proc;
    wc.lpszClassName = "PaintCounter";
    RegisterClass(&wc);
    show();
    ObjectStyle style = solid_style(WHITE);
    int table = add(ObjectKind::Table, rect_of(10, 10, 110, 60), style);
    int hidden_table = add(ObjectKind::ExtendedTable, rect_of(10, 70, 110, 120), style);
    set_flags(hidden_table, OBJECT_HIDDEN);
    int edit = add(ObjectKind::EditBox, rect_of(120, 10, 220, 60), style);
    s_counted[0] = make_control(table, "PaintCounter", WS_VISIBLE);
    // Created without WS_VISIBLE, to match the hidden flag of its object.
    s_counted[1] = make_control(hidden_table, "PaintCounter", 0);
    s_counted[2] = make_control(edit, "PaintCounter", WS_VISIBLE);
    // The controls stand away from their objects, so that only the painter,
    // not the invalidation of the form's area, reaches them.
    for (int i = 0; i < 3; ++i)
        SetWindowPos(s_counted[i], 0, 250 + i * 40, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    MSG msg;
    // Carries out the paints left over from creating and moving the windows, so that the counts
    // start from zero in a settled state.
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    s_paints[0] = s_paints[1] = s_paints[2] = 0;

    // Only the form's own area beside the objects needs painting.
    RECT beside = rect_of(300, 100, 320, 120);
    InvalidateRect(m_form, &beside, FALSE);
    // Paints the form at once; the loop after it lets any control that was invalidated meanwhile
    // paint as well.
    UpdateWindow(m_form);
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    EXPECT_EQ(s_paints[0], 0) << "a table outside the paint rectangle";

    // Covers all three objects, whose edges reach 220 and 120, but still none of the controls.
    RECT objects = rect_of(0, 0, 230, 130);
    InvalidateRect(m_form, &objects, FALSE);
    UpdateWindow(m_form);
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    // At least one, since the test does not fix how often a table is repainted.
    EXPECT_GE(s_paints[0], 1);
    EXPECT_EQ(s_paints[1], 0) << "a hidden table";
    EXPECT_EQ(s_paints[2], 0) << "other controls repaint themselves when they need to";
}

// A colour bitmap on a memory DC, filled white, for drawing button items.
class ButtonItem : public ObjectControls {
protected:
    void SetUp() override
    {
        ObjectControls::SetUp();
        show();
        m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        m_dc = CreateCompatibleDC(m_screen);
        // Made from the screen's DC: a new memory DC holds a monochrome bitmap, and one compatible
        // with it would have no colours. The size is that of the buttons in the tests.
        m_canvas = CreateCompatibleBitmap(m_screen, 60, 30);
        // The former bitmap is kept because the canvas must be out of the DC before it can be
        // deleted.
        m_old = SelectObject(m_dc, m_canvas);
        // White marks the pixels that no drawing has touched.
        PatBlt(m_dc, 0, 0, 60, 30, WHITENESS);
    }
    void TearDown() override
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_canvas);
        DeleteDC(m_dc);
        DeleteDC(m_screen);
        ObjectControls::TearDown();
    }
    // Passes an owner-draw request as Windows would, with the id by which the object is found. The
    // item's rectangle stays zero, so the size of the face does not come from the item.
    int draw(int index, UINT action, UINT type = ODT_BUTTON)
    {
        DRAWITEMSTRUCT item{};
        item.CtlType = type;
        item.CtlID = object_at(m_record, index).id;
        item.itemAction = action;
        item.hDC = m_dc;
        return draw_button_item(m_form, &item);
    }

    HDC m_screen = 0;
    HDC m_dc = 0;
    HBITMAP m_canvas = 0;
    HGDIOBJ m_old = 0;
};

TEST_F(ButtonItem, FaceHasItsFrameAndAnOutlineWithoutCorners)
{
    // A yellow face with a blue border of width 2, filling the canvas exactly.
    int index = add(ObjectKind::Button, rect_of(0, 0, 60, 30), solid_style(YELLOW, 2, BLUE));
    make_control(index, "BUTTON", BS_OWNERDRAW);
    ASSERT_EQ(draw(index, ODA_DRAWENTIRE), 1);
    EXPECT_EQ(GetPixel(m_dc, 0, 0), WHITE) << "corner pixels stay out of the outline";
    EXPECT_EQ(GetPixel(m_dc, 59, 29), WHITE);
    EXPECT_EQ(GetPixel(m_dc, 1, 0), BLACK);
    EXPECT_EQ(GetPixel(m_dc, 0, 15), BLACK);
    EXPECT_EQ(GetPixel(m_dc, 59, 15), BLACK);
    // Plain sides of width 2 inside the face shrunk by the border width:
    // the face is 1..58, so the sides lie at 3..4 and 55..56.
    EXPECT_EQ(GetPixel(m_dc, 2, 15), YELLOW);
    EXPECT_EQ(GetPixel(m_dc, 3, 15), BLUE);
    EXPECT_EQ(GetPixel(m_dc, 56, 15), BLUE);
    EXPECT_EQ(GetPixel(m_dc, 30, 15), YELLOW);

    // A selection change inverts the inside, a second one restores it.
    ASSERT_EQ(draw(index, ODA_SELECT), 1);
    EXPECT_EQ(GetPixel(m_dc, 30, 15), BLUE) << "yellow inverted";
    EXPECT_EQ(GetPixel(m_dc, 3, 15), BLUE) << "the frame is outside the inverted area";
    // Inverting twice gives back the first colours, so the drawing needs no memory of the
    // selection.
    draw(index, ODA_SELECT);
    EXPECT_EQ(GetPixel(m_dc, 30, 15), YELLOW);
}

TEST_F(ButtonItem, SunkenFaceAndItemsThatAreNotButtons)
{
    int index = add(ObjectKind::Button, rect_of(0, 0, 60, 30), solid_style(SYSTEM_COLOR, 3, BLUE, FRAME_SUNKEN));
    make_control(index, "BUTTON", BS_OWNERDRAW);
    ASSERT_EQ(draw(index, ODA_DRAWENTIRE), 1);
    // A raised one-pixel edge outside, a sunken one inset by the border width.
    EXPECT_EQ(GetPixel(m_dc, 1, 15), WHITE);
    // The outline takes columns 0 and 59, so the raised edge lies at 1 and 58. The sunken one lies
    // 3 further in, at 4 and 55, with light and shadow exchanged.
    EXPECT_EQ(GetPixel(m_dc, 58, 15), BLUE);
    EXPECT_EQ(GetPixel(m_dc, 4, 15), BLUE);
    EXPECT_EQ(GetPixel(m_dc, 55, 15), WHITE);
    // A face of SYSTEM_COLOR is filled with the button colour of the system.
    EXPECT_EQ(GetPixel(m_dc, 30, 15), GetSysColor(COLOR_BTNFACE));

    // Wiped, so that any drawing for the refused item would show.
    PatBlt(m_dc, 0, 0, 60, 30, WHITENESS);
    EXPECT_EQ(draw(index, ODA_DRAWENTIRE, ODT_LISTBOX), 0);
    EXPECT_EQ(GetPixel(m_dc, 30, 15), WHITE);
    DRAWITEMSTRUCT stranger{};
    stranger.CtlType = ODT_BUTTON;
    // An id that belongs to no object: the request is answered with 0, as one for another control
    // type is.
    stranger.CtlID = 999;
    stranger.itemAction = ODA_DRAWENTIRE;
    stranger.hDC = m_dc;
    EXPECT_EQ(draw_button_item(m_form, &stranger), 0);
}

} // namespace

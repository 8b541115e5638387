// Scrolling of a form larger than its window, the form mapping and the
// invalidation of objects.
#include <gtest/gtest.h>

#include "painted_form.h"

namespace {

constexpr DWORD BOTH_BARS = WS_VSCROLL | WS_HSCROLL;

class FormView : public PaintedForm {
protected:
    // Writes the positions straight into the record and leaves the window's scroll bars alone, so
    // afterwards the record and GetScrollPos can disagree until a scroll message moves the form.
    void set_positions(int vertical, int horizontal)
    {
        LockedBlock<FormRecord> form(m_record);
        form->vscroll_pos = static_cast<int16_t>(vertical);
        form->hscroll_pos = static_cast<int16_t>(horizontal);
    }
    // The view fields of the header, unpacked.
    struct View {
        int vscroll_range, hscroll_range, vscroll_pos, hscroll_pos, client_cx, client_cy;
    };
    // Returns a copy, so the record is unlocked before the caller sends further messages. A View
    // taken earlier doesn't follow later changes and has to be fetched again.
    View header()
    {
        LockedBlock<FormRecord> form(m_record);
        return {form->vscroll_range, form->hscroll_range, form->vscroll_pos,
                form->hscroll_pos,   form->client_cx,     form->client_cy};
    }
};

TEST_F(FormView, RangesLeaveTheClientAreaShowingTheLastInchesOfThePage)
{
    show(BOTH_BARS);
    RECT client;
    GetClientRect(m_form, &client);
    View form = header();
    EXPECT_EQ(form.client_cx, client.right);
    EXPECT_EQ(form.client_cy, client.bottom);
    // 22 inches less the whole inches the client area shows.
    EXPECT_EQ(form.vscroll_range, 22 - client.bottom / 96);
    // The division drops the part inch: a client area 250 pixels wide shows 250 / 96 = 2 whole
    // inches, so the range is 20 and the last position still reaches the page's end.
    EXPECT_EQ(form.hscroll_range, 22 - client.right / 96);
    int low = -1, high = -1;
    GetScrollRange(m_form, SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, form.vscroll_range);

    // A smaller window keeps the position inside the new range.
    set_positions(form.vscroll_range, 0);
    // The position sits at the old maximum, so it has to come down with the range once more inches
    // fit. A client height of 960 pixels gives 22 - 10 = 12, and a position of 14 would become 12.
    SetWindowPos(m_form, 0, 0, 0, 400, 1000, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(m_form, &client);
    SendMessage(m_form, WM_SIZE, 0, MAKELONG(client.right, client.bottom));
    form = header();
    EXPECT_EQ(form.vscroll_range, 22 - client.bottom / 96);
    EXPECT_EQ(form.vscroll_pos, form.vscroll_range);
    EXPECT_EQ(GetScrollPos(m_form, SB_VERT), form.vscroll_range);
}

TEST_F(FormView, ScrollCodesMoveWithinTheRange)
{
    show(BOTH_BARS);
    const int vrange = header().vscroll_range;
    const int hrange = header().hscroll_range;
    // The rows start at positions up to 4 and at vrange - 1 and hrange - 2, so a shorter range
    // would make some of them meaningless. The page up row goes from 4 to 1 without being stopped
    // by the top.
    ASSERT_GT(vrange, 4);
    ASSERT_GT(hrange, 4);
    const struct {
        const char* name;
        UINT message;
        WORD code;
        int thumb, start, expected;
    } cases[] = {
        {"line down", WM_VSCROLL, SB_LINEDOWN, 0, 0, 1},
        {"line up at the top", WM_VSCROLL, SB_LINEUP, 0, 0, 0},
        {"page down near the end", WM_VSCROLL, SB_PAGEDOWN, 0, vrange - 1, vrange},
        {"page up", WM_VSCROLL, SB_PAGEUP, 0, 4, 1},
        {"thumb beyond the range", WM_VSCROLL, SB_THUMBPOSITION, 50, 0, vrange},
        {"thumb", WM_VSCROLL, SB_THUMBPOSITION, 2, 0, 2},
        {"thumb tracking", WM_VSCROLL, SB_THUMBTRACK, 3, 1, 1},
        {"top", WM_VSCROLL, SB_TOP, 0, 3, 0},
        {"bottom", WM_VSCROLL, SB_BOTTOM, 0, 1, vrange},
        {"line right", WM_HSCROLL, SB_LINERIGHT, 0, 0, 1},
        {"page right near the end", WM_HSCROLL, SB_PAGERIGHT, 0, hrange - 2, hrange},
        {"left is ignored", WM_HSCROLL, SB_LEFT, 0, 3, 3},
        {"right is ignored", WM_HSCROLL, SB_RIGHT, 0, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool is_vertical = c.message == WM_VSCROLL;
        set_positions(is_vertical ? c.start : 0, is_vertical ? 0 : c.start);
        SendMessage(m_form, c.message, c.code, MAKELONG(c.thumb, 0));
        View form = header();
        EXPECT_EQ(is_vertical ? form.vscroll_pos : form.hscroll_pos, c.expected);
        // set_positions doesn't move the bar, so where the form stays put the bar may still show
        // the position of an earlier row. Only a real move brings the two together.
        if (c.expected != c.start) {
            EXPECT_EQ(GetScrollPos(m_form, is_vertical ? SB_VERT : SB_HORZ), c.expected);
        }
    }
}

TEST_F(FormView, AWindowOfTheWholePageHasNothingToScroll)
{
    // 22 inches are 22 * 96 = 2112 pixels. The ten extra pixels keep the client area at 22 whole
    // inches, which leaves a range of 22 - 22 = 0.
    show(WS_VSCROLL, 400, 22 * 96 + 10);
    EXPECT_EQ(header().vscroll_range, 0);
    SendMessage(m_form, WM_VSCROLL, SB_LINEDOWN, 0);
    SendMessage(m_form, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(header().vscroll_pos, 0);
}

TEST_F(FormView, ObjectsBelowTheWindowComeIntoViewWhenScrolled)
{
    // Two inches down the form, out of sight at first.
    add(ObjectKind::Rectangle, rect_of(20, 450, 120, 520), solid_style(RED));
    add(ObjectKind::Rectangle, rect_of(20, 60, 120, 100), solid_style(BLUE));
    show(BOTH_BARS);
    EXPECT_EQ(pixel(70, 80), BLUE);
    SendMessage(m_form, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(3, 0));
    // The earlier capture predates the scroll; it is dropped so that the pixels below come from
    // the scrolled window.
    m_captured.clear();
    // 450 - 3 * 96 = 162: the red rectangle now lies at 162..232.
    EXPECT_EQ(pixel(70, 170), RED);
    EXPECT_EQ(pixel(70, 228), RED);
    EXPECT_EQ(pixel(70, 240), BACKGROUND);
    EXPECT_EQ(pixel(70, 80), BACKGROUND) << "the blue rectangle scrolled away";
    RECT device = form_rect_to_device(m_form, rect_of(20, 450, 120, 520));
    EXPECT_EQ(device.top, 162);
    EXPECT_EQ(device.left, 20);

    // Back up one inch: both in view again, drawn where the mapping puts them.
    SendMessage(m_form, WM_VSCROLL, SB_LINEUP, 0);
    m_captured.clear();
    // At position 2 the rectangle's top is at 450 - 2 * 96 = 258, so 263 is just inside it and 253
    // just above.
    EXPECT_EQ(pixel(70, 450 - 192 + 5), RED);
    EXPECT_EQ(pixel(70, 450 - 192 - 5), BACKGROUND);
}

TEST_F(FormView, InvalidationCoversTheObjectInDeviceCoordinates)
{
    int input = add(ObjectKind::InputBox, rect_of(30, 150, 130, 170), solid_style(WHITE));
    show(BOTH_BARS);
    set_positions(1, 0);
    // An Input Box is only invalidated, not updated, so the area stays pending.
    invalidate_object(m_form, input);
    RECT pending{};
    ASSERT_TRUE(GetUpdateRect(m_form, &pending, FALSE));
    EXPECT_EQ(pending.left, 30);
    EXPECT_EQ(pending.top, 150 - 96);
    EXPECT_EQ(pending.right, 130);
    EXPECT_EQ(pending.bottom, 170 - 96);
    // Empties the update region, so that the last check fails if one of the three calls with an
    // index outside the form's objects invalidates anything.
    ValidateRect(m_form, nullptr);

    invalidate_object(m_form, -1);
    invalidate_object(m_form, 99);
    redraw_object_text(m_form, -1);
    EXPECT_FALSE(GetUpdateRect(m_form, &pending, FALSE));
}

// A Line's rectangle holds its ends in either order: one drawn from right to
// left leaves no trace when it is hidden.
TEST_F(FormView, AHiddenLineDrawnRightToLeftIsRepaintedAway)
{
    int line = add(ObjectKind::Line, rect_of(300, 100, 100, 100), solid_style(RED, 1));
    show();
    ASSERT_EQ(pixel(200, 100), BLACK);
    set_flags(line, OBJECT_HIDDEN);
    invalidate_object(m_form, line);
    m_captured.clear();
    EXPECT_EQ(pixel(200, 100), BACKGROUND);
}

// The label above (its format has no DT_VCENTER): the value is the last line
// of the inside of the border.
TEST_F(FormView, ADataFieldsValueAreaLiesInsideItsBorder)
{
    FieldValue field{};
    field.label = solid_style(WHITE, 2);
    field.value_style = solid_style(WHITE, 2);
    int index = add(ObjectKind::DataField, rect_of(30, 150, 130, 190), &field, sizeof field);
    show(BOTH_BARS);
    set_positions(1, 0);
    redraw_object_text(m_form, index);
    RECT pending{};
    ASSERT_TRUE(GetUpdateRect(m_form, &pending, FALSE));
    HDC screen = GetDC(m_form);
    HGDIOBJ font = get_cached_gdi_object(&field.value_style.font, GdiTable::Fonts);
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(screen, &metrics);
    SelectObject(screen, old);
    release_cached_gdi_object(font, GdiTable::Fonts);
    ReleaseDC(m_form, screen);
    // With a text height of 16 and no external leading the line is 17, so the area runs from 186 -
    // 96 - 17 = 73 to 90. The inset of four pixels a side turns 30..130 into 34..126.
    int line = metrics.tmHeight + metrics.tmExternalLeading + 1;
    EXPECT_EQ(pending.left, 34);
    EXPECT_EQ(pending.top, 186 - 96 - line);
    EXPECT_EQ(pending.right, 126);
    EXPECT_EQ(pending.bottom, 186 - 96);
}

} // namespace

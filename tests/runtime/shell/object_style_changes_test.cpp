// Style changes of objects at run time on the headless display: the stored
// values, the old values returned, and whether the form shows the change at
// once; the selection marks drawn by inverting.
#include "painted_form.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "shell/form_window.h"
#include "shell/object_style_changes.h"
#include "shell/selection_marks.h"

namespace {

// The fixture's box is red with a blue border 2 wide. Tests change its style through the shell and
// compare both the stored block and the painted pixels. The picture read by pixel is kept in
// m_captured, so a test clears that after each change to see the form as it is now.
class StyleChanges : public PaintedForm {
protected:
    void SetUp() override
    {
        PaintedForm::SetUp();
        m_box = add(ObjectKind::Rectangle, rect_of(20, 20, 120, 80), solid_style(RED, 2, BLUE));
    }
    // Returns a copy, so the block is unlocked again at once. The object must have a style block.
    ObjectStyle style(int index)
    {
        LockedBlock<ObjectStyle> block(object_at(m_record, index).style);
        return *block;
    }
    // Changes the fill colour behind the form's back, so that a repaint
    // shows as green where none shows as red.
    void fill_green_unseen()
    {
        LockedBlock<ObjectStyle> block(object_at(m_record, m_box).style);
        block->fill_color = GREEN;
    }
    // The middle of the box, well away from its border, and below it a point on the left edge,
    // which the border covers.
    COLORREF inside() { return pixel(70, 50); }
    COLORREF border() { return pixel(20, 50); }

    int m_box = -1;
};

// The set function also repaints, while the store function is checked only for the record. Both
// return the colour that was stored before, hence BLUE from the second call.
TEST_F(StyleChanges, FillColourIsStoredShownAndTheOldOneReturned)
{
    show();
    EXPECT_EQ(set_object_back_color(m_form, m_box, BLUE), RED);
    m_captured.clear();
    EXPECT_EQ(inside(), BLUE);
    EXPECT_EQ(store_object_back_color(m_form, m_box, WHITE), BLUE);
    EXPECT_EQ(COLORREF{style(m_box).fill_color}, WHITE);
}

// NO_CHANGE as colour and -1 as width leave that part alone. The result is 1 only if a stored
// value really became different, and only then is the box painted again.
TEST_F(StyleChanges, BorderChangesKeepWhatIsLeftAloneAndRepaintOnlyOnChange)
{
    struct Case {
        const char* what;
        COLORREF color;
        int width;
        int changed;
        UINT pen_style;
        int pen_width;
        COLORREF pen_color;
        COLORREF border_pixel;
    };
    // With width 0 the pen becomes PS_NULL and keeps its colour, and the fill then reaches the
    // edge, so the border point shows green.
    const Case cases[] = {
        {"nothing", NO_CHANGE, -1, 0, PS_SOLID, 2, BLUE, BLUE},
        {"colour only", BLACK, -1, 1, PS_SOLID, 2, BLACK, BLACK},
        {"width 0 hides the border", NO_CHANGE, 0, 1, PS_NULL, 0, BLUE, GREEN},
        {"new width draws it solid", NO_CHANGE, 3, 1, PS_SOLID, 3, BLUE, BLUE},
        {"the same values", BLUE, 2, 0, PS_SOLID, 2, BLUE, BLUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The record outlives the window of each round, so the style is put back before the
            // next form shows it.
            LockedBlock<ObjectStyle> block(object_at(m_record, m_box).style);
            *block = solid_style(RED, 2, BLUE);
        }
        show();
        // The screen is still red while the record says green. After "colour only" the inside
        // turns green, after "the same values" it stays red.
        fill_green_unseen();
        EXPECT_EQ(set_object_border(m_form, m_box, c.color, c.width), c.changed);
        ObjectStyle after = style(m_box);
        LOGPEN pen = after.border_pen;
        EXPECT_EQ(UINT{pen.lopnStyle}, c.pen_style);
        EXPECT_EQ(int{pen.lopnWidth.x}, c.pen_width);
        EXPECT_EQ(COLORREF{pen.lopnColor}, c.pen_color);
        m_captured.clear();
        EXPECT_EQ(inside(), c.changed ? GREEN : RED);
        EXPECT_EQ(border(), c.border_pixel);
        DestroyWindow(m_form);
        // The handle is cleared so that the next show starts without a window and none is left
        // over after the last round.
        m_form = 0;
    }
}

// Unlike the colour functions this one returns the pattern now in force, 42 and then 41. The first
// call changes nothing and the red stays; the second repaints, and pattern 41 lets the form's
// background show inside.
TEST_F(StyleChanges, FillPatternRepaintsOnlyWhenItChanged)
{
    show();
    fill_green_unseen();
    EXPECT_EQ(set_object_fill_pattern(m_form, m_box, 42), 42);
    m_captured.clear();
    EXPECT_EQ(inside(), RED);
    EXPECT_EQ(set_object_fill_pattern(m_form, m_box, 41), 41);
    m_captured.clear();
    EXPECT_EQ(inside(), BACKGROUND);
}

TEST_F(StyleChanges, HiddenObjectsAreNotRepainted)
{
    show();
    // The flag is set directly after painting, so the box is still to be seen in red. The new
    // colour must reach the record without a repaint.
    set_flags(m_box, OBJECT_HIDDEN);
    EXPECT_EQ(set_object_back_color(m_form, m_box, BLUE), RED);
    EXPECT_EQ(COLORREF{style(m_box).fill_color}, BLUE);
    m_captured.clear();
    EXPECT_EQ(inside(), RED);
}

// A Data Field has one style for its label and one for its value, with a text colour each. The
// last argument of the store function picks between them: 1 is the value, 0 the label. A plain
// object has a single text colour, which is used for both.
TEST_F(StyleChanges, TextColoursAndFormatWithTheirOldValues)
{
    FieldValue field{};
    field.label = solid_style(WHITE);
    field.value_style = solid_style(WHITE);
    field.label.text_color = RED;
    field.value_style.text_color = GREEN;
    int data_field = add(ObjectKind::DataField, rect_of(150, 20, 250, 60), &field, sizeof field);
    show();
    EXPECT_EQ(set_object_text_color(m_form, m_box, YELLOW), BLACK);
    EXPECT_EQ(store_object_text_color(m_form, m_box, GRAY, 1), YELLOW);
    EXPECT_EQ(store_object_text_color(m_form, data_field, BLUE, 1), GREEN);
    EXPECT_EQ(store_object_text_color(m_form, data_field, BLACK, 0), RED);
    // The old format is returned, so the second call gives back the 0x25 of the first.
    EXPECT_EQ(set_object_text_format(m_form, m_box, 0x25), 0);
    EXPECT_EQ(set_object_text_format(m_form, m_box, 0), 0x25);

    struct Case {
        int index;
        int which;
        COLORREF color;
    };
    // These are the colours left by the calls above. An unknown selector such as 7 reads the fill
    // colour, and index -1 gives the form's own colour for the fill but NO_CHANGE for the text.
    const Case reads[] = {
        {m_box, COLOR_FILL, RED},         {m_box, COLOR_TEXT, GRAY},          {m_box, COLOR_BORDER, BLUE},
        {m_box, COLOR_SECOND_TEXT, GRAY}, {m_box, 7, RED},                    {data_field, COLOR_TEXT, BLACK},
        {data_field, COLOR_SECOND_TEXT, BLUE}, {-1, COLOR_FILL, get_form_color(m_form)}, {-1, COLOR_TEXT, NO_CHANGE},
    };
    for (const Case& c : reads)
        EXPECT_EQ(get_object_color(m_form, c.index, c.which), c.color) << c.index << " " << c.which;
}

// When there is no style to change, the setters hand back the value they were given, and the
// getter says NO_CHANGE.
TEST_F(StyleChanges, WithoutAnObjectOrAStyleNothingChanges)
{
    int bare = add(ObjectKind::Ellipse, rect_of(0, 0, 10, 10), nullptr, 0);
    show();
    EXPECT_EQ(set_object_back_color(m_form, -1, BLUE), BLUE);
    EXPECT_EQ(set_object_text_color(m_form, bare, BLUE), BLUE);
    EXPECT_EQ(set_object_text_format(m_form, -3, 7), 7);
    EXPECT_EQ(get_object_color(m_form, bare, COLOR_FILL), NO_CHANGE);
    EXPECT_EQ(COLORREF{style(m_box).fill_color}, RED);
}

TEST_F(StyleChanges, InputBoxGivesItsTextToItsDataAndGetsANewControl)
{
    int box = add(ObjectKind::InputBox, rect_of(20, 150, 200, 175), nullptr, 0);
    // The object was added without a style, so it gets the default properties of its kind before
    // the form is shown.
    init_object_properties(m_record, kind_code(ObjectKind::InputBox), static_cast<int16_t>(box));
    show();
    HWND control = object_at(m_record, box).control;
    ASSERT_NE(control, 0);
    SetWindowText(control, "typed");
    set_object_back_color(m_form, box, BLUE);
    // The colour change destroys the control, after saving the typed text in the object's data.
    // Without that step the user's input would be lost.
    EXPECT_FALSE(IsWindow(control));
    FormObject after = object_at(m_record, box);
    EXPECT_EQ(after.control, 0);
    {
        LockedBlock<const char> data(after.data);
        ASSERT_TRUE(data);
        EXPECT_STREQ(data.get(), "typed");
    }
    // Painting creates the new control, which takes its text from the data.
    UpdateWindow(m_form);
    HWND again = object_at(m_record, box).control;
    ASSERT_NE(again, 0);
    char text[32];
    GetWindowText(again, text, sizeof text);
    EXPECT_STREQ(text, "typed");
}

// The inverse of a pixel, as DSTINVERT and PATINVERT leave it.
COLORREF inverted(COLORREF color, COLORREF pattern = WHITE)
{
    // Each channel is flipped where the pattern has bits: white flips all three, while cyan,
    // RGB(0, 255, 255), leaves red alone and flips green and blue.
    return RGB(GetRValue(color) ^ GetRValue(pattern), GetGValue(color) ^ GetGValue(pattern),
               GetBValue(color) ^ GetBValue(pattern));
}

TEST_F(StyleChanges, SelectionMarksInvertAndDrawingTwiceErases)
{
    int first = add(ObjectKind::Rectangle, rect_of(200, 150, 240, 190), solid_style(WHITE));
    int second = add(ObjectKind::Rectangle, rect_of(260, 150, 300, 190), solid_style(WHITE));
    WORD ids[] = {object_at(m_record, first).id, object_at(m_record, second).id};
    int group = add(ObjectKind::Group, rect_of(190, 140, 310, 200), nullptr, 0, member_list({ids[0], ids[1]}));
    show();
    // The form's window word holds the index of the selected object, and draw_selection reads it
    // from there.
    SetWindowWord(m_form, FORM_WORD_PRESSED, static_cast<WORD>(m_box));
    draw_selection(m_form);
    m_captured.clear();
    EXPECT_EQ(pixel(20, 20), inverted(BLUE));
    EXPECT_EQ(pixel(70, 80), inverted(BACKGROUND));
    EXPECT_EQ(pixel(70, 50), RED);
    // The right edge of the box is 120, and the mark at its middle covers 123 but no longer 124.
    EXPECT_EQ(pixel(123, 50), inverted(BACKGROUND));
    EXPECT_EQ(pixel(124, 50), BACKGROUND);
    // Inverting the same pixels again restores them, so the marks must be drawn with the same
    // selection to be removed.
    draw_selection(m_form);
    m_captured.clear();
    EXPECT_EQ(pixel(70, 80), BACKGROUND);

    SetWindowWord(m_form, FORM_WORD_PRESSED, static_cast<WORD>(group));
    draw_selection(m_form);
    m_captured.clear();
    constexpr COLORREF cyan = RGB(0, 255, 255);
    constexpr COLORREF yellow = RGB(255, 255, 0);
    // Each member gets a frame just outside its rectangle, cyan for the first and yellow for the
    // second, so 199 and 240 belong to the member from 200 to 240. The group itself has the usual
    // marks at its corners.
    EXPECT_EQ(pixel(199, 170), inverted(BACKGROUND, cyan));
    EXPECT_EQ(pixel(240, 170), inverted(BACKGROUND, cyan));
    EXPECT_EQ(pixel(259, 170), inverted(BACKGROUND, yellow));
    EXPECT_EQ(pixel(220, 149), inverted(BACKGROUND, cyan));
    EXPECT_EQ(pixel(200, 170), WHITE);
    EXPECT_EQ(pixel(310, 140), inverted(BACKGROUND));

    // With -1 nothing is selected and nothing is drawn. The group's marks stay on the screen,
    // since they were not erased before the word changed.
    SetWindowWord(m_form, FORM_WORD_PRESSED, static_cast<WORD>(-1));
    draw_selection(m_form);
    m_captured.clear();
    EXPECT_EQ(pixel(310, 140), inverted(BACKGROUND));
}

} // namespace

// Painting of the drawn objects of a form: frames, fills and patterns,
// shapes, text alignment and effects, pictures, z-order and hidden objects.
// Expected pixels come from the drawing rules, never from earlier output.
#include <gtest/gtest.h>

#include "painted_form.h"
#include "runtime/controls/data_field_fixture.h"
#include "shell/object_drawing.h"
#include "win/gdi_bitmaps.h"
#include "win/metafile.h"

#include <array>
#include <cstdlib>

namespace {

using FormPainting = PaintedForm;

// Five boxes share one style apart from the frame word, so a difference between the cases comes
// from the frame style alone. The first loop places them, show paints once, and the second loop
// recomputes the same x for each and probes the middle of every side.
TEST_F(FormPainting, RectangleFramesFollowTheFrameStyle)
{
    const struct {
        const char* name;
        WORD frame;
        // The colours expected on the four sides. In the last case only left and top are chosen,
        // so the right and bottom probes expect RED, the fill reaching the edge.
        COLORREF left, top, right, bottom;
    } cases[] = {
        {"sunken", FRAME_SUNKEN, BLUE, BLUE, WHITE, WHITE},
        {"raised", FRAME_RAISED, WHITE, WHITE, BLUE, BLUE},
        {"grooved", FRAME_GROOVED, BLUE, BLUE, WHITE, WHITE},
        {"plain", 0, BLUE, BLUE, BLUE, BLUE},
        {"left and top", FRAME_SIDES_ONLY | FRAME_LEFT | FRAME_TOP, BLUE, BLUE, RED, RED},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Boxes 70 wide at a step of 76 leave six pixels of form between neighbours: the second
        // starts at 86 and the first ends at 80. The probe at x - 1 needs that gap to find the
        // background.
        int x = 10 + static_cast<int>(i) * 76;
        add(ObjectKind::Rectangle, rect_of(x, 20, x + 70, 80), solid_style(RED, 3, BLUE, cases[i].frame));
    }
    show();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        int x = 10 + static_cast<int>(i) * 76;
        // The frame is 3 wide and a rectangle's right and bottom edges are exclusive, so the left
        // band covers x to x + 2 and the right one x + 67 to x + 69. Offsets 1 and 68 lie in the
        // middle of those bands; 21 and 78 do the same for top and bottom.
        EXPECT_EQ(pixel(x + 1, 50), c.left);
        EXPECT_EQ(pixel(x + 35, 21), c.top);
        EXPECT_EQ(pixel(x + 68, 50), c.right);
        EXPECT_EQ(pixel(x + 35, 78), c.bottom);
        EXPECT_EQ(pixel(x + 35, 50), RED);
        EXPECT_EQ(pixel(x - 1, 50), BACKGROUND);
    }
    // The groove's inner bands: white inside the dark outer ones, dark inside
    // the white ones.
    int groove = 10 + 2 * 76;
    // The grooved box is the third case, at x 162. Its inner bands follow the outer ones with the
    // same width of 3, so the left one covers 165 to 167 and offset 4 falls in its middle.
    EXPECT_EQ(pixel(groove + 4, 50), WHITE);
    EXPECT_EQ(pixel(groove + 35, 4 + 20), WHITE);
    EXPECT_EQ(pixel(groove + 70 - 5, 50), BLUE);
    EXPECT_EQ(pixel(groove + 35, 80 - 5), BLUE);
    // The top band stops w short of the right edge and the right band starts
    // w below the top, so the corner between them keeps the fill.
    int sunken = 10;
    // With w = 3 and the box from 10 to 80, the top band ends with pixel 76 and the right band
    // starts at row 23. Pixel 78 in row 20 therefore belongs to neither, while 76 in row 20 and 78
    // in row 23 are the first pixels inside each band.
    EXPECT_EQ(pixel(sunken + 68, 20), RED);
    EXPECT_EQ(pixel(sunken + 66, 20), BLUE);
    EXPECT_EQ(pixel(sunken + 68, 23), WHITE);
}

// The pattern rows, one byte per row, top first, 1 the white pixels.
const std::array<BYTE, 8> pattern_404 = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
const std::array<BYTE, 8> pattern_411 = {0x7F, 0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF};
const std::array<BYTE, 8> pattern_415 = {0x7F, 0x7F, 0x7F, 0x7F, 0x00, 0x7F, 0x7F, 0x7F};

// The corners at x 13, 83 and 153 and y 21 are not multiples of 8, so rows and columns counted
// from an object's corner differ from those counted from the form's corner. The expected pixels
// use the offsets dx and dy from the object only.
TEST_F(FormPainting, PatternFillsStartAtTheObjectsCorner)
{
    const struct {
        WORD pattern;
        const std::array<BYTE, 8>& rows;
        COLORREF fill, background;
    } cases[] = {
        {404, pattern_404, RED, GREEN},
        {411, pattern_411, BLUE, YELLOW},
        {415, pattern_415, SYSTEM_COLOR, GREEN},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        ObjectStyle style = solid_style(cases[i].fill);
        style.fill_pattern = cases[i].pattern;
        style.pattern_bk_color = cases[i].background;
        int x = 13 + static_cast<int>(i) * 70;
        add(ObjectKind::Rectangle, rect_of(x, 21, x + 40, 61), style);
    }
    show();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.pattern);
        // The system marker: window-text pixels on the window colour.
        COLORREF black_pixels = c.fill == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOWTEXT) : c.fill;
        // The third case sets GREEN as its pattern background yet expects the window colour here:
        // with the system marker as fill, both colours of the pattern come from the system.
        COLORREF white_pixels = c.fill == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOW) : c.background;
        int x = 13 + static_cast<int>(i) * 70;
        // Sixteen pixels each way cover two repeats of the 8 by 8 pattern, so the wrap from one
        // tile to the next is checked too.
        for (int dy = 0; dy < 16; ++dy) {
            for (int dx = 0; dx < 16; ++dx) {
                // The highest bit of a row byte is its leftmost pixel. For dx = 9 the column is 1
                // and the mask 0x80 >> 1 = 0x40.
                bool is_white = (c.rows[dy % 8] & (0x80 >> (dx % 8))) != 0;
                // ASSERT rather than EXPECT, so that a wrong pattern reports its first wrong pixel
                // and ends the test instead of failing for up to 256 pixels.
                ASSERT_EQ(pixel(x + dx, 21 + dy), is_white ? white_pixels : black_pixels) << dx << "," << dy;
            }
        }
    }
}

TEST_F(FormPainting, LaterObjectsPaintOverEarlierOnesAndHiddenOrHollowOnesLeaveTheBackground)
{
    add(ObjectKind::Rectangle, rect_of(200, 150, 300, 250), solid_style(RED));
    // Overlaps the red rectangle in 250..300 by 200..250. The probe at 275, 225 lies in that
    // overlap and must show this one, which was added later.
    add(ObjectKind::Rectangle, rect_of(250, 200, 350, 280), solid_style(BLUE));
    int hidden = add(ObjectKind::Ellipse, rect_of(10, 200, 60, 250), solid_style(GREEN, 1));
    set_flags(hidden, OBJECT_HIDDEN);
    ObjectStyle hollow = solid_style(GREEN, 2);
    // Pattern 41 is the hollow one: the frame is still drawn, the inside is not. That is why the
    // probe at 101, 240 expects the border's black and the one at 140, 240 the background.
    hollow.fill_pattern = 41;
    add(ObjectKind::Rectangle, rect_of(100, 200, 180, 280), hollow);
    // A pattern the program has no bitmap for fills nothing.
    ObjectStyle unknown_pattern = solid_style(GREEN, 2);
    unknown_pattern.fill_pattern = 499;
    add(ObjectKind::Rectangle, rect_of(10, 100, 90, 180), unknown_pattern);
    show();
    EXPECT_EQ(pixel(50, 140), BACKGROUND);
    EXPECT_EQ(pixel(10, 140), BLACK);
    EXPECT_EQ(pixel(225, 175), RED);
    EXPECT_EQ(pixel(275, 225), BLUE);
    // The centre of the hidden ellipse, where its green fill would be if the flag were ignored.
    EXPECT_EQ(pixel(35, 225), BACKGROUND);
    EXPECT_EQ(pixel(140, 240), BACKGROUND);
    EXPECT_EQ(pixel(101, 240), BLACK);
}

TEST_F(FormPainting, EllipsesRoundCornersAndLines)
{
    add(ObjectKind::Ellipse, rect_of(20, 20, 120, 80), solid_style(RED, 1));
    // Corners of a quarter inch (24 pixels across) whatever the size.
    add(ObjectKind::RoundRectangle, rect_of(20, 100, 70, 150), solid_style(BLUE, 1));
    add(ObjectKind::RoundRectangle, rect_of(100, 100, 380, 190), solid_style(BLUE, 1));
    // The last argument is the sub-kind, which chooses the diagonal. The box is 80 wide and 40
    // high, so ten rows down at y 30 a line has moved 20 pixels sideways: 220 when it falls from
    // the left, 260 from the right. Each line is probed on its own diagonal and on the opposite
    // one.
    add(ObjectKind::Line, rect_of(200, 20, 280, 60), solid_style(RED, 1), 0, 0);
    add(ObjectKind::Line, rect_of(300, 20, 380, 60), solid_style(RED, 1), 0, 1);
    show();
    EXPECT_EQ(pixel(70, 50), RED);
    EXPECT_EQ(pixel(22, 22), BACKGROUND);
    // Either of the two leftmost columns may hold the outline, which leaves one pixel of room for
    // how the curve is rounded.
    EXPECT_EQ(pixel(20, 50) == BLACK || pixel(21, 50) == BLACK, true) << "the ellipse's outline";
    for (int left : {20, 100}) {
        SCOPED_TRACE(left);
        // A corner 24 across has a radius of 12 and its centre at 12, 12. The point 3, 3 is about
        // 12.7 from that centre, just outside the arc, and 6, 6 is about 8.5 away, inside. Both
        // boxes use the same offsets, so a corner that grew with the box would fail for the larger
        // one.
        EXPECT_EQ(pixel(left + 3, 103), BACKGROUND);
        EXPECT_EQ(pixel(left + 6, 106), BLUE);
        EXPECT_EQ(pixel(left + 25, 101), BLUE);
    }
    // Sub-kind 0 runs down from the top-left corner, others from the top-right.
    EXPECT_EQ(pixel(220, 30), BLACK);
    EXPECT_EQ(pixel(260, 30), BACKGROUND);
    EXPECT_EQ(pixel(360, 30), BLACK);
    EXPECT_EQ(pixel(320, 30), BACKGROUND);
}

// Text without a fill or a visible frame: pattern 41 leaves the form showing through, so a search
// for the text colour finds glyph pixels only.
ObjectStyle text_style(UINT format, COLORREF color, WORD effects = 0)
{
    ObjectStyle style = solid_style(BACKGROUND);
    style.fill_pattern = 41;
    style.draw_text_format = static_cast<WORD>(format);
    style.text_color = color;
    style.text_effects = effects;
    return style;
}

TEST_F(FormPainting, TextIsCentredVerticallyOnlyWhenItFits)
{
    // Four lines are more than the 30 pixel high boxes below can hold, which is the case where
    // vertical centring has to give way.
    const char* tall = "One\nTwo\nThree\nFour";
    add(ObjectKind::PictureTextBox, rect_of(20, 20, 220, 120), text_style(DT_CENTER | DT_VCENTER, BLUE),
        text_block("Ab"), 1);
    add(ObjectKind::PictureTextBox, rect_of(240, 20, 380, 120), text_style(DT_BOTTOM, BLUE), text_block("Ab"), 1);
    add(ObjectKind::PictureTextBox, rect_of(20, 150, 200, 180), text_style(DT_VCENTER, RED), text_block(tall), 1);
    add(ObjectKind::PictureTextBox, rect_of(220, 150, 400, 180), text_style(DT_TOP, RED), text_block(tall), 1);
    show();

    RECT centred = bounds_of(BLUE, rect_of(20, 20, 220, 120));
    ASSERT_FALSE(IsRectEmpty(&centred));
    // The box's centre is 120, 70. The tolerances allow for glyphs that do not fill their line
    // evenly, and vertically the room is a little larger.
    EXPECT_NEAR((centred.left + centred.right) / 2, 120, 3);
    EXPECT_NEAR((centred.top + centred.bottom) / 2, 70, 4);

    RECT bottom = bounds_of(BLUE, rect_of(240, 20, 380, 120));
    ASSERT_FALSE(IsRectEmpty(&bottom));
    EXPECT_GT(bottom.top, 90);
    EXPECT_LE(bottom.bottom, 120);

    // The search reaches 20 pixels below the box, to 200. The DT_TOP box beside it has the same
    // top and the same text, so its first red row serves as the expected value and no font metric
    // is needed.
    RECT too_tall = bounds_of(RED, rect_of(20, 150, 200, 200));
    RECT from_top = bounds_of(RED, rect_of(220, 150, 400, 200));
    ASSERT_FALSE(IsRectEmpty(&from_top));
    EXPECT_EQ(too_tall.top - 150, from_top.top - 150) << "a text taller than its box starts at the top";
}

TEST_F(FormPainting, RaisedAndSunkenTextDrawAShadowCopy)
{
    const struct {
        const char* name;
        WORD effect;
        // White text expects a black shadow, since a white copy could not be told from the text
        // itself.
        COLORREF text, shadow;
        int shadow_dx; // where the shadow lies against the text
    } cases[] = {
        {"raised", TEXT_RAISED, BLUE, WHITE, 1},
        {"sunken", TEXT_SUNKEN, BLUE, WHITE, -1},
        {"raised white", TEXT_RAISED, WHITE, BLACK, 1},
        {"sunken white", TEXT_SUNKEN, WHITE, BLACK, -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        int y = 10 + static_cast<int>(i) * 60;
        add(ObjectKind::PictureTextBox, rect_of(20, y, 200, y + 50),
            text_style(DT_SINGLELINE, cases[i].text, cases[i].effect), text_block("Raised"), 1);
    }
    show();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        int y = 10 + static_cast<int>(i) * 60;
        // Wider than the object by 5 on both sides and at the bottom, so a shadow that steps over
        // the edge is still counted, yet short of the next object 60 pixels further down.
        RECT box = rect_of(15, y, 205, y + 55);
        RECT text = bounds_of(c.text, box);
        RECT shadow = bounds_of(c.shadow, box);
        ASSERT_FALSE(IsRectEmpty(&text));
        ASSERT_FALSE(IsRectEmpty(&shadow));
        // Only the edges where the shadow sticks out are compared; on the opposite edges the text
        // can cover it. A raised text's shadow lies one pixel right and down, a sunken one's one
        // pixel left and up.
        if (c.shadow_dx > 0) {
            EXPECT_EQ(shadow.right, text.right + 1);
            EXPECT_EQ(shadow.bottom, text.bottom + 1);
        } else {
            EXPECT_EQ(shadow.left, text.left - 1);
            EXPECT_EQ(shadow.top, text.top - 1);
        }
    }
}

TEST_F(FormPainting, BitmapsAreShrunkKeepingTheirShapeAndCentredInColour)
{
    ObjectStyle style = solid_style(WHITE);
    // Smaller than its box, so it is not enlarged: (100 - 20) / 2 = 40 puts its left edge at 60,
    // and (100 - 10) / 2 = 45 its top at 65.
    add(ObjectKind::PictureTextBox, rect_of(20, 20, 120, 120), style, two_colour_bitmap(20, 10), PICTURE_BITMAP);
    // Twice the box's width, so both sides are halved to 100 by 50, and the 50 rows left over are
    // split into 25 above and 25 below.
    add(ObjectKind::PictureTextBox, rect_of(150, 20, 250, 120), style, two_colour_bitmap(200, 100), PICTURE_BITMAP);
    // Here the height decides: 200 to 100 halves the width to 25, and (100 - 25) / 2 = 37 in whole
    // pixels gives the left edge 307.
    add(ObjectKind::PictureTextBox, rect_of(270, 20, 370, 120), style, two_colour_bitmap(50, 200), PICTURE_BITMAP);
    add(ObjectKind::PictureTextBox, rect_of(150, 150, 250, 250), style);
    show();
    // Natural size, centred: 60..80 by 65..75.
    EXPECT_EQ(pixel(65, 70), RED);
    EXPECT_EQ(pixel(75, 70), BLUE);
    // The style's fill is WHITE, but the form's background is expected beside the picture: a
    // picture box does not paint its fill.
    EXPECT_EQ(pixel(55, 70), BACKGROUND);
    EXPECT_EQ(pixel(70, 62), BACKGROUND);
    // Wider than the box: 100 by 50 at 45..95.
    EXPECT_EQ(pixel(175, 70), RED);
    EXPECT_EQ(pixel(225, 70), BLUE);
    EXPECT_EQ(pixel(200, 40), BACKGROUND);
    EXPECT_EQ(pixel(200, 98), BACKGROUND);
    // Taller than the box: 25 by 100, centred at 307..332.
    EXPECT_EQ(pixel(300, 70), BACKGROUND);
    EXPECT_EQ(pixel(312, 70), RED);
    EXPECT_EQ(pixel(326, 70), BLUE);
    EXPECT_EQ(pixel(336, 70), BACKGROUND);
    // An empty box shows a gray frame.
    EXPECT_EQ(pixel(150, 200), GRAY);
    EXPECT_EQ(pixel(200, 150), GRAY);
    EXPECT_EQ(pixel(200, 200), BACKGROUND);
}

TEST_F(FormPainting, MetafilesPlayIntoTheirBox)
{
    // The box is 101 pixels each way, so its middle lies at 70, 200. The red probe at 68, 198 is
    // just short of it, which shows that the picture is stretched to the whole box and not played
    // at some smaller size.
    add(ObjectKind::PictureTextBox, rect_of(20, 150, 121, 251), solid_style(WHITE), red_quarter_metafile(),
        PICTURE_METAFILE);
    show();
    EXPECT_EQ(pixel(40, 170), RED);
    EXPECT_EQ(pixel(68, 198), RED);
    EXPECT_EQ(pixel(100, 230), BACKGROUND);
}

TEST_F(FormPainting, DataFieldsDrawTheirFrameAndKeepTheirLayoutCode)
{
    const struct {
        UINT label_format;
        WORD layout;
    } cases[] = {
        {DT_BOTTOM, FIELD_LAYOUT_VALUE_ABOVE},
        {0, FIELD_LAYOUT_VALUE_BELOW},
        {DT_VCENTER | DT_RIGHT, FIELD_LAYOUT_LABEL_RIGHT},
        {DT_VCENTER | DT_CENTER, FIELD_LAYOUT_VALUE_ONLY},
        {DT_VCENTER, FIELD_LAYOUT_LABEL_LEFT},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Zeroed, and the layout is not set anywhere in this test; the code read back at the end
        // has to be worked out from the label's format.
        FieldValue field{};
        field.label = solid_style(YELLOW, 2, BLUE);
        field.label.draw_text_format = static_cast<WORD>(cases[i].label_format);
        field.value_style = field.label;
        int x = 10 + static_cast<int>(i) * 76;
        add(ObjectKind::DataField, rect_of(x, 20, x + 70, 60), &field, sizeof field);
    }
    show();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].layout);
        int x = 10 + static_cast<int>(i) * 76;
        EXPECT_EQ(pixel(x, 40), BLUE);
        EXPECT_EQ(pixel(x + 35, 40), YELLOW);
        // The objects were added in case order to an otherwise empty form, so the case index is
        // also the object's index in the record. The lock is held only for this pass of the loop.
        LockedBlock<FieldValue> field(object_at(m_record, static_cast<int>(i)).style);
        EXPECT_EQ(field->layout, cases[i].layout);
    }
}

// Fields of every layout code (chosen by the label's format) with a red value
// and a blue label: the pixels of each lie in the rectangles that the layout
// rules give from the fonts' metrics (L the value line, U the dialog base
// unit, W the label's width); a centred value shows no label.
TEST_F(FormPainting, DataFieldsDrawValueAndLabelWhereTheLayoutPutsThem)
{
    const struct {
        UINT label_format;
        WORD layout;
    } cases[] = {
        {0, FIELD_LAYOUT_VALUE_BELOW},
        {DT_BOTTOM, FIELD_LAYOUT_VALUE_ABOVE},
        {DT_VCENTER, FIELD_LAYOUT_LABEL_LEFT},
        {DT_VCENTER | DT_RIGHT, FIELD_LAYOUT_LABEL_RIGHT},
        {DT_VCENTER | DT_CENTER, FIELD_LAYOUT_VALUE_ONLY},
    };
    // Two columns 195 apart and rows 95 apart, shared by both loops so that placing and probing
    // cannot drift apart. For i = 3 it gives 205..390 by 105..190.
    auto object_rect = [](size_t i) {
        int x = 10 + static_cast<int>(i % 2) * 195, y = 10 + static_cast<int>(i / 2) * 95;
        return rect_of(x, y, x + 185, y + 85);
    };
    FieldValue field = field_of_layout(0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // White fill and the default black border, so red and blue can come only from the value's
        // and the label's text.
        field.label = solid_style(WHITE, 1);
        field.label.text_color = BLUE;
        field.label.draw_text_format = static_cast<WORD>(cases[i].label_format | DT_SINGLELINE);
        field.value_style = solid_style(WHITE, 1);
        field.value_style.text_color = RED;
        set_field_value_type(field, FIELD_TEXT);
        FarPtr value = heap_strdup(0, "8888");
        // The value of a text field is a far pointer kept in the field's raw value bytes, hence
        // the copy. Every pass makes a new string, so no two fields point to the same one.
        std::memcpy(field.value, &value, sizeof value);
        add(ObjectKind::DataField, object_rect(i), &field, sizeof field, text_block("Name"));
    }
    show();

    HDC screen = GetDC(m_form);
    // One measurement serves all five, because the fields share fonts, value and label text and
    // differ only in the label's format.
    FieldMetrics m = measure_field(screen, field, "Name");
    ReleaseDC(m_form, screen);
    const int L = m.line, U = m.unit, W = m.label_width;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].layout);
        RECT outer = object_rect(i);
        // Inside the one-pixel frame and the gap of two, the right edge one less.
        RECT inner = rect_of(outer.left + 3, outer.top + 3, outer.right - 4, outer.bottom - 3);
        int middle = inner.top + (inner.bottom - inner.top - L) / 2;
        // Both start as the whole inner rectangle and the switch narrows them. Where the value
        // stands above or below, the label keeps all of it and is only required to stay inside the
        // frame.
        RECT value = inner, label = inner;
        switch (cases[i].layout) {
        case FIELD_LAYOUT_VALUE_BELOW: value.top = static_cast<int16_t>(inner.bottom - L); break;
        case FIELD_LAYOUT_VALUE_ABOVE: value.bottom = static_cast<int16_t>(inner.top + L); break;
        case FIELD_LAYOUT_LABEL_LEFT:
            // With W = 40 and U = 8 the first column's label would take 13..53 and its value
            // 61..191, one unit apart. The layout with the label on the right mirrors this.
            value = rect_of(inner.left + W + U, middle, inner.right, middle + L);
            label.right = static_cast<int16_t>(inner.left + W);
            break;
        case FIELD_LAYOUT_LABEL_RIGHT:
            value = rect_of(inner.left, middle, inner.right - W - U, middle + L);
            label.left = static_cast<int16_t>(inner.right - W);
            break;
        default: value = rect_of(inner.left, middle, inner.right, middle + L);
        }
        RECT red = bounds_of(RED, outer), blue = bounds_of(BLUE, outer), inside;
        ASSERT_FALSE(IsRectEmpty(&red));
        // The intersection equals the red bounds only when these lie wholly within the value's
        // rectangle. Containment is the test, since glyphs rarely fill their line.
        EXPECT_TRUE(IntersectRect(&inside, &red, &value) && EqualRect(&inside, &red)) << "the value in its place";
        if (cases[i].layout == FIELD_LAYOUT_VALUE_ONLY) {
            EXPECT_TRUE(IsRectEmpty(&blue)) << "no label";
            continue;
        }
        ASSERT_FALSE(IsRectEmpty(&blue));
        EXPECT_TRUE(IntersectRect(&inside, &blue, &label) && EqualRect(&inside, &blue)) << "the label in its place";
    }
}

// Every drawn kind on one form, as screenshots/every_drawn_kind.png shows it. Set
// ZENDREL_SCREENSHOT to a PNG path to write the picture again.
TEST_F(FormPainting, EveryDrawnKindOnOneForm)
{
    ObjectStyle raised = solid_style(RGB(0, 128, 128), 3, BLUE, FRAME_RAISED);
    add(ObjectKind::Rectangle, rect_of(10, 10, 130, 70), raised, text_block("&Rectangle"));
    ObjectStyle dotted = solid_style(RED, 1);
    dotted.fill_pattern = 404;
    dotted.pattern_bk_color = YELLOW;
    add(ObjectKind::RoundRectangle, rect_of(140, 10, 260, 70), dotted);
    add(ObjectKind::Ellipse, rect_of(270, 10, 390, 70), solid_style(GREEN, 2));
    add(ObjectKind::Line, rect_of(10, 80, 130, 130), solid_style(BLACK, 1), 0, 0);
    // The same rectangle as the line before with the other sub-kind, so the two cross at its
    // centre, 70, 105.
    add(ObjectKind::Line, rect_of(10, 80, 130, 130), solid_style(BLACK, 1), 0, 1);
    add(ObjectKind::PictureTextBox, rect_of(140, 80, 260, 130),
        text_style(DT_CENTER | DT_VCENTER, WHITE, TEXT_RAISED), text_block("Raised white"), 1);
    add(ObjectKind::PictureTextBox, rect_of(270, 80, 390, 130), solid_style(WHITE), two_colour_bitmap(60, 30),
        PICTURE_BITMAP);
    add(ObjectKind::PictureTextBox, rect_of(10, 140, 130, 200), solid_style(WHITE));
    FieldValue field{};
    field.label = solid_style(WHITE, 2, BLUE, FRAME_SUNKEN);
    field.value_style = field.label;
    add(ObjectKind::DataField, rect_of(140, 140, 260, 200), &field, sizeof field, text_block("Label"));
    int hidden = add(ObjectKind::Rectangle, rect_of(270, 140, 390, 200), solid_style(RED));
    set_flags(hidden, OBJECT_HIDDEN);
    // Covers the whole form with a red style and comes after most of the objects. If a group
    // painted a face, it would hide them, and nearly every probe below would fail.
    add(ObjectKind::Group, rect_of(0, 0, 400, 300), solid_style(RED), member_list({1, 2}));
    ObjectStyle grooved = solid_style(YELLOW, 2, BLUE, FRAME_GROOVED);
    add(ObjectKind::Rectangle, rect_of(10, 210, 200, 290), grooved);
    add(ObjectKind::Ellipse, rect_of(150, 230, 390, 290), solid_style(BLUE, 1));
    show();

    EXPECT_EQ(pixel(11, 40), WHITE) << "raised frame";
    // The pixel may be either colour of the pattern, so this shows only that the pattern was
    // painted there.
    EXPECT_EQ(pixel(200, 40) == RED || pixel(200, 40) == YELLOW, true) << "pattern";
    EXPECT_EQ(pixel(330, 40), GREEN);
    EXPECT_EQ(pixel(70, 105), BLACK) << "the two diagonals cross";
    RECT shadow = bounds_of(BLACK, rect_of(140, 80, 260, 130));
    EXPECT_FALSE(IsRectEmpty(&shadow)) << "the black shadow of white text";
    // The 60 by 30 bitmap is centred in the 120 by 50 box at 300..360 by 90..120, so x 310 is in
    // its red left half.
    EXPECT_EQ(pixel(310, 105), RED);
    EXPECT_EQ(pixel(10, 170), GRAY);
    EXPECT_EQ(pixel(141, 170), BLUE) << "sunken field frame";
    EXPECT_EQ(pixel(330, 170), BACKGROUND) << "hidden, and the group has no face";
    EXPECT_EQ(pixel(100, 250), YELLOW);
    EXPECT_EQ(pixel(250, 260), BLUE) << "the later ellipse over the rectangle";
    // Without the variable no file is written, and the test depends on the pixel checks alone.
    if (const char* path = std::getenv("ZENDREL_SCREENSHOT")) {
        EXPECT_TRUE(platform::capture_window_png(m_form, path));
    }
}

} // namespace

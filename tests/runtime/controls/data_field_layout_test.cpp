// The layout of a Data Field's value and label inside its frame, on the
// screen and on a DC of printer units.
#include "data_field_fixture.h"

#include "runtime/forms/form_fixture.h"

#include "win/gdi.h"

namespace {

class FieldLayout : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        screen_dpi_x = screen_dpi_y = 96;
        m_screen = GetDC(0);
    }
    void TearDown() override
    {
        ReleaseDC(0, m_screen);
        free_gdi_cache();
        FormTest::TearDown();
    }

    // The screen layout of the field inside `inner`, the value font released.
    std::pair<RECT, RECT> lay_out(const FieldValue& field, RECT inner, const std::string& label)
    {
        HGLOBAL text = label.empty() ? 0 : text_block(label);
        RECT value = inner;
        RECT label_rect{};
        HFONT font = layout_field_text(m_screen, field, &value, &label_rect, text);
        EXPECT_NE(font, 0);
        EXPECT_EQ(release_cached_gdi_object(font, GdiTable::Fonts), 1) << "the value font is the cache's";
        if (text)
            GlobalFree(text);
        return {value, label_rect};
    }

    HDC m_screen = 0;
};

RECT r(int left, int top, int right, int bottom)
{
    RECT rect;
    SetRect(&rect, left, top, right, bottom);
    return rect;
}

::testing::AssertionResult same(const RECT& a, const RECT& b)
{
    if (EqualRect(&a, &b))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.left << "," << a.top << "," << a.right << "," << a.bottom
                                         << ") is not (" << b.left << "," << b.top << "," << b.right << ","
                                         << b.bottom << ")";
}

// Inside 10,10 to 210,70 with the label "Name": L is the value font's line,
// U the dialog base unit, W the label's width.
TEST_F(FieldLayout, EachCodePlacesTheValueLineAndTheLabel)
{
    const RECT inner = r(10, 10, 210, 70);
    FieldMetrics m = measure_field(m_screen, field_of_layout(16), "Name");
    const int L = m.line, U = m.unit, W = m.label_width;
    ASSERT_LT(L, 60);
    ASSERT_LT(W + U, 200);
    const int middle = 10 + (60 - L) / 2;
    const struct {
        WORD layout;
        RECT value;
        RECT label;
    } cases[] = {
        {FIELD_LAYOUT_VALUE_BELOW, r(10, 70 - L, 210, 70), inner},
        {FIELD_LAYOUT_VALUE_ABOVE, r(10, 10, 210, 10 + L), inner},
        {FIELD_LAYOUT_LABEL_LEFT, r(10 + W + U, middle, 210, middle + L), r(10, 10, 10 + W, 70)},
        {FIELD_LAYOUT_LABEL_RIGHT, r(10, middle, 210 - W - U, middle + L), r(210 - W, 10, 210, 70)},
        {FIELD_LAYOUT_VALUE_ONLY, r(10, middle, 210, middle + L), inner},
        {0, inner, inner},
        {8, inner, inner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        auto [value, label] = lay_out(field_of_layout(c.layout), inner, "Name");
        EXPECT_TRUE(same(value, c.value));
        EXPECT_TRUE(same(label, c.label));
    }
    // Without a label text the value keeps the whole width.
    auto [value, label] = lay_out(field_of_layout(FIELD_LAYOUT_LABEL_LEFT), inner, "");
    EXPECT_TRUE(same(value, r(10, middle, 210, middle + L)));
}

// A label wider than the field leaves one dialog base unit of value; a field
// lower than a line grows by a pixel above and below.
TEST_F(FieldLayout, NarrowAndLowFields)
{
    FieldMetrics m = measure_field(m_screen, field_of_layout(16), "A rather long label");
    ASSERT_GT(m.label_width, 60);
    auto [right_value, right_label] =
        lay_out(field_of_layout(FIELD_LAYOUT_LABEL_RIGHT), r(10, 10, 60, 40), "A rather long label");
    EXPECT_EQ(right_value.left, 10);
    EXPECT_EQ(right_value.right, 10 + m.unit);
    EXPECT_EQ(right_label.left, 10) << "the label keeps its rectangle's left";
    auto [left_value, left_label] =
        lay_out(field_of_layout(FIELD_LAYOUT_LABEL_LEFT), r(10, 10, 60, 40), "A rather long label");
    EXPECT_EQ(left_value.left, 60 - m.unit);
    EXPECT_EQ(left_label.right, 60);

    auto [low, unused] = lay_out(field_of_layout(FIELD_LAYOUT_VALUE_BELOW), r(10, 10, 60, 14), "");
    EXPECT_TRUE(same(low, r(10, 9, 60, 15)));
}

// The printer layout makes fonts for the DC's units (here twips) and scales
// the dialog base unit to them; its value font is the caller's to delete.
TEST_F(FieldLayout, ThePrinterLayoutWorksInTheDCsUnits)
{
    HDC printer = CreateCompatibleDC(m_screen);
    SetMapMode(printer, MM_ANISOTROPIC);
    SetWindowExt(printer, 1440, 1440);
    SetViewportExt(printer, 96, 96);
    FieldMetrics m = measure_field(m_screen, field_of_layout(16), "");
    const int twips_per_pixel = 1440 / 96;

    FieldValue field = field_of_layout(FIELD_LAYOUT_LABEL_RIGHT);
    HGLOBAL label = text_block("A rather long label");
    RECT value = r(150, 150, 900, 600);
    RECT label_rect{};
    HFONT font = layout_field_text_for_print(printer, field, &value, &label_rect, label, 1440);
    ASSERT_NE(font, 0);
    EXPECT_EQ(cached_gdi_object_uses(font, GdiTable::Fonts), 0u) << "not from the cache";
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(value.right - value.left, m.unit * twips_per_pixel);
    int line = value.bottom - value.top;
    EXPECT_NEAR(line, m.line * twips_per_pixel, 2 * twips_per_pixel) << "a line of the same font in twips";
    GlobalFree(label);
    DeleteDC(printer);
}

} // namespace

// The counted font and brush cache and the colours of form controls.
#include <gtest/gtest.h>

#include "runtime/forms/stand_in_form.h"
#include "shell/gdi_cache.h"
#include "win/messages.h"
#include "win/user.h"

#include <cstring>

namespace {

// Checks that equal font and brush descriptions share one counted GDI object, and that form
// controls take their colours from their style block. The helpers build descriptions,
// get_cached_gdi_object adds a use and release_cached_gdi_object takes one back, so a test follows
// an object by its handle and its count. GdiCache fixes the screen at 96 dpi for known pixel sizes
// and empties the cache after each test. ControlColors adds a form record, a control and a DC on
// top, and set_control_colors then draws its brushes from the same cache.
class GdiCache : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Font heights are converted with these values, so the expected pixel height does not
        // depend on the display.
        screen_dpi_x = screen_dpi_y = 96;
    }
    void TearDown() override
    {
        // Some tests leave uses open, such as the 21 brushes with two uses each. Emptying the
        // cache here keeps them out of the next test's counts.
        free_gdi_cache();
        FormTest::TearDown();
    }
};

LOGFONT font_in_twips(int height, const char* face)
{
    LOGFONT font{};
    font.lfHeight = static_cast<int16_t>(height);
    font.lfWeight = FW_NORMAL;
    // Copies at most LF_FACESIZE - 1 characters into a zeroed structure, so even a cut face name
    // stays terminated.
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

HBRUSH cached_brush(COLORREF color)
{
    // Each call takes a use, also where the caller drops the result. Only a release or the emptied
    // cache gives it back.
    LOGBRUSH brush{BS_SOLID, color, 0};
    return get_cached_gdi_object(&brush, GdiTable::Brushes);
}

TEST_F(GdiCache, EqualFontsShareOneCountedObjectCreatedInPixels)
{
    LOGFONT first = font_in_twips(240, "Arial");
    LOGFONT second = first;
    second.lfWidth = 37; // width is not compared: it is set to 0 anyway
    // Face names match without regard to case, so this description still equals the first.
    std::strcpy(second.lfFaceName, "ARIAL");
    HGDIOBJ a = get_cached_gdi_object(&first, GdiTable::Fonts);
    HGDIOBJ b = get_cached_gdi_object(&second, GdiTable::Fonts);
    ASSERT_NE(a, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(cached_gdi_object_uses(a, GdiTable::Fonts), 2u);

    LOGFONT made{};
    ASSERT_EQ(GetObject(a, sizeof made, &made), static_cast<int>(sizeof made));
    // A twip is 1/1440 inch: 240 * 96 / 1440 = 16.
    EXPECT_EQ(made.lfHeight, 16); // 240 twips at 96 dpi
    EXPECT_EQ(made.lfWidth, 0);

    LOGFONT bold = first;
    // The weight does take part in the comparison, so the same face and height in bold make a
    // second object.
    bold.lfWeight = FW_BOLD;
    HGDIOBJ c = get_cached_gdi_object(&bold, GdiTable::Fonts);
    EXPECT_NE(c, a);
    EXPECT_EQ(release_cached_gdi_object(c, GdiTable::Fonts), 1);
    // a and b are one handle with two uses, so both releases find it and answer 1.
    EXPECT_EQ(release_cached_gdi_object(a, GdiTable::Fonts), 1);
    EXPECT_EQ(release_cached_gdi_object(b, GdiTable::Fonts), 1);
}

TEST_F(GdiCache, LastReleaseDeletesTheObjectAndFreesItsSlot)
{
    HBRUSH red = cached_brush(RGB(255, 0, 0));
    // Second use of the same brush: the first release below must only lower the count from 2 to 1.
    ASSERT_NE(cached_brush(RGB(255, 0, 0)), 0);
    EXPECT_EQ(release_cached_gdi_object(red, GdiTable::Brushes), 1);
    LOGBRUSH alive{};
    EXPECT_NE(GetObject(red, sizeof alive, &alive), 0) << "a brush still in use was deleted";
    EXPECT_EQ(release_cached_gdi_object(red, GdiTable::Brushes), 1);
    EXPECT_EQ(GetObject(red, sizeof alive, &alive), 0) << "the last release did not delete the brush";
    // Once the entry is gone a further release finds nothing and answers 0; the count does not run
    // below zero.
    EXPECT_EQ(release_cached_gdi_object(red, GdiTable::Brushes), 0);
    EXPECT_EQ(cached_gdi_object_uses(red, GdiTable::Brushes), 0u);

    // The freed slot is taken again before the table grows.
    HBRUSH blue = cached_brush(RGB(0, 0, 255));
    EXPECT_EQ(cached_gdi_object_uses(blue, GdiTable::Brushes), 1u);
}

TEST_F(GdiCache, ReleasesOfUnknownHandlesAndMissingTablesAnswerZero)
{
    EXPECT_EQ(release_cached_gdi_object(GetStockObject(WHITE_BRUSH), GdiTable::Brushes), 0);
    HBRUSH own = CreateSolidBrush(RGB(1, 2, 3));
    cached_brush(RGB(1, 2, 3));
    // An entry is found by its handle, not by its description: the cache holds a brush of this
    // very colour, yet own is another object.
    EXPECT_EQ(release_cached_gdi_object(own, GdiTable::Brushes), 0);
    EXPECT_EQ(release_cached_gdi_object(0, GdiTable::Brushes), 0);
    // own's address serves only as a non-null pointer here, not as a brush description; handle 0
    // matches nothing.
    EXPECT_FALSE(same_gdi_object(0, &own, GdiTable::Brushes));
    DeleteObject(own);
}

TEST_F(GdiCache, EleventhDistinctBrushGrowsTheTableAndKeepsEveryEntry)
{
    HBRUSH brushes[21];
    for (int i = 0; i < 21; ++i) {
        // The red part runs from 0 to 20, so no two brushes share an entry and each call needs a
        // slot of its own.
        brushes[i] = cached_brush(RGB(i, 0, 0));
        ASSERT_NE(brushes[i], 0) << i;
    }
    // Runs after all the brushes are made, so it also checks entries stored before the table grew.
    // The repeated request must find the old handle and bring its count to 2.
    for (int i = 0; i < 21; ++i) {
        LOGBRUSH description{BS_SOLID, RGB(i, 0, 0), 0};
        EXPECT_TRUE(same_gdi_object(brushes[i], &description, GdiTable::Brushes)) << i;
        EXPECT_EQ(cached_brush(RGB(i, 0, 0)), brushes[i]) << i;
        EXPECT_EQ(cached_gdi_object_uses(brushes[i], GdiTable::Brushes), 2u) << i;
    }
}

// A stand-in form window with one Combo Box object whose control is a plain
// child of the same id.
class ControlColors : public GdiCache {
protected:
    void SetUp() override
    {
        GdiCache::SetUp();
        ASSERT_TRUE(register_stand_in_form_class("ColorTestForm"));
        m_record = new_form_record();
        int index = add_object(&m_record, ObjectKind::ComboBox);
        m_form = create_stand_in_form("ColorTestForm", m_record, WS_OVERLAPPEDWINDOW, 300, 200);
        {
            LockedBlock<FormRecord> form(m_record);
            form->form_color = RGB(0, 128, 0);
        }
        ControlStyle style{};
        style.head.text_bk_mode = TRANSPARENT;
        style.head.text_color = RGB(0, 0, 255);
        style.head.fill_color = RGB(255, 255, 0);
        // This is a local copy: the style and control set below reach the record only through
        // set_object.
        FormObject object = object_at(m_record, index);
        object.style = block_of(&style, sizeof style);
        object.control = CreateWindow("ColorTestForm", "", WS_CHILD, 0, 0, 50, 20, m_form,
                                      object.id, 0, nullptr);
        set_object(m_record, index, object);
        m_control = object.control;
        m_style = object.style;
        m_dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        DeleteDC(m_dc);
        free_form_record(m_record);
        DestroyWindow(m_form);
        // The cache is emptied last, after the DC and the window that use its brushes are gone.
        GdiCache::TearDown();
    }
    void set_window_style(DWORD window_style)
    {
        // The record's object holds this same block, so the next set_control_colors call sees the
        // change.
        LockedBlock<ControlStyle> style(m_style);
        style->window_style = window_style;
    }

    HGLOBAL m_record = 0;
    HGLOBAL m_style = 0;
    HWND m_form = 0;
    HWND m_control = 0;
    HDC m_dc = 0;
};

TEST_F(ControlColors, ColoursComeFromTheStyleAndTheBrushStaysCachedOnce)
{
    HBRUSH brush = set_control_colors(m_control, m_dc, CTLCOLOR_BTN);
    ASSERT_NE(brush, 0);
    LOGBRUSH made{};
    GetObject(brush, sizeof made, &made);
    COLORREF made_color = made.lbColor;
    EXPECT_EQ(made_color, RGB(255, 255, 0));
    EXPECT_EQ(GetBkColor(m_dc), RGB(255, 255, 0));
    EXPECT_EQ(GetTextColor(m_dc), RGB(0, 0, 255));
    EXPECT_EQ(GetBkMode(m_dc), TRANSPARENT);

    EXPECT_EQ(set_control_colors(m_control, m_dc, CTLCOLOR_EDIT), brush);
    // An edit control gets an opaque background although the style still says TRANSPARENT, which
    // the button message above did follow.
    EXPECT_EQ(GetBkMode(m_dc), OPAQUE);
    EXPECT_EQ(cached_gdi_object_uses(brush, GdiTable::Brushes), 1u)
        << "repeated WM_CTLCOLOR answers must not pile up uses";
    // The test takes a second use of its own and gives it back; the use held for the controls must
    // keep the brush alive.
    EXPECT_EQ(cached_brush(RGB(255, 255, 0)), brush);
    EXPECT_EQ(release_cached_gdi_object(brush, GdiTable::Brushes), 1);
    LOGBRUSH alive{};
    EXPECT_NE(GetObject(brush, sizeof alive, &alive), 0) << "the controls' brush was deleted under them";
}

TEST_F(ControlColors, ComboListTakesTheFormColourUnlessItIsADropDownList)
{
    const struct {
        DWORD window_style;
        COLORREF expected;
    } cases[] = {
        {0x0002, RGB(0, 128, 0)},   // drop-down: the list shows the form colour
        {0x0003, RGB(255, 255, 0)}, // drop-down list: the fill colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window_style);
        set_window_style(c.window_style);
        ASSERT_NE(set_control_colors(m_control, m_dc, CTLCOLOR_LISTBOX), 0);
        EXPECT_EQ(GetBkColor(m_dc), c.expected);
    }
}

TEST_F(ControlColors, SystemColourMarkersAndUnknownControls)
{
    {
        LockedBlock<ControlStyle> style(m_style);
        // The marker is no colour itself: as a fill it stands for the window colour, as text for
        // the window text colour.
        style->head.fill_color = SYSTEM_COLOR;
        style->head.text_color = SYSTEM_COLOR;
    }
    ASSERT_NE(set_control_colors(m_control, m_dc, CTLCOLOR_BTN), 0);
    EXPECT_EQ(GetBkColor(m_dc), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(GetTextColor(m_dc), GetSysColor(COLOR_WINDOWTEXT));

    // No object of the record has the id 999, so there is no style to take colours from and the
    // answer is no brush.
    HWND stranger = CreateWindow("ColorTestForm", "", WS_CHILD, 0, 0, 5, 5, m_form, 999, 0,
                                 nullptr);
    EXPECT_EQ(set_control_colors(stranger, m_dc, CTLCOLOR_BTN), 0);
}

} // namespace

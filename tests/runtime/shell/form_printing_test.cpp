// Printing of forms to the PDF printer: sizes in inches, the kinds of drawn
// objects, pictures and Data Fields, banding with a text band, frame sides
// with and without DRAWPATTERNRECT, both bitmap paths, the PRINT command,
// Cancel and the failures. The PDFs are read back with poppler-utils; the
// pages are rendered at 300 dpi, the printer's own resolution, so that a
// screen pixel (96 dpi) is 3.125 page pixels.
#include <gtest/gtest.h>

#include "form_printing_fixture.h"
#include "print_job_fixture.h"
#include "runtime/controls/data_field_fixture.h"
#include "shell/form_printing.h"

#include "user/message_box_answers.h"
#include "win/dialogs.h"
#include "win/gdi_bitmaps.h"
#include "win/metafile.h"
#include "win/profile.h"

#include <algorithm>
#include <fstream>

namespace {

ObjectStyle text_style(COLORREF color)
{
    ObjectStyle style = solid_style(WHITE);
    style.fill_pattern = 41;
    style.draw_text_format = DT_SINGLELINE;
    style.text_color = color;
    return style;
}

// A Data Field of text with its label left of the value, white, framed
// in blue of the border width.
FieldValue text_field(const char* text, int border_width)
{
    FieldValue field = field_of_layout(0);
    field.label = solid_style(WHITE, border_width, BLUE);
    field.label.draw_text_format = DT_VCENTER | DT_SINGLELINE;
    field.value_style = solid_style(WHITE, 0);
    set_field_value_type(field, FIELD_TEXT);
    FarPtr value = heap_strdup(0, text);
    std::memcpy(field.value, &value, sizeof value);
    return field;
}

TEST_F(FormPrinting, AFormPrintsOnOneLetterPageAtItsSizeInInches)
{
    // One inch square at one inch from the corner; the border 1 pixel, which
    // the printer's pattern rectangles draw black.
    add(ObjectKind::Rectangle, rect_of(96, 96, 192, 192), solid_style(RED, 1, BLUE));
    add(ObjectKind::PictureTextBox, rect_of(96, 288, 384, 336), text_style(BLACK), text_block("Inches"), 1);
    EXPECT_EQ(print("Sizes"), 0);

    std::string file = printed_file();
    EXPECT_NE(file.find("1-PRINT_Sizes.pdf"), std::string::npos) << file;
    std::string info = output_of("pdfinfo '" + file + "'");
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;

    testing_support::TempDir scratch;
    PageImage image = render_pdf_page(file, 1, PAGE_DPI, scratch.path());
    ASSERT_EQ(image.width, 2550);
    // The border is one screen pixel, about 3 page pixels, on each side.
    EXPECT_EQ(image.pixel(299, 450), RGB_WHITE);
    EXPECT_EQ(image.pixel(301, 450), RGB_BLACK);
    EXPECT_EQ(image.pixel(306, 450), RGB_RED);
    EXPECT_EQ(image.pixel(594, 450), RGB_RED);
    EXPECT_EQ(image.pixel(598, 450), RGB_BLACK);
    EXPECT_EQ(image.pixel(601, 450), RGB_WHITE);
    EXPECT_EQ(image.pixel(450, 299), RGB_WHITE);
    EXPECT_EQ(image.pixel(450, 598), RGB_BLACK);

    std::vector<PdfWord> words = pdf_words(file);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "Inches");
    // At 72 points to the inch: the box's left edge at 1 inch, its top at 3.
    EXPECT_NEAR(words[0].x_min, 72, 2);
    EXPECT_GE(words[0].y_min, 216);
    EXPECT_LT(words[0].y_max, 216 + 36);
}

TEST_F(FormPrinting, EveryDrawnKindPrints)
{
    ObjectStyle round = solid_style(GREEN, 0);
    add(ObjectKind::RoundRectangle, rect_of(0, 0, 96, 96), round);
    add(ObjectKind::Ellipse, rect_of(96, 0, 192, 96), solid_style(BLUE, 0));
    add(ObjectKind::Line, rect_of(192, 0, 288, 96), solid_style(BLACK, 2), 0, 0);
    add(ObjectKind::Line, rect_of(288, 0, 384, 96), solid_style(BLACK, 2), 0, 1);
    add(ObjectKind::Rectangle, rect_of(0, 96, 192, 144), solid_style(YELLOW, 0), text_block("Shape &text"));
    add(ObjectKind::PictureTextBox, rect_of(192, 96, 288, 192), solid_style(WHITE));
    add(ObjectKind::ScrollBar, rect_of(288, 96, 384, 192), solid_style(RED));

    add(ObjectKind::PictureTextBox, rect_of(0, 192, 97, 289), solid_style(WHITE), red_quarter_metafile(),
        PICTURE_METAFILE);
    FieldValue field = text_field("Lovelace", 1);
    add(ObjectKind::DataField, rect_of(96, 192, 384, 240), &field, sizeof field, text_block("Name"));
    ASSERT_EQ(print(), 0);

    PageImage image = printed_page();
    EXPECT_EQ(image.pixel(page(48), page(48)), RGB_GREEN) << "round rectangle";
    EXPECT_EQ(image.pixel(page(2), page(2)), RGB_WHITE) << "its round corner";
    EXPECT_EQ(image.pixel(page(144), page(48)), RGB_BLUE) << "ellipse";
    EXPECT_EQ(image.pixel(page(98), page(4)), RGB_WHITE) << "outside the ellipse";
    EXPECT_EQ(image.pixel(page(240), page(48)), RGB_BLACK) << "line from top-left";
    EXPECT_EQ(image.pixel(page(288 + 24), page(72)), RGB_BLACK) << "line from top-right";
    EXPECT_EQ(image.pixel(page(288 + 72), page(72)), RGB_WHITE);
    EXPECT_EQ(image.pixel(page(10), page(140)), 0xFFFF00) << "rectangle";
    int frame = darkest_near(image, page(192), page(140));
    EXPECT_TRUE(frame > 0x40 && frame < 0xC0) << "the gray frame of an empty box: " << frame;
    EXPECT_EQ(image.pixel(page(240), page(140)), RGB_WHITE);
    EXPECT_LT(darkest_near(image, page(288), page(140)), 0x40) << "a scroll bar's black outline";
    EXPECT_EQ(image.pixel(page(336), page(140)), RGB_WHITE) << "and its white inside";
    EXPECT_EQ(image.pixel(page(20), page(212)), RGB_RED) << "metafile";
    EXPECT_EQ(image.pixel(page(80), page(270)), RGB_WHITE);
    EXPECT_EQ(image.pixel(page(96) + 1, page(216)), RGB_BLACK) << "the field's frame, a pattern rectangle";

    std::vector<std::string> texts;
    for (const PdfWord& word : pdf_words(printed_file()))
        texts.push_back(word.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Shape", "text", "Name", "Lovelace"}));
}

TEST_F(FormPrinting, ADataFieldsLabelStandsLeftOfItsValue)
{
    FieldValue field = text_field("Lovelace", 0);
    add(ObjectKind::DataField, rect_of(96, 96, 384, 144), &field, sizeof field, text_block("Name"));
    ASSERT_EQ(print(), 0);
    std::vector<PdfWord> words = pdf_words(printed_file());
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "Name");
    EXPECT_EQ(words[1].text, "Lovelace");
    EXPECT_NEAR(words[0].x_min, 72 + 1, 2) << "one screen pixel inside the field";
    EXPECT_GT(words[1].x_min, words[0].x_max);
    // Both on the field's middle line, which lies 1.25 inch down.
    for (const PdfWord& word : words)
        EXPECT_NEAR((word.y_min + word.y_max) / 2, 90, 3) << word.text;
}

// Four graphics bands after a text band: a shape across a band boundary is
// whole, a vertical Line (its rectangle empty) runs through every band, a
// hidden object is not there, and a text comes out once.
TEST_F(FormPrinting, BandsDrawObjectsWholeAndLinesInEveryBand)
{
    set_printer("4", "1", "1", "1");
    // A band is 11/4 inch: 264 screen pixels.
    add(ObjectKind::Rectangle, rect_of(96, 200, 192, 330), solid_style(RED, 0));
    add(ObjectKind::Line, rect_of(400, 0, 400, 1000), solid_style(BLACK, 1));
    int hidden = add(ObjectKind::Rectangle, rect_of(200, 200, 300, 300), solid_style(BLUE, 0));
    set_flags(hidden, OBJECT_HIDDEN);
    add(ObjectKind::PictureTextBox, rect_of(96, 250, 384, 290), text_style(BLACK), text_block("Across"), 1);
    ASSERT_EQ(print(), 0);

    PageImage image = printed_page();
    int boundary = 3300 / 4;
    EXPECT_EQ(image.pixel(page(144), boundary - 5), RGB_RED);
    EXPECT_EQ(image.pixel(page(144), boundary + 5), RGB_RED);
    EXPECT_EQ(image.pixel(page(144), page(329)), RGB_RED);
    for (int y : {10, 900, 1700, 2500, 3100})
        EXPECT_EQ(image.pixel(page(400) + 1, y), RGB_BLACK) << "the line at " << y;
    EXPECT_EQ(image.pixel(page(250), page(250)), RGB_WHITE) << "the hidden rectangle";

    std::vector<PdfWord> words = pdf_words(printed_file());
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "Across");
}

// Plain sides go through the graphics bands in the border colour, or as
// black pattern rectangles on a printer that has them; a 3-D edge keeps its
// colours either way.
TEST_F(FormPrinting, PlainSidesPrintInTheirColourOrBlackThroughPatternRectangles)
{
    const struct {
        const char* pattern_rects;
        long sides;
    } cases[] = {{"0", RGB_BLUE}, {"1", RGB_BLACK}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern_rects);
        set_printer("3", "1", c.pattern_rects, "1");
        // A band is 1100 page pixels, 352 screen pixels, high.
        add(ObjectKind::Rectangle, rect_of(96, 96, 192, 400), solid_style(RED, 4, BLUE));
        add(ObjectKind::Rectangle, rect_of(288, 96, 384, 192),
            solid_style(RED, 4, BLUE, FRAME_SIDES_ONLY | FRAME_LEFT | FRAME_BOTTOM));
        add(ObjectKind::Rectangle, rect_of(480, 96, 576, 192), solid_style(RED, 4, BLUE, FRAME_SUNKEN));
        ASSERT_EQ(print(), 0);
        PageImage image = printed_page();
        std::filesystem::remove(printed_file());
        for (int y : {150, 380}) {
            EXPECT_EQ(image.pixel(page(96) + 4, page(y)), c.sides) << "left side at " << y;
            EXPECT_EQ(image.pixel(page(192) - 5, page(y)), c.sides) << "right side at " << y;
            EXPECT_EQ(image.pixel(page(144), page(y)), RGB_RED) << "inside at " << y;
        }
        EXPECT_EQ(image.pixel(page(144), page(96) + 4), c.sides) << "top";
        EXPECT_EQ(image.pixel(page(144), page(400) - 5), c.sides) << "bottom";
        EXPECT_EQ(image.pixel(page(288) + 4, page(144)), c.sides) << "chosen left";
        EXPECT_EQ(image.pixel(page(336), page(192) - 5), c.sides) << "chosen bottom";
        EXPECT_EQ(image.pixel(page(336), page(96) + 4), RGB_RED) << "no top";
        EXPECT_EQ(image.pixel(page(384) - 5, page(144)), RGB_RED) << "no right";
        EXPECT_EQ(image.pixel(page(480) + 4, page(144)), RGB_BLUE) << "sunken edge, dark side";
        EXPECT_EQ(image.pixel(page(576) - 5, page(144)), RGB_WHITE) << "sunken edge, light side";
        EXPECT_EQ(image.pixel(page(528), page(144)), RGB_RED);
        close_form();
        m_record = new_form_record();
    }
}

// A bitmap twice as wide as its one-inch box prints one inch by half an
// inch, centred, through either road to the printer.
TEST_F(FormPrinting, ALargeBitmapShrinksKeepingItsShapeOnBothRoads)
{
    for (const char* dibs : {"1", "0"}) {
        SCOPED_TRACE(dibs);
        set_printer("2", "1", "1", dibs);
        add(ObjectKind::PictureTextBox, rect_of(96, 96, 192, 192), solid_style(WHITE), two_colour_bitmap(192, 96),
            PICTURE_BITMAP);
        ASSERT_EQ(print(), 0);
        PageImage image = printed_page();
        std::filesystem::remove(printed_file());
        EXPECT_EQ(image.pixel(310, 450), RGB_RED);
        EXPECT_EQ(image.pixel(590, 450), RGB_BLUE);
        EXPECT_EQ(image.pixel(450, 370), RGB_WHITE) << "above the half-inch picture";
        EXPECT_EQ(image.pixel(310, 380), RGB_RED);
        EXPECT_EQ(image.pixel(310, 520), RGB_RED);
        EXPECT_EQ(image.pixel(310, 530), RGB_WHITE) << "below it";
        close_form();
        m_record = new_form_record();
    }
}

TEST_F(FormPrinting, APrintActionPrintsTheForm)
{
    show();
    leave_action_guard();
    add(ObjectKind::Rectangle, rect_of(96, 96, 192, 192), solid_style(RED, 0));
    int button = append_object(ObjectKind::Button, "Print");
    FormObject object = object_at(m_record, button);
    object.event_mask = EVENT_CLICK;
    std::vector<char> action(ACTION_ARGUMENT_OFFSET + 1, '\0');
    std::memcpy(action.data(), "PRINT", 5);
    object.action = block_of(action.data(), action.size());
    set_object(m_record, button, object);

    run_object_action(m_form, button, EVENT_CLICK);
    std::string file = printed_file();
    EXPECT_NE(file.find("1-PRINT_.pdf"), std::string::npos) << "titled \"PRINT \": " << file;
    EXPECT_EQ(pdf_page_count(file), 1);
    EXPECT_EQ(print_dialog, 0);
    EXPECT_TRUE(IsWindowEnabled(m_form));
}

TEST_F(FormPrinting, CancelClosesTheDialogAndLeavesNoFile)
{
    set_printer("4", "0", "1", "1");
    add(ObjectKind::Rectangle, rect_of(96, 96, 192, 192), solid_style(RED, 0));
    show();
    int result;
    {
        PumpedAction cancel([] { click_button(GetDlgItem(print_dialog, IDCANCEL)); });
        result = print("Cancelled");
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(print_cancelled, 1);
    EXPECT_EQ(print_dialog, 0);
    EXPECT_EQ(FindWindow(nullptr, "PRINT"), 0) << "the dialog is gone";
    EXPECT_TRUE(IsWindowEnabled(m_form));
    EXPECT_TRUE(pdf_files(prints.path()).empty());
}

TEST_F(FormPrinting, NoPrinterOrARefusedJobReturnsOneWithoutAMessageOrAFile)
{
    add(ObjectKind::Rectangle, rect_of(96, 96, 192, 192), solid_style(RED, 0));
    show();
    size_t boxes = platform::shown_message_boxes().size();
    const char* devices[] = {"", "PDF Printer", "PDF Printer,PDF", "PDF Printer,PDF,", ",PDF,PDF:",
                             "PDF Printer, PDF,PDF:", "Other,HPPCL,LPT1:"};
    for (const char* device : devices) {
        SCOPED_TRACE(device);
        WriteProfileString("windows", "device", device);
        EXPECT_EQ(print(), 1);
        EXPECT_EQ(print_dialog, 0);
        EXPECT_TRUE(IsWindowEnabled(m_form));
    }
    WriteProfileString("windows", "device", "PDF Printer,PDF PDF:");
    EXPECT_EQ(print(), 0) << "a blank ends the driver too";
    std::filesystem::remove(printed_file());

    // An output directory below a file cannot be made: STARTDOC fails.
    std::ofstream(prints.file("plain")) << "x";
    WriteProfileString("PDF Printer", "Directory", prints.file("plain/jobs").c_str());
    EXPECT_EQ(print(), 1);
    EXPECT_TRUE(IsWindowEnabled(m_form));
    EXPECT_EQ(pdf_files(prints.path()).size(), 1u) << "only the plain file";
    EXPECT_EQ(platform::shown_message_boxes().size(), boxes);
}

} // namespace

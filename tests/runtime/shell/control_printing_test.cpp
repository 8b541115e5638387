// The printed faces of controls and tables on the PDF printer: buttons by
// type with and without their controls, lists, boxes and custom controls,
// and tables with their titles, row numbers, aligned cells, heading rows and
// picture cells, also on printers that band with and without a text band.
// Words are placed with pdftotext -bbox (points, 0.75 of a screen pixel),
// shapes by the pixels of the page at 300 dpi.
#include "form_printing_fixture.h"
#include "support/ppm_files.h"

#include "win/controls.h"
#include "win/gdi_bitmaps.h"

#include <cstring>
#include <fstream>

namespace {

constexpr double POINTS_PER_PIXEL = 0.75;
constexpr int TWIPS_PER_PIXEL = 15;

double points(int screen_pixels) { return screen_pixels * POINTS_PER_PIXEL; }
// A length in twips as page pixels at 300 dpi.
double page_of_twips(int twips) { return twips * PAGE_DPI / 1440.0; }

ControlStyle control_style(BYTE button_type = 0, DWORD window_style = 0)
{
    ControlStyle style{};
    style.head = solid_style(WHITE);
    style.head.font.lfHeight = 200;
    style.button_type = button_type;
    style.option_91 = 1;
    style.window_style = window_style;
    return style;
}

HBITMAP red_bitmap(int width, int height)
{
    std::vector<DWORD> bits(static_cast<size_t>(width) * height, 0x00FF0000);
    return CreateBitmap(width, height, 1, 32, bits.data());
}

int count_of(const std::vector<PdfWord>& words, const std::string& text)
{
    return static_cast<int>(std::count_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; }));
}

PdfWord word_named(const std::vector<PdfWord>& words, const std::string& text)
{
    for (const PdfWord& w : words)
        if (w.text == text)
            return w;
    ADD_FAILURE() << "no word " << text;
    return {};
}

bool is_red(long pixel) { return pixel >= 0 && (pixel >> 16) > 0xC0 && (pixel & 0xFFFF) < 0x4040; }

class ControlPrinting : public FormPrinting {
protected:
    int add_control(ObjectKind kind, RECT rect, const ControlStyle& style, const std::string& text,
                    const char* name = nullptr)
    {
        return add(kind, rect, &style, sizeof style, text.empty() ? 0 : text_block(text), 0, name);
    }
    // The control the form's painting gave the object.
    HWND control_of(int index)
    {
        if (!m_form)
            show();
        return object_at(m_record, index).control;
    }
    // Takes the object's control away, its text back in its data.
    void detach_control(int index, const std::string& text)
    {
        DestroyWindow(control_of(index));
        FormObject object = object_at(m_record, index);
        object.control = 0;
        if (object.data)
            GlobalFree(object.data);
        object.data = text_block(text);
        set_object(m_record, index, object);
    }
};

// A table of three rows under its titles, the row numbers 40 pixels wide
// and two columns of 100; rows of 14 points.
std::vector<BYTE> table_style(LONG weight = FW_NORMAL)
{
    std::vector<BYTE> bytes(sizeof(TableStyle) + 3 * sizeof(TableColumn));
    auto* style = reinterpret_cast<TableStyle*>(bytes.data());
    style->control = control_style();
    style->control.head.font.lfWeight = static_cast<int16_t>(weight);
    style->row_height = 14;
    style->first_visible_row = style->first_visible_column = 1;
    style->row_count = 3;
    style->column_count = 2;
    style->title_row_shown = style->row_number_column_shown = 1;
    style->grid_lines = 1;
    auto* columns = reinterpret_cast<TableColumn*>(style + 1);
    columns[0].width = 40;
    const char* titles[] = {"", "Qty", "Item"};
    for (int c = 1; c <= 2; ++c) {
        columns[c].width = 100;
        std::strcpy(columns[c].title, titles[c]);
    }
    return bytes;
}

} // namespace

TEST_F(ControlPrinting, ButtonsPrintTheFaceOfTheirType)
{
    add_control(ObjectKind::Button, rect_of(20, 20, 140, 50), control_style(0), "Push");
    int unticked = add_control(ObjectKind::Button, rect_of(20, 60, 200, 90), control_style(1, BS_CHECKBOX), "Unticked");
    int ticked = add_control(ObjectKind::Button, rect_of(20, 100, 200, 130), control_style(1, BS_CHECKBOX), "Ticked");
    int chosen = add_control(ObjectKind::Button, rect_of(20, 140, 200, 170), control_style(2, BS_RADIOBUTTON), "Chosen");
    add_control(ObjectKind::Button, rect_of(220, 20, 340, 50), control_style(4), "Picture");
    ControlStyle picture = control_style(4);
    add(ObjectKind::Button, rect_of(220, 60, 340, 110), &picture, sizeof picture, red_bitmap(40, 20), PICTURE_BITMAP);
    add_control(ObjectKind::Button, rect_of(220, 140, 340, 170), control_style(5), "Plain");
    SendMessage(control_of(ticked), BM_SETCHECK, 1, 0);
    SendMessage(control_of(chosen), BM_SETCHECK, 1, 0);
    // Checked, but without its control: an empty square.
    SendMessage(control_of(unticked), BM_SETCHECK, 1, 0);
    detach_control(unticked, "Unticked");
    EXPECT_EQ(print(), 0);

    std::vector<PdfWord> words = pdf_words(printed_file());
    for (const char* text : {"Push", "Unticked", "Ticked", "Chosen", "Picture", "Plain"})
        EXPECT_EQ(count_of(words, text), 1) << text << ": one text, no second label";
    PdfWord push = word_named(words, "Push");
    EXPECT_NEAR((push.x_min + push.x_max) / 2, points(80), 1.5) << "centred";
    // The check box's text starts 270 twips right of its box, the box 2 pixels in.
    EXPECT_NEAR(word_named(words, "Unticked").x_min, (20 * TWIPS_PER_PIXEL + 30 + 270) / 20.0, 1.0);

    PageImage image = printed_page();
    EXPECT_LT(darkest_near(image, page(80), page(20)), 0x80) << "the push button's frame";
    EXPECT_EQ(image.pixel(page(280), page(140)), RGB_WHITE) << "no frame above 4";
    EXPECT_TRUE(is_red(image.pixel(page(280), page(85)))) << "the picture button's bitmap";
    // The boxes' squares: 180 twips, their left side 2 pixels in, centred on the button.
    double box_left = page(22) + 0.5, box_centre_x = box_left + page_of_twips(90);
    const struct {
        const char* button;
        int centre_y;
        bool marked;
    } boxes[] = {{"Unticked", 75, false}, {"Ticked", 115, true}, {"Chosen", 155, true}};
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.button);
        EXPECT_LT(darkest_near(image, static_cast<int>(box_left), page(b.centre_y)), 0x80) << "the box's side";
        int centre = darkest_near(image, static_cast<int>(box_centre_x), page(b.centre_y));
        if (b.marked)
            EXPECT_LT(centre, 0x80);
        else
            EXPECT_EQ(centre, 0xFF);
    }
}

TEST_F(ControlPrinting, ListsAndBoxesPrintTheirTextsAndTheirControlsValues)
{
    add_control(ObjectKind::ListBox, rect_of(20, 20, 200, 120), control_style(0, WS_CAPTION), "Paris\r\nLyon", "Cities");
    int detached = add_control(ObjectKind::ComboBox, rect_of(220, 20, 340, 44), control_style(), "Hidden");
    int combo = add_control(ObjectKind::ComboBox, rect_of(220, 60, 340, 84), control_style(0, CBS_DROPDOWNLIST),
                            "Red\r\nGreen");
    add_control(ObjectKind::EditBox, rect_of(20, 140, 120, 230), control_style(), "one two three four five six");
    add_control(ObjectKind::InputBox, rect_of(140, 140, 400, 170), control_style(), "alpha beta gamma");
    add_control(ObjectKind::OptionList, rect_of(220, 100, 340, 130), control_style(), "Alpha\r\nBeta");
    add_control(ObjectKind::CustomControl, rect_of(20, 240, 200, 270), control_style(), "Custom");
    // The live controls hold the Edit Box's, option list's and custom
    // control's texts.
    SendMessage(control_of(combo), CB_SETCURSEL, 1, 0);
    detach_control(detached, "Hidden");
    EXPECT_EQ(print(), 0);

    std::vector<PdfWord> words = pdf_words(printed_file());
    // The caption bar: SM_CYCAPTION + 1 pixels.
    double caption_bottom = points(20 + GetSystemMetrics(SM_CYCAPTION) + 1);
    PdfWord name = word_named(words, "Cities");
    EXPECT_GT(name.y_min, points(20));
    EXPECT_LT(name.y_max, caption_bottom + 0.5);
    EXPECT_NEAR((name.x_min + name.x_max) / 2, points(110), 1.5);
    EXPECT_GT(word_named(words, "Paris").y_min, caption_bottom);
    EXPECT_LT(word_named(words, "Paris").y_min, word_named(words, "Lyon").y_min);

    EXPECT_EQ(count_of(words, "Hidden"), 0) << "a Combo Box without a control";
    EXPECT_EQ(count_of(words, "Green"), 1) << "the selected item";
    EXPECT_EQ(count_of(words, "Red"), 0);
    EXPECT_GT(word_named(words, "six").y_min, word_named(words, "one").y_min) << "the Edit Box wraps";
    EXPECT_EQ(word_named(words, "gamma").y_min, word_named(words, "alpha").y_min) << "an Input Box has one line";
    EXPECT_NEAR(word_named(words, "Alpha").x_min, (220 * TWIPS_PER_PIXEL + 30 + 180) / 20.0, 1.0);
    EXPECT_EQ(count_of(words, "Custom"), 1);

    PageImage image = printed_page();
    EXPECT_EQ(image.pixel(page(280), page(20)), RGB_WHITE) << "nothing of the Combo Box without a control";
    EXPECT_LT(darkest_near(image, page(280), page(60)), 0x80) << "the frame of the one with its control";
}

TEST_F(ControlPrinting, TableCellsPrintAlignedWithHeadingRowsAndPictures)
{
    testing_support::TempDir files;
    testing_support::write_ppm(files.file("pic.ppm"), testing_support::PixelRows(10, std::vector<COLORREF>(20, RED)));
    ASSERT_TRUE(testing_support::run_tool("ppmtobmp '" + files.file("pic.ppm") + "' > '" + files.file("PIC.BMP") + "'"));
    std::ofstream(files.file("NOTE.TXT")) << "Noted";
    std::string content = "12\tWord\r\n\x03Head\tTotal\r\n{" + files.dos_file("PIC.BMP") + "}\t{" +
                          files.dos_file("NOTE.TXT") + "}\r\n";
    std::vector<BYTE> style = table_style();
    add(ObjectKind::Table, rect_of(20, 20, 320, 200), style.data(), style.size(), text_block(content));
    EXPECT_EQ(print(), 0);

    std::string file = printed_file();
    std::vector<PdfWord> words = pdf_words(file);
    for (const char* text : {"Qty", "Item", "1", "2", "3", "12", "Word", "Head", "Total", "Noted"})
        EXPECT_EQ(count_of(words, text), 1) << text;
    // The cells start 60 pixels in (20 and the row numbers' 40); each is 2
    // pixels inside its cell, and a cell's right edge one twip further in.
    EXPECT_NEAR(word_named(words, "12").x_max, points(160 - 2), 1.0) << "a number stands right";
    EXPECT_NEAR(word_named(words, "Word").x_min, points(160 + 2), 1.0) << "a word stands left";
    EXPECT_NE(output_of("pdffonts '" + file + "'").find("LiberationSans-Bold"), std::string::npos) << "the heading row";
    PageImage image = printed_page();
    // The third row: 20 + 14 points of titles + two rows, 18.67 pixels each.
    EXPECT_TRUE(is_red(image.pixel(page(110), page(85)))) << "the picture cell";
}

// A row that the table's frame cuts prints only what lies inside the
// frame: its text, row number and grid never reach below the table.
TEST_F(ControlPrinting, ARowCutByTheFramePrintsNothingBelowIt)
{
    std::vector<BYTE> style = table_style();
    reinterpret_cast<TableStyle*>(style.data())->row_height = 40;
    // The titles and the first row take 2 x 40 points (106.7 pixels): the
    // second row starts 8 pixels above the frame's end, its text below it.
    add(ObjectKind::Table, rect_of(20, 20, 320, 135), style.data(), style.size(), text_block("12\tWord\r\n34\tCut\r\n"));
    EXPECT_EQ(print(), 0);
    PageImage image = printed_page();
    int inked = 0;
    for (int y = page(137); y < page(190); ++y)
        for (int x = page(20); x < page(320); ++x)
            inked += image.is_paper(x, y) ? 0 : 1;
    EXPECT_EQ(inked, 0) << "page pixels inked below the table";
}

TEST_F(ControlPrinting, HeadingRowsOfABoldTablePrintBoldItalic)
{
    std::vector<BYTE> style = table_style(FW_BOLD);
    add(ObjectKind::Table, rect_of(20, 20, 320, 200), style.data(), style.size(), text_block("\x03Head\tTotal\r\n"));
    EXPECT_EQ(print(), 0);
    EXPECT_NE(output_of("pdffonts '" + printed_file() + "'").find("LiberationSans-BoldItalic"), std::string::npos);
}

TEST_F(ControlPrinting, TablesPrintWholeOnPrintersThatBand)
{
    testing_support::TempDir files;
    testing_support::write_ppm(files.file("pic.ppm"), testing_support::PixelRows(10, std::vector<COLORREF>(20, RED)));
    ASSERT_TRUE(testing_support::run_tool("ppmtobmp '" + files.file("pic.ppm") + "' > '" + files.file("PIC.BMP") + "'"));
    std::string content = "12\tWord\r\n7\tMore\r\n{" + files.dos_file("PIC.BMP") + "}\tLast\r\n";
    std::vector<BYTE> style = table_style();
    // Four bands of 264 screen pixels. A table from 20 lies inside the
    // first; one from 230 has its first row across the first two.
    const struct {
        const char* name;
        const char* text_band;
        int top;
        std::vector<std::string> printed, missing;
    } cases[] = {
        {"a text band and four graphics bands", "1", 20, {"Qty", "12", "Word", "More", "Last"}, {}},
        {"four bands, the first row across two", "0", 230, {"Qty", "More", "Last"}, {"12", "Word"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        close_form();
        m_record = new_form_record();
        set_printer("4", c.text_band, "1", "1");
        add(ObjectKind::Table, rect_of(20, c.top, 320, c.top + 180), style.data(), style.size(), text_block(content));
        EXPECT_EQ(print(), 0);
        std::vector<PdfWord> words = pdf_words(printed_file());
        for (const std::string& text : c.printed)
            EXPECT_EQ(count_of(words, text), 1) << text;
        for (const std::string& text : c.missing)
            EXPECT_EQ(count_of(words, text), 0) << text;
        PageImage image = printed_page();
        int third_row_middle = c.top + 65;
        EXPECT_TRUE(is_red(image.pixel(page(110), page(third_row_middle)))) << "the picture cell";
        std::filesystem::remove(printed_file());
    }
}

// Compiled scripts printing pages through the report engine's built-ins to
// the PDF printer, and a form's objects at the job's position: pdfinfo for
// the pages, pdftotext -bbox for where each word went, pdftoppm pixels for
// shapes (at 72 dpi a point is a pixel).
#include "controls/controls.h"
#include "platform/gdi/pdf_tools.h"
#include "runtime/script/run_fixture.h"
#include "runtime/shell/form_window_fixture.h"

#include "win/profile.h"

#include <cmath>

using namespace script_test;

namespace {

// Margins of an inch: the corner inside them lies at 72 points.
constexpr double MARGIN = 72;
// A point is 20 twips. As a double it also keeps the division of the integer line height from
// being cut to whole points.
constexpr double POINT_TWIPS = 20;

// Positions are twips from the corner inside the margins: ReportCall15(720, 1440) puts Alpha 36
// points right of that corner and 72 below it. ReportCall16 takes two corners and ReportCall17 the
// line's end, while ReportCall21 takes a width and height from the current position. The test
// reads the variables afterwards; "printed" is assigned repeatedly, so its last value is the one
// checked.
const char* const two_pages = R"( ok = ReportCall9("Pages", 0, 1440, 1440)
 size = ReportCall14()
 arial = ReportCall18("Arial", 12, 0)
 before = ReportCall15(720, 1440)
 extent = ReportCall12("Alpha", 0)
 printed = ReportCall19("Alpha")
 after = ReportCall13()
 before = ReportCall15(0, 2880)
 printed = ReportCall20("Left", 0)
 printed = ReportCall20("Right", 1)
 printed = ReportCall20("Centre", 2)
 lines = ReportCall13()
 times = ReportCall18("Times New Roman", 20, 1)
 before = ReportCall15(1440, 5760)
 printed = ReportCall19("Bravo")
 red = ReportCall23(255, 0, 0)
 box = ReportCall16(1440, 7200, 4320, 8640)
 before = ReportCall15(5760, 7200)
 round = ReportCall21(2880, 1440)
 before = ReportCall15(0, 10080)
 rule = ReportCall17(9360, 10080)
 fresh = ReportCall22()
 top = ReportCall13()
 printed = ReportCall19("Charlie")
 pages = ReportCall10()
 wide = ReportCall9("Wide", 1, 720, 720)
 widesize = ReportCall14()
 printed = ReportCall20("Delta", 1)
 widepages = ReportCall10()
)";

// Returns the first word with this text, as a pointer into the given vector, which must outlive
// it. A missing word fails the test and gives null.
const PdfWord* word_named(const std::vector<PdfWord>& words, const std::string& text)
{
    for (const PdfWord& w : words)
        if (w.text == text)
            return &w;
    ADD_FAILURE() << "no word " << text;
    return nullptr;
}

// Positions and sizes come as two 16-bit halves, across in the low one and down in the high one.
// The cast to int16_t keeps the sign of each.
int low(int32_t pair) { return static_cast<int16_t>(pair & 0xFFFF); }
int high(int32_t pair) { return static_cast<int16_t>(pair >> 16); }

// Pixels are 0xRRGGBB, and a negative value is not red. Pure red 0xFF0000 passes and white
// 0xFFFFFF fails on its blue part; the limits leave room for softened edges. Green is not looked
// at.
bool is_red(long pixel) { return pixel >= 0 && (pixel >> 16) > 0xC0 && (pixel & 0xFF) < 0x80; }

} // namespace

TEST(PagePrintingScript, PrintsTextAndShapesWhereTheScriptPutThem)
{
    testing_support::TempDir dir, prints, scratch;
    // The default printer and its output directory are read from the profile, so both are set
    // before the script starts its first job. A fresh directory lets the test count the files.
    WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
    WriteProfileString("PDF Printer", "Directory", prints.path().c_str());
    Outcome out = run_main(dir, two_pages);
    ASSERT_EQ(out.result, 1) << out.fault;
    for (const char* result : {"OK", "ARIAL", "PRINTED", "TIMES", "RED", "BOX", "ROUND", "RULE", "FRESH", "WIDE"})
        EXPECT_EQ(out.long_of(result), 1) << result;
    // ReportCall22 begins the second page, where Charlie goes. The second job prints one line and
    // stays at one page.
    EXPECT_EQ(out.long_of("PAGES"), 2);
    EXPECT_EQ(out.long_of("WIDEPAGES"), 1);
    // Letter paper is 612 by 792 points, or 12240 by 15840 twips. Less an inch on both sides, 9360
    // by 12960 remain, packed as width in the low half and height in the high half. The wide job
    // swaps the two sides.
    EXPECT_EQ(out.long_of("SIZE"), MAKELONG(12240 - 2 * 1440, 15840 - 2 * 1440));
    EXPECT_EQ(out.long_of("WIDESIZE"), MAKELONG(15840 - 2 * 720, 12240 - 2 * 720));
    // Positions come back through the printer's 300 dpi: within a device unit (4.8 twips).
    int32_t after = out.long_of("AFTER"), extent = out.long_of("EXTENT");
    EXPECT_NEAR(low(after), 720 + low(extent), 5) << "the text moved the position by its width";
    EXPECT_NEAR(high(after), 1440, 5);
    EXPECT_EQ(out.long_of("TOP"), 0);
    // LINES holds the position after the Left, Right and Centre lines, which began at 2880 twips,
    // so a third of the way down from there is the height of one line.
    int line_height = (high(out.long_of("LINES")) - 2880) / 3;
    EXPECT_NEAR(line_height, high(extent), 10) << "three lines of Arial at 12 points";

    std::vector<std::string> files = pdf_files(prints.path());
    ASSERT_EQ(files.size(), 2u);
    std::sort(files.begin(), files.end()); // 1-Pages.pdf, 2-Wide.pdf
    EXPECT_EQ(pdf_page_count(files[0]), 2);
    EXPECT_NE(pdf_page_size(files[0]).find("612 x 792 pts"), std::string::npos) << pdf_page_size(files[0]);
    EXPECT_EQ(pdf_page_count(files[1]), 1);
    EXPECT_NE(pdf_page_size(files[1]).find("792 x 612 pts"), std::string::npos) << pdf_page_size(files[1]);

    // Each word's box, in points from the page's corner, within a point of
    // where the script put it.
    std::vector<PdfWord> words = pdf_words(files[0]);
    // The measured line height in points, used below to place the second and third aligned lines
    // instead of assuming a height for the font.
    double line = line_height / POINT_TWIPS;
    const struct {
        const char* word;
        int page;
        double x;     // where the edge the alignment names lies
        double y_min; // the top of the word
        char edge;    // 'L' left, 'R' right, 'C' centre
    } placed[] = {
        {"Alpha", 1, MARGIN + 36, MARGIN + 72, 'L'},
        {"Left", 1, MARGIN, MARGIN + 144, 'L'},
        {"Right", 1, 612 - MARGIN, MARGIN + 144 + line, 'R'},
        {"Centre", 1, 306, MARGIN + 144 + 2 * line, 'C'},
        {"Bravo", 1, MARGIN + 72, MARGIN + 288, 'L'},
        {"Charlie", 2, MARGIN, MARGIN, 'L'},
    };
    for (const auto& p : placed) {
        SCOPED_TRACE(p.word);
        const PdfWord* w = word_named(words, p.word);
        if (!w)
            continue;
        EXPECT_EQ(w->page, p.page);
        // The left edge, right edge or middle of the box, whichever the alignment fixes. The other
        // edges depend on the font's widths and are not compared. Centre, for instance, must have
        // its middle at 306, half of the page's 612.
        double x = p.edge == 'L' ? w->x_min : p.edge == 'R' ? w->x_max : (w->x_min + w->x_max) / 2;
        EXPECT_NEAR(x, p.x, 1.0);
        EXPECT_NEAR(w->y_min, p.y_min, 1.0);
    }
    // The sizes stand at 20 / 12 = 1.67, and 1.5 leaves room for the two typefaces having
    // different heights.
    EXPECT_GT(word_named(words, "Bravo")->y_max - word_named(words, "Bravo")->y_min,
              1.5 * (word_named(words, "Alpha")->y_max - word_named(words, "Alpha")->y_min))
        << "20 points against 12";
    std::vector<PdfWord> wide_words = pdf_words(files[1]);
    ASSERT_EQ(wide_words.size(), 1u);
    EXPECT_NEAR(wide_words[0].x_max, 792 - 36, 1.0) << "Delta right-aligned inside half-inch margins";
    EXPECT_NEAR(wide_words[0].y_min, 36, 1.0);

    // Shapes, red after the colour call. The rectangle spans 144 to 288
    // across and 432 to 504 down; the ellipse 360 to 504 across, the same
    // height; the rule runs at 576 from 72 to 540.
    PageImage page = render_pdf_page(files[0], 1, 72, scratch.path());
    // At 72 dpi the page is as many pixels wide as it has points, so the table below can use point
    // coordinates directly.
    ASSERT_EQ(page.width, 612);
    const struct {
        const char* where;
        int x, y;
        // True where a line has to pass and false where bare paper must show. The points inside
        // the shapes tell an outline from a filled shape, and the one at 364, 436 lies in the
        // ellipse's bounding box but outside its curve.
        bool inked;
    } pixels[] = {
        {"rectangle left side", 144, 468, true},   {"rectangle right side", 288, 468, true},
        {"rectangle top", 216, 432, true},         {"rectangle bottom", 216, 504, true},
        {"inside the rectangle", 216, 468, false}, {"left of the rectangle", 140, 468, false},
        {"ellipse left", 360, 468, true},          {"ellipse right", 504, 468, true},
        {"ellipse top", 432, 432, true},           {"ellipse bottom", 432, 504, true},
        {"inside the ellipse", 432, 468, false},   {"ellipse's corner box", 364, 436, false},
        {"rule middle", 306, 576, true},           {"rule start", 74, 576, true},
        {"rule end", 538, 576, true},              {"above the rule", 306, 572, false},
        {"past the rule", 546, 576, false},
    };
    for (const auto& p : pixels) {
        SCOPED_TRACE(p.where);
        // An outline is thin and may be drawn a pixel beside the computed place, so inked points
        // accept the darkest pixel nearby, while paper points are tested exactly.
        if (p.inked)
            EXPECT_TRUE(is_red(page.darkest_near(p.x, p.y))) << std::hex << page.darkest_near(p.x, p.y);
        else
            EXPECT_TRUE(page.is_paper(p.x, p.y)) << std::hex << page.pixel(p.x, p.y);
    }
}

namespace {

class PrintedObjectsScript : public FormWindowTest {};

} // namespace

// Prints three objects of an open form by name and checks that each lands at the job's current
// position, not at its place on the form, and that the position then moves right by the object's
// width.
TEST_F(PrintedObjectsScript, ObjectsPrintAtTheJobsPositionAndMoveItAlong)
{
    testing_support::TempDir prints, scratch;
    WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
    WriteProfileString("PDF Printer", "Directory", prints.path().c_str());
    std::string file = write_form("OBJECTS.ZNL", {10, 20, 510, 420}, [](HGLOBAL* record) {
        // An inch by half an inch, and a button of 90 by 30 pixels.
        const struct {
            ObjectKind kind;
            const char* name;
            RECT rect;
        } objects[] = {{ObjectKind::Rectangle, "Box", {10, 10, 106, 58}},
                       {ObjectKind::Button, "Ok", {10, 70, 100, 100}},
                       {ObjectKind::MenuItem, "Main", {0, 0, 0, 0}}};
        for (const auto& o : objects) {
            int index = add_object(record, o.kind, o.name);
            // Sets the defaults of the kind first, since the rectangle and style given below
            // replace parts of them. The object is edited as a copy, so set_object has to write it
            // back.
            init_object_properties(*record, kind_code(o.kind), static_cast<int16_t>(index));
            FormObject object = object_at(*record, index);
            object.rect = o.rect;
            if (o.kind == ObjectKind::Rectangle) {
                ObjectStyle red{};
                red.fill_pattern = 42;
                red.fill_color = RGB(255, 0, 0);
                // With no border the red fill alone marks the box, so the pixel checks near its
                // edges do not meet a line of another colour.
                red.border_pen.lopnStyle = PS_NULL;
                object.style = block_of(&red, sizeof red);
            }
            set_object(*record, index, object);
        }
    });
    HWND form = create_form_window(main_window, file.c_str(), FORM_OPEN_START);
    ASSERT_NE(form, 0);
    // The form is passed along so that PrintObject can find the names on it. The job's position is
    // set to half an inch inside the margins, which is 1.5 inches from the paper's edge.
    Outcome out = run_main(m_dir,
                           " ok = ReportCall9(\"Objects\", 0, 1440, 1440)\n"
                           " moved = ReportCall15(720, 720)\n"
                           " box = PrintObject(\"Box\")\n"
                           " at = ReportCall13()\n"
                           " button = PrintObject(\"Ok\")\n"
                           " after = ReportCall13()\n"
                           " group = PrintObject(\"Main\")\n"
                           " pages = ReportCall10()\n",
                           form);
    // Closed before the first assertion that can leave the test, so a failed run does not keep the
    // window open.
    DestroyWindow(form);
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("OK"), 1);
    EXPECT_EQ(out.long_of("BOX"), 1);
    EXPECT_EQ(out.long_of("BUTTON"), 1);
    EXPECT_EQ(out.long_of("GROUP"), 0) << "a Menu Item has no printed face";
    EXPECT_EQ(out.long_of("PAGES"), 1);
    // Through the printer's 300 dpi, within a device unit (4.8 twips).
    int32_t at = out.long_of("AT"), after = out.long_of("AFTER");
    // The box is 106 - 10 = 96 pixels wide, an inch at 96 dpi or 1440 twips. The position moves
    // across by that much and stays at the top, ready for the next object beside it.
    EXPECT_NEAR(low(at), 720 + 1440, 5) << "the box's right edge";
    EXPECT_NEAR(high(at), 720, 5) << "at its top";
    // The button starts where the box ended and adds its 90 pixels at 15 twips each, 1350 in all.
    EXPECT_NEAR(low(after), 720 + 1440 + 90 * 15, 5);
    EXPECT_NEAR(high(after), 720, 5);

    std::vector<std::string> files = pdf_files(prints.path());
    ASSERT_EQ(files.size(), 1u);
    // Rendered at the printer's own 300 dpi, so a pixel is one device unit.
    PageImage page = render_pdf_page(files[0], 1, 300, scratch.path());
    // The red box from 1.5 inches (450 device units) on both axes, an inch
    // wide and half an inch high.
    EXPECT_TRUE(is_red(page.pixel(460, 460)));
    // The box covers 450 to 750 across and 450 to 600 down; this point lies 10 units inside its
    // far corner.
    EXPECT_TRUE(is_red(page.pixel(740, 590)));
    EXPECT_TRUE(page.is_paper(440, 460));
    EXPECT_TRUE(page.is_paper(460, 440));
    // Ten units past the box's right edge, within the space of the button printed beside it, where
    // paper is expected and no red may spill over.
    EXPECT_TRUE(page.is_paper(760, 460));
}

// The report form's property forms, each opened over a layout as the report
// form's buttons open them and worked through the form driver: the page
// form, the column form and the label form.
#include "querypad/report/report_form_fixture.h"

#include "user/message_box_answers.h"

#include "win/profile.h"
#include "win/user.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::Layout;
using testing_support::Lines;

// The property that reads an object's text-drawing flags.
constexpr int32_t TEXT_FORMAT_PROPERTY = 22;

// These tests put a layout into the report form, queue keys and clicks on the driver, and compare
// what a property form applied with the report form's objects and with the description lines from
// written(). Steps only run at run(), so a check of a form that is still up sits in a then() step,
// while a check after run() sees what the closed form left behind. Forms show widths in characters
// and "table" holds them in pixels of the column's font. A style text is the font number and an
// alignment code: 0 left, 1 right, 2 centre.
class ReportPropertyForms : public testing_support::ReportFormRun {
protected:
    // Queues the opening of the form at the report form's object, as its
    // button opens it; the steps queued after run while it is up.
    void open_form(int16_t anchor, const char* form)
    {
        // A local copy lets the queued step carry the handle by value rather than reach back into
        // the fixture when it runs.
        HWND opener = report;
        driver.then([opener, anchor, form] { open_builder_popup(opener, anchor, form, PopupWait::Modal); });
    }
    // Replaces the text of an edit box of the form by keys.
    void retype(const char* form, const char* object, const std::string& text)
    {
        // Backspace only deletes to the left, so End first puts the caret behind the text. The 40
        // backspaces set the limit: a longer text would keep its beginning in front of what is
        // typed.
        driver.click(form, object).key(VK_END);
        for (int i = 0; i < 40; ++i)
            driver.key(VK_BACK);
        driver.type(form, object, text);
    }
    // Reads the open form, so it belongs inside a queued step. The texts come as left, right, top,
    // bottom, which is not the order of the MARGINS line in the description.
    Lines margins(const char* form) const
    {
        Lines texts;
        for (const char* margin : {"lmargin", "rmargin", "tmargin", "bmargin"})
            texts.push_back(driver.value(form, margin));
        return texts;
    }
};

// The margins go from inches to centimetres and back before OK, so the applied texts show both
// conversions and the three decimals they leave: "0.5" becomes 1.270 and returns as 0.500.
TEST_F(ReportPropertyForms, PageFormConvertsTheMarginsBetweenUnitsAndAppliesThem)
{
    Layout layout;
    layout.left = "0.5", layout.right = "0.25", layout.top = "1", layout.bottom = "2";
    set_layout(layout);
    open_form(31, "sqlpage");
    // click_item counts items from 0, while api_get_current_row counts from 1: item 1 of "unit" is
    // centimetres and reads back as row 2. Each margin is multiplied by 2.54, as 0.25 to 0.635.
    driver.click_item("sqlpage", "unit", 1).then([this] {
        EXPECT_EQ(margins("sqlpage"), (Lines{"1.270", "0.635", "2.540", "5.080"}));
    });
    driver.click_item("sqlpage", "unit", 0).then([this] {
        EXPECT_EQ(margins("sqlpage"), (Lines{"0.500", "0.250", "1.000", "2.000"}));
    });
    driver.click_item("sqlpage", "orientation", 1).click("sqlpage", "ok").run();
    ASSERT_EQ(driver.form("sqlpage"), 0);
    EXPECT_EQ(text("orientation"), "L");
    EXPECT_EQ(text("measurement"), "I");
    Lines lines = written();
    EXPECT_EQ(lines[9], "\tLANDSCAPE");
    // The description orders the margins left, top, right, bottom, so the right margin 0.250
    // stands third.
    EXPECT_EQ(lines[10], "\tMARGINS 0.500 1.000 0.250 2.000");
    EXPECT_EQ(lines[11], "\tINCH");

    // Opened again: it shows what it applied; Cancel leaves the layout.
    open_form(31, "sqlpage");
    driver.then([this] {
        HWND page = driver.form("sqlpage");
        EXPECT_EQ(api_get_current_row(page, "orientation"), 2);
        EXPECT_EQ(api_get_current_row(page, "unit"), 1);
    });
    driver.click_item("sqlpage", "unit", 1).click("sqlpage", "cancel").run();
    EXPECT_EQ(text("measurement"), "I");
    open_form(31, "sqlpage");
    driver.click_item("sqlpage", "unit", 1).click("sqlpage", "ok").run();
    EXPECT_EQ(text("measurement"), "C");
    // The inch margins applied before are converted once more: 0.500, 1.000, 0.250 and 2.000 times
    // 2.54.
    EXPECT_EQ(written()[10], "\tMARGINS 1.270 2.540 0.635 5.080");
}

// Two columns are edited in one visit to the form, and the titles' common style with them. Moving
// to another column must not lose the edits of the one left, and a new font must change the pixel
// width even for the same count of characters.
TEST_F(ReportPropertyForms, ColumnFormChangesATitleAFontAndAWidth)
{
    // The entry names device, driver and port. It is set before the font list is built, so that a
    // default printer is there by then.
    WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
    ASSERT_EQ(build_font_list(report), 1);
    set_report_font_slot(1, {"Arial", 10, 0});
    set_report_font_slot(3, {"Courier New", 12, 0});
    int16_t narrow = font_slot_char_width(1), wide = font_slot_char_width(3);
    ASSERT_GT(narrow, 0);
    // With equal character widths the pixel check at the end could not tell font 3 from font 1.
    ASSERT_GT(wide, narrow);
    Layout layout;
    // The last value is a width in pixels, given as characters times the width of font 1, so the
    // form should show 20 and 8.
    layout.columns = {{"Region", "1 0", "", 20 * narrow}, {"Year", "1 2", "", 8 * narrow}};
    layout.title_style = "1 0";
    set_layout(layout);
    // The current cell chooses the column the form opens on: column 2, "Year".
    api_set_position(report, "table", 1, 2);

    open_form(106, "sqlcol");
    driver.then([this] {
        EXPECT_EQ(driver.value("sqlcol", "input"), "Year");
        EXPECT_EQ(driver.value("sqlcol", "width"), "8.000000");
        HWND form = driver.form("sqlcol");
        EXPECT_EQ(api_get_current_row(form, "collist"), 2);
        // The list runs left, centre, right, so centre is row 2 here and its style code is also 2.
        // Right is where they part: item 2 of the list, but code 1.
        EXPECT_EQ(api_get_current_row(form, "alignments"), 2) << "centre";
        char font[64] = "";
        api_get_value(form, "fonts", font, 3, 1);
        EXPECT_STREQ(font, "3- Courier New 12 ");
    });
    retype("sqlcol", "input", "Years");
    // Return in the edit carries the typed title into the column list while the form stays open.
    driver.key(VK_RETURN).then([this] {
        char item[64] = "";
        api_get_value(driver.form("sqlcol"), "collist", item, 2, 1);
        EXPECT_STREQ(item, "Years");
    });
    // Item 2 of each list: font 3 and right alignment, which the style cell stores as "3 1".
    driver.click_item("sqlcol", "fonts", 2).click_item("sqlcol", "alignments", 2);
    retype("sqlcol", "width", "30");
    // Another column: the edits of the first are kept.
    driver.click_item("sqlcol", "collist", 0).then([this] {
        EXPECT_EQ(driver.value("sqlcol", "input"), "Region");
        EXPECT_EQ(driver.value("sqlcol", "width"), "20.000000");
    });
    driver.click_item("sqlcol", "titlesfont", 1).click_item("sqlcol", "titlesalign", 2).click("sqlcol", "ok").run();
    ASSERT_EQ(driver.form("sqlcol"), 0);
    EXPECT_EQ(row_of("table", 1), "Region|Years");
    EXPECT_EQ(row_of("styles", 1), "1 0|3 1");
    EXPECT_EQ(api_get_column_width(report, "table", 1), 20 * narrow);
    // The 30 characters are measured in the column's new font 3. The first column keeps 20 times
    // the width of font 1, although the titles now print in font 2.
    EXPECT_EQ(api_get_column_width(report, "table", 2), 30 * wide);
    EXPECT_EQ(text("titlestyle"), "2 1");
    Lines lines = written();
    // The titles' own font and alignment stand on the line before the columns, each of which then
    // names its own.
    EXPECT_EQ(lines[20], "\tFONT 2 RIGHT");
    EXPECT_EQ(lines[21], "\t1 \"Region\" FONT 1 LEFT WIDTH 20 ");
    EXPECT_EQ(lines[22], "\t2 \"Years\" FONT 3 RIGHT WIDTH 30 ");
}

// A break cell packs a marker, a label and an aggregate tag into one text, as in ">> Sub[sum]".
// The form shows and edits only the label, and puts marker and tag back around it on OK.
TEST_F(ReportPropertyForms, LabelFormRefusesMarkersAndTagsAndKeepsTheCellsOwn)
{
    Layout layout;
    layout.columns = {{"Region", "1 0", "ASC"}, {"Amount", "1 1", ""}};
    layout.break_rows = {{">> Sub[sum]", "[count]"}};
    // Row 2, column 1 gets font 4 and left alignment, a font unlike the break row's, so that the
    // two can be told apart below.
    layout.label_styles = {"2,1=4 0"};
    set_layout(layout);
    api_set_position(report, "table", 2, 1);
    open_form(112, "sqllab");
    driver.then([this] {
        EXPECT_EQ(driver.value("sqllab", "input"), "Sub");
        HWND form = driver.form("sqllab");
        // The cell's style names font 4, yet the list stands on font 2: the form takes the font
        // from the break row and only the alignment from the cell.
        EXPECT_EQ(api_get_current_row(form, "fonts"), 2) << "the break row's font";
        EXPECT_EQ(api_get_current_row(form, "alignments"), 1) << "left";
    });
    // The marker is refused at the end as well as at the front, and a tag in capitals or with
    // blanks inside its brackets counts as a tag too.
    for (const char* refused : {"Total >>", "[sum] of", "All [SUM]", "All [ Max ]"}) {
        retype("sqllab", "input", refused);
        // The answer is queued ahead of the click, because the box comes up while the click is
        // being handled. The text is captured by value, since the step runs after the loop has
        // moved on.
        driver.answer_message_box(IDOK).click("sqllab", "ok").then([this, refused] {
            SCOPED_TRACE(refused);
            ASSERT_FALSE(platform::shown_message_boxes().empty());
            EXPECT_EQ(platform::shown_message_boxes().back().caption, "Inval label");
            EXPECT_EQ(platform::shown_message_boxes().back().text,
                      "Label text may neither contain \">>\" nor \"[aggregate]\"");
            EXPECT_NE(driver.form("sqllab"), 0) << "the form stays open";
        });
    }
    // Brackets that name no aggregate are the label's own.
    retype("sqllab", "input", "Total [EUR]");
    driver.click_item("sqllab", "fonts", 2).click_item("sqllab", "alignments", 2).click("sqllab", "ok").run();
    ASSERT_EQ(driver.form("sqllab"), 0);
    EXPECT_EQ(cell("table", 2, 1), ">> Total [EUR][sum]");
    EXPECT_EQ(cell("styles", 2, 1), "4 1");
    // The chosen font 3 goes to the break row's entry, the first for table row 2, while the 4 in
    // the cell's style stays and only its alignment changes.
    EXPECT_EQ(cell("computefonts", 1, 1), "3");
    EXPECT_EQ(cell("table", 2, 2), "[count]");

    // A label of a cell with only a tag, and no label at all.
    api_set_position(report, "table", 2, 2);
    open_form(112, "sqllab");
    retype("sqllab", "input", "Rows");
    driver.click("sqllab", "ok").run();
    // This cell had no ">>" marker, so none is added; the tag follows the label directly.
    EXPECT_EQ(cell("table", 2, 2), "Rows[count]");
}

// The report engine keeps titles, the header and the footer to 127
// characters and labels to 63: the forms take no more, so what they apply
// is what a saved description opens with again.
TEST_F(ReportPropertyForms, TextFormsTakeNoMoreThanTheReportKeeps)
{
    const struct {
        const char* form;
        int16_t anchor; // the report form's object that opens it
        int16_t row;    // the current cell of "table"
        const char* object;
        size_t limit;
    } cases[] = {
        {"sqlhead", 110, 1, "pageheader", 127},
        {"sqlhead", 114, 1, "pagefooter", 127},
        {"sqlcol", 106, 1, "table", 127},
        {"sqllab", 112, 2, "table", 63},
    };
    // Longer than both limits, so each form has something to cut.
    const std::string typed(140, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.object);
        Layout layout;
        layout.columns = {{"Region", "1 0", "ASC"}};
        set_layout(layout);
        api_set_position(report, "table", c.row, 1);
        // The header and the footer share one form and are opened by their own buttons; for them
        // the anchor number only selects which button to click.
        if (c.anchor == 110 || c.anchor == 114)
            driver.click("sqlrep", c.anchor == 110 ? "pageheader" : "pagefooter");
        else
            open_form(c.anchor, c.form);
        retype(c.form, "input", typed);
        driver.click(c.form, "ok").run();
        ASSERT_EQ(driver.form(c.form), 0);
        // A table cell may carry a marker around its text, so only the label part is measured
        // against the limit.
        std::string applied = std::string(c.object) == "table" ? split_break_cell(cell("table", c.row, 1)).label
                                                               : text(c.object);
        EXPECT_EQ(applied, typed.substr(0, c.limit));
    }
}

// A title or a label is one cell of "table": one holding the data
// separator would end there and spread the rest over the cells after it.
// The forms beep and stay open; the layout keeps what it had.
TEST_F(ReportPropertyForms, TitleAndLabelFormsRefuseTheDataSeparator)
{
    const struct {
        const char* form;
        int16_t anchor, row;
    } cases[] = {{"sqlcol", 106, 1}, {"sqllab", 112, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        Layout layout;
        layout.columns = {{"Region", "1 0", "ASC"}, {"Amount", "1 1", ""}};
        layout.break_rows = {{">> Sub", "[sum]"}};
        set_layout(layout);
        api_set_position(report, "table", c.row, 1);
        // The count is taken before the steps run, so the step can ask for exactly one more beep,
        // whatever came earlier.
        size_t beeps = platform::message_beeps().size();
        open_form(c.anchor, c.form);
        retype(c.form, "input", "Sales;net");
        driver.click(c.form, "ok").then([this, c, beeps] {
            EXPECT_EQ(platform::message_beeps().size(), beeps + 1);
            EXPECT_NE(driver.form(c.form), 0) << "the form stays open";
            EXPECT_EQ(row_of("table", 1), "Region|Amount");
            EXPECT_EQ(row_of("table", 2), ">> Sub|[sum]");
        });
        retype(c.form, "input", "Sales net");
        driver.click(c.form, "ok").run();
        EXPECT_EQ(driver.form(c.form), 0);
        // The same visit then accepts a text without the separator, which shows that the refusal
        // left the form usable. The marker and the neighbouring cell stay as they were.
        EXPECT_EQ(row_of("table", c.row), c.row == 1 ? "Sales net|Amount" : ">> Sales net|[sum]");
    }
}

// One form serves both texts, and its caption and contents follow the button that opened it. Each
// edit must reach only its own text and style.
TEST_F(ReportPropertyForms, HeaderFormEditsTheHeaderOrTheFooterTextAndAlignment)
{
    Layout layout;
    layout.header = "Monthly", layout.header_style = "2 2", layout.footer = "End", layout.footer_style = "1 0";
    set_layout(layout);
    driver.click("sqlrep", "pageheader").then([this] {
        EXPECT_EQ(driver.caption("sqlhead"), "Header Style...");
        EXPECT_EQ(driver.value("sqlhead", "input"), "Monthly");
        HWND form = driver.form("sqlhead");
        EXPECT_EQ(api_get_current_row(form, "fonts"), 2);
        EXPECT_EQ(api_get_current_row(form, "alignments"), 2) << "centre";
    });
    retype("sqlhead", "input", "Quarterly");
    driver.click_item("sqlhead", "fonts", 0).click_item("sqlhead", "alignments", 2).click("sqlhead", "ok").run();
    ASSERT_EQ(driver.form("sqlhead"), 0);
    EXPECT_EQ(text("pageheader"), "Quarterly");
    EXPECT_EQ(text("headerstyle"), "1 1");
    // The drawing flags number alignments differently from the style text: right is 2 here and 1
    // in "headerstyle", centre is 1 here and 2 in the style.
    EXPECT_EQ(api_get_property(report, "pageheader", TEXT_FORMAT_PROPERTY), 2) << "drawn right-aligned";

    driver.click("sqlrep", "pagefooter").then([this] {
        EXPECT_EQ(driver.caption("sqlhead"), "Footer Style...");
        EXPECT_EQ(driver.value("sqlhead", "input"), "End");
    });
    driver.click_item("sqlhead", "alignments", 1).click("sqlhead", "ok").run();
    EXPECT_EQ(text("pagefooter"), "End");
    // Only the alignment was clicked: the font stays 1, and item 1, centre, is stored as code 2.
    EXPECT_EQ(text("footerstyle"), "1 2");
    EXPECT_EQ(api_get_property(report, "pagefooter", TEXT_FORMAT_PROPERTY), 1) << "drawn centred";
    Lines lines = written();
    EXPECT_EQ(lines[13], "\t\t\"Quarterly\"");
    EXPECT_EQ(lines[14], "\t\tFONT 1 RIGHT");
    EXPECT_EQ(lines[16], "\t\t\"End\"");
    EXPECT_EQ(lines[17], "\t\tFONT 1 CENTER");
}

} // namespace

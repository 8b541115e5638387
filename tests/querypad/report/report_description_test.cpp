// The report form "sqlrep" of QUERYPAD.ZNR, opened from the query window as
// its Report button opens it: a layout written as a report description line
// by line, descriptions read back into the layout, and the form's Open,
// Save, Save As and Close driven through the form driver.
#include "querypad/report/report_form_fixture.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include "native_api.h"
#include "shell/shell.h"

#include "win/dialogs.h"
#include "win/kernel_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using testing_support::Layout;
using testing_support::load_fonts;
using testing_support::TempDir;
using testing_support::Lines;

// Four fonts with every style word.
const char* const four_fonts = "       REPORT   LAYOUT\r\nFONTS\r\n"
                               "\t1 \"Arial\" 12 BOLD UNDERLINE \r\n"
                               "\t2 \"Courier\" 9 ITALIC STRIKEOUT \r\n"
                               "\t3 \"Helv\" 10 \r\n"
                               "\t4 \"Times New Roman\" 14 BOLD ITALIC \r\n";

class ReportForm : public testing_support::ReportFormRun {
protected:
    std::string write_file(const std::string& name, const std::string& content)
    {
        std::ofstream(files.file(name), std::ios::binary) << content;
        return files.dos_file(name);
    }
    std::string read_file(const std::string& name) const
    {
        std::ifstream in(files.file(name), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    void open_through_dialog(const std::string& dos_path)
    {
        driver.click("sqlrep", "open").answer_file_dialog(dos_path).run();
    }

    TempDir files;
};

TEST_F(ReportForm, WritesEveryLineOfTheLayout)
{
    load_fonts(four_fonts);
    Layout layout;
    layout.columns = {{"Region", "1 0", "ASC"}, {"Year", "2 2", "DESC"}, {"Amount", "3 1", ""}};
    layout.break_rows = {
        {">> Subtotal", "", "[sum]"},
        {"", ">> ", "[avg]"},
        {">> ", "", ""},
        {"Total", "", "[max]"},
    };
    layout.label_styles = {"2,1=0 1"};
    set_layout(layout);
    const Lines expected = {
        "       REPORT   LAYOUT",
        "FONTS",
        "\t1 \"Arial\" 12 BOLD UNDERLINE ",
        "\t2 \"Courier\" 9 ITALIC STRIKEOUT ",
        "\t3 \"Helv\" 10 ",
        "\t4 \"Times New Roman\" 14 BOLD ITALIC ",
        "",
        "",
        "PAGE",
        "\tPORTRAIT",
        "\tMARGINS 0.500 1.000 0.250 2.000",
        "\tINCH",
        "\tHEADER",
        "\t\t\"Monthly\"",
        "\t\tFONT 2 CENTER",
        "\tFOOTER",
        "\t\t\"End\"",
        "\t\tFONT 1 LEFT",
        "",
        "COLUMNS",
        "\tFONT 4 RIGHT",
        "\t1 \"Region\" FONT 1 LEFT WIDTH 12 ASC 1",
        "\t2 \"Year\" FONT 2 CENTER WIDTH 12 DESC 2",
        "\t3 \"Amount\" FONT 3 RIGHT WIDTH 12 ",
        "",
        "COMPUTES",
        "\tBREAK ON 1 FONT 2",
        "\t\tLABEL ON 1 \"Subtotal\" RIGHT",
        "\t\tSUM ON 3",
        "\tBREAK ON 2 FONT 3",
        "\t\tAVG ON 3",
        "\tBREAK ON 0 FONT 4",
        "\t\tLABEL ON 1 \"Total\" LEFT",
        "\t\tMAX ON 3",
        "",
    };
    EXPECT_EQ(written(), expected);
}

TEST_F(ReportForm, WritesTheEdgesOfALayout)
{
    const Lines column_lines = {"COLUMNS", "\tFONT 4 RIGHT", "\t1 \"A\" FONT 1 LEFT WIDTH 12 ",
                                "\t2 \"B\" FONT 1 LEFT WIDTH 12 "};
    const struct {
        const char* name;
        std::vector<Lines> break_rows;
        Lines after_columns; // the lines after the column lines
    } cases[] = {
        {"no sorted columns: every break on the whole report",
         {{"Sub", ""}, {"", "[min]"}},
         {"", "COMPUTES", "\tBREAK ON 0 FONT 2", "\t\tLABEL ON 1 \"Sub\" LEFT", "\tBREAK ON 0 FONT 3",
          "\t\tMIN ON 2", ""}},
        {"rows of only the marker are not written, and no COMPUTES then", {{">> ", ">>"}, {"", ""}}, {""}},
        {"a label with a tag, and a tag alone",
         {{"Total[sum]", "[count]"}},
         {"", "COMPUTES", "\tBREAK ON 0 FONT 2", "\t\tLABEL ON 1 \"Total\" LEFT", "\t\tSUM ON 1", "\t\tCOUNT ON 2",
          ""}},
        {"brackets that name no aggregate are the label's, blanks in a tag are dropped",
         {{"Total [EUR]", "[ sum ]"}, {"[label]", "[ ]"}},
         {"", "COMPUTES", "\tBREAK ON 0 FONT 2", "\t\tLABEL ON 1 \"Total [EUR]\" LEFT", "\t\tSUM ON 2",
          "\tBREAK ON 0 FONT 3", "\t\tLABEL ON 1 \"[label]\" LEFT", "\t\tLABEL ON 2 \"[ ]\" LEFT", ""}},
        {"several tags in a cell, after a label in brackets",
         {{"Net [EUR][sum][MAX]", "[count][avg]"}},
         {"", "COMPUTES", "\tBREAK ON 0 FONT 2", "\t\tLABEL ON 1 \"Net [EUR]\" LEFT", "\t\tSUM ON 1",
          "\t\tMAX ON 1", "\t\tCOUNT ON 2", "\t\tAVG ON 2", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        layout.columns = {{"A", "1 0", ""}, {"B", "", ""}};
        layout.break_rows = c.break_rows;
        set_layout(layout);
        Lines lines = written();
        auto columns = std::find(lines.begin(), lines.end(), "COLUMNS");
        ASSERT_NE(columns, lines.end());
        EXPECT_EQ(Lines(columns, columns + 4), column_lines);
        EXPECT_EQ(Lines(columns + 4, lines.end()), c.after_columns);
    }
}

TEST_F(ReportForm, WritesAMarginWithoutANumberAsOne)
{
    Layout layout;
    layout.left = "abc";
    layout.bottom = "";
    set_layout(layout);
    Lines lines = written();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\tMARGINS 1.000 1.000 0.250 1.000"), lines.end());
}

// Margins the report engine would refuse are written as one, so the saved
// description still opens; the largest it reads stays as typed.
TEST_F(ReportForm, WritesAMarginTheEngineWouldRefuseAsOneAndTheDescriptionOpens)
{
    Layout layout;
    layout.left = "nan";
    layout.top = "-inf";
    layout.right = "1e30";
    layout.bottom = "1000000";
    set_layout(layout);
    Lines lines = written();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\tMARGINS 1.000 1.000 1.000 1000000.000"), lines.end());
    std::string description;
    for (const std::string& line : lines)
        description += line + "\r\n";
    HGLOBAL report = testing_support::parse_description(description.c_str());
    ASSERT_NE(report, 0);
    EXPECT_EQ(get_report_margins(report).bottom, 1000000.0f);
    free_parsed_report_blocks(report);
}

// A description with quotes in its texts, sorted columns that are not the
// first ones in the file, breaks on both sorted columns and on the whole
// report, and widths of 12 characters: a column of 12 characters stands 50
// pixels wide while the printer's widths are not known, and 50 pixels are
// written back as 12.
const char* const sales_report = "       REPORT   LAYOUT\r\n"
                                 "FONTS\r\n"
                                 "\t1 \"Helv\" 10 \r\n"
                                 "\t2 \"Helv\" 10 BOLD \r\n"
                                 "PAGE\r\n"
                                 "\tLANDSCAPE\r\n"
                                 "\tMARGINS 0.500 0.750 1.250 2.000\r\n"
                                 "\tCM\r\n"
                                 "\tHEADER\r\n"
                                 "\t\t\"Sales \"by\" region\"\r\n"
                                 "\t\tFONT 2 LEFT\r\n"
                                 "\tFOOTER\r\n"
                                 "\t\t\"Page\"\r\n"
                                 "\t\tFONT 1 RIGHT\r\n"
                                 "COLUMNS\r\n"
                                 "\tFONT 2 CENTER\r\n"
                                 "\t1 \"Region\" FONT 1 LEFT WIDTH 12 ASC 1\r\n"
                                 "\t2 \"Amount\" FONT 2 RIGHT WIDTH 12 \r\n"
                                 "\t3 \"Year\" FONT 1 CENTER WIDTH 12 DESC 2\r\n"
                                 "\r\n"
                                 "COMPUTES\r\n"
                                 "\tBREAK ON 1 FONT 2\r\n"
                                 "\t\tLABEL ON 1 \"Sub \"total\"\" RIGHT\r\n"
                                 "\t\tSUM ON 2\r\n"
                                 "\tBREAK ON 3 FONT 3\r\n"
                                 "\t\tCOUNT ON 2\r\n"
                                 "\tBREAK ON 0 FONT 4\r\n"
                                 "\t\tLABEL ON 1 \"Total\" LEFT\r\n"
                                 "\t\tMAX ON 2\r\n"
                                 "\r\n";

// Everything a description carries, as the layout's objects hold it.
struct LayoutContent {
    Lines tables; // "table" rows 0 to 9, "styles" rows 1 to 9, "order" and "computefonts" row 1
    Lines texts;
    std::vector<int> widths;
    bool operator==(const LayoutContent&) const = default;
};

class ReportFormFiles : public ReportForm {
protected:
    LayoutContent content() const
    {
        LayoutContent c;
        for (int row = 0; row <= 9; ++row)
            c.tables.push_back("table " + row_of("table", row));
        for (int row = 1; row <= 9; ++row)
            c.tables.push_back("styles " + row_of("styles", row));
        c.tables.push_back("order " + row_of("order", 1));
        c.tables.push_back("computefonts " + row_of("computefonts", 1));
        for (const char* object : {"titlestyle", "headerstyle", "footerstyle", "pageheader", "pagefooter",
                                   "orientation", "measurement", "lmargin", "tmargin", "rmargin", "bmargin"})
            c.texts.push_back(std::string(object) + " " + text(object));
        for (int16_t column = 1; column <= api_get_column_count(report, "table"); ++column)
            c.widths.push_back(pixels_to_report_chars(api_get_column_width(report, "table", column), 1));
        return c;
    }
    // The lines of a saved description from its COLUMNS line on.
    Lines saved_columns_and_computes(const std::string& name) const
    {
        std::string file = read_file(name);
        std::stringstream saved(file.substr(0, file.find('\0'))); // SAVE ends a list's text with a NUL
        Lines lines;
        for (std::string line; std::getline(saved, line);)
            lines.push_back(line.substr(0, line.find('\r')));
        return Lines(std::find(lines.begin(), lines.end(), "COLUMNS"), lines.end());
    }
};

TEST_F(ReportFormFiles, OpensADescriptionSortedColumnsFirst)
{
    std::string path = write_file("SALES.ZNF", sales_report);
    open_through_dialog(path);
    EXPECT_EQ(row_of("table", 1), "Region|Year|Amount");
    EXPECT_EQ(row_of("table", 2), ">> Sub \"total\"||[sum]");
    EXPECT_EQ(row_of("table", 3), "|>>|[count]");
    EXPECT_EQ(row_of("table", 4), "Total||[max]");
    EXPECT_EQ(row_of("table", 5), "||");
    EXPECT_EQ(row_of("styles", 1), "1 0|1 2|2 1");
    EXPECT_EQ(row_of("styles", 2), "0 1|1 0|1 0");
    EXPECT_EQ(row_of("styles", 4), "0 0|1 0|1 0");
    EXPECT_EQ(row_of("order", 1), "ASC|DESC|");
    EXPECT_EQ(row_of("computefonts", 1), "2|3|4|1|1|1|1|1");
    EXPECT_EQ(api_get_column_width(report, "table", 1), 50);
    const Lines texts = {"Sales \"by\" region", "2 0", "Page", "1 1", "2 2", "L", "C",
                         "0.500000",          "0.750000", "1.250000", "2.000000"};
    Lines read;
    for (const char* object : {"pageheader", "headerstyle", "pagefooter", "footerstyle", "titlestyle", "orientation",
                               "measurement", "lmargin", "tmargin", "rmargin", "bmargin"})
        read.push_back(text(object));
    EXPECT_EQ(read, texts);
    EXPECT_EQ(driver.caption("sqlrep"), "Report " + path);
    EXPECT_EQ(current_report_file(), path);
    EXPECT_STREQ(report_font_slot(2).face, "Helv");
    EXPECT_EQ(report_font_slot(2).style, REPORT_FONT_Bold);
}

TEST_F(ReportFormFiles, ReadsTheDefaultsOfAMissingPageAndOnlyEightSortOrders)
{
    std::string description = "       REPORT   LAYOUT\r\nCOLUMNS\r\n\tFONT 1 LEFT\r\n";
    for (int p = 1; p <= 9; ++p)
        description += "\t" + std::to_string(p) + " \"C" + std::to_string(p) + "\" FONT 1 LEFT WIDTH 12 ASC " +
                       std::to_string(p) + "\r\n";
    open_through_dialog(write_file("NOPAGE.ZNF", description));
    const Lines defaults = {"P", "I", "1.000000", "1.000000", "1.000000", "1.000000", "1 2", "1 2", ""};
    Lines read;
    for (const char* object : {"orientation", "measurement", "lmargin", "tmargin", "rmargin", "bmargin",
                               "headerstyle", "footerstyle", "pageheader"})
        read.push_back(text(object));
    EXPECT_EQ(read, defaults);
    EXPECT_EQ(row_of("order", 1), "ASC|ASC|ASC|ASC|ASC|ASC|ASC|ASC|");
    EXPECT_EQ(row_of("table", 9), "|||||||>>|") << "the eighth break row is marked on the eighth column";
}

// A sorted column without a break of its own (the layout does not write a
// break row that holds only its marker) leaves the whole report's break in
// the description: it opens in the first break row after the sorted ones.
TEST_F(ReportFormFiles, OpensTheWholeReportsBreakOfASortedLayoutWithoutSubtotals)
{
    open_through_dialog(write_file("TOTAL.ZNF", "       REPORT   LAYOUT\r\n"
                                                "COLUMNS\r\n"
                                                "\tFONT 1 LEFT\r\n"
                                                "\t1 \"Region\" FONT 1 LEFT WIDTH 12 ASC 1\r\n"
                                                "\t2 \"Amount\" FONT 1 RIGHT WIDTH 12 \r\n"
                                                "COMPUTES\r\n"
                                                "\tBREAK ON 0 FONT 4\r\n"
                                                "\t\tLABEL ON 1 \"Total\" LEFT\r\n"
                                                "\t\tSUM ON 2\r\n"));
    EXPECT_EQ(row_of("table", 2), ">>|");
    EXPECT_EQ(row_of("table", 3), "Total|[sum]");
    EXPECT_EQ(row_of("computefonts", 1), "1|4|1|1|1|1|1|1");
}

// A hand-written description may end a label in brackets and ask for
// several aggregates of one column: saving it again keeps them all.
TEST_F(ReportFormFiles, KeepsALabelInBracketsAndEveryAggregateOfAColumn)
{
    const Lines breaks = {"COMPUTES",
                          "\tBREAK ON 0 FONT 1",
                          "\t\tLABEL ON 1 \"Total [EUR]\" LEFT",
                          "\t\tLABEL ON 2 \"Net\" RIGHT",
                          "\t\tSUM ON 2",
                          "\t\tCOUNT ON 2",
                          "\t\tMAX ON 2",
                          ""};
    std::string description = "       REPORT   LAYOUT\r\nCOLUMNS\r\n\tFONT 1 LEFT\r\n"
                              "\t1 \"Region\" FONT 1 LEFT WIDTH 12 \r\n\t2 \"Amount\" FONT 1 RIGHT WIDTH 12 \r\n";
    for (const std::string& line : breaks)
        description += line + "\r\n";
    open_through_dialog(write_file("EUR.ZNF", description));
    EXPECT_EQ(row_of("table", 2), "Total [EUR]|Net[sum][count][max]");
    Lines lines = written();
    auto computes = std::find(lines.begin(), lines.end(), "COMPUTES");
    EXPECT_EQ(Lines(computes, lines.end()), breaks);
}

TEST_F(ReportFormFiles, SavesAsANewFileClosesAskingOnceAndReadsItBackTheSame)
{
    open_through_dialog(write_file("SALES.ZNF", sales_report));
    LayoutContent opened = content();
    std::string saved = files.dos_file("COPY.ZNF");
    driver.click("sqlrep", "saveas").answer_file_dialog(saved).run();
    EXPECT_EQ(driver.caption("sqlrep"), "Report " + saved);
    EXPECT_EQ(current_report_file(), saved);
    std::string first_write = read_file("COPY.ZNF");
    EXPECT_NE(first_write.find("\t\t\"Sales \"by\" region\"\r\n"), std::string::npos) << first_write;
    EXPECT_NE(first_write.find("\t\tLABEL ON 1 \"Sub \"total\"\" RIGHT\r\n"), std::string::npos) << first_write;

    std::remove(files.file("COPY.ZNF").c_str());
    driver.answer_message_box(IDOK).click("sqlrep", "close").run();
    EXPECT_EQ(driver.form("sqlrep"), 0);
    EXPECT_EQ(read_file("COPY.ZNF"), first_write) << "OK saved under the current name";

    HWND query = driver.form("sqlquer");
    driver.then([query] { open_builder_popup(query, REPORT_BUTTON, "sqlrep", PopupWait::Modeless); }).run();
    report = driver.form("sqlrep");
    ASSERT_NE(report, 0);
    open_through_dialog(saved);
    EXPECT_EQ(content(), opened);
    EXPECT_EQ(content().widths, (std::vector<int>{12, 12, 12}));
}

// The engine prints under a column the data cell its number names, and
// a label or aggregate under the column of that number. Reading puts the
// sorted Year before Amount; saving writes each column, break, label and
// aggregate with the number it was read with, so the same cells print
// under the same titles. A break on a column that is not sorted has no
// break row: it is written back as it came.
TEST_F(ReportFormFiles, SavingAnOpenedDescriptionKeepsWhatPrintsUnderEachTitle)
{
    std::string description = sales_report;
    description.replace(description.rfind("\r\n"), 2,
                        "\tBREAK ON 2 FONT 3\r\n\t\tLABEL ON 2 \"Per amount\" CENTER\r\n\t\tMIN ON 1\r\n\r\n");
    open_through_dialog(write_file("SALES.ZNF", description));
    driver.click("sqlrep", "saveas").answer_file_dialog(files.dos_file("COPY.ZNF")).run();
    const Lines expected = {"COLUMNS",
                            "\tFONT 2 CENTER",
                            "\t1 \"Region\" FONT 1 LEFT WIDTH 12 ASC 1",
                            "\t3 \"Year\" FONT 1 CENTER WIDTH 12 DESC 2",
                            "\t2 \"Amount\" FONT 2 RIGHT WIDTH 12 ",
                            "",
                            "COMPUTES",
                            "\tBREAK ON 1 FONT 2",
                            "\t\tLABEL ON 1 \"Sub \"total\"\" RIGHT",
                            "\t\tSUM ON 2",
                            "\tBREAK ON 3 FONT 3",
                            "\t\tCOUNT ON 2",
                            "\tBREAK ON 0 FONT 4",
                            "\t\tLABEL ON 1 \"Total\" LEFT",
                            "\t\tMAX ON 2",
                            "\tBREAK ON 2 FONT 3",
                            "\t\tLABEL ON 2 \"Per amount\" CENTER",
                            "\t\tMIN ON 1"};
    EXPECT_EQ(saved_columns_and_computes("COPY.ZNF"), expected);
}

// A column line whose number is 0 or below prints the data cell of its
// place in the file. Reading moves the sorted Year first, so such a column
// is saved with the number of the cell it printed, and the aggregate that
// names that number stays under it.
TEST_F(ReportFormFiles, AColumnWithoutANumberIsSavedWithTheNumberOfTheCellItPrinted)
{
    open_through_dialog(write_file("PLACES.ZNF", "       REPORT   LAYOUT\r\n"
                                                 "COLUMNS\r\n"
                                                 "\tFONT 1 LEFT\r\n"
                                                 "\t0 \"Who\" FONT 1 LEFT WIDTH 12 \r\n"
                                                 "\t-3 \"Much\" FONT 1 RIGHT WIDTH 12 \r\n"
                                                 "\t3 \"Year\" FONT 1 LEFT WIDTH 12 ASC 1\r\n"
                                                 "COMPUTES\r\n"
                                                 "\tBREAK ON 3 FONT 1\r\n"
                                                 "\t\tSUM ON 2\r\n"));
    driver.click("sqlrep", "saveas").answer_file_dialog(files.dos_file("COPY.ZNF")).run();
    const Lines expected = {"COLUMNS",
                            "\tFONT 1 LEFT",
                            "\t3 \"Year\" FONT 1 LEFT WIDTH 12 ASC 1",
                            "\t1 \"Who\" FONT 1 LEFT WIDTH 12 ",
                            "\t2 \"Much\" FONT 1 RIGHT WIDTH 12 ",
                            "",
                            "COMPUTES",
                            "\tBREAK ON 3 FONT 1",
                            "\t\tSUM ON 2"};
    EXPECT_EQ(saved_columns_and_computes("COPY.ZNF"), expected);
}

TEST_F(ReportFormFiles, SaveWithoutAFileNameAsksForOneAndAnEmptyLayoutClosesWithoutAsking)
{
    std::string saved = files.dos_file("NEW.ZNF");
    driver.click("sqlrep", "save").answer_file_dialog(saved).run();
    EXPECT_EQ(driver.caption("sqlrep"), "Report " + saved);
    EXPECT_EQ(read_file("NEW.ZNF").rfind("       REPORT   LAYOUT\r\nFONTS\r\n", 0), 0u);
    driver.click("sqlrep", "close").run();
    EXPECT_EQ(driver.form("sqlrep"), 0);
}

// A save that wrote nothing claims no file: Save As into a directory that
// does not exist keeps the name and caption of the file opened, so Save
// still writes that one; and when the save the closing question asked for
// fails (a read-only file, told by SAVE), the layout stays open.
TEST_F(ReportFormFiles, AFailedSaveKeepsTheCurrentFileAndTheFormOpen)
{
    std::string good = write_file("SALES.ZNF", sales_report);
    open_through_dialog(good);
    std::string caption = driver.caption("sqlrep");

    std::string nowhere = files.dos_file("NODIR\\COPY.ZNF");
    driver.click("sqlrep", "saveas").answer_file_dialog(nowhere).run();
    EXPECT_EQ(driver.caption("sqlrep"), caption);
    EXPECT_EQ(current_report_file(), good);
    std::remove(files.file("SALES.ZNF").c_str());
    driver.click("sqlrep", "save").run();
    EXPECT_EQ(read_file("SALES.ZNF").rfind("       REPORT   LAYOUT\r\n", 0), 0u) << "Save writes the opened file";

    chmod(files.file("SALES.ZNF").c_str(), 0444);
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK).answer_message_box(IDOK).click("sqlrep", "close").run();
    EXPECT_EQ(platform::shown_message_boxes().size() - boxes, 2u) << "the question, then SAVE's error";
    ASSERT_NE(driver.form("sqlrep"), 0) << "the layout was not saved";
    EXPECT_EQ(api_get_column_count(report, "table"), 3);
    EXPECT_EQ(current_report_file(), good);
}

TEST_F(ReportFormFiles, ADamagedDescriptionLeavesTheFormClearedAndACancelChangesNothing)
{
    std::string good = write_file("SALES.ZNF", sales_report);
    const struct {
        const char* name;
        std::string text;
    } damaged[] = {
        {"empty", ""},
        {"cut inside a quote", "       REPORT   LAYOUT\r\nFONTS\r\n\t1 \"Hel"},
        {"cut inside a column line", "COLUMNS\r\n\t1 \"A\" FONT 1 LEFT WIDTH"},
        {"margins missing", "PAGE\r\n\tMARGINS 1 2\r\n"},
        {"a font slot outside 1 to 4", "FONTS\r\n\t9 \"Helv\" 10 \r\n"},
        {"an unknown section", "SECTIONS\r\n"},
        {"binary", std::string("\x01\xff\"\x00\x7f\tBREAK", 12)},
        {"an item before any break", "COMPUTES\r\n\t\tSUM ON 1\r\n"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        open_through_dialog(good);
        ASSERT_EQ(api_get_column_count(report, "table"), 3);
        std::string caption = driver.caption("sqlrep");
        open_through_dialog(write_file("BAD.ZNF", c.text));
        EXPECT_EQ(api_get_column_count(report, "table"), 0);
        EXPECT_EQ(text("pageheader"), "");
        EXPECT_EQ(driver.caption("sqlrep"), caption);
        EXPECT_EQ(current_report_file(), good);
    }
    open_through_dialog(good);
    LayoutContent before = content();
    driver.click("sqlrep", "open").answer_file_dialog("").run();
    EXPECT_EQ(content(), before);
    EXPECT_EQ(current_report_file(), good);
}

} // namespace

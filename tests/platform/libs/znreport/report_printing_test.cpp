// Reports printed through ordinal 4 to the PDF printer, read back with
// poppler-utils: the page count and size from pdfinfo, the text of each
// page from pdftotext -layout, with totals the tests compute themselves.
#include "pdf_tools.h"
#include "report_text.h"
#include "support/temp_dir.h"
#include "znreport/znreport.h"

#include "user/message_box_answers.h"
#include "win/dialogs.h"
#include "win/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct ReportPrinting : testing::Test {
    testing_support::TempDir out;

    void SetUp() override
    {
        WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
        WriteProfileString("PDF Printer", "Directory", out.path().c_str());
        WriteProfileString("PDF Printer", "Bands", nullptr);
        znr_set_data_separator(';');
    }

    // Prints and gives the result; the blocks are freed.
    int print(const std::string& data, const std::string& second, int flag, int maximum = 32000)
    {
        HGLOBAL data_block = text_block(data);
        HGLOBAL second_block = text_block(second);
        int pages = znr_print_report(0, data_block, second_block, static_cast<int16_t>(maximum),
                                     static_cast<int16_t>(flag));
        GlobalFree(data_block);
        GlobalFree(second_block);
        return pages;
    }

    // The one PDF file the job wrote.
    std::string job_file()
    {
        std::vector<std::string> files = pdf_files(out.path());
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::string() : files[0];
    }

    // The words of the one page that the data prints with the description
    // lines.
    std::vector<PdfWord> printed_words(const std::string& data, const std::vector<std::string>& description)
    {
        EXPECT_EQ(print(data, join_lines(description), ZNREPORT_FLAG_DESCRIPTION), 1);
        return pdf_words(job_file());
    }
};

// The first word of that text; an empty one when none was printed.
PdfWord word_in(const std::vector<PdfWord>& words, const std::string& text)
{
    auto at = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
    return at == words.end() ? PdfWord{} : *at;
}

// Whether the text is the marks that stand for a number without room.
// The other words on the line of the label "Total", left to right; none
// when no such label printed.
std::vector<std::string> words_after_total(const std::vector<PdfWord>& words)
{
    PdfWord total = word_in(words, "Total");
    std::vector<std::string> on_its_line;
    if (total.text.empty())
        return on_its_line;
    for (const PdfWord& word : words)
        if (word.page == total.page && std::fabs(word.y_min - total.y_min) < 1 && word.text != "Total")
            on_its_line.push_back(word.text);
    return on_its_line;
}

bool is_marks(const std::string& text) { return !text.empty() && text.find_first_not_of('#') == std::string::npos; }

// The text of each page.
std::vector<std::string> page_texts(const std::string& file)
{
    std::string text = output_of("pdftotext -layout '" + file + "' -");
    std::vector<std::string> pages;
    std::string page;
    std::istringstream in(text);
    while (std::getline(in, page, '\f'))
        if (page.find_first_not_of(" \n") != std::string::npos)
            pages.push_back(page);
    return pages;
}

// The lines of a text that hold the word.
std::vector<std::string> lines_with(const std::string& text, const std::string& word)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(word) != std::string::npos)
            found.push_back(line);
    return found;
}

// Where the word ends in the line, npos when it is missing.
size_t end_of(const std::string& line, const std::string& word)
{
    size_t at = line.find(word);
    return at == std::string::npos ? at : at + word.size();
}

// Three regions of 40 rows each; the amount of row i is i + 1.
constexpr int ROWS = 120;
constexpr int ROWS_PER_REGION = 40;

std::string sales_rows()
{
    std::string data;
    for (int i = 0; i < ROWS; ++i)
        data += "Region" + std::to_string(i / ROWS_PER_REGION) + ";" + std::to_string(i + 1) + "\tnote" +
                std::to_string(i) + "\r\n";
    return data;
}

std::string sales_description(const std::string& orientation)
{
    std::vector<std::string> lines = description_head(orientation, "Sales \"by\" region", "Company confidential");
    for (const char* line : {"COLUMNS", "\tFONT 1 LEFT", "\t1 \"Region\" FONT 1 LEFT WIDTH 12 ASC 1",
                             "\t2 \"Amount\" FONT 1 RIGHT WIDTH 10 ", "\t3 \"Note\" FONT 1 LEFT WIDTH 10 ", "",
                             "COMPUTES", "\tBREAK ON 1 FONT 1", "\t\tLABEL ON 1 \"Subtotal\" LEFT", "\t\tSUM ON 2",
                             "\tBREAK ON 0 FONT 1", "\t\tLABEL ON 1 \"Grand total\" LEFT", "\t\tSUM ON 2",
                             "\t\tCOUNT ON 3", "\t\tMAX ON 2", ""})
        lines.push_back(line);
    return join_lines(lines);
}

} // namespace

TEST_F(ReportPrinting, PrintsADescribedReportWithBreaksOnEveryPage)
{
    int pages = print(sales_rows(), sales_description("PORTRAIT"), ZNREPORT_FLAG_DESCRIPTION);
    std::string file = job_file();
    ASSERT_FALSE(file.empty());
    EXPECT_GE(pages, 2);
    EXPECT_EQ(pdf_page_count(file), pages);
    EXPECT_NE(pdf_page_size(file).find("612 x 792 pts"), std::string::npos) << pdf_page_size(file);

    std::vector<std::string> texts = page_texts(file);
    ASSERT_EQ(static_cast<int>(texts.size()), pages);
    std::string all;
    for (const std::string& text : texts) {
        EXPECT_NE(text.find("Sales \"by\" region"), std::string::npos);
        EXPECT_NE(text.find("Company confidential"), std::string::npos);
        EXPECT_EQ(lines_with(text, "Amount").size(), 1u);
        all += text;
    }

    // A subtotal per region, after its last row, then the grand totals.
    std::vector<std::string> subtotals = lines_with(all, "Subtotal");
    ASSERT_EQ(subtotals.size(), 3u);
    for (int region = 0; region < 3; ++region) {
        int first = region * ROWS_PER_REGION + 1;
        int last = first + ROWS_PER_REGION - 1;
        std::string sum = std::to_string((first + last) * ROWS_PER_REGION / 2);
        EXPECT_NE(subtotals[region].find(sum), std::string::npos) << subtotals[region];
        EXPECT_LT(all.find("note" + std::to_string(last - 1)), all.find(subtotals[region]));
    }
    std::vector<std::string> totals = lines_with(all, "Grand total");
    ASSERT_EQ(totals.size(), 1u);
    // The sum and the maximum share the amount column; the count stands
    // under the notes, after them.
    std::string sum_and_maximum = std::to_string(ROWS * (ROWS + 1) / 2) + " " + std::to_string(ROWS);
    size_t amounts = totals[0].find(sum_and_maximum);
    ASSERT_NE(amounts, std::string::npos) << totals[0];
    EXPECT_GT(totals[0].rfind(std::to_string(ROWS)), amounts + sum_and_maximum.size()) << totals[0];

    // Amounts end at one column (right-aligned); notes and regions start
    // at one column. pdftotext places columns page by page: the rows are
    // from one page.
    std::string short_row = lines_with(all, "note8")[0]; // amount 9
    std::string long_row = lines_with(all, "note9")[0];  // amount 10
    EXPECT_EQ(end_of(short_row, " 9 "), end_of(long_row, " 10 "));
    EXPECT_EQ(short_row.find("note"), long_row.find("note"));
    EXPECT_EQ(short_row.find("Region"), long_row.find("Region"));
}

TEST_F(ReportPrinting, LandscapeDescriptionsPrintOnWidePages)
{
    int pages = print(sales_rows(), sales_description("LANDSCAPE"), ZNREPORT_FLAG_DESCRIPTION);
    std::string file = job_file();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(pdf_page_count(file), pages);
    EXPECT_NE(pdf_page_size(file).find("792 x 612 pts"), std::string::npos) << pdf_page_size(file);
}

TEST_F(ReportPrinting, PrintsAListingUnderItsTitlesLine)
{
    std::string titles = "Name      \tCity          \r\n";
    std::string data = "Ada;London\r\nGrace;Arlington\r\nLinus;Helsinki\r\nKen";
    EXPECT_EQ(print(data, titles, ZNREPORT_FLAG_TITLES, 3), 1);
    std::string text = page_texts(job_file()).at(0);
    std::vector<std::string> lines = {lines_with(text, "Name")[0], lines_with(text, "Ada")[0],
                                      lines_with(text, "Linus")[0]};
    EXPECT_EQ(lines[0].find("City"), lines[1].find("London"));
    EXPECT_EQ(lines[1].find("London"), lines[2].find("Helsinki"));
    EXPECT_EQ(text.find("Ken"), std::string::npos); // beyond the maximum of rows
}

// Rows that end at CR keep a value's line break (a session sends it as a
// lone LF) inside its cell, which prints on the row's line; a text without
// any CR, such as a file with LF line ends, ends its rows at LF.
TEST_F(ReportPrinting, ALoneLineFeedEndsARowOnlyInATextWithoutCarriageReturns)
{
    EXPECT_EQ(print("Ada;first\nsecond;7\r\nBob;plain;8\r\n", "Name\tNote\tN\r\n", ZNREPORT_FLAG_TITLES), 1);
    std::string file = job_file();
    std::string text = page_texts(file).at(0);
    std::vector<std::string> ada = lines_with(text, "Ada");
    ASSERT_EQ(ada.size(), 1u) << text;
    for (const char* part : {"first second", "7"})
        EXPECT_NE(ada[0].find(part), std::string::npos) << part << " in\n" << text;
    std::filesystem::remove(file);

    EXPECT_EQ(print("Ada;7\nBob;8\n", "Name\tN\r\n", ZNREPORT_FLAG_TITLES), 1);
    text = page_texts(job_file()).at(0);
    ASSERT_EQ(lines_with(text, "Bob").size(), 1u) << text;
    EXPECT_EQ(lines_with(text, "Ada")[0].find("Bob"), std::string::npos) << text;
}

// A session's titles are not padded to their values: each column of a
// listing is as wide as its widest cell, and a cell too wide for the page
// is cut so that the columns after it still print on the page.
TEST_F(ReportPrinting, ListingColumnsTakeTheWidthOfTheirWidestCell)
{
    const std::string long_name(300, 'x');
    const struct {
        const char* name;
        std::string data;
        std::string widest; // how the last word of the widest cell of column 1 begins
        bool is_whole;      // whether that cell prints whole
    } cases[] = {
        {"cells wider than their titles", "Accounting;1200\r\nResearch and development;75\r\n", "development",
         true},
        {"a cell wider than the page", "Accounting;1200\r\n" + long_name + ";75\r\n", "xxx", false},
    };
    constexpr double PAGE_WIDTH = 612; // points, a letter page
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(print(c.data, "dname\tbudget\r\n", ZNREPORT_FLAG_TITLES), 1);
        std::string file = job_file();
        std::vector<PdfWord> words = pdf_words(file);
        std::filesystem::remove(file);
        auto word = [&](const std::string& start) {
            auto at = std::find_if(words.begin(), words.end(),
                                   [&](const PdfWord& w) { return w.text.compare(0, start.size(), start) == 0; });
            return at == words.end() ? PdfWord{} : *at;
        };
        PdfWord title = word("budget"), first = word("1200"), second = word("75"), widest = word(c.widest);
        ASSERT_FALSE(title.text.empty() || first.text.empty() || second.text.empty() || widest.text.empty());
        EXPECT_NEAR(first.x_min, title.x_min, 0.5);
        EXPECT_NEAR(second.x_min, title.x_min, 0.5);
        EXPECT_LE(second.x_max, PAGE_WIDTH);
        if (c.is_whole) {
            EXPECT_GT(title.x_min, widest.x_max) << "the second column begins after the widest cell of the first";
        }
    }
}

// A listing too wide for its page even in its smallest font prints the
// columns that do not fit on pages of their own: each page of rows is
// followed by the pages of its further columns, under their titles.
TEST_F(ReportPrinting, ListingColumnsBeyondThePagePrintOnThePagesThatFollow)
{
    constexpr int COLUMNS = 30, LISTED_ROWS = 150;
    auto name = [](const char* stem, int n) {
        char text[16];
        std::snprintf(text, sizeof text, "%s%02d", stem, n);
        return std::string(text);
    };
    std::string titles, data;
    for (int c = 1; c <= COLUMNS; ++c)
        titles += name("Column", c) + "    " + (c < COLUMNS ? "\t" : "\r\n");
    for (int r = 1; r <= LISTED_ROWS; ++r)
        for (int c = 1; c <= COLUMNS; ++c)
            data += name(("r" + std::to_string(r) + "c").c_str(), c) + (c < COLUMNS ? ";" : "\r\n");
    int pages = print(data, titles, ZNREPORT_FLAG_TITLES);
    std::vector<PdfWord> words = pdf_words(job_file());
    auto page_of = [&](const std::string& text) {
        auto at = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
        return at == words.end() ? -1 : at->page;
    };
    for (int c = 1; c <= COLUMNS; ++c)
        for (const std::string& cell : {name("r1c", c), name("r150c", c)}) {
            SCOPED_TRACE(cell);
            EXPECT_EQ(std::count_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == cell; }), 1);
        }
    int runs = page_of(name("r1c", COLUMNS)) - page_of("r1c01") + 1;
    ASSERT_GT(runs, 1) << "the columns do not fit one page";
    EXPECT_EQ(pages % runs, 0) << "every page of rows has one page for each run of columns";
    EXPECT_GT(pages, runs) << "the rows take more than one page";
    for (int c = 2; c <= COLUMNS; ++c) {
        EXPECT_LE(page_of(name("Column", c - 1)), page_of(name("Column", c))) << "the columns keep their order";
        EXPECT_EQ(page_of(name("Column", c)), page_of(name("r1c", c))) << "a column's title is on its page";
    }
    EXPECT_EQ(page_of(name("r150c", 1)) % runs, page_of("r1c01") % runs) << "the last row starts a later page";
    EXPECT_GT(page_of(name("r150c", 1)), page_of(name("r1c", COLUMNS)));
}

// Groups nest as their columns sort: the rows come sorted by Region, then
// Year, so Region's break is the outer one although its column's number is
// the higher (the report builder keeps a column's number through a save).
TEST_F(ReportPrinting, BreaksNestInTheOrderOfTheirColumnsSortKeys)
{
    EXPECT_EQ(print("2023;North;1\r\n2024;North;2\r\n2023;South;4\r\n2024;South;8\r\n",
                    join_lines({"COLUMNS", "\tFONT 1 LEFT", "\t1 \"Year\" FONT 1 LEFT WIDTH 12 ASC 2",
                                "\t2 \"Region\" FONT 1 LEFT WIDTH 12 ASC 1", "\t3 \"Amount\" FONT 1 RIGHT WIDTH 8 ",
                                "COMPUTES", "\tBREAK ON 1 FONT 1", "\t\tLABEL ON 1 \"Per-year\" LEFT", "\t\tSUM ON 3",
                                "\tBREAK ON 2 FONT 1", "\t\tLABEL ON 2 \"Per-region\" LEFT", "\t\tSUM ON 3"}),
                    ZNREPORT_FLAG_DESCRIPTION),
              1);
    std::vector<std::string> printed;
    std::istringstream in(page_texts(job_file()).at(0));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word, last;
        for (std::string next; words >> next;)
            (word.empty() ? word : last) = next;
        if (!word.empty() && word != "Year")
            printed.push_back(word + " " + last);
    }
    const std::vector<std::string> expected = {"2023 1", "Per-year 1", "2024 2", "Per-year 2", "Per-region 3",
                                               "2023 4", "Per-year 4", "2024 8", "Per-year 8", "Per-region 12"};
    EXPECT_EQ(printed, expected);
}

// Aggregates take the cells that hold decimal numbers, written with an
// exponent or not; a code in hexadecimal notation is text to them.
TEST_F(ReportPrinting, AggregatesReadDecimalNumbersOnly)
{
    std::vector<PdfWord> words = printed_words("a;0x10\r\nb;5\r\nc;1e1\r\nd; -2 \r\n",
                                               {"COLUMNS", "\tFONT 1 LEFT", "\t1 \"Code\" FONT 1 LEFT WIDTH 8 ",
                                                "\t2 \"Much\" FONT 1 LEFT WIDTH 8 ", "COMPUTES", "\tBREAK ON 0 FONT 1",
                                                "\t\tLABEL ON 1 \"Total\" LEFT", "\t\tSUM ON 2"});
    EXPECT_EQ(words_after_total(words), std::vector<std::string>{"13"}) << "5 + 10 - 2";
}

// An aggregate prints with as many decimals as the most its cells have:
// a maximum is one of the cells as written, and a sum of thousandths is not
// rounded to hundredths. Cells of whole numbers keep whole totals, of any
// size, to their last digit: past the 2^53 a double holds exactly, and
// past the largest 64-bit integer. Where a cell is written with an exponent, the aggregates take the
// exponent form too: a sum of millionths of millionths is no 0.00, and a
// sum past the largest double is no "inf".
TEST_F(ReportPrinting, AggregatesKeepTheDecimalsOfTheirCells)
{
    struct Case {
        const char* first;
        const char* second;
        std::vector<std::string> sum_maximum_minimum_average;
    };
    const Case cases[] = {
        {"0.125", "2.250", {"2.375", "2.250", "0.125", "1.188"}},
        {"5000.00", "2450.00", {"7450.00", "5000.00", "2450.00", "3725.00"}},
        {"2", "5", {"7", "5", "2", "3.50"}},
        {"3000000000000000", "1000000000000000",
         {"4000000000000000", "3000000000000000", "1000000000000000", "2000000000000000"}},
        {"9007199254740993", "2", {"9007199254740995", "9007199254740993", "2", "4503599627370497.50"}},
        {"9223372036854775807", "1", {"9223372036854775808", "9223372036854775807", "1", "4611686018427387904"}},
        {"-12345678901234567.89", "12345678901234567.8", {"-0.09", "12345678901234567.80", "-12345678901234567.89",
                                                         "-0.05"}},
        {"1.0e+20", "2", {"1e+20", "1e+20", "2", "5e+19"}},
        {"1.5e-07", "2.5e-07", {"4e-07", "2.5e-07", "1.5e-07", "2e-07"}},
        {"1e-9", "0.5", {"0.500000001", "0.5", "1e-09", "0.2500000005"}},
        {"1e308", "1.5e308", {"2.5e+308", "1.5e+308", "1e+308", "1.25e+308"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        std::vector<PdfWord> words = printed_words(
            std::string("a;") + c.first + "\r\nb;" + c.second + "\r\n",
            {"COLUMNS", "\tFONT 1 LEFT", "\t1 \"Code\" FONT 1 LEFT WIDTH 8 ", "\t2 \"Much\" FONT 1 LEFT WIDTH 72 ",
             "COMPUTES", "\tBREAK ON 0 FONT 1", "\t\tLABEL ON 1 \"Total\" LEFT", "\t\tSUM ON 2", "\t\tMAX ON 2",
             "\t\tMIN ON 2", "\t\tAVG ON 2"});
        EXPECT_EQ(words_after_total(words), c.sum_maximum_minimum_average);
        std::filesystem::remove(job_file());
    }
}

// Dates as sessions give them (ISO, a time after a blank) have a latest
// and an earliest, printed as their cells are; a sum or an average of them
// prints nothing, nor does any aggregate but the count of a column of
// other texts. A count counts the cells that hold a value, as counting a
// column does in a query: an empty cell (a null) is left out.
TEST_F(ReportPrinting, AMaximumAndAMinimumOfDatesAreTheLatestAndTheEarliest)
{
    const std::vector<std::string> description = {
        "COLUMNS", "\tFONT 1 LEFT", "\t1 \"Code\" FONT 1 LEFT WIDTH 8 ", "\t2 \"Day\" FONT 1 LEFT WIDTH 72 ",
        "COMPUTES", "\tBREAK ON 0 FONT 1", "\t\tLABEL ON 1 \"Total\" LEFT", "\t\tSUM ON 2", "\t\tMAX ON 2",
        "\t\tMIN ON 2", "\t\tAVG ON 2", "\t\tCOUNT ON 2"};
    std::vector<PdfWord> words =
        printed_words("a;2024-03-01\r\nb;2023-12-31 23:59:59\r\nc;\r\nd;2024-02-29\r\n", description);
    EXPECT_EQ(words_after_total(words), (std::vector<std::string>{"2024-03-01", "2023-12-31", "23:59:59", "3"}));
    std::filesystem::remove(job_file());
    words = printed_words("a;Paris\r\nb;2024-02-29\r\n", description);
    EXPECT_EQ(words_after_total(words), std::vector<std::string>{"2"}) << "a text is no date";
}

// A session gives a real as the shortest text that reads back as it, so a
// sum of decimal amounts may come as 31897.720000000005: such a fraction
// prints at the 15 digits a double holds, and its sum with them. A text
// that no double writes (an exact decimal of a numeric column) and a whole
// number print as they come.
TEST_F(ReportPrinting, ARealWrittenWithMoreDigitsThanItHoldsPrintsAtFifteen)
{
    struct Case {
        const char* first;
        const char* second;
        std::vector<std::string> printed; // the two cells, then the sum
    };
    const Case cases[] = {
        {"31897.720000000005", "0.30000000000000004", {"31897.72", "0.3", "31898.02"}},
        {"-0.30000000000000004", "1.5", {"-0.3", "1.5", "1.2"}},
        {"123456789012.345678", "12345678901234567", {"123456789012.345678", "12345678901234567", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        std::vector<PdfWord> words = printed_words(
            std::string("a;") + c.first + "\r\nb;" + c.second + "\r\n",
            {"COLUMNS", "\tFONT 1 LEFT", "\t1 \"Code\" FONT 1 LEFT WIDTH 8 ", "\t2 \"Much\" FONT 1 LEFT WIDTH 40 ",
             "COMPUTES", "\tBREAK ON 0 FONT 1", "\t\tLABEL ON 1 \"Total\" LEFT", "\t\tSUM ON 2"});
        EXPECT_FALSE(word_in(words, c.printed[0]).text.empty()) << c.printed[0];
        EXPECT_FALSE(word_in(words, c.printed[1]).text.empty()) << c.printed[1];
        if (!c.printed[2].empty()) {
            EXPECT_EQ(words_after_total(words), std::vector<std::string>{c.printed[2]});
        }
        std::filesystem::remove(job_file());
    }
}

// Whether the word printed is the start of the text, and shorter.
bool printed_cut(const PdfWord& word, const std::string& text)
{
    return !word.text.empty() && word.text.size() < text.size() && text.compare(0, word.text.size(), word.text) == 0;
}

// A text too wide for its column is cut at its end, whatever its
// alignment, after its last whole character: a letter cut by the column's
// side would read as another (the R of SEPTEMBER as an I). A number too
// wide prints as marks, never as the digits that happen to fit (a cut
// 1234567.5 would read 34567.5).
TEST_F(ReportPrinting, TextsTooWideForTheirColumnsLoseTheirEndAndNumbersPrintAsMarks)
{
    std::vector<PdfWord> words = printed_words("Accounting;1234567.5;SEPTEMBER;x\r\nCy;2;;\r\n",
                                               {"COLUMNS", "\tFONT 1 LEFT", "\t1 \"Who\" FONT 1 RIGHT WIDTH 4 ",
                                                "\t2 \"Much\" FONT 1 RIGHT WIDTH 6 ", "\t3 \"Month\" FONT 1 LEFT WIDTH 10 ",
                                                "\t4 \"Next\" FONT 1 LEFT WIDTH 4 ", "COMPUTES", "\tBREAK ON 0 FONT 1",
                                                "\t\tSUM ON 2", "\t\tAVG ON 2"});
    auto word = [&](const std::string& text) { return word_in(words, text); };
    auto starting = [&](const std::string& text) {
        auto at = std::find_if(words.begin(), words.end(),
                               [&](const PdfWord& w) { return w.text[0] == text[0] && printed_cut(w, text); });
        return at == words.end() ? PdfWord{} : *at;
    };
    ASSERT_TRUE(printed_cut(starting("Accounting"), "Accounting"));
    EXPECT_NEAR(starting("Accounting").x_min, word("Who").x_min, 0.5) << "cut at its end";
    ASSERT_TRUE(printed_cut(starting("SEPTEMBER"), "SEPTEMBER"));
    EXPECT_LT(starting("SEPTEMBER").x_max, word("Next").x_min - 5) << "its box ends a character before the next";
    EXPECT_GT(word("Cy").x_min, word("Who").x_min) << "a text that fits keeps its alignment";
    EXPECT_FALSE(word("2").text.empty());
    int marked = 0;
    for (const PdfWord& w : words) {
        EXPECT_EQ(w.text.find("4567"), std::string::npos) << w.text;
        if (is_marks(w.text)) {
            ++marked;
            EXPECT_NEAR(w.x_min, word("Much").x_min, 0.5);
        }
    }
    EXPECT_EQ(marked, 2) << "the value and the line of the sum and the average";
}

// A column as many characters wide as a number is long prints it whole in
// a proportional face, whose digits are wider than its average character.
TEST_F(ReportPrinting, AColumnHoldsANumberOfAsManyCharactersAsItIsWide)
{
    for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
        SCOPED_TRACE(face);
        std::vector<PdfWord> words = printed_words(
            "213.21;x\r\n-98765;x\r\n100000;x\r\n",
            {"       REPORT   LAYOUT", "FONTS", std::string("\t1 \"") + face + "\" 10 BOLD ", "COLUMNS", "\tFONT 1 LEFT",
             "\t1 \"Much\" FONT 1 RIGHT WIDTH 6 ", "\t2 \"Next\" FONT 1 LEFT WIDTH 4 "});
        for (const char* number : {"213.21", "-98765", "100000"})
            EXPECT_FALSE(word_in(words, number).text.empty()) << number;
        for (const PdfWord& w : words)
            EXPECT_FALSE(is_marks(w.text)) << w.text;
        std::filesystem::remove(job_file());
    }
}

// A column that runs past the right margin ends there: its right-aligned
// number prints inside the page against the margin instead of being cut by
// the paper's edge, and a column that starts past the margin prints
// nothing. Without a page section the margins are an inch: on a letter
// page the right one stands at 540 points.
TEST_F(ReportPrinting, ColumnsEndAtTheRightMargin)
{
    std::vector<PdfWord> words = printed_words("Ada;42;zz\r\n", {"COLUMNS", "\tFONT 1 LEFT",
                                                                 "\t1 \"Who\" FONT 1 LEFT WIDTH 60 ",
                                                                 "\t2 \"Much\" FONT 1 RIGHT WIDTH 40 ",
                                                                 "\t3 \"Far\" FONT 1 LEFT WIDTH 5 "});
    constexpr double right_margin = 540;
    auto word = [&](const std::string& text) { return word_in(words, text); };
    ASSERT_FALSE(word("42").text.empty());
    EXPECT_NEAR(word("42").x_max, right_margin, 1.0);
    EXPECT_GT(word("Much").x_min, word("Ada").x_max) << "the column starts where it did";
    for (const PdfWord& w : words)
        EXPECT_LE(w.x_max, right_margin + 0.5) << w.text;
    EXPECT_TRUE(word("Far").text.empty());
    EXPECT_TRUE(word("zz").text.empty());
}

// A break's label and its aggregate share their column's box: when both do
// not fit, the label keeps its words and marks stand for the number, never
// the digits of it that happen to fit (34567 would have read 3).
TEST_F(ReportPrinting, ALabelTooWideWithItsAggregateKeepsItsWordsAndMarksTheNumber)
{
    std::vector<PdfWord> words = printed_words("a;12345\r\nb;22222\r\n",
                                               {"COLUMNS", "\tFONT 1 LEFT", "\t1 \"Who\" FONT 1 LEFT WIDTH 6 ",
                                                "\t2 \"Much\" FONT 1 RIGHT WIDTH 8 ", "COMPUTES",
                                                "\tBREAK ON 0 FONT 1", "\t\tLABEL ON 2 \"Total\" RIGHT", "\t\tSUM ON 2"});
    PdfWord total = word_in(words, "Total");
    ASSERT_FALSE(total.text.empty());
    std::vector<std::string> line;
    for (const PdfWord& w : words) {
        EXPECT_NE(w.text, "34567") << "the sum does not fit beside its label";
        if (std::abs(w.y_min - total.y_min) < 0.5)
            line.push_back(w.text);
    }
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0], "Total");
    EXPECT_TRUE(is_marks(line[1])) << line[1];
}

// Cells of one row in fonts of different sizes stand on one baseline: the
// small one's box ends near the large one's bottom (both go as far below
// the baseline as their size asks), where tops aligned would leave it
// hanging at the large one's top.
TEST_F(ReportPrinting, CellsOfOneRowInDifferentFontsShareTheirBaseline)
{
    std::vector<PdfWord> words = printed_words(
        "small;LARGE\r\n", {"       REPORT   LAYOUT", "FONTS", "\t1 \"Arial\" 8 ", "\t2 \"Arial\" 28 ", "COLUMNS",
                             "\tFONT 1 LEFT", "\t1 \"A\" FONT 1 LEFT WIDTH 10 ", "\t2 \"B\" FONT 2 LEFT WIDTH 10 "});
    PdfWord small = word_in(words, "small");
    PdfWord large = word_in(words, "LARGE");
    ASSERT_FALSE(small.text.empty());
    ASSERT_FALSE(large.text.empty());
    double small_height = small.y_max - small.y_min;
    double large_height = large.y_max - large.y_min;
    ASSERT_GT(large_height, 2 * small_height);
    EXPECT_GT(small.y_min, large.y_min + (large_height - small_height) / 2);
    EXPECT_LT(std::fabs(large.y_max - small.y_max), (large_height - small_height) / 3);
}

TEST_F(ReportPrinting, BandedPrintersGetWholePages)
{
    WriteProfileString("PDF Printer", "Bands", "4");
    EXPECT_EQ(print("one;1\r\ntwo;2\r\n", sales_description("PORTRAIT"), ZNREPORT_FLAG_DESCRIPTION), 1);
    std::string text = page_texts(job_file()).at(0);
    for (const char* word : {"Sales", "Region", "one", "two", "Grand total", "Company confidential"})
        EXPECT_EQ(lines_with(text, word).size(), 1u) << word;
}

TEST_F(ReportPrinting, PrintsNothingAndSaysNothingWithoutRowsOrAPrinter)
{
    const struct {
        const char* name;
        std::string data, second;
        int flag, maximum;
    } cases[] = {
        {"no rows", "", sales_description("PORTRAIT"), ZNREPORT_FLAG_DESCRIPTION, 100},
        {"no rows and a damaged description", "", "COLUMNS\r\n\t1 \"A\r\n", ZNREPORT_FLAG_DESCRIPTION, 100},
        {"maximum of 0 rows", "a;1\r\n", "A\r\n", ZNREPORT_FLAG_TITLES, 0},
    };
    size_t boxes = platform::shown_message_boxes().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(print(c.data, c.second, c.flag, c.maximum), 0);
        EXPECT_TRUE(pdf_files(out.path()).empty());
    }
    EXPECT_EQ(platform::shown_message_boxes().size(), boxes) << "nothing to tell";
    EXPECT_EQ(znr_print_report(0, 0, 0, 10, ZNREPORT_FLAG_TITLES), 0);
    WriteProfileString("windows", "device", "Nothing,NOSUCH,LPT1:");
    EXPECT_EQ(print("a;1\r\n", "A\r\n", ZNREPORT_FLAG_TITLES), 0);
}

// A job that the printer cannot write (its directory lies under a file)
// prints nothing and says so: the caller may not look at the result.
TEST_F(ReportPrinting, AJobThePrinterRefusesIsToldInAMessage)
{
    std::string blocker = out.path() + "/blocker";
    std::ofstream(blocker) << "a file, no directory";
    WriteProfileString("PDF Printer", "Directory", (blocker + "/prints").c_str());
    size_t boxes = platform::shown_message_boxes().size();
    platform::queue_message_box_answer(IDOK);
    EXPECT_EQ(print("a;1\r\n", sales_description("PORTRAIT"), ZNREPORT_FLAG_DESCRIPTION), 0);
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    EXPECT_NE(platform::shown_message_boxes().back().text.find("the printer"), std::string::npos)
        << platform::shown_message_boxes().back().text;
}

// A description that cannot be read or names no column, and a layout in
// which no row fits a page under its header and titles, print nothing and
// say why: the caller may not look at the result.
TEST_F(ReportPrinting, ADescriptionThatCannotPrintIsRefusedWithAMessage)
{
    const std::string columns = "COLUMNS\r\n\tFONT 1 LEFT\r\n\t1 \"A\" FONT 1 LEFT WIDTH 4 \r\n";
    const struct {
        const char* name;
        std::string description;
        const char* told;
    } cases[] = {
        {"a damaged description", "COLUMNS\r\n\t1 \"A\r\n", "cannot be read"},
        {"no columns", "FONTS\r\n\t1 \"Arial\" 10\r\n", "names no column"},
        {"a font taller than the page", "FONTS\r\n\t1 \"Arial\" 999 \r\n" + columns, "taller than a page"},
        {"margins that fill the page", join_lines({"PAGE", "\tMARGINS 5 6 5 6", "\tINCH"}) + columns,
         "taller than a page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t boxes = platform::shown_message_boxes().size();
        platform::queue_message_box_answer(IDOK);
        EXPECT_EQ(print("a;1\r\n", c.description, ZNREPORT_FLAG_DESCRIPTION), 0);
        EXPECT_TRUE(pdf_files(out.path()).empty());
        ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
        const platform::ShownMessageBox& box = platform::shown_message_boxes().back();
        EXPECT_NE(box.text.find(c.told), std::string::npos) << box.text;
        EXPECT_EQ(box.result, IDOK);
    }
}

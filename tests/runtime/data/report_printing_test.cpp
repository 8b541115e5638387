// Query results and object values printed through the report engine to
// the PDF printer: the titles line each source gets, the description file,
// the maximum of rows, and the session a cursor handle names. The PDFs are
// read back with pdftotext.
#include "sql_form_fixture.h"

#include "controls/controls.h"
#include "native_api.h"

#include "platform/gdi/pdf_tools.h"
#include "runtime/data/session_stand_in.h"
#include "runtime/script/run_fixture.h"

#include "win/profile.h"

#include <fstream>
#include <sstream>

using testing_support::place_session_stand_in;
using testing_support::SessionStandIn;

namespace {

class ReportPrinting : public sql_test::SqlFormTest {
protected:
    testing_support::TempDir prints;
    std::string description;

    void SetUp() override
    {
        SqlFormTest::SetUp();
        // The default printer entry reads name, driver, port. Its name is also the section that
        // holds Directory, so both entries must be in place before a test prints.
        WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
        WriteProfileString("PDF Printer", "Directory", prints.path().c_str());
        open_form();
        description = dir.dos_file("SALES.ZNF");
        // The titles "Who" and "Much" differ in case from the query's columns, so a match shows
        // that the description supplied them. SUM ON 2 totals the second column, which is where
        // the tests' expected sums come from. Binary mode keeps each CR LF as written.
        std::ofstream(dir.file("SALES.ZNF"), std::ios::binary) << "       REPORT   LAYOUT\r\n"
                                                                   "PAGE\r\n"
                                                                   "\tHEADER\r\n"
                                                                   "\t\t\"Quarterly sales\"\r\n"
                                                                   "\t\tFONT 1 CENTER\r\n"
                                                                   "COLUMNS\r\n"
                                                                   "\tFONT 1 LEFT\r\n"
                                                                   "\t1 \"Who\" FONT 1 LEFT WIDTH 10 \r\n"
                                                                   "\t2 \"Much\" FONT 1 RIGHT WIDTH 8 \r\n"
                                                                   "COMPUTES\r\n"
                                                                   "\tBREAK ON 0 FONT 1\r\n"
                                                                   "\t\tLABEL ON 1 \"Total\" LEFT\r\n"
                                                                   "\t\tSUM ON 2\r\n";
    }

    // The text of the one job printed since the last call, "" for none (and
    // the job's file is removed).
    std::string printed_text()
    {
        std::vector<std::string> files = pdf_files(prints.path());
        // With several PDFs the files stay where they are, and the answer matches neither an
        // expected text nor "", so an extra job makes such checks fail.
        if (files.size() != 1)
            return files.empty() ? "" : "(several jobs)";
        // The -layout option keeps the cells of a row side by side on one text line, which
        // line_with relies on; the final "-" sends the text to standard output.
        std::string text = output_of("pdftotext -layout '" + files[0] + "' -");
        std::filesystem::remove(files[0]);
        return text;
    }
};

// The search is case-sensitive: "Who" is not found in a listing that has only "who".
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

TEST_F(ReportPrinting, AQueryPrintsUnderItsTitlesOrItsDescription)
{
    tool("CREATE TABLE sales(who TEXT, much INTEGER);"
         "INSERT INTO sales VALUES('Ada', 10), ('Bob', 25), ('Cy', 7);");
    int session = connect();
    ASSERT_EQ(session, 1);
    const char* query = "SELECT who, much FROM sales ORDER BY who";

    EXPECT_EQ(print_query_report(form, session, query, "", 0), 1);
    std::string listing = printed_text();
    for (const char* part : {"who", "much", "Ada", "Bob", "Cy"})
        EXPECT_TRUE(holds(listing, part)) << part << " in\n" << listing;

    // A maximum below 1 prints with 32000 rows.
    for (int maximum : {0, -5}) {
        EXPECT_EQ(print_query_report(form, session, query, description.c_str(), maximum), 1) << maximum;
        std::string report = printed_text();
        for (const char* part : {"Quarterly sales", "Who", "Much", "Cy", "Total"})
            EXPECT_TRUE(holds(report, part)) << part << " in\n" << report;
        // 10 + 25 + 7 = 42 comes out only if all three rows reached the sum, so a maximum of 0 or
        // -5 cuts nothing off.
        EXPECT_TRUE(holds(report, "42")) << "the sum of 10, 25 and 7";
    }
    // ORDER BY who puts Ada and Bob first, so a maximum of 2 leaves out Cy.
    EXPECT_EQ(print_query_report(form, session, query, description.c_str(), 2), 1);
    EXPECT_FALSE(holds(printed_text(), "Cy")) << "two rows at most";

    EXPECT_EQ(print_query_report(form, session, "SELECT who FROM sales WHERE much > 99", "", 0), 0);
    EXPECT_EQ(print_query_report(form, 5, query, "", 0), 0) << "a free session";
    // Covers both calls above, the query without rows and the session that was never connected:
    // neither may leave a job behind.
    EXPECT_EQ(printed_text(), "");
}

// The line of the text that holds the part, "" for none.
std::string line_with(const std::string& text, const std::string& part)
{
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (holds(line, part))
            return line;
    return "";
}

// A session's rows separate their cells by TAB, and so does a Table that a
// session fills: a value that holds the data separator prints whole in its
// column, and the cells after it stay under their own titles. A Table given
// its text otherwise shows the cells split at the separator too, and prints
// them so.
TEST_F(ReportPrinting, AValueHoldingTheDataSeparatorPrintsAsItsTableShowsIt)
{
    tool("CREATE TABLE people(who TEXT, note TEXT, much INTEGER);"
         "INSERT INTO people VALUES('Smith; John', 'a;b', 12);");
    int session = connect();
    ASSERT_EQ(session, 1);
    EXPECT_EQ(print_query_report(form, session, "SELECT who, note, much FROM people", "", 0), 1);
    std::string listing = printed_text();
    // Looking at one line rather than the whole listing shows that the three cells stayed together
    // in their row.
    std::string line = line_with(listing, "Smith");
    for (const char* part : {"Smith; John", "a;b", "12"})
        EXPECT_TRUE(holds(line, part)) << part << " in\n" << listing;

    ASSERT_EQ(api_sql_execute(form, session, "tab", "SELECT who, note, much FROM people"), 1);
    EXPECT_EQ(print_object_report(form, "tab", "", 0), 1);
    listing = printed_text();
    line = line_with(listing, "Smith");
    for (const char* part : {"Smith; John", "a;b", "12"})
        EXPECT_TRUE(holds(line, part)) << part << " in\n" << listing;

    // Text set directly is split at both separators: "Ada;10", TAB, "x" becomes the cells Ada, 10
    // and x.
    set_value("tab", "Ada;10\tx\r\n");
    char shown[16] = "";
    // The low word is the row and the high word the column, so this reads row 1, column 2.
    get_table_cell_text(form, index_of("tab"), MAKELONG(1, 2), shown, sizeof shown);
    ASSERT_STREQ(shown, "10") << "the Table shows three cells";
    EXPECT_EQ(print_object_report(form, "tab", "", 0), 1);
    listing = printed_text();
    line = line_with(listing, "Ada");
    EXPECT_FALSE(holds(line, ";")) << listing;
    for (const char* part : {"Ada", "10", "x"})
        EXPECT_TRUE(holds(line, part)) << part << " in\n" << listing;
}

// A Table does not show the mark that starts a heading row nor the colour
// code (the mark and two colour indexes) that starts a cell after its
// blanks, and neither prints.
TEST_F(ReportPrinting, ATablesHeadingMarksAndColourCodesDoNotPrint)
{
    // The literals are split after \x1b because a hex escape takes every hex digit that follows;
    // unsplit, the 12 and 34 would become part of the escape. The rows cover the heading mark
    // alone, a colour code after a blank, and both together.
    set_value("tab", "\x03Heading\tplain\r\nAda\t \x1b" "12Red\r\n\x03\x1b" "34Both\tx\r\n");
    EXPECT_EQ(print_object_report(form, "tab", "", 0), 1);
    std::string listing = printed_text();
    for (const char* word : {"Heading", "Both"}) {
        std::string line = line_with(listing, word);
        ASSERT_FALSE(line.empty()) << word << " in\n" << listing;
        // The part of the line before the word may be empty or blanks; any other character there
        // would be a mark or code that got printed.
        EXPECT_EQ(line.substr(0, line.find(word)).find_first_not_of(' '), std::string::npos)
            << "nothing before " << word << " in\n" << listing;
    }
    std::string red = line_with(listing, "Red");
    EXPECT_TRUE(holds(red, "Ada")) << listing;
    EXPECT_FALSE(holds(red, "12")) << listing;
    EXPECT_TRUE(holds(line_with(listing, "Heading"), "plain")) << listing;
}

TEST_F(ReportPrinting, RowsWithoutTitlesPrintOnlyWithADescriptionAndACursorNamesItsSession)
{
    SessionStandIn stand_in;
    place_session_stand_in(1, &stand_in);
    // Rows as a session answers them: cells separated by TAB.
    auto answer_rows = [&] { stand_in.answers[SESSION_EXECUTE] = MAKELONG(new_text_block("Ada\t10\r\nBob\t5\r\n"), 0); };

    // Each print gets a newly allocated block, so no call is answered with a handle that an
    // earlier one received. The rows come without a titles line.
    answer_rows();
    // Handle 12 stands for session 1, cursor 2, as the recorded wparam confirms below.
    EXPECT_EQ(print_query_report(form, 12, "SELECT who, much FROM sales", "", 100), 0);
    EXPECT_EQ(printed_text(), "");
    answer_rows();
    EXPECT_EQ(print_query_report(form, 12, "SELECT who, much FROM sales", dir.dos_file("NONE.ZNF").c_str(), 100), 0)
        << "a description file that cannot be read counts as none";
    answer_rows();
    EXPECT_EQ(print_query_report(form, 12, "SELECT who, much FROM sales", description.c_str(), 100), 1);
    EXPECT_TRUE(holds(printed_text(), "15"));

    // One message for each print, including the two that returned 0: the query is sent before the
    // lack of titles ends the print.
    ASSERT_EQ(stand_in.sent.size(), 3u);
    for (const auto& sent : stand_in.sent) {
        EXPECT_EQ(sent.message, static_cast<UINT>(SESSION_EXECUTE));
        EXPECT_EQ(sent.wparam, 2u) << "cursor 2 of session 1";
        // The high word is 32767 although the calls pass a maximum of 100, so the maximum does not
        // travel in this message.
        EXPECT_EQ(HIWORD(sent.lparam), 32767);
        // A single text means the parameter block carried the statement and no host variables.
        EXPECT_EQ(sent.texts, std::vector<std::string>{"SELECT who, much FROM sales"});
    }
}

TEST_F(ReportPrinting, ObjectsAndFilesPrintUnderTheirTitlesLines)
{
    std::string titles = "Name\tTown";
    HGLOBAL headers = new_text_block(titles);
    set_table_column_headers(form, index_of("tab"), headers);
    // The block is freed before printing, yet Name and Town must still appear. The rows have three
    // cells against two titles.
    GlobalFree(headers);
    set_value("tab", "Ada\tLondon\tx\r\nBob\tParis\ty\r\n");
    EXPECT_EQ(print_object_report(form, "tab", "", 0), 1);
    std::string table = printed_text();
    for (const char* part : {"Name", "Town", "London", "Paris"})
        EXPECT_TRUE(holds(table, part)) << part << " in\n" << table;

    // An object other than a Table gets one column of 30 blanks.
    set_value("Name", "Grace Hopper is here");
    EXPECT_EQ(print_object_report(form, "Name", "", 0), 1);
    EXPECT_TRUE(holds(printed_text(), "Grace Hopper is here"));

    std::ofstream(dir.file("CITIES.TXT"), std::ios::binary) << "Paris\tFrance\r\nOslo\tNorway\r\n";
    std::string file = dir.dos_file("CITIES.TXT");
    // A name can also be a file's path. This file has no titles of its own, so its columns are
    // headed by the letters A to J.
    EXPECT_EQ(print_object_report(form, file.c_str(), "", 0), 1);
    std::string listing = printed_text();
    for (const char* part : {"A", "B", "J", "Oslo", "Norway"})
        EXPECT_TRUE(holds(listing, part)) << part << " in\n" << listing;
    EXPECT_LT(listing.find("I"), listing.find("J")) << "all ten columns fit across the page";

    std::ofstream(dir.file("AMOUNTS.TXT"), std::ios::binary) << "Ada\t30\r\nBob\t12\r\n";
    EXPECT_EQ(print_object_report(form, dir.dos_file("AMOUNTS.TXT").c_str(), description.c_str(), 0), 1);
    // 30 + 12 = 42: the description totals a file's second column just as it does a query's.
    EXPECT_TRUE(holds(printed_text(), "42"));

    EXPECT_EQ(print_object_report(form, dir.dos_file("MISSING.TXT").c_str(), "", 0), 0);
    EXPECT_EQ(print_object_report(form, "", "", 0), 0);
    EXPECT_EQ(printed_text(), "");
}

TEST_F(ReportPrinting, ScriptsPrintThroughTheirBuiltIns)
{
    std::ofstream(dir.file("AMOUNTS.TXT"), std::ios::binary) << "Ada\t30\r\nBob\t12\r\n";
    // The script names no form; the one handed to run_main is there for the built-ins to work
    // with.
    script_test::Outcome out = script_test::run_main(
        dir,
        " o = PrintObjectReport(\"" + dir.dos_file("AMOUNTS.TXT") + "\", \"" + description + "\", 0)\n"
        " q = PrintQueryReport(7, \"SELECT 1\", \"\", 0)\n",
        form);
    ASSERT_EQ(out.result, 1) << out.fault;
    // The script assigns o and q, but the results are looked up by their upper-case names.
    EXPECT_EQ(out.long_of("O"), 1);
    EXPECT_EQ(out.long_of("Q"), 0);
    // Session 7 is not connected, so only the object report may print; a second job would turn
    // this text into "(several jobs)".
    EXPECT_TRUE(holds(printed_text(), "Total"));
}

// The report form "sqlrep" opened from the query window's Report button on
// the sample database: the layout it proposes from the query's result
// columns, the property forms its objects open, and a query file printed
// with the layout to the PDF printer, read back with pdftotext.
#include "querypad/slots/query_window_fixture.h"

#include "object_text.h"
#include "printer_fonts.h"
#include "query_breaks.h"
#include "report_font_ids.h"
#include "report_layout.h"
#include "table_slots.h"

#include "support/pdf_printer_jobs.h"
#include "support/temp_dir.h"
#include "user/message_box_answers.h"

#include "win/kernel_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace testing_support {
namespace {

using Lines = std::vector<std::string>;

// The rows of the query, highest pay first (ties by name).
constexpr const char* pay_statement = "SELECT e.name, d.dname, e.sal FROM emp e, dept d "
                                      "WHERE e.deptno = d.deptno ORDER BY e.sal DESC, e.name";

class ReportFromQuery : public QueryWindowRun {
protected:
    void SetUp() override
    {
        QueryWindowRun::SetUp();
        if (HasFatalFailure())
            return;
        prints.make_default_printer();
        // The temporary description goes to the current directory: the
        // test's own, not the program's, which other tests share.
        ASSERT_EQ(_dos_chdir(dos_path_of(work.path()).c_str()), 0u);
    }

    // Slots emp (e) and dept (d), and result columns with their header and
    // sort rows.
    struct ResultColumn {
        const char *expression, *header, *sort;
    };
    void set_query(std::initializer_list<ResultColumn> columns)
    {
        fill_table_slot(query, "emp", 1, "tbcols", 1);
        fill_table_slot(query, "dept", 2, "tbcols", 1);
        set_object_text(query, "syn1", "e");
        set_object_text(query, "syn2", "d");
        int16_t c = 0;
        for (const ResultColumn& column : columns) {
            api_add_column(query, "resultable", "");
            ++c;
            api_set_value(query, "resultable", column.expression, RESULT_EXPRESSION_ROW, c);
            api_set_value(query, "resultable", column.header, RESULT_HEADER_ROW, c);
            api_set_value(query, "resultable", column.sort, RESULT_SORT_ROW, c);
        }
    }
    void open_report()
    {
        driver.click("sqlquer", "report").run();
        report = driver.form("sqlrep");
        ASSERT_NE(report, 0);
    }
    // A row of a report table, its cells joined by "|".
    std::string row_of(const char* table, int row) const
    {
        std::string joined;
        for (int column = 1; column <= api_get_column_count(report, table); ++column)
            joined += (column > 1 ? "|" : "") + cell(report, table, row, column);
        return joined;
    }
    // The column lines of the description the layout writes.
    Lines column_lines()
    {
        write_report_layout();
        Lines lines;
        for (int16_t row = 1; row <= api_get_row_count(report, "tempo"); ++row) {
            std::string line = cell(report, "tempo", row, 1);
            if (line.find("WIDTH") != std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }
    // The statement executed from the query window, which saves it as
    // "request.txt" in the current directory, and that file copied to a
    // query file.
    std::string executed_query_file(const std::string& statement)
    {
        set_object_text(query, "sqlrequest", statement.c_str());
        // No join links: the cartesian-product warning, answered OK.
        driver.answer_message_box(IDOK).click("sqlquer", "exec").run();
        HWND result = driver.form("sqlresu");
        EXPECT_NE(result, 0) << "the result window shows the rows";
        driver.then([result] { api_close(result); }).run();
        std::filesystem::copy_file(work.file("request.txt"), work.file("PAY.QRY"));
        return work.dos_file("PAY.QRY");
    }

    PdfPrinterJobs prints;
    TempDir work;
    HWND report = 0;
};

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The fields of each row of a tool's output.
std::vector<std::vector<std::string>> rows_of(const std::string& output)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines_of(output)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// Whether every row's name and department stand on a printed line, in the
// rows' order.
testing::AssertionResult printed_in_order(const std::string& printed,
                                          const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::string> lines = lines_of(printed);
    size_t at = 0;
    for (const auto& row : rows) {
        while (at < lines.size() && (lines[at].find(row[0]) == std::string::npos ||
                                     lines[at].find(row[1]) == std::string::npos))
            ++at;
        if (at == lines.size())
            return testing::AssertionFailure() << row[0] << " " << row[1] << " not in order in\n" << printed;
        ++at;
    }
    return testing::AssertionSuccess();
}

TEST_P(ReportFromQuery, ProposesALayoutFromTheResultColumnsAndPrintsAQueryFileWithIt)
{
    set_query({{"e.name", "", ""}, {"d.dname", "", ""}, {"e.sal", "Pay", "DESC"}});
    std::string file = executed_query_file(pay_statement);
    open_report();
    EXPECT_EQ(row_of("table", 1), "name|dname|Pay");
    EXPECT_EQ(row_of("styles", 1), "1 0|1 0|1 1") << "sal is numeric: right-aligned";
    EXPECT_EQ(default_column_format(query, 3).width, 15);
    EXPECT_EQ(row_of("order", 1), "||DESC");
    EXPECT_EQ(row_of("styles", 2), "1 0|1 0|1 0");
    EXPECT_EQ(row_of("computefonts", 1), "1|1|1|1|1|1|1|1");
    for (const char* style : {"titlestyle", "headerstyle", "footerstyle"})
        EXPECT_EQ(text_of(report, style), "1 2") << style;
    for (const char* margin : {"lmargin", "rmargin", "tmargin", "bmargin"})
        EXPECT_EQ(text_of(report, margin), "0.5") << margin;
    EXPECT_EQ(text_of(report, "orientation"), "P");
    EXPECT_EQ(text_of(report, "measurement"), "I");
    EXPECT_EQ(current_report_file(), "");

    const Lines widths = {"\t1 \"name\" FONT 1 LEFT WIDTH 50 ", "\t2 \"dname\" FONT 1 LEFT WIDTH 50 ",
                          "\t3 \"Pay\" FONT 1 RIGHT WIDTH 15 "};
    EXPECT_EQ(column_lines(), widths);

    // The printer's first face is a raster face, which prints as pixels:
    // the report takes a TrueType face, as the font dialog would give it,
    // and its columns keep their widths in characters.
    driver.then([] {
        keep_column_char_widths();
        for (int slot = 1; slot <= 4; ++slot)
            set_report_font_slot(slot, {"Arial", 8, report_font_slot(slot).style});
        rescale_column_widths();
    }).run();
    EXPECT_EQ(column_lines(), widths);

    std::vector<std::vector<std::string>> rows = rows_of(database->tool(std::string(pay_statement) + ";"));
    ASSERT_GT(rows.size(), 2u);
    driver.click("sqlrep", "printall").answer_file_dialog(file).run();
    std::string all = prints.take_text();
    EXPECT_TRUE(printed_in_order(all, {{"name", "dname"}}));
    EXPECT_NE(all.find("Pay"), std::string::npos) << all;
    EXPECT_TRUE(printed_in_order(all, rows));
    EXPECT_FALSE(std::filesystem::exists(work.file("tempo.znf")));

    driver.click("sqlrep", "printone").answer_file_dialog(file).run();
    std::string one = prints.take_text();
    EXPECT_TRUE(printed_in_order(one, {rows[0]}));
    EXPECT_EQ(one.find(rows[1][0]), std::string::npos) << "one row only:\n" << one;
    EXPECT_FALSE(std::filesystem::exists(work.file("tempo.znf")));

    // A cancelled dialog writes no description and prints nothing.
    api_clear(report, "tempo");
    driver.click("sqlrep", "printall").answer_file_dialog("").run();
    EXPECT_EQ(api_get_row_count(report, "tempo"), 0);
    EXPECT_EQ(prints.take_text(), "");
    // A temporary description that cannot be written (a directory of its
    // name stands there; SAVE tells it) prints nothing rather than the rows
    // without their layout.
    std::filesystem::create_directory(work.file("tempo.znf"));
    driver.answer_message_box(IDOK).click("sqlrep", "printone").answer_file_dialog(file).run();
    EXPECT_EQ(prints.take_text(), "");
    EXPECT_TRUE(std::filesystem::is_directory(work.file("tempo.znf")));
}

// A layout whose one row with its titles is taller than a page prints
// nothing, and the report engine tells the user so in a box over the
// report form: the builder does not look at what the print gave.
TEST_P(ReportFromQuery, ALayoutWhoseRowIsTallerThanAPageIsRefusedWithAMessage)
{
    set_query({{"e.name", "", ""}});
    std::string file = executed_query_file("SELECT e.name FROM emp e");
    open_report();
    driver.then([] {
        for (int slot = 1; slot <= 4; ++slot)
            set_report_font_slot(slot, {"Arial", 999, 0});
    }).run();
    size_t boxes = platform::shown_message_boxes().size();
    driver.answer_message_box(IDOK).click("sqlrep", "printall").answer_file_dialog(file).run();
    EXPECT_EQ(prints.take_text(), "");
    ASSERT_EQ(platform::shown_message_boxes().size(), boxes + 1);
    const platform::ShownMessageBox& box = platform::shown_message_boxes().back();
    EXPECT_EQ(box.owner, report);
    EXPECT_NE(box.text.find("taller than a page"), std::string::npos) << box.text;
    EXPECT_FALSE(std::filesystem::exists(work.file("tempo.znf")));
}

TEST_P(ReportFromQuery, SizesAndAlignsEachColumnByItsDeclaredType)
{
    ASSERT_EQ(database->tool("CREATE TABLE notes (body text, a_rather_long_amount_name integer);"), "");
    set_query({});
    fill_table_slot(query, "notes", 3, "tbcols", 1);
    const std::string very_long(60, 'x');
    const struct {
        std::string expression;
        int width, alignment;
    } cases[] = {
        {"e.sal", 15, REPORT_ALIGN_RIGHT},         // numeric(7,2)
        {"E.empno", 15, REPORT_ALIGN_RIGHT},       // a synonym in another case
        {"e.name", 50, REPORT_ALIGN_LEFT},         // varchar(80): its display width
        {"e.job", 10, REPORT_ALIGN_LEFT},          // char(10)
        {"dept.deptno", 15, REPORT_ALIGN_RIGHT},   // a slot without a synonym: its table name
        {"notes.body", 50, REPORT_ALIGN_LEFT},     // long varchar
        {"notes.a_rather_long_amount_name", 25, REPORT_ALIGN_RIGHT},
        {"e.nosuch", 6, REPORT_ALIGN_LEFT},        // not declared: its name's length
        {"x.sal", 3, REPORT_ALIGN_LEFT},           // no slot has that qualifier
        // An aggregate call gives a number, or for a minimum or a maximum
        // a value of its column.
        {"count(*)", 15, REPORT_ALIGN_RIGHT},
        {"sum(x.amount)", 15, REPORT_ALIGN_RIGHT},
        {"AVG (e.job)", 15, REPORT_ALIGN_RIGHT},
        {"max(e.name)", 50, REPORT_ALIGN_LEFT},
        {"min( e.sal )", 15, REPORT_ALIGN_RIGHT},
        {"max(e.job) || min(e.name)", 19, REPORT_ALIGN_LEFT}, // no one call: "job) || min(e.name)"
        {"e." + very_long, 50, REPORT_ALIGN_LEFT}, // cut to 50
    };
    api_add_column(query, "resultable", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        api_set_value(query, "resultable", c.expression.c_str(), RESULT_EXPRESSION_ROW, 1);
        ColumnFormat format = default_column_format(query, 1);
        EXPECT_EQ(format.width, c.width);
        EXPECT_EQ(format.alignment, c.alignment);
    }
    // A column is as wide as the title printed at its head: a header, or
    // an expression's text after its point, longer than the declaration.
    const struct {
        const char *expression, *header;
        int width, alignment;
    } titled[] = {
        {"sum(e.sal)", "Total", 15, REPORT_ALIGN_RIGHT},
        {"count(e.name)", "Number of employees", 19, REPORT_ALIGN_RIGHT},
        {"e.sal", "Salary of the month in EUR", 26, REPORT_ALIGN_RIGHT},
        {"e.job", "Job", 10, REPORT_ALIGN_LEFT},
    };
    for (const auto& c : titled) {
        SCOPED_TRACE(c.expression);
        api_set_value(query, "resultable", c.expression, RESULT_EXPRESSION_ROW, 1);
        api_set_value(query, "resultable", c.header, RESULT_HEADER_ROW, 1);
        ColumnFormat format = default_column_format(query, 1);
        EXPECT_EQ(format.width, c.width);
        EXPECT_EQ(format.alignment, c.alignment);
    }
}

// A table or column whose name is no plain lower-case identifier stands in
// the result columns as a quoted identifier: its column is titled, sized and
// aligned by the name the quotes hold, as a plain name would be.
TEST_P(ReportFromQuery, TakesAQuotedNameForTheNameItQuotes)
{
    ASSERT_EQ(database->tool("CREATE TABLE \"Order Lines\" (\"Line No\" integer, \"select\" text);"), "");
    set_query({});
    fill_table_slot(query, "Order Lines", 3, "tbcols", 1);
    for (const char* expression : {"\"Order Lines\".\"Line No\"", "\"Order Lines\".\"select\""}) {
        api_add_column(query, "resultable", "");
        api_set_value(query, "resultable", expression, RESULT_EXPRESSION_ROW, api_get_column_count(query, "resultable"));
    }
    EXPECT_EQ(default_column_format(query, 1).width, 15);
    EXPECT_EQ(default_column_format(query, 2).width, 50) << "text: a long varchar";
    open_report();
    EXPECT_EQ(row_of("table", 1), "Line No|select");
    EXPECT_EQ(row_of("styles", 1), "1 1|1 0") << "an integer: right-aligned";
}

TEST_P(ReportFromQuery, TakesTheFirstRunOfSortTextsAndTheComputeRowsAsBreaks)
{
    set_query({{"e.name", "", "ASC"}, {"e.sal", "", ""}, {"e.comm", "", "DESC"}});
    const char* compute_rows[][3] = {{"", "sum ", "max "}, {"", "count ", ""}};
    for (int16_t r = 0; r < 2; ++r) {
        for (int16_t c = 0; c < 3; ++c)
            api_set_value(query, "resultable", compute_rows[r][c], static_cast<int16_t>(RESULT_FIRST_BREAK_ROW + r),
                          static_cast<int16_t>(c + 1));
    }
    open_report();
    EXPECT_EQ(cell(query, "resultable", RESULT_SORT_ROW, 3), "") << "a second run of sort texts goes";
    EXPECT_EQ(row_of("order", 1), "ASC||");
    EXPECT_EQ(row_of("table", 2), ">>|[sum]|[max]") << "the grid keeps no trailing blank";
    EXPECT_EQ(row_of("table", 3), "|[count]|");
    EXPECT_EQ(row_of("styles", 3), "1 0|1 0|1 0");

    write_report_layout();
    std::vector<std::string> written;
    for (int16_t row = 1; row <= api_get_row_count(report, "tempo"); ++row)
        written.push_back(cell(report, "tempo", row, 1));
    auto after_columns = std::find(written.begin(), written.end(), "COMPUTES");
    ASSERT_NE(after_columns, written.end());
    EXPECT_EQ(std::vector<std::string>(after_columns + 1, written.end()),
              (std::vector<std::string>{"\tBREAK ON 1 FONT 1", "\t\tSUM ON 2", "\t\tMAX ON 3", "\tBREAK ON 0 FONT 1",
                                        "\t\tCOUNT ON 2", ""}));

    // Without a query window in the caller slot the layout stays.
    driver.then([] { build_layout_from_query(1); }).run();
    EXPECT_EQ(row_of("table", 1), "name|sal|comm");
}

TEST_P(ReportFromQuery, AQueryWithoutResultColumnsGivesTheDefaultPage)
{
    open_report();
    EXPECT_EQ(api_get_column_count(report, "table"), 0);
    const char* const objects[] = {"titlestyle", "measurement", "orientation", "lmargin", "bmargin"};
    const char* const defaults[] = {"1 2", "I", "P", "0.5", "0.5"};
    for (size_t i = 0; i < std::size(objects); ++i)
        EXPECT_EQ(text_of(report, objects[i]), defaults[i]) << objects[i];
    EXPECT_EQ(row_of("computefonts", 1), "1|1|1|1|1|1|1|1");
}

TEST_P(ReportFromQuery, ATitleCellOpensTheColumnFormAndTheLabelButtonBeepsOnIt)
{
    set_query({{"e.name", "", ""}, {"e.sal", "", ""}});
    open_report();
    // Opens the property form the step's action opens, then closes it.
    auto opens = [this](const char* form, std::function<void()> action) {
        bool opened = false;
        platform::queue_message_box_answer(IDOK); // the form may not be there yet
        driver.then(std::move(action))
            .then([&, form] { opened = api_close(driver.form(form)) != 0; },
                  [this, form] { return driver.form(form) != 0; })
            .run();
        platform::clear_message_box_answers();
        return opened;
    };
    api_set_position(report, "table", 1, 2);
    size_t beeps = platform::message_beeps().size();
    driver.click("sqlrep", "label").run();
    EXPECT_EQ(platform::message_beeps().size(), beeps + 1);
    EXPECT_EQ(driver.form("sqllab"), 0);
    EXPECT_TRUE(opens("sqlcol", [] { open_cell_form(); }));

    api_set_position(report, "table", 3, 1);
    EXPECT_TRUE(opens("sqllab", [this] { api_click(report, "label"); }));
    EXPECT_EQ(platform::message_beeps().size(), beeps + 1);
}

TEST_P(ReportFromQuery, EachPropertyFormOpensFromItsButtonAndApplies)
{
    set_query({{"e.name", "", "ASC"}, {"d.dname", "", ""}, {"e.sal", "Pay", ""}});
    open_report();
    // The edit's text replaced by keys.
    auto retype = [this](const char* form, const char* object, const char* text) {
        driver.click(form, object).key(VK_END);
        for (int i = 0; i < 20; ++i)
            driver.key(VK_BACK);
        driver.type(form, object, text);
    };

    driver.click("sqlrep", "pg_setup").click_item("sqlpage", "unit", 1).click_item("sqlpage", "unit", 0);
    driver.click_item("sqlpage", "orientation", 1).click("sqlpage", "ok").run();
    for (const char* margin : {"lmargin", "rmargin", "tmargin", "bmargin"})
        EXPECT_EQ(text_of(report, margin), "0.500") << margin;
    EXPECT_EQ(text_of(report, "orientation"), "L");

    driver.click("sqlrep", "pageheader").type("sqlhead", "input", "Salaries");
    driver.click_item("sqlhead", "alignments", 2).click("sqlhead", "ok").run();
    EXPECT_EQ(text_of(report, "pageheader"), "Salaries");
    EXPECT_EQ(text_of(report, "headerstyle"), "1 1");

    driver.click("sqlrep", "columns").click_item("sqlcol", "collist", 1);
    retype("sqlcol", "input", "Department");
    driver.click_item("sqlcol", "fonts", 1);
    retype("sqlcol", "width", "20");
    driver.click("sqlcol", "ok").run();
    EXPECT_EQ(row_of("table", 1), "name|Department|Pay");
    EXPECT_EQ(row_of("styles", 1), "1 0|2 0|1 1");

    driver.click_cell("sqlrep", "table", 2, 1).type("sqllab", "input", "Total");
    driver.click("sqllab", "ok").run();
    EXPECT_EQ(cell(report, "table", 2, 1), ">> Total");

    // A wider face for font 1: the columns keep their widths in characters.
    Lines widths = column_lines();
    EXPECT_EQ(widths[1], "\t2 \"Department\" FONT 2 LEFT WIDTH 20 ");
    int16_t pixels = api_get_column_width(report, "table", 1);
    int16_t narrow = font_slot_char_width(1);
    auto font_dialog = [] {
        char caption[32] = "";
        GetWindowText(GetActiveWindow(), caption, sizeof caption);
        return std::string(caption) == "Select Font..." ? GetActiveWindow() : 0;
    };
    // In the dialog: the face that begins with C in the face list, and
    // Enter for OK.
    driver.click("sqlrep", "fonts").then([&] { SetFocus(GetDlgItem(font_dialog(), RPTFONT_FACE_LIST)); },
                                         [&] { return font_dialog() != 0; });
    driver.key('C').key(VK_RETURN).run();
    EXPECT_EQ(font_dialog(), 0);
    EXPECT_STREQ(report_font_slot(1).face, "Courier New");
    int16_t wide = font_slot_char_width(1);
    EXPECT_GT(wide, narrow);
    EXPECT_EQ(api_get_column_width(report, "table", 1), pixels * wide / narrow);
    EXPECT_EQ(column_lines(), widths);
}

TEST_P(ReportFromQuery, ClosingTheFormReleasesTheFontListItsOpenBuilt)
{
    open_report();
    EXPECT_TRUE(font_list_exists());
    driver.click("sqlrep", "close").run(); // without columns: no question
    EXPECT_EQ(driver.form("sqlrep"), 0);
    EXPECT_FALSE(font_list_exists());

    open_report();
    EXPECT_TRUE(font_list_exists());
    driver.then([this] { api_close(report); }).run(); // event 2 of the open object
    EXPECT_EQ(driver.form("sqlrep"), 0);
    EXPECT_FALSE(font_list_exists());
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportFromQuery, testing::Values(Engine::Sqlite, Engine::Postgresql), engine_name);

} // namespace
} // namespace testing_support

// The result window's Print buttons: the rows it shows printed to the PDF
// printer with a report description chosen in the file dialog, read back
// with pdftotext.
#include "query_run_fixture.h"

#include "support/pdf_printer_jobs.h"



#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using testing_support::Engine;
using testing_support::QueryRun;
using testing_support::TempDir;

// Two columns in a TrueType face, which prints as text.
constexpr const char* pay_report = "       REPORT   LAYOUT\r\n"
                                   "FONTS\r\n"
                                   "\t1 \"Arial\" 10 \r\n"
                                   "COLUMNS\r\n"
                                   "\tFONT 1 LEFT\r\n"
                                   "\t1 \"Who\" FONT 1 LEFT WIDTH 12 \r\n"
                                   "\t2 \"Pay\" FONT 1 RIGHT WIDTH 10 \r\n";

// Each test starts with the result window already open on the employees of department 10, sorted
// by name, and with a report description on disk for the file dialog to choose.
class ResultPrinting : public QueryRun {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function, so it is checked here
        // before the driver and query window are used.
        QueryRun::SetUp();
        if (HasFatalFailure())
            return;
        prints.make_default_printer();
        // Binary mode keeps the CR LF line ends exactly as the description spells them.
        std::ofstream(files.file("PAY.ZNF"), std::ios::binary) << pay_report;
        fill_table_slot(query, "emp", 1, "tbcols", 1);
        set_object_text(query, "sqlrequest", "select name, sal from emp where deptno = 10 order by name");
        driver.click("sqlquer", "exec").run();
        result = driver.form("sqlresu");
        // A fatal failure here also keeps the test body from running without a window.
        ASSERT_NE(result, 0);
    }

    testing_support::PdfPrinterJobs prints;
    TempDir files;
    HWND result = 0;
};

TEST_P(ResultPrinting, PrintsTheRowsWithTheChosenDescription)
{
    const std::vector<std::string> names = {"Clark", "King", "Miller"};
    driver.click("sqlresu", "printall").answer_file_dialog(files.dos_file("PAY.ZNF")).run();
    std::string all = prints.take_text();
    size_t at = all.find("Who");
    EXPECT_NE(at, std::string::npos) << all;
    for (const std::string& name : names) {
        // The search resumes at the previous hit, so King printed before Clark would fail. If the
        // title was missing, at is npos and the first name fails too.
        at = all.find(name, at);
        ASSERT_NE(at, std::string::npos) << name << " in order in\n" << all;
    }

    driver.click("sqlresu", "printone").answer_file_dialog(files.dos_file("PAY.ZNF")).run();
    std::string one = prints.take_text();
    // Clark sorts first, so a single printed row must hold that name and not King.
    EXPECT_NE(one.find("Clark"), std::string::npos) << one;
    EXPECT_EQ(one.find("King"), std::string::npos) << "one row:\n" << one;

    // The empty path stands for a cancelled dialog. Both earlier jobs have been taken by now, so
    // any text found would come from this click.
    driver.click("sqlresu", "printall").answer_file_dialog("").run();
    EXPECT_EQ(prints.take_text(), "") << "a cancelled dialog prints nothing";
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultPrinting, testing::Values(Engine::Sqlite, Engine::Postgresql),
                         testing_support::engine_name);

} // namespace

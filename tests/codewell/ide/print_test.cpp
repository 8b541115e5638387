// Printing the source to the layer's PDF printer: the pages follow from the
// printer's font, each page's first line is blank, Cancel in the abort box
// leaves no document, and a missing printer setting is told.
#include "editor_fixture.h"

#include "win/profile.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

using namespace testing_support;

namespace {

// Runs a shell line and returns what it wrote to standard output. The result is empty when the
// pipe cannot be opened, and the exit status is not looked at, so callers judge by the text.
std::string run_command(const std::string& line)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
    if (!pipe)
        return out;
    char buffer[4096];
    // fread gives 0 at the end of the output. A short read is appended by its count, not as a
    // terminated string.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    return out;
}

// Makes pdftotext's output comparable: it drops the indentation that -layout keeps, the form feed
// at the end of a page and the blank lines.
std::vector<std::string> non_empty_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\f'))
            line.pop_back();
        size_t first = line.find_first_not_of(" \f");
        if (first != std::string::npos)
            lines.push_back(line.substr(first));
    }
    return lines;
}

} // namespace

// Fixture that sends the PDF printer's output to a PRINTS directory of its own, so that the files
// found there are the documents printed by this test.
class PrintTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        std::filesystem::create_directory(m_dir.file("PRINTS"));
        WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
        WriteProfileString("PDF Printer", "Directory", m_dir.dos_file("PRINTS").c_str());
    }
    void TearDown() override
    {
        // A null value removes the entry. The device line after it is written again because one
        // test empties it.
        WriteProfileString("PDF Printer", "Directory", nullptr);
        WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
        EditorTest::TearDown();
    }
    std::vector<std::string> documents() const
    {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::directory_iterator(m_dir.file("PRINTS")))
            found.push_back(e.path().string());
        return found;
    }
};

TEST_F(PrintTest, PrintsTheLinesPageByPageInThePrintersFont)
{
    // Opened on the same printer as the command uses, to work out the expected page length from
    // that printer's own font.
    HDC printer = CreateDC("PDF", "PDF Printer", "PDF:", nullptr);
    ASSERT_NE(printer, 0);
    TEXTMETRIC metrics{};
    GetTextMetrics(printer, &metrics);
    int line_height = metrics.tmHeight + metrics.tmExternalLeading;
    // Two lines of each page are not used for text. With a height of 3000 and lines of 50, a page
    // would take 60 - 2 = 58 lines.
    int lines_on_a_page = GetDeviceCaps(printer, VERTRES) / line_height - 2;
    DeleteDC(printer);
    ASSERT_GT(lines_on_a_page, 10);

    // Two full pages and five lines more make three pages; with 58 lines a page that is 121 lines,
    // the last page holding 117 to 121.
    const int line_count = 2 * lines_on_a_page + 5;
    std::string text;
    for (int i = 1; i <= line_count; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "line %03d\r\n", i);
        text += line;
    }
    write("LONG.ZNS", text);
    start("LONG.ZNS");
    command(IDM_PRINT);
    EXPECT_TRUE(boxes().empty());
    ASSERT_EQ(documents().size(), 1u);
    std::string pdf = documents()[0];
    std::string info = run_command("pdfinfo '" + pdf + "'");
    size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // "Pages:" has six characters, and stoi skips the blanks after it.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        std::string p = std::to_string(page);
        std::vector<std::string> expected;
        for (int i = (page - 1) * lines_on_a_page + 1; i <= std::min(page * lines_on_a_page, line_count); ++i) {
            char line[32];
            std::snprintf(line, sizeof line, "line %03d", i);
            expected.push_back(line);
        }
        EXPECT_EQ(non_empty_lines(run_command("pdftotext -layout -f " + p + " -l " + p + " '" + pdf + "' -")),
                  expected);
        // The first word lies one line (in points) below the top of the page.
        std::string box = run_command("pdftotext -bbox -f " + p + " -l " + p + " '" + pdf + "' -");
        // With -bbox each word is an element with its coordinates in points; the first one is the
        // first word of the page.
        size_t word = box.find("<word ");
        ASSERT_NE(word, std::string::npos);
        size_t y = box.find("yMin=\"", word);
        double top = std::stod(box.substr(y + 6));
        // Turns printer units, 300 to the inch, into points, 72 to the inch: a line of 50 units is
        // 12 points high.
        double one_line = line_height * 72.0 / 300.0;
        // The bounds are wide because a word's box need not begin exactly at its line's top. For a
        // line of 12 points they are 9.6 and 19.2, which excludes text on the very first line.
        EXPECT_GT(top, one_line * 0.8);
        EXPECT_LT(top, one_line * 1.6);
    }
    EXPECT_TRUE(IsWindowEnabled(m_frame) && IsWindowEnabled(g_editor.source));
}

TEST_F(PrintTest, CancelInTheAbortBoxLeavesNoDocument)
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "a line to print\r\n";
    write("LONG.ZNS", text);
    start("LONG.ZNS");
    // The print command does not return before it is done, so a timer presses Cancel from within
    // it. A tick that finds no abort box active, told by its file name control, does nothing. The
    // callback is a plain function pointer and cannot capture.
    UINT timer = SetTimer(0, 0, 1, [](HWND, UINT, UINT, DWORD) {
        HWND box = GetActiveWindow();
        if (GetDlgItem(box, IDC_PRINT_FILE))
            SendMessage(box, WM_COMMAND, IDCANCEL, 0);
    });
    command(IDM_PRINT);
    KillTimer(0, timer);
    EXPECT_TRUE(documents().empty());
    EXPECT_TRUE(IsWindowEnabled(m_frame));
}

TEST_F(PrintTest, AMissingPrinterSettingIsTold)
{
    write("A.ZNS", "x = 1\r\n");
    start("A.ZNS");
    // Emptied after the editor has started, so the print command is what meets the missing
    // setting; TearDown puts it back.
    WriteProfileString("windows", "device", "");
    answer({IDOK});
    command(IDM_PRINT);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"Cannot print " + m_dir.dos_file("A.ZNS")});
    EXPECT_EQ(boxes().back().caption, "Zendrel Compiler");
    EXPECT_TRUE(documents().empty());
}

// Printing of text files to the PDF printer: lines per page and where they
// start, form feeds, long lines, the ends of the text, line ends, chunks,
// and the failures with the boxes they show. The PDFs are read back with
// pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include "print_job_fixture.h"
#include "runtime/forms/form_fixture.h"
#include "runtime/script/run_fixture.h"
#include "shell/text_file_printing.h"

#include "user/message_box_answers.h"
#include "win/gdi.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The pages of a PDF as pdftotext reads them, each its non-empty lines.
using PageLines = std::vector<std::vector<std::string>>;

PageLines page_lines(const std::string& file)
{
    std::string text = output_of("pdftotext '" + file + "' -");
    PageLines pages(1);
    std::string line;
    for (char c : text) {
        if (c == '\f') {
            pages.emplace_back();
        } else if (c != '\n') {
            line += c;
        } else if (!line.empty()) {
            pages.back().push_back(line);
            line.clear();
        }
    }
    // pdftotext ends every page with a form feed, the last one too.
    pages.pop_back();
    return pages;
}

// Lines "Row 0001 ..." ended by LF, each `width` bytes long (10 or more).
std::string rows(int count, int width)
{
    std::string text;
    for (int i = 1; i <= count; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "Row %04d", i);
        text += number + std::string(static_cast<size_t>(width - 9), '.') + "\n";
    }
    return text;
}

class TextPrinting : public FormTest {
protected:
    testing_support::TempDir files;
    testing_support::TempDir prints;
    HWND window = 0;
    int lines_per_page = 0;
    int line_height = 0;

    void SetUp() override
    {
        FormTest::SetUp();
        use_pdf_printer(prints);
        window = CreateWindow("STATIC", "Form", WS_POPUP, 0, 0, 100, 100, 0, 0, GetModuleHandle(nullptr), nullptr);
        HDC printer = create_text_printer_dc();
        ASSERT_NE(printer, 0);
        TEXTMETRIC metrics{};
        GetTextMetrics(printer, &metrics);
        line_height = metrics.tmHeight + metrics.tmExternalLeading;
        lines_per_page = GetDeviceCaps(printer, VERTRES) / line_height - 1;
        DeleteDC(printer);
    }
    void TearDown() override
    {
        DestroyWindow(window);
        FormTest::TearDown();
    }

    std::string write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(files.file(name), std::ios::binary) << bytes;
        return files.dos_file(name);
    }
    // Numbered lines "Line 1" to "Line <count>", each ended by CR LF.
    static std::string numbered_lines(int first, int count)
    {
        std::string text;
        for (int i = first; i < first + count; ++i)
            text += "Line " + std::to_string(i) + "\r\n";
        return text;
    }
    static std::vector<std::string> numbered(int first, int count)
    {
        std::vector<std::string> lines;
        for (int i = first; i < first + count; ++i)
            lines.push_back("Line " + std::to_string(i));
        return lines;
    }
    // The pages of the one job printed since the last call (its file goes).
    PageLines printed()
    {
        std::vector<std::string> jobs = pdf_files(prints.path());
        EXPECT_EQ(jobs.size(), 1u);
        if (jobs.size() != 1)
            return {};
        PageLines pages = page_lines(jobs[0]);
        EXPECT_EQ(static_cast<int>(pages.size()), pdf_page_count(jobs[0]));
        std::filesystem::remove(jobs[0]);
        return pages;
    }
};

TEST_F(TextPrinting, APageCarriesLinesPerPageLessOneFromOneLineDown)
{
    ASSERT_GT(lines_per_page, 10);
    int per_page = lines_per_page - 1;
    EXPECT_EQ(print_text_file(window, write("A.TXT", numbered_lines(1, 2 * per_page + 3)).c_str()), 1);
    std::vector<std::string> jobs = pdf_files(prints.path());
    ASSERT_EQ(jobs.size(), 1u);
    // The first line's top lies one line below the top of the page.
    std::string xhtml = output_of("pdftotext -f 1 -l 1 -bbox '" + jobs[0] + "' -");
    std::smatch first;
    ASSERT_TRUE(std::regex_search(xhtml, first, std::regex(R"re(yMin="([0-9.]+)")re")));
    EXPECT_NEAR(std::stod(first[1]), line_height * 72.0 / 300, 2.0);
    EXPECT_EQ(printed(), (PageLines{numbered(1, per_page), numbered(per_page + 1, per_page), numbered(2 * per_page + 1, 3)}));

    // A page filled exactly is followed by an empty one; an empty file is
    // one empty page.
    EXPECT_EQ(print_text_file(window, write("B.TXT", numbered_lines(1, per_page)).c_str()), 1);
    EXPECT_EQ(printed(), (PageLines{numbered(1, per_page), {}}));
    EXPECT_EQ(print_text_file(window, write("C.TXT", "").c_str()), 1);
    EXPECT_EQ(printed(), PageLines{{}});
}

TEST_F(TextPrinting, AFormFeedAtTheStartOfALineEndsThePageAndPagesGoOnBreaking)
{
    int per_page = lines_per_page - 1;
    std::string text = "Line 1\r\n\x0C" "dropped\r\n" + numbered_lines(2, per_page + 1) + "\x0C\r\n" + "x\x0Cy\r\n";
    EXPECT_EQ(print_text_file(window, write("FF.TXT", text).c_str()), 1);
    PageLines pages = printed();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0], numbered(1, 1));
    EXPECT_EQ(pages[1], numbered(2, per_page));
    EXPECT_EQ(pages[2], numbered(per_page + 2, 1));
    ASSERT_EQ(pages[3].size(), 1u) << "a form feed inside a line prints as a character";
    EXPECT_EQ(pages[3][0].front(), 'x');
    EXPECT_EQ(pages[3][0].back(), 'y');
}

// The lines the reader gives for the file's bytes, through the job's state
// as a job sets it up.
std::vector<std::string> read_lines(HWND window, const std::string& file)
{
    reset_text_print_reader();
    std::strncpy(text_print_file, file.c_str(), sizeof text_print_file - 1);
    EXPECT_NE(OpenFile(text_print_file, &text_print_ofstruct, OF_EXIST), HFILE_ERROR);
    text_print_buffer = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, TEXT_PRINT_CHUNK + 1);
    std::vector<std::string> lines;
    char line[TEXT_PRINT_LINE_LENGTH + 1];
    for (int length; (length = read_print_line(window, line)) >= 0;)
        lines.emplace_back(line, static_cast<size_t>(length));
    GlobalFree(text_print_buffer);
    text_print_buffer = 0;
    return lines;
}

TEST_F(TextPrinting, LineEndsAndTheEndOfTheText)
{
    std::string long_line(300, 'a');
    long_line.replace(250, 10, "0123456789");
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a long line is cut to 255", long_line + "\r\nnext\r\n", {long_line.substr(0, 255), "next"}},
        {"LF alone ends a line", "one\ntwo\n", {"one", "two"}},
        {"CR alone ends none", "one\rtwo\r" + long_line, {("onetwo" + long_line).substr(0, 255)}},
        {"Ctrl-Z ends the text", "one\r\ntwo\x1Athree\r\n", {"one", "two"}},
        {"so does a NUL", std::string("one\r\ntwo\0three\r\n", 16), {"one", "two"}},
        {"a byte 0xFF is a character", "caf\xFF\r\n", {"caf\xFF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read_lines(window, write("CASE.TXT", c.bytes)), c.lines);
    }

    // On the page: a line runs off at the right edge, the next one prints
    // whole; 0xFF is "\xC3\xBF" in pdftotext's UTF-8.
    EXPECT_EQ(print_text_file(window, write("PAGE.TXT", long_line + "\r\nnext\ncaf\xFF\x1A\r\nafter").c_str()), 1);
    PageLines pages = printed();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 3u);
    EXPECT_EQ(pages[0][0], std::string(pages[0][0].size(), 'a'));
    EXPECT_EQ(pages[0][1], "next");
    EXPECT_EQ(pages[0][2], "caf\xC3\xBF");
}

TEST_F(TextPrinting, AFileOfSeveralChunksPrintsEveryLineOnce)
{
    // 12,000 bytes: 400 lines of 30, the chunks ending inside lines.
    std::string text = rows(400, 30);
    ASSERT_EQ(text.size(), 12000u);
    EXPECT_EQ(print_text_file(window, write("LONG.TXT", text).c_str()), 1);
    std::vector<std::string> lines;
    for (const auto& page : printed())
        lines.insert(lines.end(), page.begin(), page.end());
    ASSERT_EQ(lines.size(), 400u);
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ(lines[i] + "\n", rows(400, 30).substr(static_cast<size_t>(i) * 30, 30));
}

TEST_F(TextPrinting, FailuresGiveZeroAndTellWhatTheyShould)
{
    const auto& boxes = platform::shown_message_boxes();
    size_t before = boxes.size();
    std::string file = write("A.TXT", "text\r\n");
    EXPECT_EQ(print_text_file(window, files.dos_file("NONE.TXT").c_str()), 0) << "a missing file";
    std::string padded = file.substr(0, file.size() - 5);
    while (padded.size() + 7 <= 127)
        padded += ".\\";
    write("AA.TXT", "other\r\n");
    padded += padded.size() == 122 ? "A.TXT" : "AA.TXT";
    ASSERT_EQ(padded.size(), 127u);
    EXPECT_EQ(print_text_file(window, (padded + "\\..\\NONE.TXT").c_str()), 0)
        << "a name too long for a path, whose first 127 characters name a file";
    WriteProfileString("windows", "device", "");
    EXPECT_EQ(print_text_file(window, file.c_str()), 0) << "no printer";
    WriteProfileString("windows", "device", "PDF Printer");
    EXPECT_EQ(print_text_file(window, file.c_str()), 0) << "no driver";
    EXPECT_EQ(boxes.size(), before) << "neither says so";

    // Blanks after the commas are skipped.
    WriteProfileString("windows", "device", "PDF Printer, PDF,  PDF:");
    EXPECT_EQ(print_text_file(window, file.c_str()), 1);
    EXPECT_EQ(printed(), PageLines{{"text"}});

    // An output directory below a plain file cannot be made: STARTDOC fails.
    std::ofstream(prints.file("plain")) << "x";
    WriteProfileString("PDF Printer", "Directory", prints.file("plain/jobs").c_str());
    platform::queue_message_box_answer(IDOK);
    EXPECT_EQ(print_text_file(window, file.c_str()), 0);
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().text, "Unable to start print job");
    EXPECT_EQ(boxes.back().style & MB_ICONHAND, static_cast<UINT>(MB_ICONHAND));
    EXPECT_EQ(prints.names(), std::vector<std::string>{"plain"});
}

// The file goes while the first page spools: the rest of the chunk read
// before prints, then "Can't open file" ends the text, the pages so far are
// finished, and the result says the file was not printed whole.
TEST_F(TextPrinting, AFileRemovedWhilePrintingEndsTheTextWithAMessage)
{
    std::string file = write("GOES.TXT", rows(400, 20));
    size_t before = platform::shown_message_boxes().size();
    platform::queue_message_box_answer(IDOK);
    int result;
    {
        PumpedAction remove([&] { std::filesystem::remove(files.file("GOES.TXT")); });
        result = print_text_file(window, file.c_str());
    }
    EXPECT_EQ(result, 0);
    const auto& boxes = platform::shown_message_boxes();
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.back().text, "Can't open file");
    std::vector<std::string> lines;
    for (const auto& page : printed())
        lines.insert(lines.end(), page.begin(), page.end());
    EXPECT_EQ(lines.size(), 5120u / 20) << "the first chunk's lines";
}

TEST_F(TextPrinting, CancelGivesZeroAndLeavesNoFile)
{
    std::string file = write("LONG.TXT", numbered_lines(1, 3 * lines_per_page));
    int result;
    {
        PumpedAction cancel([] { click_button(GetDlgItem(text_print_dialog, IDCANCEL)); });
        result = print_text_file(window, file.c_str());
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text_print_cancelled, 1);
    EXPECT_EQ(text_print_dialog, 0);
    EXPECT_EQ(FindWindow(nullptr, "PrntFile"), 0) << "the dialog is gone";
    EXPECT_TRUE(pdf_files(prints.path()).empty());
}

TEST_F(TextPrinting, AScriptPrintsAFile)
{
    std::string file = write("SCRIPT.TXT", "printed by a script\r\n");
    script_test::Outcome out = script_test::run_main(files, " r = PrintFile(\"" + file + "\", 7)\n", window);
    ASSERT_EQ(out.result, 1) << out.fault;
    EXPECT_EQ(out.long_of("R"), 1);
    EXPECT_EQ(printed(), PageLines{{"printed by a script"}});
}

} // namespace

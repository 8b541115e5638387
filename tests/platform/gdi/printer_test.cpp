// The PDF printer: jobs through the banding escapes, checked with
// poppler-utils (pdfinfo for the pages, pdftotext for the text).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "canvas.h"
#include "kernel/windows_dir.h"
#include "pdf_tools.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"
#include "win/printer.h"
#include "win/profile.h"

namespace {

struct PrinterFixture : testing::Test {
    testing_support::TempDir out;
    HDC printer = 0;

    void SetUp() override
    {
        WriteProfileString("PDF Printer", "Directory", out.path().c_str());
        printer = CreateDC("PDF", "PDF Printer", "PDF:", nullptr);
        ASSERT_NE(printer, 0);
    }
    void TearDown() override { DeleteDC(printer); }
};

int s_abort_calls = 0;
int s_abort_after = 1000;
BOOL CALLBACK count_abort(HDC, int) noexcept { return ++s_abort_calls < s_abort_after; }

} // namespace

TEST_F(PrinterFixture, AnswersAsA300DpiLetterPrinter)
{
    EXPECT_EQ(GetDeviceCaps(printer, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(printer, HORZRES), 2550);
    EXPECT_EQ(GetDeviceCaps(printer, VERTRES), 3300);
    EXPECT_EQ(GetDeviceCaps(printer, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_TRUE(GetDeviceCaps(printer, RASTERCAPS) & RC_BANDING);
    POINT size{};
    EXPECT_GT(Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &size), 0);
    EXPECT_EQ(size.x, 2550);
    EXPECT_EQ(size.y, 3300);
    for (int16_t supported : {NEWFRAME, NEXTBAND, SETABORTPROC, STARTDOC, ENDDOC, ABORTDOC, BANDINFO, DRAWPATTERNRECT}) {
        EXPECT_EQ(Escape(printer, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&supported), nullptr), 1)
            << supported;
    }
    int16_t unknown = 99;
    EXPECT_EQ(Escape(printer, QUERYESCSUPPORT, 2, reinterpret_cast<LPCSTR>(&unknown), nullptr), 0);
    EXPECT_EQ(Escape(printer, NEWFRAME, 0, nullptr, nullptr), SP_ERROR); // no job yet
    SetMapMode(printer, MM_LOENGLISH); // the fixed modes measure real inches on the page
    POINT inch{100, -100};
    LPtoDP(printer, &inch, 1);
    EXPECT_EQ(inch.x, 300);
    EXPECT_EQ(inch.y, 300);
}

// A printer of a driver the layer does not have gives no DC, and the first
// time each driver is asked for, the reason is told: the program may show
// nothing of its failure.
TEST(Printer, ADriverThatIsNotAvailableIsToldOnce)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateDC("NOSUCH", "Other", "LPT1:", nullptr), 0);
    EXPECT_EQ(CreateDC("NOSUCH", "Other", "LPT2:", nullptr), 0);
    EXPECT_EQ(CreateDC("HPPCL", "LaserJet", "LPT1:", nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "printer driver \"NOSUCH\" is not available: only the PDF printer (driver PDF) prints\n"
              "printer driver \"HPPCL\" is not available: only the PDF printer (driver PDF) prints\n");
}

std::vector<std::pair<std::string, int>> s_faces;

int CALLBACK collect_printer_face(const LOGFONT* lf, const TEXTMETRIC*, int type, LPARAM)
{
    s_faces.emplace_back(lf->lfFaceName, type);
    return 1;
}

// The printer lists its outline faces only: the screen's bitmap faces would
// print as tiny pixels, and a face list's first face is a report's default.
TEST_F(PrinterFixture, ListsOnlyTheFacesItPrintsAsText)
{
    EXPECT_FALSE(GetDeviceCaps(printer, TEXTCAPS) & TC_RA_ABLE);
    EnumFonts(printer, nullptr, collect_printer_face, 0);
    const std::vector<std::pair<std::string, int>> expected{
        {"Arial", TRUETYPE_FONTTYPE},     {"Times New Roman", TRUETYPE_FONTTYPE}, {"Courier New", TRUETYPE_FONTTYPE},
        {"Symbol", TRUETYPE_FONTTYPE},    {"Wingdings", TRUETYPE_FONTTYPE},       {"Script", TRUETYPE_FONTTYPE}};
    EXPECT_EQ(s_faces, expected);
    s_faces.clear();
    EXPECT_EQ(EnumFonts(printer, "System", collect_printer_face, 0), 0);
    EXPECT_TRUE(s_faces.empty());
}

// The screen's bitmap faces, at any size, print in their outline
// counterparts under their own names, the way a report asks for them.
TEST_F(PrinterFixture, PrintsBitmapFacesInTheirOutlineCounterparts)
{
    for (const char* face : {"System", "MS Sans Serif", "Courier", "Fixedsys"}) {
        for (int height : {-13, -50, -400}) {
            SCOPED_TRACE(testing::Message() << face << " " << height);
            HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
            HGDIOBJ old = SelectObject(printer, font);
            TEXTMETRIC tm{};
            GetTextMetrics(printer, &tm);
            EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height);
            char name[LF_FACESIZE];
            GetTextFace(printer, sizeof name, name);
            EXPECT_STREQ(name, face);
            SelectObject(printer, old);
            DeleteObject(font);
        }
    }
}

// A font of no height prints as large, in inches, as it shows on the screen.
TEST_F(PrinterFixture, AFontOfNoHeightKeepsItsScreenSizeInInches)
{
    for (const char* face : {"", "System", "MS Sans Serif", "Arial"}) {
        SCOPED_TRACE(face);
        LOGFONT log{};
        std::strcpy(log.lfFaceName, face);
        HFONT font = CreateFontIndirect(&log);
        HDC screen = CreateCompatibleDC(0);
        HGDIOBJ old_screen = SelectObject(screen, font);
        TEXTMETRIC on_screen{};
        GetTextMetrics(screen, &on_screen);
        SelectObject(screen, old_screen);
        DeleteDC(screen);
        HGDIOBJ old = SelectObject(printer, font);
        TEXTMETRIC printed{};
        GetTextMetrics(printer, &printed);
        SelectObject(printer, old);
        DeleteObject(font);
        EXPECT_NEAR(printed.tmHeight, on_screen.tmHeight * 300 / 96, 3);
    }
}

TEST_F(PrinterFixture, TwoBandedPagesMakeOnePdfWithTheirText)
{
    s_abort_calls = 0;
    s_abort_after = 1000;
    Escape(printer, SETABORTPROC, 0, reinterpret_cast<LPCSTR>(&count_abort), nullptr);
    const char title[] = "Report";
    ASSERT_GT(Escape(printer, STARTDOC, sizeof(title) - 1, title, nullptr), 0);
    for (const char* text : {"First page here", "Second page here"}) {
        RECT band{};
        ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
        EXPECT_EQ(band.right, 2550);
        BANDINFOSTRUCT info{};
        EXPECT_GT(Escape(printer, BANDINFO, sizeof(info), nullptr, &info), 0);
        EXPECT_TRUE(info.fGraphics && info.fText);
        TextOut(printer, 300, 300, text, static_cast<int>(strlen(text)));
        Rectangle(printer, 300, 600, 1200, 900);
        DRAWPATRECT side{{300, 1000}, {900, 10}, 0, 0};
        EXPECT_GT(Escape(printer, DRAWPATTERNRECT, sizeof(side), reinterpret_cast<LPCSTR>(&side), nullptr), 0);
        ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
        EXPECT_TRUE(IsRectEmpty(&band)); // one band a page
    }
    ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    EXPECT_GE(s_abort_calls, 2);

    std::vector<std::string> files = pdf_files(out.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].find("Report"), std::string::npos);
    std::string info = output_of("pdfinfo '" + files[0] + "' 2>&1");
    size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 2) << info;
    std::string text = output_of("pdftotext -layout '" + files[0] + "' -");
    size_t first = text.find("First page here"), second = text.find("Second page here");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_NE(text.find('\f', first), std::string::npos); // a page break between them
    EXPECT_LT(first, second);
}

// Symbol text prints in the symbol face that draws it on the screen, so
// its letters print as the Greek ones they stand for.
TEST_F(PrinterFixture, SymbolTextPrintsInTheSymbolFace)
{
    const char title[] = "Symbols";
    ASSERT_GT(Escape(printer, STARTDOC, sizeof(title) - 1, title, nullptr), 0);
    RECT band{};
    ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
    HFONT font = CreateFont(-60, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "Symbol");
    HGDIOBJ old = SelectObject(printer, font);
    TextOut(printer, 300, 300, "abg", 3);
    SelectObject(printer, old);
    DeleteObject(font);
    ASSERT_GT(Escape(printer, NEXTBAND, 0, nullptr, &band), 0);
    ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    std::vector<std::string> files = pdf_files(out.path());
    ASSERT_EQ(files.size(), 1u);
    std::string fonts = output_of("pdffonts '" + files[0] + "'");
    EXPECT_NE(fonts.find("StandardSymbolsPS"), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("Liberation"), std::string::npos) << fonts;
}

TEST_F(PrinterFixture, TheAbortProcedureStopsTheJobAndItsFileGoes)
{
    s_abort_calls = 0;
    s_abort_after = 2;
    SetAbortProc(printer, count_abort);
    ASSERT_GT(Escape(printer, STARTDOC, 4, "Stop", nullptr), 0);
    EXPECT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_EQ(Escape(printer, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
    EXPECT_EQ(Escape(printer, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
    EXPECT_TRUE(pdf_files(out.path()).empty());

    ASSERT_GT(Escape(printer, STARTDOC, 4, "Drop", nullptr), 0);
    EXPECT_GT(Escape(printer, ABORTDOC, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(pdf_files(out.path()).empty());
}

// A Directory on no DOS drive is told on standard error, and the job goes
// where the message says: PRINTS in the Windows directory.
TEST(PrinterDirectory, ASettingOnNoDriveIsToldAndTheJobGoesToPrints)
{
    WriteProfileString("PDF Printer", "Directory", "Q:\\JOBS");
    testing::internal::CaptureStderr();
    HDC printer = CreateDC("PDF", "PDF Printer", "PDF:", nullptr);
    std::string told = testing::internal::GetCapturedStderr();
    ASSERT_NE(printer, 0);
    std::string prints = platform::windows_directory_host() + "/PRINTS";
    EXPECT_EQ(told, "WIN.INI [PDF Printer] Directory \"Q:\\JOBS\" is no DOS path: jobs are printed into " + prints +
                        "\n");
    ASSERT_GT(Escape(printer, STARTDOC, 6, "Astray", nullptr), 0);
    EXPECT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    DeleteDC(printer);
    std::vector<std::string> files = pdf_files(prints);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_NE(files[0].find("Astray"), std::string::npos);
}

// A page of text alone goes to the PDF without the page's raster; a page
// with a drawing carries it, and the next page no longer shows the drawing.
TEST_F(PrinterFixture, APageCarriesTheRasterOfItsDrawingOnly)
{
    ASSERT_GT(Escape(printer, STARTDOC, 5, "Boxes", nullptr), 0);
    TextOut(printer, 300, 300, "Only text", 9);
    ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    PatBlt(printer, 600, 900, 300, 150, BLACKNESS);
    ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    TextOut(printer, 300, 300, "Blank again", 11);
    ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);

    std::vector<std::string> files = pdf_files(out.path());
    ASSERT_EQ(files.size(), 1u);
    // pdfimages -list: two heading lines, then "page num type width height ...".
    std::istringstream list(output_of("pdfimages -list '" + files[0] + "'"));
    std::vector<std::string> images;
    for (std::string line; std::getline(list, line);) {
        std::istringstream fields(line);
        std::string page, number, type, width, height;
        if (fields >> page >> number >> type >> width >> height && type == "image")
            images.push_back(page + ": " + width + " x " + height);
    }
    EXPECT_EQ(images, std::vector<std::string>{"2: 2550 x 3300"});
    std::string text = output_of("pdftotext '" + files[0] + "' -");
    EXPECT_NE(text.find("Only text"), std::string::npos) << text;
    EXPECT_NE(text.find("Blank again"), std::string::npos) << text;
    PageImage page = render_pdf_page(files[0], 2, 100, out.path());
    EXPECT_LT(page.darkest_near(250, 325), 0x404040) << "the box, at a third of its place at 300 dpi";
    EXPECT_TRUE(page.is_paper(150, 150));
}

// A job takes a name that nothing holds, made for it alone: a name that
// another job is taking, or a link left there (one that points nowhere, as
// to a file that a job would then write elsewhere), is passed over.
TEST_F(PrinterFixture, AJobNeverWritesThroughANameThatIsTaken)
{
    std::string target = out.path() + "/elsewhere.txt";
    std::filesystem::create_symlink(target, out.path() + "/1-Taken.pdf");
    ASSERT_GT(Escape(printer, STARTDOC, 5, "Taken", nullptr), 0);
    TextOut(printer, 300, 300, "Mine", 4);
    ASSERT_GT(Escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    ASSERT_GT(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
    std::string mine = out.path() + "/2-Taken.pdf";
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(mine)));
    EXPECT_NE(output_of("pdftotext '" + mine + "' -").find("Mine"), std::string::npos);
}

// A job whose file cannot be written whole (the disk is full) fails at
// ENDDOC and leaves no cut PDF behind that would pass for the printout.
TEST_F(PrinterFixture, AJobThatCannotBeWrittenWholeLeavesNoFile)
{
    {
        testing_support::FullDisk full(2048);
        ASSERT_GT(Escape(printer, STARTDOC, 4, "Full", nullptr), 0);
        TextOut(printer, 300, 300, "Lost text", 9);
        PatBlt(printer, 600, 900, 300, 150, BLACKNESS);
        Escape(printer, NEWFRAME, 0, nullptr, nullptr);
        EXPECT_LE(Escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    }
    EXPECT_TRUE(pdf_files(out.path()).empty());
}

TEST_F(PrinterFixture, TextBackgroundsAndPrefixesAreDrawnOnThePage)
{
    ASSERT_GT(Escape(printer, STARTDOC, 3, "Ink", nullptr), 0);
    SetBkMode(printer, OPAQUE);
    SetBkColor(printer, RGB(255, 0, 0));
    TabbedTextOut(printer, 100, 100, "a\tb", 3, 0, nullptr, 0);
    EXPECT_EQ(GetPixel(printer, 101, 101), RGB(255, 0, 0)); // the cell behind the text
    SetBkMode(printer, TRANSPARENT);
    RECT line{100, 400, 2000, 600};
    DrawText(printer, "&Underlined", -1, &line, DT_SINGLELINE);
    bool underline = false;
    for (int y = 400; y < 600 && !underline; ++y)
        underline = GetPixel(printer, 102, y) == RGB(0, 0, 0);
    EXPECT_TRUE(underline); // the glyphs go to the PDF as text; the prefix line to the page
    Escape(printer, ABORTDOC, 0, nullptr, nullptr);
}

TEST(PrinterOrientation, ALandscapeDevmodeTurnsThePage)
{
    const struct {
        const char* name;
        DWORD fields;
        int16_t orientation;
        int width, height;
    } cases[] = {
        {"landscape", DM_ORIENTATION, DMORIENT_LANDSCAPE, 3300, 2550},
        {"portrait", DM_ORIENTATION, DMORIENT_PORTRAIT, 2550, 3300},
        {"orientation not among the fields", 0, DMORIENT_LANDSCAPE, 2550, 3300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DEVMODE mode{};
        mode.dmSize = sizeof mode;
        mode.dmFields = c.fields;
        mode.dmOrientation = c.orientation;
        HDC printer = CreateDC("PDF", "PDF Printer", "PDF:", &mode);
        ASSERT_NE(printer, 0);
        EXPECT_EQ(GetDeviceCaps(printer, HORZRES), c.width);
        EXPECT_EQ(GetDeviceCaps(printer, VERTRES), c.height);
        POINT size{};
        Escape(printer, GETPHYSPAGESIZE, 0, nullptr, &size);
        EXPECT_EQ(size.x, c.width);
        DeleteDC(printer);
    }
}

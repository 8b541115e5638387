// Page jobs through ordinals 9 to 24 called directly: what they refuse,
// an aborted job, and the job's printer DC shared with other drawing. The
// PDFs are read back with poppler-utils.
#include "pdf_tools.h"
#include "support/temp_dir.h"
#include "znreport/znreport.h"

#include "win/gdi.h"
#include "win/profile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Twips, 1440 to the inch: at 300 dpi one inch is 300 device units (4.8 twips each), and on a page
// rendered at 72 dpi it is 72 pixels.
constexpr WORD INCH = 1440;
constexpr WORD PORTRAIT = 0;

// SetUp makes the PDF printer the default and sends its output to this test's own directory, so
// files() lists only what the test's jobs wrote. Rendering works in scratch, apart from that
// output.
struct PageJobs : testing::Test {
    testing_support::TempDir out;
    testing_support::TempDir scratch;

    void SetUp() override
    {
        WriteProfileString("windows", "device", "PDF Printer,PDF,PDF:");
        WriteProfileString("PDF Printer", "Directory", out.path().c_str());
        // A null value deletes the key, so a band count set by another test cannot change how
        // these jobs print.
        WriteProfileString("PDF Printer", "Bands", nullptr);
    }
    // The calls take no job handle: one running job is shared by all of them. A failed ASSERT
    // leaves a test early with its job still running, and the next test's start would then be
    // refused.
    void TearDown() override { znr_abort_page_job(); }

    std::vector<std::string> files() { return pdf_files(out.path()); }
};

// Every ordinal of a running job, called with sound arguments.
const struct {
    const char* name;
    // The arguments are bound into each call and are acceptable ones, so a result of 0 can only
    // mean that no job is running.
    std::function<LONG()> call;
} job_calls[] = {
    {"end", [] { return znr_end_page_job(0); }},
    {"dc", [] { return znr_page_job_dc(); }},
    {"extent", [] { return znr_page_text_extent("Word", 0); }},
    {"position", [] { return znr_page_position(); }},
    {"size", [] { return znr_page_size(); }},
    {"move", [] { return znr_page_move(100, 100); }},
    {"rectangle", [] { return znr_page_rectangle(0, 0, 100, 100); }},
    {"line", [] { return znr_page_line(100, 100); }},
    {"font", [] { return znr_page_font("Arial", 12, 0); }},
    {"text", [] { return znr_page_text("Word"); }},
    {"line text", [] { return znr_page_line_text("Word", REPORT_ALIGN_CENTER); }},
    {"ellipse", [] { return znr_page_ellipse(100, 100); }},
    {"new page", [] { return znr_page_new_page(); }},
    {"colour", [] { return znr_page_colour(255, 0, 0); }},
    {"abort", [] { return znr_abort_page_job(); }},
};

} // namespace

TEST_F(PageJobs, EveryOrdinalButTheStartDoesNothingWithoutAJob)
{
    // The job at the end of the first round puts the second round in the state after a finished
    // job, where a stale DC or position would show up as a nonzero result.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "before any job" : "after a job ended");
        for (const auto& c : job_calls) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(c.call(), 0);
        }
        EXPECT_TRUE(files().empty());
        ASSERT_EQ(znr_start_page_job(0, "Once", PORTRAIT, INCH, INCH), 1);
        ASSERT_EQ(znr_end_page_job(0), 1);
        ASSERT_EQ(files().size(), 1u);
        // The next round expects an empty directory before it starts its own job.
        std::filesystem::remove(files()[0]);
    }
}

TEST_F(PageJobs, RefusesWhatItCannotDoAndKeepsTheJobGoing)
{
    ASSERT_EQ(znr_start_page_job(0, "First", PORTRAIT, INCH, INCH), 1);
    HDC printer = static_cast<HDC>(znr_page_job_dc());
    ASSERT_NE(printer, 0);
    // The long face has 35 characters, more than the 31 a LOGFONT holds, and -12 as a WORD becomes
    // 65524, far past the largest size.
    const struct {
        const char* name;
        std::function<LONG()> call;
    } refused[] = {
        {"a second start", [] { return znr_start_page_job(0, "Second", PORTRAIT, INCH, INCH); }},
        {"an unknown face", [] { return znr_page_font("No Such Face", 12, 0); }},
        {"an empty face", [] { return znr_page_font("", 12, 0); }},
        {"a face name too long", [] { return znr_page_font("Arial Arial Arial Arial Arial Arial", 12, 0); }},
        {"no size", [] { return znr_page_font("Arial", 0, 0); }},
        {"a negative size", [] { return znr_page_font("Arial", static_cast<WORD>(-12), 0); }},
        {"a size beyond the largest", [] { return znr_page_font("Arial", PAGE_JOB_POINTS_MAX + 1, 0); }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(static_cast<HDC>(znr_page_job_dc()), printer) << "the first job runs on";
    }
    EXPECT_EQ(znr_page_font("Times New Roman", 12, REPORT_FONT_Bold | REPORT_FONT_Italic), 1);
    EXPECT_EQ(znr_page_text("Kept"), 1);
    EXPECT_EQ(znr_end_page_job(0), 1);
    ASSERT_EQ(files().size(), 1u);
    // The file carries the first job's title, so the refused start did not rename the job.
    EXPECT_NE(files()[0].find("First"), std::string::npos);
    std::vector<PdfWord> words = pdf_words(files()[0]);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "Kept");
}

TEST_F(PageJobs, StartsNoJobWithoutAPrinterOrRoomInsideTheMargins)
{
    // A letter page is 12240 by 15840 twips and each margin applies to both opposite sides: 2 *
    // 6120 uses up the width and 2 * 7920 the height. Landscape swaps the sides, so there a top
    // margin of 6120 is enough to leave no room.
    const struct {
        const char* name;
        WORD orientation, left, top;
    } cases[] = {
        {"left and right margins meet", PORTRAIT, 6120, INCH},
        {"top and bottom margins meet", PORTRAIT, INCH, 7920},
        {"landscape top and bottom margins meet", 1, INCH, 6120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(znr_start_page_job(0, "Cramped", c.orientation, c.left, c.top), 0);
        EXPECT_EQ(znr_page_job_dc(), 0);
    }
    EXPECT_EQ(znr_start_page_job(0, "Roomy", PORTRAIT, 6000, 0), 1) << "a sliver inside the margins";
    // Width is in the low word and height in the high one: 12240 - 2 * 6000 = 240, and the full
    // 15840 without a top margin.
    EXPECT_EQ(znr_page_size(), MAKELONG(240, 15840));
    EXPECT_EQ(znr_abort_page_job(), 1);
    // This comes after the abort, since a job still running would refuse the start whatever the
    // printer.
    WriteProfileString("windows", "device", "Nothing,NOSUCH,LPT1:");
    EXPECT_EQ(znr_start_page_job(0, "Nowhere", PORTRAIT, INCH, INCH), 0);
    EXPECT_TRUE(files().empty());
}

TEST_F(PageJobs, AnAbortedJobLeavesNoFile)
{
    ASSERT_EQ(znr_start_page_job(0, "Dropped", PORTRAIT, INCH, INCH), 1);
    EXPECT_EQ(znr_page_text("First page"), 1);
    // Ending the first page before the abort checks that a completed page leaves no file either.
    EXPECT_EQ(znr_page_new_page(), 1);
    EXPECT_EQ(znr_page_text("Second page"), 1);
    EXPECT_EQ(znr_abort_page_job(), 1);
    EXPECT_TRUE(files().empty());
    EXPECT_EQ(znr_page_job_dc(), 0);
    EXPECT_EQ(znr_end_page_job(0), 0);
    EXPECT_TRUE(files().empty());
}

TEST_F(PageJobs, TheJobsDcSharesItsPositionWithOtherDrawing)
{
    ASSERT_EQ(znr_start_page_job(0, "Shared", PORTRAIT, INCH, INCH), 1);
    HDC printer = static_cast<HDC>(znr_page_job_dc());
    ASSERT_NE(printer, 0);
    // 300 dpi: an inch is 300 device units, from the corner inside the margins.
    EXPECT_EQ(znr_page_move(INCH, INCH / 2), 0);
    EXPECT_EQ(GetCurrentPosition(printer), MAKELONG(300, 150));

    // Drawing of its own at the position, leaving other tools and another
    // mapping behind, and moving the position.
    RECT square{300, 150, 360, 210};
    FillRect(printer, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    MoveTo(printer, 600, 450);
    SelectObject(printer, GetStockObject(WHITE_PEN));
    // This mapping counts hundredths of an inch with y pointing up. The position below reads
    // correctly only if the job sets its own mapping and origin again before it converts.
    SetMapMode(printer, MM_LOENGLISH);
    SetViewportOrg(printer, 1000, 1000);

    // The DC's 600, 450 come back as twips: 600 * 4.8 = 2880 and 450 * 4.8 = 2160.
    EXPECT_EQ(znr_page_position(), MAKELONG(2 * INCH, 3 * INCH / 2));
    EXPECT_EQ(znr_page_line(2 * INCH, 3 * INCH), 1); // an inch down, in the job's black pen
    EXPECT_EQ(znr_end_page_job(0), 1);

    ASSERT_EQ(files().size(), 1u);
    PageImage page = render_pdf_page(files()[0], 1, 72, scratch.path());
    ASSERT_GT(page.width, 0);
    // At 72 dpi a point is a pixel; the margins are 72 points.
    EXPECT_EQ(page.pixel(72 + 78, 72 + 42), 0x000000) << "the square drawn through the DC";
    // The square covers device rows 150 to 210, which are 36 to 50.4 points below the margin: 42
    // is inside it and 54 just under it.
    EXPECT_TRUE(page.is_paper(72 + 78, 72 + 54));
    EXPECT_LT(page.darkest_near(72 + 144, 72 + 144) & 0xFF, 0x80) << "the job's line from where the DC moved to";
    // The line starts at device row 450, 108 points below the margin, so 100 is still paper and
    // 144 is on the line.
    EXPECT_TRUE(page.is_paper(72 + 144, 72 + 100)) << "the line starts there";
}

// A line taller than the page leaves the position below it, where the next
// line starts; past what 16-bit twips hold the position reads as the
// largest, never as a place above the page, so a script that compares it
// with the page's size sees the page full.
TEST_F(PageJobs, APositionFarBelowOrRightOfThePageReadsAsTheLargest)
{
    ASSERT_EQ(znr_start_page_job(0, "Tall", PORTRAIT, INCH, INCH), 1);
    ASSERT_EQ(znr_page_font("Arial", PAGE_JOB_POINTS_MAX, 0), 1);
    // The words are read as signed, so a coordinate that wrapped past 32767 would turn negative
    // and fail the comparisons below.
    const int page_height = static_cast<int16_t>(HIWORD(znr_page_size()));
    int previous = 0;
    for (int line = 1; line <= 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(znr_page_line_text("Tall", REPORT_ALIGN_LEFT), 1);
        int y = static_cast<int16_t>(HIWORD(znr_page_position()));
        EXPECT_GT(y, page_height);
        // Equality is allowed because the position stops growing once it reaches the largest
        // value.
        EXPECT_GE(y, previous);
        previous = y;
    }
    EXPECT_EQ(previous, INT16_MAX);
    // A move returns the old position, here the left edge at the capped height, and brings y back
    // to the top. From x = 30000 the text needs to be only 2767 twips wide to reach the limit.
    EXPECT_EQ(znr_page_move(30000, 0), MAKELONG(0, INT16_MAX)) << "the position before the move";
    EXPECT_EQ(znr_page_text("WW"), 1);
    EXPECT_EQ(static_cast<int16_t>(LOWORD(znr_page_position())), INT16_MAX);
    EXPECT_EQ(znr_end_page_job(0), 1);
}

// The report engine's parser: descriptions written line by line as the
// report builder writes them, read into a ParsedReport whose every field is
// checked at its offset; damaged descriptions give 0.
#include "report_text.h"
#include "znreport/znreport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads a field of a record at its byte offset, as the report builder does.
template <typename Value>
Value field_at(const void* record, size_t offset)
{
    Value value;
    // Copied byte by byte because the records are packed: a column's width, for instance, is a
    // float at offset 133, where a plain pointer read would be misaligned.
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
    return value;
}

// A parsed report kept locked for a test's reads.
class Parsed {
public:
    // The text block is freed as soon as the parser returns, so each check below also needs a
    // report that keeps nothing pointing into its source.
    explicit Parsed(const std::string& text)
    {
        HGLOBAL block = text_block(text);
        m_report = znr_parse_description(block);
        GlobalFree(block);
    }
    ~Parsed()
    {
        // bytes() may lock one block several times, since each sub() locks the report again. Every
        // lock has its own entry, so each is undone once before the blocks are freed.
        for (HGLOBAL h : m_locked)
            GlobalUnlock(h);
        free_parsed_report_blocks(m_report);
    }
    HGLOBAL handle() const { return m_report; }
    // The bytes of a block, locked until the end of the test.
    const char* bytes(HGLOBAL block)
    {
        // A missing block gives nullptr and isn't noted for unlocking, so a test can check the
        // pointer before it reads.
        if (!block)
            return nullptr;
        m_locked.push_back(block);
        return static_cast<const char*>(GlobalLock(block));
    }
    const char* record() { return bytes(m_report); }
    // The report is a row of 16-bit words, so word 3 lies at offset 6. Words 1, 2, 3 and 5 hold
    // the handles of the fonts, page, columns and breaks; words 0 and 4 hold the counts of fonts
    // and breaks.
    const char* sub(size_t word) { return bytes(field_at<HGLOBAL>(record(), word * 2)); }

private:
    HGLOBAL m_report = 0;
    std::vector<HGLOBAL> m_locked;
};

// Takes the first list by value, so the lines are added to a copy and the caller's list stays as
// it was.
std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

} // namespace

TEST(ReportDescription, ReadsEveryFieldOfAFullDescription)
{
    Parsed parsed(join_lines(with(description_head("LANDSCAPE", "Sales \"2026\" by region", "Confidential"),
                                  {"COLUMNS",
                                   "\tFONT 2 LEFT",
                                   "\t1 \"Region\" FONT 1 LEFT WIDTH 10 ASC 1",
                                   "\t2 \"Amount\" FONT 1 RIGHT WIDTH 12 DESC 2",
                                   "\t3 \"Note\" FONT 3 CENTER WIDTH 20 ",
                                   "",
                                   "COMPUTES",
                                   "\tBREAK ON 1 FONT 2",
                                   "\t\tLABEL ON 1 \"Total\" LEFT",
                                   "\t\tSUM ON 2",
                                   "\tBREAK ON 0 FONT ",
                                   "\t\tLABEL ON 1 \"Grand \"total\"\" RIGHT",
                                   "\t\tCOUNT ON 2",
                                   "\t\tAVG ON 2",
                                   ""})));
    ASSERT_NE(parsed.handle(), 0);
    const char* report = parsed.record();
    // Six words of two bytes each: the size has to be exact because readers find the fields by
    // offset.
    EXPECT_EQ(GlobalSize(parsed.handle()), 12u);
    EXPECT_EQ(field_at<int16_t>(report, 0), 4);
    const char* fonts = parsed.sub(1);
    ASSERT_NE(fonts, nullptr);
    const struct {
        const char* face;
        int16_t size;
        uint8_t style;
    } expected_fonts[] = {{"Arial", 10, 0}, {"Times New Roman", 12, 1 | 4}, {"Courier New", 9, 2 | 8}, {"Arial", 8, 0}};
    // A font takes 35 bytes: 32 for the face with its ending zero, two for the size and one for
    // the style.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(fonts + i * 35, expected_fonts[i].face);
        EXPECT_EQ(field_at<int16_t>(fonts + i * 35, 32), expected_fonts[i].size);
        EXPECT_EQ(field_at<uint8_t>(fonts + i * 35, 34), expected_fonts[i].style);
    }

    // The page record holds two numbers, four float margins from offset 4, then header and footer.
    // Each of these is a text of 128 bytes followed by its font and alignment, so the header's
    // font is at 20 + 128 = 148 and the footer's at 151 + 128 = 279.
    const char* page = parsed.sub(2);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(field_at<int16_t>(page, 0), 0);  // inch
    EXPECT_NE(field_at<int16_t>(page, 2), 0);  // landscape
    EXPECT_FLOAT_EQ(field_at<float>(page, 4), 0.5f);
    EXPECT_FLOAT_EQ(field_at<float>(page, 8), 0.75f);
    EXPECT_FLOAT_EQ(field_at<float>(page, 12), 0.5f);
    EXPECT_FLOAT_EQ(field_at<float>(page, 16), 0.75f);
    // Quotes inside a text are written as they are, not doubled, so the parser can't take the
    // first quote after the opening one as the end.
    EXPECT_STREQ(page + 20, "Sales \"2026\" by region");
    EXPECT_EQ(field_at<int16_t>(page, 148), 2);
    EXPECT_EQ(field_at<uint8_t>(page, 150), 2);
    EXPECT_STREQ(page + 151, "Confidential");
    EXPECT_EQ(field_at<int16_t>(page, 279), 4);
    EXPECT_EQ(field_at<uint8_t>(page, 281), 1);

    const char* columns = parsed.sub(3);
    ASSERT_NE(columns, nullptr);
    // The line "FONT 2 LEFT" right under COLUMNS fills the first three bytes. The count of columns
    // follows at the odd offset 3 and the handle of their array at 5.
    EXPECT_EQ(field_at<int16_t>(columns, 0), 2);
    EXPECT_EQ(field_at<uint8_t>(columns, 2), 0);
    ASSERT_EQ(field_at<int16_t>(columns, 3), 3);
    const char* column = parsed.bytes(field_at<HGLOBAL>(columns, 5));
    ASSERT_NE(column, nullptr);
    const struct {
        int16_t number;
        const char* title;
        int16_t font;
        uint8_t alignment;
        float width;
        uint8_t direction;
        int16_t position;
    } expected_columns[] = {{1, "Region", 1, 0, 10, 1, 1}, {2, "Amount", 1, 1, 12, 0, 2}, {3, "Note", 3, 2, 20, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // A column takes 140 bytes: its number, a title of 128 bytes from offset 2, font,
        // alignment, width, direction and sort position. The alignments read LEFT as 0, RIGHT as 1
        // and CENTER as 2.
        const char* c = column + i * 140;
        EXPECT_EQ(field_at<int16_t>(c, 0), expected_columns[i].number);
        EXPECT_STREQ(c + 2, expected_columns[i].title);
        EXPECT_EQ(field_at<int16_t>(c, 130), expected_columns[i].font);
        EXPECT_EQ(field_at<uint8_t>(c, 132), expected_columns[i].alignment);
        EXPECT_FLOAT_EQ(field_at<float>(c, 133), expected_columns[i].width);
        // The direction has a meaning only for a sorted column. Note has neither ASC nor DESC, so
        // its position is 0 and its direction byte is left unchecked.
        if (expected_columns[i].position) {
            // Only 1 stands for ascending; for DESC the test accepts any other value.
            EXPECT_EQ(field_at<uint8_t>(c, 137) == 1, expected_columns[i].direction == 1);
        }
        EXPECT_EQ(field_at<int16_t>(c, 138), expected_columns[i].position);
    }

    ASSERT_EQ(field_at<int16_t>(report, 8), 2);
    const char* breaks = parsed.sub(5);
    ASSERT_NE(breaks, nullptr);
    // The second break is written as FONT without a number and is expected to get font 1. The
    // kinds are 1 for LABEL, 2 for SUM, 3 for AVG and 6 for COUNT, and the items keep the order of
    // their lines, so COUNT comes before AVG.
    const struct {
        int16_t column, font;
        std::vector<std::tuple<int16_t, int16_t, std::string, uint8_t>> items; // kind, column, text, alignment
    } expected_breaks[] = {{1, 2, {{1, 1, "Total", 0}, {2, 2, "", 0}}},
                           {0, 1, {{1, 1, "Grand \"total\"", 1}, {6, 2, "", 0}, {3, 2, "", 0}}}};
    for (int b = 0; b < 2; ++b) {
        SCOPED_TRACE(b);
        // Each break is 8 bytes: column, font, number of items and the handle of its own block of
        // items.
        const char* head = breaks + b * 8;
        EXPECT_EQ(field_at<int16_t>(head, 0), expected_breaks[b].column);
        EXPECT_EQ(field_at<int16_t>(head, 2), expected_breaks[b].font);
        ASSERT_EQ(field_at<int16_t>(head, 4), static_cast<int16_t>(expected_breaks[b].items.size()));
        const char* items = parsed.bytes(field_at<HGLOBAL>(head, 6));
        ASSERT_NE(items, nullptr);
        for (size_t k = 0; k < expected_breaks[b].items.size(); ++k) {
            const auto& [kind, on, text, alignment] = expected_breaks[b].items[k];
            // An item is 69 bytes: kind and column, a text of 64 bytes from offset 4, and the
            // alignment in the last byte.
            const char* item = items + k * 69;
            EXPECT_EQ(field_at<int16_t>(item, 0), kind);
            EXPECT_EQ(field_at<int16_t>(item, 2), on);
            EXPECT_EQ(std::string(item + 4), text);
            // Only labels are written with an alignment, so that byte isn't checked for the
            // aggregates.
            if (kind == 1) {
                EXPECT_EQ(field_at<uint8_t>(item, 68), alignment);
            }
        }
    }
}

TEST(ReportDescription, ReadsTheBuildersExampleColumnLine)
{
    // A TAB, 2, a blank, the quoted title, FONT 1 RIGHT WIDTH 12, a blank,
    // DESC, a blank and 2.
    Parsed parsed(join_lines({"COLUMNS", "\tFONT 1 LEFT", "\t1 \"Region\" FONT 1 LEFT WIDTH 8 ASC 1",
                              "\t2 \"Amount\" FONT 1 RIGHT WIDTH 12 DESC 2", ""}));
    // The description begins at COLUMNS, so fonts and a page must not be required.
    ASSERT_NE(parsed.handle(), 0);
    const char* columns = parsed.sub(3);
    // The array starts with Region, and one record of 140 bytes further on is Amount.
    const char* second = parsed.bytes(field_at<HGLOBAL>(columns, 5)) + 140;
    EXPECT_EQ(field_at<int16_t>(second, 0), 2);
    EXPECT_STREQ(second + 2, "Amount");
    EXPECT_EQ(field_at<uint8_t>(second, 132), 1);
    EXPECT_FLOAT_EQ(field_at<float>(second, 133), 12.0f);
    EXPECT_NE(field_at<uint8_t>(second, 137), 1);
    EXPECT_EQ(field_at<int16_t>(second, 138), 2);
}

TEST(ReportDescription, ALayoutWithoutPageOrSortedColumnsKeepsItsDefaults)
{
    Parsed parsed(join_lines({"       REPORT   LAYOUT", "FONTS", "\t1 \"Arial\" 10 ", "", "", "COLUMNS",
                              "\tFONT 1 RIGHT", "\t1 \"Name\" FONT 1 LEFT WIDTH 15 ", "\t2 \"City\" FONT 1 LEFT WIDTH 9 ",
                              "", "COMPUTES", "\tBREAK ON 0 FONT 1", "\t\tCOUNT ON 1", ""}));
    ASSERT_NE(parsed.handle(), 0);
    const char* report = parsed.record();
    EXPECT_EQ(field_at<int16_t>(report, 0), 1);
    // A page that isn't described leaves its handle 0. The parser doesn't fill in a page of
    // defaults, so a reader of the report has to test for 0 and take default_report_page()
    // instead.
    EXPECT_EQ(field_at<HGLOBAL>(report, 4), 0); // no page record
    const char* column = parsed.bytes(field_at<HGLOBAL>(parsed.sub(3), 5));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(field_at<int16_t>(column + i * 140, 138), 0);
    // 0 is a valid column for a break and is kept as written; whether there are breaks is told by
    // their count, not by this field.
    EXPECT_EQ(field_at<int16_t>(parsed.sub(5), 0), 0);

    // What the engine prints with when the page record is absent.
    ReportPage page = default_report_page();
    EXPECT_EQ(page.unit, 0);
    EXPECT_EQ(page.orientation, 0);
    for (float margin : {page.left_margin, page.top_margin, page.right_margin, page.bottom_margin})
        EXPECT_FLOAT_EQ(margin, 1.0f);
    EXPECT_STREQ(page.header, "");
    EXPECT_STREQ(page.footer, "");
    EXPECT_EQ(page.header_font, 1);
    EXPECT_EQ(page.header_alignment, REPORT_ALIGN_CENTER);
    EXPECT_EQ(page.footer_alignment, REPORT_ALIGN_CENTER);
}

TEST(ReportDescription, CutsTextsAndCountsToTheirLimits)
{
    // 200 characters are more than any text field holds, and the 300 columns and 10 breaks below
    // are more than the report keeps. All of it must be cut, not refused.
    std::string long_text(200, 'x');
    std::vector<std::string> lines = {"FONTS", "\t1 \"" + std::string(40, 'F') + "\" 10 ", "PAGE", "\tHEADER",
                                      "\t\t\"" + long_text + "\"", "COLUMNS"};
    for (int c = 1; c <= 300; ++c)
        lines.push_back("\t" + std::to_string(c) + " \"" + long_text + "\" FONT 1 LEFT WIDTH 3 ");
    lines.push_back("COMPUTES");
    for (int b = 0; b < 10; ++b) {
        lines.push_back("\tBREAK ON 0 FONT 1");
        lines.push_back("\t\tLABEL ON 1 \"" + long_text + "\" LEFT");
    }
    Parsed parsed(join_lines(lines));
    ASSERT_NE(parsed.handle(), 0);
    // Each limit is the size of its field less the ending zero: 31 of 32 for a face, and below
    // that 127 of 128 for a header or title and 63 of 64 for a label.
    EXPECT_EQ(std::strlen(parsed.sub(1)), 31u);
    EXPECT_EQ(std::strlen(parsed.sub(2) + 20), 127u);
    const char* columns = parsed.sub(3);
    // The first 255 of the 300 columns stay, and of the ten breaks the first eight; the count has
    // to agree with what was kept, since readers walk the array by it.
    EXPECT_EQ(field_at<int16_t>(columns, 3), 255);
    EXPECT_EQ(std::strlen(parsed.bytes(field_at<HGLOBAL>(columns, 5)) + 2), 127u);
    EXPECT_EQ(field_at<int16_t>(parsed.record(), 8), 8);
    const char* item = parsed.bytes(field_at<HGLOBAL>(parsed.sub(5), 6));
    EXPECT_EQ(std::strlen(item + 4), 63u);
}

TEST(ReportDescription, RefusesDamagedDescriptions)
{
    // Each text has a single thing wrong, so a case that parses points to the one check that is
    // gone. The two last ones are well formed but don't fit their fields: 99999 is past the 32767
    // of a 16-bit number, and 1e300 is past the range of a float.
    const struct {
        const char* name;
        std::string text;
    } damaged[] = {
        {"empty", ""},
        {"no section", "\t1 \"Arial\" 10\r\n"},
        {"unknown section", "SHEETS\r\n"},
        {"font slot 5", "FONTS\r\n\t5 \"Arial\" 10\r\n"},
        {"font without size", "FONTS\r\n\t1 \"Arial\"\r\n"},
        {"unknown style", "FONTS\r\n\t1 \"Arial\" 10 WIDE\r\n"},
        {"lone quote", "PAGE\r\n\tHEADER\r\n\t\t\"open\r\n"},
        {"margin not a number", "PAGE\r\n\tMARGINS 1 one 1 1\r\n"},
        {"three margins", "PAGE\r\n\tMARGINS 1 1 1\r\n"},
        {"column without width", "COLUMNS\r\n\t1 \"A\" FONT 1 LEFT\r\n"},
        {"unknown alignment", "COLUMNS\r\n\t1 \"A\" FONT 1 MIDDLE WIDTH 3\r\n"},
        {"order without position", "COLUMNS\r\n\t1 \"A\" FONT 1 LEFT WIDTH 3 ASC\r\n"},
        {"item before a break", "COMPUTES\r\n\t\tSUM ON 1\r\n"},
        {"unknown aggregate", "COMPUTES\r\n\tBREAK ON 0 FONT 1\r\n\t\tMEDIAN ON 1\r\n"},
        {"number out of range", "COLUMNS\r\n\t99999 \"A\" FONT 1 LEFT WIDTH 3\r\n"},
        {"width beyond any page", "COLUMNS\r\n\t1 \"A\" FONT 1 LEFT WIDTH 1e300\r\n"},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        Parsed parsed(c.text);
        // One bad line refuses the whole description: the result is 0, not a report of the parts
        // that could be read.
        EXPECT_EQ(parsed.handle(), 0);
    }
    // Called directly because Parsed always passes the block it made from a text, and here there
    // is no block at all.
    EXPECT_EQ(znr_parse_description(0), 0);
}

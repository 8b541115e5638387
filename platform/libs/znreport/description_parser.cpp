// Ordinal 3: a report description read into a ParsedReport (see
// znreport.h for the text). The parse builds the records in memory first
// and makes the global blocks only when the whole text was read, so a text
// refused halfway leaves nothing allocated.
#include "report_blocks.h"
#include "znreport/znreport.h"

#include "win/kernel_memory.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads a report description line by line into records, refusing the whole text at the first line
// that doesn't fit. Each line is cut into words, and its first character decides its role: a
// non-blank one opens a section, a blank one makes it a detail of the section opened last. The
// section, the page text and the break in progress are carried from line to line, so the order of
// lines matters within a section, while sections may come in any order and be reopened. The
// exported entry point locks the caller's text, parses it and turns the finished records into
// blocks.
enum class Section { None, Fonts, Page, Columns, Computes };

// The page text that quoted and FONT lines now belong to; it is set by a HEADER or FOOTER line and
// outlasts the line.
enum class PageText { None, Header, Footer };

// One line cut into words; a quoted text is one word without its quotes,
// running from its first double quote to the last one of the line.
class LineWords {
public:
    // The words are views into the line, not copies, so the text being parsed must outlive this
    // object.
    explicit LineWords(std::string_view line)
    {
        // Taking the last quote as the end lets a title hold quotes itself: 1 "a "b" c" LEFT gives
        // the words 1, a "b" c and LEFT. It also means a line has at most one quoted word.
        size_t last_quote = line.rfind('"');
        size_t i = 0;
        while (i < line.size()) {
            char c = line[i];
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            if (c == '"') {
                if (last_quote == i) {
                    m_damaged = true; // a lone double quote
                    return;
                }
                m_words.push_back({line.substr(i + 1, last_quote - i - 1), true});
                i = last_quote + 1;
                continue;
            }
            // A quote ends a plain word as a blank does, so 3"Total" is the word 3 and the text
            // Total. The character at i is none of the three, so end is past i and the loop moves
            // on.
            size_t end = line.find_first_of(" \t\"", i);
            if (end == std::string_view::npos)
                end = line.size();
            m_words.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }

    bool damaged() const { return m_damaged; }
    size_t size() const { return m_words.size(); }
    bool at_end() const { return m_next >= m_words.size(); }
    // The next word when it is a keyword (not quoted) equal to `word`; it
    // is consumed only then.
    bool take_keyword(std::string_view word)
    {
        // Since a failed try consumes nothing, callers can test one keyword after another against
        // the same word.
        if (at_end() || m_words[m_next].quoted || !same_word(m_words[m_next].text, word))
            return false;
        ++m_next;
        return true;
    }
    // Quoted and plain words are kept apart: a title "10" is never taken as a number, nor a title
    // "FONT" as a keyword.
    bool take_text(std::string_view* text)
    {
        if (at_end() || !m_words[m_next].quoted)
            return false;
        *text = m_words[m_next++].text;
        return true;
    }
    bool take_word(std::string_view* word)
    {
        if (at_end() || m_words[m_next].quoted)
            return false;
        *word = m_words[m_next++].text;
        return true;
    }
    // A number of at most REPORT_NUMBER_LIMIT either way: margins, widths
    // and sizes beyond it are no layout's, and would not fit their fields.
    bool take_number(double* value)
    {
        std::string_view word;
        // A number out of range is refused after its word is consumed, so a caller can't try that
        // word as something else. NaN fails both comparisons below and is refused too.
        if (!peek_number() || !take_word(&word))
            return false;
        *value = std::strtod(std::string(word).c_str(), nullptr);
        return *value >= -REPORT_NUMBER_LIMIT && *value <= REPORT_NUMBER_LIMIT;
    }
    // The bounds are those of int16_t, which is why callers may cast the result to the 16-bit
    // fields without losing anything. A fraction is cut off: 2.9 gives 2. On failure *value is
    // left as it was.
    bool take_integer(int* value)
    {
        double number = 0;
        if (!take_number(&number) || number < -32768 || number > 32767)
            return false;
        *value = static_cast<int>(number);
        return true;
    }
    bool peek_number() const
    {
        if (at_end() || m_words[m_next].quoted)
            return false;
        // strtod needs a terminated string, which a view into the line is not; hence the copy.
        std::string word(m_words[m_next].text);
        char* end = nullptr;
        std::strtod(word.c_str(), &end);
        // The whole word must be used up: 1.5 is a number, 10pt is not.
        return end != word.c_str() && *end == '\0';
    }

    // Compares without regard to case by clearing bit 0x20: f (0x66) becomes F (0x46). This suits
    // the keywords, which are plain letters.
    static bool same_word(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if ((a[i] & ~0x20) != (b[i] & ~0x20))
                return false;
        return true;
    }

private:
    struct Word {
        std::string_view text;
        bool quoted;
    };
    std::vector<Word> m_words;
    // Moves only forward. A reader that fails after taking some words doesn't give them back.
    size_t m_next = 0;
    bool m_damaged = false;
};

// Cuts the text to fit and always terminates it: "Arial" into 4 bytes becomes "Ari". The size must
// be at least 1, or size - 1 would wrap around.
void copy_cut(char* target, size_t size, std::string_view text)
{
    size_t n = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

// Leaves *alignment untouched when the next word is no alignment, so a default set by the caller
// stays.
bool take_alignment(LineWords& words, uint8_t* alignment)
{
    static constexpr struct {
        const char* word;
        uint8_t code;
    } alignments[] = {{"LEFT", REPORT_ALIGN_LEFT}, {"RIGHT", REPORT_ALIGN_RIGHT}, {"CENTER", REPORT_ALIGN_CENTER}};
    for (const auto& a : alignments)
        if (words.take_keyword(a.word)) {
            *alignment = a.code;
            return true;
        }
    return false;
}

// "FONT n ALIGN". The fields of packed records are written by value, never
// through a pointer that may not be aligned.
struct FontAndAlignment {
    int16_t font = 1;
    uint8_t alignment = REPORT_ALIGN_LEFT;
};
bool take_font_and_alignment(LineWords& words, FontAndAlignment* style)
{
    int number = 0;
    if (!words.take_keyword("FONT") || !words.take_integer(&number) || !take_alignment(words, &style->alignment))
        return false;
    style->font = static_cast<int16_t>(number);
    return true;
}

class DescriptionParser {
public:
    bool read(std::string_view text)
    {
        size_t start = 0;
        while (start < text.size()) {
            // Either character ends a line, so a CR LF pair yields an extra empty line, which
            // read_line accepts as blank.
            size_t end = text.find_first_of("\r\n", start);
            if (end == std::string_view::npos)
                end = text.size();
            if (!read_line(text.substr(start, end - start)))
                return false;
            start = end + 1;
        }
        return true;
    }

    ParsedRecords records;

private:
    bool read_line(std::string_view line)
    {
        LineWords words(line);
        if (words.damaged())
            return false;
        // Past this test the line has at least one word, so line[0] below exists.
        if (words.size() == 0)
            return true;
        if (line[0] != '\t' && line[0] != ' ')
            return read_section(words);
        // Before the first section, a line starting with a space can only be the title REPORT
        // LAYOUT. Once a section is open, a leading space counts the same as a tab.
        if (line[0] == ' ' && m_section == Section::None)
            return words.take_keyword("REPORT") && words.take_keyword("LAYOUT") && words.at_end();
        switch (m_section) {
        case Section::None: return false;
        case Section::Fonts: return read_font(words);
        case Section::Page: return read_page_line(words);
        case Section::Columns: return read_column_line(words);
        case Section::Computes: return read_compute_line(words);
        }
        return false;
    }

    bool read_section(LineWords& words)
    {
        static constexpr struct {
            const char* word;
            Section section;
        } sections[] = {{"FONTS", Section::Fonts},
                        {"PAGE", Section::Page},
                        {"COLUMNS", Section::Columns},
                        {"COMPUTES", Section::Computes}};
        for (const auto& s : sections)
            if (words.take_keyword(s.word) && words.at_end()) {
                m_section = s.section;
                // The page exists from its first PAGE heading on, which read_page_line relies on
                // when it dereferences it. A second PAGE heading keeps what was already read
                // instead of resetting it.
                if (s.section == Section::Page && !records.page)
                    records.page = default_report_page();
                // Set by the heading itself, so a COLUMNS section without any column line is still
                // told apart from no section.
                if (s.section == Section::Columns)
                    records.has_columns = true;
                return true;
            }
        return false;
    }

    // "\t1 "Arial" 10 BOLD ITALIC"
    bool read_font(LineWords& words)
    {
        int slot = 0;
        int size = 0;
        std::string_view face;
        // The slot is checked here, before anything is stored; the size gets only the 16-bit check
        // of take_integer.
        if (!words.take_integer(&slot) || slot < 1 || slot > REPORT_FONT_MAX || !words.take_text(&face) ||
            !words.take_integer(&size))
            return false;
        ReportFontEntry entry{};
        copy_cut(entry.face, sizeof(entry.face), face);
        entry.size = static_cast<int16_t>(size);
        // Style words may follow in any order or not at all; their flags add up, and one unknown
        // word refuses the line.
        while (!words.at_end()) {
            bool known = false;
// Tries one style after another; once one matches, known skips the rest, so each turn of the loop
// takes exactly one word.
#define X(name, flag, word)                 \
    if (!known && words.take_keyword(word)) { \
        entry.style |= flag;                \
        known = true;                       \
    }
            FOR_EACH_REPORT_FONT_STYLE(X)
#undef X
            if (!known)
                return false;
        }
        // A slot named again keeps its place and takes the later entry.
        for (auto& f : records.fonts)
            if (f.slot == slot) {
                f.entry = entry;
                return true;
            }
        records.fonts.push_back({slot, entry});
        return true;
    }

    bool read_page_line(LineWords& words)
    {
        ReportPage& page = *records.page;
        // After HEADER or FOOTER, the text and its font come on lines of their own, in either
        // order. HEADER, then "Sales", then FONT 2 LEFT gives the header text Sales in font 2,
        // aligned left. The state stays set after each, so a repeated line replaces the earlier
        // value.
        if (m_page_text != PageText::None) {
            char* text = m_page_text == PageText::Header ? page.header : page.footer;
            std::string_view quoted;
            if (words.take_text(&quoted) && words.at_end()) {
                copy_cut(text, sizeof(page.header), quoted);
                return true;
            }
            FontAndAlignment style;
            if (take_font_and_alignment(words, &style) && words.at_end()) {
                if (m_page_text == PageText::Header) {
                    page.header_font = style.font;
                    page.header_alignment = style.alignment;
                } else {
                    page.footer_font = style.font;
                    page.footer_alignment = style.alignment;
                }
                return true;
            }
        }
        // Anything else ends the header or footer, and the line is read as a page keyword; HEADER
        // or FOOTER sets the state again.
        m_page_text = PageText::None;
        if (words.take_keyword("PORTRAIT"))
            page.orientation = 0;
        else if (words.take_keyword("LANDSCAPE"))
            page.orientation = 1;
        else if (words.take_keyword("INCH"))
            page.unit = 0;
        else if (words.take_keyword("CM"))
            page.unit = 1;
        else if (words.take_keyword("HEADER"))
            m_page_text = PageText::Header;
        else if (words.take_keyword("FOOTER"))
            m_page_text = PageText::Footer;
        else if (words.take_keyword("MARGINS")) {
            // The four numbers come in the order left, top, right, bottom, and all are read before
            // the page is changed.
            double margins[4];
            for (double& m : margins)
                if (!words.take_number(&m))
                    return false;
            page.left_margin = static_cast<float>(margins[0]);
            page.top_margin = static_cast<float>(margins[1]);
            page.right_margin = static_cast<float>(margins[2]);
            page.bottom_margin = static_cast<float>(margins[3]);
        } else
            return false;
        return words.at_end();
    }

    // "\tFONT n ALIGN" or "\tp "title" FONT n ALIGN WIDTH w [ASC|DESC k]"
    bool read_column_line(LineWords& words)
    {
        // A column line starts with its number, so a leading FONT can only be the line that styles
        // the titles.
        if (words.take_keyword("FONT")) {
            int font = 0;
            if (!words.take_integer(&font) || !take_alignment(words, &records.title_alignment))
                return false;
            records.title_font = static_cast<int16_t>(font);
            return words.at_end();
        }
        int number = 0;
        double width = 0;
        std::string_view title;
        FontAndAlignment style;
        if (!words.take_integer(&number) || !words.take_text(&title) || !take_font_and_alignment(words, &style) ||
            !words.take_keyword("WIDTH") || !words.take_number(&width))
            return false;
        ReportColumn column{};
        column.number = static_cast<int16_t>(number);
        column.font = style.font;
        column.alignment = style.alignment;
        copy_cut(column.title, sizeof(column.title), title);
        column.width = static_cast<float>(width);
        // Ascending is the default for a column without a sort. With DESC 2 at the end of the
        // line, the direction becomes 0 and the position 2.
        column.sort_direction = 1;
        bool ascending = words.take_keyword("ASC");
        bool descending = !ascending && words.take_keyword("DESC");
        if (ascending || descending) {
            int position = 0;
            if (!words.take_integer(&position))
                return false;
            column.sort_direction = ascending ? 1 : 0;
            column.sort_position = static_cast<int16_t>(position);
        }
        if (!words.at_end())
            return false;
        // Columns beyond the limit are still checked for form but then dropped; they don't refuse
        // the text.
        if (records.columns.size() < REPORT_COLUMN_MAX)
            records.columns.push_back(column);
        return true;
    }

    bool read_compute_line(LineWords& words)
    {
        int column = 0;
        if (words.take_keyword("BREAK")) {
            // Font 1 stands when the line ends after the word FONT: BREAK ON 2 FONT gives column
            // 2, font 1.
            int font = 1;
            if (!words.take_keyword("ON") || !words.take_integer(&column) || !words.take_keyword("FONT"))
                return false;
            // The break's font may be left empty.
            if (!words.at_end() && !words.take_integer(&font))
                return false;
            if (!words.at_end())
                return false;
            // Whether this break is stored or dropped for being over the limit. Its items must
            // share its fate, or they would be added to the last break that was kept.
            m_in_kept_break = records.breaks.size() < REPORT_BREAK_MAX;
            if (m_in_kept_break)
                records.breaks.push_back({{static_cast<int16_t>(column), static_cast<int16_t>(font), 0, 0}, {}});
            m_in_break = true;
            return true;
        }
        // Labels and aggregates belong to a break, so one that comes before any BREAK line refuses
        // the text.
        if (!m_in_break)
            return false;
        ReportBreakItem item{};
        if (words.take_keyword("LABEL")) {
            std::string_view label;
            uint8_t alignment = REPORT_ALIGN_LEFT;
            if (!words.take_keyword("ON") || !words.take_integer(&column) || !words.take_text(&label) ||
                !take_alignment(words, &alignment) || !words.at_end())
                return false;
            item.alignment = alignment;
            item.kind = static_cast<int16_t>(ReportItemKind::Label);
            copy_cut(item.text, REPORT_LABEL_MAX + 1, label);
        } else {
            static constexpr struct {
                const char* word;
                ReportItemKind kind;
            } aggregates[] = {
#define X(name, code, word) {word, ReportItemKind::name},
                FOR_EACH_REPORT_ITEM_KIND(X)
#undef X
            };
            // Label is skipped because the branch above reads it, with its text and alignment; an
            // aggregate has only ON and a column.
            for (const auto& a : aggregates)
                if (a.kind != ReportItemKind::Label && words.take_keyword(a.word)) {
                    item.kind = static_cast<int16_t>(a.kind);
                    break;
                }
            // A kind still at 0 means that no aggregate word matched, so an aggregate coded 0
            // could not be read here.
            if (item.kind == 0 || !words.take_keyword("ON") || !words.take_integer(&column) || !words.at_end())
                return false;
        }
        item.column = static_cast<int16_t>(column);
        // The flag is true only after a break was pushed, so back() exists and is the break this
        // item follows. Items past 32767 in one break are dropped without refusing the text.
        if (m_in_kept_break && records.breaks.back().items.size() < INT16_MAX)
            records.breaks.back().items.push_back(item);
        return true;
    }

    Section m_section = Section::None;
    PageText m_page_text = PageText::None;
    bool m_in_break = false;
    bool m_in_kept_break = false;
};

} // namespace

// The page a PAGE heading starts from: margins of 1, and header and footer centred in font 1. The
// lines of the section then change single fields.
ReportPage default_report_page()
{
    ReportPage page{};
    page.left_margin = page.top_margin = page.right_margin = page.bottom_margin = 1.0f;
    page.header_font = page.footer_font = 1;
    page.header_alignment = page.footer_alignment = REPORT_ALIGN_CENTER;
    return page;
}

// *records is written only on success; a refused text leaves the caller's records as they were. An
// empty text is refused, whereas one of blank lines alone is accepted and gives records without
// content.
bool parse_report_description(std::string_view text, ParsedRecords* records)
{
    DescriptionParser parser;
    if (text.empty() || !parser.read(text))
        return false;
    *records = std::move(parser.records);
    return true;
}

// Returns 0 for a null handle, a block that can't be locked or a refused text. The caller's block
// is only locked and unlocked, not freed.
HGLOBAL WINAPI znr_parse_description(HGLOBAL text) noexcept
{
    const char* chars = text ? static_cast<const char*>(GlobalLock(text)) : nullptr;
    if (!chars)
        return 0;
    ParsedRecords records;
    // The text ends at its first zero byte or at the end of the block, so a block without a
    // terminator isn't read past its size.
    bool read = parse_report_description(std::string_view(chars, strnlen(chars, GlobalSize(text))), &records);
    // The block can be unlocked before the records are used, since the parser copied every text
    // into them and no view into the block remains.
    GlobalUnlock(text);
    return read ? make_report_blocks(records) : 0;
}

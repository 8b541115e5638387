// Ordinal 4: a report printed on the printer of WIN.INI [windows]
// "device". The whole report is laid out into pages first; then each page
// is drawn into every band that NEXTBAND hands out, so a printer that
// prints in bands gets whole pages. A job that fails is dropped with
// ABORTDOC, which leaves no file behind. A description that cannot be
// read or names no column, a layout whose pages hold no row and a job that
// the printer fails print nothing, and the user is told why: the caller of
// the engine may not look at its result.
#include "report_layout.h"
#include "report_printer.h"
#include "report_rows.h"
#include "znreport/znreport.h"

#include "win/dialogs.h"
#include "win/gdi.h"
#include "win/kernel_memory.h"
#include "win/printer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr double CM_PER_INCH = 2.54;
// Extents are 16-bit: no more characters than this are measured, and a
// longer text never fits a box of a page.
constexpr size_t MEASURED_CHARS = 512;
// What a number too wide for its box prints as, across the box.
constexpr char NO_ROOM_MARK = '#';

// Why a report printed nothing, as the user is told.
enum class Refusal { UnreadableDescription, NoColumn, NoRowFits, JobFailed };
constexpr const char* refusal_texts[] = {
    "Nothing is printed: the report description cannot be read.",
    "Nothing is printed: the report description names no column.",
    "Nothing is printed: one row of the report with its page header, column titles and page footer is "
    "taller than a page. Choose smaller fonts or smaller margins.",
    "Nothing is printed: the printer could not print the report.",
};

int refuse(HWND window, Refusal refusal)
{
    MessageBox(window, refusal_texts[static_cast<int>(refusal)], REPORT_JOB_TITLE,
               MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
    return 0;
}

// A locked text block; text() is empty for a null block.
class LockedText {
public:
    explicit LockedText(HGLOBAL block)
        : m_block(block), m_chars(block ? static_cast<const char*>(GlobalLock(block)) : nullptr)
    {
    }
    ~LockedText()
    {
        if (m_chars)
            GlobalUnlock(m_block);
    }
    LockedText(const LockedText&) = delete;
    LockedText& operator=(const LockedText&) = delete;
    std::string_view text() const
    {
        return m_chars ? std::string_view(m_chars, strnlen(m_chars, GlobalSize(m_block))) : std::string_view();
    }

private:
    HGLOBAL m_block;
    const char* m_chars;
};

// The report's four fonts made for the printer, with their measures.
class PrinterFonts {
public:
    PrinterFonts(HDC printer, const ReportLayout& layout) : m_printer(printer)
    {
        HGDIOBJ old = 0;
        for (int slot = 0; slot < REPORT_FONT_MAX; ++slot) {
            const ReportFont& font = layout.fonts[slot];
            m_fonts[slot] = create_report_font(printer, font.face.c_str(), font.points, font.style);
            HGDIOBJ previous = SelectObject(printer, m_fonts[slot]);
            if (!old)
                old = previous;
            TEXTMETRIC metrics{};
            GetTextMetrics(printer, &metrics);
            int line_height = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
            // A column's width counts characters as wide as the font's
            // digits: a proportional face's average is narrower than its
            // digits and capitals, and a column of n characters printed a
            // number of n digits as marks.
            int digit = LOWORD(GetTextExtent(printer, "0", 1));
            m_measures[slot] = {line_height, std::max<int>({1, metrics.tmAveCharWidth, digit}),
                                std::clamp<int>(metrics.tmAscent, 0, line_height)};
        }
        m_old = old;
    }
    ~PrinterFonts()
    {
        if (m_old)
            SelectObject(m_printer, m_old);
        for (HFONT font : m_fonts)
            if (font)
                DeleteObject(font);
    }
    PrinterFonts(const PrinterFonts&) = delete;
    PrinterFonts& operator=(const PrinterFonts&) = delete;

    const FontMeasure (&measures() const)[REPORT_FONT_MAX] { return m_measures; }
    HFONT font(int slot) const { return m_fonts[slot - 1]; }

private:
    HDC m_printer;
    HFONT m_fonts[REPORT_FONT_MAX] = {};
    FontMeasure m_measures[REPORT_FONT_MAX] = {};
    HGDIOBJ m_old = 0;
};

PageArea printable_area(HDC printer, const ReportPage& page)
{
    double per_unit = page.unit == 0 ? 1.0 : 1.0 / CM_PER_INCH;
    double dpi_x = GetDeviceCaps(printer, LOGPIXELSX) * per_unit;
    double dpi_y = GetDeviceCaps(printer, LOGPIXELSY) * per_unit;
    // A margin is at most the page's longer side (11 inches).
    constexpr float MAX_MARGIN_INCHES = 11.0f;
    auto inset = [&](float margin, double dpi) {
        return static_cast<int>(std::clamp(margin, 0.0f, MAX_MARGIN_INCHES / static_cast<float>(per_unit)) * dpi);
    };
    return {inset(page.left_margin, dpi_x), inset(page.top_margin, dpi_y),
            GetDeviceCaps(printer, HORZRES) - inset(page.right_margin, dpi_x),
            GetDeviceCaps(printer, VERTRES) - inset(page.bottom_margin, dpi_y)};
}

// The blank-separated words of the text, as offsets and lengths.
struct Word {
    size_t start, length;
};
std::vector<Word> words_of(std::string_view text)
{
    std::vector<Word> words;
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(text.find(' ', start), text.size());
        if (end > start)
            words.push_back({start, end - start});
        start = end + 1;
    }
    return words;
}

bool is_number_word(std::string_view text, const Word& word)
{
    return cell_number(text.substr(word.start, word.length)).has_value();
}

// Whether the text holds numbers only, one or more separated by blanks
// (a break's aggregates in one column are).
bool holds_only_numbers(std::string_view text)
{
    std::vector<Word> words = words_of(text);
    return !words.empty() &&
           std::all_of(words.begin(), words.end(), [&](const Word& word) { return is_number_word(text, word); });
}

int text_width(HDC printer, std::string_view text)
{
    return LOWORD(GetTextExtent(printer, text.data(), static_cast<int>(text.size())));
}

bool fits_box(HDC printer, std::string_view text, int room)
{
    return text.size() <= MEASURED_CHARS && text_width(printer, text) <= room;
}

// How many characters of the text, from its start, fit the room.
size_t fitting_characters(HDC printer, std::string_view text, int room)
{
    size_t low = 0, high = std::min(text.size(), MEASURED_CHARS) + 1; // low fits, high does not
    while (high - low > 1) {
        size_t middle = (low + high) / 2;
        (fits_box(printer, text.substr(0, middle), room) ? low : high) = middle;
    }
    return low;
}

std::string no_room_marks(HDC printer, int room)
{
    int mark = text_width(printer, std::string_view(&NO_ROOM_MARK, 1));
    return std::string(mark > 0 ? static_cast<size_t>(std::max(room, 0) / mark) : 0, NO_ROOM_MARK);
}

// A text too wide for its box is cut at its end, never at its start: it
// prints from the box's left edge whatever its alignment, and ends with
// the last character that fits whole, since a letter cut by the box's side
// reads as another (the R of SEPTEMBER as an I). A number cut would read
// as another number, so a text of numbers that does not fit prints as
// marks across the box instead, and a label whose number (a break's label
// with its aggregate) would be cut keeps the words before that number,
// with marks after them.
void fit_to_box(HDC printer, const PageText& text, std::string* shown, UINT* anchor)
{
    int room = text.right - text.left;
    if (fits_box(printer, *shown, room))
        return;
    *anchor = TA_LEFT;
    if (holds_only_numbers(*shown)) {
        *shown = no_room_marks(printer, room);
        return;
    }
    size_t fitting = fitting_characters(printer, *shown, room);
    for (const Word& word : words_of(*shown)) {
        if (word.start + word.length <= fitting || !is_number_word(*shown, word))
            continue;
        if (word.start < fitting) {
            shown->erase(word.start);
            *shown += no_room_marks(printer, room - text_width(printer, *shown));
            return;
        }
        break;
    }
    shown->resize(fitting);
}

void draw_page(HDC printer, const PrinterFonts& fonts, const PrintedPage& page)
{
    static constexpr UINT anchors[] = {TA_LEFT, TA_RIGHT, TA_CENTER};
    SetBkMode(printer, TRANSPARENT);
    int font = 0;
    UINT anchor = TA_LEFT;
    SetTextAlign(printer, TA_LEFT | TA_BASELINE);
    for (const PageText& text : page) {
        if (text.font != font) {
            font = text.font;
            SelectObject(printer, fonts.font(font));
        }
        UINT wanted = anchors[text.alignment < 3 ? text.alignment : REPORT_ALIGN_CENTER];
        std::string shown = text.text;
        fit_to_box(printer, text, &shown, &wanted);
        if (wanted != anchor) {
            anchor = wanted;
            SetTextAlign(printer, anchor | TA_BASELINE);
        }
        int x = anchor == TA_LEFT ? text.left : anchor == TA_RIGHT ? text.right : (text.left + text.right) / 2;
        // The box's bottom is left open: only the sides clip.
        RECT box{static_cast<int16_t>(text.left), static_cast<int16_t>(text.y), static_cast<int16_t>(text.right),
                 INT16_MAX};
        ExtTextOut(printer, x, text.baseline, ETO_CLIPPED, &box, shown.data(), static_cast<UINT>(shown.size()), nullptr);
    }
}

// The job: every page drawn into each of its bands. The number of pages,
// 0 when the job failed (and was dropped).
int print_pages(HDC printer, const PrinterFonts& fonts, const std::vector<PrintedPage>& pages)
{
    if (Escape(printer, STARTDOC, static_cast<int>(std::strlen(REPORT_JOB_TITLE)), REPORT_JOB_TITLE, nullptr) <= 0)
        return 0;
    for (const PrintedPage& page : pages) {
        for (;;) {
            RECT band{};
            if (Escape(printer, NEXTBAND, 0, nullptr, &band) <= 0) {
                Escape(printer, ABORTDOC, 0, nullptr, nullptr);
                return 0;
            }
            if (IsRectEmpty(&band))
                break; // the empty band ended the page
            draw_page(printer, fonts, page);
        }
    }
    return Escape(printer, ENDDOC, 0, nullptr, nullptr) > 0 ? static_cast<int>(pages.size()) : 0;
}

} // namespace

int WINAPI znr_print_report(HWND window, HGLOBAL data, HGLOBAL second, int16_t maximum_rows, int16_t flag) noexcept
{
    LockedText data_text(data);
    LockedText second_text(second);
    std::vector<ReportRow> rows = split_report_rows(data_text.text(), maximum_rows);
    if (rows.empty())
        return 0;
    ReportLayout layout;
    if (flag == ZNREPORT_FLAG_DESCRIPTION) {
        if (!layout_from_description(second_text.text(), &layout))
            return refuse(window, Refusal::UnreadableDescription);
        if (layout.columns.empty())
            return refuse(window, Refusal::NoColumn);
    } else
        layout = layout_from_titles(split_titles(second_text.text()), rows);
    HDC printer = open_report_printer(layout.page.orientation != 0);
    if (!printer)
        return 0;
    int printed = 0;
    bool holds_a_row = true;
    PageArea area = printable_area(printer, layout.page);
    if (flag != ZNREPORT_FLAG_DESCRIPTION)
        fit_listing_to_width(&layout,
                             (area.right - area.left) * double(POINTS_PER_INCH) / GetDeviceCaps(printer, LOGPIXELSX));
    {
        PrinterFonts fonts(printer, layout);
        holds_a_row = page_holds_a_row(layout, fonts.measures(), area);
        if (holds_a_row) {
            std::vector<PrintedPage> pages = flag == ZNREPORT_FLAG_DESCRIPTION
                                                 ? lay_out_pages(layout, rows, fonts.measures(), area)
                                                 : lay_out_listing_pages(layout, rows, fonts.measures(), area);
            if (!pages.empty())
                printed = print_pages(printer, fonts, pages);
        }
    }
    DeleteDC(printer);
    if (!holds_a_row)
        return refuse(window, Refusal::NoRowFits);
    return printed > 0 ? printed : refuse(window, Refusal::JobFailed);
}

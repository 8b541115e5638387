// The page job's life: start (ordinal 9), pages (22), end (10) and abort
// (24), its DC (11), and the position and size in twips (13 to 15). See
// page_job.h for the job's invariant.
#include "page_job.h"
#include "report_printer.h"
#include "znreport/znreport.h"

#include "win/kernel_system.h"
#include "win/printer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int TWIPS_PER_INCH = 1440;
constexpr const char* JOB_FACE = "Arial";
constexpr int JOB_POINTS = 10;
constexpr int LINE_WIDTH_TWIPS = 20; // one point

PageJob s_job;

// The DC and the tools go; the job is over.
void close_page_job()
{
    DeleteDC(s_job.printer);
    DeleteObject(s_job.font);
    DeleteObject(s_job.pen);
    s_job = PageJob{};
}

// A margin in device units: negative ones count as 0.
int margin_in_device_units(WORD twips, int dpi)
{
    return MulDiv(std::max<int>(0, static_cast<int16_t>(twips)), dpi, TWIPS_PER_INCH);
}

int to_word(int value) { return std::clamp(value, INT16_MIN, INT16_MAX); }

} // namespace

PageJob* running_page_job() { return s_job.printer ? &s_job : nullptr; }

void prepare_page_dc(const PageJob& job)
{
    HDC dc = job.printer;
    SetMapMode(dc, MM_TEXT);
    SetWindowOrg(dc, 0, 0);
    SetViewportOrg(dc, job.margin_x, job.margin_y);
    SelectObject(dc, job.font);
    SelectObject(dc, job.pen);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetTextColor(dc, job.colour);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
}

int twips_to_device_x(const PageJob& job, int twips)
{
    return MulDiv(twips, GetDeviceCaps(job.printer, LOGPIXELSX), TWIPS_PER_INCH);
}
int twips_to_device_y(const PageJob& job, int twips)
{
    return MulDiv(twips, GetDeviceCaps(job.printer, LOGPIXELSY), TWIPS_PER_INCH);
}
// Device units in twips, rounded. A position below the page (after a line
// taller than it) can be more twips than 16 bits hold, where MulDiv would
// answer -1: a script would read it as a place above the page. So the
// product is not kept to 16 bits here; twips_pair keeps it to the largest
// value.
namespace {
int device_to_twips(int device, int dpi)
{
    return static_cast<int>(std::llround(static_cast<double>(device) * TWIPS_PER_INCH / dpi));
}
} // namespace
int device_to_twips_x(const PageJob& job, int device)
{
    return device_to_twips(device, GetDeviceCaps(job.printer, LOGPIXELSX));
}
int device_to_twips_y(const PageJob& job, int device)
{
    return device_to_twips(device, GetDeviceCaps(job.printer, LOGPIXELSY));
}

LONG twips_pair(const PageJob& job, int device_x, int device_y)
{
    return MAKELONG(to_word(device_to_twips_x(job, device_x)), to_word(device_to_twips_y(job, device_y)));
}

HPEN create_page_pen(const PageJob& job)
{
    return CreatePen(PS_SOLID, twips_to_device_x(job, LINE_WIDTH_TWIPS), job.colour);
}

int page_text_length(LPCSTR text) { return text ? static_cast<int>(strnlen(text, PAGE_JOB_TEXT_MAX)) : 0; }

LONG WINAPI znr_start_page_job(HWND, LPCSTR document, WORD orientation, WORD left_margin,
                               WORD top_margin) noexcept
{
    if (s_job.printer)
        return 0;
    HDC printer = open_report_printer(orientation != 0);
    if (!printer)
        return 0;
    PageJob job;
    job.printer = printer;
    job.margin_x = margin_in_device_units(left_margin, GetDeviceCaps(printer, LOGPIXELSX));
    job.margin_y = margin_in_device_units(top_margin, GetDeviceCaps(printer, LOGPIXELSY));
    job.width = GetDeviceCaps(printer, HORZRES) - 2 * job.margin_x;
    job.height = GetDeviceCaps(printer, VERTRES) - 2 * job.margin_y;
    const char* title = page_text_length(document) > 0 ? document : REPORT_JOB_TITLE;
    if (job.width <= 0 || job.height <= 0 ||
        Escape(printer, STARTDOC, page_text_length(title), title, nullptr) <= 0) {
        DeleteDC(printer);
        return 0;
    }
    job.font = create_report_font(printer, JOB_FACE, JOB_POINTS, 0);
    job.pen = create_page_pen(job);
    s_job = job;
    prepare_page_dc(s_job);
    MoveTo(printer, 0, 0);
    return 1;
}

LONG WINAPI znr_end_page_job(HWND) noexcept
{
    if (!s_job.printer)
        return 0;
    bool printed = Escape(s_job.printer, NEWFRAME, 0, nullptr, nullptr) > 0 &&
                   Escape(s_job.printer, ENDDOC, 0, nullptr, nullptr) > 0;
    int pages = s_job.pages + 1;
    if (!printed)
        Escape(s_job.printer, ABORTDOC, 0, nullptr, nullptr);
    close_page_job();
    return printed ? pages : 0;
}

LONG WINAPI znr_page_job_dc() noexcept { return s_job.printer; }

LONG WINAPI znr_page_position() noexcept
{
    if (!s_job.printer)
        return 0;
    prepare_page_dc(s_job);
    DWORD position = GetCurrentPosition(s_job.printer);
    return twips_pair(s_job, static_cast<int16_t>(LOWORD(position)), static_cast<int16_t>(HIWORD(position)));
}

LONG WINAPI znr_page_size() noexcept
{
    return s_job.printer ? twips_pair(s_job, s_job.width, s_job.height) : 0;
}

LONG WINAPI znr_page_move(WORD x, WORD y) noexcept
{
    if (!s_job.printer)
        return 0;
    LONG previous = znr_page_position();
    MoveTo(s_job.printer, twips_to_device_x(s_job, static_cast<int16_t>(x)),
           twips_to_device_y(s_job, static_cast<int16_t>(y)));
    return previous;
}

LONG WINAPI znr_page_new_page() noexcept
{
    if (!s_job.printer)
        return 0;
    if (Escape(s_job.printer, NEWFRAME, 0, nullptr, nullptr) <= 0) {
        // The printer stopped the job: nothing of it is kept.
        Escape(s_job.printer, ABORTDOC, 0, nullptr, nullptr);
        close_page_job();
        return 0;
    }
    ++s_job.pages;
    prepare_page_dc(s_job);
    MoveTo(s_job.printer, 0, 0);
    return 1;
}

LONG WINAPI znr_abort_page_job() noexcept
{
    if (!s_job.printer)
        return 0;
    Escape(s_job.printer, ABORTDOC, 0, nullptr, nullptr);
    close_page_job();
    return 1;
}

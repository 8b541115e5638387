// What a page job draws: outlines, lines and text at the job's current
// position, in its font and colour (ordinals 12 and 16 to 21, 23).
#include "page_job.h"
#include "report_printer.h"
#include "znreport/znreport.h"

#include <algorithm>
#include <cstring>

namespace {

// Draws on the printer DC of the running page job. Each ordinal first asks drawing_job for the job
// and gives 0 without one, then turns the script's twips into device units. The current position
// lives in the DC itself, so lines and texts continue from where the previous call left it. The
// job holds the font and pen in use, and changing either swaps the handle in the DC and in the job
// together. WORD arguments are read as signed, so 65535 means -1.
int device_x(const PageJob& job, WORD twips) { return twips_to_device_x(job, static_cast<int16_t>(twips)); }
int device_y(const PageJob& job, WORD twips) { return twips_to_device_y(job, static_cast<int16_t>(twips)); }

// Gives device units, not twips, so the result can go straight into GDI calls without another
// conversion.
POINT current_position(const PageJob& job)
{
    DWORD position = GetCurrentPosition(job.printer);
    return {static_cast<int16_t>(LOWORD(position)), static_cast<int16_t>(HIWORD(position))};
}

// The running job with its DC prepared for drawing; nullptr without one.
PageJob* drawing_job()
{
    PageJob* job = running_page_job();
    if (job)
        prepare_page_dc(*job);
    return job;
}

// Whether the printer has the face (EnumFonts names no face it lacks).
// LPARAM cannot carry a pointer: the answer comes back in a file static.
bool s_face_found = false;
bool printer_has_face(HDC printer, const char* face)
{
    // Cleared on each call, as the callback only ever sets it and a face found earlier would
    // otherwise still count.
    s_face_found = false;
    EnumFonts(
        printer, face,
        [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM) noexcept {
            // Returning 0 stops the enumeration, since one match is enough.
            s_face_found = true;
            return 0;
        },
        0);
    return s_face_found;
}

// Swaps the job's font or pen for a new one; the old one is deleted once
// the DC lets it go.
template <typename Handle>
void replace_tool(const PageJob& job, Handle* tool, Handle replacement)
{
    // The new tool must be selected first: GDI objects must not be deleted while a DC still has
    // them selected.
    SelectObject(job.printer, replacement);
    DeleteObject(*tool);
    *tool = replacement;
}

} // namespace

LONG WINAPI znr_page_text_extent(LPCSTR text, WORD count) noexcept
{
    PageJob* job = drawing_job();
    if (!job)
        return 0;
    // The count can only shorten the text; a larger one is ignored, so measuring stays within the
    // length found. With a text of 5 characters, a count of 3 measures 3, while 0 or 9 measures
    // all 5.
    int length = page_text_length(text);
    if (count != 0 && count < length)
        length = count;
    DWORD extent = GetTextExtent(job->printer, text ? text : "", length);
    return twips_pair(*job, LOWORD(extent), HIWORD(extent));
}

LONG WINAPI znr_page_rectangle(WORD left, WORD top, WORD right, WORD bottom) noexcept
{
    PageJob* job = drawing_job();
    if (!job)
        return 0;
    Rectangle(job->printer, device_x(*job, left), device_y(*job, top), device_x(*job, right),
              device_y(*job, bottom));
    return 1;
}

LONG WINAPI znr_page_line(WORD x, WORD y) noexcept
{
    PageJob* job = drawing_job();
    if (!job)
        return 0;
    LineTo(job->printer, device_x(*job, x), device_y(*job, y));
    return 1;
}

LONG WINAPI znr_page_ellipse(WORD width, WORD height) noexcept
{
    PageJob* job = drawing_job();
    if (!job)
        return 0;
    POINT at = current_position(*job);
    // The corner is already in device units and only the size needs converting. Ellipse leaves the
    // current position alone, so a following call starts from the same corner.
    Ellipse(job->printer, at.x, at.y, at.x + device_x(*job, width), at.y + device_y(*job, height));
    return 1;
}

LONG WINAPI znr_page_font(LPCSTR face, WORD points, WORD style) noexcept
{
    PageJob* job = drawing_job();
    int size = static_cast<int16_t>(points);
    // The face must end within LF_FACESIZE characters, its zero included; strnlen stops there, so
    // an unterminated name is not read further. A refused request leaves the job's font as it was.
    if (!job || !face || strnlen(face, LF_FACESIZE) >= LF_FACESIZE || size < 1 || size > PAGE_JOB_POINTS_MAX ||
        !printer_has_face(job->printer, face))
        return 0;
    HFONT font = create_report_font(job->printer, face, size, static_cast<uint8_t>(style));
    if (!font)
        return 0;
    replace_tool(*job, &job->font, font);
    return 1;
}

LONG WINAPI znr_page_text(LPCSTR text) noexcept
{
    PageJob* job = drawing_job();
    if (!job)
        return 0;
    // With TA_UPDATECP, TextOut ignores its 0, 0 coordinates, writes at the current position and
    // moves it past the text. The mode is reset afterwards because it would also affect later text
    // calls that pass real coordinates.
    SetTextAlign(job->printer, TA_UPDATECP | TA_LEFT | TA_TOP);
    TextOut(job->printer, 0, 0, text ? text : "", page_text_length(text));
    SetTextAlign(job->printer, TA_LEFT | TA_TOP);
    return 1;
}

LONG WINAPI znr_page_line_text(LPCSTR text, WORD alignment) noexcept
{
    PageJob* job = drawing_job();
    if (!job)
        return 0;
    TEXTMETRIC metrics{};
    GetTextMetrics(job->printer, &metrics);
    int top = current_position(*job).y;
    int line_height = metrics.tmHeight + metrics.tmExternalLeading;
    // The anchor says which point of the text x refers to, so GDI aligns it without the width
    // being measured: right-aligned text ends at the job's width, centred text straddles half of
    // it. An unknown code stays left.
    UINT anchor = TA_LEFT;
    int x = 0;
    if (alignment == REPORT_ALIGN_RIGHT) {
        anchor = TA_RIGHT;
        x = job->width;
    } else if (alignment == REPORT_ALIGN_CENTER) {
        anchor = TA_CENTER;
        x = job->width / 2;
    }
    SetTextAlign(job->printer, anchor | TA_TOP);
    RECT line{0, static_cast<int16_t>(top), static_cast<int16_t>(job->width),
              static_cast<int16_t>(top + line_height)};
    // Text wider than the space between the margins is cut at the rectangle instead of running
    // over them.
    ExtTextOut(job->printer, x, top, ETO_CLIPPED, &line, text ? text : "",
               static_cast<UINT>(page_text_length(text)), nullptr);
    SetTextAlign(job->printer, TA_LEFT | TA_TOP);
    // Explicit coordinates leave the current position where it was, so the step to the next line
    // is made here. It uses the font's height plus external leading, even for an empty text.
    MoveTo(job->printer, 0, top + line_height);
    return 1;
}

LONG WINAPI znr_page_colour(WORD red, WORD green, WORD blue) noexcept
{
    PageJob* job = drawing_job();
    if (!job)
        return 0;
    // Levels above 255 are capped, not wrapped: 300 becomes 255, where a plain cast to BYTE would
    // give 44.
    auto level = [](WORD value) { return static_cast<BYTE>(std::min<WORD>(value, 255)); };
    // Stored before the pen is made, because create_page_pen is handed the job and no colour of
    // its own.
    job->colour = RGB(level(red), level(green), level(blue));
    replace_tool(*job, &job->pen, create_page_pen(*job));
    SetTextColor(job->printer, job->colour);
    return 1;
}

// The PDF printer device (see printer_device.h).
//
// The page is one pixel buffer for the whole job's page: each band draws
// on it clipped to the band, and the page goes to the PDF when it ends. A
// text run drawn again in a later band joins the run already kept, so the
// PDF's text layer holds it once. The texts lie over the page's picture,
// and a drawing painted after a text takes its area from where the text
// shows (pdf_pages.h), so that the page shows the calls in their order.
//
// A job's file is "<directory>/<n>-<title>.pdf", n the first number that
// names nothing there (the job makes the file at once), the title reduced to letters, digits, '-' and '_'. The
// directory is WIN.INI [<device>] "Directory" (a DOS path), or PRINTS in
// the Windows directory; it is made when missing.
#include "gdi/printer_device.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "gdi/dc.h"
#include "gdi/device_caps.h"
#include "gdi/fonts.h"
#include "gdi/gdi_objects.h"
#include "gdi/raster.h"
#include "gdi/text_layout.h"
#include "kernel/dos_path.h"
#include "kernel/name_codec.h"
#include "kernel/windows_dir.h"
#include "win/profile.h"

namespace platform {
namespace {

std::string safe_title(const char* title, int length)
{
    std::string out;
    for (int i = 0; title && i < length && title[i] && out.size() < 40; ++i) {
        char c = title[i];
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += plain ? c : '_';
    }
    return out.empty() ? "job" : out;
}

// A setting that names no place on the DOS drives is told on standard
// error, so that the jobs are not looked for where it points.
std::string printer_directory(LPCSTR device)
{
    char value[260] = {};
    GetProfileString(device, "Directory", "", value, sizeof(value));
    ResolvedPath resolved;
    if (value[0] && resolve_dos_path(value, resolved) == 0)
        return resolved.host;
    std::string fallback = windows_directory_host() + "/PRINTS";
    if (value[0])
        std::fprintf(stderr, "WIN.INI [%s] Directory \"%s\" is no DOS path: jobs are printed into %s\n", device,
                     value, fallback.c_str());
    return fallback;
}

// The device font printers start with: Courier New at 12 points.
HFONT printer_default_font()
{
    static const HFONT font = [] {
        LOGFONT log{};
        log.lfHeight = -50; // 12 points at 300 dpi
        log.lfWeight = FW_NORMAL;
        log.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        std::strcpy(log.lfFaceName, "Courier New");
        HFONT handle = CreateFontIndirect(&log);
        if (GdiObject* object = gdi_object(handle))
            object->is_stock = true;
        return handle;
    }();
    return font;
}

} // namespace

PrinterDevice::PrinterDevice(std::string directory, const PrinterSettings& settings, bool landscape)
    : m_directory(std::move(directory)),
      m_width(landscape ? PAGE_HEIGHT : PAGE_WIDTH),
      m_height(landscape ? PAGE_WIDTH : PAGE_HEIGHT),
      m_pixels(static_cast<size_t>(m_width) * m_height, 0xFFFFFF),
      m_page{m_pixels.data(), m_width, m_height, m_width},
      m_texts(m_width, m_height),
      m_settings(settings),
      m_bands(page_bands(settings, m_width, m_height))
{
}

PrinterDevice::~PrinterDevice() { abort_doc(); }

bool PrinterDevice::takes(DeviceCall call) const noexcept { return m_band && band_drops(*m_band, call); }

LONG PrinterDevice::take_call(Dc& dc, const DeviceCallArgs& args) noexcept { return dropped_call_result(dc, args); }

void PrinterDevice::painted(Dc&, const IntRect& area, std::optional<uint32_t> color) noexcept
{
    // A device with a text band prints its text over its graphics.
    if (!m_band || m_band->takes_text)
        m_texts.cover(area, color);
}

bool PrinterDevice::draws_text(Dc& dc, FontInstance& font, const TextRun& run, const IntRect* clip) noexcept
{
    int face_index = 0;
    std::string file = font_outline_file(font, face_index);
    if (file.empty())
        return false;
    const TEXTMETRIC& tm = font_metrics(font);
    PdfText text;
    text.utf8 = font_text_utf8(font, std::string_view(run.text, static_cast<size_t>(run.count)));
    text.advances = *run.advances;
    text.x = run.x;
    text.baseline = run.baseline;
    text.font_file = file;
    text.face_index = face_index;
    text.em = tm.tmHeight - tm.tmInternalLeading;
    text.bold = tm.tmWeight >= FW_BOLD;
    text.italic = tm.tmItalic != 0;
    text.color = device_pixel(dc, dc.attributes.text_color);
    // Only the clip rectangles that meet the run's cells: a band that the
    // run does not reach adds nothing.
    text.cells = {run.x, run.baseline - tm.tmAscent, run.x + sum_of(*run.advances) + tm.tmOverhang,
                  run.baseline + tm.tmDescent};
    std::vector<IntRect> shown;
    for (const IntRect& r : clip_rects(dc)) {
        IntRect cut = clip ? intersect(r, *clip) : r;
        if (!intersect(cut, text.cells).is_empty())
            shown.push_back(cut);
        text.is_inside_clip = text.is_inside_clip || intersect(cut, text.cells) == text.cells;
    }
    if (shown.empty())
        return true;
    text.shown = shown.size() == 1 ? Region::from_rect(shown[0]) : Region::from_rects(std::move(shown));
    m_texts.add(std::move(text));
    return true;
}

void PrinterDevice::clear_page(const IntRect& painted)
{
    for (int y = painted.top; y < painted.bottom; ++y)
        std::fill(m_page.row(y) + painted.left, m_page.row(y) + painted.right, 0xFFFFFFu);
    m_texts.clear();
    m_next_band = 0;
    m_band = nullptr;
}

void PrinterDevice::clip_to_band(Dc& dc) const
{
    IntRect area = m_band ? m_band->rect : IntRect{0, 0, m_width, m_height};
    if (dc.visible.size() == 1 && dc.visible[0] == area)
        return;
    dc.visible.assign(1, area);
    invalidate_clip(dc);
}

int PrinterDevice::start_doc(const char* title, int length)
{
    if (m_document)
        return SP_ERROR;
    std::error_code error;
    std::filesystem::create_directories(m_directory, error);
    std::string name = safe_title(title, length);
    // The name is made here, for this job alone: two programs that print at
    // once would both have found a free name free, and a link that stands
    // under a name (even one that points nowhere) would have been written
    // through.
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = m_directory + "/" + std::to_string(n) + "-" + name + ".pdf";
        int made = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (made >= 0) {
            ::close(made);
            m_file = candidate;
            break;
        }
        if (errno != EEXIST)
            break;
    }
    if (m_file.empty())
        return SP_OUTOFDISK;
    m_document = std::make_unique<PdfDocument>(m_file, m_width, m_height, PRINTER_DPI);
    if (!m_document->is_open()) {
        m_document.reset();
        std::filesystem::remove(m_file, error);
        m_file.clear();
        return SP_OUTOFDISK;
    }
    clear_page();
    m_pages = 0;
    return 1;
}

bool PrinterDevice::asks_to_go_on() { return !m_abort || m_abort(m_hdc, 0); }

int PrinterDevice::new_frame()
{
    if (!m_document)
        return SP_ERROR;
    // Only the painted part of the page is written, and cleared for the
    // next page: the rest is still white.
    IntRect painted = painted_area(m_page);
    m_document->add_page(m_page, painted, m_texts);
    ++m_pages;
    clear_page(painted);
    if (!asks_to_go_on()) {
        abort_doc();
        return SP_APPABORT;
    }
    return 1;
}

int PrinterDevice::next_band(RECT* band)
{
    if (!m_document || !band)
        return SP_ERROR;
    if (m_next_band < m_bands.size()) {
        if (!asks_to_go_on()) {
            abort_doc();
            return SP_APPABORT;
        }
        m_band = &m_bands[m_next_band++];
        *band = to_rect(m_band->rect);
        return 1;
    }
    SetRectEmpty(band);
    return new_frame();
}

int PrinterDevice::band_info(void* out) const
{
    if (!out)
        return 1;
    IntRect area = m_band ? m_band->rect : IntRect{0, 0, m_width, m_height};
    BANDINFOSTRUCT info{static_cast<int16_t>(!m_band || m_band->takes_graphics),
                        static_cast<int16_t>(!m_band || m_band->takes_text), to_rect(area)};
    std::memcpy(out, &info, sizeof(info));
    return 1;
}

int PrinterDevice::draw_pattern_rect(Dc& dc, const void* in)
{
    if (!in || !m_settings.has_pattern_rects)
        return 0;
    DRAWPATRECT pattern;
    std::memcpy(&pattern, in, sizeof(pattern));
    // Style 0 black, 1 white, 2 a gray of prPattern percent.
    int level = pattern.prStyle == 1 ? 255 : pattern.prStyle == 2 ? 255 - pattern.prPattern * 255 / 100 : 0;
    COLORREF color = RGB(level, level, level);
    IntRect r{pattern.prPosition.x, pattern.prPosition.y, pattern.prPosition.x + pattern.prSize.x,
              pattern.prPosition.y + pattern.prSize.y};
    paint_rect(dc, IntRect{r.left + dc.origin_x, r.top + dc.origin_y, r.right + dc.origin_x, r.bottom + dc.origin_y},
               solid_paint(dc, color, R2_COPYPEN));
    return 1;
}

bool PrinterDevice::supports(int escape) const
{
    if (escape == DRAWPATTERNRECT)
        return m_settings.has_pattern_rects;
    for (int supported : {NEWFRAME, ABORTDOC, NEXTBAND, QUERYESCSUPPORT, SETABORTPROC, STARTDOC, ENDDOC,
                          GETPHYSPAGESIZE, GETPRINTINGOFFSET, BANDINFO})
        if (escape == supported)
            return true;
    return false;
}

int PrinterDevice::end_doc()
{
    if (!m_document)
        return SP_ERROR;
    bool ok = m_document->close();
    m_document.reset();
    // A file cut short (a full disk) would pass for the printout: it goes.
    if (!ok) {
        std::error_code error;
        std::filesystem::remove(m_file, error);
    }
    m_last_file = ok ? m_file : std::string();
    m_file.clear();
    return ok ? 1 : SP_OUTOFDISK;
}

int PrinterDevice::abort_doc()
{
    if (!m_document)
        return SP_ERROR;
    m_document.reset();
    std::error_code error;
    std::filesystem::remove(m_file, error);
    m_file.clear();
    clear_page();
    return 1;
}

int PrinterDevice::escape(Dc& dc, int code, int count, const void* in, void* out) noexcept
{
    int result = 0;
    switch (code) {
    case NEWFRAME: result = new_frame(); break;
    case ABORTDOC: result = abort_doc(); break;
    case NEXTBAND: result = next_band(static_cast<RECT*>(out)); break;
    case QUERYESCSUPPORT: {
        if (!in || count < 2)
            return 0;
        int16_t asked = 0;
        std::memcpy(&asked, in, 2);
        return supports(asked) ? 1 : 0;
    }
    case SETABORTPROC: m_abort = reinterpret_cast<PrinterAbortProc>(const_cast<void*>(in)); return 1;
    case STARTDOC: result = start_doc(static_cast<const char*>(in), count); break;
    case ENDDOC: result = end_doc(); break;
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
        if (!out)
            return 0;
        POINT p = code == GETPHYSPAGESIZE ? POINT{static_cast<int16_t>(m_width), static_cast<int16_t>(m_height)} : POINT{0, 0};
        std::memcpy(out, &p, sizeof(p));
        return 1;
    }
    case BANDINFO: return band_info(out);
    case DRAWPATTERNRECT: return draw_pattern_rect(dc, in);
    default: return 0;
    }
    // The escapes that move between bands and pages (or end the job) move
    // the clipping with them.
    clip_to_band(dc);
    return result;
}

PrinterDevice* printer_of(Dc& dc) { return dc.kind == DcKind::Printer ? static_cast<PrinterDevice*>(dc.device.get()) : nullptr; }

int PrinterDevice::device_caps(int index) const
{
    switch (index) {
    case DRIVERVERSION: return 0x0300;
    case TECHNOLOGY: return DT_RASPRINTER;
    case HORZSIZE: return m_width * 254 / (PRINTER_DPI * 10);
    case VERTSIZE: return m_height * 254 / (PRINTER_DPI * 10);
    case HORZRES: return m_width;
    case VERTRES: return m_height;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMCOLORS: return -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BANDING | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_BIGFONT | RC_STRETCHBLT |
               RC_STRETCHDIB | (m_settings.takes_dibs ? RC_DIBTODEV : 0);
    case ASPECTX: return PRINTER_DPI;
    case ASPECTY: return PRINTER_DPI;
    case ASPECTXY: return 424; // the diagonal of a 300 x 300 square
    case LOGPIXELSX: return PRINTER_DPI;
    case LOGPIXELSY: return PRINTER_DPI;
    case COLORRES: return 24;
    // The screen's bitmap faces are made for 96 dpi: on a 300 dpi page they
    // would print a third of their size, as pixels. The printer takes only
    // the outline faces, which it prints as text.
    case TEXTCAPS: return drawing_caps(index) & ~TC_RA_ABLE;
    }
    return drawing_caps(index);
}

namespace {

// The layer drives the PDF printer alone. A program asked to print on
// another answers only that it could not, and may show nothing (WIN.INI
// names the printer the user chose): the first time each driver is asked
// for, the reason is told on standard error.
void tell_driver_not_available(LPCSTR driver)
{
    static std::set<std::string> s_told;
    std::string name = driver ? driver : "";
    if (!s_told.insert(name).second)
        return;
    std::fprintf(stderr, "printer driver \"%s\" is not available: only the PDF printer (driver PDF) prints\n",
                 name.c_str());
}

} // namespace

HDC create_printer_dc(LPCSTR driver, LPCSTR device, LPCSTR, const DEVMODE* mode)
{
    if (!driver || strcasecmp(driver, "PDF") != 0) {
        tell_driver_not_available(driver);
        return 0;
    }
    HDC hdc = add_dc(DcKind::Printer);
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return 0;
    // The device's WIN.INI section holds its settings.
    LPCSTR section = device ? device : "PDF Printer";
    bool landscape = mode && (mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE;
    int width = landscape ? PAGE_HEIGHT : PAGE_WIDTH;
    int height = landscape ? PAGE_WIDTH : PAGE_HEIGHT;
    auto printer = std::make_unique<PrinterDevice>(printer_directory(section),
                                                   read_printer_settings(section, height), landscape);
    printer->set_dc(hdc);
    dc->metrics = DeviceMetrics{DT_RASPRINTER, width, height, PRINTER_DPI, PRINTER_DPI, 24};
    dc->surface = printer->page();
    dc->visible.assign(1, IntRect{0, 0, width, height});
    dc->device = std::move(printer);
    invalidate_clip(*dc);
    SelectObject(hdc, printer_default_font());
    return hdc;
}

} // namespace platform

using namespace platform;

int Escape(HDC hdc, int escape, int count, LPCSTR in, void* out)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc)
        return 0;
    if (PrinterDevice* printer = printer_of(*dc))
        return printer->escape(*dc, escape, count, in, out);
    LONG result = 0;
    if (to_device(*dc, {.call = DeviceCall::Escape, .values = {escape, count}, .data = in}, result))
        return static_cast<int>(result);
    return 0; // the screen answers no escape
}

int SetAbortProc(HDC hdc, PrinterAbortProc proc)
{
    Dc* dc = dc_from_handle(hdc);
    PrinterDevice* printer = dc ? printer_of(*dc) : nullptr;
    if (!printer)
        return SP_ERROR;
    printer->set_abort_proc(proc);
    return 1;
}

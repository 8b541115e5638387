// The PDF printer: a printer DC draws with the raster engine on a page of
// 8.5 x 11 inches at 300 dpi (11 x 8.5 in landscape), and each finished page goes to the job's PDF
// file; runs of text in outline fonts go to the PDF as text. Jobs follow the
// banding escapes, with the bands of the device's settings (printer_bands.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdi/device.h"
#include "gdi/pdf_pages.h"
#include "gdi/printer_bands.h"
#include "win/printer.h"

namespace platform {

inline constexpr int PRINTER_DPI = 300;
inline constexpr int PAGE_WIDTH = 2550;  // 8.5 inches
inline constexpr int PAGE_HEIGHT = 3300; // 11 inches

class PrinterDevice final : public DcDevice {
public:
    // Pages of a job go to a new PDF file in `directory` (a host path);
    // landscape pages are PAGE_HEIGHT wide and PAGE_WIDTH high.
    PrinterDevice(std::string directory, const PrinterSettings& settings, bool landscape);
    ~PrinterDevice() override;

    // The device takes (and drops) the drawing calls that the current band
    // does not take.
    LONG take_call(Dc& dc, const DeviceCallArgs& args) noexcept override;
    bool takes(DeviceCall call) const noexcept override;
    bool draws_text(Dc& dc, FontInstance& font, const TextRun& run, const IntRect* clip) noexcept override;
    void painted(Dc& dc, const IntRect& area, std::optional<uint32_t> color) noexcept override;

    Surface* page() { return &m_page; }
    // The escape's answer: > 0 done, SP_ERROR and the other SP_ codes on failure.
    int escape(Dc& dc, int escape, int count, const void* in, void* out) noexcept;
    // GetDeviceCaps of the printer.
    int device_caps(int index) const;
    void set_abort_proc(PrinterAbortProc proc) { m_abort = proc; }
    void set_dc(HDC hdc) { m_hdc = hdc; }
    // The PDF file of the last job ended with ENDDOC (host path).
    const std::string& last_file() const { return m_last_file; }

private:
    int start_doc(const char* title, int length);
    int new_frame();
    int next_band(RECT* band);
    int band_info(void* out) const;
    int draw_pattern_rect(Dc& dc, const void* in);
    bool supports(int escape) const;
    // Limits drawing to the current band, or to the whole page outside
    // banding.
    void clip_to_band(Dc& dc) const;
    int end_doc();
    int abort_doc();
    // Calls the abort procedure; false when it asks to stop.
    bool asks_to_go_on();
    // Makes the page white again where it may have been drawn on (the
    // whole page unless told), and drops its texts.
    void clear_page() { clear_page({0, 0, m_width, m_height}); }
    void clear_page(const IntRect& painted);

    std::string m_directory;
    int m_width;
    int m_height;
    std::vector<uint32_t> m_pixels;
    Surface m_page;
    PageTexts m_texts;
    std::unique_ptr<PdfDocument> m_document;
    std::string m_file;
    std::string m_last_file;
    PrinterAbortProc m_abort = nullptr;
    HDC m_hdc = 0;
    PrinterSettings m_settings;
    std::vector<PrinterBand> m_bands; // of every page
    size_t m_next_band = 0;           // the band NEXTBAND hands out next on this page
    const PrinterBand* m_band = nullptr; // the band being drawn; nullptr outside banding
    int m_pages = 0;
};

// The printer device behind a DC, or nullptr.
PrinterDevice* printer_of(Dc& dc);

// A printer DC for the driver "PDF" (any device name and port), in the
// orientation of the DEVMODE (may be null: portrait); 0 for other drivers.
HDC create_printer_dc(LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODE* mode);

} // namespace platform

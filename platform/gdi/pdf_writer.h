// The writer behind PdfDocument. It lives in the layer's module "pdf"
// (libplatform_pdf.so, kernel/lazy_libraries.h), which brings cairo with
// it, so a program loads cairo only when it first prints.
#pragma once

#include <vector>

#include "gdi/pdf_pages.h"

namespace platform {

class PdfWriter {
public:
    virtual ~PdfWriter() = default;
    virtual bool is_open() const = 0;
    // The raster is written whole unless it is blank: readers place an
    // image of the whole page pixel for pixel, where a part of it would be
    // resampled and blur its thin lines.
    virtual void add_page(const Surface& page, bool is_blank, const std::vector<PdfText>& texts) = 0;
    // Finishes the file; false when it could not be written whole.
    virtual bool close() = 0;
};

inline constexpr const char* pdf_writer_module = "pdf";
inline constexpr const char* pdf_writer_entry = "zendrel_open_pdf_writer";

} // namespace platform

// The module's entry: a writer of pages `width` x `height` pixels at `dpi`
// into the file `path` (is_open() tells whether it could be made).
extern "C" platform::PdfWriter* zendrel_open_pdf_writer(const char* path, int width, int height, int dpi);

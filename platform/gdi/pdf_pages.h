// A PDF file written page by page through cairo (the writer of
// pdf_writer.h). A page is a raster image of what was drawn, with runs of
// text laid over it as real PDF text in their outline fonts, at the
// positions the raster engine gave them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdi/region.h"
#include "gdi/surface.h"

namespace platform {

struct PdfText {
    std::string utf8;                 // one character per advance
    std::vector<int> advances;        // device pixels
    int x = 0, baseline = 0;          // device pixels
    std::string font_file;            // the outline face: its file and index there
    int face_index = 0;
    double em = 0;                    // pixels
    bool bold = false, italic = false;
    uint32_t color = 0;               // 0x00RRGGBB
    std::vector<IntRect> clip;        // device pixels
    // The run's cells lie inside one of the clip rectangles: the page shows
    // it whole and writes no clip for it (a clip for each of thousands of
    // runs took half the time of a report's pages).
    bool is_inside_clip = false;
};

// Adds a run to a page's texts. A run drawn again at the same place in the
// same font and colour (a later band drew it again) adds its clip to the
// run already there, so the page shows it, and a reader finds it, once.
void add_page_text(std::vector<PdfText>& texts, PdfText text);

// The smallest rectangle of the page that holds every pixel drawn in
// another colour than the paper's white; empty for a blank page.
IntRect painted_area(const Surface& page);

class PdfWriter;

class PdfDocument {
public:
    // A document of pages `width` x `height` pixels at `dpi`, written to
    // `path`; is_open() tells whether the file could be made (not when the
    // writer's module cannot be loaded).
    PdfDocument(const std::string& path, int width, int height, int dpi);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    bool is_open() const;
    // A page whose raster is blank (its painted_area is empty: text alone
    // was drawn) goes without its raster, which spares the writer a whole
    // page of pixels to copy and compress for every page of a listing.
    void add_page(const Surface& page, const IntRect& painted, const std::vector<PdfText>& texts);
    // Finishes the file; false when cairo reported an error.
    bool close();

private:
    std::unique_ptr<PdfWriter> m_writer;
};

} // namespace platform

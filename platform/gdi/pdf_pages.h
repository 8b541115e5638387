// A PDF file written page by page through cairo (the writer of
// pdf_writer.h). A page is a raster image of what was drawn, with runs of
// text laid over it as real PDF text in their outline fonts, at the
// positions the raster engine gave them.
#pragma once

#include <memory>
#include <optional>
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
    IntRect cells;                    // the run's character cells, device pixels
    // Where the run shows: its clip, less what was painted over it after
    // it was drawn (device pixels).
    Region shown;
    // The run's cells lie wholly where it shows: the page shows it whole
    // and writes no clip for it (a clip for each of thousands of runs took
    // half the time of a report's pages).
    bool is_inside_clip = false;
};

// The runs of text of one page, in the order they were drawn. The page's
// raster goes under all of them, so a drawing that paints over a run after
// it was drawn takes the area it painted from where the run shows: the
// page then shows what the calls drew in their order, as the screen does.
class PageTexts {
public:
    PageTexts(int width, int height);

    // Adds a run. A run drawn again at the same place in the same font and
    // colour (a later band drew it again) shows where its new clip lets it,
    // as the one run already there, so that a reader finds it once.
    void add(PdfText text);
    // A drawing painted the area (device pixels) with paint that hides
    // what lay there, of one colour or of none (see DcDevice::painted). A
    // run of that very colour that the area covers in part is left whole:
    // the paint shows where its glyphs would, and the run needs no clip.
    // A run whose cells are painted over wholly is left out of the page.
    void cover(const IntRect& painted, std::optional<uint32_t> color);
    const std::vector<PdfText>& runs();
    void clear();

private:
    // Takes the area from where the runs show.
    void hide_under(const IntRect& painted, std::optional<uint32_t> color);
    // A line is painted a pixel at a time: the areas that continue one
    // another along a row or a column are gathered into one, which the
    // runs are held against once, before the next run is added.
    void settle();
    // The tiles of the page that the rectangle meets, as a range of columns
    // and rows; empty when it lies outside the page.
    struct TileRange {
        int first_column, end_column, first_row, end_row;
    };
    TileRange tiles_of(const IntRect& r) const;

    std::vector<PdfText> m_runs;
    // For each tile of the page, the runs whose cells meet it: a run is
    // looked up by its place, and a drawing meets only the runs near it,
    // where each run held against every other run of a page of thousands
    // took a tenth of the page's time.
    int m_columns, m_rows;
    std::vector<std::vector<uint32_t>> m_tiles;
    IntRect m_pending; // painted, not yet held against the runs
    std::optional<uint32_t> m_pending_color;
};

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
    void add_page(const Surface& page, const IntRect& painted, PageTexts& texts);
    // Finishes the file; false when cairo reported an error.
    bool close();

private:
    std::unique_ptr<PdfWriter> m_writer;
};

} // namespace platform

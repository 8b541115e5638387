// Text on a DC: the DC's font realised at its device size, measuring in
// device pixels, and drawing one run of text at a surface position.
#pragma once

#include <vector>

#include "gdi/fonts.h"
#include "gdi/mapping.h"

namespace platform {

// Whether the DC's device draws the bitmap faces (TEXTCAPS' TC_RA_ABLE).
BitmapFaces bitmap_faces_of(Dc& dc);
// The selected font at the size the DC's mapping gives it.
FontInstance& dc_font(Dc& dc);
// The font's metrics in the DC's logical units.
TEXTMETRIC logical_metrics(Dc& dc, const FontInstance& font);

// Advance of each character in device pixels, with the DC's character
// extra spacing; logical `dx` widths (when given) replace the advances.
std::vector<int> char_advances(Dc& dc, FontInstance& font, const char* text, int count, const int* dx);
int sum_of(const std::vector<int>& advances);

struct TextRun {
    int x;        // surface x of the first character's origin
    int baseline; // surface y of the baseline
    const char* text;
    int count;
    const std::vector<int>* advances;
};

// Draws the run's glyphs in the text colour, the background behind its
// cells when `opaque`, underline and strike-out when the font has them; all
// of it cut to `clip` (surface coordinates) when given.
void draw_text_run(Dc& dc, FontInstance& font, const TextRun& run, bool opaque, const IntRect* clip);

// Underlines one character cell (the '&' prefix of DrawText).
void underline_cell(Dc& dc, FontInstance& font, int x, int baseline, int width, const IntRect* clip);

} // namespace platform

namespace platform {

// The first tab stop right of `position` (both measured from the tab
// origin, logical units): no stops, every `default_width`; one stop, every
// stops[0]; more, the listed positions, then every `default_width`.
int next_tab_stop(int position, int tab_count, const int* stops, int default_width);

struct TabStops {
    int count;
    const int* stops;
    int origin;        // where tab positions count from (logical x)
    int default_width; // stop interval without stops
};

// A run whose tabs move to the next stop, drawn from its top-left corner at
// logical (x, y) when `draws` (cut to the logical `clip` when given).
// Returns its width in logical units (overhang left out).
int tabbed_run(Dc& dc, bool draws, int x, int y, const char* text, int count, const TabStops& tabs, const RECT* clip);

// The width in logical units of a run without tabs (overhang left out).
int run_width(Dc& dc, FontInstance& font, const char* text, int count);

// Draws a run without tabs with its top-left corner at logical (x, y),
// whatever the DC's text alignment; cut to the logical `clip` when given.
void draw_run_top_left(Dc& dc, int x, int y, const char* text, int count, const RECT* clip);

} // namespace platform

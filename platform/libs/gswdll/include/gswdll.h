// GSWDLL.DLL, the chart server: the sixteen entry points that programs bind
// by name after LoadLibrary("GSWDLL.DLL"), their argument types as function
// pointer types, and what each call means to this library.
//
// One chart at a time. A program opens the server (GSOpenServer), then the
// chart (AGOpen); for each drawing it opens a hidden chart window
// (GSOpenWin), hands over values, labels, legend and titles, draws
// (AGShow), copies the drawing to the clipboard (GSClipWrite), then clears
// the chart's data (AGReset) and closes the window (GSCloseWin). AGClose and
// GSCloseServer end the chart and the server. Every call returns 0 on
// success and -1 on failure unless said otherwise; a call out of turn (a
// drawing call with the server or the chart closed) is a failure.
//
// Data
//   AGAmp (rows R, columns C, block): a global block of at least R x C
//     doubles, row by row (value (r, c) at index r x C + c). The block stays
//     the caller's: the values are copied, an infinity or a NaN as 0. Each
//     column is a series, each row a category.
//   AGLabels (n, texts): the category labels, one per row, written under
//     each category (bars, lines, points) or beside each slice (pies).
//   AGLegend (n, texts): the legend, one text per series (bars, lines,
//     points) or per slice (pies), shown at the right edge of the chart as a
//     colour square followed by the text, top down. The texts are copied.
//   AGDist (n, block): the size of each point of a point chart, one double
//     per value in the order of AGAmp, in pixels from the point to the
//     marker's edge (default 3).
//   AGTitleG, AGTitleX, AGTitleY (text): the chart's title, centred at the
//     top; the X axis title, centred at the bottom; the Y axis title, at the
//     top left above the plot.
//
// Kinds (AGShow's first argument)
//   1 pie; 2 pie with its slices pulled out from the centre;
//   3 vertical bars; 4 horizontal bars;
//   5 to 11 line charts: lines, areas or points, as the style flags say;
//   any other kind draws vertical bars.
//   A pie has one slice per value, row by row, each as large as its share
//   of the sum of the values (negative values count as 0); slice 1 starts at
//   twelve o'clock and the slices follow clockwise.
//   Bars: for each category a group, one bar per series side by side (or
//   stacked, see AG_SIDE_BY_SIDE); the value axis runs from the smaller of 0
//   and the least value to the larger of 0 and the greatest, so a bar's
//   length is in proportion to its value.
//
// Style flags (AGShow's second argument)
//   AG_SLICE_LEGEND  pies: each slice's legend text is written beside it
//   AG_AXES          line charts: the axes are drawn
//   AG_GRID          line charts: horizontal lines at each fifth of the scale
//   AG_MARKERS       line charts: each point gets a square marker
//   AG_VALUES        bars and pies: each value's figure is written beside
//                    its bar or slice
//   AG_PERCENT       bars, pies, lines: figures (and, for bars and lines,
//                    lengths) are per cent of the category's total (bars,
//                    lines) or of the whole (pies)
//   AG_SIDE_BY_SIDE  bars: the series of a category stand side by side
//                    (without the flag they are stacked)
//   AG_LINES         line charts: the points of a series are joined
//   AG_FILL          line charts: the area under each series is filled
//   A line chart with neither AG_LINES nor AG_FILL is a point chart: each
//   value is a marker of the size AGDist gave. A line chart of one category
//   shows each series' value as a marker, having no line or area to draw.
//   AGShow's third argument: AG_SHOW_POINT_SIZES (8) draws a point chart's
//   markers in the sizes of AGDist; otherwise markers have the default size.
//
// Window and clipboard
//   GSOpenWin (x, y, width, height, scale, style, border, title): a hidden
//     window whose place and size are fractions of the screen (so 0.5 is
//     half the screen's width or height); the chart is drawn at that size.
//     `scale` is the number of units across the window that the caller
//     means by 1.0 (1000.0 in practice) and `style`, `border` and `title`
//     are taken as they are; this library draws in pixels and shows no
//     window, so it keeps them without using them. Returns the window, 0
//     when none can be made.
//   GSCloseWin (window): destroys the window and its drawing.
//   GSClipWrite (left, top, right, bottom, format, mode): puts the part of
//     the last drawing between the fractions (0.0, 0.0, 1.0, 1.0: all) on
//     the clipboard, owned by the chart window; format GS_CLIP_BITMAP (2,
//     CF_BITMAP) is the only format. A mode of GS_CLIP_REPLACE (1) empties
//     the clipboard first; 0 adds the bitmap to what it holds.
//
// GSOpenServer (name, mode): `name` is the server's (the empty text: this
// one) and `mode` its calling mode ("C": calls from C); any name or mode is
// accepted.
#pragma once

#include "win/types.h"

namespace gswdll {

inline constexpr int GS_OK = 0;
inline constexpr int GS_FAILED = -1;

inline constexpr int AG_KIND_PIE = 1;
inline constexpr int AG_KIND_EXPLODED_PIE = 2;
inline constexpr int AG_KIND_BARS = 3;
inline constexpr int AG_KIND_HORIZONTAL_BARS = 4;
inline constexpr int AG_KIND_FIRST_LINE = 5;
inline constexpr int AG_KIND_LAST_LINE = 11;

inline constexpr WORD AG_SLICE_LEGEND = 0x0001;
inline constexpr WORD AG_AXES = 0x0004;
inline constexpr WORD AG_GRID = 0x0008;
inline constexpr WORD AG_MARKERS = 0x0010;
inline constexpr WORD AG_VALUES = 0x0800;
inline constexpr WORD AG_PERCENT = 0x1000;
inline constexpr WORD AG_SIDE_BY_SIDE = 0x2000;
inline constexpr WORD AG_LINES = 0x2000;
inline constexpr WORD AG_FILL = 0x4000;

inline constexpr WORD AG_SHOW_POINT_SIZES = 8;

inline constexpr int GS_CLIP_BITMAP = 2;
inline constexpr int GS_CLIP_REPLACE = 1;

// The colour of series (or slice) n is chart_colours[n % 12]; the chart's
// background is white, its texts and lines black.
inline constexpr COLORREF chart_colours[] = {
    RGB(220, 40, 40),  RGB(40, 90, 220),  RGB(40, 170, 60),  RGB(240, 180, 20), RGB(150, 60, 190), RGB(20, 180, 190),
    RGB(240, 110, 20), RGB(120, 80, 40),  RGB(230, 90, 170), RGB(100, 140, 20), RGB(20, 60, 110),  RGB(170, 170, 170),
};
inline constexpr int chart_colour_count = static_cast<int>(sizeof chart_colours / sizeof chart_colours[0]);

} // namespace gswdll

// The entry points, named as programs bind them, in the order of their
// ordinals 1 to 16.
#define FOR_EACH_GSWDLL_ENTRY(X)                                                                    \
    X(1, GSOpenServer, int, (LPCSTR name, LPCSTR mode))                                            \
    X(2, AGOpen, int, ())                                                                           \
    X(3, AGClose, int, ())                                                                          \
    X(4, GSCloseServer, int, ())                                                                    \
    X(5, AGAmp, int, (int rows, int columns, HGLOBAL values))                                       \
    X(6, AGLabels, int, (int count, const LPCSTR* texts))                                           \
    X(7, AGLegend, int, (int count, const LPCSTR* texts))                                           \
    X(8, AGReset, int, ())                                                                          \
    X(9, AGShow, int, (int kind, WORD style, WORD options))                                         \
    X(10, AGTitleG, int, (LPCSTR text))                                                             \
    X(11, AGTitleX, int, (LPCSTR text))                                                             \
    X(12, AGTitleY, int, (LPCSTR text))                                                             \
    X(13, AGDist, int, (int count, HGLOBAL values))                                                 \
    X(14, GSOpenWin, HWND, (double x, double y, double width, double height, double scale, int style, \
                            int border, LPCSTR title))                                              \
    X(15, GSCloseWin, int, (HWND window))                                                           \
    X(16, GSClipWrite, int, (double left, double top, double right, double bottom, int format, int mode))

namespace gswdll {
#define X(ordinal, name, result, parameters) using name##Proc = result(*) parameters;
FOR_EACH_GSWDLL_ENTRY(X)
#undef X
} // namespace gswdll

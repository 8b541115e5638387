// The chart server's one chart: what the program handed over and the last
// drawing. Invariant: `drawing` is 0 or a bitmap of `size`, made by the last
// AGShow in the current chart window.
#pragma once

#include "gswdll.h"

#include <string>
#include <vector>

// The entry points, declared for the library's own calls.
extern "C" {
#define X(ordinal, name, result, parameters) result name parameters;
FOR_EACH_GSWDLL_ENTRY(X)
#undef X
}

namespace gswdll {

// Rectangles and points of the layer hold 16-bit coordinates.
inline RECT make_rect(int left, int top, int right, int bottom)
{
    return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
                static_cast<int16_t>(bottom)};
}
inline POINT make_point(long x, long y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

struct ChartData {
    int rows = 0;
    int columns = 0;
    std::vector<double> values;       // rows x columns, row by row
    std::vector<std::string> labels;  // one per row
    std::vector<std::string> legend;  // one per series or slice
    std::vector<double> point_sizes;  // AGDist, in the order of values
    std::string title;
    std::string x_title;
    std::string y_title;
};

struct ChartServer {
    bool is_server_open = false;
    bool is_chart_open = false;
    HWND window = 0;
    SIZE size = {};
    HBITMAP drawing = 0;
    ChartData data;
};

ChartServer& chart_server();

// Draws the chart into a new bitmap of the size: the bitmap, 0 when none
// can be made.
HBITMAP paint_chart(const ChartData& data, SIZE size, int kind, WORD style, WORD options);

} // namespace gswdll

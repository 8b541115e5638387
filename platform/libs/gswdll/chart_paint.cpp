// Drawing a chart into a bitmap: the frame of titles and legend, then the
// plot of the kind's family (pies, bars, lines and points), as gswdll.h
// describes them. Everything is drawn with the layer's GDI on a white
// background; series and slices take the colours of chart_colours.
#include "chart_state.h"

#include "win/gdi.h"
#include "win/gdi_bitmaps.h"
#include "win/user.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace gswdll {

namespace {

// Pixels left free at the drawing's edge and between the parts of the frame.
constexpr int margin = 6;
constexpr int swatch_size = 10;
// Pixels from a marker's centre to its side: 3 gives a square of 7 by 7.
constexpr int default_point_size = 3;
// Pixels by which each slice of an exploded pie moves out from the centre.
constexpr int pie_explosion = 8;
constexpr int grid_steps = 5;

// What the drawing functions share during one paint_chart call. It refers to the data without
// copying it and does not own the device context, so it must not outlive that call.
struct Painter {
    HDC dc;
    const ChartData& data;
    int kind;
    WORD style;
    WORD options;
    int text_height;
};

// Colours repeat after chart_colour_count series, and `n` must not be negative.
COLORREF colour_of(int n) { return chart_colours[n % chart_colour_count]; }

SIZE text_size(const Painter& p, const std::string& text)
{
    SIZE size = {};
    GetTextExtentPoint(p.dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

void text_at(const Painter& p, int x, int y, const std::string& text)
{
    TextOut(p.dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void fill(const Painter& p, const RECT& r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(p.dc, &r, brush);
    DeleteObject(brush);
}

// Draws a polygon filled in the colour, without an outline.
void fill_polygon(const Painter& p, const std::vector<POINT>& points, COLORREF colour)
{
    // A GDI object must not be deleted while it is selected, so the old brush goes back before the
    // new one is deleted.
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ old_brush = SelectObject(p.dc, brush);
    HGDIOBJ old_pen = SelectObject(p.dc, GetStockObject(NULL_PEN));
    Polygon(p.dc, points.data(), static_cast<int>(points.size()));
    SelectObject(p.dc, old_pen);
    SelectObject(p.dc, old_brush);
    DeleteObject(brush);
}

void line(const Painter& p, const std::vector<POINT>& points, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(p.dc, pen);
    Polyline(p.dc, points.data(), static_cast<int>(points.size()));
    SelectObject(p.dc, old);
    DeleteObject(pen);
}

// Percentages are rounded to whole numbers, 33.3 to "33%"; other values keep six significant
// digits, so 1234567 becomes "1.23457e+06".
std::string figure_text(double value, bool is_percent)
{
    char text[64];
    std::snprintf(text, sizeof text, is_percent ? "%.0f%%" : "%g", value);
    return text;
}

// Values lie row by row: with 3 columns, row 2 and column 1 is index 7. There is no range check
// here; paint_chart compares the count before anything is drawn.
double value_at(const ChartData& d, int row, int column) { return d.values[row * d.columns + column]; }

// Takes the titles and the legend off the rectangle and draws them; what
// is left is the plot area.
void paint_frame(const Painter& p, RECT* area)
{
    // Each part draws in what the parts before it left, so the order fixes the layout. The titles
    // are centred on the width before the legend is taken off, not on the final plot.
    const ChartData& d = p.data;
    if (!d.title.empty()) {
        text_at(p, (area->left + area->right - text_size(p, d.title).cx) / 2, area->top, d.title);
        area->top += p.text_height + margin;
    }
    if (!d.x_title.empty()) {
        area->bottom -= p.text_height;
        text_at(p, (area->left + area->right - text_size(p, d.x_title).cx) / 2, area->bottom, d.x_title);
        area->bottom -= margin;
    }
    if (!d.y_title.empty()) {
        // The y title is drawn level in a row of its own above the plot's left edge, not turned
        // along the axis.
        text_at(p, area->left, area->top, d.y_title);
        area->top += p.text_height + margin;
    }
    if (!d.legend.empty()) {
        int width = 0;
        for (const std::string& text : d.legend)
            width = std::max(width, static_cast<int>(text_size(p, text).cx));
        // The widest text sets the column. With a right edge of 394 and a text 60 wide, the
        // swatches start at 394 - 60 - 10 - 6 = 318, the texts at 331, and the plot ends at 312.
        int left = area->right - width - swatch_size - margin;
        int y = area->top;
        for (size_t i = 0; i < d.legend.size(); ++i, y += p.text_height + 2) {
            int swatch_top = y + (p.text_height - swatch_size) / 2;
            fill(p, make_rect(left, swatch_top, left + swatch_size, swatch_top + swatch_size), colour_of(static_cast<int>(i)));
            text_at(p, left + swatch_size + margin / 2, y, d.legend[i]);
        }
        area->right = left - margin;
    }
}

// ---- Pies

void paint_pie(const Painter& p, RECT area)
{
    const ChartData& d = p.data;
    std::vector<double> slices;
    double total = 0;
    // Every value of every row is a slice of one pie. Negative values become 0 but keep their
    // place, so the colours and labels of later slices stay matched.
    for (double value : d.values) {
        slices.push_back(std::max(value, 0.0));
        total += slices.back();
    }
    bool has_texts = (p.style & (AG_VALUES | AG_SLICE_LEGEND)) || !d.labels.empty();
    // Texts stand outside the circle, so two text rows and a margin are kept free all round.
    int room = has_texts ? p.text_height * 2 + margin : margin;
    int explosion = p.kind == AG_KIND_EXPLODED_PIE ? pie_explosion : 0;
    // For an area of 288 by 188, text 16 high and an exploded pie: 94 - 38 - 8 = 48.
    int radius = std::min(area.right - area.left, area.bottom - area.top) / 2 - room - explosion;
    // Without a positive value, or with too little room, only the frame is drawn. This also keeps
    // the divisions by `total` below from dividing by zero.
    if (total <= 0 || radius < 2)
        return;
    double cx = (area.left + area.right) / 2.0, cy = (area.top + area.bottom) / 2.0;
    double start = 0;
    for (size_t i = 0; i < slices.size(); ++i) {
        double sweep = slices[i] / total * 2 * std::numbers::pi;
        if (sweep <= 0)
            continue;
        double middle = start + sweep / 2;
        // Angles run clockwise from twelve o'clock: x follows the sine, and y the negative cosine
        // because pixels count downwards. Each slice moves out along its own middle.
        double ox = cx + explosion * std::sin(middle), oy = cy - explosion * std::cos(middle);
        std::vector<POINT> points{make_point(std::lround(ox), std::lround(oy))};
        // Sweep times radius is the arc's length, so each step covers about 3 pixels: a quarter
        // circle of radius 48 is 75 long and takes 25 steps. At least 2 steps keep a thin slice a
        // polygon.
        int steps = std::max(2, static_cast<int>(sweep * radius / 3));
        for (int s = 0; s <= steps; ++s) {
            double angle = start + sweep * s / steps;
            points.push_back(make_point(std::lround(ox + radius * std::sin(angle)),
                                        std::lround(oy - radius * std::cos(angle))));
        }
        fill_polygon(p, points, colour_of(static_cast<int>(i)));
        std::string text;
        // With AG_SLICE_LEGEND the legend text names the slice; where the legend is too short, the
        // category label stands in.
        if (p.style & AG_SLICE_LEGEND && i < d.legend.size())
            text = d.legend[i];
        else if (i < d.labels.size())
            text = d.labels[i];
        if (p.style & AG_VALUES) {
            std::string figure = figure_text(p.style & AG_PERCENT ? slices[i] / total * 100 : slices[i],
                                             p.style & AG_PERCENT);
            text = text.empty() ? figure : text + " " + figure;
        }
        if (!text.empty()) {
            double tx = ox + (radius + margin) * std::sin(middle), ty = oy - (radius + margin) * std::cos(middle);
            SIZE size = text_size(p, text);
            // The text grows away from the pie: to the right of its anchor in the right half, to
            // the left in the left half, and likewise above or below it.
            int x = static_cast<int>(std::sin(middle) >= 0 ? tx : tx - size.cx);
            int y = static_cast<int>(std::cos(middle) >= 0 ? ty - size.cy : ty);
            text_at(p, x, y, text);
        }
        start += sweep;
    }
}

// ---- Bars, lines and points: a value scale over the plot

struct Scale {
    double low;
    double high;
};

// The value drawn for (row, column): per cent of the row's total with
// AG_PERCENT, else the value.
double shown_value(const Painter& p, int row, int column)
{
    // The total uses absolute values, so signs survive: a row of 30 and -10 shows 75 and -25. A
    // row of zeros shows 0 instead of dividing by zero.
    double value = value_at(p.data, row, column);
    if (!(p.style & AG_PERCENT))
        return value;
    double total = 0;
    for (int c = 0; c < p.data.columns; ++c)
        total += std::fabs(value_at(p.data, row, c));
    return total > 0 ? value / total * 100 : 0;
}

// The bar kinds stack their series unless AG_SIDE_BY_SIDE is set; other kinds never stack.
bool is_stacked(const Painter& p) { return p.kind >= AG_KIND_BARS && p.kind <= AG_KIND_HORIZONTAL_BARS ? !(p.style & AG_SIDE_BY_SIDE) : false; }

Scale value_scale(const Painter& p)
{
    // Starting at 0 keeps zero within the scale, so bars, areas and the axis always have a zero
    // line to stand on.
    Scale scale{0, 0};
    for (int r = 0; r < p.data.rows; ++r) {
        double positive = 0, negative = 0;
        for (int c = 0; c < p.data.columns; ++c) {
            double v = shown_value(p, r, c);
            // Stacked values add up by sign: 3, -2 and 4 reach from -2 to 7. Without stacking,
            // both sums stay 0 and change nothing after the loop.
            if (is_stacked(p)) {
                (v >= 0 ? positive : negative) += v;
            } else {
                scale.low = std::min(scale.low, v);
                scale.high = std::max(scale.high, v);
            }
        }
        scale.low = std::min(scale.low, negative);
        scale.high = std::max(scale.high, positive);
    }
    // Stacked values of the largest reals can add up to an infinity.
    scale.low = std::max(scale.low, -std::numeric_limits<double>::max());
    scale.high = std::min(scale.high, std::numeric_limits<double>::max());
    // If every value is zero the scale becomes 0 to 1, so place has a span to divide by.
    if (scale.high <= scale.low)
        scale.high = scale.low + 1;
    return scale;
}

// The pixel of a value along an extent from `from` (the scale's low end) to
// `to` (its high end). Halves keep the span finite between any two finite
// ends (-1e308 to 1e308 spans more than a double holds); a value beyond the
// ends stands at the nearer one.
int place(const Scale& s, double value, int from, int to)
{
    // On a scale of -2 to 7 drawn from pixel 200 up to 20, the value 0 gives 1 / 4.5 = 0.222 and
    // lands on 200 - 40 = 160.
    double fraction = (value / 2 - s.low / 2) / (s.high / 2 - s.low / 2);
    // A NaN passes through clamp unchanged and cannot be rounded to a pixel, so it is put at the
    // low end first.
    fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    return from + static_cast<int>(std::lround(fraction * (to - from)));
}

// Category labels under (or, for horizontal bars, beside) each category;
// returns the area left for the plot.
RECT paint_category_labels(const Painter& p, RECT area, bool is_horizontal)
{
    const ChartData& d = p.data;
    if (d.labels.empty())
        return area;
    if (is_horizontal) {
        int width = 0;
        for (const std::string& text : d.labels)
            width = std::max(width, static_cast<int>(text_size(p, text).cx));
        area.left += width + margin;
        double band = static_cast<double>(area.bottom - area.top) / d.rows;
        // Labels beyond the last row are ignored, and rows without a label stay blank. Each text
        // ends a margin before the plot.
        for (int r = 0; r < d.rows && r < static_cast<int>(d.labels.size()); ++r)
            text_at(p, area.left - margin - text_size(p, d.labels[r]).cx,
                    area.top + static_cast<int>(band * r + (band - p.text_height) / 2), d.labels[r]);
        return area;
    }
    area.bottom -= p.text_height + 2;
    // Each row gets an equal band: 300 pixels and 4 rows give 75 each, and a label 25 wide in row
    // 1 starts 75 + 25 = 100 from the left.
    double band = static_cast<double>(area.right - area.left) / d.rows;
    for (int r = 0; r < d.rows && r < static_cast<int>(d.labels.size()); ++r)
        text_at(p, area.left + static_cast<int>(band * r + (band - text_size(p, d.labels[r]).cx) / 2),
                area.bottom + 2, d.labels[r]);
    return area;
}

void paint_bars(const Painter& p, RECT area)
{
    const ChartData& d = p.data;
    bool is_horizontal = p.kind == AG_KIND_HORIZONTAL_BARS;
    // Must come before the pixel ends below are taken, since the labels shrink the area.
    area = paint_category_labels(p, area, is_horizontal);
    Scale scale = value_scale(p);
    bool stacked = is_stacked(p);
    // Vertical bars grow from bottom to top, so the low end has the larger pixel; place works in
    // either direction.
    int length_from = is_horizontal ? area.left : area.bottom;
    int length_to = is_horizontal ? area.right : area.top;
    double band = static_cast<double>(is_horizontal ? area.bottom - area.top : area.right - area.left) / d.rows;
    int zero = place(scale, 0, length_from, length_to);
    for (int r = 0; r < d.rows; ++r) {
        // An eighth of the band stays free on each side. A band of 80 leaves 60 for bars: one
        // stacked bar of 60, or 20 for each of 3 series side by side.
        double band_start = (is_horizontal ? area.top : area.left) + band * r + band / 8;
        double bar_width = band * 3 / 4 / (stacked ? 1 : d.columns);
        double positive = 0, negative = 0;
        for (int c = 0; c < d.columns; ++c) {
            double v = shown_value(p, r, c);
            // A stacked piece starts where the last piece of the same sign ended, so positive and
            // negative pieces grow away from zero on opposite sides.
            double base = stacked ? (v >= 0 ? positive : negative) : 0;
            (v >= 0 ? positive : negative) += v;
            int from = stacked ? place(scale, base, length_from, length_to) : zero;
            int to = place(scale, base + v, length_from, length_to);
            int across0 = static_cast<int>(std::lround(band_start + (stacked ? 0 : bar_width * c)));
            // Side by side, this is the same expression as the next bar's `across0`, so neighbours
            // meet without a gap or an overlap from rounding.
            int across1 = static_cast<int>(std::lround(band_start + bar_width * (stacked ? 1 : c + 1)));
            // Negative values run the other way from zero; min and max keep the rectangle's edges
            // in order.
            RECT bar = is_horizontal ? make_rect(std::min(from, to), across0, std::max(from, to), across1)
                                     : make_rect(across0, std::min(from, to), across1, std::max(from, to));
            fill(p, bar, colour_of(c));
            if (p.style & AG_VALUES) {
                std::string figure = figure_text(v, p.style & AG_PERCENT);
                if (is_horizontal)
                    text_at(p, bar.right + 2, bar.top, figure);
                else
                    text_at(p, bar.left, bar.top - p.text_height, figure);
            }
        }
    }
    // Drawn last, so the bars do not cover the zero line.
    std::vector<POINT> axis = is_horizontal ? std::vector<POINT>{make_point(zero, area.top), make_point(zero, area.bottom)}
                                            : std::vector<POINT>{make_point(area.left, zero), make_point(area.right, zero)};
    line(p, axis, RGB(0, 0, 0));
}

void paint_lines(const Painter& p, RECT area)
{
    const ChartData& d = p.data;
    area = paint_category_labels(p, area, false);
    Scale scale = value_scale(p);
    if (p.style & AG_GRID) {
        for (int step = 1; step <= grid_steps; ++step) {
            // With the bottom at 200 and the top at 100 the lines stand at 180, 160, 140, 120 and
            // 100; the bottom edge itself gets none.
            int y = area.bottom - (area.bottom - area.top) * step / grid_steps;
            line(p, {make_point(area.left, y), make_point(area.right, y)}, RGB(192, 192, 192));
        }
    }
    double band = static_cast<double>(area.right - area.left) / d.rows;
    int zero = place(scale, 0, area.bottom, area.top);
    // Without lines or areas the markers are the chart itself. Only such a chart can use the sizes
    // from AGDist.
    bool is_point_chart = !(p.style & (AG_LINES | AG_FILL));
    // A single category leaves a line nothing to join and an area nothing to
    // cover: each series then shows its one value as a marker.
    bool has_markers = is_point_chart || (p.style & AG_MARKERS) || d.rows == 1;
    for (int c = 0; c < d.columns; ++c) {
        std::vector<POINT> points;
        for (int r = 0; r < d.rows; ++r)
            points.push_back(make_point(std::lround(area.left + band * r + band / 2),
                                        place(scale, shown_value(p, r, c), area.bottom, area.top)));
        if (p.style & AG_FILL) {
            // The outline goes back along the zero line from the last point to the first, so it
            // closes without crossing itself and the area ends at zero, not at the plot's bottom.
            std::vector<POINT> outline = points;
            outline.push_back(make_point(points.back().x, zero));
            outline.push_back(make_point(points.front().x, zero));
            fill_polygon(p, outline, colour_of(c));
        }
        // On a filled area a line in the series' own colour would not show, so it is black there.
        if (p.style & AG_LINES)
            line(p, points, p.style & AG_FILL ? RGB(0, 0, 0) : colour_of(c));
        if (has_markers) {
            for (int r = 0; r < d.rows; ++r) {
                int size = default_point_size;
                // Sizes are stored in the same row by row order as the values. A point past the
                // end of the list keeps the default size; given sizes are held to 1 to 50.
                size_t at = static_cast<size_t>(r) * d.columns + c;
                if (is_point_chart && (p.options & AG_SHOW_POINT_SIZES) && at < d.point_sizes.size())
                    size = std::clamp(static_cast<int>(std::lround(d.point_sizes[at])), 1, 50);
                fill(p, make_rect(points[r].x - size, points[r].y - size, points[r].x + size + 1, points[r].y + size + 1),
                     colour_of(c));
            }
        }
    }
    // Draws the left and bottom edges, then the zero line, which falls on the bottom edge when no
    // value is negative.
    if (p.style & AG_AXES) {
        line(p, {make_point(area.left, area.top), make_point(area.left, area.bottom), make_point(area.right, area.bottom)},
             RGB(0, 0, 0));
        line(p, {make_point(area.left, zero), make_point(area.right, zero)}, RGB(0, 0, 0));
    }
}

} // namespace

// The caller owns the returned bitmap; 0 means that nothing was made or left behind.
HBITMAP paint_chart(const ChartData& data, SIZE size, int kind, WORD style, WORD options)
{
    // Guards the unchecked indexing in value_at and the divisions by the number of rows.
    if (data.values.size() != static_cast<size_t>(data.rows) * data.columns || data.rows < 1)
        return 0;
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and a
    // bitmap compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    ReleaseDC(0, screen);
    if (!dc || !bitmap) {
        if (bitmap)
            DeleteObject(bitmap);
        if (dc)
            DeleteDC(dc);
        return 0;
    }
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TEXTMETRIC metrics = {};
    GetTextMetrics(dc, &metrics);
    Painter p{dc, data, kind, style, options, static_cast<int>(metrics.tmHeight)};
    RECT area = make_rect(0, 0, size.cx, size.cy);
    fill(p, area, RGB(255, 255, 255));
    // Done after the white fill, which has to reach the bitmap's edges.
    InflateRect(&area, -margin, -margin);
    paint_frame(p, &area);
    if (kind == AG_KIND_PIE || kind == AG_KIND_EXPLODED_PIE)
        paint_pie(p, area);
    else if (kind >= AG_KIND_FIRST_LINE && kind <= AG_KIND_LAST_LINE)
        paint_lines(p, area);
    else
        paint_bars(p, area);
    // The bitmap must leave the context before it is handed over, so that GSClipWrite can select
    // it into another one.
    SelectObject(dc, old_bitmap);
    DeleteDC(dc);
    return bitmap;
}

} // namespace gswdll

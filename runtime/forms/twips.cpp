// Pixel and twips conversions over MulDiv. Results are narrowed to the 16-bit
// fields that records keep them in.
#include "forms/twips.h"

#include "form_record.h"
#include "forms/screen_resolution.h"

#include "win/kernel_system.h"

#include <cstdint>

int pixels_to_twips(int value, int dpi) { return MulDiv(value, TWIPS_PER_INCH, dpi); }
// The constant denominator lets the compiler divide by multiplication: a
// form's load converts four coordinates of every object.
int twips_to_pixels(int value, int dpi) { return mul_div(value, dpi, TWIPS_PER_INCH); }

POINT point_to_twips(POINT p, int dpi_x, int dpi_y)
{
    return POINT{static_cast<int16_t>(pixels_to_twips(p.x, dpi_x)),
                 static_cast<int16_t>(pixels_to_twips(p.y, dpi_y))};
}

POINT point_to_pixels(POINT p, int dpi_x, int dpi_y)
{
    return POINT{static_cast<int16_t>(twips_to_pixels(p.x, dpi_x)),
                 static_cast<int16_t>(twips_to_pixels(p.y, dpi_y))};
}

RECT rect_to_twips(const RECT& r, int dpi_x, int dpi_y)
{
    return RECT{static_cast<int16_t>(pixels_to_twips(r.left, dpi_x)),
                static_cast<int16_t>(pixels_to_twips(r.top, dpi_y)),
                static_cast<int16_t>(pixels_to_twips(r.right, dpi_x)),
                static_cast<int16_t>(pixels_to_twips(r.bottom, dpi_y))};
}

RECT rect_to_pixels(const RECT& r, int dpi_x, int dpi_y)
{
    return RECT{static_cast<int16_t>(twips_to_pixels(r.left, dpi_x)),
                static_cast<int16_t>(twips_to_pixels(r.top, dpi_y)),
                static_cast<int16_t>(twips_to_pixels(r.right, dpi_x)),
                static_cast<int16_t>(twips_to_pixels(r.bottom, dpi_y))};
}

// A file field holds -32768..32767 twips, about 2184 pixels at 96 dpi:
// value * 1440 / dpi, rounded half away from zero, within it.
bool pixels_fit_file_twips(int64_t value, int dpi)
{
    if (dpi <= 0)
        return true;
    // Far beyond any field, and the doubled twips below could not be held.
    constexpr int64_t far_beyond = INT64_C(1) << 40;
    if (value >= far_beyond || value <= -far_beyond)
        return false;
    int64_t twice = 2 * value * TWIPS_PER_INCH;
    return twice < 65535LL * dpi && twice > -65537LL * dpi;
}

namespace {
// MulDiv answers -1 beyond a file field's range, which would put a far
// object at the form's origin; the nearest value the file can hold keeps
// it at the edge.
int16_t pixels_to_file_twips(int value, int dpi)
{
    if (!pixels_fit_file_twips(value, dpi))
        return value > 0 ? INT16_MAX : INT16_MIN;
    return static_cast<int16_t>(pixels_to_twips(value, dpi));
}

POINT convert_point(int16_t x, int16_t y, FormUnits to)
{
    if (to == FormUnits::Twips)
        return POINT{pixels_to_file_twips(x, screen_dpi_x), pixels_to_file_twips(y, screen_dpi_y)};
    return point_to_pixels(POINT{x, y}, screen_dpi_x, screen_dpi_y);
}

RECT convert_rect(const RECT& r, FormUnits to)
{
    if (to == FormUnits::Twips)
        return RECT{pixels_to_file_twips(r.left, screen_dpi_x), pixels_to_file_twips(r.top, screen_dpi_y),
                    pixels_to_file_twips(r.right, screen_dpi_x), pixels_to_file_twips(r.bottom, screen_dpi_y)};
    return rect_to_pixels(r, screen_dpi_x, screen_dpi_y);
}
} // namespace

TwipsRectToPixels::TwipsRectToPixels()
    : m_dpi_x(screen_dpi_x)
    , m_dpi_y(screen_dpi_y)
    , m_is_field_scale(is_field_scale(screen_dpi_x) && is_field_scale(screen_dpi_y))
{
}

void convert_form_window_coordinates(FormRecord* form, FormUnits to)
{
    POINT position = convert_point(form->window_x, form->window_y, to);
    POINT size = convert_point(form->window_cx, form->window_cy, to);
    POINT extent = convert_point(form->extent_cx, form->extent_cy, to);
    form->window_x = position.x;
    form->window_y = position.y;
    form->window_cx = size.x;
    form->window_cy = size.y;
    form->extent_cx = extent.x;
    form->extent_cy = extent.y;
}

void convert_form_coordinates(FormRecord* form, FormUnits to)
{
    convert_form_window_coordinates(form, to);
    FormObject* objects = form_objects(form);
    if (to == FormUnits::Pixels) {
        TwipsRectToPixels to_pixels;
        for (WORD i = 0; i < form->object_count; ++i)
            objects[i].rect = to_pixels(objects[i].rect);
        return;
    }
    for (WORD i = 0; i < form->object_count; ++i)
        objects[i].rect = convert_rect(objects[i].rect, to);
}

// Conversions between pixels and twips (1440 per inch), rounding as MulDiv
// does. Form files and printing use twips; forms in memory use pixels.
#pragma once

#include "win/types.h"

#include <cstdint>

inline constexpr int TWIPS_PER_INCH = 1440;

// Each returns the converted value; a dpi of 0 gives MulDiv's failure (-1).
int pixels_to_twips(int value, int dpi);
int twips_to_pixels(int value, int dpi);
POINT point_to_twips(POINT p, int dpi_x, int dpi_y);
POINT point_to_pixels(POINT p, int dpi_x, int dpi_y);
RECT rect_to_twips(const RECT& r, int dpi_x, int dpi_y);
RECT rect_to_pixels(const RECT& r, int dpi_x, int dpi_y);
// Whether the twips of a pixel value at dpi fit the 16 bits of a form
// file's field (true for a dpi of 0, which converts to MulDiv's failure).
bool pixels_fit_file_twips(int64_t value, int dpi);

// Whether field_twips_to_pixels serves a resolution: 1 to 1440 dpi.
constexpr bool is_field_scale(int dpi) { return dpi > 0 && dpi <= TWIPS_PER_INCH; }
// A record's 16-bit field of twips in pixels at a dpi that is_field_scale,
// as twips_to_pixels gives it: the product then fits 32 bits and the result
// the field, so neither MulDiv's wide product nor its overflow test is
// needed. A form's load converts four values of every object.
constexpr int16_t field_twips_to_pixels(int16_t value, int dpi)
{
    uint32_t magnitude = value < 0 ? static_cast<uint32_t>(-value) : static_cast<uint32_t>(value);
    uint32_t pixels = (magnitude * static_cast<uint32_t>(dpi) + TWIPS_PER_INCH / 2) / TWIPS_PER_INCH;
    return static_cast<int16_t>(value < 0 ? -static_cast<int32_t>(pixels) : static_cast<int32_t>(pixels));
}

struct FormRecord;

// The conversion of records' rectangles from twips to pixels at the screen
// resolution, as convert_form_coordinates makes it for each object: inline,
// so that a form's reader converts each object in the pass that reads it.
class TwipsRectToPixels {
public:
    TwipsRectToPixels();
    RECT operator()(const RECT& r) const
    {
        if (!m_is_field_scale)
            return rect_to_pixels(r, m_dpi_x, m_dpi_y);
        return RECT{field_twips_to_pixels(r.left, m_dpi_x), field_twips_to_pixels(r.top, m_dpi_y),
                    field_twips_to_pixels(r.right, m_dpi_x), field_twips_to_pixels(r.bottom, m_dpi_y)};
    }

private:
    int m_dpi_x;
    int m_dpi_y;
    bool m_is_field_scale;
};

// Converts the header's window position, window size and form extent and the
// rectangles of the objects in use, from pixels to twips or back, with the
// screen resolution. `form` heads a whole record (or its image). A value
// beyond the 16 bits of twips that a file field holds becomes the nearest
// one it holds.
enum class FormUnits { Pixels, Twips };
void convert_form_coordinates(FormRecord* form, FormUnits to);
// The same for the header's window position, window size and extent alone.
void convert_form_window_coordinates(FormRecord* form, FormUnits to);

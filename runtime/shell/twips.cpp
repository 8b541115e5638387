// Pixel and twips conversions over MulDiv. Results are narrowed to the 16-bit
// fields that records keep them in.
#include "shell/twips.h"

#include "win/kernel_system.h"

// Lengths scale by the dpi of one axis and keep the full int; the point and rectangle forms
// convert each coordinate through them, x with dpi_x and y with dpi_y. MulDiv rounds to the
// nearest unit.
int pixels_to_twips(int value, int dpi) { return MulDiv(value, TWIPS_PER_INCH, dpi); }
int twips_to_pixels(int value, int dpi) { return MulDiv(value, dpi, TWIPS_PER_INCH); }

POINT point_to_twips(POINT p, int dpi_x, int dpi_y)
{
    // The cast wraps beyond 32767: at 96 dpi, 2185 pixels are 32775 twips and come out as -32761.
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
    // Each edge is rounded on its own, so a width can vanish: at 96 dpi, edges 8 and 22 both
    // become 1.
    return RECT{static_cast<int16_t>(twips_to_pixels(r.left, dpi_x)),
                static_cast<int16_t>(twips_to_pixels(r.top, dpi_y)),
                static_cast<int16_t>(twips_to_pixels(r.right, dpi_x)),
                static_cast<int16_t>(twips_to_pixels(r.bottom, dpi_y))};
}

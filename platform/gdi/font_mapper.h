// How a request for a bitmap face is met on a device that takes bitmap
// faces: by one of the face's strikes, by a strike scaled up by a whole
// factor, or by the face's outline counterpart at the very size asked.
//
// The choice weighs each candidate the way the Windows 3.x font mapper
// does, by penalties: a face other than the one named costs far more than
// a few pixels of height, so a bitmap face stays a bitmap face unless no
// strike, scaled or not, comes anywhere near the height asked. A smaller
// font is preferred to a larger one of the same distance, since text set
// in it still fits the room laid out for it.
#pragma once

#include <vector>

namespace platform {

struct RasterChoice {
    int strike = -1; // index into the heights given; -1: the outline counterpart
    int scale = 1;   // the strike's glyphs and metrics multiplied by this
};

// `strike_heights` are the strikes' heights measured as the request
// measures (cell or character height), `wanted` that height (> 0);
// `has_outline` tells whether an outline counterpart can serve. With no
// strike and no counterpart, strike 0 unscaled.
RasterChoice choose_raster_size(const std::vector<int>& strike_heights, int wanted, bool has_outline);

} // namespace platform

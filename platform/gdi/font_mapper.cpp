// The penalties of the bitmap-face choice (font_mapper.h). The weights are
// those of the Windows 3.x mapper for the properties in which the
// candidates differ: the name of the face (the outline counterpart is
// another face, of the same family and pitch, so those cost nothing) and
// the height, with synthesis by whole factors as the mapper scales bitmap
// fonts.
#include "gdi/font_mapper.h"

#include <cstddef>

namespace platform {
namespace {

constexpr long face_name_penalty = 10000;
constexpr long height_smaller_penalty = 150;           // each pixel short of the height
constexpr long height_bigger_penalty = 600;            // once, for a font taller than asked
constexpr long height_bigger_difference_penalty = 150; // and each pixel over
constexpr long size_synthesis_penalty = 50;            // a scaled strike
constexpr long integer_synthesis_penalty = 20;         // and each factor of its scale
// The mapper scales a bitmap font's height at most eightfold.
constexpr int largest_scale = 8;

long height_penalty(int height, int wanted)
{
    if (height < wanted)
        return (wanted - height) * height_smaller_penalty;
    if (height > wanted)
        return height_bigger_penalty + (height - wanted) * height_bigger_difference_penalty;
    return 0;
}

long scale_penalty(int scale) { return scale == 1 ? 0 : size_synthesis_penalty + scale * integer_synthesis_penalty; }

} // namespace

RasterChoice choose_raster_size(const std::vector<int>& strike_heights, int wanted, bool has_outline)
{
    RasterChoice best;
    long best_penalty = has_outline ? face_name_penalty : -1;
    for (int i = 0; i < static_cast<int>(strike_heights.size()); ++i) {
        int height = strike_heights[static_cast<size_t>(i)];
        for (int scale = 1; scale <= largest_scale && height > 0; ++scale) {
            long penalty = height_penalty(height * scale, wanted) + scale_penalty(scale);
            if (best_penalty < 0 || penalty < best_penalty) {
                best = {i, scale};
                best_penalty = penalty;
            }
        }
    }
    if (best_penalty < 0)
        best = {0, 1};
    return best;
}

} // namespace platform

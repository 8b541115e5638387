// The screen the layer draws for: 1024x768 pixels, 96 dots per inch, 32 bits
// per pixel in one plane.
#pragma once

namespace platform {

inline constexpr int SCREEN_WIDTH = 1024;
inline constexpr int SCREEN_HEIGHT = 768;
inline constexpr int SCREEN_DPI = 96;
inline constexpr int SCREEN_BITS_PIXEL = 32;

// What the raster engine draws, the same on every device (CURVECAPS,
// LINECAPS, POLYGONALCAPS, TEXTCAPS, CLIPCAPS); 0 for other indices.
int drawing_caps(int index);

struct Dc;

// GetDeviceCaps of a DC.
int device_caps(Dc& dc, int index);

} // namespace platform

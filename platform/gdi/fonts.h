// Realised fonts: a LOGFONT matched to a face file and a size in device
// pixels, with its TEXTMETRIC and its glyphs as one-bit images.
//
// Faces: the bitmap faces "System", "MS Sans Serif" (also "Helv"),
// "Courier" and "Fixedsys" come from the Windows bitmap font files of the
// fonts-wine package; the TrueType faces "Arial", "Times New Roman" and
// "Courier New" (and their older names) are drawn with the metric-compatible
// Liberation faces, found through fontconfig; "Symbol", "Wingdings" and
// "Script" with the symbol, dingbat and chancery faces of fonts-urw-base35.
// Text is Windows-1252, except in the symbol faces (SYMBOL_CHARSET), whose
// bytes are codes of the face's own encoding.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/region.h"
#include "win/gdi.h"

namespace platform {

struct Glyph {
    int advance = 0; // pixels to the next character's origin
    int left = 0;    // image's left edge from the origin
    int top = 0;     // image's top edge above the baseline
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bits; // width * height, 1 = ink
    // The image is too large to keep: bits is empty, and font_glyph_part
    // renders the parts of it that are drawn.
    bool is_drawn_in_parts = false;
};

struct FontInstance;

// Whether a device draws the bitmap faces: the screen and bitmaps do; a
// printer has outline faces only, and its bitmap faces are drawn by their
// outline counterparts.
enum class BitmapFaces { Drawn, NotDrawn };

// The realised font for a description whose height and width are device
// pixels; never null (a face that cannot be loaded falls back to System, and
// a missing System gives an empty font with metrics but no ink). A bitmap
// face is met by a strike, a strike scaled by a whole factor, or its outline
// counterpart, as gdi/font_mapper.h weighs them.
FontInstance* realize_font(const LOGFONT& description, BitmapFaces bitmap_faces = BitmapFaces::Drawn);

const TEXTMETRIC& font_metrics(const FontInstance& font);
const char* font_face_name(const FontInstance& font);
const Glyph& font_glyph(FontInstance& font, uint8_t character);
// The part of a glyph drawn in parts that lies in `part`, a box relative to
// the glyph's origin (x right, y down from the baseline): its image and
// position. An empty glyph when nothing of it is there.
Glyph font_glyph_part(FontInstance& font, uint8_t character, const IntRect& part);
// The file and face index of the outline face that draws the font; empty
// for a bitmap face.
std::string font_outline_file(const FontInstance& font, int& index);
// A run's text as the characters the outline face's character map takes:
// Windows-1252 text as Unicode, a symbol face's bytes as codes of its own
// encoding (U+0000 to U+00FF, the byte unchanged).
std::string font_text_utf8(const FontInstance& font, std::string_view text);
// Extra pixels that synthesised bold adds to the right of a run.
int font_overhang(const FontInstance& font);

// The LOGFONT of a stock font (OEM_FIXED_FONT .. SYSTEM_FIXED_FONT).
LOGFONT stock_font_description(int index);

// The faces EnumFonts lists, in order, and the sizes each offers (bitmap
// faces their strikes; TrueType faces a fixed set of point sizes).
struct FaceListing {
    const char* name;
    int font_type; // RASTER_FONTTYPE or TRUETYPE_FONTTYPE
};
std::vector<FaceListing> listed_faces();
// Sizes are device pixels at `dpi` (TrueType point sizes depend on it).
std::vector<LOGFONT> face_sizes(const char* face, int dpi);

} // namespace platform

// Font objects and the questions about the DC's font: CreateFont,
// CreateFontIndirect, GetTextMetrics, GetTextFace, EnumFonts.
#include "gdi/fonts.h"

#include <strings.h>

#include <cstring>

#include "gdi/gdi_objects.h"
#include "gdi/text_layout.h"

using namespace platform;

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strike_out, BYTE charset, BYTE out_precision, BYTE clip_precision, BYTE quality,
                 BYTE pitch_and_family, LPCSTR face)
{
    // Zero initialisation also clears lfFaceName, so the copy below, which stops one byte short of
    // LF_FACESIZE, always leaves a terminator; a null face leaves the name empty.
    LOGFONT lf{};
    // The LOGFONT fields take 16 bits, so wider arguments are cut: a height of 70000 arrives as
    // 4464.
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWidth = static_cast<int16_t>(width);
    lf.lfEscapement = static_cast<int16_t>(escapement);
    lf.lfOrientation = static_cast<int16_t>(orientation);
    lf.lfWeight = static_cast<int16_t>(weight);
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strike_out;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = out_precision;
    lf.lfClipPrecision = clip_precision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitch_and_family;
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HFONT CreateFontIndirect(const LOGFONT* font)
{
    if (!font)
        return 0;
    LOGFONT lf = *font;
    // The caller's structure may hold a name that fills the whole array; ending it in the copy
    // keeps later string reads inside the field and leaves the caller's data untouched.
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return add_gdi_object(GdiObject{Font{lf}});
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !metrics)
        return FALSE;
    *metrics = logical_metrics(*dc, dc_font(*dc));
    return TRUE;
}

// Returns the characters copied, without the terminator. A longer name is cut to fit: "System"
// with size 5 gives "Syst" and 4.
int GetTextFace(HDC hdc, int size, LPSTR face)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !face || size <= 0)
        return 0;
    const char* name = font_face_name(dc_font(*dc));
    int length = static_cast<int>(std::strlen(name));
    if (length > size - 1)
        length = size - 1;
    std::memcpy(face, name, static_cast<size_t>(length));
    face[length] = 0;
    return length;
}

// Returns the callback's last value, or 0 when the callback stops the listing or nothing was
// listed.
int EnumFonts(HDC hdc, LPCSTR face, FONTENUMPROC proc, LPARAM data)
{
    Dc* dc = dc_from_handle(hdc);
    if (!dc || !proc)
        return 0;
    int last = 0;
    bool takes_bitmaps = bitmap_faces_of(*dc) == BitmapFaces::Drawn;
    for (const FaceListing& listing : listed_faces()) {
        if (face && strcasecmp(face, listing.name) != 0)
            continue;
        if (listing.font_type == RASTER_FONTTYPE && !takes_bitmaps)
            continue;
        std::vector<LOGFONT> sizes = face_sizes(listing.name, dc->metrics.dpi_y);
        if (!face && sizes.size() > 1)
            sizes.resize(1); // without a face name: one call per face
        // Each entry is a copy in device pixels. The font must be realised from it before the
        // height is converted, since realize_font expects pixels.
        for (LOGFONT lf : sizes) {
            // The enumerated description and metrics are in the DC's logical units.
            TEXTMETRIC tm = logical_metrics(*dc, *realize_font(lf, bitmap_faces_of(*dc)));
            // Only the magnitude is converted; the sign, which tells character height from cell
            // height, is put back afterwards.
            int height = height_to_logical(dc->attributes, lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight);
            lf.lfHeight = static_cast<int16_t>(lf.lfHeight < 0 ? -height : height);
            lf.lfWidth = tm.tmAveCharWidth;
            lf.lfCharSet = tm.tmCharSet;
            last = proc(&lf, &tm, listing.font_type, data);
            if (last == 0)
                return 0;
        }
    }
    return last;
}

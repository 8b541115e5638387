// Face files and font realisation through FreeType and fontconfig.
//
// A bitmap face file holds one strike per size; the strike, its scale or
// the outline counterpart that meets a request (cell height for
// lfHeight > 0, character height for lfHeight < 0; the smallest strike for
// 0) is weighed in gdi/font_mapper.h. TrueType faces are sized the Windows way: lfHeight > 0 is
// the cell height (the OS/2 table's usWinAscent + usWinDescent), lfHeight < 0
// the em height, and the TEXTMETRIC comes from the OS/2 and hhea tables.
// Glyphs are rendered without anti-aliasing.
#include "gdi/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_WINFONTS_H
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

#include "kernel/codepage.h"
#include "kernel/name_codec.h"
#include "kernel/lazy_libraries.h"
#include "win/kernel_system.h"
#include "gdi/device_caps.h"
#include "gdi/font_mapper.h"

namespace platform {

namespace {

// FreeType and fontconfig are opened when the first font is realised; when
// they cannot be, every font is the empty one (fill_missing_metrics).
#define FOR_EACH_FREETYPE_FUNCTION(X)                                                                      \
    X(FT_Init_FreeType) X(FT_New_Face) X(FT_Done_Face) X(FT_Set_Pixel_Sizes) X(FT_Set_Charmap)             \
    X(FT_Load_Glyph) X(FT_Get_Char_Index) X(FT_Get_Advance) X(FT_Get_Sfnt_Table) X(FT_Get_WinFNT_Header)      \
    X(FT_Render_Glyph) X(FT_Outline_Get_CBox) X(FT_Outline_Translate) X(FT_Outline_Get_Bitmap)
#define FOR_EACH_FONTCONFIG_FUNCTION(X)                                                                    \
    X(FcInit) X(FcFini) X(FcPatternCreate) X(FcPatternAddString) X(FcPatternAddInteger)                     \
    X(FcConfigSubstitute) X(FcDefaultSubstitute) X(FcFontMatch) X(FcPatternGetString)                       \
    X(FcPatternGetInteger) X(FcPatternDestroy)

struct FreeTypeFunctions {
    FOR_EACH_FREETYPE_FUNCTION(LAZY_FUNCTION_MEMBER)
};
struct FontconfigFunctions {
    FOR_EACH_FONTCONFIG_FUNCTION(LAZY_FUNCTION_MEMBER)
};

const FreeTypeFunctions* freetype_functions()
{
    static FreeTypeFunctions table;
    static const FreeTypeFunctions* bound = bind_function_table(
        host_library(ZENDREL_FREETYPE_SONAME), {FOR_EACH_FREETYPE_FUNCTION(LAZY_FUNCTION_NAME)}, table);
    return bound;
}

const FontconfigFunctions* fontconfig_functions()
{
    static FontconfigFunctions table;
    static const FontconfigFunctions* bound = bind_function_table(
        host_library(ZENDREL_FONTCONFIG_SONAME), {FOR_EACH_FONTCONFIG_FUNCTION(LAZY_FUNCTION_NAME)}, table);
    return bound;
}

// FreeType is called only with a face in hand, and fontconfig only once it
// initialised, which only bound functions give.
const FreeTypeFunctions& ft() { return *freetype_functions(); }
const FontconfigFunctions& fc() { return *fontconfig_functions(); }

} // namespace

enum class FaceKind { Bitmap, TrueType };

struct FaceEntry {
    const char* name;     // as programs ask for it
    const char* reported; // as GetTextFace and EnumFonts give it
    FaceKind kind;
    const char* source; // bitmap: file name in the font directory; TrueType: fontconfig family
    BYTE pitch_and_family;
    // SYMBOL_CHARSET: the face's characters are its own, not Windows-1252's;
    // a byte names the glyph its font encoding gives that code.
    BYTE charset = ANSI_CHARSET;
    // Bitmap faces: the TrueType face that draws sizes well beyond the
    // largest strike of the file, under this face's name, so that a font
    // asked at a printer's resolution prints at its size (none: the largest
    // strike serves).
    const char* larger = nullptr;
};

constexpr FaceEntry face_table[] = {
    {"System", "System", FaceKind::Bitmap, "vgasys.fon", VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, "Arial"},
    {"MS Sans Serif", "MS Sans Serif", FaceKind::Bitmap, "sserife.fon", VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET,
     "Arial"},
    {"Helv", "MS Sans Serif", FaceKind::Bitmap, "sserife.fon", VARIABLE_PITCH | FF_SWISS, ANSI_CHARSET, "Arial"},
    {"Courier", "Courier", FaceKind::Bitmap, "coure.fon", FIXED_PITCH | FF_MODERN, ANSI_CHARSET, "Courier New"},
    {"Fixedsys", "Fixedsys", FaceKind::Bitmap, "vgafix.fon", FIXED_PITCH | FF_MODERN, ANSI_CHARSET, "Courier New"},
    {"Arial", "Arial", FaceKind::TrueType, "Liberation Sans", VARIABLE_PITCH | FF_SWISS},
    {"Helvetica", "Arial", FaceKind::TrueType, "Liberation Sans", VARIABLE_PITCH | FF_SWISS},
    {"Times New Roman", "Times New Roman", FaceKind::TrueType, "Liberation Serif", VARIABLE_PITCH | FF_ROMAN},
    {"Tms Rmn", "Times New Roman", FaceKind::TrueType, "Liberation Serif", VARIABLE_PITCH | FF_ROMAN},
    {"Times", "Times New Roman", FaceKind::TrueType, "Liberation Serif", VARIABLE_PITCH | FF_ROMAN},
    {"Courier New", "Courier New", FaceKind::TrueType, "Liberation Mono", FIXED_PITCH | FF_MODERN},
    // The symbol faces keep their characters' places: 'a' is alpha in
    // Symbol, as the Adobe symbol encoding of Standard Symbols PS has it.
    {"Symbol", "Symbol", FaceKind::TrueType, "Standard Symbols PS", VARIABLE_PITCH | FF_DECORATIVE, SYMBOL_CHARSET},
    {"Wingdings", "Wingdings", FaceKind::TrueType, "D050000L", VARIABLE_PITCH | FF_DECORATIVE, SYMBOL_CHARSET},
    {"Script", "Script", FaceKind::TrueType, "Z003", VARIABLE_PITCH | FF_SCRIPT},
};

struct FontInstance {
    FT_Face face = nullptr;
    const FaceEntry* entry = nullptr; // the face drawn
    const char* reported = nullptr;   // the face's name for GetTextFace
    bool synthetic_bold = false;
    bool synthetic_italic = false;
    int scale = 1; // bitmap faces: each pixel of the strike drawn as scale by scale
    TEXTMETRIC metrics{};
    std::array<std::optional<Glyph>, 256> glyphs;

    FontInstance() = default;
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;
    ~FontInstance()
    {
        if (face)
            ft().FT_Done_Face(face);
    }
};

namespace {

constexpr const char* FONT_DIRECTORY = "/usr/share/wine/fonts/";
// The largest glyph image a font keeps: 256 such images cost at most 16 MB
// a font size. A larger glyph (a font thousands of pixels high) keeps only
// its box and is rendered, part by part, where it is visible.
constexpr long max_kept_glyph_pixels = 256 * 256;
constexpr int DEFAULT_TRUETYPE_EM = 13; // lfHeight 0: 10 points at 96 dpi
constexpr int truetype_point_sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

FT_Library freetype()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (!freetype_functions() || ft().FT_Init_FreeType(&l) != 0)
            return static_cast<FT_Library>(nullptr);
        return l;
    }();
    return library;
}

const FaceEntry& system_entry() { return face_table[0]; }

const FaceEntry* entry_named(const char* name)
{
    for (const FaceEntry& e : face_table)
        if (strncasecmp(e.name, name, LF_FACESIZE) == 0)
            return &e;
    return nullptr;
}

// The face for a description: its named face, else one of its family.
const FaceEntry& choose_entry(const LOGFONT& lf)
{
    char name[LF_FACESIZE + 1] = {};
    std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
    if (const FaceEntry* e = entry_named(name))
        return *e;
    if (lf.lfCharSet == SYMBOL_CHARSET)
        return *entry_named("Symbol");
    switch (lf.lfPitchAndFamily & 0xF0) {
    case FF_SCRIPT: return *entry_named("Script");
    case FF_ROMAN: return *entry_named("Times New Roman");
    case FF_SWISS: return *entry_named("Arial");
    case FF_MODERN: return *entry_named("Courier New");
    }
    if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH)
        return *entry_named("Courier");
    return system_entry();
}

FT_Face open_face(const std::string& path, long index)
{
    FT_Face face = nullptr;
    if (!freetype() || ft().FT_New_Face(freetype(), path.c_str(), index, &face) != 0)
        return nullptr;
    return face;
}

// A strike of a bitmap face file: its place in the file and the heights a
// request measures.
struct Strike {
    long index;
    int cell_height;
    int character_height; // the cell less its internal leading
    int weight;
};

// The strikes of a bitmap face's file, in the file's order; none when the
// file cannot be read.
std::vector<Strike> read_strikes(const FaceEntry& entry)
{
    std::vector<Strike> strikes;
    std::string path = std::string(FONT_DIRECTORY) + entry.source;
    FT_Face first = open_face(path, 0);
    if (!first)
        return strikes;
    long count = first->num_faces;
    ft().FT_Done_Face(first);
    for (long i = 0; i < count; ++i) {
        FT_Face f = open_face(path, i);
        FT_WinFNT_HeaderRec header;
        if (f && ft().FT_Get_WinFNT_Header(f, &header) == 0)
            strikes.push_back({i, header.pixel_height, header.pixel_height - header.internal_leading, header.weight});
        if (f)
            ft().FT_Done_Face(f);
    }
    return strikes;
}

FT_Face open_strike(const FaceEntry& entry, long index)
{
    FT_Face face = open_face(std::string(FONT_DIRECTORY) + entry.source, index);
    if (face && face->num_charmaps > 0)
        ft().FT_Set_Charmap(face, face->charmaps[0]);
    return face;
}

// Which strike of a bitmap face, at which scale, meets a height (cell
// height when positive, character height when negative; 0: the smallest
// strike), or strike -1 when its outline counterpart does better.
RasterChoice choose_strike(const std::vector<Strike>& strikes, int height, bool has_outline)
{
    if (height == 0 && !strikes.empty()) {
        auto smallest = std::min_element(strikes.begin(), strikes.end(),
                                         [](const Strike& a, const Strike& b) { return a.cell_height < b.cell_height; });
        return {static_cast<int>(smallest - strikes.begin()), 1};
    }
    std::vector<int> heights;
    for (const Strike& s : strikes)
        heights.push_back(height > 0 ? s.cell_height : s.character_height);
    return choose_raster_size(heights, height > 0 ? height : -height, has_outline);
}

std::string fontconfig_match(const char* family, bool bold, bool italic, int& index);

// The file of a face as fontconfig matches it, once for each face, weight
// and slant: the PDF printer asks for every run of text it prints, and a
// match reads through the whole font configuration.
std::string fontconfig_file(const char* family, bool bold, bool italic, int& index)
{
    struct Match {
        std::string path;
        int index;
    };
    static std::map<std::tuple<std::string, bool, bool>, Match> s_matches;
    auto key = std::make_tuple(std::string(family), bold, italic);
    auto found = s_matches.find(key);
    if (found == s_matches.end()) {
        Match match{{}, 0};
        match.path = fontconfig_match(family, bold, italic, match.index);
        found = s_matches.emplace(std::move(key), std::move(match)).first;
    }
    index = found->second.index;
    return found->second.path;
}

std::string fontconfig_match(const char* family, bool bold, bool italic, int& index)
{
    // fontconfig's configuration lives for the process; FcFini at exit
    // hands its memory back.
    static bool initialised = [] {
        if (!fontconfig_functions() || !fc().FcInit())
            return false;
        std::atexit(fc().FcFini);
        return true;
    }();
    if (!initialised)
        return {};
    FcPattern* pattern = fc().FcPatternCreate();
    fc().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    fc().FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    fc().FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fc().FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    fc().FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc().FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    FcChar8* matched_family = nullptr;
    if (match && fc().FcPatternGetString(match, FC_FAMILY, 0, &matched_family) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(matched_family), family) == 0 &&
        fc().FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        path = reinterpret_cast<const char*>(file);
        if (fc().FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch)
            index = 0;
    }
    if (match)
        fc().FcPatternDestroy(match);
    fc().FcPatternDestroy(pattern);
    return path;
}

void fill_bitmap_metrics(FontInstance& font, const LOGFONT& lf)
{
    FT_WinFNT_HeaderRec h;
    ft().FT_Get_WinFNT_Header(font.face, &h);
    TEXTMETRIC& tm = font.metrics;
    auto scaled = [&](int v) { return static_cast<int16_t>(v * font.scale); };
    tm.tmHeight = scaled(h.pixel_height);
    tm.tmAscent = scaled(h.ascent);
    tm.tmDescent = scaled(h.pixel_height - h.ascent);
    tm.tmInternalLeading = scaled(h.internal_leading);
    tm.tmExternalLeading = scaled(h.external_leading);
    tm.tmAveCharWidth = scaled(h.avg_width);
    tm.tmMaxCharWidth = scaled(h.max_width);
    tm.tmWeight = static_cast<int16_t>(h.weight);
    tm.tmFirstChar = h.first_char;
    tm.tmLastChar = h.last_char;
    tm.tmDefaultChar = static_cast<BYTE>(h.first_char + h.default_char);
    tm.tmBreakChar = static_cast<BYTE>(h.first_char + h.break_char);
    tm.tmPitchAndFamily = h.pitch_and_family;
    tm.tmCharSet = h.charset;
    tm.tmDigitizedAspectX = static_cast<int16_t>(h.horizontal_resolution);
    tm.tmDigitizedAspectY = static_cast<int16_t>(h.vertical_resolution);
    font.synthetic_bold = lf.lfWeight >= FW_SEMIBOLD && h.weight < FW_SEMIBOLD;
    font.synthetic_italic = lf.lfItalic && !h.italic;
    if (font.synthetic_bold) {
        tm.tmWeight = FW_BOLD;
        tm.tmOverhang = 1;
    }
    if (font.synthetic_italic)
        tm.tmOverhang = static_cast<int16_t>(tm.tmOverhang + (tm.tmHeight - 1) / 3);
    tm.tmItalic = lf.lfItalic || h.italic ? 1 : 0;
}

// The glyph of a character of an outline face. Windows-1252 text is looked
// up by its Unicode character. A symbol face's byte is a code of the font's
// own encoding: its built-in (Adobe) encoding when that maps it, else the
// byte itself in its character map (as symbol fonts that carry their
// encoding there have it), else the byte at 0xF000 (as Windows symbol fonts
// place it). 0 (the missing glyph) when none maps it.
FT_UInt outline_glyph_index(FT_Face face, const FaceEntry& entry, uint8_t character)
{
    if (entry.charset != SYMBOL_CHARSET)
        return ft().FT_Get_Char_Index(face, ansi_char_to_unicode(character));
    FT_CharMap used = face->charmap;
    FT_UInt index = 0;
    for (int i = 0; i < face->num_charmaps && !index; ++i) {
        FT_CharMap map = face->charmaps[i];
        if (map->encoding == FT_ENCODING_ADOBE_CUSTOM || map->encoding == FT_ENCODING_ADOBE_STANDARD) {
            ft().FT_Set_Charmap(face, map);
            index = ft().FT_Get_Char_Index(face, character);
        }
    }
    if (used)
        ft().FT_Set_Charmap(face, used);
    if (!index)
        index = ft().FT_Get_Char_Index(face, character);
    if (!index)
        index = ft().FT_Get_Char_Index(face, 0xF000u | character);
    return index;
}

// The average character width the way the first OS/2 tables defined it: the
// lower-case letters and the blank weighted by their frequency in English
// text (per thousand), in font units. Later tables average every glyph, which
// would give the Liberation faces other averages than the faces they match.
long weighted_average_width(FT_Face face, const FaceEntry& entry)
{
    constexpr int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                 56, 17, 4,  49, 56,  71, 31, 10, 18, 3,  18, 2, 166};
    long total = 0;
    for (int i = 0; i < 27; ++i) {
        uint8_t code = i < 26 ? static_cast<uint8_t>('a' + i) : ' ';
        FT_Fixed advance = 0;
        ft().FT_Get_Advance(face, outline_glyph_index(face, entry, code), FT_LOAD_NO_SCALE, &advance);
        total += static_cast<long>(advance) * weights[i];
    }
    return (total + 500) / 1000;
}

void fill_truetype_metrics(FontInstance& font, int height, int width)
{
    FT_Face face = font.face;
    const TT_OS2* os2 = static_cast<const TT_OS2*>(ft().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(ft().FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    int upem = face->units_per_EM;
    long win_ascent = os2 ? os2->usWinAscent : face->ascender;
    long win_descent = os2 ? os2->usWinDescent : -face->descender;
    int ppem = height > 0 ? MulDiv(static_cast<int>(height), upem, static_cast<int>(win_ascent + win_descent))
               : height < 0 ? -height
                            : DEFAULT_TRUETYPE_EM;
    ppem = std::max(ppem, 1);
    long average = weighted_average_width(face, *font.entry);
    int ppem_x = ppem;
    if (width > 0 && average > 0)
        ppem_x = std::max(1, static_cast<int>((static_cast<long>(width) * upem + average / 2) / average));
    ft().FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(ppem_x), static_cast<FT_UInt>(ppem));
    TEXTMETRIC& tm = font.metrics;
    // The cell is the requested height (or the em scaled to it); the
    // descent is rounded and the ascent takes the rest.
    long cell = win_ascent + win_descent;
    int cell_height = height > 0 ? height : MulDiv(static_cast<int>(cell), ppem, upem);
    tm.tmHeight = static_cast<int16_t>(cell_height);
    tm.tmDescent = static_cast<int16_t>(MulDiv(static_cast<int>(win_descent), cell_height, static_cast<int>(cell)));
    tm.tmAscent = static_cast<int16_t>(cell_height - tm.tmDescent);
    tm.tmInternalLeading = static_cast<int16_t>(tm.tmHeight - ppem);
    long gap = 0;
    if (hhea)
        gap = std::max(0L, static_cast<long>(hhea->Line_Gap) -
                               ((win_ascent + win_descent) - (hhea->Ascender - hhea->Descender)));
    tm.tmExternalLeading = static_cast<int16_t>(MulDiv(static_cast<int>(gap), ppem, upem));
    tm.tmAveCharWidth = static_cast<int16_t>(MulDiv(static_cast<int>(average), ppem_x, upem));
    tm.tmMaxCharWidth = static_cast<int16_t>(MulDiv(static_cast<int>(face->bbox.xMax - face->bbox.xMin), ppem_x, upem));
    tm.tmWeight = static_cast<int16_t>((face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL);
    tm.tmItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) ? 1 : 0;
    tm.tmFirstChar = 30;
    tm.tmLastChar = 255;
    tm.tmDefaultChar = 31;
    tm.tmBreakChar = 32;
    bool fixed = (font.entry->pitch_and_family & 3) == FIXED_PITCH;
    tm.tmPitchAndFamily = static_cast<BYTE>((font.entry->pitch_and_family & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR |
                                            (fixed ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = font.entry->charset;
    tm.tmDigitizedAspectX = SCREEN_DPI;
    tm.tmDigitizedAspectY = SCREEN_DPI;
}

// An empty font with System's proportions: used only when no face file can
// be opened, so text still measures and lays out.
void fill_missing_metrics(FontInstance& font)
{
    TEXTMETRIC& tm = font.metrics;
    tm = TEXTMETRIC{16, 13, 3, 3, 0, 7, 14, FW_BOLD, 0, 0, 0, 32, 255, 128, 32, VARIABLE_PITCH | FF_SWISS,
                    ANSI_CHARSET, 0, 96, 96};
}

// Opens the strike of a bitmap face that a height takes (see
// choose_strike) into the font; false when the face's outline counterpart
// serves instead, or nothing does.
bool open_chosen_strike(FontInstance& font, const FaceEntry& entry, int height, bool has_outline)
{
    std::vector<Strike> strikes = read_strikes(entry);
    if (strikes.empty())
        return false;
    RasterChoice choice = choose_strike(strikes, height, has_outline);
    if (choice.strike < 0)
        return false;
    font.face = open_strike(entry, strikes[static_cast<size_t>(choice.strike)].index);
    font.scale = choice.scale;
    return font.face != nullptr;
}

// A bitmap face serves only a device that takes bitmap fonts; on any other
// (a printer) its outline counterpart draws it, under its name.
std::unique_ptr<FontInstance> build_instance(const LOGFONT& lf, bool takes_bitmap_faces)
{
    auto font = std::make_unique<FontInstance>();
    const FaceEntry* entry = &choose_entry(lf);
    font->reported = entry->reported;
    if (entry->kind == FaceKind::Bitmap) {
        const FaceEntry* outline = entry->larger ? entry_named(entry->larger) : nullptr;
        bool is_bitmap = (takes_bitmap_faces || !outline) && open_chosen_strike(*font, *entry, lf.lfHeight, outline);
        if (!is_bitmap && outline)
            entry = outline;
    }
    if (entry->kind == FaceKind::TrueType) {
        int index = 0;
        std::string path = fontconfig_file(entry->source, lf.lfWeight >= FW_SEMIBOLD, lf.lfItalic != 0, index);
        font->face = path.empty() ? nullptr : open_face(path, index);
        if (!font->face) {
            entry = &system_entry();
            font->reported = entry->reported;
            open_chosen_strike(*font, *entry, lf.lfHeight, false);
        }
    }
    font->entry = entry;
    if (!font->face)
        fill_missing_metrics(*font);
    else if (entry->kind == FaceKind::Bitmap)
        fill_bitmap_metrics(*font, lf);
    else
        fill_truetype_metrics(*font, lf.lfHeight, lf.lfWidth);
    font->metrics.tmUnderlined = lf.lfUnderline ? 1 : 0;
    font->metrics.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    return font;
}

FT_UInt glyph_index(const FontInstance& font, uint8_t character)
{
    const TEXTMETRIC& tm = font.metrics;
    if (font.entry->kind == FaceKind::Bitmap) {
        uint8_t code = character >= tm.tmFirstChar && character <= tm.tmLastChar ? character : tm.tmDefaultChar;
        return ft().FT_Get_Char_Index(font.face, code);
    }
    return outline_glyph_index(font.face, *font.entry, character);
}

constexpr FT_Int32 glyph_load_flags = FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO;

// Loads the character's glyph into the face's slot, unrendered; false when
// the face has none.
bool load_glyph(FontInstance& font, uint8_t character)
{
    return font.face && ft().FT_Load_Glyph(font.face, glyph_index(font, character), glyph_load_flags) == 0;
}

// The one-bit image in the slot as a glyph's ink, one byte a pixel.
void take_bits(const FT_Bitmap& bitmap, Glyph& glyph)
{
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.bits.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x] >= 128;
            glyph.bits[static_cast<size_t>(y * glyph.width + x)] = ink ? 1 : 0;
        }
    }
}

// A bitmap glyph scaled up: each pixel becomes a square of scale pixels a
// side, and the advance and the box grow with it.
Glyph scale_up(Glyph glyph, int scale)
{
    Glyph big;
    big.advance = glyph.advance * scale;
    big.left = glyph.left * scale;
    big.top = glyph.top * scale;
    big.width = glyph.width * scale;
    big.height = glyph.height * scale;
    big.bits.resize(static_cast<size_t>(big.width) * static_cast<size_t>(big.height));
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.bits[static_cast<size_t>(y * big.width + x)] =
                glyph.bits[static_cast<size_t>((y / scale) * glyph.width + x / scale)];
    return big;
}

// The glyph of a character: its advance and ink box, and its image unless
// the image would hold more than max_kept_glyph_pixels (see font_glyph).
Glyph render_glyph(FontInstance& font, uint8_t character)
{
    Glyph glyph;
    if (!load_glyph(font, character))
        return glyph;
    FT_GlyphSlot slot = font.face->glyph;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        ft().FT_Outline_Get_CBox(&slot->outline, &box);
        long left = box.xMin >> 6, right = (box.xMax + 63) >> 6, bottom = box.yMin >> 6, top = (box.yMax + 63) >> 6;
        if ((right - left) * (top - bottom) > max_kept_glyph_pixels) {
            glyph.left = static_cast<int>(left);
            glyph.top = static_cast<int>(top);
            glyph.width = static_cast<int>(right - left);
            glyph.height = static_cast<int>(top - bottom);
            glyph.is_drawn_in_parts = true;
            return glyph;
        }
        if (ft().FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
            return glyph;
    }
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    take_bits(slot->bitmap, glyph);
    return font.scale > 1 ? scale_up(std::move(glyph), font.scale) : glyph;
}

// Synthesised bold doubles every ink pixel one to the right; synthesised
// italic shifts each row right by a third of its height above the cell's
// bottom.
Glyph synthesise(const FontInstance& font, Glyph glyph)
{
    int grow_bold = font.synthetic_bold ? 1 : 0;
    int descent = font.metrics.tmDescent;
    int grow_italic = font.synthetic_italic ? (font.metrics.tmHeight - 1) / 3 : 0;
    if (!grow_bold && !grow_italic)
        return glyph;
    int width = glyph.width + grow_bold + grow_italic;
    std::vector<uint8_t> bits(static_cast<size_t>(width * glyph.height), 0);
    for (int y = 0; y < glyph.height; ++y) {
        int above_bottom = glyph.top - y + descent - 1;
        int shift = grow_italic ? std::clamp(above_bottom / 3, 0, grow_italic) : 0;
        for (int x = 0; x < glyph.width; ++x) {
            if (!glyph.bits[static_cast<size_t>(y * glyph.width + x)])
                continue;
            for (int b = 0; b <= grow_bold; ++b)
                bits[static_cast<size_t>(y * width + x + shift + b)] = 1;
        }
    }
    glyph.width = width;
    glyph.bits = std::move(bits);
    return glyph;
}

struct CacheEntry {
    LOGFONT key;
    BitmapFaces bitmap_faces;
    std::unique_ptr<FontInstance> font;
};

bool same_key(const LOGFONT& a, const LOGFONT& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut &&
           a.lfPitchAndFamily == b.lfPitchAndFamily && strncasecmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

} // namespace

FontInstance* realize_font(const LOGFONT& description, BitmapFaces bitmap_faces)
{
    static std::vector<CacheEntry> cache;
    LOGFONT key = description;
    key.lfFaceName[LF_FACESIZE - 1] = 0;
    for (CacheEntry& e : cache)
        if (e.bitmap_faces == bitmap_faces && same_key(e.key, key))
            return e.font.get();
    cache.push_back({key, bitmap_faces, build_instance(key, bitmap_faces == BitmapFaces::Drawn)});
    return cache.back().font.get();
}

const TEXTMETRIC& font_metrics(const FontInstance& font) { return font.metrics; }
const char* font_face_name(const FontInstance& font) { return font.reported; }
int font_overhang(const FontInstance& font) { return font.metrics.tmOverhang; }

const Glyph& font_glyph(FontInstance& font, uint8_t character)
{
    std::optional<Glyph>& slot = font.glyphs[character];
    if (!slot) {
        Glyph glyph = render_glyph(font, character);
        slot = glyph.is_drawn_in_parts ? std::move(glyph) : synthesise(font, std::move(glyph));
    }
    return *slot;
}

Glyph font_glyph_part(FontInstance& font, uint8_t character, const IntRect& part)
{
    Glyph piece;
    const Glyph& whole = font_glyph(font, character);
    IntRect visible = intersect(part, {whole.left, -whole.top, whole.left + whole.width, whole.height - whole.top});
    if (!whole.is_drawn_in_parts || visible.is_empty() || !load_glyph(font, character) ||
        font.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return piece;
    piece.advance = whole.advance;
    piece.left = visible.left;
    piece.top = -visible.top;
    FT_Bitmap bitmap{};
    bitmap.width = static_cast<unsigned>(visible.right - visible.left);
    bitmap.rows = static_cast<unsigned>(visible.bottom - visible.top);
    bitmap.pitch = static_cast<int>((bitmap.width + 7) / 8);
    bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    bitmap.num_grays = 2;
    std::vector<unsigned char> buffer(static_cast<size_t>(bitmap.pitch) * bitmap.rows, 0);
    bitmap.buffer = buffer.data();
    // The outline moves so that the part's bottom-left corner is the
    // bitmap's origin; the rasteriser draws only what falls inside it.
    FT_Outline* outline = &font.face->glyph->outline;
    ft().FT_Outline_Translate(outline, -static_cast<FT_Pos>(visible.left) * 64, static_cast<FT_Pos>(visible.bottom) * 64);
    if (ft().FT_Outline_Get_Bitmap(freetype(), outline, &bitmap) != 0)
        return piece;
    take_bits(bitmap, piece);
    return piece;
}

LOGFONT stock_font_description(int index)
{
    LOGFONT lf{};
    const char* face = "System";
    lf.lfWeight = FW_BOLD;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    switch (index) {
    case OEM_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        face = "Fixedsys";
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        lf.lfCharSet = index == OEM_FIXED_FONT ? OEM_CHARSET : ANSI_CHARSET;
        break;
    case ANSI_FIXED_FONT:
        face = "Courier";
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        break;
    case ANSI_VAR_FONT:
        face = "MS Sans Serif";
        lf.lfWeight = FW_NORMAL;
        break;
    default: break;
    }
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    FontInstance* font = realize_font(lf);
    lf.lfHeight = font->metrics.tmHeight;
    lf.lfWidth = font->metrics.tmAveCharWidth;
    return lf;
}

std::vector<FaceListing> listed_faces()
{
    std::vector<FaceListing> faces;
    for (const FaceEntry& e : face_table)
        if (std::strcmp(e.name, e.reported) == 0)
            faces.push_back({e.name, e.kind == FaceKind::Bitmap ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE});
    return faces;
}

std::vector<LOGFONT> face_sizes(const char* face, int dpi)
{
    std::vector<LOGFONT> sizes;
    const FaceEntry* entry = entry_named(face);
    if (!entry)
        return sizes;
    LOGFONT lf{};
    std::strncpy(lf.lfFaceName, entry->reported, LF_FACESIZE - 1);
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = entry->pitch_and_family;
    if (entry->kind == FaceKind::TrueType) {
        for (int points : truetype_point_sizes) {
            lf.lfHeight = static_cast<int16_t>(-MulDiv(points, dpi, 72));
            sizes.push_back(lf);
        }
        return sizes;
    }
    for (const Strike& strike : read_strikes(*entry)) {
        lf.lfHeight = static_cast<int16_t>(strike.cell_height);
        lf.lfWeight = static_cast<int16_t>(strike.weight);
        sizes.push_back(lf);
    }
    return sizes;
}

} // namespace platform

namespace platform {

std::string font_text_utf8(const FontInstance& font, std::string_view text)
{
    if (!font.entry || font.entry->charset != SYMBOL_CHARSET)
        return utf8_from_ansi(text);
    std::string utf8;
    for (char c : text) {
        auto code = static_cast<uint8_t>(c);
        if (code < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

std::string font_outline_file(const FontInstance& font, int& index)
{
    if (!font.entry || font.entry->kind != FaceKind::TrueType)
        return {};
    bool bold = font.metrics.tmWeight >= FW_BOLD && !font.synthetic_bold;
    bool italic = font.metrics.tmItalic && !font.synthetic_italic;
    return fontconfig_file(font.entry->source, bold, italic, index);
}

} // namespace platform

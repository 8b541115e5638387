// The screen drawing primitives of form objects, shared by the form painter
// and the faces of controls: object text in its style, rectangles framed by
// their style's border, owner-drawn button faces, bitmaps fitted into a
// rectangle and metafiles played into one, and picture and text files drawn
// by name.
#pragma once

#include "form_record.h"
#include "object_styles.h"

#include "win/gdi.h"
#include "win/metafile.h"

// The units a drawing is made in: the screen's pixels, or twips, the
// logical unit of a printer while a form prints. They decide how a style's
// font height (held in twips) is taken and how far the raised and sunken
// text effects shift their shadow copy: one pixel, or 4 twips.
enum class DrawingUnits { ScreenPixels, Twips };

// Draws the text block in the style's font, colours, format flags and
// effects; the no-prefix flag turns ampersand processing off. Returns 0
// when the text or the style handle is 0, else 1.
int draw_object_text(HDC hdc, HGLOBAL text, const RECT& rect, HGLOBAL style, BOOL no_prefix,
                     DrawingUnits units = DrawingUnits::ScreenPixels);

// Draws a text already set up on the DC (font, background) in the style's
// text colour and effects, aligned vertically by the format when it fits;
// the part of draw_object_text that Data Field values share.
void draw_text_with_effects(HDC hdc, const char* text, RECT rect, UINT format, const ObjectStyle& style,
                            DrawingUnits units);

// Fills the rectangle with the brush and draws the border by the frame style.
void draw_framed_rect(HDC hdc, const RECT& rect, HBRUSH fill, const ObjectStyle& style);

// The border colour of a style (the marker: the window frame colour).
COLORREF border_color_of(const ObjectStyle& style);
// A shape of the kind in its style's fill brush (its pattern from the
// instance, starting at the rectangle's corner) and border pen of width w
// (in the DC's units): a Rectangle is filled and framed by `framed_rect`; a
// Round Rectangle and an Ellipse lie on the rectangle shrunk by w/2, the
// round corners' ellipse `corner` wide and high; a Line runs along the
// diagonal from top-left to bottom-right for sub-kind 0, from top-right to
// bottom-left for any other. Other kinds draw nothing.
using FramedRectDrawer = void (*)(HDC hdc, const RECT& rect, HBRUSH fill, const ObjectStyle& style);
void draw_shape_figure(HDC hdc, HINSTANCE instance, const ObjectStyle& style, ObjectKind kind, WORD sub_kind,
                       const RECT& rect, int w, POINT corner, FramedRectDrawer framed_rect);
// Whether the frame style asks for a 3-D edge (sunken, raised or grooved)
// rather than plain sides.
bool has_frame_edge(WORD frame_style);
// The 3-D edge of width w that the frame style asks for, along the inside of
// the rectangle in the border brush and white; nothing for plain sides.
void draw_frame_edge(HDC hdc, const RECT& rect, int w, WORD frame_style, HBRUSH border);
// The plain sides of a border: those the frame style names when it limits
// them, else all four, each a band along its edge, `width_x` wide on the
// left and right and `width_y` high at the top and bottom. Fills `sides`
// and returns how many there are.
int plain_frame_sides(const RECT& rect, int width_x, int width_y, WORD frame_style, RECT sides[4]);
// Those sides, w wide, in the border brush.
void draw_plain_sides(HDC hdc, const RECT& rect, int w, WORD frame_style, HBRUSH border);

// Where a picture lands in a box: with fit on it is never enlarged, shrinks
// to the box keeping its aspect ratio and is centred where it is narrower
// or lower; with fit off it fills the box.
struct PicturePlacement {
    int x, y, width, height;
};
PicturePlacement place_picture(int picture_width, int picture_height, const PicturePlacement& box, BOOL fit);

// The face of an owner-drawn button: the fill, the frame, and a black
// outline without its corner pixels.
void draw_button_face(HDC hdc, const ObjectStyle& style, const RECT& rect);

// Stretches a bitmap into a rectangle (fit: shrink keeping the aspect ratio,
// never enlarge, centre) with the palette (0: the default palette) selected.
void draw_bitmap_fitted(HDC hdc, HBITMAP bitmap, HPALETTE palette, int x, int y, int width, int height, BOOL fit,
                        DWORD rop);

// Prepares a DC for playing a metafile picture into the device rectangle
// between the two points.
void set_metafile_mapping(HDC hdc, const METAFILEPICT& picture, POINT top_left, POINT bottom_right);
// Plays the metafile picture of the block (a METAFILEPICT) into the
// rectangle in the DC's logical coordinates, the DC's state kept; nothing
// for a block too short.
void play_metafile_picture(HDC hdc, HGLOBAL picture_block, const RECT& rect);
// The bitmap's description and the palette to draw it with (the default
// palette for 0); false when there is no bitmap.
bool bitmap_to_draw(HBITMAP bitmap, HPALETTE* palette, BITMAP* info);

// Draws the ".TXT", ".WMF", ".BMP" or ".PCX" file (run-file member or disk
// file) named, chosen by its last four characters in any case, into the
// rectangle on the screen: a text in the colour (0xFF000000: the window
// text colour), a bitmap fitted, a metafile played. Names of 4 characters or
// fewer, other extensions and files that do not load draw nothing.
void draw_picture_file(HDC hdc, const char* name, const RECT& rect, COLORREF text_colour);

// Frame styles of the style head.
inline constexpr WORD FRAME_GROOVED = 0x0001;
inline constexpr WORD FRAME_SUNKEN = 0x0002;
inline constexpr WORD FRAME_RAISED = 0x0004;
inline constexpr WORD FRAME_SIDES_ONLY = 0x8000;
inline constexpr WORD FRAME_LEFT = 0x0100;
inline constexpr WORD FRAME_RIGHT = 0x0200;
inline constexpr WORD FRAME_TOP = 0x0400;
inline constexpr WORD FRAME_BOTTOM = 0x0800;

// Text effects of the style head.
inline constexpr WORD TEXT_RAISED = 0x0002;
inline constexpr WORD TEXT_SUNKEN = 0x0004;

// What the printed faces of controls and tables share: lengths of screen
// pixels in twips, the white box in a black pen, a style's font selected
// for a scope, the caption bar with an object's name, and an object's text.
#pragma once

#include "form_record.h"
#include "object_styles.h"

#include "win/gdi.h"

#include <string>

// The gap between a face's frame and its text, in screen pixels.
inline constexpr int FACE_MARGIN_PIXELS = 2;

// n screen pixels across or down, in twips.
int print_twips_x(int pixels);
int print_twips_y(int pixels);

// A rectangle filled white in a black pen one device pixel wide, or
// without a pen.
enum class FacePen { Black, None };
void print_white_box(HDC hdc, const RECT& rect, FacePen pen = FacePen::Black);

// A pen one device pixel wide (width 0) selected for the length of a scope.
class SelectedPen {
public:
    SelectedPen(HDC hdc, int style, COLORREF colour);
    ~SelectedPen();
    SelectedPen(const SelectedPen&) = delete;
    SelectedPen& operator=(const SelectedPen&) = delete;

private:
    HDC m_hdc;
    HPEN m_pen;
    HGDIOBJ m_old;
};

// A line from the first point to the second, in the pen the DC holds.
void print_line(HDC hdc, int x1, int y1, int x2, int y2);

// A font made from a description and selected for the length of a scope.
class SelectedFont {
public:
    SelectedFont(HDC hdc, const LOGFONT& font);
    ~SelectedFont();
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;
    // The font's height (tmHeight) in the DC's units.
    int height() const;

private:
    HDC m_hdc;
    HFONT m_font;
    HGDIOBJ m_old;
};

// The stock ANSI_VAR_FONT with its height multiplied by 20 (its pixels as
// twips) or set to `height`, and width 0.
LOGFONT caption_font();
LOGFONT stock_face_font(int height);

// The height of a caption bar: SM_CYCAPTION + 1 pixels in twips.
int caption_bar_height();
// The object's name centred on one line in the bar, on a transparent
// background in the caption font.
void print_caption(HDC hdc, const RECT& bar, const FormObject& object);

// The object's data text; empty when it has none.
std::string object_data_text(const FormObject& object);

// DrawText of the whole text into the rectangle.
void print_face_text(HDC hdc, const std::string& text, RECT rect, UINT format);

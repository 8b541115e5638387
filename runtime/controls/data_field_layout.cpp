// The layout of a Data Field's label and value inside its rectangle, for
// the screen (fonts from the GdiCache) and for the printer (fonts made for
// the printer's units, and the dialog base unit scaled to them).
//
// The value takes one line of the value font (its height plus external
// leading plus 1): at the bottom (16), at the top (32) or centred (64, 128,
// 4096); any other code leaves the rectangle whole. A label on the left
// (64) or the right (128) takes its measured width and one dialog base unit
// of gap from the value, which keeps at least one base unit however wide
// the label is.
#include "controls/data_field.h"

#include <algorithm>

namespace {

constexpr int TWIPS_PER_INCH = 1440;

int16_t clamp16(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

// Where a layout's fonts and units come from.
struct LayoutDevice {
    bool is_printer;
    int units_per_inch; // the printer's logical units per inch

    HFONT font(const LOGFONT& twips) const
    {
        if (!is_printer)
            return static_cast<HFONT>(get_cached_gdi_object(&twips, GdiTable::Fonts));
        LOGFONT scaled = twips;
        scaled.lfHeight = clamp16(MulDiv(twips.lfHeight, units_per_inch, TWIPS_PER_INCH));
        scaled.lfWidth = 0;
        return CreateFontIndirect(&scaled);
    }
    void release(HFONT font) const
    {
        if (is_printer)
            DeleteObject(font);
        else
            release_cached_gdi_object(font, GdiTable::Fonts);
    }
    int base_unit() const
    {
        int unit = LOWORD(GetDialogBaseUnits());
        return is_printer ? MulDiv(unit, units_per_inch, screen_dpi_x) : unit;
    }
};

bool is_one_line_layout(WORD layout)
{
    return layout == FIELD_LAYOUT_VALUE_BELOW || layout == FIELD_LAYOUT_VALUE_ABOVE ||
           layout == FIELD_LAYOUT_LABEL_LEFT || layout == FIELD_LAYOUT_LABEL_RIGHT ||
           layout == FIELD_LAYOUT_VALUE_ONLY;
}

int line_height(HDC hdc, HFONT font)
{
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(hdc, &metrics);
    SelectObject(hdc, old);
    return metrics.tmHeight + metrics.tmExternalLeading + 1;
}

void place_value_line(RECT* value, WORD layout, int line)
{
    switch (layout) {
    case FIELD_LAYOUT_VALUE_BELOW: value->top = clamp16(std::max<int>(value->top, value->bottom - line)); break;
    case FIELD_LAYOUT_VALUE_ABOVE: value->bottom = clamp16(std::min<int>(value->bottom, value->top + line)); break;
    default: {
        int height = value->bottom - value->top;
        value->top = clamp16(value->top + std::max(0, (height - line) / 2));
        value->bottom = clamp16(std::min<int>(value->bottom, value->top + line));
    }
    }
    if (value->bottom - value->top < line) {
        value->top = clamp16(value->top - 1);
        value->bottom = clamp16(value->bottom + 1);
    }
}

// The label's width as the label font draws it: word breaks within half
// the value's width, or one line when the label's format says so.
int label_width(HDC hdc, const FieldValue& field, const std::string& label, const RECT& value,
                const LayoutDevice& device)
{
    HFONT font = device.font(field.label.font);
    HGDIOBJ old = font ? SelectObject(hdc, font) : 0;
    bool is_single_line = (field.label.draw_text_format & DT_SINGLELINE) != 0;
    UINT format = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | (is_single_line ? DT_SINGLELINE : DT_WORDBREAK);
    RECT measured{0, 0, clamp16((value.right - value.left) / 2), 0};
    DrawText(hdc, label.c_str(), -1, &measured, format);
    if (font) {
        SelectObject(hdc, old);
        device.release(font);
    }
    return measured.right - measured.left;
}

void place_label_beside(RECT* value, RECT* label, WORD layout, int width, int unit)
{
    if (layout == FIELD_LAYOUT_LABEL_RIGHT) {
        value->right = clamp16(std::max(value->right - width - unit, value->left + unit));
        label->left = clamp16(std::max<int>(label->left, label->right - width));
    } else {
        value->left = clamp16(std::min(value->right - unit, value->left + width + unit));
        label->right = clamp16(std::min<int>(label->left + width, label->right));
    }
}

// Lays out the value (in place) and the label; returns the value font, 0
// (both rectangles left alone) when none can be had.
HFONT lay_out(HDC hdc, const FieldValue& field, RECT* value, RECT* label, HGLOBAL label_text,
              const LayoutDevice& device)
{
    HFONT font = device.font(field.value_style.font);
    if (!font)
        return 0;
    *label = *value;
    WORD layout = field.layout;
    if (!is_one_line_layout(layout))
        return font;
    place_value_line(value, layout, line_height(hdc, font));
    std::string text = text_of_handle(label_text);
    bool is_beside = layout == FIELD_LAYOUT_LABEL_LEFT || layout == FIELD_LAYOUT_LABEL_RIGHT;
    if (is_beside && !text.empty())
        place_label_beside(value, label, layout, label_width(hdc, field, text, *value, device), device.base_unit());
    return font;
}

constexpr LayoutDevice SCREEN{false, 0};

} // namespace

HFONT layout_field_text(HDC hdc, const FieldValue& field, RECT* value_rect, RECT* label_rect, HGLOBAL label_text)
{
    return lay_out(hdc, field, value_rect, label_rect, label_text, SCREEN);
}

void layout_field_value_rect(HDC hdc, const FieldValue& field, RECT* value_rect, HGLOBAL label_text)
{
    RECT label{};
    if (HFONT font = lay_out(hdc, field, value_rect, &label, label_text, SCREEN))
        SCREEN.release(font);
}

HFONT layout_field_text_for_print(HDC hdc, const FieldValue& field, RECT* value_rect, RECT* label_rect,
                                  HGLOBAL label_text, int units_per_inch)
{
    return lay_out(hdc, field, value_rect, label_rect, label_text, {true, units_per_inch});
}

// The objects of a form drawn in twips during a band (see form_printing.h):
// which objects a band draws, and the printed face of each kind. Rectangles
// and the border widths of styles, held in screen pixels, are converted
// with the screen's resolution; font heights are twips already.
//
// The record is locked only while an object is copied out of it, and each
// object is drawn from its copy. Brushes and pens made for an object are
// deleted before the next one.
#include "shell/form_printing.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "shell/fill_brush.h"
#include "shell/form_painting.h"
#include "shell/object_drawing.h"
#include "shell/print_face_tools.h"

#include "win/metafile.h"

namespace {

// A Round Rectangle's corner ellipse: a quarter inch.
constexpr int16_t ROUND_CORNER_TWIPS = TWIPS_PER_INCH / 4;
// The gap between a shape's border and its text, in screen pixels.
constexpr int SHAPE_TEXT_MARGIN = 2;
// The gap between a Data Field's border and its value, in screen pixels.
constexpr int FIELD_VALUE_MARGIN = 1;

// The border width of a style, in twips.
int border_width_twips(const ObjectStyle& style) { return print_twips_x(style.border_pen.lopnWidth.x); }

void shrink(RECT* rect, int pixels, int twips)
{
    InflateRect(rect, -(print_twips_x(pixels) + twips), -(print_twips_y(pixels) + twips));
}

bool copy_object(HGLOBAL record, int index, FormObject* object)
{
    LockedBlock<FormRecord> form{record};
    if (!form || index < 0 || index >= form->object_count)
        return false;
    *object = form_objects(form.get())[index];
    return true;
}

// Rectangle, Round Rectangle, Ellipse, Line and any kind code that has no
// face of its own, and the text inside the border.
void print_shape(HDC hdc, HINSTANCE instance, const FormObject& object, const RECT& r)
{
    LockedBlock<ObjectStyle> style{object.style};
    if (!style || style.size() < sizeof(ObjectStyle))
        return;
    int w = border_width_twips(*style);
    draw_shape_figure(hdc, instance, *style, static_cast<ObjectKind>(object.kind), object.sub_kind, r, w,
                      POINT{ROUND_CORNER_TWIPS, ROUND_CORNER_TWIPS}, print_framed_rect);
    if (object.data) {
        RECT text = r;
        shrink(&text, SHAPE_TEXT_MARGIN, w);
        print_object_text(hdc, object.data, text, object.style, FALSE);
    }
}

// Lines reach past their rectangle by half their pen, and a band may hold
// nothing but a stretch of one: every band draws them.
bool meets_band(const FormObject& object, const RECT& rect)
{
    RECT overlap;
    return static_cast<ObjectKind>(object.kind) == ObjectKind::Line || IntersectRect(&overlap, &rect, &band_rect);
}

} // namespace

void print_object(HDC hdc, HINSTANCE instance, HGLOBAL record, int index, const RECT& rect)
{
    FormObject object;
    if (!copy_object(record, index, &object))
        return;
    switch (static_cast<ObjectKind>(object.kind)) {
    case ObjectKind::EditBox:
    case ObjectKind::InputBox: print_edit_box(hdc, rect, object); return;
    case ObjectKind::Table: print_table(hdc, rect, object); return;
    case ObjectKind::Button: print_button(hdc, record, index, rect, object); return;
    case ObjectKind::ListBox: print_list_box(hdc, record, index, rect, object); return;
    case ObjectKind::ComboBox: print_combo_box(hdc, rect, object); return;
    case ObjectKind::OptionList: print_option_list(hdc, rect, object); return;
    case ObjectKind::CustomControl: print_custom_control(hdc, rect, object); return;
    case ObjectKind::PictureTextBox:
        if (object.data)
            print_picture_object(hdc, record, index, rect);
        else
            FrameRect(hdc, &rect, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        return;
    // Groups, the Main object and panels have no face; the grid of an
    // Extended Table prints nothing.
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::Panel:
    case ObjectKind::LockedGroup:
    case ObjectKind::ExtendedTable: return;
    // In the pen and brush the DC holds: a thin black outline, white inside.
    case ObjectKind::ScrollBar: Rectangle(hdc, rect.left, rect.top, rect.right, rect.bottom); return;
    case ObjectKind::DataField: print_field(hdc, instance, object, rect); return;
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line: break;
    }
    print_shape(hdc, instance, object, rect);
}

void draw_form_objects(HDC hdc, HINSTANCE instance, HGLOBAL record)
{
    int count;
    {
        LockedBlock<FormRecord> form{record};
        count = form ? form->object_count : 0;
    }
    for (int i = 0; i < count && !print_cancelled; ++i) {
        FormObject object;
        if (!copy_object(record, i, &object))
            return;
        RECT rect = rect_to_twips(object.rect, screen_dpi_x, screen_dpi_y);
        if (!meets_band(object, rect))
            continue;
        set_twips_mapping(hdc);
        if (!(object.flags & OBJECT_HIDDEN))
            print_object(hdc, instance, record, i, rect);
    }
}

void print_picture_object(HDC hdc, HGLOBAL record, int index, const RECT& rect)
{
    FormObject object;
    if (!copy_object(record, index, &object))
        return;
    switch (picture_kind(object.sub_kind)) {
    case PICTURE_BITMAP:
        if (band_takes_graphics)
            print_bitmap(hdc, static_cast<HBITMAP>(object.data), static_cast<HPALETTE>(object.auxiliary), rect.left,
                         rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE, SRCCOPY);
        return;
    case PICTURE_METAFILE: play_metafile_picture(hdc, object.data, rect); return;
    }
    BOOL no_prefix = static_cast<ObjectKind>(object.kind) == ObjectKind::Button ? FALSE : TRUE;
    int saved = SaveDC(hdc);
    print_object_text(hdc, object.data, rect, object.style, no_prefix);
    RestoreDC(hdc, saved);
}

void print_field(HDC hdc, HINSTANCE instance, const FormObject& object, const RECT& rect)
{
    LockedBlock<FieldValue> field{object.style};
    if (!field || field.size() < sizeof(FieldValue))
        return;
    HGDIOBJ old_brush;
    HBRUSH fill = select_fill_brush(hdc, instance, field->label, POINT{rect.left, rect.top}, &old_brush);
    print_framed_rect(hdc, rect, fill, field->label);
    SelectObject(hdc, old_brush);
    delete_fill_brush(fill, field->label);

    RECT inner = rect;
    shrink(&inner, FIELD_VALUE_MARGIN, border_width_twips(field->label));
    RECT label{};
    if (!draw_field_value(hdc, &inner, &label, *field, object.data, DrawingUnits::Twips))
        return;
    if (object.data && field->layout != FIELD_LAYOUT_VALUE_ONLY)
        print_object_text(hdc, object.data, label, object.style, FALSE);
}

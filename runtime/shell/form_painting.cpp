// WM_PAINT and WM_DRAWITEM of form windows (see form_painting.h). The
// record is locked for the length of each call; the fonts, brushes and pens
// made for a drawing are deleted before the drawing returns, except the
// Data Field value font, which comes from the GdiCache and is released.
#include "shell/form_painting.h"

#include "shell/fill_brush.h"
#include "shell/form_events.h"
#include "forms/forms.h"
#include "shell/form_view.h"
#include "shell/gdi_cache.h"
#include "shell/object_drawing.h"
#include "controls/controls.h"
#include "shell/runtime_state.h"

#include "win/gdi_bitmaps.h"
#include "win/metafile.h"

namespace {

// Kept in the object's sub_kind word, which draw_picture_object also reads through picture_kind,
// so it is tested and cleared with masks and the word is not overwritten.
constexpr WORD BUTTON_CHECKED = 0x1000;

// The program whose resources hold the fill patterns: the form window's.
HINSTANCE program_instance(HWND form_window) { return GetWindowWord(form_window, GWW_HINSTANCE); }

ObjectKind kind_of(const FormObject& object) { return static_cast<ObjectKind>(object.kind); }

bool is_hidden(const FormObject& object) { return (object.flags & OBJECT_HIDDEN) != 0; }

// An object with an empty rectangle counts as exposed by every paint.
bool is_exposed(const FormObject& object, const RECT& logical_paint)
{
    RECT overlap;
    // IntersectRect yields FALSE for a rectangle without area. Without the IsRectEmpty test, an
    // object whose top equals its bottom, such as a level line, would never be drawn.
    return IsRectEmpty(&object.rect) || IntersectRect(&overlap, &object.rect, &logical_paint);
}

// The tables' contents change beneath their controls, so the first pass
// repaints the exposed ones; other controls repaint themselves.
bool is_table_kind(ObjectKind kind) { return kind == ObjectKind::Table || kind == ObjectKind::ExtendedTable; }

// Runs under the lock paint_form_window holds, since the new handles are stored in the record
// itself. Missing controls are made whether or not they are exposed or hidden; logical_paint
// matters just for repainting tables.
void create_controls(HWND form_window, FormRecord* form, const RECT& logical_paint)
{
    FormObject* objects = form_objects(form);
    POINT origin = form_mapping_origin(*form);
    for (int i = 0; i < form->object_count; ++i) {
        FormObject& object = objects[i];
        if (!is_control_kind(object.kind))
            continue;
        if (object.control) {
            if (is_table_kind(kind_of(object)) && is_exposed(object, logical_paint) && !is_hidden(object))
                InvalidateRect(object.control, nullptr, TRUE);
            continue;
        }
        // The object's rectangle is logical while a child window is placed in client coordinates.
        // The offset is applied to a copy, so the record keeps its logical values: with an origin
        // of (0, 100), a top of 150 becomes 50.
        RECT device = object.rect;
        OffsetRect(&device, -origin.x, -origin.y);
        // A failed creation leaves the handle null, so the next paint tries this object again.
        object.control = create_object_control(object, form_window, device, FALSE);
        if (object.control)
            stack_object_control(objects, form->object_count, i);
    }
}

// Shapes: Rectangle, Round Rectangle, Ellipse, Line and any kind code that
// is not known to have a face of its own.
void draw_shape(HDC hdc, HINSTANCE instance, const FormObject& object)
{
    LockedBlock<ObjectStyle> style{object.style};
    if (!style || style.size() < sizeof(ObjectStyle))
        return;
    const RECT& r = object.rect;
    int w = style->border_pen.lopnWidth.x;
    // Any kind code without a face of its own is drawn as a shape; only the
    // four shapes draw a figure.
    POINT quarter_inch{static_cast<int16_t>(screen_dpi_x / 4), static_cast<int16_t>(screen_dpi_y / 4)};
    // The quarter inch follows the screen's resolution: at 96 dpi it is 24 by 24.
    draw_shape_figure(hdc, instance, *style, kind_of(object), object.sub_kind, r, w, quarter_inch, draw_framed_rect);

    if (object.data) {
        RECT text = r;
        // Keeps the text clear of the border. With a pen width of 1, a rectangle running from 10
        // to 110 shrinks by 3 on both sides to 13 and 107, and the right edge then moves in once
        // more to 106.
        InflateRect(&text, -(w + 2), -(w + 2));
        text.right = static_cast<int16_t>(text.right - 1);
        draw_object_text(hdc, object.data, text, object.style, FALSE);
    }
}

// A Data Field: its framed background, its value and its label.
void draw_data_field(HDC hdc, HINSTANCE instance, const FormObject& object)
{
    // A Data Field's style handle holds a FieldValue, not a bare ObjectStyle; the frame's fill and
    // border pen come from its label member. The size test keeps a smaller block from being read
    // past its end.
    LockedBlock<FieldValue> field{object.style};
    if (!field || field.size() < sizeof(FieldValue))
        return;
    HBRUSH fill = make_fill_brush(instance, field->label);
    HGDIOBJ old_brush = SelectObject(hdc, fill);
    draw_framed_rect(hdc, object.rect, fill, field->label);
    // The old brush goes back first, because a brush must not be deleted while it is selected into
    // a DC.
    SelectObject(hdc, old_brush);
    delete_fill_brush(fill, field->label);

    RECT inner = object.rect;
    int inset = field->label.border_pen.lopnWidth.x + 2;
    InflateRect(&inner, -inset, -inset);
    inner.right = static_cast<int16_t>(inner.right - 1);
    RECT label{};
    // The value comes before the label because this call fills in the label rectangle and sets
    // field->layout, both of which are used below. When it fails, the label is left out too.
    if (!draw_field_value(hdc, &inner, &label, *field, object.data))
        return;
    if (object.data && field->layout != FIELD_LAYOUT_VALUE_ONLY)
        draw_object_text(hdc, object.data, label, object.style, FALSE);
}

// Groups, the Main object and panels have no face; controls paint themselves.
bool has_no_face(const FormObject& object)
{
    // A kind not excluded here, and not handled earlier in draw_object, goes to draw_shape, which
    // reads its style handle as an ObjectStyle.
    ObjectKind kind = kind_of(object);
    return is_control_kind(object.kind) || is_group_kind(object.kind) || kind == ObjectKind::MenuItem ||
           kind == ObjectKind::Panel;
}

void draw_object(HWND form_window, HDC hdc, int index, const FormObject& object)
{
    if (kind_of(object) == ObjectKind::PictureTextBox) {
        // An empty box still shows its extent as a grey frame.
        if (object.data)
            draw_picture_object(form_window, hdc, index, object.rect);
        else
            FrameRect(hdc, &object.rect, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    } else if (kind_of(object) == ObjectKind::DataField) {
        draw_data_field(hdc, program_instance(form_window), object);
    } else if (!has_no_face(object)) {
        draw_shape(hdc, program_instance(form_window), object);
    }
}

// The layout code of a Data Field, from its label's format flags.
WORD field_layout_code(UINT label_format)
{
    // DT_TOP and DT_LEFT are zero and cannot be tested, so they are what remains when the other
    // flags are absent. The vertical flags are judged first, and the horizontal ones count just
    // for a vertically centred label: DT_VCENTER with DT_RIGHT gives the label on the right, but
    // DT_RIGHT alone means a label at the top and so the value below.
    if (label_format & DT_BOTTOM)
        return FIELD_LAYOUT_VALUE_ABOVE;
    if (!(label_format & DT_VCENTER))
        return FIELD_LAYOUT_VALUE_BELOW;
    if (label_format & DT_RIGHT)
        return FIELD_LAYOUT_LABEL_RIGHT;
    if (label_format & DT_CENTER)
        return FIELD_LAYOUT_VALUE_ONLY;
    return FIELD_LAYOUT_LABEL_LEFT;
}

} // namespace

void stack_object_control(FormObject* objects, int count, int index)
{
    FormObject& object = objects[index];
    HWND insert_after = HWND_TOP;
    // SetWindowPos puts a window beneath the one named. If objects 0 and 3 have controls and
    // object 1 gets one, it goes directly beneath that of object 3, so a control made late still
    // lands in its place.
    for (int later = index + 1; later < count; ++later) {
        if (objects[later].control) {
            insert_after = objects[later].control;
            break;
        }
    }
    SetWindowPos(object.control, insert_after, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (is_hidden(object) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
    if (kind_of(object) == ObjectKind::Button && (object.sub_kind & BUTTON_CHECKED)) {
        SendMessage(object.control, BM_SETCHECK, 1, 0);
        // This changes the caller's record, so a control made again for the same object does not
        // get a second BM_SETCHECK from this bit.
        object.sub_kind &= static_cast<WORD>(~BUTTON_CHECKED);
    }
}

BOOL draw_field_value(HDC hdc, RECT* rect, RECT* label_rect, FieldValue& field, HGLOBAL label_text,
                      DrawingUnits units)
{
    // Worked out afresh on each call and written into the caller's field, where draw_data_field
    // reads it afterwards.
    field.layout = field_layout_code(field.label.draw_text_format);
    int saved = SaveDC(hdc);
    bool is_twips = units == DrawingUnits::Twips;
    HFONT font = is_twips ? layout_field_text_for_print(hdc, field, rect, label_rect, label_text, TWIPS_PER_INCH)
                          : layout_field_text(hdc, field, rect, label_rect, label_text);
    if (!font) {
        RestoreDC(hdc, saved);
        return FALSE;
    }
    SelectObject(hdc, font);
    UINT format = field.value_style.draw_text_format;
    // Beside a label, the value's own alignment flags are dropped for a single line; a value
    // standing alone keeps its stored format. Integers and reals get DT_RIGHT in either case.
    if (field.layout != FIELD_LAYOUT_VALUE_ONLY)
        format = DT_SINGLELINE;
    format |= DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK;
    auto type = static_cast<FieldValueType>(field.value_type);
    if (type == FieldValueType::Integer || type == FieldValueType::Real)
        format |= DT_RIGHT;
    SetBkMode(hdc, field.value_style.text_bk_mode);
    SetBkColor(hdc, field.value_style.text_bk_color);
    if (HeapBlock text = field_value_to_text(field, TRUE)) {
        const char* chars = heap_text(text);
        // An empty value draws nothing, but its block must still be freed, and the function still
        // returns TRUE so that the label gets drawn.
        if (chars && chars[0])
            draw_text_with_effects(hdc, chars, *rect, format, field.value_style, units);
        main_heap_free(text);
    }
    // Takes the font out of the DC along with the background settings, so it must come before the
    // font is deleted or released. The twips font belongs to this call, whereas the screen font is
    // shared through the cache and must not be deleted here.
    RestoreDC(hdc, saved);
    if (is_twips)
        DeleteObject(font);
    else
        release_cached_gdi_object(font, GdiTable::Fonts);
    return TRUE;
}

void draw_picture_object(HWND form_window, HDC hdc, int index, const RECT& rect)
{
    // A copy, so that this function's own lock ends before the drawing starts. The handles in it
    // still belong to the object and are not freed here.
    FormObject object;
    {
        LockedBlock<FormRecord> form{form_window_record(form_window)};
        if (!form || index < 0 || index >= form->object_count)
            return;
        object = form_objects(form.get())[index];
    }
    switch (picture_kind(object.sub_kind)) {
    case PICTURE_BITMAP: {
        HCURSOR previous = show_wait_cursor();
        draw_bitmap_fitted(hdc, static_cast<HBITMAP>(object.data), static_cast<HPALETTE>(object.auxiliary), rect.left,
                           rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE, SRCCOPY);
        restore_cursor(previous);
        return;
    }
    case PICTURE_METAFILE: play_metafile_picture(hdc, object.data, rect); return;
    }
    // Reached for any picture kind other than bitmap and metafile, whose data is then taken as
    // text. A Button leaves prefix handling on, so that an ampersand can mark its access key.
    BOOL no_prefix = kind_of(object) == ObjectKind::Button ? FALSE : TRUE;
    draw_object_text(hdc, object.data, rect, object.style, no_prefix);
}

void paint_form_window(HWND form_window)
{
    PAINTSTRUCT paint;
    // Called before the record is checked, because BeginPaint validates the update region; without
    // it Windows would go on sending WM_PAINT. For the same reason no path returns before
    // EndPaint.
    HDC hdc = BeginPaint(form_window, &paint);
    {
        LockedBlock<FormRecord> form{form_window_record(form_window)};
        if (form) {
            POINT origin = form_mapping_origin(*form);
            RECT logical_paint = paint.rcPaint;
            // Turns the client rectangle into logical coordinates for comparison with the objects:
            // with an origin of (0, 100), a strip from 0 to 50 becomes 100 to 150.
            OffsetRect(&logical_paint, origin.x, origin.y);
            create_controls(form_window, form.get(), logical_paint);
            set_form_mapping(hdc, origin.x, origin.y);
            const FormObject* objects = form_objects(form.get());
            for (int i = 0; i < form->object_count; ++i) {
                if (is_exposed(objects[i], logical_paint) && !is_hidden(objects[i]))
                    draw_object(form_window, hdc, i, objects[i]);
            }
        }
    }
    // Raised after the lock has ended but before EndPaint, while the DC in the paint structure is
    // still valid, so what the event draws lies over the objects.
    raise_paint_event(form_window, paint);
    EndPaint(form_window, &paint);
}

int draw_button_item(HWND form_window, const DRAWITEMSTRUCT* item)
{
    if (item->CtlType != ODT_BUTTON)
        return 0;
    FormObject object;
    int index;
    {
        LockedBlock<FormRecord> form{form_window_record(form_window)};
        index = form ? find_object_index(form.get(), static_cast<WORD>(item->CtlID)) : -1;
        if (index < 0)
            return 0;
        object = form_objects(form.get())[index];
    }
    // Returns 1 although nothing is drawn: the item does belong to an object.
    if (!object.style || !object.control)
        return 1;
    RECT client;
    GetClientRect(object.control, &client);
    int w;
    {
        LockedBlock<ObjectStyle> style{object.style};
        if (!style || style.size() < sizeof(ObjectStyle))
            return 1;
        // Kept beyond the style lock, since the insets of all three actions below depend on it.
        w = style->border_pen.lopnWidth.x;
        if (item->itemAction & ODA_DRAWENTIRE)
            draw_button_face(item->hDC, *style, client);
    }
    if (item->itemAction & ODA_DRAWENTIRE) {
        RECT inside = client;
        InflateRect(&inside, -(w + 2), -(w + 2));
        if (object.data)
            draw_picture_object(form_window, item->hDC, index, inside);
    }
    // Inverting is its own undoing: Windows sends ODA_SELECT when the selection state changes, so
    // pressing inverts the inside and releasing restores it without a look at itemState. The
    // rectangle must therefore be the same both times.
    if (item->itemAction & ODA_SELECT) {
        RECT inside = client;
        InflateRect(&inside, -(w + 2), -(w + 2));
        InvertRect(item->hDC, &inside);
    }
    if (item->itemAction & ODA_FOCUS) {
        RECT inside = client;
        // Two pixels further in than the content. With a border of 1 and a client area of 80 by
        // 24, the content spans 3,3 to 77,21 and the focus frame 5,5 to 75,19. DrawFocusRect works
        // by XOR, so a second call at the same place removes the frame.
        InflateRect(&inside, -(w + 4), -(w + 4));
        DrawFocusRect(item->hDC, &inside);
    }
    return 1;
}

// New object records made in code: an object appended to a form record with
// its kind's default properties, as pasting and copying between forms and
// the scripts' object creation need them (see data_access.h).
#include "data/data_access.h"

#include "controls/controls.h"
#include "object_styles.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include "win/gdi.h"
#include "win/kernel_system.h"
#include "win/kernel_text.h"

#include <cstring>

namespace {

constexpr COLORREF LABEL_COLOR = RGB(0, 0, 128);
constexpr COLORREF VALUE_COLOR = RGB(0, 0, 0);
constexpr COLORREF BORDER_COLOR = RGB(128, 128, 128);
constexpr COLORREF BACK_COLOR = RGB(192, 192, 192);
constexpr COLORREF WHITE = 0x00FFFFFF;
constexpr WORD FILL_HOLLOW = 41;
constexpr WORD FILL_SOLID = 42;
constexpr WORD TEXT_FORMAT_SINGLE_LINE = 0x20;
constexpr DWORD LABEL_FRAME_WORD = 0x0F010004;
constexpr WORD NEW_FIELD_MAX_LENGTH = 255;

// The font of new objects: the ANSI variable font at 8 points on the
// screen, its height in twips.
LOGFONT default_object_font()
{
    LOGFONT font{};
    GetObject(GetStockObject(ANSI_VAR_FONT), sizeof font, &font);
    font.lfHeight = static_cast<int16_t>(-(screen_dpi_y * 8 / 72));
    font.lfWidth = 0;
    DWORD version = GetVersion();
    bool windows_30 = LOBYTE(LOWORD(version)) == 3 && HIBYTE(LOWORD(version)) < 10;
    lstrcpy(font.lfFaceName, windows_30 ? "Helv" : "MS Sans Serif");
    font.lfHeight = static_cast<int16_t>(pixels_to_twips(font.lfHeight, screen_dpi_y));
    return font;
}

void set_default_head(ObjectStyle& head, COLORREF text_color, WORD text_format, WORD fill)
{
    head.text_effects = 0;
    head.frame_style = 0;
    head.font = default_object_font();
    head.text_bk_mode = 1;
    head.text_bk_color = WHITE;
    head.text_color = text_color;
    head.draw_text_format = text_format;
    head.border_pen.lopnStyle = 0;
    head.border_pen.lopnWidth.x = 1;
    head.border_pen.lopnWidth.y = 0;
    head.border_pen.lopnColor = BORDER_COLOR;
    head.pattern_bk_color = WHITE;
    head.fill_color = BACK_COLOR;
    head.fill_pattern = fill;
}

HGLOBAL new_shape_style()
{
    HGLOBAL block = GlobalAlloc(GHND, sizeof(ObjectStyle));
    if (LockedBlock<ObjectStyle> style{block})
        set_default_head(*style, LABEL_COLOR, 0, FILL_SOLID);
    return block;
}

HGLOBAL new_field_record()
{
    HGLOBAL block = GlobalAlloc(GHND, sizeof(FieldValue));
    LockedBlock<FieldValue> field{block};
    if (!field)
        return block;
    set_default_head(field->label, LABEL_COLOR, TEXT_FORMAT_SINGLE_LINE, FILL_HOLLOW);
    set_default_head(field->value_style, VALUE_COLOR, TEXT_FORMAT_SINGLE_LINE, FILL_HOLLOW);
    std::memcpy(&field->label.text_effects, &LABEL_FRAME_WORD, sizeof LABEL_FRAME_WORD);
    field->layout = FIELD_LAYOUT_VALUE_BELOW;
    field->value_type = FIELD_TEXT;
    field->max_length = NEW_FIELD_MAX_LENGTH;
    return block;
}

// The kind a new object gets: every kind keeps its code but the Selection,
// which becomes a Rectangle as every unknown code does.
WORD created_kind(WORD kind)
{
    bool keeps = find_object_kind(kind) && kind != static_cast<WORD>(ObjectKind::Selection);
    return keeps ? kind : static_cast<WORD>(ObjectKind::Rectangle);
}

// Gives the new object at the index its kind's properties; false when
// memory is short for a drawn object's style.
bool give_default_properties(HGLOBAL record, int index, WORD kind)
{
    bool is_control = is_control_kind(kind);
    if (is_control)
        init_object_properties(record, kind, static_cast<int16_t>(index));
    LockedBlock<FormRecord> form{record};
    FormObject& object = form_objects(form.get())[index];
    if (kind == static_cast<WORD>(ObjectKind::Button))
        object.flags |= OBJECT_CLICKABLE;
    if (is_control) {
        object.event_mask = kind == static_cast<WORD>(ObjectKind::InputBox) ? 3 : 1;
        // A kind without a style record of its own here stays without one.
        if (LockedBlock<ObjectStyle> style{object.style})
            set_default_head(*style, VALUE_COLOR, TEXT_FORMAT_SINGLE_LINE, FILL_SOLID);
        return true;
    }
    if (kind == static_cast<WORD>(ObjectKind::Group) || kind == static_cast<WORD>(ObjectKind::LockedGroup) ||
        kind == static_cast<WORD>(ObjectKind::Panel))
        return true;
    if (kind == static_cast<WORD>(ObjectKind::MenuItem)) {
        object.event_mask = 1;
        return true;
    }
    if (kind == static_cast<WORD>(ObjectKind::DataField)) {
        object.event_mask = 3;
        object.style = new_field_record();
        return object.style != 0;
    }
    object.style = new_shape_style();
    return object.style != 0;
}

// The kinds that go before the trailing run of controls.
bool placed_before_controls(WORD kind)
{
    return !is_control_kind(kind) && kind != static_cast<WORD>(ObjectKind::Group) &&
           kind != static_cast<WORD>(ObjectKind::LockedGroup) && kind != static_cast<WORD>(ObjectKind::DataField);
}

} // namespace

int create_object_record(HGLOBAL* record, WORD kind, const char* name, POINT top_left, POINT bottom_right,
                         BOOL hidden, int* index_out)
{
    int index = append_form_object(record, created_kind(kind), name ? name : "");
    if (index < 0)
        return -1;
    WORD id = 0;
    {
        LockedBlock<FormRecord> form{*record};
        FormObject& object = form_objects(form.get())[index];
        SetRect(&object.rect, top_left.x, top_left.y, bottom_right.x, bottom_right.y);
        if (hidden)
            object.flags |= OBJECT_HIDDEN;
        id = object.id;
    }
    WORD created = created_kind(kind);
    if (!give_default_properties(*record, index, created)) {
        delete_object_in_record(0, *record, index);
        return -1;
    }
    if (placed_before_controls(created))
        index = place_before_controls(*record, index);
    if (index_out)
        *index_out = index;
    return id;
}

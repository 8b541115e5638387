// Creation of object controls by kind, the style records of new objects, the
// lookup of an object from its control and the drag mark.
#include "controls/object_controls.h"

#include "controls/custom_control.h"
#include "controls/grid_cells.h"
#include "controls/option_list.h"
#include "controls/scroll_bar.h"
#include "controls/standard_controls.h"
#include "controls/table_store.h"
#include "controls/table_window.h"
#include "forms/forms.h"
#include "shell/shell.h"

#include <cstring>

// Gives new form objects their starting style records and turns objects into child windows of
// their form. One table of defaults serves both ends: init_object_properties copies a row into a
// fresh global block, and control_window_style falls back on the row when an object has no usable
// record. create_object_control picks the creator by kind, then applies the record's font. The
// control procedure comes back through find_object_by_control and set_drag_mark, which lock the
// form record and work on its object array.
WORD key_events_enabled = 0;

namespace {

// The control kinds' style records as init_object_properties makes them, and
// the window style of a control whose object has no record.
//   X(kind, record size, window style, option words 91, 93, 95, 99, default window style)
#define FOR_EACH_CONTROL_STYLE(X)                                                      \
    X(EditBox, sizeof(EditBoxStyle), 0x40B100C4, 1, 1, 1, 0, 0x40810004)               \
    X(InputBox, sizeof(InputBoxStyle), 0x00000000, 1, 0, 0, 255, 0x00000000)           \
    X(Button, sizeof(ButtonStyle), 0x40010000, 0, 0, 0, 0, 0x40010000)                 \
    X(ListBox, sizeof(ListBoxStyle), 0x40A10183, 0, 0, 0, 1, 0x40A10183)               \
    X(ComboBox, sizeof(ComboBoxStyle), 0x40210003, 1, 1, 0, 0, 0x40210003)             \
    X(ScrollBar, sizeof(ScrollBarStyle), 0x40010000, 0, 0, 0, 0, 0x40010000)           \
    X(OptionList, sizeof(OptionListStyle), 0x40810000, 0, 0, 0, 0, 0x40810000)         \
    X(CustomControl, sizeof(CustomControlStyle), 0x40800000, 0, 0, 0, 0, 0x40800000)   \
    X(ExtendedTable, sizeof(GridStyle), GRID_WINDOW_STYLE, 0, 0, 0, 0, GRID_WINDOW_STYLE)

// window_style goes into a new record, while default_window_style serves an object without one,
// and the two can differ. An Edit Box record gets 0x40B100C4, the fallback is 0x40810004, which
// lacks both scroll bars and the auto-scroll bits.
struct ControlStyleDefaults {
    ObjectKind kind;
    DWORD record_size;
    DWORD window_style;
    WORD option_91;
    WORD option_93;
    WORD option_95;
    WORD option_99;
    DWORD default_window_style;
};

constexpr ControlStyleDefaults control_style_defaults[] = {
#define X(kind, size, style, o91, o93, o95, o99, default_style) \
    {ObjectKind::kind, size, style, o91, o93, o95, o99, default_style},
    FOR_EACH_CONTROL_STYLE(X)
#undef X
};

// The maximum length of a new Input Box.
constexpr WORD NEW_INPUT_BOX_MAX_LENGTH = 255;

// Returns null for a kind without a row, such as Table, so callers must test the result.
const ControlStyleDefaults* find_style_defaults(WORD kind)
{
    for (const auto& d : control_style_defaults)
        if (static_cast<WORD>(d.kind) == kind)
            return &d;
    return nullptr;
}

// Returns a handle that the caller must store, or 0 when the block cannot be allocated or locked.
HGLOBAL new_style_record(const ControlStyleDefaults& d)
{
    // GHND zero-fills the block, so every field not set below, the font included, starts as zero.
    HGLOBAL block = GlobalAlloc(GHND, d.record_size);
    LockedBlock<ControlStyle> style(block);
    if (!style)
        return 0;
    style->window_style = d.window_style;
    style->option_91 = d.option_91;
    style->option_93 = d.option_93;
    style->option_95 = d.option_95;
    style->option_99 = d.option_99;
    // Only the Input Box record has this field beyond the common layout; its row's record_size
    // makes room for it.
    if (d.kind == ObjectKind::InputBox)
        reinterpret_cast<InputBoxStyle*>(style.get())->max_length = NEW_INPUT_BOX_MAX_LENGTH;
    return block;
}

HWND create_control_of_kind(FormObject& object, HWND form_window, const RECT& r, BOOL show)
{
    LPCSTR name = heap_text(object.name);
    // Some creators take width and height, others the right and bottom edges. A rectangle from
    // (10, 20) to (110, 50) goes to create_button as 100 by 30, but to create_scroll_bar as right
    // 110, bottom 50.
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    switch (static_cast<ObjectKind>(object.kind)) {
    case ObjectKind::EditBox: return create_edit_box(name, r.left, r.top, width, height, form_window, show, object.id);
    case ObjectKind::InputBox:
        return create_input_box_control(object, form_window, r.left, r.top, r.right, r.bottom, show);
    case ObjectKind::Button: return create_button(name, r.left, r.top, width, height, form_window, show, object.id);
    case ObjectKind::ListBox: return create_list_box(name, r.left, r.top, width, height, form_window, show, object.id);
    case ObjectKind::ComboBox:
        return create_combo_box(name, r.left, r.top, width, height, form_window, show, object.id);
    case ObjectKind::ScrollBar:
        return create_scroll_bar(object, form_window, r.left, r.top, r.right, r.bottom, show);
    case ObjectKind::OptionList:
        return create_option_list(object, form_window, r.left, r.top, r.right, r.bottom, show);
    case ObjectKind::CustomControl:
        return create_custom_control(object, form_window, r.left, r.top, r.right, r.bottom, show);
    case ObjectKind::Table:
        return create_table_window(name, r.left, r.top, width, height, form_window, show, object.id, object);
    case ObjectKind::ExtendedTable:
        return create_grid_window(object, form_window, r.left, r.top, width, height, show);
    // Kinds without a control.
    case ObjectKind::Selection:
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse:
    case ObjectKind::Line:
    case ObjectKind::PictureTextBox:
    case ObjectKind::Group:
    case ObjectKind::MenuItem:
    case ObjectKind::DataField:
    case ObjectKind::Panel:
    case ObjectKind::LockedGroup: return 0;
    }
    // Reached for a kind value that no case takes, for example from a damaged record.
    return 0;
}

// The table, the grid and the Input Box choose their fonts themselves.
bool takes_style_font(WORD kind)
{
    return kind != static_cast<WORD>(ObjectKind::Table) && kind != static_cast<WORD>(ObjectKind::ExtendedTable) &&
           kind != static_cast<WORD>(ObjectKind::InputBox);
}

void set_style_font(HWND control, HGLOBAL style_handle)
{
    LockedBlock<ObjectStyle> style(style_handle);
    if (!style || style.size() < sizeof(ObjectStyle))
        return;
    // The font comes from a shared cache. The common control procedure releases it again when
    // another font is set or the control is destroyed.
    HGDIOBJ font = get_cached_gdi_object(&style->font, GdiTable::Fonts);
    // The low word TRUE asks for a redraw. The high word must stay 0, because on_set_font reads a
    // nonzero one as a font for a grid's selection.
    if (font)
        SendMessage(control, WM_SETFONT, font, MAKELPARAM(TRUE, 0));
}

} // namespace

HWND create_object_control(FormObject& object, HWND form_window, const RECT& device_rect, BOOL show)
{
    HWND control = create_control_of_kind(object, form_window, device_rect, show);
    if (!control)
        return 0;
    // The font can only be sent once the window exists, and an object without a style record keeps
    // the control's own font.
    if (object.style && takes_style_font(object.kind))
        set_style_font(control, object.style);
    return control;
}

void init_object_properties(HGLOBAL record, WORD kind, int16_t index)
{
    // These three kinds build their records elsewhere and must be taken before the table lookup:
    // Custom Control and Extended Table also have rows, which here would give them a plain record.
    if (kind == static_cast<WORD>(ObjectKind::CustomControl)) {
        init_custom_control_style(record, index);
        return;
    }
    if (kind == static_cast<WORD>(ObjectKind::Table)) {
        init_table_style(record, index);
        return;
    }
    if (kind == static_cast<WORD>(ObjectKind::ExtendedTable)) {
        init_grid_style(record, index);
        return;
    }
    const ControlStyleDefaults* defaults = find_style_defaults(kind);
    if (!defaults || index < 0)
        return;
    LockedBlock<FormRecord> form(record);
    // Valid indexes run from 0 to object_count - 1; with three objects, index 3 is refused.
    if (!form || index >= form->object_count)
        return;
    // A failed allocation stores 0 here, and control_window_style then uses the kind's default.
    form_objects(form.get())[index].style = new_style_record(*defaults);
}

DWORD control_window_style(const FormObject& object)
{
    // A control is a child of its form whatever its record says: a style
    // without WS_CHILD (0, as an Input Box's record holds, or a popup's)
    // would make it a window of its own on the desktop.
    LockedBlock<ControlStyle> style(object.style);
    // The size test keeps a block shorter than ControlStyle from being read past its end. A stored
    // style of 0 becomes 0x40000000, plain WS_CHILD, and 0x80810000 becomes 0x40810000.
    if (style && style.size() >= sizeof(ControlStyle))
        return (style->window_style & ~static_cast<DWORD>(WS_POPUP)) | WS_CHILD;
    const ControlStyleDefaults* defaults = find_style_defaults(object.kind);
    return defaults ? defaults->default_window_style : 0;
}

int find_object_by_control(HWND form_window, HWND control, WORD* kind)
{
    *kind = 0;
    LockedBlock<FormRecord> form(form_window_record(form_window));
    // A null control is refused first, since it would otherwise match an object whose control
    // field is 0.
    if (!form || !control)
        return -1;
    const FormObject* objects = form_objects(form.get());
    // Walks the objects in order, so the cost grows with the form; object_control_proc therefore
    // looks up only for messages it handles.
    for (int i = 0; i < form->object_count; ++i) {
        if (objects[i].control == control) {
            *kind = objects[i].kind;
            return i;
        }
    }
    return -1;
}

void set_drag_mark(HGLOBAL record, int index, BOOL on)
{
    LockedBlock<FormRecord> form(record);
    // An index of -1, as find_object_by_control returns for an unknown control, ends here without
    // effect.
    if (!form || index < 0 || index >= form->object_count)
        return;
    WORD& mask = form_objects(form.get())[index].event_mask;
    // Only the DRAG_MARK bits change; the other event bits of the mask are kept.
    mask = on ? static_cast<WORD>(mask | DRAG_MARK) : static_cast<WORD>(mask & ~DRAG_MARK);
}

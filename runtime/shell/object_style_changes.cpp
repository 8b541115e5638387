// Style changes of form objects and their repaint (see object_style_changes.h).
#include "shell/object_style_changes.h"

#include "controls/controls.h"
#include "object_styles.h"
#include "forms/forms.h"
#include "shell/form_view.h"

#include "win/kernel_memory.h"
#include "win/user.h"

#include <cstring>

namespace {

// Both values go into the lopnStyle field of the border pen. set_object_border picks between them
// by width alone, so a pen without width also has a style that draws no line.
constexpr UINT PEN_SOLID = 0;
constexpr UINT PEN_NONE = 5;

// The object at the index of the form window with its style record locked;
// `style` is null when there is none (or the index is outside the objects).
class StyledObject {
public:
    // Two checks decide whether a style is offered: the object must be copied from the form, and
    // its style block must lock and be large enough. If either fails, style() answers null, the
    // one sign of failure that callers test.
    StyledObject(HWND form_window, int index)
    {
        if (index >= 0 && copy_form_object(form_window, index, &m_object))
            m_style = m_object.style ? static_cast<BYTE*>(GlobalLock(m_object.style)) : nullptr;
        // A block smaller than ObjectStyle would be read and written past its end. It is unlocked
        // here and the pointer cleared, so that the destructor does not unlock it a second time.
        if (m_style && GlobalSize(m_object.style) < sizeof(ObjectStyle)) {
            GlobalUnlock(m_object.style);
            m_style = nullptr;
        }
    }
    // Unlocks exactly when the constructor left a pointer, which keeps one unlock for one lock on
    // the early returns of the setters too.
    ~StyledObject()
    {
        if (m_style)
            GlobalUnlock(m_object.style);
    }
    // A copy would hold the same pointer and unlock the block twice.
    StyledObject(const StyledObject&) = delete;
    StyledObject& operator=(const StyledObject&) = delete;

    // The pointer is good only while this StyledObject lives; the setters therefore finish their
    // reads and writes inside its scope.
    ObjectStyle* style() const { return reinterpret_cast<ObjectStyle*>(m_style); }
    // A Data Field's value record, null for other kinds and short records.
    FieldValue* field() const
    {
        // A Data Field's style block may hold only the common style. The larger size is checked
        // before the same bytes are viewed as a FieldValue.
        bool is_field = m_object.kind == static_cast<WORD>(ObjectKind::DataField);
        return is_field && GlobalSize(m_object.style) >= sizeof(FieldValue) ? reinterpret_cast<FieldValue*>(m_style)
                                                                             : nullptr;
    }
    // The grid window of an Extended Table, 0 for other objects.
    HWND grid() const
    {
        return m_object.kind == static_cast<WORD>(ObjectKind::ExtendedTable) ? m_object.control : 0;
    }

private:
    // A copy of the object's entry, zeroed at first so that a failed copy leaves no style handle.
    // Changes reach the form through the style block it names, not through this copy.
    FormObject m_object{};
    BYTE* m_style = nullptr;
};

// Moves an Input Box control's text into the object's data and destroys
// the control, so that painting makes it again with the object's new style.
void take_input_box_text(HWND form_window, int index)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form || index >= form->object_count)
        return;
    FormObject& object = form_objects(form.get())[index];
    if (!object.control)
        return;
    // One byte more than the length is allocated for the terminator: a text of 5 characters takes
    // 6 bytes. GHND zeroes the block, so it is a valid empty text even before it is filled.
    int length = GetWindowTextLength(object.control);
    if (HGLOBAL text = GlobalAlloc(GHND, static_cast<DWORD>(length + 1))) {
        if (auto* chars = static_cast<char*>(GlobalLock(text))) {
            GetWindowText(object.control, chars, length + 1);
            GlobalUnlock(text);
        }
        // The old text is freed only once a new block exists; when the allocation fails, the
        // object keeps the data it had.
        if (object.data)
            GlobalFree(object.data);
        object.data = text;
    }
    // The record forgets the control before the window is destroyed, so code that runs during the
    // destruction finds no handle to a dying window.
    HWND control = object.control;
    object.control = 0;
    DestroyWindow(control);
}

} // namespace

void invalidate_object_style(HWND form_window, int index)
{
    // A copy taken before the control may be destroyed. After take_input_box_text its control
    // field is out of date, and only the index is used from there on.
    FormObject object;
    if (!copy_form_object(form_window, index, &object) || (object.flags & OBJECT_HIDDEN))
        return;
    if (object.kind == static_cast<WORD>(ObjectKind::InputBox))
        take_input_box_text(form_window, index);
    else if (object.control)
        InvalidateRect(object.control, nullptr, TRUE);
    invalidate_object(form_window, index);
}

WORD set_object_fill_pattern(HWND form_window, int index, WORD pattern)
{
    bool changed = false;
    {
        // The inner braces end the lock before the repaint below. The other setters follow the
        // same order, since the repaint can destroy a control window.
        StyledObject object(form_window, index);
        if (ObjectStyle* style = object.style()) {
            changed = style->fill_pattern != pattern;
            style->fill_pattern = pattern;
        }
    }
    if (changed)
        invalidate_object_style(form_window, index);
    return pattern;
}

COLORREF store_object_back_color(HWND form_window, int index, COLORREF color)
{
    COLORREF old = color;
    {
        StyledObject object(form_window, index);
        ObjectStyle* style = object.style();
        if (!style)
            return color;
        // The grid's answer is returned straight from here: the object's own style stays as it
        // was, and the repaint below is not reached.
        if (HWND grid = object.grid())
            return grid_set_back_color(grid, color);
        old = style->fill_color;
        style->fill_color = color;
    }
    invalidate_object_style(form_window, index);
    return old;
}

COLORREF set_object_back_color(HWND form_window, int index, COLORREF color)
{
    return store_object_back_color(form_window, index, color);
}

COLORREF store_object_text_color(HWND form_window, int index, COLORREF color, int second)
{
    COLORREF old = color;
    {
        StyledObject object(form_window, index);
        ObjectStyle* style = object.style();
        if (!style)
            return color;
        if (HWND grid = object.grid())
            return grid_set_text_color(grid, color);
        // The value colour is used only when it is asked for and the record is long enough for it.
        // A Data Field with a short record falls through to the common text colour.
        if (FieldValue* field = second == 1 ? object.field() : nullptr) {
            old = field->value_style.text_color;
            field->value_style.text_color = color;
        } else {
            old = style->text_color;
            style->text_color = color;
        }
    }
    invalidate_object_style(form_window, index);
    return old;
}

COLORREF set_object_text_color(HWND form_window, int index, COLORREF color)
{
    return store_object_text_color(form_window, index, color, 0);
}

int set_object_border(HWND form_window, int index, COLORREF color, int width)
{
    bool changed = false;
    {
        StyledObject object(form_window, index);
        ObjectStyle* style = object.style();
        // Two failures are told apart: for a width of 3, a negative index answers 3, and an object
        // without a style answers 0.
        if (!style)
            return index < 0 ? width : 0;
        // Starting from the stored pen keeps the parts that are not asked to change, the unused y
        // of the width among them, so the comparison below sees real changes only.
        LOGPEN pen = style->border_pen;
        if (color != NO_CHANGE)
            pen.lopnColor = color;
        if (width != -1) {
            // With width 2 the pen becomes 2 wide and solid; with 0 it gets the style that draws
            // nothing. The width is narrowed to 16 bits before it is stored.
            pen.lopnWidth.x = static_cast<int16_t>(width);
            pen.lopnStyle = width > 0 ? PEN_SOLID : PEN_NONE;
        }
        changed = std::memcmp(&pen, &style->border_pen, sizeof pen) != 0;
        style->border_pen = pen;
    }
    if (changed)
        invalidate_object_style(form_window, index);
    return changed ? 1 : 0;
}

WORD set_object_text_format(HWND form_window, int index, WORD flags)
{
    WORD old = flags;
    {
        StyledObject object(form_window, index);
        ObjectStyle* style = object.style();
        if (!style)
            return flags;
        old = style->draw_text_format;
        style->draw_text_format = flags;
    }
    // Repaints even when the flags are the same as before, unlike the fill pattern and the border,
    // which compare first.
    invalidate_object_style(form_window, index);
    return old;
}

COLORREF get_object_color(HWND form_window, int index, int which)
{
    // A negative index means the form itself, which has a background colour but no text or border
    // colour to give.
    if (index < 0)
        return which == COLOR_TEXT || which == COLOR_BORDER || which == COLOR_SECOND_TEXT ? NO_CHANGE
                                                                                           : get_form_color(form_window);
    StyledObject object(form_window, index);
    ObjectStyle* style = object.style();
    if (!style)
        return NO_CHANGE;
    switch (which) {
    case COLOR_TEXT: return style->text_color;
    case COLOR_BORDER: return style->border_pen.lopnColor;
    case COLOR_SECOND_TEXT: return object.field() ? object.field()->value_style.text_color : style->text_color;
    }
    return style->fill_color;
}

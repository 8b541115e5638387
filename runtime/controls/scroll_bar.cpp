// Scroll Bar objects: the creator, the range kept in the data block and the
// subclass procedure.
#include "controls/scroll_bar.h"

#include "controls/control_subclass.h"
#include "controls/object_controls.h"
#include "controls/standard_controls.h"
#include "forms/forms.h"

#include "win/controls.h"

namespace {

// The first four bytes of a Scroll Bar's data block.
#pragma pack(push, 1)
struct ScrollRange {
    // Signed 16-bit, so a range may start below zero. The bytes 00 00 64 00 read as minimum 0 and
    // maximum 100.
    int16_t minimum;
    int16_t maximum;
};
#pragma pack(pop)
// The size test in get_scroll_style and the packed layout both rely on exactly four bytes.
static_assert(sizeof(ScrollRange) == 4);

} // namespace

DWORD get_scroll_style(const FormObject& object, int* minimum, int* maximum)
{
    *minimum = DEFAULT_SCROLL_MINIMUM;
    *maximum = DEFAULT_SCROLL_MAXIMUM;
    LockedBlock<ScrollRange> range(object.data);
    // A missing or shorter block leaves the defaults set above in place; minimum and maximum are
    // taken together or not at all.
    if (range && range.size() >= sizeof(ScrollRange)) {
        *minimum = range->minimum;
        *maximum = range->maximum;
    }
    return control_window_style(object);
}

HWND create_scroll_bar(FormObject& object, HWND form_window, int left, int top, int right, int bottom, BOOL show)
{
    int minimum = 0;
    int maximum = 0;
    // Fetches the range and the style in one call, before the window exists.
    DWORD style = get_scroll_style(object, &minimum, &maximum) | WS_CLIPSIBLINGS;
    HINSTANCE instance = GetWindowWord(form_window, GWW_HINSTANCE);
    HWND control = CreateWindow("SCROLLBAR", nullptr, style, left, top, right - left, bottom - top, form_window, object.id, instance, nullptr);
    if (!control)
        return 0;
    // Subclassing comes before the range and the showing, so the messages these send already pass
    // through SCROLLNEWPROC.
    subclass_scroll_bar(control, instance);
    // FALSE skips the redraw, as show_control follows.
    SetScrollRange(control, SB_CTL, minimum, maximum, FALSE);
    show_control(control, show);
    return control;
}

void subclass_scroll_bar(HWND scroll_bar, HINSTANCE) { subclass_control(scroll_bar, ControlClass::ScrollBar); }

// Adds nothing of its own: object_control_proc handles the message or hands it to the kept class
// procedure.
LRESULT CALLBACK SCROLLNEWPROC(HWND control, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    return object_control_proc(control, message, wparam, lparam, class_procedure(ControlClass::ScrollBar));
}

// The scrolled view of a form (see form_view.h).
#include "shell/form_view.h"

#include "object_styles.h"
#include "forms/forms.h"
#include "controls/controls.h"

#include "win/gdi.h"
#include "win/messages.h"
#include "win/user.h"

#include <algorithm>

namespace {

// Tested against the record's window_style: update_form_scroll_ranges recomputes an axis only when
// its bit is set, and otherwise leaves the stored range and position alone.
constexpr DWORD FORM_WS_VSCROLL = 0x00200000;
constexpr DWORD FORM_WS_HSCROLL = 0x00100000;

// The step of a scroll code; SB_TOP and SB_BOTTOM only on the vertical axis.
int scroll_step(WORD code, int thumb, int position, int range, bool is_vertical)
{
    switch (code) {
    case SB_LINEUP: return -1;
    case SB_LINEDOWN: return 1;
    case SB_PAGEUP: return -3;
    case SB_PAGEDOWN: return 3;
    // The thumb position is absolute, so it becomes a difference: thumb 9 at position 4 steps by
    // 5. Steps are not limited here; scroll_form clamps them.
    case SB_THUMBPOSITION: return thumb - position;
    case SB_TOP: return is_vertical ? -position : 0;
    case SB_BOTTOM: return is_vertical ? range - position : 0;
    }
    // Other codes, such as SB_THUMBTRACK during a drag, do not move the view.
    return 0;
}

void scroll_form(HWND form_window, WORD code, int thumb, bool is_vertical)
{
    int step;
    int position;
    int inch;
    {
        // The lock ends with this block, so the record is not held locked while UpdateWindow below
        // sends WM_PAINT.
        LockedBlock<FormRecord> form{form_window_record(form_window)};
        if (!form)
            return;
        // The header is packed: its fields are read and written by value.
        int pos = is_vertical ? form->vscroll_pos : form->hscroll_pos;
        int range = is_vertical ? form->vscroll_range : form->hscroll_range;
        // Keeps the new position between 0 and the range: at position 11 of 12, a page down of 3
        // becomes 1. The inner max keeps the upper bound from falling below the lower one, which
        // std::clamp requires.
        step = std::clamp(scroll_step(code, thumb, pos, range, is_vertical), -pos, std::max(range - pos, -pos));
        if (step == 0)
            return;
        position = pos + step;
        if (is_vertical)
            form->vscroll_pos = static_cast<int16_t>(position);
        else
            form->hscroll_pos = static_cast<int16_t>(position);
        inch = is_vertical ? form->resolution_y : form->resolution_x;
    }
    // The content moves against the step: one unit down at 96 pixels per inch shifts it by -96.
    // The new position is already stored, so form_mapping_origin matches when the uncovered strip
    // is painted.
    if (is_vertical)
        ScrollWindow(form_window, 0, -step * inch, nullptr, nullptr);
    else
        ScrollWindow(form_window, -step * inch, 0, nullptr, nullptr);
    SetScrollPos(form_window, is_vertical ? SB_VERT : SB_HORZ, position, TRUE);
    UpdateWindow(form_window);
}

// The range of one axis for a client extent; a record without a resolution
// has nothing to scroll.
int16_t axis_range(int client, int pixels_per_inch)
{
    if (pixels_per_inch <= 0)
        return 0;
    // Only whole visible inches count: 500 pixels at 96 per inch show 5, leaving a range of 17. A
    // client larger than the page gives 0.
    return static_cast<int16_t>(std::max(0, scroll_page_units - client / pixels_per_inch));
}

} // namespace

void scroll_form_horizontally(HWND form_window, WORD scroll_code, int thumb_position)
{
    scroll_form(form_window, scroll_code, thumb_position, false);
}

void scroll_form_vertically(HWND form_window, WORD scroll_code, int thumb_position)
{
    scroll_form(form_window, scroll_code, thumb_position, true);
}

void update_form_scroll_ranges(HWND form_window, DWORD size)
{
    int vrange, vpos, hrange, hpos;
    {
        LockedBlock<FormRecord> form{form_window_record(form_window)};
        if (!form)
            return;
        if (form->window_style & FORM_WS_VSCROLL) {
            form->client_cy = static_cast<int16_t>(HIWORD(size));
            form->vscroll_range = axis_range(form->client_cy, form->resolution_y);
            int16_t range = form->vscroll_range;
            // A larger window shortens the range, so a position of 17 drops to 12 when the range
            // does.
            if (form->vscroll_pos > range)
                form->vscroll_pos = range;
        }
        if (form->window_style & FORM_WS_HSCROLL) {
            form->client_cx = static_cast<int16_t>(LOWORD(size));
            form->hscroll_range = axis_range(form->client_cx, form->resolution_x);
            int16_t range = form->hscroll_range;
            if (form->hscroll_pos > range)
                form->hscroll_pos = range;
        }
        vrange = form->vscroll_range;
        vpos = form->vscroll_pos;
        hrange = form->hscroll_range;
        hpos = form->hscroll_pos;
    }
    // A range of 0 to 0 hides the bar, which can resize the client area and send WM_SIZE again;
    // the record is unlocked by now. Each range is set before the position that must lie within
    // it.
    SetScrollRange(form_window, SB_VERT, 0, vrange, FALSE);
    SetScrollPos(form_window, SB_VERT, vpos, FALSE);
    SetScrollRange(form_window, SB_HORZ, 0, hrange, FALSE);
    SetScrollPos(form_window, SB_HORZ, hpos, FALSE);
}

void set_form_mapping(HDC hdc, int origin_x, int origin_y)
{
    SetMapMode(hdc, MM_TEXT);
    SetViewportOrg(hdc, 0, 0);
    // With origin_x at 96, logical x 100 lands on device x 4.
    SetWindowOrg(hdc, origin_x, origin_y);
    SetWindowExt(hdc, 1, 1);
    SetViewportExt(hdc, 1, 1);
}

// The scrolled distance in pixels: position 3 at 96 pixels per inch gives 288.
POINT form_mapping_origin(const FormRecord& form)
{
    POINT origin;
    origin.x = static_cast<int16_t>(form.hscroll_pos * form.resolution_x);
    origin.y = static_cast<int16_t>(form.vscroll_pos * form.resolution_y);
    return origin;
}

// Subtracts the same origin that form_mapping_origin gives, as InvalidateRect expects client
// coordinates. Without a record the rectangle comes back unchanged.
RECT form_rect_to_device(HWND form_window, const RECT& r)
{
    RECT device = r;
    LockedBlock<FormRecord> form{form_window_record(form_window)};
    if (!form)
        return device;
    POINT origin = form_mapping_origin(*form);
    OffsetRect(&device, -origin.x, -origin.y);
    return device;
}

namespace {

// The object at a live index, copied out; FALSE for any other index.
bool live_object(HWND form_window, int index, FormObject* object)
{
    LockedBlock<FormRecord> form{form_window_record(form_window)};
    if (!form || index < 0 || index >= form->object_count)
        return false;
    *object = form_objects(form.get())[index];
    return true;
}

} // namespace

// A line's ends may come in either order, so they are sorted before the margin is added:
// (50,10)-(20,40) with margin 8 gives (12,2)-(58,48).
RECT line_area(const RECT& ends, int margin)
{
    RECT area{std::min(ends.left, ends.right), std::min(ends.top, ends.bottom), std::max(ends.left, ends.right),
              std::max(ends.top, ends.bottom)};
    InflateRect(&area, margin, margin);
    return area;
}

void invalidate_object(HWND form_window, int index)
{
    FormObject object;
    if (!live_object(form_window, index, &object))
        return;
    RECT area = form_rect_to_device(form_window, object.rect);
    // A level or upright line has a rectangle without area, which would invalidate nothing; the
    // margin also covers the pen's width.
    if (object.kind == static_cast<WORD>(ObjectKind::Line))
        area = line_area(area, 8);
    InvalidateRect(form_window, &area, TRUE);
    // An Input Box waits for the next WM_PAINT; other kinds are repainted at once.
    if (object.kind != static_cast<WORD>(ObjectKind::InputBox))
        UpdateWindow(form_window);
}

void redraw_object_text(HWND form_window, int index)
{
    FormObject object;
    if (!live_object(form_window, index, &object))
        return;
    // The style block is read as a FieldValue here, so a smaller block is rejected before its
    // fields are touched.
    LockedBlock<FieldValue> field{object.style};
    if (!field || field.size() < sizeof(FieldValue))
        return;
    RECT area = form_rect_to_device(form_window, object.rect);
    // Keeps the border out of the invalidated area: a border of 1 insets each side by 3 pixels.
    int inset = field->label.border_pen.lopnWidth.x + 2;
    InflateRect(&area, -inset, -inset);
    HDC screen = GetDC(form_window);
    layout_field_value_rect(screen, *field, &area, object.data);
    ReleaseDC(form_window, screen);
    // The background is erased only for fill pattern 41. Painting is left to the next WM_PAINT.
    InvalidateRect(form_window, &area, field->label.fill_pattern == 41);
}

// Moving and sizing the objects of a form and windows, and the geometry
// queries of scripts.
#include "script/object_builtins.h"

#include "forms/forms.h"
#include "shell/shell.h"
#include "win/gdi.h"
#include "win/user.h"

namespace {

// A Line's area reaches this far past its rectangle on every side.
constexpr int line_margin = 5;

// Object calls look a record up by name and work on a local copy, so after the new rectangle is
// stored the copy still holds the old one, for repainting and for the result. Window calls read
// the rectangle before MoveWindow for the same reason. Positions and sizes leave through pack,
// which keeps the low 16 bits of each number. query_geometry and change_geometry at the end choose
// among these functions by built-in code.
DWORD pack(int low, int high)
{
    // A negative coordinate survives only as a signed 16-bit half: pack(-1, 5) gives 0x0005FFFF,
    // so a caller must sign-extend each half.
    return MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high));
}

int rect_width(const RECT& r) { return r.right - r.left; }
int rect_height(const RECT& r) { return r.bottom - r.top; }

// The object named so, copied out with its index; -1 when there is none.
int find_named(HWND form_window, NameOrId name, FormObject* object)
{
    int index = find_object_by_name(form_window, name, nullptr, nullptr);
    // The index is tested first, so read_object is not called with a negative one.
    if (index < 0 || !read_object(form_window_record(form_window), index, object))
        return -1;
    return index;
}

// An object rectangle in the form window's device pixels, a Line's with its
// margin.
RECT device_area(HWND form_window, const FormObject& object, const RECT& rect)
{
    RECT device = form_rect_to_device(form_window, rect);
    if (object.kind == static_cast<WORD>(ObjectKind::Line))
        device = line_area(device, line_margin);
    return device;
}

void store_rect(HWND form_window, int index, const RECT& rect)
{
    // Only the rectangle is assigned inside the stored record, so the caller's copy need not be
    // written back whole.
    update_object(form_window_record(form_window), index, [&](FormObject& object) { object.rect = rect; });
}

bool has_control_window(const FormObject& object)
{
    // A control kind may have no window yet, or a handle whose window is gone; IsWindow catches
    // the second case.
    return is_control_kind(object.kind) && object.control && IsWindow(object.control);
}

bool is_hidden(const FormObject& object) { return (object.flags & OBJECT_HIDDEN) != 0; }

RECT rect_at(int x, int y, int width, int height)
{
    RECT r{};
    // Right and bottom are exclusive edges: 30 by 40 at (10, 20) gives (10, 20, 40, 60), and
    // rect_width returns 30 again.
    SetRect(&r, x, y, x + width, y + height);
    return r;
}

// The window's rectangle: a child's in its parent's client coordinates.
RECT window_rect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    if (!is_child_window(window))
        return r;
    POINT top_left{r.left, r.top};
    POINT bottom_right{r.right, r.bottom};
    // MoveWindow expects a child's position in these same coordinates, so the result can be handed
    // back to it. With the parent's client origin at screen (100, 100), a child at (150, 120)
    // gives (50, 20).
    ScreenToClient(GetParent(window), &top_left);
    ScreenToClient(GetParent(window), &bottom_right);
    SetRect(&r, top_left.x, top_left.y, bottom_right.x, bottom_right.y);
    return r;
}

} // namespace

DWORD move_object(HWND form_window, NameOrId name, int x, int y)
{
    FormObject object;
    int index = find_named(form_window, name, &object);
    if (index < 0)
        return 0;
    RECT moved = rect_at(x, y, rect_width(object.rect), rect_height(object.rect));
    // This changes the stored record only; object.rect keeps the old place, which the old area and
    // the return value below depend on.
    store_rect(form_window, index, moved);
    RECT old_area = device_area(form_window, object, object.rect);
    RECT new_area = device_area(form_window, object, moved);
    if (has_control_window(object)) {
        // The control sits where the object shows in the scrolled form.
        RECT control = form_rect_to_device(form_window, moved);
        // The zero width and height are ignored because of SWP_NOSIZE.
        SetWindowPos(object.control, 0, control.left, control.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    } else if (!is_hidden(object)) {
        // The old area is erased to remove the former picture, and the new one is added so that
        // the object is drawn there. A hidden object changes only its record.
        InvalidateRect(form_window, &old_area, TRUE);
        InvalidateRect(form_window, &new_area, FALSE);
    }
    return pack(object.rect.left, object.rect.top);
}

DWORD resize_object(HWND form_window, NameOrId name, int width, int height)
{
    FormObject object;
    int index = find_named(form_window, name, &object);
    if (index < 0)
        return 0;
    RECT resized = rect_at(object.rect.left, object.rect.top, width, height);
    store_rect(form_window, index, resized);
    if (is_control_kind(object.kind)) {
        if (has_control_window(object)) {
            // SWP_NOMOVE keeps the control where it is, so the two zeros are not a position.
            SetWindowPos(object.control, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
            if (object.kind == static_cast<WORD>(ObjectKind::Button) && IsWindowVisible(object.control)) {
                // The whole button is marked for repainting, and UpdateWindow has it painted
                // before the call returns instead of waiting for the message queue.
                InvalidateRect(object.control, nullptr, TRUE);
                UpdateWindow(object.control);
            }
        }
    } else if (!is_hidden(object)) {
        RECT old_area = device_area(form_window, object, object.rect);
        RECT new_area = device_area(form_window, object, resized);
        RECT both{};
        // One union covers growing and shrinking alike: from 100 by 20 to 60 by 40 at the same
        // corner, it is 100 by 40.
        UnionRect(&both, &old_area, &new_area);
        InvalidateRect(form_window, &both, TRUE);
    }
    return pack(rect_width(object.rect), rect_height(object.rect));
}

DWORD get_object_position(HWND form_window, NameOrId name)
{
    FormObject object;
    if (find_named(form_window, name, &object) < 0)
        return 0;
    // An object at (0, 0) also gives 0, so the result alone does not tell it from an unknown name.
    return pack(object.rect.left, object.rect.top);
}

DWORD get_object_size(HWND form_window, NameOrId name)
{
    FormObject object;
    if (find_named(form_window, name, &object) < 0)
        return 0;
    return pack(rect_width(object.rect), rect_height(object.rect));
}

int is_child_window(HWND window)
{
    return (static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_CHILD) ? 1 : 0;
}

DWORD move_window_to(HWND window, int x, int y)
{
    RECT r = window_rect(window);
    // The old width and height are passed on because MoveWindow sets position and size together.
    MoveWindow(window, x, y, rect_width(r), rect_height(r), TRUE);
    return pack(r.left, r.top);
}

DWORD get_window_position(HWND window)
{
    RECT r = window_rect(window);
    return pack(r.left, r.top);
}

DWORD resize_window(HWND window, int width, int height)
{
    RECT r = window_rect(window);
    // The corner comes from window_rect, so a child stays in place within its parent and another
    // window stays in place on the screen.
    MoveWindow(window, r.left, r.top, width, height, TRUE);
    return pack(rect_width(r), rect_height(r));
}

DWORD get_window_size(HWND window)
{
    RECT r = window_rect(window);
    return pack(rect_width(r), rect_height(r));
}

DWORD get_client_size(HWND window)
{
    RECT r{};
    GetClientRect(window, &r);
    return pack(rect_width(r), rect_height(r));
}

DWORD get_screen_size()
{
    return pack(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

DWORD query_geometry(HWND form_window, NameOrId name, BuiltinCode code)
{
    switch (code) {
    case BuiltinCode::GetObjectPos: return get_object_position(form_window, name);
    case BuiltinCode::GetObjectSize: return get_object_size(form_window, name);
    case BuiltinCode::GetFormPos: return get_window_position(form_window);
    case BuiltinCode::GetFormSize: return get_window_size(form_window);
    case BuiltinCode::GetClientSize: return get_client_size(form_window);
    case BuiltinCode::GetScreenSize: return get_screen_size();
    default: return 0;
    }
}

// The meaning of a and b follows the code: x and y for the moves, width and height for the sizes.
DWORD change_geometry(HWND form_window, NameOrId name, BuiltinCode code, int a, int b)
{
    switch (code) {
    case BuiltinCode::MoveObject: return move_object(form_window, name, a, b);
    case BuiltinCode::SizeObject: return resize_object(form_window, name, a, b);
    case BuiltinCode::MoveForm: return move_window_to(form_window, a, b);
    case BuiltinCode::SizeForm: return resize_window(form_window, a, b);
    default: return 0;
    }
}

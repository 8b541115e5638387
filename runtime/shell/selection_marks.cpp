// The marks of the selected object (see selection_marks.h).
#include "shell/selection_marks.h"

#include "forms/forms.h"
#include "shell/form_view.h"
#include "shell/form_window.h"

#include "win/user.h"

namespace {

// Draws or erases the selection marks by inverting screen pixels, with no record of whether they
// are showing. draw_selection finds the object through the window word and converts its rectangle
// to device pixels for the two drawing functions. Erasing therefore needs a second call with the
// same selection and rectangles.
constexpr int HANDLE_SIZE = 8;
// A COLORREF is 0x00BBGGRR, so this is cyan; inverted onto white it shows red.
constexpr COLORREF FIRST_MEMBER_COLOR = 0x00FFFF00;
constexpr COLORREF OTHER_MEMBER_COLOR = 0x0000FFFF;

} // namespace

void draw_selection_handles(HDC hdc, const RECT& rect)
{
    const int xs[] = {rect.left, (rect.left + rect.right) / 2, rect.right};
    const int ys[] = {rect.top, (rect.top + rect.bottom) / 2, rect.bottom};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1)
                continue;
            // Centres the square on the point: x = 100 covers pixels 96 to 103.
            PatBlt(hdc, xs[col] - HANDLE_SIZE / 2, ys[row] - HANDLE_SIZE / 2, HANDLE_SIZE, HANDLE_SIZE, DSTINVERT);
        }
    }
}

void draw_member_frame(HDC hdc, POINT top_left, POINT bottom_right, BOOL first)
{
    HBRUSH brush = CreateSolidBrush(first ? FIRST_MEMBER_COLOR : OTHER_MEMBER_COLOR);
    HGDIOBJ old = SelectObject(hdc, brush);
    int width = bottom_right.x - top_left.x;
    int height = bottom_right.y - top_left.y;
    // The horizontal lines own the corners and the vertical ones stop short, since a pixel
    // inverted twice would vanish.
    PatBlt(hdc, top_left.x - 1, top_left.y - 1, width + 2, 1, PATINVERT);
    PatBlt(hdc, top_left.x - 1, bottom_right.y, width + 2, 1, PATINVERT);
    PatBlt(hdc, top_left.x - 1, top_left.y, 1, height, PATINVERT);
    PatBlt(hdc, bottom_right.x, top_left.y, 1, height, PATINVERT);
    // The brush must leave the DC before it can be deleted.
    SelectObject(hdc, old);
    DeleteObject(brush);
}

void draw_selection(HWND form_window)
{
    // The signed cast turns a stored 0xFFFF into -1, which draws nothing.
    auto index = static_cast<int16_t>(GetWindowWord(form_window, FORM_WORD_PRESSED));
    FormObject object;
    if (index < 0 || !copy_form_object(form_window, index, &object))
        return;
    HDC hdc = GetDC(form_window);
    draw_selection_handles(hdc, form_rect_to_device(form_window, object.rect));
    if (object.kind == static_cast<WORD>(ObjectKind::Group)) {
        bool first = true;
        HGLOBAL record = form_window_record(form_window);
        for (WORD id : group_member_ids(object.data)) {
            FormObject member;
            // A skipped id leaves `first` set, so the first member actually drawn gets cyan.
            if (id == object.id || !copy_form_object(form_window, find_object_index(record, id), &member))
                continue;
            RECT r = form_rect_to_device(form_window, member.rect);
            draw_member_frame(hdc, POINT{r.left, r.top}, POINT{r.right, r.bottom}, first ? TRUE : FALSE);
            first = false;
        }
    }
    ReleaseDC(form_window, hdc);
}

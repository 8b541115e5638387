// The printed faces of the control kinds but the Table (see
// form_printing.h): Buttons by their type, option lists, List Boxes,
// Combo Boxes, custom controls, Edit Boxes and Input Boxes, in twips.
//
// Texts of Buttons and Edit Boxes come from the object's data, and from
// the control where that holds the current value (check marks, list
// items, a Combo Box's selection, an Edit Box's text when it has no data).
#include "shell/form_printing.h"

#include "controls/controls.h"
#include "forms/forms.h"
#include "shell/object_values.h"
#include "shell/print_face_tools.h"

#include "win/controls.h"
#include "win/user.h"

#include <algorithm>

namespace {

// Button types of the style record.
enum class ButtonType : BYTE { Push = 0, Check = 1, Radio = 2, AutoRadio = 3, Picture = 4 };

// The check and radio buttons' box: its side, and where their text starts
// from the box's left side.
constexpr int BOX_SIDE_TWIPS = 180;
constexpr int BOX_TEXT_OFFSET_TWIPS = 270;
// The second frame of push and picture buttons lies this far inside.
constexpr int INNER_FRAME_TWIPS = 2;
// An option list's items start this far right of its margin.
constexpr int OPTION_TEXT_OFFSET_TWIPS = 180;
// The longest item of a Combo Box that prints.
constexpr int LONGEST_COMBO_ITEM = 80;
// A Combo Box's window text prints up to this many characters.
constexpr int COMBO_TEXT_MAX = 255;

// A control's style record, locked while its face prints; false when the
// object has none that is whole.
class FaceStyle {
public:
    explicit FaceStyle(const FormObject& object) : m_locked(object.style) {}
    explicit operator bool() const { return m_locked && m_locked.size() >= sizeof(ControlStyle); }
    const ControlStyle* operator->() const { return m_locked.get(); }
    const ControlStyle& operator*() const { return *m_locked; }

private:
    LockedBlock<ControlStyle> m_locked;
};

// The white box of a face, in bands that take graphics.
void print_face_frame(HDC hdc, const RECT& rect, FacePen pen = FacePen::Black)
{
    if (band_takes_graphics)
        print_white_box(hdc, rect, pen);
}

RECT with_margin(const RECT& rect)
{
    RECT moved = rect;
    OffsetRect(&moved, print_twips_x(FACE_MARGIN_PIXELS), print_twips_y(FACE_MARGIN_PIXELS));
    return moved;
}

// The text step of option lists, List Boxes and custom controls: the
// margin, the bottom raised by two thirds of the font's height, several
// lines without wrapping.
void print_common_text(HDC hdc, const std::string& text, RECT rect, const ObjectStyle& style)
{
    SelectedFont font(hdc, style.font);
    RECT r = with_margin(rect);
    r.bottom -= font.height() * 2 / 3;
    print_face_text(hdc, text, r, DT_NOPREFIX | DT_EXPANDTABS);
}

// The control's window text, at most `maximum` characters.
std::string window_text(HWND control, int maximum)
{
    std::string text(static_cast<size_t>(std::min(GetWindowTextLength(control), maximum)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Both frames of push and picture buttons, in a black pen, the brush the
// DC holds inside.
void print_double_frame(HDC hdc, const RECT& rect)
{
    SelectedPen black(hdc, PS_SOLID, RGB(0, 0, 0));
    RECT inner = rect;
    InflateRect(&inner, -INNER_FRAME_TWIPS, -INNER_FRAME_TWIPS);
    Rectangle(hdc, rect.left, rect.top, rect.right, rect.bottom);
    Rectangle(hdc, inner.left, inner.top, inner.right, inner.bottom);
}

// A picture button: its fill and double frame, then its picture or text.
void print_picture_button(HDC hdc, HGLOBAL record, int index, const RECT& rect, const ControlStyle& style)
{
    if (band_takes_graphics) {
        COLORREF fill = style.head.fill_color == SYSTEM_COLOR ? GetSysColor(COLOR_WINDOW) : style.head.fill_color;
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(hdc, &rect, brush);
        DeleteObject(brush);
        HGDIOBJ old_brush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
        print_double_frame(hdc, rect);
        SelectObject(hdc, old_brush);
    }
    print_picture_object(hdc, record, index, rect);
}

// A check or radio button's box, cleared around and marked when its
// control is checked; returns where its text starts.
int print_check_box(HDC hdc, const RECT& rect, const FormObject& object, bool is_radio)
{
    print_white_box(hdc, rect, FacePen::None);
    int left = rect.left + print_twips_x(FACE_MARGIN_PIXELS);
    int top = (rect.top + rect.bottom) / 2 - BOX_SIDE_TWIPS / 2;
    RECT box{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + BOX_SIDE_TWIPS),
             static_cast<int16_t>(top + BOX_SIDE_TWIPS)};
    SelectedPen black(hdc, PS_SOLID, RGB(0, 0, 0));
    HGDIOBJ old_brush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    if (is_radio)
        Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    else
        Rectangle(hdc, box.left, box.top, box.right, box.bottom);
    bool is_checked = object.control && SendMessage(object.control, BM_GETCHECK, 0, 0) != 0;
    if (is_checked && is_radio) {
        RECT dot = box;
        InflateRect(&dot, -print_twips_x(FACE_MARGIN_PIXELS), -print_twips_y(FACE_MARGIN_PIXELS));
        SelectObject(hdc, GetStockObject(BLACK_BRUSH));
        Ellipse(hdc, dot.left, dot.top, dot.right, dot.bottom);
    } else if (is_checked) {
        print_line(hdc, box.left, box.top, box.right, box.bottom);
        print_line(hdc, box.right - 1, box.top, box.left, box.bottom);
    }
    SelectObject(hdc, old_brush);
    return left + BOX_TEXT_OFFSET_TWIPS;
}

} // namespace

void print_button(HDC hdc, HGLOBAL record, int index, const RECT& rect, const FormObject& object)
{
    FaceStyle style(object);
    if (!style)
        return;
    RECT text = with_margin(rect);
    UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    switch (static_cast<ButtonType>(style->button_type)) {
    case ButtonType::Push:
        if (band_takes_graphics) {
            HGDIOBJ old_brush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
            print_double_frame(hdc, rect);
            SelectObject(hdc, old_brush);
        }
        break;
    case ButtonType::Check:
    case ButtonType::Radio:
    case ButtonType::AutoRadio:
        text.left = static_cast<int16_t>(
            print_check_box(hdc, rect, object, static_cast<ButtonType>(style->button_type) != ButtonType::Check));
        format = DT_VCENTER | DT_SINGLELINE;
        break;
    case ButtonType::Picture: print_picture_button(hdc, record, index, rect, *style); return;
    default:
        // Types above 4 have no frame; their text stands as a push button's.
        break;
    }
    SelectedFont font(hdc, style->head.font);
    print_face_text(hdc, object_data_text(object), text, format | DT_EXPANDTABS | DT_WORDBREAK);
}

void print_option_list(HDC hdc, const RECT& rect, const FormObject& object)
{
    FaceStyle style(object);
    if (!style)
        return;
    print_face_frame(hdc, rect);
    // A live option list took its items over from the data: they are read
    // back from it.
    std::string items = object_data_text(object);
    if (object.control) {
        HGLOBAL read = 0;
        list_box_to_text(&read, object.control);
        items = text_of_handle(read);
        GlobalFree(read);
    }
    RECT r = rect;
    r.left += OPTION_TEXT_OFFSET_TWIPS;
    print_common_text(hdc, items, r, style->head);
}

void print_list_box(HDC hdc, HGLOBAL record, int index, const RECT& rect, const FormObject& object)
{
    FaceStyle style(object);
    if (!style)
        return;
    bool has_caption = (style->window_style & WS_CAPTION) == WS_CAPTION;
    RECT content = rect;
    if (has_caption)
        content.top += caption_bar_height();
    print_face_frame(hdc, rect);
    if (band_takes_graphics && has_caption) {
        SelectedPen black(hdc, PS_SOLID, RGB(0, 0, 0));
        int y = content.top - print_twips_y(1);
        print_line(hdc, rect.left, y, rect.right, y);
    }
    if (has_caption) {
        RECT bar{rect.left, rect.top, rect.right, content.top};
        print_caption(hdc, bar, object);
    }
    if (!object.data)
        return;
    std::string items = object_data_text(object);
    if (style->option_99 && object.control) {
        read_items_back(record, index, object);
        FormObject updated{};
        if (LockedBlock<FormRecord> form(record); form && index < form->object_count)
            updated = form_objects(form.get())[index];
        std::string read = object_data_text(updated);
        if (!read.empty())
            items = read;
    }
    print_common_text(hdc, items, content, style->head);
}

void print_combo_box(HDC hdc, const RECT& rect, const FormObject& object)
{
    FaceStyle style(object);
    if (!style || !object.control)
        return;
    RECT window{};
    GetWindowRect(object.control, &window);
    RECT box = rect;
    box.bottom = static_cast<int16_t>(box.top + print_twips_y(window.bottom - window.top));
    print_face_frame(hdc, box, style->option_91 ? FacePen::Black : FacePen::None);

    std::string text;
    LRESULT count = SendMessage(object.control, CB_GETCOUNT, 0, 0);
    LRESULT selected = SendMessage(object.control, CB_GETCURSEL, 0, 0);
    if (count <= 0 || selected < 0 || selected >= count) {
        text = window_text(object.control, COMBO_TEXT_MAX);
    } else {
        LRESULT length = SendMessage(object.control, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
        if (length >= 1 && length <= LONGEST_COMBO_ITEM) {
            char item[LONGEST_COMBO_ITEM + 1] = "";
            SendMessage(object.control, CB_GETLBTEXT, static_cast<WPARAM>(selected), pointer_to_lparam(item));
            text = item;
        }
    }
    SelectedFont font(hdc, style->head.font);
    print_face_text(hdc, text, with_margin(box), DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
}

namespace {

// The text of an Edit Box or custom control: its data text, else (its
// control took the data over) the control's window text.
std::string box_text(const FormObject& object)
{
    if (object.data)
        return object_data_text(object);
    return object.control ? window_text(object.control, INT16_MAX) : std::string();
}

} // namespace

void print_custom_control(HDC hdc, const RECT& rect, const FormObject& object)
{
    FaceStyle style(object);
    if (!style)
        return;
    print_face_frame(hdc, rect);
    print_common_text(hdc, box_text(object), rect, style->head);
}

void print_edit_box(HDC hdc, const RECT& rect, const FormObject& object)
{
    FaceStyle style(object);
    if (!style)
        return;
    print_face_frame(hdc, rect, style->option_91 ? FacePen::Black : FacePen::None);
    std::string text = box_text(object);
    if (text.empty())
        return;
    SelectedFont font(hdc, style->head.font);
    RECT r = with_margin(rect);
    if (static_cast<ObjectKind>(object.kind) == ObjectKind::InputBox) {
        print_face_text(hdc, text, r, DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS);
    } else {
        r.bottom -= font.height() / 2;
        print_face_text(hdc, text, r, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    }
}

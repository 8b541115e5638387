// The colours and text-drawing flags that scripts set on objects by name,
// and the form colour.
#include "script/object_builtins.h"

#include "forms/forms.h"
#include "shell/shell.h"
#include "win/kernel_text.h"
#include "win/user.h"

namespace {

bool is(WORD kind, ObjectKind expected) { return kind == static_cast<WORD>(expected); }

// Panels and Menu Items carry no colours or text flags of their own.
bool has_no_style(WORD kind)
{
    return is(kind, ObjectKind::Panel) || is(kind, ObjectKind::MenuItem);
}

// The index of the named object that has a style, -1 for none.
int styled_object(HWND form_window, NameOrId name)
{
    WORD kind = 0;
    int index = find_object_by_name(form_window, name, &kind, nullptr);
    return index < 0 || has_no_style(kind) ? -1 : index;
}

// The object at the index is the one named "Main" (in any case), however the
// caller named it.
bool is_main_object(HWND form_window, int index)
{
    char name[ACTION_TEXT_SIZE] = "";
    get_object_name(form_window, index, name, sizeof name);
    return lstrcmpi(name, MAIN_OBJECT_NAME) == 0;
}

} // namespace

COLORREF set_form_back_color(HWND form_window, COLORREF color)
{
    COLORREF previous = 0;
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        if (!form)
            return 0;
        previous = form->form_color;
        form->form_color = color;
    }
    InvalidateRect(form_window, nullptr, TRUE);
    return previous;
}

COLORREF set_named_back_color(HWND form_window, NameOrId name, COLORREF color)
{
    WORD kind = 0;
    int index = find_object_by_name(form_window, name, &kind, nullptr);
    if (index < 0)
        return name.is_empty_text() ? set_form_back_color(form_window, color) : 0;
    if (is(kind, ObjectKind::MenuItem) && is_main_object(form_window, index))
        return set_form_back_color(form_window, color);
    if (has_no_style(kind))
        return 0;
    return store_object_back_color(form_window, index, color);
}

COLORREF set_named_text_color(HWND form_window, NameOrId name, COLORREF color)
{
    int index = styled_object(form_window, name);
    return index < 0 ? 0 : set_object_text_color(form_window, index, color);
}

WORD set_named_text_format(HWND form_window, NameOrId name, WORD flags)
{
    int index = styled_object(form_window, name);
    return index < 0 ? 0 : set_object_text_format(form_window, index, flags);
}

// Lookups over a form window's record (see form_window.h): object names,
// the menu item objects by name, and the "Main" object that carries the
// form-level events.
#include "shell/form_window.h"

#include "forms/forms.h"

#include "win/kernel_text.h"

#include <cstring>

namespace {

// The index of the first menu item object named `name` (any case), -1 for
// none.
int find_menu_object(const FormRecord* form, const char* name)
{
    FormObject* objects = form_objects(const_cast<FormRecord*>(form));
    for (int i = 0; i < form->object_count; ++i) {
        if (objects[i].kind != static_cast<WORD>(ObjectKind::MenuItem))
            continue;
        const char* text = heap_text(objects[i].name);
        if (text && lstrcmpi(text, name) == 0)
            return i;
    }
    return -1;
}

} // namespace

int main_object_hidden(HWND form_window)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form)
        return 0;
    int index = find_menu_object(form.get(), MAIN_OBJECT_NAME);
    return index >= 0 && (form_objects(form.get())[index].flags & OBJECT_HIDDEN) ? 1 : 0;
}

void get_object_name(HWND form_window, int index, char* buffer, size_t size)
{
    if (size == 0)
        return;
    buffer[0] = '\0';
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form || index < 0 || index >= form->object_count)
        return;
    const char* text = heap_text(form_objects(form.get())[index].name);
    if (!text)
        return;
    std::strncpy(buffer, text, size - 1);
    buffer[size - 1] = '\0';
}

int find_named_menu_object(HWND form_window, const char* name)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    return form ? find_menu_object(form.get(), name) : -1;
}

WORD find_named_menu_object_id(HWND form_window, const char* name)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form)
        return 0;
    int index = find_menu_object(form.get(), name);
    return index >= 0 ? form_objects(form.get())[index].id : 0;
}

// FILELIST and DIRLIST: a hidden list box of the form window lists the
// directory through LB_DIR, and its items become the object's text.
#include "shell/object_values.h"

#include "forms/forms.h"

#include "win/controls.h"
#include "win/kernel_memory.h"
#include "win/user.h"

void fill_object_with_file_list(HWND form_window, int index, LPCSTR pattern, WORD attributes)
{
    HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(form_window, GWW_HINSTANCE));
    HWND list = CreateWindow("ListBox", "", WS_CHILD, 400, 0, 80, 30, form_window, static_cast<HMENU>(0xFFFF),
                             instance, nullptr);
    if (!list)
        return;
    SendMessage(list, LB_DIR, static_cast<WPARAM>(attributes | DDL_POSTMSGS), pointer_to_lparam(pattern));
    HGLOBAL text = 0;
    BOOL complete = list_box_to_text(&text, list);
    DestroyWindow(list);
    if (!complete) {
        if (text)
            GlobalFree(text);
        return;
    }
    assign_object_value(form_window, index, text, VALUE_TEXT, FALSE);
}

// The form window events' seams (see form_events_seams.h).
#include "shell/form_events_seams.h"

#include "shell/form_seams.h"

#include "win/kernel_memory.h"
#include "win/kernel_text.h"
#include "win/resources.h"
#include "win/user.h"

namespace {

// The classes whose windows show forms: this runtime's and the designer's.
constexpr const char* form_window_classes[] = {"ZnsTst", "ZneTst", "ZnsForm"};

} // namespace

int is_form_window(HWND window)
{
    if (!IsWindow(window))
        return 0;
    char class_name[32];
    GetClassName(window, class_name, sizeof class_name);
    for (const char* name : form_window_classes) {
        if (lstrcmpi(class_name, name) == 0)
            return form_window_record(window) != 0 ? 1 : 0;
    }
    return 0;
}

void set_window_class_cursor(HWND window, WORD cursor_id)
{
    HINSTANCE instance = GetWindowWord(window, GWW_HINSTANCE);
    if (HCURSOR cursor = LoadCursor(instance, MAKEINTRESOURCE(cursor_id)))
        SetClassWord(window, GCW_HCURSOR, cursor);
}

int drop_dragged_object(HGLOBAL record)
{
    if (!record)
        return 0;
    GlobalFree(record);
    return 1;
}

int note_bound_object_changed(WORD, HWND, WORD, int) { return 0; }
void session_date_to_display(int, int, char*) {}

int commit_field_editor(HWND, DWORD, int, WORD) { return 0; }
void hide_field_editor(HWND) {}

int dispatch_native_handler(HWND, int, WORD, const char*, const char*) { return 0; }

// The form-level events of the "Main" object (see form_events.h), the kept
// copy of the last paint, and the focus that a form window keeps while it
// is inactive.
#include "shell/form_events.h"

#include "forms/forms.h"
#include "shell/object_actions.h"

#include "win/kernel_text.h"

#include <cstdio>
#include <cstring>

namespace {

struct MainEventInfo {
    MainEvent event;
    WORD mask;
    int posted;
};

constexpr MainEventInfo main_events[] = {
#define X(name, code, mask, posted) {MainEvent::name, mask, posted},
    FOR_EACH_MAIN_EVENT(X)
#undef X
};

// The Main object's index and a copy of its entry; -1 without one.
int find_main_object(HWND form_window, FormObject* main)
{
    LockedBlock<FormRecord> form(form_window_record(form_window));
    if (!form)
        return -1;
    FormObject* objects = form_objects(form.get());
    for (int i = 0; i < form->object_count; ++i) {
        if (objects[i].kind != static_cast<WORD>(ObjectKind::MenuItem))
            continue;
        const char* name = heap_text(objects[i].name);
        if (name && lstrcmpi(name, MAIN_OBJECT_NAME) == 0) {
            *main = objects[i];
            return i;
        }
    }
    return -1;
}

// The paint of the last paint event, kept for the C API: a shareable block
// allocated by the first paint event and kept for the whole run.
HGLOBAL kept_paint = 0;

} // namespace

void raise_main_event(HWND form_window, WORD mask, WORD event, int posted)
{
    FormObject main;
    int index = find_main_object(form_window, &main);
    if (index < 0 || !(main.event_mask & mask))
        return;
    if (posted == 1)
        PostMessage(form_window, WM_RUN_OBJECT_ACTION, static_cast<WPARAM>(index), event);
    else
        run_object_action(form_window, index, event);
}

void raise_main_event(HWND form_window, MainEvent event)
{
    for (const MainEventInfo& info : main_events) {
        if (info.event == event)
            return raise_main_event(form_window, info.mask, static_cast<WORD>(event), info.posted);
    }
}

void raise_message_event(HWND form_window, WORD mask, UINT message, WPARAM wparam, LPARAM lparam)
{
    FormObject main;
    int index = find_main_object(form_window, &main);
    if (index < 0 || !(main.event_mask & mask) || !main.action)
        return;
    char text[ACTION_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%u\t%u\t%u\t%ld", unsigned{form_window}, message, unsigned{wparam},
                  static_cast<long>(lparam));
    {
        LockedBlock<FormRecord> form(form_window_record(form_window));
        if (!form || !set_action_argument(form_objects(form.get())[index], text))
            return;
    }
    run_object_action(form_window, index, static_cast<WORD>(MainEvent::Message));
}

void raise_paint_event(HWND form_window, const PAINTSTRUCT& paint)
{
    if (!kept_paint)
        kept_paint = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(PAINTSTRUCT));
    if (LockedBlock<PAINTSTRUCT> copy(kept_paint); copy)
        *copy = paint;
    raise_main_event(form_window, MainEvent::Painted);
}

int get_paint_info(PAINTSTRUCT* buffer)
{
    LockedBlock<PAINTSTRUCT> copy(kept_paint);
    if (!copy)
        return 0;
    *buffer = *copy;
    return 1;
}

// CHAIN (see form_window.h): the form shown in a window is replaced by
// another form file. The window stays, with its caller, its MDI client and
// its zoom rectangle; everything else of the old form goes, and the new
// form starts with a fresh state block and its own open event. A form file
// that cannot be loaded leaves the old form as it was.
#include "shell/form_window.h"

#include "shell/file_loaders.h"
#include "shell/form_events.h"
#include "shell/form_frame.h"
#include "forms/forms.h"
#include "shell/form_window_parts.h"
#include "script/script.h"

#include "win/kernel_memory.h"
#include "win/menus.h"
#include "win/user.h"

#include <cstring>

namespace {

// What a new form of the window keeps of the old one.
struct KeptState {
    HWND caller_window;
    HWND mdi_client;
    RECT zoom_rect;
};

// The file name in the block, which is freed; false when it holds none.
bool take_file_name(HGLOBAL block, char (&name)[sizeof FormWindowState::window_file_name])
{
    name[0] = '\0';
    {
        LockedBlock<char> text(block);
        if (text) {
            size_t length = strnlen(text.get(), text.size());
            length = length < sizeof name - 1 ? length : sizeof name - 1;
            std::memcpy(name, text.get(), length);
            name[length] = '\0';
        }
    }
    if (block)
        GlobalFree(block);
    return name[0] != '\0';
}

KeptState keep_state(HWND hwnd)
{
    KeptState kept{get_caller_window(hwnd), get_mdi_client(hwnd), {}};
    get_zoom_rect(hwnd, &kept.zoom_rect);
    return kept;
}

void destroy_field_editor(HWND hwnd)
{
    HWND editor = 0;
    if (LockedBlock<FormWindowState> state(form_state_block(hwnd)); state)
        editor = state->field_editor_window;
    if (!editor)
        return;
    ShowWindow(editor, SW_HIDE);
    DestroyWindow(editor);
}

void tear_down_old_form(HWND hwnd)
{
    destroy_field_editor(hwnd);
    release_form_modules(hwnd);
    end_form_dde_links(hwnd);
    detach_form_record(hwnd);
    release_form_state(hwnd);
}

// An empty form in the new form's colour shows while the old controls are
// gone and the new ones are not made yet.
HGLOBAL empty_form_like(HGLOBAL record)
{
    HGLOBAL empty = new_empty_form();
    LockedBlock<FormRecord> target(empty);
    LockedBlock<FormRecord> source(record);
    if (target && source)
        target->form_color = source->form_color;
    return empty;
}

void set_caption(HWND hwnd, HGLOBAL record)
{
    char caption[sizeof FormRecord::caption];
    copy_form_caption(record, caption);
    SetWindowText(hwnd, caption);
}

void restore_state(HWND hwnd, const KeptState& kept, const char* file_name)
{
    set_caller_window(hwnd, kept.caller_window);
    set_mdi_client(hwnd, kept.mdi_client);
    set_zoom_rect(hwnd, kept.zoom_rect);
    set_form_file_name(hwnd, file_name);
}

} // namespace

void load_form_into_window(HWND form_window, HGLOBAL name_block)
{
    char file_name[sizeof FormWindowState::window_file_name];
    if (!take_file_name(name_block, file_name))
        return;
    HGLOBAL record = load_form(file_name);
    if (!record)
        return;
    DWORD style = static_cast<DWORD>(GetWindowLong(form_window, GWL_STYLE));
    bool has_caption = (style & WS_CAPTION) != 0;
    bool is_child = (style & WS_CHILD) != 0;
    HMENU menu = !is_child && has_caption ? build_form_menu(record) : 0;
    KeptState kept = keep_state(form_window);

    tear_down_old_form(form_window);
    HGLOBAL empty = empty_form_like(record);
    SetWindowWord(form_window, FORM_WORD_RECORD, empty);
    SetWindowWord(form_window, FORM_WORD_STATE, new_form_state());
    reset_form_view(form_window);
    if (has_caption)
        set_caption(form_window, record);
    if (!is_child)
        replace_window_menu(form_window, menu);
    restore_state(form_window, kept, file_name);

    InvalidateRect(form_window, nullptr, TRUE);
    BringWindowToTop(form_window);
    UpdateWindow(form_window);
    if (empty)
        free_form_record(empty);
    SetWindowWord(form_window, FORM_WORD_RECORD, record);
    reset_form_view(form_window);
    create_object_controls(form_window, record);

    bool is_hidden = main_object_hidden(form_window) != 0;
    if (!is_hidden)
        ShowWindow(form_window, SW_SHOWNORMAL);
    send_client_size(form_window);
    BringWindowToTop(form_window);
    create_object_controls(form_window, record);
    InvalidateRect(form_window, nullptr, FALSE);
    if (!is_hidden)
        UpdateWindow(form_window);
    raise_main_event(form_window, MainEvent::Open);
}

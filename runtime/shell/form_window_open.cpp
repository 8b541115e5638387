// Opening forms (see form_window.h): the start form as a top-level window,
// popups (with the zoom from the calling object), pop-ins over the calling
// object, MDI children of a form that is an MDI frame (a form with the MDI
// child option opened from one), and the child controls of a form's
// objects. The open event of the new form is posted
// once the window is shown.
#include "shell/form_window.h"

#include "shell/file_loaders.h"
#include "shell/form_events.h"
#include "shell/form_frame.h"
#include "forms/forms.h"
#include "shell/form_view.h"
#include "shell/form_window_parts.h"
#include "controls/controls.h"
#include "shell/mdi_forms.h"
#include "shell/application_name.h"
#include "shell/runtime_state.h"
#include "script/script.h"
#include "data/data_access.h"

#include "win/controls.h"
#include "win/kernel_files.h"
#include "win/kernel_text.h"
#include "win/gdi.h"
#include "win/mdi.h"
#include "win/menus.h"
#include "win/modules.h"
#include "win/user.h"

#include <cstring>

namespace {

// The opening zoom of popups and pop-ins: steps to the centre, then out.
constexpr int OPEN_ZOOM_IN_STEPS = 30;
constexpr int OPEN_ZOOM_OUT_STEPS = 50;
// The outlines that trail the zoom, in both legs and both directions.
constexpr int ZOOM_TRAIL = 8;

// A Button created checked.
constexpr WORD BUTTON_INITIALLY_CHECKED = 0x1000;

// What a form's header says about its window.
struct FormPlacement {
    char caption[sizeof FormRecord::caption];
    int x, y, width, height;
    DWORD style;
    WORD options;
};

FormPlacement read_placement(HGLOBAL record)
{
    FormPlacement placement{};
    copy_form_caption(record, placement.caption);
    LockedBlock<FormRecord> form(record);
    if (!form)
        return placement;
    placement.x = form->window_x;
    placement.y = form->window_y;
    placement.width = form->window_cx;
    placement.height = form->window_cy;
    placement.style = form->window_style;
    placement.options = form->form_options;
    return placement;
}

// The MDI client of a form that is an MDI frame, else 0, kept in its state.
// The frame places its client when it is sized, and its creation sized it
// before the client existed: it is sized again once the client is there.
void attach_mdi_client(HWND hwnd, WORD options)
{
    HWND client = (options & FORM_OPTION_MDI_FRAME) ? create_mdi_client(hwnd) : 0;
    set_mdi_client(hwnd, client);
    if (client)
        send_client_size(hwnd);
}

void show_unless_hidden(HWND hwnd)
{
    if (!main_object_hidden(hwnd))
        ShowWindow(hwnd, SW_SHOWNORMAL);
}

// The end of every opening: the window is drawn and the form's open event
// follows.
HWND finish_opening(HWND hwnd)
{
    if (!main_object_hidden(hwnd))
        UpdateWindow(hwnd);
    raise_main_event(hwnd, MainEvent::Open);
    return hwnd;
}

// A record that never reached a window, and the menu built for it.
HWND discard(HGLOBAL record, HMENU menu)
{
    if (menu)
        DestroyMenu(menu);
    free_form_record(record);
    return 0;
}

DWORD start_form_style(const FormPlacement& form)
{
    DWORD style = WS_OVERLAPPEDWINDOW | (form.style & WS_CLIPCHILDREN);
    if (!(form.options & FORM_OPTION_MDI_FRAME))
        style |= form.style & (WS_HSCROLL | WS_VSCROLL);
    return style;
}

HWND open_start_form_window(HWND caller, const char* file_name, HGLOBAL record)
{
    FormPlacement form = read_placement(record);
    HMENU menu = build_form_menu(record);
    HINSTANCE instance = window_instance(caller);
    if (!register_form_class(instance))
        return discard(record, menu);
    ShowWindow(main_window, SW_HIDE);
    HWND hwnd = CreateWindow(FORM_WINDOW_CLASS, form.caption, start_form_style(form), form.x, form.y, form.width,
                             form.height, 0, menu, instance, &record);
    if (!hwnd)
        return discard(record, menu);
    // The session windows of every slot belong to the start form window.
    clear_session_table();
    start_form_window = hwnd;
    attach_mdi_client(hwnd, form.options);
    reset_form_view(hwnd);
    ensure_dde_system_window(hwnd);
    reset_script_file_table();
    set_form_file_name(hwnd, file_name);
    create_object_controls(hwnd, record);
    show_unless_hidden(hwnd);
    // The window was sized while it was made, before reset_form_view
    // cleared the scroll ranges: the ranges are made again from its client
    // area (no size event: the window is as it was made), or the form could
    // not scroll until the user sized it.
    RECT client{};
    GetClientRect(hwnd, &client);
    update_form_scroll_ranges(hwnd, MAKELONG(client.right, client.bottom));
    BringWindowToTop(hwnd);
    return finish_opening(hwnd);
}

// A popup's window is as large as the form's window without the frame it
// lacks, and without a caption bar unless it has a whole caption.
void correct_size(FormPlacement& form)
{
    if (!(form.style & WS_THICKFRAME)) {
        form.width -= 2 * GetSystemMetrics(SM_CXFRAME);
        form.height -= 2 * GetSystemMetrics(SM_CYFRAME);
        if (form.style & WS_BORDER) {
            form.width += 2 * GetSystemMetrics(SM_CXBORDER);
            form.height += 2 * GetSystemMetrics(SM_CYBORDER);
        } else if (form.style & WS_DLGFRAME) {
            form.width += 2 * GetSystemMetrics(SM_CXDLGFRAME);
            form.height += 2 * GetSystemMetrics(SM_CYDLGFRAME);
        }
    }
    if ((form.style & WS_CAPTION) != WS_CAPTION) {
        form.caption[0] = '\0';
        form.height -= GetSystemMetrics(SM_CYCAPTION);
    }
}

void draw_opening_zoom(const RECT& from, const RECT& to)
{
    draw_screen_zoom(from, to, OPEN_ZOOM_IN_STEPS, OPEN_ZOOM_OUT_STEPS);
}

// Where a popup (mode 1) or a pop-in (mode 2) goes, with its opening zoom.
void place_further_window(HWND caller, int mode, FormPlacement& form)
{
    bool is_child = (form.style & WS_CHILD) != 0;
    if (mode == FORM_OPEN_POPIN) {
        RECT target = is_child ? origin_rect : client_to_screen(caller, origin_rect);
        form.x = target.left;
        form.y = target.top;
        form.width = target.right - target.left;
        form.height = target.bottom - target.top;
        if (!is_child && zoom_enabled)
            draw_opening_zoom(target, target);
        return;
    }
    if (zoom_enabled && !is_child) {
        RECT target{};
        SetRect(&target, form.x, form.y, form.x + form.width, form.y + form.height);
        draw_opening_zoom(client_to_screen(caller, origin_rect), target);
    }
}

// An MDI child of the caller's MDI client: placed where the form says or
// where the client chooses, sized likewise, with only the scroll bars of
// the form's style. The record handle travels in the structure's lParam.
HWND create_mdi_child(HWND client, const FormPlacement& form, HINSTANCE instance, HGLOBAL* record)
{
    bool default_position = (form.options & FORM_OPTION_DEFAULT_POSITION) != 0;
    bool default_size = (form.options & FORM_OPTION_DEFAULT_SIZE) != 0;
    MDICREATESTRUCT child{};
    child.szClass = FORM_WINDOW_CLASS;
    child.szTitle = form.caption;
    child.hOwner = instance;
    child.x = default_position ? CW_USEDEFAULT : form.x;
    child.y = default_position ? CW_USEDEFAULT : form.y;
    child.cx = default_size ? CW_USEDEFAULT : form.width;
    child.cy = default_size ? CW_USEDEFAULT : form.height;
    child.style = static_cast<LONG>(form.style & (WS_HSCROLL | WS_VSCROLL));
    child.lParam = pointer_to_lparam(record);
    return send_mdi_create(client, &child);
}

HWND open_further_window(HWND caller, const char* file_name, int mode, HGLOBAL record)
{
    FormPlacement form = read_placement(record);
    correct_size(form);
    HMENU menu = 0;
    HWND mdi_client = (form.options & FORM_OPTION_MDI_CHILD) ? get_mdi_client(caller) : 0;
    if (form.style & WS_CHILD)
        form.style |= WS_CLIPSIBLINGS;
    else if ((form.style & WS_CAPTION) && !mdi_client)
        menu = build_form_menu(record);
    HINSTANCE instance = window_instance(caller);
    if (!register_form_class(instance))
        return discard(record, menu);
    place_further_window(caller, mode, form);
    bool was_maximized = false;
    HWND hwnd = 0;
    if (mdi_client) {
        DWORD active = static_cast<DWORD>(SendMessage(mdi_client, WM_MDIGETACTIVE, 0, 0));
        was_maximized = LOWORD(active) != 0 && HIWORD(active) != 0;
        hwnd = create_mdi_child(mdi_client, form, instance, &record);
    } else {
        hwnd = CreateWindow(FORM_WINDOW_CLASS, form.caption, form.style, form.x, form.y, form.width, form.height,
                            caller, menu, instance, &record);
    }
    if (!hwnd)
        return discard(record, menu);
    set_caller_window(hwnd, caller);
    attach_mdi_client(hwnd, form.options);
    set_zoom_rect(hwnd, origin_rect);
    reset_form_view(hwnd);
    set_form_file_name(hwnd, file_name);
    create_object_controls(hwnd, record);
    show_unless_hidden(hwnd);
    send_client_size(hwnd);
    BringWindowToTop(hwnd);
    if (was_maximized)
        SendMessage(mdi_client, WM_MDIMAXIMIZE, hwnd, 0);
    return finish_opening(hwnd);
}

} // namespace

void send_client_size(HWND form_window)
{
    RECT client{};
    GetClientRect(form_window, &client);
    SendMessage(form_window, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom));
}

HINSTANCE window_instance(HWND window)
{
    HINSTANCE instance = window ? static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE)) : 0;
    return instance ? instance : GetModuleHandle(nullptr);
}

void copy_form_caption(HGLOBAL record, char (&caption)[41])
{
    caption[0] = '\0';
    LockedBlock<FormRecord> form(record);
    if (!form)
        return;
    std::memcpy(caption, form->caption, sizeof form->caption);
    caption[sizeof form->caption - 1] = '\0';
}

RECT client_to_screen(HWND window, const RECT& r)
{
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ClientToScreen(window, &corners[0]);
    ClientToScreen(window, &corners[1]);
    RECT screen{};
    SetRect(&screen, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    return screen;
}

void draw_screen_zoom(const RECT& from, const RECT& to, int steps_in, int steps_out)
{
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    if (!display)
        return;
    zoom_between_rects(display, from, to, steps_in, ZOOM_TRAIL, steps_out, ZOOM_TRAIL);
    DeleteDC(display);
}

HWND create_form_window(HWND caller, const char* file_name, int mode)
{
    if (start_form_window && mode == FORM_OPEN_START)
        return 0;
    HGLOBAL record = load_form(file_name);
    if (!record)
        return 0;
    if (!start_form_window)
        return open_start_form_window(caller, file_name, record);
    return open_further_window(caller, file_name, mode, record);
}

namespace {

// What reading the start form complained of while it was held back.
std::string s_start_form_complaints;

void hold_start_form_complaint(const std::string& message) { s_start_form_complaints += message + "\n"; }

// The start form's record. Without a screen, a complaint shown in a box
// before the run has any window would wait for ever for its answer: it is
// held back for the report that ends the run instead.
HGLOBAL load_start_form(HWND main)
{
    bool holds_complaints = open_window_count == 0 && !IsWindowVisible(main) && runs_without_screen();
    if (holds_complaints)
        set_file_error_reporter(hold_start_form_complaint);
    HGLOBAL record = load_form(application_file_name);
    if (holds_complaints)
        set_file_error_reporter(nullptr);
    return record;
}

} // namespace

void open_start_form(HWND main)
{
    s_start_form_complaints.clear();
    if (!start_form_window) {
        if (HGLOBAL record = load_start_form(main); record && open_start_form_window(main, application_file_name, record))
            return;
    }
    // Started on an application whose start form does not open (a run file
    // renamed, so that no member has its base name, or a damaged form):
    // nothing will ever show.
    if (open_window_count == 0 && !IsWindowVisible(main)) {
        const char* form = std::strrchr(application_file_name, '\\');
        form = form ? form + 1 : application_file_name;
        char run_file[DOS_MAX_PATH] = "";
        OemToAnsi(run_file_ofstruct.szPathName, run_file);
        report_unopened_application(s_start_form_complaints +
                                    (current_run_file ? std::string(run_file) + ": its start form " + std::string(form) +
                                                            " cannot be opened"
                                                      : std::string(application_file_name) + ": the form cannot be opened"));
        DestroyWindow(main);
    }
}

void create_object_controls(HWND form_window, HGLOBAL record)
{
    LockedBlock<FormRecord> form(record);
    if (!form)
        return;
    POINT origin = form_mapping_origin(*form);
    FormObject* objects = form_objects(form.get());
    for (int i = 0; i < form->object_count; ++i) {
        FormObject& object = objects[i];
        if (!is_control_kind(object.kind) || object.control)
            continue;
        RECT device = object.rect;
        OffsetRect(&device, -origin.x, -origin.y);
        object.control = create_object_control(object, form_window, device, FALSE);
        if (!object.control)
            continue;
        if (object.kind == static_cast<WORD>(ObjectKind::Button) && (object.sub_kind & BUTTON_INITIALLY_CHECKED)) {
            SendMessage(object.control, BM_SETCHECK, 1, 0);
            object.sub_kind &= static_cast<WORD>(~BUTTON_INITIALLY_CHECKED);
        }
        UINT show = (object.flags & OBJECT_HIDDEN) ? SWP_HIDEWINDOW : SWP_SHOWWINDOW;
        SetWindowPos(object.control, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | show);
    }
}

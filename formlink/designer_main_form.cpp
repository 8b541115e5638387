// The main form "FORMLINK": its own events (start-up, close, background
// click, size) and the dispatch of its commands by object id. The
// commands themselves are in designer_commands.cpp and table_windows.cpp.
//
// Invariant: after start-up the join array is allocated and locked until
// the main form closes; the design area lies below "TOOLBAR" and fills the
// rest of the client area.
#include "designer_parts.h"

#include "forms/forms.h"

#include "win/dialogs.h"
#include "win/kernel_memory.h"
#include "win/user.h"

#include <cstdio>
#include <cstring>

namespace {

// The ids of the main form's objects that the handler tells apart.
enum MainFormObject : int16_t {
    OPEN_TABLE_WINDOW = 9,
    MAIN_OBJECT = 15,
    CASCADE = 51,
    TILE = 52,
    CLEAR = 56,
    NEW_DESIGN = 60,
    RESET_TO_UNTITLED = 62,
    SAVE_AS = 63,
    EXIT = 69,
    SAVE = 70,
    HELP = 72,
    ABOUT = 73,
    DEFINE_FORM = 74,
    CONNECT = 99,
    SAVE_OPTIONS = 105,
    OPEN = 110,
    DELETE_DESIGN = 113,
    PREVIEW = 116,
};

// The main object's events.
constexpr WORD OPENED = 1;
constexpr WORD CLOSING = 2;
constexpr WORD BACKGROUND_PRESSED = 17;
constexpr WORD SIZED_RESTORED = 64;
constexpr WORD SIZED_MAXIMIZED = 66;

constexpr int32_t GREY = 0x808080;

// Allocates and locks the join array; false after the error box.
bool allocate_join_array()
{
    // On either failure join_array ends as 0, which free_join_array tests, so closing the form
    // afterwards frees nothing twice.
    DesignerState& d = designer();
    d.join_array = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, JOIN_RECORD_SIZE * FIRST_JOIN_CAPACITY);
    if (!d.join_array) {
        MessageBeep(0);
        designer_error("Bad Handle, possibly out of memory!");
        return false;
    }
    // A moveable block has no fixed address until it is locked, so join_records is usable only
    // while the lock is held.
    d.join_records = static_cast<JoinRecord*>(GlobalLock(d.join_array));
    if (!d.join_records) {
        designer_error("Bad pointer!");
        GlobalFree(d.join_array);
        d.join_array = 0;
        return false;
    }
    // Counted in records, not bytes, and set only once both the allocation and the lock have
    // succeeded.
    d.join_capacity = FIRST_JOIN_CAPACITY;
    return true;
}

void free_join_array()
{
    // The handle alone tells whether there is anything to free. Clearing all three fields makes a
    // second call harmless and leaves no pointer into the freed block.
    DesignerState& d = designer();
    if (!d.join_array)
        return;
    GlobalUnlock(d.join_array);
    GlobalFree(d.join_array);
    d.join_array = 0;
    d.join_records = nullptr;
    d.join_capacity = 0;
}

// The first row of FORMLINK.INI whose cell is "1" decides: file,
// dictionary, both; no such row: both.
void load_storage_mode(HWND form)
{
    DesignerState& d = designer();
    // Cleared first, because the loop and the fallback only ever raise a flag; this way exactly
    // one of the three is set on return.
    d.storage = StorageMode{};
    api_load(form, "INI_TABLE", "FORMLINK.INI");
    // Indexed by row less one: with "0" in row 1 and "1" in row 2, dictionary is set and row 3 is
    // not read.
    uint16_t* flags[] = {&d.storage.file, &d.storage.dictionary, &d.storage.both};
    for (int row = 1; row <= 3; ++row) {
        char cell[256] = "";
        api_get_value(form, "INI_TABLE", cell, static_cast<int16_t>(row), 1);
        if (std::strcmp(cell, "1") == 0) {
            *flags[row - 1] = 1;
            return;
        }
    }
    d.storage.both = 1;
}

void start_up(HWND form)
{
    // main_form must be stored before anything else, since set_design_name sets the title through
    // it and the message boxes use it as their owner.
    DesignerState& d = designer();
    d.main_form = form;
    set_design_name(UNTITLED_DESIGN);
    api_disable_object(form, "ID_DD_Enabled");
    if (!allocate_join_array()) {
        api_close(form);
        return;
    }
    d.table_window_count = 0;
    d.opened_since_clear = 0;
    d.auto_select = 0;

    // The high word is the height. It is kept because fit_design_area places the design area by
    // it, so it must be known before the first fit.
    d.toolbar_height = HIWORD(api_get_object_size(form, "TOOLBAR"));
    api_set_text_color(form, "TEXT_TABLES", GREY);
    api_set_text_color(form, "TEXT_PANELS", GREY);
    // SQLLIST stays disabled until show_connected_state enables it after a logon.
    EnableWindow(control_of(form, "SQLLIST"), FALSE);
    EnableWindow(control_of(form, "PANELLIST"), FALSE);

    d.design_area = static_cast<HWND>(static_cast<uint16_t>(api_open_form_at_object(form, 0, "SCROLL.ZNL")));
    // Sized before it is shown, so the design area first appears already in its place below the
    // toolbar.
    fit_design_area();
    api_winshow(d.design_area);

    load_storage_mode(form);
    // False leaves data_connected as it is; the Connect command makes the same call with true.
    if (logon_data_server())
        show_connected_state(false);
    else
        repaint_design_area();
}

void close_main_form(HWND form)
{
    // Refused on Cancel and also when the save fails, and then the join array must stay, as the
    // form lives on. exit_designer clears is_dirty before closing, so this check passes without a
    // second question.
    if (!save_prompt_allows()) {
        api_cancel_close(form);
        return;
    }
    free_join_array();
}

void background_pressed()
{
    ReleaseCapture();
    show_field_lists();
    SetCursor(LoadCursor(0, IDC_ARROW));
}

void handle_main_object(HWND form, WORD event)
{
    switch (event) {
    case OPENED: start_up(form); return;
    case CLOSING: close_main_form(form); return;
    case BACKGROUND_PRESSED: background_pressed(); return;
    case SIZED_RESTORED:
    case SIZED_MAXIMIZED: fit_design_area(); return;
    }
}

} // namespace

void set_design_name(const char* name)
{
    DesignerState& d = designer();
    // A name too long for the field is cut to fit with its terminator, and the title shows the cut
    // name.
    lstrcpyn(d.design_name, name, sizeof d.design_name);
    api_settitle(d.main_form, d.design_name);
}

void fit_design_area()
{
    DesignerState& d = designer();
    // A size event can come while there is no design area window, so both the stored handle and
    // the window itself are checked.
    if (!d.design_area || !IsWindow(d.design_area))
        return;
    RECT client{};
    GetClientRect(d.main_form, &client);
    // With a client area of 600 by 400 and a toolbar 40 high, the design area is placed at 0, 40
    // with size 600 by 360, and the toolbar becomes 605 wide.
    MoveWindow(d.design_area, 0, d.toolbar_height, client.right, client.bottom - d.toolbar_height, TRUE);
    api_set_object_size(d.main_form, "TOOLBAR", static_cast<int16_t>(client.right + 5),
                        static_cast<int16_t>(d.toolbar_height));
}

void repaint_design_area()
{
    HWND area = designer().design_area;
    if (!area || !IsWindow(area))
        return;
    InvalidateRect(area, nullptr, TRUE);
    // Paints before returning, whereas invalidate_design_area leaves the painting to the message
    // loop.
    UpdateWindow(area);
}

void invalidate_design_area()
{
    HWND area = designer().design_area;
    if (area && IsWindow(area))
        InvalidateRect(area, nullptr, TRUE);
}

void show_connected_state(bool set_flag)
{
    DesignerState& d = designer();
    api_set_text_color(d.main_form, "TEXT_TABLES", NAVY);
    EnableWindow(control_of(d.main_form, "SQLLIST"), TRUE);
    if (set_flag)
        d.data_connected = 1;
    api_setcheck(d.main_form, "IDM_CONNECT_SERVER", "");
    SendMessage(control_of(d.main_form, "SQLLIST"), LB_SETCURSEL, 0, 0);
}

SaveAnswer ask_to_save()
{
    DesignerState& d = designer();
    // A clean design goes on without a question.
    if (!d.is_dirty)
        return SaveAnswer::GoOn;
    // The fixed wording takes 59 characters, so the 80 extra hold it and the terminator beside the
    // name.
    char text[DESIGN_NAME_SIZE + 80];
    std::snprintf(text, sizeof text, "The file '%s' has changed!\r\r Do you want to save the changes?",
                  d.design_name);
    switch (designer_question(text, MB_YESNOCANCEL)) {
    case IDYES: return SaveAnswer::Save;
    case IDNO: return SaveAnswer::GoOn;
    // Cancel comes here, and so does the 0 that MessageBox returns when it fails, so unsaved
    // changes are not dropped without an answer.
    default: return SaveAnswer::Stop;
    }
}

bool save_prompt_allows()
{
    switch (ask_to_save()) {
    case SaveAnswer::GoOn: return true;
    // A failed save counts as a refusal, so the caller does not go on to discard the design.
    case SaveAnswer::Save: return save_form_definition() != 0;
    case SaveAnswer::Stop: return false;
    }
    return false;
}

void handle_designer_main_form(HWND form, int16_t id, WORD event)
{
    // Only the main object looks at the event; the commands run whatever it is, and ids not listed
    // are ignored.
    switch (id) {
    case MAIN_OBJECT: handle_main_object(form, event); return;
    case OPEN_TABLE_WINDOW: open_table_window(); return;
    case CASCADE: cascade_table_windows(); return;
    case TILE: tile_table_windows(); return;
    case CLEAR: clear_design(); return;
    case NEW_DESIGN: new_design(); return;
    case RESET_TO_UNTITLED: reset_to_untitled(); return;
    case SAVE_AS: save_design_as(); return;
    case EXIT: exit_designer(); return;
    case SAVE: save_form_definition(); return;
    case HELP: show_designer_help(); return;
    case ABOUT: api_open_form_at_object(form, ABOUT, "ZQABOUT.ZNL"); return;
    case DEFINE_FORM: define_form(); return;
    case CONNECT: connect_data_server(); return;
    case SAVE_OPTIONS: save_storage_options(); return;
    case OPEN: open_design(); return;
    case DELETE_DESIGN: delete_design(); return;
    case PREVIEW: preview_design(); return;
    }
}

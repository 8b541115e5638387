// The accessors of a form window's FormWindowState (see form_window.h). Each
// locks the block in word 4 for the one field it reads or writes; without a
// block getters answer 0 and setters do nothing.
#include "shell/form_window.h"

#include "shell/form_window_parts.h"
#include "data/data_access.h"
#include "forms/forms.h"

#include <cstring>

namespace {

using StateLock = LockedBlock<FormWindowState>;

// One word of the state block; 0 without a block.
template <typename T>
T read_field(HWND form_window, T FormWindowState::*field)
{
    // The lock lasts until the function returns, so the field is copied out while the block is
    // still locked. T{} gives a handle or number field the value 0 when there is no block.
    StateLock state(form_state_block(form_window));
    return state ? state.get()->*field : T{};
}

template <typename T>
void write_field(HWND form_window, T FormWindowState::*field, T value)
{
    if (StateLock state(form_state_block(form_window)); state)
        state.get()->*field = value;
}

} // namespace

HGLOBAL form_state_block(HWND form_window) { return GetWindowWord(form_window, FORM_WORD_STATE); }

// Only allocates; storing the handle in the window word is left to the caller. Zero filling
// matters because release_form_modules takes any non-zero module handle as something to free. 0
// when memory is short.
HGLOBAL new_form_state()
{
    return GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(FormWindowState));
}

// Must run before release_form_state, since the module handles are found only through the state
// block. Without a block it returns early, before any panel is touched.
void release_form_modules(HWND form_window)
{
    bool has_panels = false;
    {
        StateLock state(form_state_block(form_window));
        if (!state)
            return;
        // The form's own variables block gets an unlock first, because GlobalFree needs a block
        // whose lock count is 0.
        if (state->own_module[MODULE_VARIABLES_BLOCK])
            GlobalUnlock(state->own_module[MODULE_VARIABLES_BLOCK]);
        // The own and the embedded modules are two arrays of the same length. Each handle is
        // zeroed after its free, so a second call does not free it again.
        for (HGLOBAL* module : {state->own_module, state->embedded_module}) {
            for (int i = 0; i < MODULE_BLOCK_COUNT; ++i) {
                if (module[i])
                    GlobalFree(module[i]);
                module[i] = 0;
            }
        }
        // The flag is copied out so that free_form_panels runs after the state lock has ended.
        has_panels = state->panels_attached != 0;
    }
    if (has_panels)
        free_form_panels(form_window, 1);
}

void release_form_state(HWND form_window)
{
    // The handle is kept in a local because it is needed again once the lock on it is gone.
    HGLOBAL block = form_state_block(form_window);
    {
        // The inner scope ends the lock before the block itself is freed. The text segment goes
        // first, as its handle is stored inside that block.
        StateLock state(block);
        if (state && state->edit_text_segment)
            GlobalFree(state->edit_text_segment);
    }
    if (block)
        GlobalFree(block);
    // With the word at 0, later getters answer 0 and setters do nothing, instead of locking a
    // freed handle.
    SetWindowWord(form_window, FORM_WORD_STATE, 0);
}

HWND get_caller_window(HWND form_window) { return read_field(form_window, &FormWindowState::caller_window); }
void set_caller_window(HWND form_window, HWND caller)
{
    write_field(form_window, &FormWindowState::caller_window, caller);
}

void get_form_file_name(HWND form_window, char* buffer, size_t size)
{
    // With size 0 there is no room even for the NUL, and size - 1 below would wrap around.
    if (size == 0)
        return;
    buffer[0] = '\0';
    StateLock state(form_state_block(form_window));
    if (!state)
        return;
    size_t length = strnlen(state->window_file_name, sizeof state->window_file_name);
    // Cuts the name to leave room for the NUL: a 12-character name in a buffer of 8 gives 7
    // characters and the NUL at index 7.
    length = length < size - 1 ? length : size - 1;
    std::memcpy(buffer, state->window_file_name, length);
    buffer[length] = '\0';
}

void set_form_file_name(HWND form_window, const char* name)
{
    StateLock state(form_state_block(form_window));
    if (!state)
        return;
    std::strncpy(state->window_file_name, name, sizeof state->window_file_name - 1);
    // strncpy writes no NUL when the name fills the space it is given, so the last byte is set by
    // hand.
    state->window_file_name[sizeof state->window_file_name - 1] = '\0';
}

void get_zoom_rect(HWND form_window, RECT* rect)
{
    StateLock state(form_state_block(form_window));
    *rect = state ? state->zoom_rect : RECT{};
}

void set_zoom_rect(HWND form_window, const RECT& rect)
{
    StateLock state(form_state_block(form_window));
    if (!state)
        return;
    state->zoom_rect = rect;
    // Records the global switch as it stands when the rectangle is stored; changing zoom_enabled
    // later does not alter this form's flag until the next call.
    state->no_zoom_back = zoom_enabled ? 0 : 1;
}

HWND get_mdi_client(HWND form_window) { return read_field(form_window, &FormWindowState::mdi_client); }
void set_mdi_client(HWND form_window, HWND client) { write_field(form_window, &FormWindowState::mdi_client, client); }

WORD get_close_refused(HWND form_window) { return read_field(form_window, &FormWindowState::close_refused); }
void set_close_refused(HWND form_window, WORD refused)
{
    write_field(form_window, &FormWindowState::close_refused, refused);
}

WORD get_palette_changed(HWND form_window) { return read_field(form_window, &FormWindowState::palette_changed); }
void set_palette_changed(HWND form_window, WORD changed)
{
    write_field(form_window, &FormWindowState::palette_changed, changed);
}

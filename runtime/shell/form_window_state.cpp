// The accessors of a form window's FormWindowState (see form_window.h). Each
// locks the block in word 4 for the one field it reads or writes; without a
// block getters answer 0 and setters do nothing.
#include "shell/form_window.h"

#include "shell/form_window_parts.h"
#include "shell/form_window_seams.h"
#include "shell/locked_block.h"

#include <cstring>

namespace {

using StateLock = LockedBlock<FormWindowState>;

} // namespace

HGLOBAL form_state_block(HWND form_window) { return GetWindowWord(form_window, FORM_WORD_STATE); }

HGLOBAL new_form_state()
{
    return GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE | GMEM_ZEROINIT, sizeof(FormWindowState));
}

void release_form_modules(HWND form_window)
{
    bool has_panels = false;
    {
        StateLock state(form_state_block(form_window));
        if (!state)
            return;
        if (state->own_module[MODULE_VARIABLES_BLOCK])
            GlobalUnlock(state->own_module[MODULE_VARIABLES_BLOCK]);
        for (HGLOBAL* module : {state->own_module, state->embedded_module}) {
            for (int i = 0; i < MODULE_BLOCK_COUNT; ++i) {
                if (module[i])
                    GlobalFree(module[i]);
                module[i] = 0;
            }
        }
        has_panels = state->panels_attached != 0;
    }
    if (has_panels)
        free_form_panels(form_window, 1);
}

void release_form_state(HWND form_window)
{
    HGLOBAL block = form_state_block(form_window);
    {
        StateLock state(block);
        if (state && state->edit_text_segment)
            GlobalFree(state->edit_text_segment);
    }
    if (block)
        GlobalFree(block);
    SetWindowWord(form_window, FORM_WORD_STATE, 0);
}

HWND get_caller_window(HWND form_window)
{
    StateLock state(form_state_block(form_window));
    return state ? state->caller_window : 0;
}

void set_caller_window(HWND form_window, HWND caller)
{
    if (StateLock state(form_state_block(form_window)); state)
        state->caller_window = caller;
}

void get_form_file_name(HWND form_window, char* buffer, size_t size)
{
    if (size == 0)
        return;
    buffer[0] = '\0';
    StateLock state(form_state_block(form_window));
    if (!state)
        return;
    size_t length = strnlen(state->window_file_name, sizeof state->window_file_name);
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
    state->no_zoom_back = zoom_enabled ? 0 : 1;
}

HWND get_mdi_client(HWND form_window)
{
    StateLock state(form_state_block(form_window));
    return state ? state->mdi_client : 0;
}

void set_mdi_client(HWND form_window, HWND client)
{
    if (StateLock state(form_state_block(form_window)); state)
        state->mdi_client = client;
}

WORD get_close_refused(HWND form_window)
{
    StateLock state(form_state_block(form_window));
    return state ? state->close_refused : 0;
}

void set_close_refused(HWND form_window, WORD refused)
{
    if (StateLock state(form_state_block(form_window)); state)
        state->close_refused = refused;
}

WORD get_palette_changed(HWND form_window)
{
    StateLock state(form_state_block(form_window));
    return state ? state->palette_changed : 0;
}

void set_palette_changed(HWND form_window, WORD changed)
{
    if (StateLock state(form_state_block(form_window)); state)
        state->palette_changed = changed;
}

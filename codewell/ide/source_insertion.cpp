/*
 * Guards the source control against text that would pass its capacity: the length is measured
 * first, and only a text that fits is sent to the control. Both ways in, a given string and the
 * clipboard, replace the current selection, so a caller sets the selection beforehand. A refusal
 * leaves the source as it was.
 */
#include "source_insertion.h"

#include "compiler_strings.h"
#include "editor_messages.h"
#include "editor_state.h"

#include <cstring>

bool source_has_room_for(size_t count)
{
    auto selection = static_cast<DWORD>(SendMessage(g_editor.source, EM_GETSEL, 0, 0));
    // With 1000 characters in the source and 100 to 150 selected, 950 are kept, so 80 new ones
    // make 1030. Reaching the capacity exactly still fits.
    size_t selected = HIWORD(selection) > LOWORD(selection) ? HIWORD(selection) - LOWORD(selection) : 0;
    size_t kept = static_cast<size_t>(GetWindowTextLength(g_editor.source)) - selected;
    return kept + count <= static_cast<size_t>(source_text_capacity);
}

void tell_source_full(HWND owner)
{
    MessageBeep(0);
    char caption[256];
    load_string_resource(caption, CompilerString::CompilerCaption);
    editor_message_captioned(CompilerString::InsufficientMemory, MB_ICONEXCLAMATION, {}, caption, owner);
}

bool insert_into_source(const char* text, HWND owner)
{
    if (!source_has_room_for(std::strlen(text))) {
        tell_source_full(owner);
        return false;
    }
    SendMessage(g_editor.source, EM_REPLACESEL, 0, pointer_to_lparam(const_cast<char*>(text)));
    return true;
}

namespace {

// The characters the source control would paste: the clipboard's text up
// to its NUL, within its block.
size_t clipboard_text_length(HWND owner)
{
    if (!OpenClipboard(owner))
        return 0;
    size_t length = 0;
    HANDLE block = GetClipboardData(CF_TEXT);
    if (const auto* text = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
        // The block may be larger than its text, so the NUL ends the count and the block's size
        // bounds it.
        length = strnlen(text, static_cast<size_t>(GlobalSize(block)));
        GlobalUnlock(block);
    }
    // Must be closed before WM_PASTE, for which the control opens the clipboard itself.
    CloseClipboard();
    return length;
}

} // namespace

void paste_into_source(HWND owner)
{
    if (!source_has_room_for(clipboard_text_length(owner))) {
        tell_source_full(owner);
        return;
    }
    SendMessage(g_editor.source, WM_PASTE, 0, 0);
}

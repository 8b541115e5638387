// The builder's hand-over store (see builder_handover.h).
#include "builder_handover.h"

#include <cstring>

namespace {

// Holds, in one zero-initialised record for the whole run, the values that builder forms leave for
// one another and the windows their handlers keep. A setter writes straight into the record and
// its getter reads the same field without clearing it, so a value stays until it is overwritten or
// the whole record is reset. Numbered slots are range-checked on both reading and writing.
struct HandlerWindows {
    HWND form;
    HWND caller;
};

struct BuilderHandover {
    char strings[HANDOVER_SLOT_COUNT][SHARED_STRING_SIZE];
    HWND form_windows[HANDOVER_SLOT_COUNT];
    int16_t words[HANDOVER_SLOT_COUNT];
    char text1[HANDOVER_TEXT_SIZE];
    char text2[HANDOVER_TEXT_SIZE];
    int16_t link_code;
    int16_t table_selection_mode;
    HandlerWindows handlers[BUILDER_FORM_COUNT];
};

BuilderHandover s_handover{};

// Negative numbers are refused too, so only 0 to 19 ever index the slot arrays.
bool is_slot(int slot) { return slot >= 0 && slot < HANDOVER_SLOT_COUNT; }

// Copies at most size - 1 characters and always ends the copy.
void copy_bounded(char* destination, const char* text, size_t size)
{
    // A null text counts as length 0: the destination becomes empty and memcpy, skipped below,
    // never sees the null.
    size_t length = text ? std::strlen(text) : 0;
    // With size 256, a text of 300 characters is cut to 255 and the NUL lands at index 255.
    if (length > size - 1)
        length = size - 1;
    if (length)
        std::memcpy(destination, text, length);
    destination[length] = '\0';
}

// The enumerators and BUILDER_FORM_COUNT expand from the same list, so each form's value is a
// valid index here.
HandlerWindows& windows_of(BuilderForm form) { return s_handover.handlers[static_cast<size_t>(form)]; }

} // namespace

void reset_builder_handover() { s_handover = BuilderHandover{}; }

void store_shared_string(const char* text, int slot)
{
    // 49 characters fit with their NUL; 50 are refused whole and the slot keeps its former text,
    // where a hand-over text would be cut instead.
    if (!text || !is_slot(slot) || std::strlen(text) >= SHARED_STRING_SIZE)
        return;
    std::strcpy(s_handover.strings[slot], text);
}

void fetch_shared_string(char* buffer, int slot)
{
    if (buffer && is_slot(slot))
        std::strcpy(buffer, s_handover.strings[slot]);
}

HWND get_form_slot(int slot) { return is_slot(slot) ? s_handover.form_windows[slot] : HWND{0}; }

void set_form_slot(HWND window, int slot)
{
    if (is_slot(slot))
        s_handover.form_windows[slot] = window;
}

int16_t get_shared_word(int slot) { return is_slot(slot) ? s_handover.words[slot] : int16_t{0}; }

void set_shared_word(int16_t value, int slot)
{
    if (is_slot(slot))
        s_handover.words[slot] = value;
}

void set_handover_text(const char* text) { copy_bounded(s_handover.text1, text, HANDOVER_TEXT_SIZE); }
void get_handover_text(char* buffer)
{
    if (buffer)
        std::strcpy(buffer, s_handover.text1);
}
void set_handover_text2(const char* text) { copy_bounded(s_handover.text2, text, HANDOVER_TEXT_SIZE); }
void get_handover_text2(char* buffer)
{
    if (buffer)
        std::strcpy(buffer, s_handover.text2);
}

void set_link_code(int16_t code) { s_handover.link_code = code; }
int16_t get_link_code() { return s_handover.link_code; }

void set_table_selection_mode(int16_t mode) { s_handover.table_selection_mode = mode; }
int16_t get_table_selection_mode() { return s_handover.table_selection_mode; }

void keep_handler_window(BuilderForm form, HWND window) { windows_of(form).form = window; }
HWND handler_window(BuilderForm form) { return windows_of(form).form; }
void keep_handler_caller(BuilderForm form, HWND caller) { windows_of(form).caller = caller; }
HWND handler_caller(BuilderForm form) { return windows_of(form).caller; }

// Messages of the runtime that scripts cause, shown by their string id.
#pragma once

#include "win/types.h"

inline constexpr UINT message_caption = 20;
// The program file of the script compiler, in the runtime's directory.
inline constexpr UINT message_compiler_program = 30;
inline constexpr UINT message_cannot_run = 502;
inline constexpr UINT message_not_enough_memory = 518;
inline constexpr UINT message_field_options_lost = 537;

// String `id` (at most 80 characters) of the string table of the window's
// instance (the program's when window is 0), falling back to the runtime's
// own text of that id; empty when neither has it.
void load_message_text(HWND window, UINT id, char* text, int text_size);

// Shows string `id` task-modal with the stop icon, without owner and without
// caption text.
void message_box_by_id(HWND window, UINT id);

// The editor's message boxes: a text of CODEWELL's string table formatted
// with its arguments, owned by the frame, under the compiler's caption
// unless another is named. Memory failures beep first.
#pragma once

#include "compiler_strings.h"

#include "windows.h"

#include <initializer_list>

// Room for the longest string with a path in it.
constexpr int editor_message_size = 512;

// The box's answer (IDOK, IDYES, ...), 0 when it could not be shown.
int editor_message(CompilerString id, UINT style, std::initializer_list<MessageArgument> arguments = {});
// The same under another caption (a string of the table, or a text).
int editor_message_captioned(CompilerString id, UINT style, std::initializer_list<MessageArgument> arguments,
                             const char* caption, HWND owner = 0);
// "not enough memory", with a beep.
void editor_memory_message();
// The string formatted with its arguments into a buffer of `size` bytes.
void format_editor_text(char* out, int size, CompilerString id, std::initializer_list<MessageArgument> arguments);

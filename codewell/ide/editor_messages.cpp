/*
 * Turns string-table entries and their arguments into message boxes. The calls narrow down to one
 * path: the memory warning uses the standard box, which loads the caption and passes on to the
 * captioned one, where the text is formatted and shown.
 */
#include "editor_messages.h"

#include "editor_state.h"

void format_editor_text(char* out, int size, CompilerString id, std::initializer_list<MessageArgument> arguments)
{
    format_message(out, size, compiler_string(id), arguments.begin(), static_cast<int>(arguments.size()));
}

int editor_message_captioned(CompilerString id, UINT style, std::initializer_list<MessageArgument> arguments,
                             const char* caption, HWND owner)
{
    char text[editor_message_size];
    format_editor_text(text, sizeof text, id, arguments);
    // A zero owner falls back to the editor's frame.
    return MessageBox(owner ? owner : g_editor.frame, text, caption, style);
}

int editor_message(CompilerString id, UINT style, std::initializer_list<MessageArgument> arguments)
{
    char caption[256];
    load_string_resource(caption, CompilerString::CompilerCaption);
    return editor_message_captioned(id, style, arguments, caption);
}

void editor_memory_message()
{
    MessageBeep(0);
    editor_message(CompilerString::NotEnoughMemory, MB_ICONEXCLAMATION);
}

// The debugger's message boxes (see debug_message.h).
#include "debug_message.h"

#include "compiler_strings.h"

#include "win/dialogs.h"
#include "win/user.h"

#include <string>

// Builds the debugger's modal message boxes: debug_string_message formats a string resource into a
// local buffer and hands it to debug_message, which returns once the box is closed.
void debug_message(HWND owner, const char* text, DebugMessageKind kind)
{
    MessageBeep(0);
    std::string caption(compiler_string(CompilerString::DebuggerCaption));
    UINT icon = kind == DebugMessageKind::warning ? MB_ICONEXCLAMATION : MB_ICONSTOP;
    MessageBox(owner, text, caption.c_str(), MB_OK | icon);
}

void debug_string_message(HWND owner, int string_id, const char* argument, DebugMessageKind kind)
{
    char text[256] = "";
    // A null argument is formatted as an empty string.
    format_string_resource(text, static_cast<CompilerString>(string_id), argument ? argument : "");
    debug_message(owner, text, kind);
}

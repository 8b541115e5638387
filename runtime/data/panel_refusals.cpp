// The words of a change that the database did not take, for the box that
// tells the user: a change undone, or left typed, without a word would be
// lost without the user knowing.
#include "data/panels.h"
#include "data/session_windows.h"

#include <cstdio>

std::string session_refusal(HWND form_window, int session)
{
    char text[SESSION_TEXT_BUFFER_SIZE];
    session_error_text(form_window, session, text);
    return text;
}

std::string concurrent_change_text(int row, int result)
{
    char text[96];
    std::snprintf(text, sizeof text, "Row %u Modified By Concurrent application\nError: %d", static_cast<unsigned>(row),
                  result);
    return text;
}

void tell_refusal(HWND form_window, const std::string& text)
{
    MessageBeep(0);
    MessageBox(form_window, text.c_str(), nullptr, MB_OK | MB_ICONSTOP);
}

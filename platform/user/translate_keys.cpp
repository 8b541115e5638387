// TranslateMessage: the characters of key presses, for the US keyboard
// layout in the Windows character set.
//
// WM_KEYDOWN gives WM_CHAR, WM_SYSKEYDOWN gives WM_SYSCHAR (with Alt held,
// or without it when the active window has no focus, as a minimized one: its
// lParam then tells no Alt); the character is put first in the queue, so it
// is the next message taken.
// Shift and Caps Lock choose the case of letters; Ctrl with a letter gives
// the control codes 1 to 26.
#include "user/message_queue.h"

namespace {

struct KeyChars {
    BYTE vk;
    char plain;
    char shifted;
};

constexpr KeyChars key_chars[] = {
    {'0', '0', ')'},        {'1', '1', '!'},        {'2', '2', '@'},        {'3', '3', '#'},
    {'4', '4', '$'},        {'5', '5', '%'},        {'6', '6', '^'},        {'7', '7', '&'},
    {'8', '8', '*'},        {'9', '9', '('},        {VK_SPACE, ' ', ' '},   {VK_RETURN, '\r', '\r'},
    {VK_BACK, '\b', '\b'},  {VK_TAB, '\t', '\t'},   {VK_ESCAPE, 0x1B, 0x1B}, {0xBA, ';', ':'},
    {0xBB, '=', '+'},       {0xBC, ',', '<'},       {0xBD, '-', '_'},       {0xBE, '.', '>'},
    {0xBF, '/', '?'},       {0xC0, '`', '~'},       {0xDB, '[', '{'},       {0xDC, '\\', '|'},
    {0xDD, ']', '}'},       {0xDE, '\'', '"'},      {VK_NUMPAD0, '0', '0'}, {VK_NUMPAD1, '1', '1'},
    {VK_NUMPAD2, '2', '2'}, {VK_NUMPAD3, '3', '3'}, {VK_NUMPAD4, '4', '4'}, {VK_NUMPAD5, '5', '5'},
    {VK_NUMPAD6, '6', '6'}, {VK_NUMPAD7, '7', '7'}, {VK_NUMPAD8, '8', '8'}, {VK_NUMPAD9, '9', '9'},
    {VK_MULTIPLY, '*', '*'}, {VK_ADD, '+', '+'},    {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},
};

// The character of key vk with the current key state; 0 for none.
int char_of_key(WPARAM vk)
{
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return static_cast<int>(vk - 'A' + 1);
        return (shift != caps) ? static_cast<int>(vk) : static_cast<int>(vk - 'A' + 'a');
    }
    if (ctrl)
        return vk == VK_RETURN ? '\n' : vk == VK_BACK ? 0x7F : 0;
    for (const KeyChars& k : key_chars)
        if (k.vk == vk)
            return static_cast<BYTE>(shift ? k.shifted : k.plain);
    return 0;
}

} // namespace

BOOL WINAPI TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    int ch = char_of_key(msg->wParam);
    if (ch == 0)
        return FALSE;
    UINT message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    MSG m = *msg;
    m.message = message;
    m.wParam = static_cast<WPARAM>(ch);
    return platform::post_message_first(m) ? TRUE : FALSE;
}

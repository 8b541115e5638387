// MessageBox: a modal box with text, an icon and a row of push buttons.
//
// The box is a popup window with a dialog frame, laid out from the system
// font: the icon at the top left, the text beside it broken into lines, the
// buttons centred below. It runs its own message loop until a button is
// picked (click, Enter or Space on the focused button, the button's mnemonic,
// Escape or Close where the box has a Cancel button or only OK). Without host
// input (the headless display) a box that nothing answers takes its default
// button at once (see message_box_answers.h).
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "display/display.h"
#include "user/message_box_answers.h"
#include "user/push_button_face.h"
#include "user/window.h"
#include "win/dialogs.h"
#include "win/gdi.h"
#include "win/kernel_text.h"
#include "win/user.h"

namespace platform {

namespace {

constexpr const char* box_class_name = "#MessageBox";
constexpr int icon_size = 32;
constexpr size_t max_buttons = 3;

// One list of ids and labels, expanded into button_labels. The letter after '&' is the mnemonic
// that mnemonic_button looks for, so OK and Cancel have none.
#define FOR_EACH_BOX_BUTTON(X) \
    X(IDOK, "OK")              \
    X(IDCANCEL, "Cancel")      \
    X(IDABORT, "&Abort")       \
    X(IDRETRY, "&Retry")       \
    X(IDIGNORE, "&Ignore")     \
    X(IDYES, "&Yes")           \
    X(IDNO, "&No")

struct ButtonLabel {
    int id;
    const char* label;
};
constexpr ButtonLabel button_labels[] = {
#define X(id, label) {id, label},
    FOR_EACH_BOX_BUTTON(X)
#undef X
};

// Gives an empty string rather than nullptr for an unlisted id, so callers can pass the result
// straight to strchr or DrawText.
const char* label_of(int id)
{
    for (const ButtonLabel& b : button_labels)
        if (b.id == id)
            return b.label;
    return "";
}

// The buttons of each MB_ type, left to right, and the answer that Escape
// and Close give (0: they do nothing).
struct BoxType {
    // Unused places hold 0 and are skipped when MessageBox copies the row into Box::buttons. Each
    // type fills at least the first place, so that vector is not empty.
    int buttons[max_buttons];
    int escape;
};
constexpr BoxType box_types[] = {
    {{IDOK, 0, 0}, IDOK},                        // MB_OK
    {{IDOK, IDCANCEL, 0}, IDCANCEL},             // MB_OKCANCEL
    {{IDABORT, IDRETRY, IDIGNORE}, 0},           // MB_ABORTRETRYIGNORE
    {{IDYES, IDNO, IDCANCEL}, IDCANCEL},         // MB_YESNOCANCEL
    {{IDYES, IDNO, 0}, 0},                       // MB_YESNO
    {{IDRETRY, IDCANCEL, 0}, IDCANCEL},          // MB_RETRYCANCEL
};

// The state of one box, living on the stack of its MessageBox call. The window procedure reaches
// it through s_boxes, and the message loop ends once finish sets is_done.
struct Box {
    HWND hwnd = 0;
    std::string text;
    UINT style = 0;
    HICON icon = 0;
    std::vector<int> buttons;
    std::vector<RECT> button_rects;
    int escape = 0;
    // Index into buttons, below buttons.size(). The focused button is also the default one: Enter
    // and Space pick it, and it answers when there is no host input.
    size_t focus = 0;
    int pressed = -1;      // index of the button held down by the mouse
    // Has a meaning while pressed >= 0: the pointer is still on the held button. Letting go
    // elsewhere cancels the click.
    bool is_over_pressed = false;
    RECT text_rect{};
    POINT icon_pos{};
    bool is_done = false;
    int result = 0;
};

// The boxes now up, innermost last. A window procedure run from one box's loop may open another,
// whose call returns first, so pop_back in MessageBox removes the right entry.
std::vector<Box*> s_boxes;
std::deque<int> s_answers;
bool s_answers_read_from_environment = false;
bool s_boxes_wait_for_the_program = false;
std::vector<ShownMessageBox> s_shown;
std::vector<UINT> s_beeps;

// Gives nullptr while CreateWindowEx is still running, because Box::hwnd is set from its return
// value. Messages sent during creation therefore go to DefWindowProc.
Box* box_of(HWND hwnd)
{
    for (Box* b : s_boxes)
        if (b->hwnd == hwnd)
            return b;
    return nullptr;
}

// Appends the ids of a comma-separated list to s_answers, once per run. With "6,7" the first pass
// queues 6 and steps over the comma, the second queues 7. Text that is no number ends the reading
// and keeps the ids before it. Answers queued earlier by the program stay in front.
void read_answers_from_environment()
{
    if (s_answers_read_from_environment)
        return;
    s_answers_read_from_environment = true;
    const char* list = std::getenv("ZENDREL_MESSAGE_BOX_ANSWERS");
    while (list && *list) {
        char* end = nullptr;
        long id = std::strtol(list, &end, 10);
        if (end == list)
            break;
        s_answers.push_back(static_cast<int>(id));
        list = *end == ',' ? end + 1 : end;
    }
}

// With none of these icon bits set the result is 0; on_paint then draws no icon and lay_out leaves
// no room for one.
HICON icon_of(UINT style)
{
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND: return LoadIcon(0, IDI_HAND);
    case MB_ICONQUESTION: return LoadIcon(0, IDI_QUESTION);
    case MB_ICONEXCLAMATION: return LoadIcon(0, IDI_EXCLAMATION);
    case MB_ICONASTERISK: return LoadIcon(0, IDI_ASTERISK);
    }
    return 0;
}

// The first answer wins. Later ones, such as a WM_COMMAND that arrives after a key has picked a
// button, leave the result alone.
void finish(Box& box, int result)
{
    if (box.is_done)
        return;
    box.is_done = true;
    box.result = result;
}

int button_index(const Box& box, int id)
{
    for (size_t i = 0; i < box.buttons.size(); ++i)
        if (box.buttons[i] == id)
            return static_cast<int>(i);
    return -1;
}

// The button whose mnemonic is ch (case ignored), or -1.
int mnemonic_button(const Box& box, char ch)
{
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const char* amp = std::strchr(label_of(box.buttons[i]), '&');
        // The check of amp[1] passes over a label that ends in '&'. The casts to unsigned char are
        // needed because tolower is undefined for negative values other than EOF.
        if (amp && amp[1] && std::tolower(static_cast<unsigned char>(amp[1])) ==
                                 std::tolower(static_cast<unsigned char>(ch)))
            return static_cast<int>(i);
    }
    return -1;
}

void redraw_buttons(Box& box)
{
    for (const RECT& r : box.button_rects)
        InvalidateRect(box.hwnd, &r, FALSE);
}

void move_focus(Box& box, int step)
{
    size_t n = box.buttons.size();
    // Adding n keeps the unsigned sum from going below zero, for a step no lower than -n. With
    // three buttons, focus 0 and step -1 this is (0 + 3 + 2) % 3 = 2, so moving back from the
    // first button wraps to the last.
    box.focus = (box.focus + n + static_cast<size_t>(step + static_cast<int>(n))) % n;
    redraw_buttons(box);
}

void on_key(Box& box, WPARAM key)
{
    // GetKeyState sets the high bit of its result while the key is down, which makes the value
    // negative.
    bool is_shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_TAB: move_focus(box, is_shift ? -1 : 1); return;
    case VK_LEFT:
    case VK_UP: move_focus(box, -1); return;
    case VK_RIGHT:
    case VK_DOWN: move_focus(box, 1); return;
    case VK_RETURN:
    case VK_SPACE: finish(box, box.buttons[box.focus]); return;
    case VK_ESCAPE:
        if (box.escape)
            finish(box, box.escape);
        return;
    }
}

// Reached for WM_CHAR and WM_SYSCHAR, so a mnemonic works with or without Alt. It answers at once
// instead of moving the focus.
void on_char(Box& box, WPARAM ch)
{
    int i = mnemonic_button(box, static_cast<char>(ch));
    if (i >= 0)
        finish(box, box.buttons[static_cast<size_t>(i)]);
}

int button_at(const Box& box, LPARAM lparam)
{
    // The casts keep the sign of the coordinates. While the box holds the capture the pointer can
    // be left of or above the client area, where a low word of 0xFFFB means -5, not 65531.
    POINT p{static_cast<int16_t>(LOWORD(lparam)), static_cast<int16_t>(HIWORD(lparam))};
    for (size_t i = 0; i < box.button_rects.size(); ++i)
        if (PtInRect(&box.button_rects[i], p))
            return static_cast<int>(i);
    return -1;
}

void on_button_down(Box& box, LPARAM lparam)
{
    int i = button_at(box, lparam);
    if (i < 0)
        return;
    box.pressed = i;
    box.is_over_pressed = true;
    box.focus = static_cast<size_t>(i);
    // The capture brings moves and the release to this window even when the pointer has left it;
    // without it a button could stay drawn as pressed.
    SetCapture(box.hwnd);
    redraw_buttons(box);
}

void on_mouse_move(Box& box, LPARAM lparam)
{
    if (box.pressed < 0)
        return;
    // Compares with the held button, not with any button: sliding from Yes to No raises Yes and
    // does not press No.
    bool is_over = button_at(box, lparam) == box.pressed;
    if (is_over != box.is_over_pressed) {
        box.is_over_pressed = is_over;
        redraw_buttons(box);
    }
}

void on_button_up(Box& box)
{
    if (box.pressed < 0)
        return;
    // Both values are saved and the press cleared before the redraw, so that the button is painted
    // raised. finish comes last and uses the saved index.
    int pressed = box.pressed;
    bool is_over = box.is_over_pressed;
    box.pressed = -1;
    ReleaseCapture();
    redraw_buttons(box);
    if (is_over)
        finish(box, box.buttons[static_cast<size_t>(pressed)]);
}

// Fills the whole client area first, since the window class has no background brush. The buttons
// are drawn from the current focus and pressed state, so changing that state needs a
// redraw_buttons call to show.
void on_paint(Box& box)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(box.hwnd, &ps);
    RECT client;
    GetClientRect(box.hwnd, &client);
    HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    FillRect(hdc, &client, background);
    DeleteObject(background);
    if (box.icon)
        DrawIcon(hdc, box.icon_pos.x, box.icon_pos.y, box.icon);
    HGDIOBJ old_font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    RECT text = box.text_rect;
    // These flags have to match the measuring call in lay_out, or the lines could break
    // differently and no longer fit text_rect. DT_NOPREFIX shows an '&' in the message as it is.
    DrawText(hdc, box.text.c_str(), -1, &text, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(hdc, old_font);
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        PushButtonLook look;
        look.has_focus = i == box.focus && GetFocus() == box.hwnd;
        look.is_default = i == box.focus;
        look.is_pressed = static_cast<int>(i) == box.pressed && box.is_over_pressed;
        draw_push_button_face(hdc, box.button_rects[i], label_of(box.buttons[i]), look);
    }
    EndPaint(box.hwnd, &ps);
}

LRESULT CALLBACK box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    Box* box = box_of(hwnd);
    if (!box)
        return DefWindowProc(hwnd, message, wparam, lparam);
    switch (message) {
    case WM_PAINT: on_paint(*box); return 0;
    case WM_KEYDOWN: on_key(*box, wparam); return 0;
    case WM_CHAR:
    case WM_SYSCHAR: on_char(*box, wparam); return 0;
    case WM_LBUTTONDOWN: on_button_down(*box, lparam); return 0;
    case WM_MOUSEMOVE: on_mouse_move(*box, lparam); return 0;
    case WM_LBUTTONUP: on_button_up(*box); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: redraw_buttons(*box); return 0;
    // The parameter is taken as the button id without a lookup; answer_from_queue checks the id
    // before posting it.
    case WM_COMMAND: finish(*box, static_cast<int>(wparam)); return 0;
    case WM_CLOSE:
        if (box->escape)
            finish(*box, box->escape);
        // Returning here keeps WM_CLOSE from DefWindowProc, which would destroy the window.
        // MessageBox destroys it after the loop, once the owner is enabled again.
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

bool register_box_class()
{
    static bool is_registered = false;
    if (is_registered)
        return true;
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
    wc.lpfnWndProc = box_proc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = box_class_name;
    is_registered = RegisterClass(&wc) != 0;
    return is_registered;
}

// The width of the widest line of text, at most limit (longer lines wrap).
int widest_line(HDC hdc, const std::string& text, int limit)
{
    int widest = 0;
    size_t start = 0;
    // The <= lets an empty text, or an empty last line, be measured too. For "ab\ncdef" (7
    // characters) start goes 0, 3, 8, and 8 ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        RECT line{};
        std::string piece = text.substr(start, end - start);
        DrawText(hdc, piece.c_str(), -1, &line, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX);
        widest = std::max(widest, line.right - line.left);
        start = end + 1;
    }
    // At least 1, so that the word-breaking measurement in lay_out gets a rectangle with some
    // width.
    return std::min(std::max(widest, 1), limit);
}

// Places the text, icon and buttons and returns the client size.
SIZE lay_out(Box& box, LPCSTR caption)
{
    // There is no window yet, so the text is measured on the screen DC with the font on_paint
    // draws with. The result sets the size of the window create_box makes. Call this once per box,
    // because it appends to button_rects.
    HDC hdc = GetDC(0);
    HGDIOBJ old_font = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    int cx = tm.tmAveCharWidth, cy = tm.tmHeight;
    int margin = cx * 2;
    RECT text;
    SetRect(&text, 0, 0, widest_line(hdc, box.text, GetSystemMetrics(SM_CXSCREEN) * 5 / 8), 0);
    DrawText(hdc, box.text.c_str(), -1, &text, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    int button_width = cx * 10;
    for (int id : box.buttons) {
        RECT label{};
        DrawText(hdc, label_of(id), -1, &label, DT_CALCRECT | DT_SINGLELINE);
        // All buttons share the width of the widest label plus padding, and are at least ten
        // average characters wide.
        button_width = std::max(button_width, label.right - label.left + cx * 2);
    }
    int caption_width = static_cast<int>(LOWORD(GetTextExtent(hdc, caption, static_cast<int>(std::strlen(caption)))));
    SelectObject(hdc, old_font);
    ReleaseDC(0, hdc);

    int button_height = cy * 7 / 4;
    int gap = cx * 2;
    int n = static_cast<int>(box.buttons.size());
    // With 8 by 16 characters and three buttons of the least width: margin and gap 16, buttons 80
    // by 28, row 3 * 80 + 2 * 16 = 272. An icon puts text_left at 16 + 32 + 16 = 64. One 16-high
    // line beside it starts at 16 + (32 - 16) / 2 = 24, the row at 64, and the client height is 64
    // + 28 + 16 = 108.
    int row_width = n * button_width + (n - 1) * gap;
    int text_width = text.right - text.left, text_height = text.bottom - text.top;
    int text_left = margin + (box.icon ? icon_size + margin : 0);
    int body_height = std::max(text_height, box.icon ? icon_size : 0);
    // The widest of text, button row and caption decides. SM_CXSIZE leaves room in the title bar
    // beside the caption.
    int width = std::max({text_left + text_width + margin, row_width + 2 * margin,
                          caption_width + 2 * margin + GetSystemMetrics(SM_CXSIZE)});
    int text_top = margin + (body_height - text_height) / 2;
    box.icon_pos = POINT{static_cast<int16_t>(margin), static_cast<int16_t>(margin)};
    SetRect(&box.text_rect, text_left, text_top, text_left + text_width, text_top + text_height);
    int row_top = margin + body_height + margin;
    int left = (width - row_width) / 2;
    for (int i = 0; i < n; ++i) {
        RECT r;
        int x = left + i * (button_width + gap);
        SetRect(&r, x, row_top, x + button_width, row_top + button_height);
        box.button_rects.push_back(r);
    }
    return SIZE{static_cast<int16_t>(width), static_cast<int16_t>(row_top + button_height + margin)};
}

// Climbs from a child window to its top-level window, so that the whole window gets disabled and
// reactivated. 0 for an unknown handle.
HWND top_level_window(HWND hwnd)
{
    Window* w = window_of(hwnd);
    Window* top = w ? top_level_of(w) : nullptr;
    return top ? top->hwnd : 0;
}

// The windows the box disables while it is up: the owner, or for a task-
// or system-modal box every enabled top-level window of this program.
std::vector<HWND> windows_to_disable(HWND owner, UINT style)
{
    // Windows that are already disabled are left out, so MessageBox does not enable them
    // afterwards. The list is made before create_box, which keeps the new box itself out of it.
    std::vector<HWND> windows;
    if ((style & MB_MODEMASK) == MB_APPLMODAL) {
        if (owner && IsWindowEnabled(owner))
            windows.push_back(owner);
        return windows;
    }
    for (HWND child : desktop_window().children)
        if (window_of(child) && IsWindowEnabled(child) && IsWindowVisible(child))
            windows.push_back(child);
    return windows;
}

HWND create_box(Box& box, HWND owner, LPCSTR caption)
{
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    DWORD ex_style = WS_EX_DLGMODALFRAME | ((box.style & MB_SYSTEMMODAL) ? WS_EX_TOPMOST : 0);
    SIZE client = lay_out(box, caption);
    RECT frame;
    SetRect(&frame, 0, 0, client.cx, client.cy);
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    // AdjustWindowRectEx moves the left and top edges below 0, so the outer size is the difference
    // of the edges, not right and bottom alone.
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return CreateWindowEx(ex_style, box_class_name, caption, style, x, y, width, height, owner, 0, 0, nullptr);
}

// Takes the next queued answer, if any, and presses that button; false
// when none was queued.
bool answer_from_queue(Box& box)
{
    read_answers_from_environment();
    if (s_answers.empty())
        return false;
    int answer = s_answers.front();
    // The answer is used up even when it fits no button. In that case the box ends with result 0
    // instead of waiting.
    s_answers.pop_front();
    if (button_index(box, answer) >= 0) {
        // Posted rather than finished directly, so the answer passes through run_box and box_proc
        // like other messages.
        PostMessage(box.hwnd, WM_COMMAND, static_cast<WPARAM>(answer), 0);
        return true;
    }
    std::fprintf(stderr, "message box \"%s\": queued answer %d names none of its buttons\n", box.text.c_str(),
                 answer);
    finish(box, 0);
    return true;
}

// Without host input no person can answer the box: unless the program
// answers its boxes itself, the text goes to stderr and the default button
// answers, as Enter would press it, so a run in a batch goes on.
void answer_without_a_person(Box& box, const char* caption)
{
    if (s_boxes_wait_for_the_program || display().has_host_events())
        return;
    int answer = box.buttons[box.focus];
    std::string label = label_of(answer);
    label.erase(std::remove(label.begin(), label.end(), '&'), label.end());
    std::fprintf(stderr, "%s: %s [%s]\n", ansi_to_terminal_text(caption).c_str(),
                 ansi_to_terminal_text(box.text).c_str(), label.c_str());
    finish(box, answer);
}

// Dispatches messages for other windows of the program too, so they go on painting while the box
// is up. If the box was answered before the loop, no message is taken.
void run_box(Box& box)
{
    while (!box.is_done) {
        MSG msg;
        if (!GetMessage(&msg, 0, 0, 0)) {
            // GetMessage has taken the WM_QUIT off the queue. Posting it again lets the loop
            // outside the box end as well; the box itself returns 0.
            PostQuitMessage(static_cast<int>(msg.wParam));
            finish(box, 0);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace

void queue_message_box_answer(int button_id) { s_answers.push_back(button_id); }

// While set, a box without a queued answer stays in its loop even without host input, so the
// program has to answer it with messages.
void wait_for_the_program_in_message_boxes(bool is_waiting) { s_boxes_wait_for_the_program = is_waiting; }

void clear_message_box_answers()
{
    s_answers.clear();
    // Marks the environment list as read, so a box shown after the clearing does not bring its
    // answers in.
    s_answers_read_from_environment = true;
}

const std::vector<ShownMessageBox>& shown_message_boxes() { return s_shown; }

const std::vector<UINT>& message_beeps() { return s_beeps; }

void clear_message_box_log()
{
    s_shown.clear();
    s_beeps.clear();
}

} // namespace platform

using namespace platform;

// Runs the box to its end and returns the id of the picked button, or 0 for an unknown type, a
// failed window or class, a queued answer that fits no button, or WM_QUIT. Calls that fail before
// the box is up leave no entry in s_shown.
int WINAPI MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    UINT type = style & MB_TYPEMASK;
    if (type >= std::size(box_types) || !register_box_class())
        return 0;
    if (!caption)
        caption = "Error";
    Box box;
    box.text = text ? text : "";
    box.style = style;
    box.icon = icon_of(style);
    for (int id : box_types[type].buttons)
        if (id)
            box.buttons.push_back(id);
    box.escape = box_types[type].escape;
    // The default-button bits count in steps of 0x100, so MB_DEFBUTTON2 gives index 1.
    // MB_DEFBUTTON3 gives 2, which a two-button box does not have; it falls back to 0.
    size_t default_index = (style & MB_DEFMASK) >> 8;
    box.focus = default_index < box.buttons.size() ? default_index : 0;

    HWND owner_top = top_level_window(owner);
    // The windows to disable, the focus and the active window are noted before the box exists,
    // since showing it changes the last two.
    std::vector<HWND> disabled = windows_to_disable(owner_top, style);
    HWND previous_focus = GetFocus();
    // A box without an owner gives the activation back to the window that
    // had it, as one with an owner gives it to the owner.
    HWND reactivated = owner_top ? owner_top : GetActiveWindow();
    s_boxes.push_back(&box);
    box.hwnd = create_box(box, owner_top, caption);
    if (!box.hwnd) {
        s_boxes.pop_back();
        return 0;
    }
    for (HWND w : disabled)
        EnableWindow(w, FALSE);
    MessageBeep(style & MB_ICONMASK);
    ShowWindow(box.hwnd, (style & MB_NOFOCUS) ? SW_SHOWNOACTIVATE : SW_SHOWNORMAL);
    if (!(style & MB_NOFOCUS))
        SetFocus(box.hwnd);
    UpdateWindow(box.hwnd);
    if (!answer_from_queue(box))
        answer_without_a_person(box, caption);
    run_box(box);

    // The order matters: windows are enabled and the old one activated while the box still exists.
    // Destroying the active box first, with its owner disabled, could pass the activation to some
    // other window.
    for (HWND w : disabled)
        EnableWindow(w, TRUE);
    if (reactivated && IsWindow(reactivated))
        SetActiveWindow(reactivated);
    DestroyWindow(box.hwnd);
    s_boxes.pop_back();
    // Done after the activation, which may itself move the focus. The IsWindow checks are there
    // because handlers run by the loop may have destroyed either window.
    if (previous_focus && IsWindow(previous_focus) && reactivated)
        SetFocus(previous_focus);
    // Records the owner as the caller passed it, not its top-level window, and "Error" where the
    // caption was null.
    s_shown.push_back({owner, box.text, caption, style, box.result});
    return box.result;
}

// Makes no sound; it records the type for message_beeps. MessageBox calls it too, so each box that
// comes up adds an entry with its icon bits.
void WINAPI MessageBeep(UINT type) { s_beeps.push_back(type); }
